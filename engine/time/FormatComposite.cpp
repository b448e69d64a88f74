/*
 * Walks the format text once from left to right, copying plain characters and replacing each
 * format item as it is met. The main loop and two parsing lambdas share one index, and each lambda
 * leaves it on the first character it did not consume. Syntax errors end in one helper that names
 * the whole format text, and a specifier error raised by an argument is rewrapped through it.
 */
#include "engine/time/FormatComposite.h"

#include "engine/core/Utf8.h"
#include "engine/time/FormatError.h"

#include <fmt/format.h>

#include <cctype>

namespace eng {

namespace {

constexpr int kLimit = 1'000'000;  // largest index and alignment accepted

[[noreturn]] void Bad(std::string_view format, std::string_view why) {
  throw FormatError(fmt::format("Composite format '{}' is invalid: {}", format, why));
}

bool IsDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

}  // namespace

std::string FormatCompositeArgs(std::string_view format, std::span<const FormatArg> args) {
  std::string out;
  std::size_t i = 0;
  const std::size_t n = format.size();
  auto skipBlanks = [&] {
    while (i < n && format[i] == ' ') ++i;
  };
  // Needs a digit at the current position, so a blank straight after '{' or after the minus sign
  // is an error.
  auto number = [&](std::string_view what) {
    if (i >= n || !IsDigit(format[i])) Bad(format, fmt::format("expected the {} at position {}", what, i));
    int value = 0;
    while (i < n && IsDigit(format[i])) {
      value = value * 10 + (format[i++] - '0');
      // Tested after each digit, so the value is below 1,000,000 before the next multiplication
      // and the int cannot overflow.
      if (value >= kLimit) Bad(format, fmt::format("the {} is too large", what));
    }
    return value;
  };

  while (i < n) {
    const char c = format[i];
    if (c == '}') {
      if (i + 1 < n && format[i + 1] == '}') {
        out += '}';
        i += 2;
        continue;
      }
      Bad(format, fmt::format("'}}' at position {} closes no format item (write '}}}}' for a brace)", i));
    }
    if (c != '{') {
      out += c;
      ++i;
      continue;
    }
    if (i + 1 < n && format[i + 1] == '{') {
      out += '{';
      i += 2;
      continue;
    }
    const std::size_t itemStart = i++;
    const int index = number("argument index");
    skipBlanks();
    int alignment = 0;
    if (i < n && format[i] == ',') {
      ++i;
      skipBlanks();
      const bool left = i < n && format[i] == '-';
      if (left) ++i;
      alignment = number("alignment");
      if (left) alignment = -alignment;
      skipBlanks();
    }
    std::string_view spec;
    if (i < n && format[i] == ':') {
      const std::size_t start = ++i;
      // The first '}' ends the specifier, even within quotes, so a specifier cannot contain
      // braces.
      while (i < n && format[i] != '}') {
        if (format[i] == '{') Bad(format, fmt::format("'{{' inside the format item at position {}", itemStart));
        ++i;
      }
      spec = format.substr(start, i - start);
    }
    if (i >= n || format[i] != '}') Bad(format, fmt::format("the format item at position {} is not closed", itemStart));
    ++i;
    if (static_cast<std::size_t>(index) >= args.size()) {
      Bad(format, fmt::format("argument index {} is out of range ({} argument{})", index, args.size(),
                              args.size() == 1 ? "" : "s"));
    }
    std::string text;
    try {
      text = args[static_cast<std::size_t>(index)].Format(spec);
    } catch (const FormatError& e) {
      Bad(format, fmt::format("argument {}: {}", index, e.what()));
    }
    const std::size_t width = static_cast<std::size_t>(alignment < 0 ? -alignment : alignment);
    const std::size_t length = Utf8Length(text);
    // With "{0,5}" the text "ab" gets 5 - 2 = 3 blanks in front, with "{0,-5}" behind. A text
    // longer than the width is kept whole.
    const std::size_t pad = width > length ? width - length : 0;
    if (alignment > 0) out.append(pad, ' ');
    out += text;
    if (alignment < 0) out.append(pad, ' ');
  }
  return out;
}

}  // namespace eng
