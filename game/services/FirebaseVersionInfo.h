#pragma once
// The cloud settings document settings/version: the live and force-update versions and the store
// page, per platform. Members are named as the document's fields.
#include "engine/config/Device.h"

#include <optional>
#include <string>
#include <vector>

struct FirebaseVersion {
  // The store page to open for the update.
  std::string url;
  // The live version, dotted numbers.
  std::string version;
  // App versions that must update; none when the document has no list.
  std::optional<std::vector<std::string>> force_update_version;
};

struct FirebaseVersionInfo {
  std::string ios_review_version;
  FirebaseVersion update_info_aos;
  FirebaseVersion update_info_ios;

  // update_info_aos on Android, update_info_ios on every other platform.
  const FirebaseVersion& Info() const {
    return eng::Device::Platform() == "Android" ? update_info_aos : update_info_ios;
  }
};
