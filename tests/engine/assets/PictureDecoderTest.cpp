#include "engine/assets/PictureDecoder.h"

#include "support/Pictures.h"
#include "support/QuietLog.h"

namespace engine {
namespace {

using Decoder = testsupport::QuietLogTest;

TEST_F(Decoder, KeepsStraightAlphaAndPixelOrder) {
  const std::vector<uint32_t> px = {0xFFFF0000, 0x80FF0000, 0x00000000, 0x4000FF00, 0xFF0000FF, 0xC0123456};
  auto data = PictureDecoder::decode(testsupport::png(3, 2, px), "two rows");
  ASSERT_TRUE(data);
  EXPECT_EQ(data->width, 3);
  EXPECT_EQ(data->height, 2);
  // Half-transparent red stays full red: the colour is not multiplied by alpha.
  EXPECT_EQ(data->pixels[1], 0x80FF0000u);
  EXPECT_EQ(data->pixels[3], 0x4000FF00u);
  EXPECT_EQ(data->pixels[5], 0xC0123456u);
  EXPECT_EQ(data->pixels[0], 0xFFFF0000u);
}

TEST_F(Decoder, BadBytesGiveNullAndOneLogLine) {
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  std::vector<uint8_t> cut = testsupport::png(8, 8);
  cut.resize(cut.size() / 2);
  const Case cases[] = {
      {"empty input", {}},
      {"not a picture", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'}},
      {"cut short", cut},
  };
  for (const Case& c : cases) {
    const size_t before = logged(c.what);
    EXPECT_EQ(PictureDecoder::decode(c.bytes, c.what), nullptr) << c.what;
    EXPECT_EQ(logged(c.what), before + 1) << c.what;
  }
}

}  // namespace
}  // namespace engine
