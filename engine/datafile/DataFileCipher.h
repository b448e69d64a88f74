#pragma once
// The cipher of the game's data file: AES-256-GCM over the file's JSON text with a key derived
// from a passphrase (Crypto::Encrypt's format). The passphrase is the setting "data.key".
#include "engine/storage/Bytes.h"

#include <string>
#include <string_view>

namespace eng {

class DataFileCipher {
 public:
  // The enciphered bytes of the JSON text. DataFileError when the passphrase is empty.
  static Bytes Encipher(std::string_view json, std::string_view passphrase);

  // The JSON text. DataFileError naming `fileName` when the bytes are not a data file enciphered
  // with this passphrase (wrong key, damaged or foreign content).
  static std::string Decipher(ByteView bytes, std::string_view passphrase, std::string_view fileName);
};

}  // namespace eng
