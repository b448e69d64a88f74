#pragma once
// Composite formatting as .NET's String.Format: format items "{index[,alignment][:spec]}"
// are replaced by the formatted arguments; "{{" and "}}" stand for single braces.
//
// A positive alignment right-aligns the text in that many characters (code points), a
// negative one left-aligns it. Numeric specs go to FormatNumber, date-time and span specs
// to their ToString. An index without an argument, a brace out of place or a bad format specifier
// throws eng::FormatError naming the format text.
#include "engine/time/FormatArg.h"

#include <array>
#include <span>
#include <string>
#include <string_view>

namespace eng {

std::string FormatCompositeArgs(std::string_view format, std::span<const FormatArg> args);

template <class... Args>
std::string FormatComposite(std::string_view format, const Args&... args) {
  const std::array<FormatArg, sizeof...(Args)> list{FormatArg(args)...};
  return FormatCompositeArgs(format, list);
}

}  // namespace eng
