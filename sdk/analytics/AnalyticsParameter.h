#pragma once
// A typed parameter of a cloud-analytics event.
#include <cstdint>
#include <string>
#include <variant>

namespace sdk {

struct AnalyticsParameter {
  std::string name;
  std::variant<std::int64_t, double, std::string> value;

  friend bool operator==(const AnalyticsParameter&, const AnalyticsParameter&) = default;
};

}  // namespace sdk
