/*
 * Turns one stored argument into text by choosing, from the type the variant holds, the formatter
 * that receives the specifier; the specifier's syntax is checked there, not here.
 */
#include "engine/time/FormatArg.h"

namespace eng {

namespace {

// Merges several lambdas into one callable: the using-declaration puts their call operators into
// one overload set, so std::visit picks by argument type.
template <class... F>
struct Overloaded : F... {
  using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

}  // namespace

std::string FormatArg::Format(std::string_view spec) const {
  return std::visit(Overloaded{
                        [&](const Integer& v) { return detail::FormatIntegerBits(v.bits, v.isSigned, v.bytes, spec); },
                        [&](double v) { return FormatNumber(v, spec); },
                        [&](float v) { return FormatNumber(v, spec); },
                        [](bool v) { return std::string(v ? "True" : "False"); },
                        [](char v) { return std::string(1, v); },
                        [](std::string_view v) { return std::string(v); },
                        [&](const DateTime& v) { return spec.empty() ? v.ToString() : v.ToString(spec); },
                        [&](const TimeSpan& v) { return spec.empty() ? v.ToString() : v.ToString(spec); },
                    },
                    value_);
}

}  // namespace eng
