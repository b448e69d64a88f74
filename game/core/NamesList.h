#pragma once
// The form of the nickname resource "Texts/NameList": {"names": [...]}.
#include <nlohmann/json_fwd.hpp>

#include <string>
#include <vector>

class NamesList {
 public:
  std::vector<std::string> names;
};

// A missing "names" is an empty list; anything but a list of texts is an error.
void to_json(nlohmann::json& j, const NamesList& list);
void from_json(const nlohmann::json& j, NamesList& list);
