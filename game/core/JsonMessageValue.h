#pragma once
// A JSON value from outside as a message quotes it: its JSON text, built without recursion (a
// value may nest however deep) and only as far as a message shows it, then cut and escaped by
// eng::MessageValue.
#include "engine/core/DescribeException.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <string>
#include <vector>

template <class Json>
std::string JsonMessageValue(const Json& value) {
  const std::size_t enough = 4 * (eng::kMessageValueChars + 1);  // bytes: a character takes up to 4
  std::string out;
  auto scalar = [&](const Json& v) {
    const Json cut = v.is_string() ? Json(v.template get_ref<const std::string&>().substr(0, enough)) : v;
    out += cut.dump(-1, ' ', false, Json::error_handler_t::replace);
  };
  struct Open {
    const Json* container;
    typename Json::const_iterator next;
  };
  std::vector<Open> open;
  auto begin = [&](const Json& v) {
    if (!v.is_structured()) return scalar(v);
    out += v.is_object() ? '{' : '[';
    open.push_back({&v, v.cbegin()});
  };
  begin(value);
  while (!open.empty() && out.size() < enough) {
    Open& top = open.back();
    if (top.next == top.container->cend()) {
      out += top.container->is_object() ? '}' : ']';
      open.pop_back();
      continue;
    }
    if (top.next != top.container->cbegin()) out += ", ";
    const auto it = top.next++;
    if (top.container->is_object()) {
      scalar(Json(it.key()));
      out += ": ";
    }
    begin(*it);  // may grow `open`: top is not used after this
  }
  return eng::MessageValue(out);
}
