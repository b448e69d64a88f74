#pragma once
// The text of a caught exception, for log lines.
#include <exception>
#include <string>

namespace eng {

// The message of the exception held by `error`: what() for a std::exception, "unknown exception"
// for anything else thrown, "no exception" for an empty pointer.
std::string DescribeException(const std::exception_ptr& error);

}  // namespace eng
