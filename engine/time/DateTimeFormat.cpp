/*
 * Writes a DateTime as text and reads text back, both driven by the same pattern letters. The two
 * directions share one table that expands a one-letter format into a full pattern, then walk that
 * pattern from left to right. Writing appends to a single output string and throws FormatError on
 * a malformed pattern. Reading first collects loose fields, then checks and combines them into
 * wall-clock ticks, because a later field such as an AM/PM mark can change an earlier one; the
 * zone and the styles are applied last. Bad text or a bad pattern makes reading return nothing and
 * leave a reason, while contradictory styles throw.
 */
#include "engine/time/DateTimeFormat.h"

#include "engine/time/FormatError.h"
#include "engine/time/LocalTimeZone.h"

#include <fmt/format.h>

#include <array>
#include <cctype>
#include <stdexcept>

namespace eng {

namespace {

// Indexed by month minus one. The parser gets the same zero-based index back and must add one.
constexpr std::array<std::string_view, 12> kMonthNames = {"January",   "February", "March",    "April",
                                                          "May",       "June",     "July",     "August",
                                                          "September", "October",  "November", "December"};
constexpr std::array<std::string_view, 12> kMonthAbbreviations = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                                  "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
// Sunday comes first so that a DayOfWeek value is directly the index, when writing and when
// checking a parsed day name.
constexpr std::array<std::string_view, 7> kDayNames = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                       "Thursday", "Friday", "Saturday"};
constexpr std::array<std::string_view, 7> kDayAbbreviations = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

constexpr std::int64_t kTicksPerSecond = TimeSpan::TicksPerSecond;

// Rounds toward negative infinity, where plain division rounds toward zero. Ticks before 1970 need
// this: -5,000,000 ticks (half a second before the epoch) give second -1, not 0. b must not be
// zero.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
  std::int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

// Length of the run of equal characters starting at pos, so "yyyy-MM" at 0 gives 4. The run length
// selects the form of a specifier.
std::size_t RepeatCount(std::string_view format, std::size_t pos) {
  std::size_t end = pos;
  while (end < format.size() && format[end] == format[pos]) ++end;
  return end - pos;
}

// Reads a quoted literal starting at the opening quote; backslashes escape inside it.
// Returns false when the closing quote is missing.
bool ReadQuoted(std::string_view format, std::size_t& pos, std::string& literal) {
  const char quote = format[pos++];
  while (pos < format.size() && format[pos] != quote) {
    // The escaped character is copied even when it is the quote, so it does not end the literal. A
    // backslash as the very last character is copied itself, and the missing quote is then
    // reported below.
    if (format[pos] == '\\' && pos + 1 < format.size()) ++pos;
    literal += format[pos++];
  }
  if (pos >= format.size()) return false;
  ++pos;
  return true;
}

// The sign is split off first so that the divisions work on a non-negative number. For -12600
// seconds (210 minutes), count 1 gives "-3", count 2 gives "-03", and anything else gives
// "-03:30". Odd seconds are dropped.
std::string OffsetText(std::int64_t offsetSeconds, std::size_t count) {
  const char sign = offsetSeconds < 0 ? '-' : '+';
  const std::int64_t minutes = (offsetSeconds < 0 ? -offsetSeconds : offsetSeconds) / 60;
  if (count == 1) return fmt::format("{}{}", sign, minutes / 60);
  if (count == 2) return fmt::format("{}{:02}", sign, minutes / 60);
  return fmt::format("{}{:02}:{:02}", sign, minutes / 60, minutes % 60);
}

// Serves one Run call, since the output is moved out at the end. It keeps a reference to the value
// and a view of the format, so both must outlive it.
class Formatter {
 public:
  Formatter(const DateTime& value, std::string_view original) : value_(value), original_(original) {}

  std::string Run(std::string_view pattern) {
    std::size_t i = 0;
    while (i < pattern.size()) {
      const char c = pattern[i];
      if (c == '\'' || c == '"') {
        std::string literal;
        if (!ReadQuoted(pattern, i, literal)) Bad("unterminated quoted text");
        out_ += literal;
      } else if (c == '\\') {
        if (i + 1 >= pattern.size()) Bad("'\\' at the end");
        out_ += pattern[i + 1];
        i += 2;
      } else if (c == '%') {
        if (i + 1 >= pattern.size() || pattern[i + 1] == '%') Bad("'%' without a specifier");
        Specifier(pattern[i + 1], 1);
        i += 2;
      } else {
        // A run of the same letter is handled as one specifier, so "dddd" is a day name and not
        // two day numbers.
        const std::size_t count = RepeatCount(pattern, i);
        Specifier(c, count);
        i += count;
      }
    }
    return std::move(out_);
  }

 private:
  // Quotes the format as the caller gave it, which for a standard form is the single letter and
  // not the expanded pattern.
  [[noreturn]] void Bad(std::string_view why) const {
    throw FormatError(fmt::format("DateTime format '{}' is invalid: {}", original_, why));
  }

  // digits is a minimum width filled with zeros; longer numbers are not cut. Day 26 with width 1
  // is still "26".
  void Number(int v, std::size_t digits) { out_ += fmt::format("{:0{}}", v, digits); }

  void Specifier(char c, std::size_t count) {
    switch (c) {
      case 'd':
        if (count <= 2)
          Number(value_.Day(), count);
        else
          out_ += (count == 3 ? kDayAbbreviations : kDayNames)[static_cast<int>(value_.DayOfWeek())];
        return;
      case 'M':
        if (count <= 2)
          Number(value_.Month(), count);
        else
          out_ += (count == 3 ? kMonthAbbreviations : kMonthNames)[value_.Month() - 1];
        return;
      case 'y':
        // The year 2005 gives "5" for y, "05" for yy, "2005" for yyyy and "02005" for yyyyy.
        if (count == 1)
          Number(value_.Year() % 100, 1);
        else if (count == 2)
          Number(value_.Year() % 100, 2);
        else
          Number(value_.Year(), count);
        return;
      case 'h': {
        // Hours 0 and 12 both show as 12, and 15 shows as 3.
        const int h = value_.Hour() % 12;
        Number(h == 0 ? 12 : h, count < 2 ? 1 : 2);
        return;
      }
      case 'H':
        Number(value_.Hour(), count < 2 ? 1 : 2);
        return;
      case 'm':
        Number(value_.Minute(), count < 2 ? 1 : 2);
        return;
      case 's':
        Number(value_.Second(), count < 2 ? 1 : 2);
        return;
      case 'f':
      case 'F': {
        // A tick is a ten-millionth of a second, so there is no eighth digit to write.
        if (count > 7) Bad(fmt::format("more than 7 '{}'", c));
        std::int64_t v = value_.Ticks() % kTicksPerSecond;
        // Drops the digits beyond count by truncation, so a time is not rounded up into the next
        // second. With fff, 1,234,567 ticks become 123, and 50,000 ticks become 5, which the
        // padding below turns into "005".
        for (std::size_t k = count; k < 7; ++k) v /= 10;
        std::string digits = fmt::format("{:0{}}", v, count);
        if (c == 'F') {
          // When all digits are zeros the search returns npos, and npos + 1 wraps to 0, so the
          // whole string is erased.
          digits.erase(digits.find_last_not_of('0') + 1);
          // With no digits left, a point written just before them goes too: "ss.FFF" gives "05"
          // and not "05." on a whole second.
          if (digits.empty() && !out_.empty() && out_.back() == '.') out_.pop_back();
        }
        out_ += digits;
        return;
      }
      case 't':
        out_ += value_.Hour() < 12 ? (count == 1 ? "A" : "AM") : (count == 1 ? "P" : "PM");
        return;
      case 'z':
        // Unspecified values get the local zone's offset here, unlike K below, which writes
        // nothing for them.
        out_ += OffsetText(DateTimeFormat::OffsetSeconds(value_), count < 3 ? count : 3);
        return;
      case 'K':
        for (std::size_t k = 0; k < count; ++k) {
          if (value_.Kind() == DateTimeKind::Utc)
            out_ += 'Z';
          else if (value_.Kind() == DateTimeKind::Local)
            out_ += OffsetText(DateTimeFormat::OffsetSeconds(value_), 3);
        }
        return;
      case 'g':
        out_ += "A.D.";
        return;
      case ':':
      case '/':
      default:
        // Characters that are no specifier stand for themselves. The whole run arrives in one
        // call, so it is appended count times.
        out_.append(count, c);
        return;
    }
  }

  const DateTime& value_;
  std::string_view original_;
  std::string out_;
};

// ---------------------------------------------------------------------------------------------
// Parsing

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // The casts keep bytes above 127 from becoming negative ints, for which tolower is undefined.
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

// What the pattern has read so far. An empty optional means the pattern had no such field, which
// differs from a zero. Month is one-based, dayOfWeek counts from Sunday as 0, and afternoon is 0
// for AM and 1 for PM. Ranges are mostly left to WallTicks.
struct Fields {
  std::optional<int> year, month, day, hour, minute, second, dayOfWeek, afternoon;
  std::int64_t fraction = 0;  // ticks within the second
  std::optional<std::int64_t> offsetSeconds;
  // Set only by a "Z" read through K. It tells "Z" from "+00:00", which have the same offset but
  // can lead to different kinds.
  bool zulu = false;
};

// Walks the pattern while pos_ marks how much of the text has been matched. The first mismatch
// stops it with false and a reason in why_. It serves one Run, since pos_ is not reset, and after
// a failure the fields may be partly filled.
class Parser {
 public:
  Parser(std::string_view text, std::string& why) : text_(text), why_(why) {}

  bool Run(std::string_view pattern, Fields& f) {
    std::size_t i = 0;
    while (i < pattern.size()) {
      const char c = pattern[i];
      if (c == '\'' || c == '"') {
        std::string literal;
        if (!ReadQuoted(pattern, i, literal)) return Fail("the format has unterminated quoted text");
        if (!Literal(literal)) return false;
      } else if (c == '\\') {
        if (i + 1 >= pattern.size()) return Fail("the format ends with '\\'");
        if (!Literal(pattern.substr(i + 1, 1))) return false;
        i += 2;
      } else if (c == '%') {
        if (i + 1 >= pattern.size() || pattern[i + 1] == '%') return Fail("the format has '%' without a specifier");
        if (!Specifier(pattern[i + 1], 1, f)) return false;
        i += 2;
      } else if (c == '.' && i + 1 < pattern.size() && pattern[i + 1] == 'F') {
        // ".FFF": the decimal point and the digits are both optional.
        if (pos_ < text_.size() && text_[pos_] == '.') {
          // Consumes only the point. The F run is matched on the next turn and may itself find no
          // digits.
          ++pos_;
          ++i;
        } else {
          // Skips the point and the whole F run in the pattern, 1 + 3 places for ".FFF", and
          // leaves the text position alone.
          i += 1 + RepeatCount(pattern, i + 1);
        }
      } else {
        const std::size_t count = RepeatCount(pattern, i);
        if (!Specifier(c, count, f)) return false;
        i += count;
      }
    }
    // The pattern must account for the whole text, so trailing blanks fail too.
    if (pos_ != text_.size()) return Fail(fmt::format("unexpected text at position {}", pos_));
    return true;
  }

 private:
  bool Fail(std::string why) {
    why_ = std::move(why);
    return false;
  }

  bool Literal(std::string_view expected) {
    // pos_ moves only over matched characters and so stays within the text, which keeps substr
    // from throwing. At the end of the text substr is empty and any non-empty literal fails.
    if (text_.substr(pos_, expected.size()) != expected) {
      return Fail(fmt::format("expected '{}' at position {}", expected, pos_));
    }
    pos_ += expected.size();
    return true;
  }

  // Between minDigits and maxDigits decimal digits.
  bool Digits(std::size_t minDigits, std::size_t maxDigits, std::int64_t& value, std::string_view what) {
    std::size_t n = 0;
    value = 0;
    // Stops at maxDigits even when more digits follow, which lets "yyyyMMdd" split "20261226"
    // without separators.
    while (n < maxDigits && pos_ + n < text_.size() && std::isdigit(static_cast<unsigned char>(text_[pos_ + n]))) {
      value = value * 10 + (text_[pos_ + n] - '0');
      ++n;
    }
    // pos_ has not moved yet, so the message points at the start of the field.
    if (n < minDigits) {
      return Fail(minDigits == maxDigits
                      ? fmt::format("expected {} digits of the {} at position {}", minDigits, what, pos_)
                      : fmt::format("expected the {} at position {}", what, pos_));
    }
    pos_ += n;
    return true;
  }

  // count 1: one or two digits; otherwise exactly `count` digits.
  bool Field(std::size_t count, std::optional<int>& field, std::string_view what) {
    std::int64_t v = 0;
    if (!Digits(count == 1 ? 1 : count, count == 1 ? 2 : count, v, what)) return false;
    return Set(field, static_cast<int>(v), what);
  }

  // A field may appear more than once if the values agree. "dd dd" accepts "05 05" and rejects "05
  // 06"; a month number and a month name are compared the same way.
  bool Set(std::optional<int>& field, int v, std::string_view what) {
    if (field && *field != v) return Fail(fmt::format("the {} is given twice with different values", what));
    field = v;
    return true;
  }

  // Stores the zero-based index of the first name found at the current position. Near the end of
  // the text substr comes out shorter than the name, and the size comparison rejects it.
  template <std::size_t N>
  bool Name(const std::array<std::string_view, N>& names, std::optional<int>& field, std::string_view what) {
    for (std::size_t k = 0; k < N; ++k) {
      if (EqualsIgnoreCase(text_.substr(pos_, names[k].size()), names[k])) {
        pos_ += names[k].size();
        return Set(field, static_cast<int>(k), what);
      }
    }
    return Fail(fmt::format("expected a {} at position {}", what, pos_));
  }

  // Reads a sign and hours, plus minutes when count is 3 or more. Count 2 wants exactly two hour
  // digits, the other forms take one or two. "-03:30" gives (3 * 3600 + 30 * 60) * -1 = -12600
  // seconds.
  bool Offset(std::size_t count, Fields& f) {
    if (pos_ >= text_.size() || (text_[pos_] != '+' && text_[pos_] != '-')) {
      return Fail(fmt::format("expected a zone offset at position {}", pos_));
    }
    const bool negative = text_[pos_++] == '-';
    std::int64_t hours = 0, minutes = 0;
    if (!Digits(count == 2 ? 2 : 1, 2, hours, "offset hours")) return false;
    if (count >= 3) {
      // The colon is optional, so "+0900" reads like "+09:00".
      if (pos_ < text_.size() && text_[pos_] == ':') ++pos_;
      if (!Digits(2, 2, minutes, "offset minutes")) return false;
    }
    if (hours > 14 || minutes > 59) return Fail("the zone offset is out of range");
    const std::int64_t seconds = (hours * 3600 + minutes * 60) * (negative ? -1 : 1);
    if (f.offsetSeconds && *f.offsetSeconds != seconds) return Fail("the zone offset is given twice");
    f.offsetSeconds = seconds;
    return true;
  }

  bool Specifier(char c, std::size_t count, Fields& f) {
    switch (c) {
      case 'd':
        if (count <= 2) return Field(count, f.day, "day");
        return count == 3 ? Name(kDayAbbreviations, f.dayOfWeek, "day name") : Name(kDayNames, f.dayOfWeek, "day name");
      case 'M':
        if (count <= 2) return Field(count, f.month, "month");
        {
          // Name yields a zero-based index, so it goes into a local first. December is index 11
          // and is stored as 12, which lets Set compare it with a month given as a number.
          std::optional<int> index;
          if (!(count == 3 ? Name(kMonthAbbreviations, index, "month name") : Name(kMonthNames, index, "month name"))) {
            return false;
          }
          return Set(f.month, *index + 1, "month");
        }
      case 'y': {
        // The century is added before Set compares, so "yy" and "yyyy" in one pattern can agree:
        // 26 becomes 2026 and 75 becomes 1975.
        std::optional<int> year;
        if (!Field(count, year, "year")) return false;
        int y = *year;
        if (count <= 2) y += y <= 49 ? 2000 : 1900;  // two-digit years: 1950..2049
        return Set(f.year, y, "year");
      }
      case 'h': {
        std::optional<int> hour;
        if (!Field(count < 2 ? 1 : 2, hour, "hour")) return false;
        // Checked here because WallTicks cannot tell h from H. The hour is stored as read, since
        // the AM/PM mark may come later in the pattern; without a mark, 12 stays noon.
        if (*hour > 12) return Fail("the 12-hour clock hour is above 12");
        return Set(f.hour, *hour, "hour");
      }
      case 'H':
        return Field(count < 2 ? 1 : 2, f.hour, "hour");
      case 'm':
        return Field(count < 2 ? 1 : 2, f.minute, "minute");
      case 's':
        return Field(count < 2 ? 1 : 2, f.second, "second");
      case 'f':
      case 'F': {
        if (count > 7) return Fail(fmt::format("the format has more than 7 '{}'", c));
        const std::size_t start = pos_;
        std::int64_t v = 0;
        // f needs exactly count digits, while F takes up to count and may take none.
        if (!Digits(c == 'f' ? count : 0, count, v, "fraction")) return false;
        // Scales by the digits actually read, not by count, since F may find fewer. "25" is
        // multiplied by ten five times to 2,500,000 ticks, a quarter of a second.
        for (std::size_t k = pos_ - start; k < 7; ++k) v *= 10;
        f.fraction = v;
        return true;
      }
      case 't': {
        std::optional<int> mark;
        if (count == 1) {
          static constexpr std::array<std::string_view, 2> kMarks = {"A", "P"};
          if (!Name(kMarks, mark, "AM/PM mark")) return false;
        } else {
          static constexpr std::array<std::string_view, 2> kMarks = {"AM", "PM"};
          if (!Name(kMarks, mark, "AM/PM mark")) return false;
        }
        return Set(f.afternoon, *mark, "AM/PM mark");
      }
      case 'z':
        return Offset(count < 3 ? count : 3, f);
      case 'K':
        // Text with neither "Z" nor a sign here still matches and leaves the offset unset. That is
        // how a round-trip text without a suffix comes back as Unspecified.
        for (std::size_t k = 0; k < count; ++k) {
          if (pos_ < text_.size() && text_[pos_] == 'Z') {
            ++pos_;
            if (f.offsetSeconds && *f.offsetSeconds != 0) return Fail("the zone is given twice");
            f.offsetSeconds = 0;
            f.zulu = true;
          } else if (pos_ < text_.size() && (text_[pos_] == '+' || text_[pos_] == '-')) {
            if (!Offset(3, f)) return false;
          }
        }
        return true;
      case 'g':
        if (EqualsIgnoreCase(text_.substr(pos_, 4), "A.D.")) {
          pos_ += 4;
          return true;
        }
        return Fail(fmt::format("expected the era at position {}", pos_));
      default:
        return Literal(std::string(count, c));
    }
  }

  std::string_view text_;
  std::string& why_;
  std::size_t pos_ = 0;
};

// Counterpart of the parser's own Fail for code outside the class; callers return its result
// directly.
bool Fail(std::string& why, std::string message) {
  why = std::move(message);
  return false;
}

// The wall-clock ticks of the parsed fields.
bool WallTicks(const Fields& f, std::int64_t& ticks, std::string& why) {
  const int year = f.year.value_or(1), month = f.month.value_or(1), day = f.day.value_or(1);
  int hour = f.hour.value_or(0);
  if (year < 1 || year > 9999) return Fail(why, fmt::format("the year {} is out of range", year));
  if (month < 1 || month > 12) return Fail(why, fmt::format("the month {} is out of range", month));
  // Year and month must already be checked, because DaysInMonth throws for bad ones and a bad text
  // should only give false.
  if (day < 1 || day > DateTime::DaysInMonth(year, month)) {
    return Fail(why, fmt::format("the day {} is out of range for {:04}-{:02}", day, year, month));
  }
  if (f.afternoon) {
    if (hour > 12) return Fail(why, fmt::format("the hour {} does not go with an AM/PM mark", hour));
    // 12 AM becomes 0, 12 PM stays 12 and 3 PM becomes 15. Hours above 12 were refused just
    // before, so "13 PM" cannot turn into 25.
    hour = *f.afternoon ? (hour == 12 ? 12 : hour + 12) : (hour == 12 ? 0 : hour);
  }
  if (hour > 23) return Fail(why, fmt::format("the hour {} is out of range", hour));
  // Reading *f.minute is valid in the message because a missing minute counts as 0 and does not
  // get here.
  if (f.minute.value_or(0) > 59) return Fail(why, fmt::format("the minute {} is out of range", *f.minute));
  if (f.second.value_or(0) > 59) return Fail(why, fmt::format("the second {} is out of range", *f.second));
  // This constructor throws on a bad field, so it has to come after the range checks.
  const DateTime date(year, month, day, hour, f.minute.value_or(0), f.second.value_or(0));
  // Compared once the defaults are filled in. A pattern with only a day name is therefore checked
  // against 0001-01-01, a Monday.
  if (f.dayOfWeek && static_cast<int>(date.DayOfWeek()) != *f.dayOfWeek) {
    return Fail(why, fmt::format("the day name {} does not match {:04}-{:02}-{:02}, a {}", kDayNames[*f.dayOfWeek],
                                 year, month, day, kDayNames[static_cast<int>(date.DayOfWeek())]));
  }
  // The fraction is less than one second, so the sum stays within the range even at the last
  // second of 9999.
  ticks = date.Ticks() + f.fraction;
  return true;
}

// Contradictory styles are a mistake of the caller and not of the text, so they throw instead of
// filling in a reason.
void CheckStyles(DateTimeStyles styles) {
  const bool local = HasStyle(styles, DateTimeStyles::AssumeLocal);
  const bool universal = HasStyle(styles, DateTimeStyles::AssumeUniversal);
  if (local && universal)
    throw std::invalid_argument("DateTimeStyles: AssumeLocal and AssumeUniversal exclude each other");
  if (HasStyle(styles, DateTimeStyles::RoundtripKind) &&
      (local || universal || HasStyle(styles, DateTimeStyles::AdjustToUniversal))) {
    throw std::invalid_argument(
        "DateTimeStyles: RoundtripKind excludes AssumeLocal, AssumeUniversal and AdjustToUniversal");
  }
}

}  // namespace

// Finds the offset by converting the value's wall clock to universal seconds and taking the
// difference: local second 32400 mapping to 0 gives 32400, or +09:00. Unspecified is treated as
// local.
std::int64_t DateTimeFormat::OffsetSeconds(const DateTime& value) {
  if (value.Kind() == DateTimeKind::Utc) return 0;
  const std::int64_t local = FloorDiv(value.Ticks() - DateTime::UnixEpochTicks, kTicksPerSecond);
  return local - LocalTimeZone::UtcFromLocal(local);
}

// Returns an empty view for an unknown letter, which both callers test for. The views point at
// string literals and stay valid.
std::string_view DateTimeFormat::StandardPattern(char letter) {
  switch (letter) {
    case 'd':
      return "MM/dd/yyyy";
    case 'D':
      return "dddd, dd MMMM yyyy";
    case 'f':
      return "dddd, dd MMMM yyyy HH:mm";
    case 'F':
      return "dddd, dd MMMM yyyy HH:mm:ss";
    case 'g':
      return "MM/dd/yyyy HH:mm";
    case 'G':
      return "MM/dd/yyyy HH:mm:ss";
    case 'm':
    case 'M':
      return "MMMM dd";
    case 'o':
    case 'O':
      return "yyyy'-'MM'-'dd'T'HH':'mm':'ss'.'fffffffK";
    case 'r':
    case 'R':
      // GMT is quoted text here, as is the Z of the "u" form. Parsing them records no offset, so
      // without an Assume style the result is Unspecified.
      return "ddd, dd MMM yyyy HH':'mm':'ss 'GMT'";
    case 's':
      return "yyyy'-'MM'-'dd'T'HH':'mm':'ss";
    case 't':
      return "HH:mm";
    case 'T':
      return "HH:mm:ss";
    case 'u':
      return "yyyy'-'MM'-'dd HH':'mm':'ss'Z'";
    case 'U':
      return "dddd, dd MMMM yyyy HH:mm:ss";
    case 'y':
    case 'Y':
      return "yyyy MMMM";
    default:
      return {};
  }
}

// A single character is looked up as a standard form, so "d" is the short date; the day number
// alone needs "%d".
std::string DateTimeFormat::Format(const DateTime& value, std::string_view format) {
  if (format.empty()) format = "G";
  if (format.size() == 1) {
    const std::string_view pattern = StandardPattern(format[0]);
    if (pattern.empty()) {
      throw FormatError(fmt::format("DateTime format '{}' is not a standard format (use %{} for a single specifier)",
                                    format, format));
    }
    DateTime shown = value;
    // The web and universal sortable forms are written in universal time.
    if (format[0] == 'U' ||
        ((format[0] == 'r' || format[0] == 'R' || format[0] == 'u') && value.Kind() == DateTimeKind::Local)) {
      // "U" converts whatever the kind is, while the r and u forms convert only Local values and
      // write Unspecified ones unchanged.
      shown = value.ToUniversalTime();
    }
    return Formatter(shown, format).Run(pattern);
  }
  return Formatter(value, format).Run(format);
}

// Gives nullopt and sets why when the text or the format is bad; on success why is left untouched.
// An empty format is an error here, whereas Format reads it as "G".
std::optional<DateTime> DateTimeFormat::Parse(std::string_view text, std::string_view format, DateTimeStyles styles,
                                              std::string& why) {
  CheckStyles(styles);
  std::string_view pattern = format;
  if (pattern.empty()) {
    why = "the format is empty";
    return std::nullopt;
  }
  if (pattern.size() == 1) {
    pattern = StandardPattern(format[0]);
    if (pattern.empty()) {
      why = "the format is not a standard format";
      return std::nullopt;
    }
  }
  Fields f;
  if (!Parser(text, why).Run(pattern, f)) return std::nullopt;
  std::int64_t wall = 0;
  if (!WallTicks(f, wall, why)) return std::nullopt;

  const bool adjust = HasStyle(styles, DateTimeStyles::AdjustToUniversal);
  if (!f.offsetSeconds) {
    if (HasStyle(styles, DateTimeStyles::AssumeUniversal)) {
      const DateTime utc(wall, DateTimeKind::Utc);
      return adjust ? utc : utc.ToLocalTime();
    }
    if (HasStyle(styles, DateTimeStyles::AssumeLocal)) {
      const DateTime local(wall, DateTimeKind::Local);
      return adjust ? local.ToUniversalTime() : local;
    }
    // AdjustToUniversal has no effect here: with no offset and no Assume style there is nothing to
    // convert from.
    return DateTime(wall, DateTimeKind::Unspecified);
  }
  // The offset is local minus universal, so it is subtracted: 09:00 at +09:00 is 00:00 universal.
  const std::int64_t utcTicks = wall - *f.offsetSeconds * kTicksPerSecond;
  // Must come before the DateTime is built, as its constructor throws. 0001-01-01 00:00 at +09:00
  // would give negative ticks.
  if (utcTicks < 0 || utcTicks > DateTime::MaxTicks) {
    why = "the time in universal time is outside the DateTime range";
    return std::nullopt;
  }
  const DateTime utc(utcTicks, DateTimeKind::Utc);
  // RoundtripKind keeps Utc only for a literal "Z". Text with "+00:00" goes on to local time, as
  // does "Z" when neither style is set.
  if ((HasStyle(styles, DateTimeStyles::RoundtripKind) && f.zulu) || adjust) return utc;
  return utc.ToLocalTime();
}

}  // namespace eng
