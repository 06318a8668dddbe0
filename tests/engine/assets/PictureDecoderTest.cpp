#include "engine/assets/PictureDecoder.h"

#include <lz4.h>

#include "engine/assets/PictureFormat.h"
#include "engine/util/Embedded.h"
#include "support/Pictures.h"
#include "support/QuietLog.h"

namespace engine {
namespace {

using Decoder = testsupport::QuietLogTest;

// A stored picture as the art generator writes it.
std::vector<uint8_t> stored(uint32_t width, uint32_t height, const std::vector<uint32_t>& argb) {
  const int raw = static_cast<int>(argb.size() * 4);
  std::vector<uint8_t> out(pictureformat::kHeaderSize + size_t(LZ4_compressBound(raw)));
  const int packed = LZ4_compress_default(reinterpret_cast<const char*>(argb.data()),
                                          reinterpret_cast<char*>(out.data() + pictureformat::kHeaderSize), raw,
                                          static_cast<int>(out.size() - pictureformat::kHeaderSize));
  out.resize(pictureformat::kHeaderSize + size_t(packed));
  pictureformat::writeHeader(out.data(), {width, height, uint32_t(packed)});
  return out;
}

TEST_F(Decoder, ReadsStoredPicturesPixelForPixel) {
  std::vector<uint32_t> px(64 * 3);
  for (size_t i = 0; i < px.size(); ++i) px[i] = 0x01000000u * uint32_t(i % 256) + 0x00123456u * uint32_t(i % 7);
  auto data = PictureDecoder::decode(stored(64, 3, px), "stored");
  ASSERT_TRUE(data);
  EXPECT_EQ(data->width, 64);
  EXPECT_EQ(data->height, 3);
  EXPECT_EQ(data->pixels, px);
}

TEST_F(Decoder, DamagedStoredPicturesGiveNullAndOneLogLine) {
  const std::vector<uint32_t> px(16 * 16, 0x80FF8040);
  const std::vector<uint8_t> good = stored(16, 16, px);
  auto with = [&](auto change) {
    std::vector<uint8_t> b = good;
    change(b);
    return b;
  };
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  const Case cases[] = {
      {"header only", std::vector<uint8_t>(good.begin(), good.begin() + pictureformat::kHeaderSize - 1)},
      {"cut short", with([](auto& b) { b.resize(b.size() - 4); })},
      {"zero width", with([](auto& b) { pictureformat::putU32(b.data() + 4, 0); })},
      {"huge sides", with([](auto& b) {
         pictureformat::putU32(b.data() + 4, 100000);
         pictureformat::putU32(b.data() + 8, 100000);
       })},
      {"more pixels than stored", with([](auto& b) { pictureformat::putU32(b.data() + 8, 17); })},
      {"fewer pixels than stored", with([](auto& b) { pictureformat::putU32(b.data() + 8, 15); })},
      {"garbled stream", with([](auto& b) {
         for (size_t i = pictureformat::kHeaderSize; i < b.size(); ++i) b[i] = 0xFF;
       })},
  };
  for (const Case& c : cases) {
    const size_t before = logged(c.what);
    EXPECT_EQ(PictureDecoder::decode(c.bytes, c.what), nullptr) << c.what;
    EXPECT_EQ(logged(c.what), before + 1) << c.what;
  }
}

TEST_F(Decoder, EmbeddedPicturesPreferTheStoredFile) {
  const std::vector<uint32_t> px(4, 0xFF00FF00);
  Embedded::put("art/test/both.pix", stored(2, 2, px));
  Embedded::put("art/test/both.png", testsupport::png(3, 3));
  Embedded::put("art/test/old.png", testsupport::png(5, 1));
  const struct {
    const char* base;
    int width;  // 0: none
    const char* name;
  } cases[] = {{"art/test/both", 2, "art/test/both.pix"},
               {"art/test/old", 5, "art/test/old.png"},
               {"art/test/none", 0, "art/test/none.pix"}};
  for (const auto& c : cases) {
    EXPECT_EQ(PictureDecoder::hasEmbedded(c.base), c.width != 0) << c.base;
    EXPECT_EQ(PictureDecoder::embeddedName(c.base), c.name) << c.base;
    if (c.width == 0) {
      EXPECT_TRUE(PictureDecoder::findEmbedded(c.base).empty()) << c.base;
      continue;
    }
    const auto data = PictureDecoder::decode(PictureDecoder::findEmbedded(c.base), c.base);
    ASSERT_TRUE(data) << c.base;
    EXPECT_EQ(data->width, c.width) << c.base;
  }
  for (const char* f : {"art/test/both.pix", "art/test/both.png", "art/test/old.png"}) Embedded::remove(f);
}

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
