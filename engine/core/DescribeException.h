#pragma once
// The text of a caught exception, for log lines, and of an outside value quoted in a message.
#include <cstddef>
#include <exception>
#include <string>
#include <string_view>

namespace eng {

// The message of the exception held by `error`: what() for a std::exception, "unknown exception"
// for anything else thrown, "no exception" for an empty pointer.
std::string DescribeException(const std::exception_ptr& error);

// Most characters of a value that a message shows; a longer value is cut there, with "…".
inline constexpr std::size_t kMessageValueChars = 200;

// A value from outside (a setting, a script line, an option, a key) as a message quotes it, so that
// the message stays one line of a terminal's width and cannot drive the terminal: control
// characters are shown escaped ("\n", "\r", "\t", "\x1b", "\u009b"), a byte that is not UTF-8 as
// "\xNN", and after kMessageValueChars characters the rest becomes "…". Quotes are the caller's.
std::string MessageValue(std::string_view value);

}  // namespace eng
