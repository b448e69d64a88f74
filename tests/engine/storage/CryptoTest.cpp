/*
 * Checks encodings, hashes, random values and password encryption through the static functions of
 * Crypto. Deterministic results are compared with fixed expected texts, while random ones are
 * checked for shape and for not repeating. The cipher tests encrypt first, then decrypt the result
 * intact, altered, shortened or with another password, and expect a CryptoError for anything but
 * the exact bytes and password.
 */
#include "engine/storage/Crypto.h"

#include "engine/storage/CryptoError.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>

namespace {

using eng::AsBytes;
using eng::Bytes;
using eng::Crypto;
using eng::ToText;
using ::testing::HasSubstr;
using ::testing::MatchesRegex;
using ::testing::Not;

TEST(CryptoBase64, MatchesKnownVectors) {
  // Prefixes of one word cover each remainder of the length by 3: one byte over gives two
  // characters and "==", two bytes over give three and "=", none gives no padding.
  const std::pair<const char*, const char*> vectors[] = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="},
      {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"},
  };
  for (const auto& [plain, encoded] : vectors) {
    EXPECT_EQ(Crypto::Base64Encode(AsBytes(plain)), encoded);
    EXPECT_EQ(ToText(Crypto::Base64Decode(encoded)), plain);
  }
  // Every byte value once, in descending order. As 256 is 85 * 3 + 1, the encoded text also ends
  // in padding.
  Bytes all(256);
  for (int i = 0; i < 256; ++i) all[i] = static_cast<std::uint8_t>(255 - i);
  const std::string text = Crypto::Base64Encode(all);
  EXPECT_THAT(text, MatchesRegex("[A-Za-z0-9+/]+=*"));
  EXPECT_EQ(Crypto::Base64Decode(text), all);
}

TEST(CryptoBase64, RejectsMalformedTextNamingTheProblem) {
  // Positions count from 0. The length is checked before the characters, so the trailing newline
  // in the second case is reported as a length problem. In "Zg=a" the padding at 2 is blamed, not
  // the letter after it.
  const std::pair<const char*, const char*> cases[] = {
      {"Zm9", "multiple of 4"},
      {"Zm9v\n", "multiple of 4"},
      {"Zm9v!A==", "invalid character at position 4"},
      {"Zm 9", "invalid character at position 2"},
      {"Z===", "misplaced padding at position 1"},
      {"=Zg=", "misplaced padding at position 0"},
      {"Zg==Zg==", "misplaced padding at position 2"},
      {"Zg=a", "misplaced padding at position 2"},
  };
  for (const auto& [text, problem] : cases) {
    try {
      Crypto::Base64Decode(text);
      ADD_FAILURE() << "accepted " << text;
    } catch (const eng::CryptoError& e) {
      EXPECT_THAT(e.what(), HasSubstr(problem)) << text;
    }
  }
}

TEST(CryptoSha256, MatchesKnownVectors) {
  EXPECT_EQ(Crypto::Sha256Hex(AsBytes("")), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(Crypto::Sha256Hex(AsBytes("abc")), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  const auto raw = Crypto::Sha256(AsBytes("abc"));
  // The first and last bytes match the two ends of the hex text above, so the raw digest is in the
  // same order.
  EXPECT_EQ(raw[0], 0xba);
  EXPECT_EQ(raw[31], 0xad);
}

TEST(CryptoGuid, FormatsAndIsRandom) {
  const eng::Guid guid = Crypto::NewGuid();
  // The fixed 4 is the version digit of a random GUID, and the digit from 8 to b carries its
  // variant bits; the other 30 digits are free.
  EXPECT_THAT(guid.ToString('N'), MatchesRegex("[0-9a-f]{12}4[0-9a-f]{3}[89ab][0-9a-f]{15}"));
  EXPECT_THAT(guid.ToString('D'), MatchesRegex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}"));
  EXPECT_EQ(guid.ToString(), guid.ToString('D'));
  EXPECT_THROW(guid.ToString('B'), std::invalid_argument);

  std::set<std::string> seen;
  for (int i = 0; i < 100; ++i) seen.insert(Crypto::NewGuid().ToString('N'));
  EXPECT_EQ(seen.size(), 100u);

  eng::Guid known;
  // Multiplying by 17 repeats a hex digit, 0x00, 0x11 up to 0xff, so the text shows that the bytes
  // are printed in stored order with no group swapped.
  for (int i = 0; i < 16; ++i) known.bytes[i] = static_cast<std::uint8_t>(i * 17);
  EXPECT_EQ(known.ToString('D'), "00112233-4455-6677-8899-aabbccddeeff");
  EXPECT_TRUE(eng::Guid{}.IsEmpty());
  EXPECT_FALSE(known.IsEmpty());
}

TEST(CryptoRandom, GivesTheRequestedNumberOfFreshBytes) {
  EXPECT_TRUE(Crypto::RandomBytes(0).empty());
  const Bytes a = Crypto::RandomBytes(32);
  EXPECT_EQ(a.size(), 32u);
  // Two honest draws of 32 bytes match with a chance of 1 in 2^256, so equality would mean
  // repeated output.
  EXPECT_NE(a, Crypto::RandomBytes(32));
}

constexpr const char* kPassword = "correct horse battery staple";

TEST(CryptoCipher, RoundTripsWithAVersionedHeader) {
  for (const std::string& plain : {std::string(), std::string("x"), std::string(10000, 'q')}) {
    const Bytes cipher = Crypto::Encrypt(AsBytes(plain), kPassword);
    // The ciphertext is as long as the plain text, without block padding, so the size grows by a
    // constant even for an empty text.
    ASSERT_EQ(cipher.size(), plain.size() + Crypto::kOverhead);
    EXPECT_EQ(ToText(eng::ByteView(cipher).first(4)), "QFE1");
    EXPECT_TRUE(Crypto::IsEncrypted(cipher));
    EXPECT_EQ(ToText(Crypto::Decrypt(cipher, kPassword)), plain);
  }
  const Bytes first = Crypto::Encrypt(AsBytes("same text"), kPassword);
  const Bytes second = Crypto::Encrypt(AsBytes("same text"), kPassword);
  EXPECT_NE(first, second);  // fresh nonce every time
  EXPECT_THAT(ToText(first), Not(HasSubstr("same text")));
  EXPECT_FALSE(Crypto::IsEncrypted(AsBytes("{\"a\":1}")));
}

TEST(CryptoCipher, WrongPasswordFailsWithoutNamingIt) {
  const Bytes cipher = Crypto::Encrypt(AsBytes("secret record"), kPassword);
  try {
    Crypto::Decrypt(cipher, "hunter2-wrong");
    FAIL();
  } catch (const eng::CryptoError& e) {
    // The same wording is expected for truncated data below, so the message does not tell which of
    // the two went wrong.
    EXPECT_THAT(e.what(), HasSubstr("could not be decrypted"));
    EXPECT_THAT(e.what(), Not(HasSubstr("hunter2")));
    EXPECT_THAT(e.what(), Not(HasSubstr(kPassword)));
  }
  EXPECT_THROW(Crypto::Encrypt(AsBytes("x"), ""), eng::CryptoError);
  EXPECT_THROW(Crypto::Decrypt(cipher, ""), eng::CryptoError);
}

TEST(CryptoCipher, AnyChangedOrMissingByteFails) {
  const Bytes cipher = Crypto::Encrypt(AsBytes("a record worth protecting"), kPassword);
  // One byte in each part: magic, salt, nonce, ciphertext, tag.
  for (std::size_t at : {std::size_t{0}, std::size_t{3}, std::size_t{4}, std::size_t{19}, std::size_t{20},
                         std::size_t{31}, Crypto::kHeaderSize, cipher.size() - Crypto::kTagSize - 1,
                         cipher.size() - Crypto::kTagSize, cipher.size() - 1}) {
    // A new copy for each offset, so that exactly one bit differs from the valid cipher.
    Bytes tampered = cipher;
    tampered[at] ^= 0x01;
    EXPECT_THROW(Crypto::Decrypt(tampered, kPassword), eng::CryptoError) << "byte " << at;
  }
  // The first three lengths are too short to hold a header and a tag. Exactly kOverhead bytes
  // could be an encrypted empty text, so there the tag has to expose the cut, as it does when just
  // the last byte is missing.
  for (std::size_t length :
       {std::size_t{0}, std::size_t{3}, Crypto::kOverhead - 1, Crypto::kOverhead, cipher.size() - 1}) {
    const Bytes truncated(cipher.begin(), cipher.begin() + static_cast<std::ptrdiff_t>(length));
    try {
      Crypto::Decrypt(truncated, kPassword);
      ADD_FAILURE() << "accepted " << length << " bytes";
    } catch (const eng::CryptoError& e) {
      EXPECT_THAT(e.what(), HasSubstr("could not be decrypted")) << length;
    }
  }
}

}  // namespace
