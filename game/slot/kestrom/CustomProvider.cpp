/*
 * Picks a culture's fixed date-time patterns at construction and lends them out on request. An
 * unknown name leaves the optional empty, and the provider then answers null to each request.
 */
#include "game/slot/kestrom/CustomProvider.h"

#include "engine/core/Log.h"

#include <utility>

namespace Kestrom {
namespace {

// Names must match exactly, case included: "en-us" is unknown.
std::optional<DateTimeFormatInfo> CultureFormats(const std::string& name) {
  if (name.empty())
    return DateTimeFormatInfo{
        "MM/dd/yyyy", "dddd, dd MMMM yyyy", "HH:mm", "HH:mm:ss", "dddd, dd MMMM yyyy HH:mm:ss", "/", ":", "AM", "PM"};
  if (name == "en-US")
    return DateTimeFormatInfo{
        "M/d/yyyy", "dddd, MMMM d, yyyy", "h:mm tt", "h:mm:ss tt", "dddd, MMMM d, yyyy h:mm:ss tt", "/", ":", "AM",
        "PM"};
  if (name == "ko-KR")
    return DateTimeFormatInfo{"yyyy-MM-dd",
                              "yyyy년 M월 d일 dddd",
                              "tt h:mm",
                              "tt h:mm:ss",
                              "yyyy년 M월 d일 dddd tt h:mm:ss",
                              "-",
                              ":",
                              "오전",
                              "오후"};
  return std::nullopt;
}

}  // namespace

// `info_` is built from the member, as the parameter has been moved from; this needs `cultureName`
// declared before `info_`.
CustomProvider::CustomProvider(std::string culture)
    : cultureName(std::move(culture)), info_(CultureFormats(cultureName)) {
  if (!info_) eng::Log::Error("[CustomProvider] 알 수 없는 문화권입니다: '{0}'", cultureName);
}

// The pointer leads into this provider, so it must not be used after the provider is destroyed.
const DateTimeFormatInfo* CustomProvider::GetFormat(FormatKind kind) const {
  return kind == FormatKind::DateTime && info_ ? &*info_ : nullptr;
}

}  // namespace Kestrom
