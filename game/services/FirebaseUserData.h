#pragma once
// The cloud copy of the save (collection "user_data", document named by the signed-in user's
// id), written whole at every upload. Members are named as the document's fields.
#include "engine/storage/Bytes.h"

#include <cstdint>
#include <string>

struct FirebaseUserData {
  // The save file's content without the file encryption.
  eng::Bytes binary;
  // The game clock at the upload, in ticks.
  std::int64_t saveDate = 0;
  std::string userid;
  // The same bytes in standard Base64.
  std::string binary_str;
};
