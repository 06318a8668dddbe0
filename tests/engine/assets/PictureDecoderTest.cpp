/*
 * Checks how pictures become ARGB pixels, both from a headered LZ4 format built here and from PNG,
 * and when those pixels are held in memory. The first tests decode at once and compare pixels or
 * count log lines for damaged input. The later ones follow a picture that reads only its header at
 * first, decodes on use or on a helper ahead of use, and gives its pixels back on release, after
 * draws, or when an asset manager lets it go. The source bytes must outlive any decode that may
 * still read them, which the death test enforces with memory that faults. Clock, configuration and
 * embedded files are shared state, so tests put them back.
 */
#include "engine/assets/PictureDecoder.h"

#include <lz4.h>
#include <sys/mman.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "engine/assets/AssetManager.h"
#include "engine/assets/PictureFormat.h"
#include "engine/util/AppConfig.h"
#include "engine/util/Clock.h"
#include "engine/util/Embedded.h"
#include "support/Frames.h"
#include "support/Pictures.h"
#include "support/QuietLog.h"

namespace engine {
namespace {

using Decoder = testsupport::QuietLogTest;

// A stored picture as the art generator writes it.
std::vector<uint8_t> stored(uint32_t width, uint32_t height, const std::vector<uint32_t>& argb) {
  // Four bytes a pixel, as an int because LZ4 takes its sizes that way. A 64 x 3 picture gives 768
  // raw bytes.
  const int raw = static_cast<int>(argb.size() * 4);
  // LZ4_compressBound is the largest size the packed data can reach, so the compression cannot run
  // out of room even on noise. The header's space is kept free in front.
  std::vector<uint8_t> out(pictureformat::kHeaderSize + size_t(LZ4_compressBound(raw)));
  const int packed = LZ4_compress_default(reinterpret_cast<const char*>(argb.data()),
                                          reinterpret_cast<char*>(out.data() + pictureformat::kHeaderSize), raw,
                                          static_cast<int>(out.size() - pictureformat::kHeaderSize));
  // Drops the unused part of the bound. The header goes in last because it records the packed
  // length, known only now.
  out.resize(pictureformat::kHeaderSize + size_t(packed));
  pictureformat::writeHeader(out.data(), {width, height, uint32_t(packed)});
  return out;
}

TEST_F(Decoder, ReadsStoredPicturesPixelForPixel) {
  std::vector<uint32_t> px(64 * 3);
  // The alpha byte counts up while the colour cycles through seven values. The largest colour, 6 *
  // 0x123456 = 0x6D3A04, stays below 0x01000000 and never carries into alpha. Pixel 8, for
  // instance, is 0x08123456. Colours under a low alpha also show up any multiplication by alpha.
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
  // Each case damages its own copy, so one change never leaks into the next.
  auto with = [&](auto change) {
    std::vector<uint8_t> b = good;
    change(b);
    return b;
  };
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  // The changes write at offset 4 for the width and offset 8 for the height. The 16 x 16 picture
  // unpacks to 1024 bytes, while 17 rows would need 1088 and 15 rows only 960, so a mismatch in
  // either direction must be refused.
  const Case cases[] = {
      {"header only", std::vector<uint8_t>(good.begin(), good.begin() + pictureformat::kHeaderSize - 1)},
      {"cut short", with([](auto& b) { b.resize(b.size() - 4); })},
      {"zero width", with([](auto& b) { pictureformat::putU32(b.data() + 4, 0); })},
      {"huge sides", with([](auto& b) {
         // These sides multiply to 10,000,000,000 pixels, more than 32 bits can count, so a size
         // check done in 32-bit arithmetic could be fooled.
         pictureformat::putU32(b.data() + 4, 100000);
         pictureformat::putU32(b.data() + 8, 100000);
       })},
      {"more pixels than stored", with([](auto& b) { pictureformat::putU32(b.data() + 8, 17); })},
      {"fewer pixels than stored", with([](auto& b) { pictureformat::putU32(b.data() + 8, 15); })},
      {"garbled stream", with([](auto& b) {
         // Only the bytes after the header change, so the failure has to come from unpacking and
         // not from the header checks.
         for (size_t i = pictureformat::kHeaderSize; i < b.size(); ++i) b[i] = 0xFF;
       })},
  };
  for (const Case& c : cases) {
    // The case's own text is passed as the picture's name and then searched for in the log, which
    // ties each count to its case.
    const size_t before = logged(c.what);
    EXPECT_EQ(PictureDecoder::decode(c.bytes, c.what), nullptr) << c.what;
    EXPECT_EQ(logged(c.what), before + 1) << c.what;
  }
}

TEST_F(Decoder, EmbeddedPicturesPreferTheStoredFile) {
  // The two files under the same base differ in width, 2 against 3, so the decoded width tells
  // which one was chosen.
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
      // There are no bytes to decode here, and the checks that follow need a picture.
      continue;
    }
    const auto data = PictureDecoder::decode(PictureDecoder::findEmbedded(c.base), c.base);
    ASSERT_TRUE(data) << c.base;
    EXPECT_EQ(data->width, c.width) << c.base;
  }
  for (const char* f : {"art/test/both.pix", "art/test/both.png", "art/test/old.png"}) Embedded::remove(f);
}

TEST_F(Decoder, KeepsStraightAlphaAndPixelOrder) {
  // Index 3 starts the second row, so rows in the wrong order would put opaque red where
  // translucent green is expected. The last pixel has four different bytes, which shows a swap of
  // channels.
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
  // Half the file still begins like a PNG, so it passes a look at the signature and fails further
  // in.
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

// Stored pictures hold their pixels only while they are used.
class PixelsOnUse : public Decoder {
 protected:
  // With the virtual clock, time moves only through advance(), so ages measured against the keep
  // time are exact and no test has to sleep for them.
  void SetUp() override { Clock::instance().setVirtual(true); }
  void TearDown() override { Clock::instance().reset(); }
  // Gives opaque, varied pixels. The multiplication is meant to wrap when cut to 32 bits, and the
  // seed makes pictures of the same size differ, so mixed-up pixels would be noticed.
  static std::vector<uint32_t> pattern(size_t n, uint32_t seed) {
    std::vector<uint32_t> px(n);
    for (size_t i = 0; i < n; ++i) px[i] = 0xFF000000u | uint32_t(i * 2654435761u + seed);
    return px;
  }
};

TEST_F(PixelsOnUse, DecodeOnFirstUseAndAgainAfterARelease) {
  const auto px = pattern(16 * 4, 7);
  // The picture decodes from these bytes again after a release, so they are held in a local
  // declared before it and destroyed after it.
  const auto bytes = stored(16, 4, px);
  // The count is shared by all pictures, so the test compares against its starting value and not
  // against zero. This picture adds 16 * 4 * 4 = 256 bytes.
  const size_t before = TextureData::decodedBytes();
  auto data = PictureDecoder::decodeOnUse(bytes, "lazy");
  ASSERT_TRUE(data);
  EXPECT_EQ(data->width, 16);
  EXPECT_EQ(data->height, 4);
  EXPECT_FALSE(data->hasPixels()) << "nothing decoded before the first use";
  EXPECT_EQ(TextureData::decodedBytes(), before);

  ASSERT_TRUE(data->usePixels());
  EXPECT_EQ(data->pixels, px);
  EXPECT_EQ(TextureData::decodedBytes(), before + px.size() * 4);
  // Taken while the first decode is held, to compare with the version after the second one.
  const uint64_t version = data->version;

  data->releasePixels();
  EXPECT_FALSE(data->hasPixels());
  EXPECT_EQ(TextureData::decodedBytes(), before);
  ASSERT_TRUE(data->usePixels());
  EXPECT_EQ(data->pixels, px) << "the same pixels come back";
  EXPECT_GT(data->version, version) << "a backend's copy from before the release is stale";
  // The picture still holds its pixels here, so destroying it must subtract them just as a release
  // does.
  data.reset();
  EXPECT_EQ(TextureData::decodedBytes(), before) << "a freed picture leaves the count";

  // Pictures made in memory, and PNGs, keep their pixels: nothing could bring them back.
  auto png = PictureDecoder::decodeOnUse(testsupport::png(3, 3), "png");
  ASSERT_TRUE(png && png->hasPixels());
  png->releasePixels();
  EXPECT_TRUE(png->hasPixels());
}

TEST_F(PixelsOnUse, DamageShowsAtTheFirstUseOnceAndTheHeaderAtOnce) {
  auto bytes = stored(16, 16, pattern(256, 1));
  // The header is left intact, so the width and height can be read and the damage stays hidden
  // until the pixels are wanted.
  for (size_t i = pictureformat::kHeaderSize; i < bytes.size(); ++i) bytes[i] = 0xFF;
  auto data = PictureDecoder::decodeOnUse(bytes, "garbled later");
  ASSERT_TRUE(data) << "only the header is read at once";
  EXPECT_FALSE(data->usePixels());
  // The second call must fail from what the picture remembers: another attempt would log a second
  // line.
  EXPECT_FALSE(data->usePixels());
  EXPECT_EQ(logged("garbled later"), 1u);

  auto cut = stored(16, 16, pattern(256, 1));
  // A header that is one byte short cannot even give the size, so this time there is no picture to
  // hand out.
  cut.resize(pictureformat::kHeaderSize - 1);
  EXPECT_EQ(PictureDecoder::decodeOnUse(cut, "short header"), nullptr);
  EXPECT_EQ(logged("short header"), 1u);
}

TEST_F(PixelsOnUse, DecodedAheadTheFirstUseTakesThePixels) {
  const auto px = pattern(32 * 8, 3);
  const auto bytes = stored(32, 8, px);
  auto damaged = bytes;
  for (size_t i = pictureformat::kHeaderSize; i < damaged.size(); ++i) damaged[i] = 0xFF;
  const size_t before = TextureData::decodedBytes();

  auto ahead = PictureDecoder::decodeOnUse(bytes, "ahead");
  ahead->decodeAhead();
  // Nothing here waits for the helper, so these checks must hold whether it is still working or
  // already done. Its result stays apart from the picture, out of pixels and out of the byte
  // count, until usePixels() takes it.
  EXPECT_TRUE(ahead->decodingAhead());
  EXPECT_FALSE(ahead->hasPixels()) << "the pixels wait for their first use";
  EXPECT_EQ(TextureData::decodedBytes(), before);
  const uint64_t version = ahead->version;
  ASSERT_TRUE(ahead->usePixels());
  EXPECT_EQ(ahead->pixels, px);
  EXPECT_FALSE(ahead->decodingAhead());
  // Taking pixels decoded ahead counts as a new version, like a decode on the spot, so a backend
  // knows to copy them.
  EXPECT_GT(ahead->version, version);
  EXPECT_EQ(TextureData::decodedBytes(), before + px.size() * 4) << "counted as any decoded picture";
  ahead->decodeAhead();
  EXPECT_FALSE(ahead->decodingAhead()) << "a picture that holds its pixels has nothing to decode";

  // Let go while decoding: nothing stays, and the next use decodes on its own.
  auto released = PictureDecoder::decodeOnUse(bytes, "released");
  released->decodeAhead();
  released->releasePixels();
  EXPECT_FALSE(released->decodingAhead());
  ASSERT_TRUE(released->usePixels());
  EXPECT_EQ(released->pixels, px);
  auto dropped = PictureDecoder::decodeOnUse(bytes, "dropped");
  dropped->decodeAhead();
  dropped.reset();  // waits for its helper, which read the bytes this test still holds

  // Damage is told once, by the first use, as without the decode ahead.
  auto garbled = PictureDecoder::decodeOnUse(damaged, "garbled ahead");
  garbled->decodeAhead();
  // The helper's failure surfaces here. The log count below covers both calls, so neither the
  // helper nor the second use may add a line of its own.
  EXPECT_FALSE(garbled->usePixels());
  EXPECT_FALSE(garbled->usePixels());
  EXPECT_EQ(logged("garbled ahead"), 1u);
  garbled->decodeAhead();
  EXPECT_FALSE(garbled->decodingAhead()) << "a picture that failed is not tried again";

  // Headless runs decode only what a screenshot shows.
  AppConfig::instance().headless = true;
  auto headless = PictureDecoder::decodeOnUse(bytes, "headless");
  headless->decodeAhead();
  AppConfig::instance().headless = false;
  EXPECT_FALSE(headless->decodingAhead());
}

// Stored bytes in a mapping of their own: a read after their end faults at once, in every build,
// instead of reading whatever the memory holds by then.
class MappedBytes {
 public:
  // The bytes get whole pages of their own, whose access rights can be changed without touching
  // anything else. The vector may be a temporary, since its content is copied. An empty vector
  // would abort, because mmap refuses a length of zero.
  explicit MappedBytes(const std::vector<uint8_t>& bytes) : size_(bytes.size()) {
    void* at = mmap(nullptr, size_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    // A constructor cannot return a failure, and an abort also keeps the child process from ending
    // with the exit code 0 that the test expects.
    if (at == MAP_FAILED) std::abort();
    std::memcpy(at, bytes.data(), size_);
    at_ = static_cast<uint8_t*>(at);
  }
  ~MappedBytes() {
    // The range stays reserved, so nothing else is mapped where a late reader still looks; such
    // a reader has the time to get there before the process ends.
    mprotect(at_, size_, PROT_NONE);
    // Without this pause the process could exit before a late reader touched the protected pages,
    // and the test would pass by luck.
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    munmap(at_, size_);
  }
  // A copy would protect and unmap the same range a second time.
  MappedBytes(const MappedBytes&) = delete;
  MappedBytes& operator=(const MappedBytes&) = delete;
  // The span is only good while this object lives.
  std::span<const uint8_t> bytes() const { return {at_, size_}; }

 private:
  uint8_t* at_ = nullptr;
  size_t size_ = 0;
};

// A picture whose decode takes some milliseconds, far longer than letting it go takes.
std::vector<uint8_t> largeStored() {
  // 2048 * 2048 is 4,194,304 pixels, or 16 MiB unpacked.
  constexpr uint32_t kSide = 2048;
  std::vector<uint32_t> px(size_t(kSide) * kSide);
  for (size_t i = 0; i < px.size(); ++i) px[i] = uint32_t(i * 2654435761u) | 0xFF000000u;
  return stored(kSide, kSide, px);
}

// However the picture goes (dropped, released, or still held while the process ends), its helper
// has ended before the stored bytes it reads go: a late read faults, and the exit code shows it.
TEST(DecodeAheadDeathTest, AHelperEndsBeforeTheBytesItReads) {
  // The threadsafe style runs the test program anew for each child instead of going on from a bare
  // fork, which suits code that starts threads.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const struct {
    const char* what;
    // A plain function pointer is enough because the lambdas capture nothing. Each runs only in
    // its own child process.
    void (*run)();
  } cases[] = {
      {"dropped while decoding",
       [] {
         {
           // The inner block matters: std::exit does not destroy local objects, so without it the
           // mapping would never be protected and no late read could fault.
           const MappedBytes bytes(largeStored());
           auto data = PictureDecoder::decodeOnUse(bytes.bytes(), "dropped");
           data->decodeAhead();
           data.reset();
         }
         std::exit(0);
       }},
      {"released while decoding",
       [] {
         // Declared outside the block, so the picture outlives the bytes. Only releasePixels() can
         // have ended the helper by the time the mapping goes.
         std::shared_ptr<TextureData> data;
         {
           const MappedBytes bytes(largeStored());
           data = PictureDecoder::decodeOnUse(bytes.bytes(), "released");
           data->decodeAhead();
           data->releasePixels();
         }
         std::exit(0);
       }},
      {"held while the process ends",
       [] {
         // Static storage ends in the reverse order of its making: the bytes first, as a test's
         // own static bytes go before the pictures kept by what was made earlier.
         static std::shared_ptr<TextureData> held;
         static const MappedBytes bytes(largeStored());
         // At exit the bytes go while this pointer still owns the picture, so the picture's own
         // destructor comes too late to stop the helper. It must have ended before static
         // destruction reaches the mapping.
         held = PictureDecoder::decodeOnUse(bytes.bytes(), "held");
         held->decodeAhead();
         std::exit(0);
       }},
  };
  // A read of protected memory kills the child with a signal, which does not count as exiting with
  // code 0.
  for (const auto& c : cases) EXPECT_EXIT(c.run(), testing::ExitedWithCode(0), "") << c.what;
}

TEST_F(PixelsOnUse, DrawsGiveBackWhatTheyNoLongerShow) {
  const auto a = stored(8, 8, pattern(64, 1)), b = stored(8, 8, pattern(64, 2)), c = stored(8, 8, pattern(64, 3));
  auto shown = PictureDecoder::decodeOnUse(a, "shown");
  auto hidden = PictureDecoder::decodeOnUse(b, "hidden");
  auto recent = PictureDecoder::decodeOnUse(c, "recent");
  // All three pictures are used at time 0 within this first draw. The times in the comments below
  // count from here.
  TextureData::beginDraw();
  for (auto* d : {shown.get(), hidden.get(), recent.get()}) d->usePixels();
  // Now at kKeepMs - 100, so the pictures left out of the next draw are still younger than the
  // keep time.
  Clock::instance().advance(TextureData::kKeepMs - 100);
  TextureData::beginDraw();  // shown alone draws
  shown->usePixels();
  EXPECT_TRUE(hidden->hasPixels()) << "kept while it was used lately";
  Clock::instance().advance(50);
  recent->usePixels();  // read outside a draw
  // Now at kKeepMs + 50: the hidden picture was last used that long ago, while the recent one was
  // read only 100 ms ago.
  Clock::instance().advance(100);
  TextureData::beginDraw();
  EXPECT_TRUE(shown->hasPixels()) << "the last draw showed it";
  EXPECT_FALSE(hidden->hasPixels()) << "no draw showed it for the keep time";
  EXPECT_TRUE(recent->hasPixels()) << "read lately";

  shown->usePixels();  // this draw shows it again

  // Without a draw nothing is given back, however long it has been: the last frame still shows.
  Clock::instance().advance(10 * TextureData::kKeepMs);
  EXPECT_TRUE(shown->hasPixels());
  EXPECT_TRUE(recent->hasPixels());
  // The shown picture is far older than the keep time by now and survives only because the
  // previous draw used it. The recent one has no such claim and is given back.
  TextureData::beginDraw();
  EXPECT_TRUE(shown->hasPixels()) << "the draw before this one showed it";
  EXPECT_FALSE(recent->hasPixels());
  // The draw just before this one used nothing, so age alone decides and the last picture goes
  // too.
  TextureData::beginDraw();
  EXPECT_FALSE(shown->hasPixels());
}

TEST_F(PixelsOnUse, AManagerFreesThePixelsOfWhatItLetsGo) {
  // A picture with an XML file beside it loads as an atlas, and one without loads as a single
  // texture, so both kinds are covered.
  Embedded::put("art/packs/lazytest.pix", stored(4, 4, pattern(16, 5)));
  Embedded::put("art/packs/lazysingle.pix", stored(2, 2, pattern(4, 6)));
  Embedded::put("art/packs/lazytest.xml",
                std::string_view("<TextureAtlas><SubTexture name=\"lz a\" x=\"0\" y=\"0\" width=\"2\" height=\"2\"/>"
                                 "</TextureAtlas>"));
  // Three ways for a manager to let go of its pictures. The last names each one, with a different
  // call for an atlas and for a texture.
  const struct {
    const char* what;
    void (*let)(AssetManager&);
  } cases[] = {{"dispose", [](AssetManager& m) { m.dispose(); }},
               {"purge", [](AssetManager& m) { m.purge(); }},
               {"remove", [](AssetManager& m) {
                  m.removeTextureAtlas("lazytest");
                  m.removeTexture("lazysingle");
                }}};
  for (const auto& c : cases) {
    // A new manager for each case, because the previous one has been emptied.
    AssetManager m("lazy");
    m.enqueuePack("lazytest");
    m.enqueuePack("lazysingle");
    bool done = false;
    m.loadQueue([&](double r) { done = r >= 1; });
    testsupport::runFrames(3);
    ASSERT_TRUE(done) << c.what;
    // These pointers play the part of images still on screen: they keep the textures alive after
    // the manager has dropped its own.
    const auto sub = m.getTexture("lz a"), single = m.getTexture("lazysingle");
    ASSERT_TRUE(sub && single) << c.what;
    EXPECT_FALSE(sub->data()->hasPixels()) << c.what << ": a load decodes nothing";
    // The pixels have to be held first, or the checks after the letting go would pass without
    // anything being freed.
    ASSERT_TRUE(sub->data()->usePixels() && single->data()->usePixels()) << c.what;
    c.let(m);
    EXPECT_FALSE(sub->data()->hasPixels()) << c.what << ": freed although an image may still hold it";
    EXPECT_FALSE(single->data()->hasPixels()) << c.what;
    EXPECT_TRUE(sub->data()->usePixels()) << c.what << ": what still shows it decodes it again";
  }
  // Only now may the files go, because the last check of each round decodes from them again.
  for (const char* f : {"art/packs/lazytest.pix", "art/packs/lazysingle.pix", "art/packs/lazytest.xml"})
    Embedded::remove(f);
}

TEST_F(PixelsOnUse, AManagerDecodesAPackAheadWhereverItIsInItsLoad) {
  // Three different sizes, 4 x 4, 6 x 6 and 2 x 2, so no picture can pass for another.
  const auto first = pattern(16, 8), second = pattern(36, 9), third = pattern(4, 10);
  Embedded::put("art/packs/aheadfirst.pix", stored(4, 4, first));
  Embedded::put("art/packs/aheadsecond.pix", stored(6, 6, second));
  Embedded::put("art/packs/aheadthird.pix", stored(2, 2, third));
  AssetManager m("ahead");
  m.enqueuePack("aheadfirst");
  m.enqueuePack("aheadsecond");
  m.decodeAhead("aheadsecond");  // queued
  std::vector<double> progress;
  m.loadQueue([&](double r) { progress.push_back(r); });
  // Queued after the load began, so it is not part of it: the progress below steps in halves, not
  // thirds.
  m.enqueuePack("aheadthird");
  m.decodeAhead("aheadnone");  // neither held nor queued
  testsupport::runFrames(1);
  ASSERT_EQ(progress, (std::vector<double>{0.5})) << "one pack a frame, in the order queued";
  EXPECT_FALSE(m.hasTexture("aheadsecond")) << "its turn is still to come";
  // The pack has left the queue by now, so the request has to reach the picture the manager
  // already holds.
  m.decodeAhead("aheadfirst");  // loaded
  testsupport::runFrames(2);
  EXPECT_EQ(progress, (std::vector<double>{0.5, 1.0}));

  const auto a = m.getTexture("aheadfirst")->data(), b = m.getTexture("aheadsecond")->data();
  // Still true frames later, because only a use, a release or the picture's end takes the helper's
  // result away.
  EXPECT_TRUE(a->decodingAhead());
  EXPECT_TRUE(b->decodingAhead()) << "the picture made ahead is the one installed";
  ASSERT_TRUE(a->usePixels() && b->usePixels());
  EXPECT_EQ(a->pixels, first);
  EXPECT_EQ(b->pixels, second);

  // The picture started here has to wait in the queue until the next loadQueue() and then be the
  // one installed. A fresh picture made by the load would not be decoding ahead.
  m.decodeAhead("aheadthird");  // queued, no load taken it yet
  bool done = false;
  m.loadQueue([&](double r) { done = r >= 1; });
  testsupport::runFrames(2);
  ASSERT_TRUE(done);
  const auto c = m.getTexture("aheadthird")->data();
  EXPECT_TRUE(c->decodingAhead());
  ASSERT_TRUE(c->usePixels());
  EXPECT_EQ(c->pixels, third);
  // Each of the three pictures has taken its pixels by now, so no helper is still reading these
  // bytes.
  for (const char* f : {"art/packs/aheadfirst.pix", "art/packs/aheadsecond.pix", "art/packs/aheadthird.pix"})
    Embedded::remove(f);
}

}  // namespace
}  // namespace engine
