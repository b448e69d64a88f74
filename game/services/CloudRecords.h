#pragma once
// Cloud documents (sdk::CloudDocument fields) into the settings and save-copy records, and a save
// copy into document fields. A field the document does not have (or holds as null) keeps the
// zero value of its member; a field of another kind throws std::runtime_error naming its path
// ("update_info_aos.version must be a text"), so that a caller keeps its previous record.
#include "game/services/ContentsInfo.h"
#include "game/services/FirebaseUserData.h"
#include "game/services/FirebaseVersionInfo.h"
#include "game/services/OfferwallInfo.h"

#include <nlohmann/json.hpp>

class CloudRecords {
 public:
  static FirebaseVersionInfo ToVersionInfo(const nlohmann::json& fields);
  static ContentsInfo ToContentsInfo(const nlohmann::json& fields);
  static OfferwallInfo ToOfferwallInfo(const nlohmann::json& fields);
  static FirebaseUserData ToUserData(const nlohmann::json& fields);
  static nlohmann::json ToFields(const FirebaseUserData& data);
};
