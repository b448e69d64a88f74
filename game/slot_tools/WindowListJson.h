#pragma once
// Reading and writing the window files' common form: an object whose "list" member is an array of
// window records, each with "rP", the stop positions (whole numbers from 0 up). A missing "list"
// is an empty list, as a missing field keeps its default. Errors name the record by its index.
#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace Kestrom {

class WindowListJson {
 public:
  // Calls `record` with each element of the text's "list" and its index; false with the reason in
  // `error` when the text is not such an object, an element is not an object or `record` refuses
  // one (it sets the reason).
  static bool ReadList(const std::string& text, const std::function<bool(const nlohmann::json&, size_t)>& record,
                       std::string& error);
  // The record's "rP"; false with the reason when it is missing or not a list of positions.
  static bool ReadPositions(const nlohmann::json& record, size_t index, std::vector<int>& rP, std::string& error);
  // The record's whole-number member `key` (0 when missing); false with the reason otherwise.
  static bool ReadWhole(const nlohmann::json& record, size_t index, const char* key, int& value, std::string& error);
  // The records of such a text read by `readOne` (record, index, out record, error) into `list`,
  // which keeps its content when the text is refused.
  template <class R, class ReadOne>
  static bool ReadRecords(const std::string& text, std::vector<R>& list, std::string& error, ReadOne readOne) {
    std::vector<R> read;
    const bool ok = ReadList(
        text,
        [&](const nlohmann::json& record, size_t index) {
          R r;
          if (!readOne(record, index, r, error)) return false;
          read.push_back(std::move(r));
          return true;
        },
        error);
    if (ok) list = std::move(read);
    return ok;
  }
  // {"list":[...]} of the given records, members in the order given.
  static std::string WriteList(const std::vector<nlohmann::ordered_json>& records);
};

}  // namespace Kestrom
