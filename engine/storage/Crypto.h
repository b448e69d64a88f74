#pragma once
// Cryptographic helpers over OpenSSL: secure random bytes, random identifiers, SHA-256,
// Base64, and password-based authenticated encryption.
//
// Encrypted data layout (all sizes in bytes):
//   "QFE1" magic and format version (4) | salt (16) | nonce (12) | ciphertext (= plaintext size) | tag (16)
// The cipher is AES-256-GCM; the key is PBKDF2-HMAC-SHA256(password, salt, kPbkdf2Iterations).
// The magic, salt and nonce are authenticated too, so any changed byte fails decryption.
// Derived keys are cached in-process per password and salt, and one random salt is drawn per
// password per process, so repeated encryptions pay for the key derivation once; every
// encryption draws a fresh random nonce.
#include "engine/storage/Bytes.h"
#include "engine/storage/Guid.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace eng {

class Crypto {
 public:
  static constexpr int kPbkdf2Iterations = 100000;
  static constexpr std::string_view kMagic = "QFE1";
  static constexpr std::size_t kSaltSize = 16;
  static constexpr std::size_t kNonceSize = 12;
  static constexpr std::size_t kTagSize = 16;
  static constexpr std::size_t kKeySize = 32;
  static constexpr std::size_t kHeaderSize = 4 + kSaltSize + kNonceSize;
  // Size of the encryption of an empty plaintext.
  static constexpr std::size_t kOverhead = kHeaderSize + kTagSize;

  // n bytes from the operating system's secure random source; CryptoError when it fails.
  static Bytes RandomBytes(std::size_t n);
  // n bytes for identifiers (player ids, tags, GUIDs): RandomBytes, except in a seeded run
  // (Random::SeedRun), where they come from the run's seeded generator so that the run replays.
  // Keys, salts and nonces always take RandomBytes.
  static Bytes IdentifierBytes(std::size_t n);
  // A version-4 GUID from IdentifierBytes.
  static Guid NewGuid();

  static std::array<std::uint8_t, 32> Sha256(ByteView bytes);
  // Lower-case hex.
  static std::string Sha256Hex(ByteView bytes);

  // Standard alphabet with '=' padding, no line breaks.
  static std::string Base64Encode(ByteView bytes);
  // Strict: CryptoError naming the problem (length, invalid character and its position,
  // misplaced padding). White space is not accepted.
  static Bytes Base64Decode(std::string_view text);

  // CryptoError when the password is empty.
  static Bytes Encrypt(ByteView plain, std::string_view password);
  // CryptoError ("the data could not be decrypted: ...") for a wrong password and for
  // damaged, truncated or foreign data.
  static Bytes Decrypt(ByteView cipher, std::string_view password);
  // Whether data starts with the encrypted-data magic.
  static bool IsEncrypted(ByteView data);
};

}  // namespace eng
