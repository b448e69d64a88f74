#include "game/slot_tools/WindowListJson.h"

#include <fmt/format.h>

#include <limits>

namespace Kestrom {

bool WindowListJson::ReadList(const std::string& text, const std::function<bool(const nlohmann::json&, size_t)>& record,
                              std::string& error) {
  nlohmann::json j;
  try {
    j = nlohmann::json::parse(text);
  } catch (const nlohmann::json::parse_error& e) {
    error = fmt::format("not JSON ({})", e.what());
    return false;
  }
  if (!j.is_object()) {
    error = "not an object with a \"list\" of windows";
    return false;
  }
  const auto it = j.find("list");
  if (it == j.end() || it->is_null()) return true;
  if (!it->is_array()) {
    error = "\"list\" is not an array";
    return false;
  }
  for (size_t i = 0; i < it->size(); ++i) {
    const nlohmann::json& element = (*it)[i];
    if (!element.is_object()) {
      error = fmt::format("window {} is not an object", i);
      return false;
    }
    if (!record(element, i)) return false;
  }
  return true;
}

bool WindowListJson::ReadPositions(const nlohmann::json& record, size_t index, std::vector<int>& rP,
                                   std::string& error) {
  const auto it = record.find("rP");
  if (it == record.end() || !it->is_array()) {
    error = fmt::format("window {} has no \"rP\" list", index);
    return false;
  }
  rP.clear();
  rP.reserve(it->size());
  for (const auto& p : *it) {
    if (!p.is_number_integer() || p.get<int64_t>() < 0 || p.get<int64_t>() > std::numeric_limits<int>::max()) {
      error = fmt::format("window {}: \"rP\" holds {}, not a stop position", index, p.dump());
      return false;
    }
    rP.push_back(p.get<int>());
  }
  return true;
}

bool WindowListJson::ReadWhole(const nlohmann::json& record, size_t index, const char* key, int& value,
                               std::string& error) {
  value = 0;
  const auto it = record.find(key);
  if (it == record.end() || it->is_null()) return true;
  if (!it->is_number_integer() || it->get<int64_t>() < std::numeric_limits<int>::min() ||
      it->get<int64_t>() > std::numeric_limits<int>::max()) {
    error = fmt::format("window {}: \"{}\" is {}, not a whole number", index, key, it->dump());
    return false;
  }
  value = it->get<int>();
  return true;
}

std::string WindowListJson::WriteList(const std::vector<nlohmann::ordered_json>& records) {
  nlohmann::ordered_json j;
  j["list"] = nlohmann::ordered_json::array();
  for (const auto& r : records) j["list"].push_back(r);
  return j.dump();
}

}  // namespace Kestrom
