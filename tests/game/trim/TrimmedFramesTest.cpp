// Atlases store their pictures trimmed to the pixels they cover, each with its offset in its frame.
// Drawn, they must give exactly the frames that the same atlases stored whole give: the title, the
// garage and a run frame, byte for byte.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <lz4.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <pugixml.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "Main.h"
#include "engine/assets/PictureDecoder.h"
#include "engine/assets/PictureFormat.h"
#include "engine/platform/App.h"
#include "engine/store/LocalStore.h"
#include "engine/util/AppConfig.h"
#include "engine/util/Embedded.h"
#include "screens/InGame/RunHarness.h"
#include "support/Files.h"

namespace {

namespace fs = std::filesystem;

// Takes width * height pixels and returns the header followed by one LZ4 block. The header goes in
// last because it records the packed size, which is known only after compression.
std::vector<uint8_t> storedPicture(int width, int height, const std::vector<uint32_t>& argb) {
  namespace pf = engine::pictureformat;
  const int raw = static_cast<int>(argb.size() * 4);
  // LZ4_compressBound gives the worst-case packed size, so even pixels that don't compress fit.
  // The tail left unused is cut off once the real size is known.
  std::vector<uint8_t> out(pf::kHeaderSize + size_t(LZ4_compressBound(raw)));
  const int packed = LZ4_compress_default(reinterpret_cast<const char*>(argb.data()),
                                          reinterpret_cast<char*>(out.data() + pf::kHeaderSize), raw,
                                          static_cast<int>(out.size() - pf::kHeaderSize));
  out.resize(pf::kHeaderSize + size_t(packed));
  pf::writeHeader(out.data(), {uint32_t(width), uint32_t(height), uint32_t(packed)});
  return out;
}

// Replaces every embedded atlas by the same atlas with each picture stored whole: its frame's
// size, its pixels at their offset and transparency around them. Returns how many pictures were
// trimmed.
int untrimEmbeddedAtlases() {
  int trimmed = 0;
  for (const std::string& xmlName : engine::Embedded::list("art/")) {
    if (!xmlName.ends_with(".xml") || !(xmlName.starts_with("art/packs/") || xmlName.starts_with("art/atlases/")))
      continue;
    const std::string base = xmlName.substr(0, xmlName.size() - 4);
    // An XML without an embedded picture of the same base name has no page to repack and stays as
    // it is.
    if (!engine::PictureDecoder::hasEmbedded(base)) continue;
    const auto page = engine::PictureDecoder::decode(engine::PictureDecoder::findEmbedded(base), base);
    pugi::xml_document doc;
    const std::string xml = engine::Embedded::text(xmlName);
    if (!page || !doc.load_buffer(xml.data(), xml.size())) continue;
    struct Sub {
      pugi::xml_node node;
      int x, y, w, h, offX, offY, fw, fh;
    };
    std::vector<Sub> subs;
    for (pugi::xml_node n : doc.child("TextureAtlas").children("SubTexture")) {
      Sub s{n,
            n.attribute("x").as_int(),
            n.attribute("y").as_int(),
            n.attribute("width").as_int(),
            n.attribute("height").as_int(),
            0,
            0,
            0,
            0};
      // A picture without frame attributes is its own frame, at offset 0,0. Otherwise the frame
      // attributes replace these defaults. frameX and frameY are stored negated: frameX -3 means
      // the pixels start 3 columns into the frame, so offX becomes 3.
      s.fw = s.w, s.fh = s.h;
      if (n.attribute("frameWidth")) {
        s.offX = -n.attribute("frameX").as_int(), s.offY = -n.attribute("frameY").as_int();
        s.fw = n.attribute("frameWidth").as_int(), s.fh = n.attribute("frameHeight").as_int();
        ++trimmed;
      }
      subs.push_back(s);
    }
    // Shelves, each frame two pixels from the next.
    const int shelf = 4096;
    int x = 0, y = 0, rowH = 0, width = 1;
    std::vector<std::pair<int, int>> at;
    for (const Sub& s : subs) {
      // A frame that would cross the shelf's end opens a new row below the tallest frame of the
      // current one. After a frame 3000 wide x is 3002, so one 1200 wide would end at 4202, past
      // 4096, and goes to x 0 of the next row. The x > 0 test keeps a frame wider than the shelf
      // from opening an empty row; the page just grows to hold it.
      if (x > 0 && x + s.fw > shelf) x = 0, y += rowH + 2, rowH = 0;
      at.emplace_back(x, y);
      x += s.fw + 2;
      rowH = std::max(rowH, s.fh);
      width = std::max(width, x);
    }
    const int height = std::max(1, y + rowH);
    // Zero is fully transparent, so whatever the copies below don't cover becomes the transparent
    // margin of a frame.
    std::vector<uint32_t> px(size_t(width) * height, 0);
    for (size_t i = 0; i < subs.size(); ++i) {
      Sub& s = subs[i];
      // Rows are copied one at a time because the old and the new page have different widths. The
      // source is the trimmed rectangle; the target is the frame's place plus the offset.
      for (int row = 0; row < s.h; ++row)
        std::memcpy(&px[size_t(at[i].second + s.offY + row) * width + at[i].first + s.offX],
                    &page->pixels[size_t(s.y + row) * page->width + s.x], size_t(s.w) * 4);
      // With the frame attributes gone, the rectangle set below stands for the whole frame. Left
      // in, they would apply the offset a second time.
      for (const char* a : {"frameX", "frameY", "frameWidth", "frameHeight"}) s.node.remove_attribute(a);
      s.node.attribute("x").set_value(at[i].first);
      s.node.attribute("y").set_value(at[i].second);
      s.node.attribute("width").set_value(s.fw);
      s.node.attribute("height").set_value(s.fh);
    }
    std::ostringstream text;
    doc.save(text);
    // Picture and XML are replaced together, since the new coordinates fit only the new page.
    engine::Embedded::put(base + engine::pictureformat::kExtension, storedPicture(width, height, px));
    engine::Embedded::put(xmlName, text.str());
  }
  return trimmed;
}

// The frames the script shoots, in order.
const char* const kFrames[] = {"title", "garage", "run"};

// The child: the game headless from the title through the garage into a run of the first stage, in
// one language.
int playAndShoot(const fs::path& dir, bool untrimmed, const std::string& locale) {
  // The swap comes before the app is created, so the game finds the whole atlases from its first
  // load. Exit code 3 means nothing was trimmed, in which case both runs would draw from the same
  // pictures and the comparison would prove nothing.
  if (untrimmed && untrimEmbeddedAtlases() == 0) return 3;
  fs::create_directories(dir / "data");
  engine::AppConfig::instance().setDataDir((dir / "data").string());
  {
    auto account = engine::LocalStore::open("saveQID");
    account.setText("QID", "g0123456789");
    account.setBool("g_isSaveGuestPlay", false);
    account.setInt("g_loginPlatform", 2);
    auto shared = engine::LocalStore::open("fennowhirlSaveData5");
    shared.setInt("tutorialState", 1);
    auto profile = engine::LocalStore::open("localsavefennow");  // an empty profile replays the tutorial
    profile.setInt("g_CashMoney", 1234);
    if (!account.flush() || !shared.flush() || !profile.flush()) return 4;
  }
  engine::LocalStore::closeAll();
  // The temporary stream is closed at the end of this statement, so the script is complete on disk
  // before the app runs. The PNG names must match kFrames, and the last shot, at 560, must stay
  // below the frame count of 561.
  std::ofstream(dir / "s.txt") << "300 screenshot " << (dir / "title.png").string() << "\n"
                               << "310 tap 160 400\n"
                               << "420 screenshot " << (dir / "garage.png").string() << "\n"
                               << "430 harness startrun 0\n"
                               << "431 harness auto\n"
                               << "560 screenshot " << (dir / "run.png").string() << "\n";
  engine::App::Options o;
  o.headless = true;
  o.frames = 561;
  // Seed, date and locale are fixed so that the two runs differ only in their atlases.
  o.seed = 3;
  o.date = "2026-05-04T18:00";
  o.locale = locale;
  o.dataDir = (dir / "data").string();
  o.script = (dir / "s.txt").string();
  o.log = (dir / "log.txt").string();
  engine::App app(o);
  std::unique_ptr<fw::Main> entry;
  const int code = app.run([&](engine::Stage& stage) {
    entry = std::make_unique<fw::Main>(stage);
    app.setHarnessHandler(&fw::RunHarness::command);
  });
  // The game is destroyed while the app that supplied its stage still exists.
  entry.reset();
  return code;
}

// Converts to ARGB8888 so that equal colours compare equal as integers. If the image can't be
// loaded, the result is empty and w and h keep their values.
std::vector<uint32_t> pixelsOf(const fs::path& png, int& w, int& h) {
  SDL_Surface* s = IMG_Load(png.string().c_str());
  if (!s) return {};
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(s);
  w = argb->w, h = argb->h;
  std::vector<uint32_t> px(size_t(w) * h);
  // A surface row may be padded beyond w * 4 bytes, so rows are copied singly by pitch.
  for (int y = 0; y < h; ++y)
    std::memcpy(&px[size_t(y) * w], static_cast<uint8_t*>(argb->pixels) + size_t(y) * argb->pitch, size_t(w) * 4);
  SDL_FreeSurface(argb);
  return px;
}

// readlink writes no terminator, so the string is built from the returned length.
std::string selfPath() {
  char buf[4096];
  const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  return n > 0 ? std::string(buf, size_t(n)) : std::string();
}

class TrimmedAtlases : public ::testing::TestWithParam<const char*> {};

TEST_P(TrimmedAtlases, DrawTheSameFramesAsAtlasesStoredWhole) {
  testsupport::ScratchDir dir("trimmed_frames");
  for (const char* mode : {"trimmed", "untrimmed"}) {
    // Each mode plays in its own process because the swap changes the embedded atlases for the
    // whole process. The arguments make argc 5, as main expects.
    const std::string cmd = selfPath() + " --play " + (dir.path() / mode).string() + " " + mode + " " + GetParam() +
                            " 2>" + (dir.path() / (std::string(mode) + ".err")).string();
    const int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << mode << " run failed (3: no atlas is trimmed): " << testsupport::readFile(dir.path() / mode / "log.txt");
  }
  for (const char* frame : kFrames) {
    int tw = 0, th = 0, uw = 0, uh = 0;
    const auto trimmed = pixelsOf(dir.path() / "trimmed" / (std::string(frame) + ".png"), tw, th);
    const auto whole = pixelsOf(dir.path() / "untrimmed" / (std::string(frame) + ".png"), uw, uh);
    ASSERT_FALSE(trimmed.empty()) << frame;
    // Equal sizes let one index serve both images below. They also catch an untrimmed shot that
    // failed to load, whose size stays 0.
    ASSERT_EQ(tw, uw) << frame;
    ASSERT_EQ(th, uh) << frame;
    size_t differ = 0, first = 0;
    for (size_t i = 0; i < trimmed.size(); ++i)
      if (trimmed[i] != whole[i] && differ++ == 0) first = i;
    // The index is turned back into a position: 1500 in an image 320 wide is column 220, row 4.
    EXPECT_EQ(differ, 0u) << frame << ": first at " << first % size_t(tw) << "," << first / size_t(tw);
  }
}

// Test names can't hold a hyphen, so only "en" and "ko" are used.
INSTANTIATE_TEST_SUITE_P(Languages, TrimmedAtlases, ::testing::Values("en-US", "ko-KR"),
                         [](const auto& info) { return std::string(info.param).substr(0, 2); });

}  // namespace

int main(int argc, char** argv) {
  // The final 0 keeps a driver already set in the environment. Child processes inherit these
  // values.
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  if (argc == 5 && std::strcmp(argv[1], "--play") == 0)
    return playAndShoot(argv[2], std::strcmp(argv[3], "untrimmed") == 0, argv[4]);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
