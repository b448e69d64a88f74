/*
 * Parses a window file's text, walks its records and writes such texts. ReadList checks the outer
 * form and hands each element to a callback, which can pick out fields with ReadPositions and
 * ReadWhole. A refusal returns false with its reason in the error string, and the first one ends
 * the reading.
 */
#include "game/slot_tools/WindowListJson.h"

#include "game/core/JsonMessageValue.h"

#include <fmt/format.h>

#include <limits>
#include <stdexcept>

namespace Kestrom {

bool WindowListJson::ReadList(const std::string& text, const std::function<bool(const nlohmann::json&, size_t)>& record,
                              std::string& error) {
  nlohmann::json j;
  // A window file nests four deep: the file, its "list", a window, its "rP".
  constexpr int kMaxNesting = 4;
  // Tells the length_error thrown on purpose below from one raised elsewhere in the parse, which
  // is passed on to the caller.
  bool tooDeep = false;
  try {
    // The depth counts the containers already open: the file's object starts at 0, "list" at 1, a
    // window at 2 and its "rP" at 3, so a container starting at 4 is refused. Throwing stops the
    // parse there, before anything deeper is built.
    j = nlohmann::json::parse(text, [&tooDeep](int depth, nlohmann::json::parse_event_t event, nlohmann::json&) {
      if ((event == nlohmann::json::parse_event_t::object_start ||
           event == nlohmann::json::parse_event_t::array_start) &&
          depth >= kMaxNesting) {
        tooDeep = true;
        throw std::length_error("nested too deep");
      }
      return true;
    });
  } catch (const nlohmann::json::exception& e) {  // malformed, or a number beyond a double's range
    error = fmt::format("not JSON ({})", eng::MessageValue(e.what()));
    return false;
  } catch (const std::length_error&) {
    if (!tooDeep) throw;
    error = fmt::format("lists and objects nest deeper than a window file does ({} levels)", kMaxNesting);
    return false;
  }
  if (!j.is_object()) {
    error = "not an object with a \"list\" of windows";
    return false;
  }
  const auto it = j.find("list");
  // A null "list" counts as a missing one: success without a single record.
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
  // A record without a list leaves rP untouched, but a bad entry further on leaves the positions
  // read before it.
  rP.clear();
  rP.reserve(it->size());
  for (const auto& p : *it) {
    // The range is checked in 64 bits before narrowing, so 2147483648 is refused, not cut to an
    // int. 3.0 is refused too, as the parser keeps it as a floating-point number.
    if (!p.is_number_integer() || p.get<int64_t>() < 0 || p.get<int64_t>() > std::numeric_limits<int>::max()) {
      error = fmt::format("window {}: \"rP\" holds {}, not a stop position", index, JsonMessageValue(p));
      return false;
    }
    rP.push_back(p.get<int>());
  }
  return true;
}

bool WindowListJson::ReadWhole(const nlohmann::json& record, size_t index, const char* key, int& value,
                               std::string& error) {
  // Set first, so that a missing, null or refused member leaves 0 and not the caller's old value.
  value = 0;
  const auto it = record.find(key);
  if (it == record.end() || it->is_null()) return true;
  if (!it->is_number_integer() || it->get<int64_t>() < std::numeric_limits<int>::min() ||
      it->get<int64_t>() > std::numeric_limits<int>::max()) {
    error = fmt::format("window {}: \"{}\" is {}, not a whole number", index, key, JsonMessageValue(*it));
    return false;
  }
  value = it->get<int>();
  return true;
}

std::string WindowListJson::WriteList(const std::vector<nlohmann::ordered_json>& records) {
  nlohmann::ordered_json j;
  // Created up front, so that no records still give {"list":[]} and not an object without the
  // member.
  j["list"] = nlohmann::ordered_json::array();
  for (const auto& r : records) j["list"].push_back(r);
  return j.dump();
}

}  // namespace Kestrom
