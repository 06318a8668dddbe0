// The desktop store's digests against published test vectors, at the padding boundaries.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/native/Digest.h"

namespace engine {
namespace {

// 56 bytes plus the 0x80 marker and the 8-byte length make 65, one more than a block holds, so a
// second block is hashed. The million bytes fill exactly 15625 blocks of 64, which leaves the
// padding a block of its own.
TEST(Digest, Sha256MatchesTheStandardVectors) {
  struct Case {
    std::string input, hex;
  };
  const Case cases[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      // 56 bytes: the length no longer fits the first block
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
  };
  for (const Case& c : cases) {
    // Twenty characters are enough to name the case; the whole input could put a million into a
    // failure message.
    SCOPED_TRACE(c.input.substr(0, 20));
    const auto d = digest::sha256(c.input);
    EXPECT_EQ(digest::hex(d), c.hex);
  }
}

TEST(Digest, Base64PadsTheLastGroup) {
  struct Case {
    std::string input, base64;
  };
  // The length 3 is passed because a zero byte would end a C string. The bytes ff fe 00 split into
  // the 6-bit values 63, 63, 56, 0, which gives //4A.
  const Case cases[] = {{"", ""},        {"f", "Zg=="},          {"fo", "Zm8="},
                        {"foo", "Zm9v"}, {"foobar", "Zm9vYmFy"}, {std::string("\xff\xfe\x00", 3), "//4A"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    const std::vector<uint8_t> bytes(c.input.begin(), c.input.end());
    EXPECT_EQ(digest::base64(bytes), c.base64);
  }
}

}  // namespace
}  // namespace engine
