#pragma once
// Shared utility functions: UI-space conversions, Unix time, a numeric id, money texts with
// magnitude letters, random picks without repetition, colour parsing, two geometry functions
// and a deep copy.
#include "engine/core/Math.h"
#include "engine/time/DateTime.h"

#include <nlohmann/json.hpp>

#include <array>
#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace eng {
class Button;
class Canvas;
class GameObject;
class Transform;
}  // namespace eng

class OvUtility {
 public:
  OvUtility() = delete;

  // The magnitude letters: thousand, million, billion, trillion.
  static constexpr std::array<char, 4> NumberChar{'k', 'm', 'b', 't'};

  // The world position on the canvas under a world point (seen through the main camera).
  // std::logic_error without a main camera.
  static eng::Vector3 worldToUISpace(const eng::Canvas& parentCanvas, const eng::Vector3& worldPos);
  // The main camera's screen position of a world point, in the local coordinates of the
  // rectangle `parentT`. std::invalid_argument when `parentT` is not a rectangle, std::logic_error
  // without a main camera.
  static eng::Vector2 worldToLocalUISpace(const eng::Transform& parentT, const eng::Vector3& worldPos);

  // 1970-01-01 00:00:00 UTC plus `timestamp` seconds; in local time when `_local`.
  static eng::DateTime ConvertFromUnixTimestamp(double timestamp, bool _local);
  // Whole seconds (rounded down) since 1970-01-01 00:00:00 UTC; a date not marked as UTC is
  // taken as local time.
  static double ConvertToUnixTimestamp(const eng::DateTime& date);
  // (milliseconds since the current UTC midnight) x 100000 + a random digit.
  static std::int64_t GetUUID();

  // Money text of a whole number: unchanged below 6 digits, else shortened with a magnitude
  // letter and one decimal cut off (123456 gives "123.4k").
  template <std::integral I>
  static std::string CalculateMoneyToString(I _Long) {
    if constexpr (std::is_signed_v<I>) {
      if (_Long < 0) return "-" + MoneyText(UnsignedDigits(-static_cast<unsigned long long>(_Long)), 6, false);
    }
    return MoneyText(UnsignedDigits(static_cast<unsigned long long>(_Long)), 6, false);
  }
  // Money text of the value rounded down: unchanged below 5 digits (12345 gives "12.3k").
  static std::string CalculateMoneyToString(double _Long);

  static void SetActiveCheck(eng::GameObject* target, bool value);
  static void SetInterActiveCheck(eng::Button* target, bool value);
  // 1 below percent1, 2 below percent1 + percent2, 3 below all three, else 1.
  static int PickGrade(int randomValue, int percent1, int percent2, int percent3);
  // Whether a UI element lies under the screen point.
  static bool IsPointerOverUIObject(const eng::Vector2& touchPos);

  // Up to `count` distinct values of min..max in random order.
  static std::vector<int> GetRandListExceptDuplication(int min, int max, int count);
  // Up to `count` values drawn from `list` without repetition; `list` is used up.
  static std::vector<int> GetRandListExceptDuplication(std::vector<int>& list, int count);

  // An HTML colour text ("#RRGGBB", "#RRGGBBAA", ...), with "#" put in front unless `symbol`
  // says the text has it. A text that does not parse gives opaque black.
  static eng::Color ConvertColorHexToRGB(std::string_view code, bool symbol);

  // Degrees in [0, 360): the Z angle of the rotation that turns the up axis onto to - from.
  static float GetAngle(const eng::Vector3& from, const eng::Vector3& to);
  // The intersection of the line through a and b with the line through c and d;
  // (10000, 10000) for parallel lines.
  static eng::Vector2 CrossCheck2DVector(const eng::Vector2& a, const eng::Vector2& b, const eng::Vector2& c,
                                         const eng::Vector2& d);

  // An independent copy through the JSON serializer when T converts to and from JSON; otherwise
  // a plain copy of the source. A serializer failure passes to the caller.
  template <class T>
  static T DeepCopy(const T& source) {
    if constexpr (requires(const T& s, nlohmann::json& j) {
                    j = s;
                    j.get<T>();
                  }) {
      const nlohmann::json copy = source;
      return copy.get<T>();
    } else {
      return source;
    }
  }

 private:
  static std::string UnsignedDigits(unsigned long long value) { return std::to_string(value); }
  // The shortened text of a decimal digit string (no sign) for the form that shortens from
  // `minDigits` digits on.
  static std::string MoneyText(const std::string& digits, int minDigits, bool doubleForm);
};
