#pragma once
// One document of the cloud backend's document database, as its clients see it. Fields are a
// JSON object: texts, booleans, integers, reals, arrays and maps stand as themselves; the
// database's own kinds are one-member objects: bytes {"$bytes": "<standard Base64>"} and
// timestamps {"$timestamp": {"seconds": <since 1970-01-01 UTC>, "nanos": <0..999999999>}}
// ({"$timestamp": null} while the server has not set it yet).
#include <cstdint>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

namespace sdk {

struct CloudDocument {
  std::string collection;
  std::string id;
  // False for a snapshot of a document that does not exist (fields empty, version 0).
  bool exists = false;
  nlohmann::json fields = nlohmann::json::object();
  // Raised by every write of the document.
  std::int64_t version = 0;
};

// A refused or failed database operation. The text never carries a user id or a document's
// content.
class CloudError : public std::runtime_error {
 public:
  enum class Code { PermissionDenied, InvalidArgument, Unavailable, DataLoss };
  CloudError(Code code, const std::string& message) : std::runtime_error(message), code_(code) {}
  Code code() const { return code_; }

 private:
  Code code_;
};

}  // namespace sdk
