#pragma once
// One ad-revenue record for the attribution service.
#include <map>
#include <string>

namespace sdk {

struct AttributionAdRevenue {
  std::string monetizationNetwork;
  std::string mediationNetwork;
  std::string currency;
  double revenue = 0;
  std::map<std::string, std::string> extra;

  friend bool operator==(const AttributionAdRevenue&, const AttributionAdRevenue&) = default;
};

}  // namespace sdk
