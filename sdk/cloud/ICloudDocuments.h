#pragma once
// The cloud backend's document database: live listeners on one document, one-time reads, and
// whole-document writes and deletes, each under the backend's access rules. Every answer comes
// on the main thread, in a later frame.
#include "engine/core/Task.h"
#include "engine/reactive/Subscription.h"
#include "sdk/cloud/CloudDocument.h"

#include <functional>
#include <string>

namespace sdk {

class ICloudDocuments {
 public:
  using SnapshotHandler = std::function<void(const CloudDocument&)>;
  using ErrorHandler = std::function<void(const CloudError&)>;

  virtual ~ICloudDocuments() = default;
  // Calls onSnapshot with the document's current state, then again after every change (a
  // missing document gives a snapshot that does not exist). A refused listener gets onError once
  // and no snapshot; so does one whose stored document cannot be read (later changes are still
  // told). Disposing the subscription ends it.
  virtual eng::Subscription Listen(const std::string& collection, const std::string& id, SnapshotHandler onSnapshot,
                                   ErrorHandler onError) = 0;
  // The document as stored now; fails with CloudError.
  virtual eng::Task<CloudDocument> GetAsync(const std::string& collection, const std::string& id) = 0;
  // Replaces the whole document with fields (a JSON object); fails with CloudError.
  virtual eng::Task<void> SetAsync(const std::string& collection, const std::string& id, nlohmann::json fields) = 0;
  // Deletes the document (nothing to delete is no error); fails with CloudError.
  virtual eng::Task<void> DeleteAsync(const std::string& collection, const std::string& id) = 0;
};

}  // namespace sdk
