#pragma once
// A format provider made from a culture: asked for date-time formats it answers with that
// culture's, and every other request with nothing. Known cultures: the invariant one (empty name),
// "en-US" and "ko-KR"; another name is logged and answers nothing.
#include <optional>
#include <string>

namespace Kestrom {

// What a formatter asks a provider for.
enum class FormatKind { DateTime, Number, Other };

// A culture's date-time patterns (letters as eng::DateTimeFormat reads them).
struct DateTimeFormatInfo {
  std::string shortDatePattern;
  std::string longDatePattern;
  std::string shortTimePattern;
  std::string longTimePattern;
  std::string fullDateTimePattern;
  std::string dateSeparator;
  std::string timeSeparator;
  std::string amDesignator;
  std::string pmDesignator;
};

class CustomProvider {
 public:
  explicit CustomProvider(std::string culture);

  // The culture's date-time formats for FormatKind::DateTime, else null.
  const DateTimeFormatInfo* GetFormat(FormatKind kind) const;
  bool HasCulture() const { return info_.has_value(); }

  std::string cultureName;

 private:
  std::optional<DateTimeFormatInfo> info_;
};

}  // namespace Kestrom
