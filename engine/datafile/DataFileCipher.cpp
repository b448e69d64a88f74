/*
 * Wraps the Crypto calls for the data file, so that an empty passphrase, content in another format
 * or a failed decryption reaches the caller as a DataFileError with a message about the key or the
 * file.
 */
#include "engine/datafile/DataFileCipher.h"

#include "engine/datafile/DataFileError.h"
#include "engine/storage/Crypto.h"
#include "engine/storage/CryptoError.h"

#include <fmt/format.h>

namespace eng {

Bytes DataFileCipher::Encipher(std::string_view json, std::string_view passphrase) {
  if (passphrase.empty())
    throw DataFileError("the data file cannot be enciphered: the key (setting data.key) is empty");
  return Crypto::Encrypt(AsBytes(json), passphrase);
}

std::string DataFileCipher::Decipher(ByteView bytes, std::string_view passphrase, std::string_view fileName) {
  if (passphrase.empty())
    throw DataFileError(
        fmt::format("the data file \"{}\" cannot be deciphered: the key (setting data.key) is empty", fileName));
  // Tested before decrypting, so that a file in another format gets its own message instead of one
  // that points at the key.
  if (!Crypto::IsEncrypted(bytes))
    throw DataFileError(fmt::format("the data file \"{}\" is not an enciphered data file", fileName));
  try {
    return ToText(Crypto::Decrypt(bytes, passphrase));
  } catch (const CryptoError& e) {
    throw DataFileError(
        fmt::format("the data file \"{}\" cannot be deciphered with the configured key (setting data.key): {}",
                    fileName, e.what()));
  }
}

}  // namespace eng
