#pragma once
// Small shared functions: searches of the object tree, layers, pivots, the camera shake,
// get-or-add of a component; the store rows' product id, price, stock and sale state; and a few
// text and configuration functions.
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "game/core/DefineRow.h"
#include "game/core/PriceRow.h"
#include "game/core/StoreRow.h"

#include <cctype>
#include <charconv>
#include <exception>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <type_traits>

namespace eng {
class Camera;
class Transform;
}  // namespace eng

class ComponentExtensions {
 public:
  // ---- Object tree
  // parent itself when it carries the tag, else the first match below it (depth first, children
  // in order); null for no parent or no match.
  static eng::Transform* FindChildByTag(eng::Transform* parent, std::string_view tagName);
  // The first descendant named objName. includeInactive: each child in order is compared and,
  // when it does not match, searched before the next child; otherwise a direct child of that
  // name comes first, then each child's subtree in order.
  static eng::Transform* FindChildByName(eng::Transform* parent, std::string_view objName, bool includeInactive);
  static void SetLayerRecursively(eng::GameObject& obj, int layer);
  // The layer number of the name; std::invalid_argument naming an unknown layer.
  static void ChangeLayersRecursively(eng::Transform& trans, std::string_view newLayerName);
  // A UI rectangle gets the new pivot and moves back so that it stays where it was on screen;
  // any other node (or none) is left alone.
  static void ChangePivotOfUIElement(eng::Transform* transform, eng::Vector2 pivot);
  // A 0.3 s fading position shake of strength 0.5 (vibrato 20, randomness 90).
  static void Shake(eng::Camera& camera);
  template <class T>
  static T& GetOrAddComponent(eng::GameObject& gameObject) {
    return gameObject.GetOrAddComponent<T>();
  }
  // Renames obj "DoNotUse" for 100 ms, then gives it its name back (unless it is gone).
  static void SetDoNotUse(eng::GameObject& obj);

  // ---- Store rows
  // aos_sku on Android, ios_sku elsewhere; empty for no row.
  static std::string GetSku(const GameData::StoreRow* data);
  // The row's price row (the crystal price row for crystal users, looked up through
  // CoreLinks::rows); std::out_of_range naming the table and index when it is missing.
  static std::shared_ptr<const GameData::PriceRow> GetPriceData(const GameData::StoreRow& data);
  static int GetPrice(const GameData::PriceRow& data) { return data.price; }
  // Purchases still allowed: 2147483647 without a limit; the limit when never bought or when the
  // reset period has rolled over since the last purchase; else limit - count (never below 0).
  static int GetStockCount(const GameData::StoreRow& data);
  static bool IsSale(const GameData::StoreRow& data) { return GetStockCount(data) > 0; }
  static bool IsSoldOut(const GameData::StoreRow& data) { return GetStockCount(data) <= 0; }
  // Free or paid by an ad, and still in stock.
  static bool IsAvailableFree(const GameData::StoreRow& data);
  // Real-money rows are unlocked only in a store-review build, which this never is.
  static bool IsUnLock(const GameData::StoreRow& data);

  // ---- Texts and configuration
  // The first occurrence of search replaced (text unchanged without one).
  static std::string ReplaceFirst(const std::string& text, const std::string& search, const std::string& replace);
  static bool IsNullOrEmpty(const std::string* str) { return !str || str->empty(); }
  // value x 100 with one decimal when it has a fraction ("12.5%"), else none ("25%").
  static std::string ToPercent(double value);
  // The row's value converted to T (whole numbers, reals, truth values "true"/"false", texts);
  // std::invalid_argument "Cannot convert value '<value>' to type <T>", carrying the cause.
  template <class T>
  static T GetValue(const GameData::DefineRow& define);
  // "0" for a player whose record was created at or before the row's created_at day; else "B"
  // when the remote configuration puts the key in group B, "A" otherwise.
  static std::string GetAbTestType(const GameData::DefineRow& data);

  // Whether the remote configuration's last fetch put the key in group B: the running engine's
  // CoreLinks::isTargetB, connected by the remote-configuration service (OvRemoteProp::IsTargetB);
  // unconnected, every key is in group A, as before any fetch.
  static bool IsTargetB(const std::string& key);

 private:
  template <class T>
  static const char* TypeName();
  [[noreturn]] static void ThrowCannotConvert(const std::string& value, const char* typeName);
};

template <class T>
const char* ComponentExtensions::TypeName() {
  if constexpr (std::is_same_v<T, bool>)
    return "bool";
  else if constexpr (std::is_same_v<T, int>)
    return "int";
  else if constexpr (std::is_same_v<T, long long> || std::is_same_v<T, long>)
    return "std::int64_t";
  else if constexpr (std::is_same_v<T, float>)
    return "float";
  else if constexpr (std::is_same_v<T, double>)
    return "double";
  else
    return "std::string";
}

template <class T>
T ComponentExtensions::GetValue(const GameData::DefineRow& define) {
  static_assert(std::is_same_v<T, std::string> || std::is_arithmetic_v<T>, "GetValue converts to texts and numbers");
  const std::string& value = define.value;
  if constexpr (std::is_same_v<T, std::string>) {
    return value;
  } else {
    std::string_view text = value;
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    try {
      if constexpr (std::is_same_v<T, bool>) {
        std::string lower(text);
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (lower == "true") return true;
        if (lower == "false") return false;
        throw std::invalid_argument("a truth value is \"true\" or \"false\"");
      } else {
        if (!text.empty() && text.front() == '+') text.remove_prefix(1);
        T parsed{};
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), parsed);
        if (ec == std::errc::result_out_of_range) throw std::out_of_range("the value is out of range");
        if (ec != std::errc() || end != text.data() + text.size() || text.empty())
          throw std::invalid_argument("the text is not a number");
        return parsed;
      }
    } catch (const std::exception&) {
      ThrowCannotConvert(value, TypeName<T>());
    }
  }
}
