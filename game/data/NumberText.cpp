/*
 * Turns table text into numbers by fixed rules that no locale changes, and floats back into text.
 * Both parsers trim first and write `out` only as the last step before returning true. Whole
 * numbers are accumulated digit by digit, while real numbers are first copied into a plain
 * spelling that std::from_chars accepts.
 */
#include "game/data/NumberText.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace GameData {

// The range from '\t' to '\r' is character codes 9 to 13, so one comparison pair covers tab and
// the line-break characters.
bool NumberText::IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::string_view NumberText::Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

bool NumberText::TryParseInt(std::string_view text, int& out) {
  text = Trim(text);
  if (text.empty()) return false;
  bool negative = false;
  if (text.front() == '+' || text.front() == '-') {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (text.empty()) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  long long value = 0;
  for (char c : text) {
    value = value * 10 + (c - '0');
    // Checking after each digit keeps `value` far from overflow however long the text is. The
    // limit is one above the int maximum so that "-2147483648" gets through; without a sign the
    // same digits fail the check after the negation.
    if (value > 2147483648LL) return false;
  }
  if (negative) value = -value;
  if (value > 2147483647LL) return false;
  out = static_cast<int>(value);
  return true;
}

bool NumberText::TryParseFloat(std::string_view text, float& out) {
  text = Trim(text);
  if (text.empty()) return false;
  // from_chars takes neither a leading "+" nor group separators, so both are left out of this
  // copy: "+1,500.5" becomes "1500.5".
  std::string plain;
  plain.reserve(text.size());
  size_t i = 0;
  if (text[i] == '+' || text[i] == '-') {
    if (text[i] == '-') plain += '-';
    ++i;
  }
  int mantissaDigits = 0;
  // A comma counts only after a first digit, and group lengths are not checked: ",5" fails while
  // "1,5" reads as 15.
  while (i < text.size() && ((text[i] >= '0' && text[i] <= '9') || (text[i] == ',' && mantissaDigits > 0))) {
    if (text[i] != ',') {
      plain += text[i];
      ++mantissaDigits;
    }
    ++i;
  }
  if (i < text.size() && text[i] == '.') {
    plain += '.';
    ++i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
      plain += text[i++];
      ++mantissaDigits;
    }
  }
  // Digits on either side of the point are enough, so "5." and ".5" pass but "." and "-" do not.
  if (mantissaDigits == 0) return false;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    plain += 'e';
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) plain += text[i++];
    int exponentDigits = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
      plain += text[i++];
      ++exponentDigits;
    }
    if (exponentDigits == 0) return false;
  }
  if (i != text.size()) return false;
  float value = 0;
  const char* begin = plain.data();
  const char* end = plain.data() + plain.size();
  auto [ptr, ec] = std::from_chars(begin, end, value);
  if (ptr != end) return false;
  if (ec == std::errc::result_out_of_range) {
    // Too small for single precision reads as zero; too large is not a value.
    double wide = 0;
    auto [widePtr, wideEc] = std::from_chars(begin, end, wide);
    // "1e-50" is out of range as a float but fits a double below 1, so it becomes zero; "1e50"
    // fails. When even the double is out of range, as with "1e-400", the negative exponent
    // decides.
    const bool tiny = wideEc == std::errc() ? std::fabs(wide) < 1 : plain.find("e-") != std::string::npos;
    if (widePtr != end || !tiny) return false;
    value = plain.front() == '-' ? -0.0f : 0.0f;
  } else if (ec != std::errc()) {
    return false;
  }
  if (!std::isfinite(value)) return false;
  out = value;
  return true;
}

std::string NumberText::FormatFloat(float value) {
  char buffer[64];
  auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  if (ec != std::errc()) return "0";
  // to_chars writes no terminating null, so the string is built from the pointer range.
  return std::string(buffer, ptr);
}

}  // namespace GameData
