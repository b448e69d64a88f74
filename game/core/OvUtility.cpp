/*
 * Holds stateless helpers that mostly stand alone, with three shared paths. Both UI conversions
 * project the world point through the main camera and then map the screen point into a rectangle.
 * The money overloads produce a digit string and meet in MoneyText, which works on its length and
 * not on a number. The range form of the random pick builds a list and hands it to the list form,
 * which empties it.
 */
#include "game/core/OvUtility.h"

#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {
// `what` is the public function's name, so the error tells which conversion lacked a camera.
const eng::Camera& MainCamera(const char* what) {
  const eng::Camera* camera = eng::Camera::Main();
  if (!camera) throw std::logic_error(std::string("[OvUtility] ") + what + " needs a main camera; there is none.");
  return *camera;
}

eng::Vector2 ScreenOf(const eng::Vector3& worldPos, const char* what) {
  const eng::Vector3 screen = MainCamera(what).WorldToScreenPoint(worldPos);
  return {screen.x, screen.y};
}
}  // namespace

eng::Vector3 OvUtility::worldToUISpace(const eng::Canvas& parentCanvas, const eng::Vector3& worldPos) {
  const eng::Vector2 screen = ScreenOf(worldPos, "worldToUISpace");
  const eng::RectTransform& rect = parentCanvas.GetRectTransform();
  eng::Vector2 local(0.f);
  eng::RectTransformUtility::ScreenPointToLocalPointInRectangle(rect, screen, nullptr, local);
  // Local z = 0 puts the result in the rectangle's own plane.
  return rect.TransformPoint({local.x, local.y, 0.f});
}

eng::Vector2 OvUtility::worldToLocalUISpace(const eng::Transform& parentT, const eng::Vector3& worldPos) {
  const auto* rect = dynamic_cast<const eng::RectTransform*>(&parentT);
  if (!rect)
    throw std::invalid_argument("[OvUtility] worldToLocalUISpace: " + parentT.GetGameObject().Name() +
                                " has no rectangle transform.");
  const eng::Vector2 screen = ScreenOf(worldPos, "worldToLocalUISpace");
  eng::Vector2 local(0.f);
  eng::RectTransformUtility::ScreenPointToLocalPointInRectangle(*rect, screen, nullptr, local);
  return local;
}

eng::DateTime OvUtility::ConvertFromUnixTimestamp(double timestamp, bool _local) {
  const eng::DateTime date = eng::DateTime(eng::DateTime::UnixEpochTicks, eng::DateTimeKind::Utc).AddSeconds(timestamp);
  return _local ? date.ToLocalTime() : date;
}

double OvUtility::ConvertToUnixTimestamp(const eng::DateTime& date) {
  const eng::DateTime utc = date.ToUniversalTime();
  const std::int64_t ticks = utc.Ticks() - eng::DateTime::UnixEpochTicks;
  const std::int64_t perSecond = 10'000'000;
  std::int64_t seconds = ticks / perSecond;
  // Integer division cuts toward zero, so times before 1970 need a step down: half a second before
  // the epoch is -5,000,000 ticks, which divides to 0 and must give -1.
  if (ticks % perSecond < 0) --seconds;
  return static_cast<double>(seconds);
}

std::int64_t OvUtility::GetUUID() {
  const eng::DateTime now = eng::DateTime::UtcNowFromSystem();
  // A tick is 100 ns, so 10,000 make a millisecond. The count restarts at each UTC midnight, so
  // ids can repeat on another day, and calls within one millisecond differ at most in the random
  // digit.
  const std::int64_t milliseconds = (now.Ticks() - now.Date().Ticks()) / 10'000;
  return milliseconds * 100000 + eng::Random::Range(0, 10);
}

// `k` picks the letter and `cut` is the number of digits kept before it. "1234567" has k = 0 and
// cut = 4 and gives "1,234.5k"; "123456789" has k = 1 and cut = 3 and gives "123.4m". `minDigits`
// must be at least 4, since shorter texts would make k negative.
std::string OvUtility::MoneyText(const std::string& s, int minDigits, bool doubleForm) {
  const int len = static_cast<int>(s.size());
  if (len < minDigits) return s;
  const int k = doubleForm && len < 7 ? 0 : (len - 6) / 3;
  int cut;
  char letter;
  if (k < 4) {
    cut = len - 3 * k - 3;
    letter = NumberChar[static_cast<size_t>(k)];
  } else {
    // From 18 digits on there is no further letter, so the part before 't' just grows.
    cut = len - 12;
    letter = 't';
  }
  std::string head = s.substr(0, static_cast<size_t>(cut));
  if (head.size() > 3) head.insert(head.size() - 3, 1, ',');
  const char digit = s[static_cast<size_t>(cut)];
  // A zero decimal is left out: "120034" gives "120k".
  if (digit == '0') return fmt::format("{0}{1}", head, letter);
  return fmt::format("{0}.{1}{2}", head, digit, letter);
}

std::string OvUtility::CalculateMoneyToString(double _Long) {
  // Handled first because MoneyText expects nothing but digits.
  if (std::isnan(_Long)) return "NaN";
  if (std::isinf(_Long)) return _Long > 0 ? "Infinity" : "-Infinity";
  // Rounds toward minus infinity: -12345.5 becomes -12346 and "-12.3k". The sign is added last
  // because MoneyText counts characters.
  const double floored = std::floor(_Long);
  // The exact whole digits of the value, also from 1e15 on where a general number format turns
  // to exponents.
  std::string digits = fmt::format("{:.0f}", std::fabs(floored));
  const std::string text = MoneyText(digits, 5, true);
  return floored < 0 ? "-" + text : text;
}

void OvUtility::SetActiveCheck(eng::GameObject* target, bool value) {
  if (target && target->ActiveSelf() != value) target->SetActive(value);
}

void OvUtility::SetInterActiveCheck(eng::Button* target, bool value) {
  if (target && target->Interactable() != value) target->SetInteractable(value);
}

// Compares with running totals: for 50, 30 and 20 a value of 65 gives 2, 85 gives 3, and 100 falls
// through to 1.
int OvUtility::PickGrade(int randomValue, int percent1, int percent2, int percent3) {
  if (randomValue < percent1) return 1;
  if (randomValue < percent1 + percent2) return 2;
  if (randomValue < percent1 + percent2 + percent3) return 3;
  return 1;
}

bool OvUtility::IsPointerOverUIObject(const eng::Vector2& touchPos) {
  for (const eng::RaycastResult& hit : eng::EventSystem::Get().RaycastAll(touchPos))
    if (hit.module) return true;
  return false;
}

std::vector<int> OvUtility::GetRandListExceptDuplication(int min, int max, int count) {
  std::vector<int> pool;
  if (max >= min) {
    pool.reserve(static_cast<size_t>(static_cast<long long>(max) - min + 1));
    // The wider counter lets the loop end when max is the largest int. The whole range is stored,
    // so its size sets the memory cost even for a small count.
    for (long long v = min; v <= max; ++v) pool.push_back(static_cast<int>(v));
  }
  return GetRandListExceptDuplication(pool, count);
}

// Erasing each pick prevents drawing the same entry twice, though equal values in the list can
// each be drawn. The list is cleared even if fewer were asked for, so callers that still need it
// pass a copy.
std::vector<int> OvUtility::GetRandListExceptDuplication(std::vector<int>& list, int count) {
  // A generator of its own for the call, seeded from the engine's source.
  eng::RandomGenerator random(eng::Random::Shared().NextUInt());
  std::vector<int> result;
  while (static_cast<int>(result.size()) < count && !list.empty()) {
    const int i = random.Range(0, static_cast<int>(list.size()));
    result.push_back(list[static_cast<size_t>(i)]);
    list.erase(list.begin() + i);
  }
  list.clear();
  return result;
}

eng::Color OvUtility::ConvertColorHexToRGB(std::string_view code, bool symbol) {
  std::string text;
  if (!symbol) text += '#';
  text += code;
  eng::Color color = eng::Color::Black();
  if (!eng::TryParseHtmlColor(text, color)) return eng::Color::Black();
  return color;
}

float OvUtility::GetAngle(const eng::Vector3& from, const eng::Vector3& to) {
  const eng::Vector3 d = to - from;
  float degrees;
  // In the plane the angle runs counterclockwise from up: a target to the left gives 90, one to
  // the right gives -90, later turned into 270.
  if (d.z == 0.f) {
    if (d.x == 0.f && d.y == 0.f) return 0.f;
    degrees = std::atan2(-d.x, d.y) * eng::math::kRad2Deg;
  } else {
    const float length = glm::length(d);
    // Written as a negation so that a length that is not a number also returns 0.
    if (!(length > 0.f)) return 0.f;
    degrees = eng::math::EulerAngles(glm::rotation(eng::Vector3(0.f, 1.f, 0.f), d / length)).z;
  }
  degrees = std::fmod(degrees, 360.f);
  if (degrees < 0.f) degrees += 360.f;
  // Adding 360 to a tiny negative angle can round to exactly 360, which would break the half-open
  // range.
  return degrees >= 360.f ? 0.f : degrees;
}

// Solves the two line equations by determinants. The line through (0, 0) and (2, 2) and the one
// through (0, 2) and (2, 0) have den = -8, p = 0 and q = -4, which gives (1, 1). The lines are
// endless, so the point may lie outside both segments.
eng::Vector2 OvUtility::CrossCheck2DVector(const eng::Vector2& a, const eng::Vector2& b, const eng::Vector2& c,
                                           const eng::Vector2& d) {
  const float den = (a.x - b.x) * (c.y - d.y) - (a.y - b.y) * (c.x - d.x);
  // Also taken when a equals b or c equals d, as such a pair defines no line.
  if (den == 0.f) return {10000.f, 10000.f};
  const float p = a.x * b.y - a.y * b.x;
  const float q = c.x * d.y - c.y * d.x;
  return {(p * (c.x - d.x) - (a.x - b.x) * q) / den, (p * (c.y - d.y) - (a.y - b.y) * q) / den};
}
