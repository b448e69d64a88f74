/*
 * Binary data is encrypted under a password, hashed, turned into Base64 and back, and filled with
 * random bytes here, all through OpenSSL's EVP and RAND calls. Encrypt and Decrypt share one path:
 * a salt and the password give a key through DeriveKey, then the header is authenticated, the body
 * is streamed in chunks and the tag is produced or checked. The process-wide KeyStore remembers
 * derived keys and encryption salts under one mutex, since key derivation is slow by design.
 * Failures surface as CryptoError.
 */
#include "engine/storage/Crypto.h"

#include "engine/core/Random.h"
#include "engine/storage/CryptoError.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <fmt/format.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>

namespace eng {
namespace {

using Key = std::array<std::uint8_t, Crypto::kKeySize>;

// Bounds the memory that key material takes. Reaching it empties the whole cache instead of
// evicting one entry, which costs only new derivations.
constexpr std::size_t kMaxCachedKeys = 32;
// OpenSSL takes int lengths; larger inputs go through in chunks.
constexpr std::size_t kChunk = 1u << 30;

struct CipherContextDeleter {
  void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, CipherContextDeleter>;

// Derived keys by SHA-256 of the password followed by the salt, and the salt that this process
// encrypts with, by SHA-256 of the password.
struct KeyStore {
  // Guards both maps. Forget does not take it: DeriveKey calls Forget with the mutex already held,
  // and locking again would deadlock.
  std::mutex mutex;
  std::map<std::string, Key> keys;
  std::map<std::string, Bytes> salts;

  ~KeyStore() { Forget(); }
  // Overwrites the key bytes before freeing them; OPENSSL_cleanse is used because a plain memset
  // on dying memory may be optimised away. The salts stay, so this process goes on encrypting with
  // the same salt per password.
  void Forget() {
    for (auto& entry : keys) OPENSSL_cleanse(entry.second.data(), entry.second.size());
    keys.clear();
  }
};

// Built on first use, which C++ makes thread-safe, and destroyed at normal exit, when the
// destructor wipes the keys.
KeyStore& Keys() {
  static KeyStore store;
  return store;
}

// The raw 32 digest bytes, so the maps never hold the password itself. They may include NULs,
// hence the explicit length. The fixed size also keeps digest and salt apart when DeriveKey joins
// them.
std::string PasswordId(std::string_view password) {
  auto digest = Crypto::Sha256(AsBytes(password));
  return std::string(reinterpret_cast<const char*>(digest.data()), digest.size());
}

void RequirePassword(std::string_view password) {
  if (password.empty()) throw CryptoError("no password was given for encryption");
}

[[noreturn]] void ThrowLibraryError(std::string_view what) {
  throw CryptoError(fmt::format("the cryptographic library failed to {}", what));
}

// The lock is released during the slow derivation, so other threads are not held up. Two threads
// may then derive the same key at once; both get equal results and emplace keeps the first.
Key DeriveKey(std::string_view password, ByteView salt) {
  const std::string id = PasswordId(password) + ToText(salt);
  KeyStore& store = Keys();
  {
    std::lock_guard lock(store.mutex);
    auto it = store.keys.find(id);
    if (it != store.keys.end()) return it->second;
  }
  Key key{};
  if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), salt.data(), static_cast<int>(salt.size()),
                        Crypto::kPbkdf2Iterations, EVP_sha256(), static_cast<int>(key.size()), key.data()) != 1) {
    ThrowLibraryError("derive a key");
  }
  std::lock_guard lock(store.mutex);
  if (store.keys.size() >= kMaxCachedKeys) store.Forget();
  store.keys.emplace(id, key);
  return key;
}

// Lookup and insertion happen under one lock, so concurrent first calls for a password agree on a
// single salt. If the random source throws, nothing is stored and the next call tries again.
Bytes EncryptionSalt(std::string_view password) {
  const std::string id = PasswordId(password);
  KeyStore& store = Keys();
  std::lock_guard lock(store.mutex);
  auto it = store.salts.find(id);
  if (it == store.salts.end()) it = store.salts.emplace(id, Crypto::RandomBytes(Crypto::kSaltSize)).first;
  return it->second;
}

// Runs an EVP update over input in chunks, writing the same number of bytes to output.
template <class Update>
void UpdateInChunks(EVP_CIPHER_CTX* ctx, Update update, ByteView input, std::uint8_t* output) {
  std::size_t done = 0;
  while (done < input.size()) {
    // At most 2^30, so the cast to int cannot overflow. GCM works as a stream, so each call must
    // write exactly as many bytes as it reads; empty input makes no call.
    const int length = static_cast<int>(std::min(kChunk, input.size() - done));
    int written = 0;
    if (update(ctx, output + done, &written, input.data() + done, length) != 1 || written != length) {
      ThrowLibraryError("process the data");
    }
    done += static_cast<std::size_t>(length);
  }
}

bool IsBase64Digit(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

// EVP_EncodeBlock and EVP_DecodeBlock take int lengths: larger inputs go through in chunks of this
// many groups (3 bytes, 4 characters).
constexpr std::size_t kBase64Groups = std::size_t{1} << 28;

}  // namespace

Bytes Crypto::RandomBytes(std::size_t n) {
  Bytes bytes(n);
  std::size_t done = 0;
  while (done < n) {
    const int length = static_cast<int>(std::min<std::size_t>(INT_MAX, n - done));
    if (RAND_bytes(bytes.data() + done, length) != 1) throw CryptoError("the secure random source failed");
    done += static_cast<std::size_t>(length);
  }
  return bytes;
}

// Takes one generator draw per byte and keeps bits 24 to 31 of it. Changing the number of draws
// would shift every later value taken from the same generator and alter the replay.
Bytes Crypto::IdentifierBytes(std::size_t n) {
  RandomGenerator* seeded = Random::RunSource();
  if (!seeded) return RandomBytes(n);
  Bytes bytes(n);
  for (std::uint8_t& b : bytes) b = static_cast<std::uint8_t>(seeded->NextUInt() >> 24);
  return bytes;
}

Guid Crypto::NewGuid() {
  Bytes random = IdentifierBytes(16);
  Guid guid;
  std::copy(random.begin(), random.end(), guid.bytes.begin());
  // Overwrites the high four bits here and the top two bits of byte 8: 0xAB becomes 0x4B, and 0xFF
  // in byte 8 becomes 0xBF.
  guid.bytes[6] = static_cast<std::uint8_t>((guid.bytes[6] & 0x0F) | 0x40);  // version 4
  guid.bytes[8] = static_cast<std::uint8_t>((guid.bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
  return guid;
}

std::array<std::uint8_t, 32> Crypto::Sha256(ByteView bytes) {
  std::array<std::uint8_t, 32> digest{};
  unsigned int size = 0;
  if (EVP_Digest(bytes.data(), bytes.size(), digest.data(), &size, EVP_sha256(), nullptr) != 1 || size != 32) {
    ThrowLibraryError("compute a SHA-256 digest");
  }
  return digest;
}

std::string Crypto::Sha256Hex(ByteView bytes) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string text;
  text.reserve(64);
  for (std::uint8_t b : Sha256(bytes)) {
    text += kHex[b >> 4];
    text += kHex[b & 0x0F];
  }
  return text;
}

std::string Crypto::Base64Encode(ByteView bytes) {
  // EVP_EncodeBlock ends its text with a NUL: one byte of room past the text, dropped at the end.
  std::string text((bytes.size() + 2) / 3 * 4 + 1, '\0');
  std::size_t out = 0;
  for (std::size_t done = 0; done < bytes.size();) {
    // Whole groups of three bytes per chunk, so padding can appear only at the very end. The NUL
    // written after one chunk is overwritten by the next.
    const std::size_t length = std::min(kBase64Groups * 3, bytes.size() - done);
    const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data() + out), bytes.data() + done,
                                        static_cast<int>(length));
    if (written < 0) ThrowLibraryError("encode Base64");
    out += static_cast<std::size_t>(written);
    done += length;
  }
  text.resize(out);
  return text;
}

Bytes Crypto::Base64Decode(std::string_view text) {
  if (text.size() % 4 != 0) {
    throw CryptoError(fmt::format("invalid Base64 text: its length {} is not a multiple of 4", text.size()));
  }
  // OpenSSL trims white space and reports no position: the text is checked here first.
  std::size_t padding = 0;
  // Non-empty text has at least 4 characters here, so reading the second to last is in range. Only
  // the last two places may hold '='; "====" fails at position 0.
  if (!text.empty() && text.back() == '=') padding = text[text.size() - 2] == '=' ? 2 : 1;
  for (std::size_t i = 0; i < text.size() - padding; ++i) {
    if (IsBase64Digit(text[i])) continue;
    if (text[i] == '=') throw CryptoError(fmt::format("invalid Base64 text: misplaced padding at position {}", i));
    throw CryptoError(fmt::format("invalid Base64 text: invalid character at position {}", i));
  }
  Bytes bytes(text.size() / 4 * 3);
  std::size_t out = 0;
  for (std::size_t done = 0; done < text.size();) {
    const std::size_t length = std::min(kBase64Groups * 4, text.size() - done);
    const int written = EVP_DecodeBlock(bytes.data() + out, reinterpret_cast<const unsigned char*>(text.data() + done),
                                        static_cast<int>(length));
    if (written < 0) throw CryptoError("invalid Base64 text: the cryptographic library refused it");
    out += static_cast<std::size_t>(written);
    done += length;
  }
  // EVP_DecodeBlock counts every group as three bytes, the padded last one too.
  bytes.resize(out - padding);
  return bytes;
}

// The key repeats within a process, so the nonce must be fresh each time: reusing one with the
// same key breaks GCM. Five plaintext bytes give 53: header 0 to 31, ciphertext 32 to 36, tag 37
// to 52.
Bytes Crypto::Encrypt(ByteView plain, std::string_view password) {
  RequirePassword(password);
  const Bytes salt = EncryptionSalt(password);
  const Key key = DeriveKey(password, salt);
  const Bytes nonce = RandomBytes(kNonceSize);

  Bytes out(kOverhead + plain.size());
  std::memcpy(out.data(), kMagic.data(), kMagic.size());
  std::memcpy(out.data() + kMagic.size(), salt.data(), kSaltSize);
  std::memcpy(out.data() + kMagic.size() + kSaltSize, nonce.data(), kNonceSize);

  CipherContext ctx(EVP_CIPHER_CTX_new());
  int written = 0;
  // The order matters: cipher first, then the nonce length, then key and nonce. The update with a
  // null output feeds the header in as authenticated data and must come before any plaintext.
  if (!ctx || EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1 ||
      EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, static_cast<int>(kNonceSize), nullptr) != 1 ||
      EVP_EncryptInit_ex(ctx.get(), nullptr, nullptr, key.data(), nonce.data()) != 1 ||
      EVP_EncryptUpdate(ctx.get(), nullptr, &written, out.data(), static_cast<int>(kHeaderSize)) != 1) {
    ThrowLibraryError("start encryption");
  }
  UpdateInChunks(ctx.get(), EVP_EncryptUpdate, plain, out.data() + kHeaderSize);
  std::uint8_t* tag = out.data() + kHeaderSize + plain.size();
  // GCM has no bytes left to write at this point, so passing the tag's place as output is only a
  // formality. The tag can be fetched only after this call.
  if (EVP_EncryptFinal_ex(ctx.get(), tag, &written) != 1 || written != 0 ||
      EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, static_cast<int>(kTagSize), tag) != 1) {
    ThrowLibraryError("finish encryption");
  }
  return out;
}

Bytes Crypto::Decrypt(ByteView cipher, std::string_view password) {
  RequirePassword(password);
  // The length and magic checks come before the key derivation, so foreign data is refused
  // cheaply, and they keep the subspans below in range.
  if (cipher.size() < kOverhead) {
    throw CryptoError(fmt::format(
        "the data could not be decrypted: it is {} bytes long, shorter than any encrypted data", cipher.size()));
  }
  if (!IsEncrypted(cipher)) {
    throw CryptoError("the data could not be decrypted: it is not encrypted data of a known format");
  }
  const ByteView salt = cipher.subspan(kMagic.size(), kSaltSize);
  const ByteView nonce = cipher.subspan(kMagic.size() + kSaltSize, kNonceSize);
  // 60 bytes of input leave 12 for the body, after 32 of header and before 16 of tag.
  const ByteView body = cipher.subspan(kHeaderSize, cipher.size() - kOverhead);
  Bytes tag(cipher.end() - kTagSize, cipher.end());
  // The salt comes from the data, so data encrypted by another process decrypts too.
  const Key key = DeriveKey(password, salt);

  Bytes plain(body.size());
  CipherContext ctx(EVP_CIPHER_CTX_new());
  int written = 0;
  if (!ctx || EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1 ||
      EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, static_cast<int>(kNonceSize), nullptr) != 1 ||
      EVP_DecryptInit_ex(ctx.get(), nullptr, nullptr, key.data(), nonce.data()) != 1 ||
      EVP_DecryptUpdate(ctx.get(), nullptr, &written, cipher.data(), static_cast<int>(kHeaderSize)) != 1) {
    ThrowLibraryError("start decryption");
  }
  // The output is unverified until the final call accepts the tag, so it must not leave this
  // function before then.
  UpdateInChunks(ctx.get(), EVP_DecryptUpdate, body, plain.data());
  if (EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, static_cast<int>(kTagSize), tag.data()) != 1) {
    ThrowLibraryError("finish decryption");
  }
  std::uint8_t last[16];
  if (EVP_DecryptFinal_ex(ctx.get(), last, &written) != 1) {
    // OpenSSL cannot tell a wrong key from changed data, so both share one message. The unverified
    // plaintext is wiped before it is freed.
    OPENSSL_cleanse(plain.data(), plain.size());
    throw CryptoError("the data could not be decrypted: wrong password, or the data is damaged");
  }
  return plain;
}

// Looks at the first four bytes only, so a true result does not promise that Decrypt will succeed.
bool Crypto::IsEncrypted(ByteView data) {
  return data.size() >= kMagic.size() && std::memcmp(data.data(), kMagic.data(), kMagic.size()) == 0;
}

}  // namespace eng
