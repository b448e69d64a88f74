/*
 * Turns caught exceptions and outside values into message text, walking a value one decoded
 * character at a time.
 */
#include "engine/core/DescribeException.h"

#include "engine/core/Utf8.h"

#include <fmt/format.h>

namespace eng {

std::string DescribeException(const std::exception_ptr& error) {
  if (!error) return "no exception";
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "unknown exception";
  }
}

std::string MessageValue(std::string_view value) {
  std::string out;
  std::size_t shown = 0;
  for (std::size_t i = 0; i < value.size(); ++shown) {
    // Checked before decoding, so a value of exactly 200 characters is shown whole and only a
    // 201st brings the mark.
    if (shown == kMessageValueChars) {
      out += "…";
      break;
    }
    const std::size_t start = i;
    const char32_t c = DecodeUtf8(value, i);
    // A replacement character really present in the input (EF BF BD) is valid text and is copied;
    // the same result from other bytes means broken input.
    const bool broken = c == kUtf8Replacement && value.substr(start, i - start) != "\xEF\xBF\xBD";
    if (broken)
      out += fmt::format("\\x{:02x}", static_cast<unsigned char>(value[start]));
    else if (c == '\n')
      out += "\\n";
    else if (c == '\r')
      out += "\\r";
    else if (c == '\t')
      out += "\\t";
    else if (c < 0x20 || c == 0x7F)
      out += fmt::format("\\x{:02x}", static_cast<unsigned>(c));
    else if (c >= 0x80 && c < 0xA0)
      out += fmt::format("\\u{:04x}", static_cast<unsigned>(c));
    else
      out.append(value.substr(start, i - start));
  }
  return out;
}

}  // namespace eng
