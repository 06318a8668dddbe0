// Reads the embedded art back through the engine's readers and checks it against the manifest and
// against what the game's code relies on.
#include <SDL.h>
#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "Generator.h"
#include "Manifest.h"
#include "Painter.h"
#include "SheetBuilder.h"
#include "engine/assets/BitmapFont.h"
#include "engine/assets/PictureDecoder.h"
#include "engine/assets/Texture.h"
#include "engine/assets/TextureAtlas.h"
#include "engine/util/Embedded.h"

namespace {

namespace fs = std::filesystem;
using artgen::Manifest;
using artgen::Sheet;

// The manifest is loaded on the first call and shared by the tests after it. FW_SOURCE_DIR has to
// be set in the environment by then, since a std::string cannot be made from the null that getenv
// gives for an unset name.
const Manifest& manifest() {
  static const Manifest m = Manifest::load(std::string(std::getenv("FW_SOURCE_DIR")) + "/art");
  return m;
}

// Decodes an embedded picture into a texture, with the file name passed along as its name. The
// result is null when the decoder gives nothing, so callers assert on it before use.
std::shared_ptr<engine::Texture> page(const std::string& file) {
  const auto data = engine::PictureDecoder::decode(engine::Embedded::find(file), file);
  return data ? engine::Texture::fromData(data, file) : nullptr;
}

// The picture and its description share one base path and differ in the extension. The path has no
// language suffix, so for a sheet drawn in several languages this reads the drawing stored under
// the plain name.
std::shared_ptr<engine::TextureAtlas> atlasOf(const Sheet& s) {
  const std::string base = "art/" + s.dir + "/" + s.name;
  auto tex = page(base + ".pix");
  if (!tex) return nullptr;
  return engine::TextureAtlas::fromXml(engine::Embedded::text(base + ".xml"), tex, base);
}

const Sheet* sheet(const std::string& dir, const std::string& name) { return manifest().sheet(dir, name); }

TEST(ArtManifest, FollowsTheRulesTheGameRelies) {
  const auto problems = manifest().validate();
  // ADD_FAILURE does not end the test, so one run reports the whole list of problems.
  for (const auto& p : problems) ADD_FAILURE() << p;
}

// The names are written out here and not taken from the manifest, so a sheet dropped from the
// manifest by mistake still fails. The count at the end looks the other way, from the manifest to
// the bundle.
TEST(ArtBundle, HoldsEveryPackAtlasFontAndSoundFile) {
  std::vector<std::string> packs;
  for (int n = 101; n <= 120; ++n) packs.push_back("bg" + std::to_string(n));
  packs.push_back("bg_infinite");
  for (int n = 1; n <= 10; ++n) packs.push_back("enemy" + std::to_string(n));
  for (int n = 101; n <= 120; ++n) packs.push_back("boss" + std::to_string(n));
  for (int n = 1001; n <= 1020; ++n) packs.push_back("boss" + std::to_string(n));
  packs.push_back("bossCommon");
  for (int n = 1; n <= 15; ++n) packs.push_back((n < 10 ? "car0" : "car") + std::to_string(n));
  for (int n = 1; n <= 10; ++n) packs.push_back((n < 10 ? "pat0" : "pat") + std::to_string(n));
  for (const char* p :
       {"korea", "japan", "english", "china", "taiwan", "titlemenu", "bg_road2", "logo", "setting", "playerStat01",
        "stagemap1", "stagemap2", "provision1", "provision2", "bomulsum", "itemExplain_ko", "itemExplain_en"})
    packs.push_back(p);
  // Guards the loops above against a slip in their bounds: 20 + 1 + 10 + 20 + 20 + 1 + 15 + 10 +
  // 17 = 114.
  ASSERT_EQ(packs.size(), 114u);
  for (const auto& p : packs) {
    EXPECT_TRUE(engine::Embedded::has("art/packs/" + p + ".pix")) << p;
    // The prefix bg1 picks out bg101 to bg120, which are single pictures without an atlas
    // description. It does not match bg_infinite or bg_road2, which must have one.
    const bool single = p.rfind("bg1", 0) == 0;
    EXPECT_EQ(engine::Embedded::has("art/packs/" + p + ".xml"), !single) << p;
  }
  for (const char* a : {"CoinUI", "PlayerCar0", "BgBuilding", "Enemy", "EffectSpark", "TurnelIn1", "GranadeBomb",
                        "MissileBomb", "Tutorial", "ItemBox"}) {
    EXPECT_TRUE(engine::Embedded::has(std::string("art/atlases/") + a + ".pix")) << a;
    EXPECT_TRUE(engine::Embedded::has(std::string("art/atlases/") + a + ".xml")) << a;
  }
  for (const char* f :
       {"coinNumber", "Font2", "TurnelNumber", "comboNumber", "spin", "digitNum", "stat", "clear", "red", "laptime"}) {
    EXPECT_TRUE(engine::Embedded::has(std::string("art/fonts/") + f + ".fnt")) << f;
    EXPECT_TRUE(engine::Embedded::has(std::string("art/fonts/") + f + ".pix")) << f;
  }
  // the bundle holds exactly what the manifest names: nothing stale from an older manifest; every
  // sheet is a picture with its atlas description (a single picture: its language), once per language
  size_t files = 0;
  // A sheet without variants still counts as one drawing. It adds 2 files, while a sheet in two
  // languages adds 4.
  for (const auto& s : manifest().sheets) files += 2 * std::max<size_t>(1, s.variants.size());
  files += manifest().fonts.size() * 2 + manifest().sounds.size();
  EXPECT_EQ(engine::Embedded::list("art/").size(), files);
}

TEST(ArtBundle, EveryManifestPictureIsInItsAtlasWithItsSize) {
  for (const auto& s : manifest().sheets) {
    SCOPED_TRACE(s.dir + "/" + s.name);
    // A single picture has no atlas, so the decoded page itself must have the size the manifest
    // gives its one image.
    if (s.single) {
      const auto tex = page("art/" + s.dir + "/" + s.name + (s.png ? ".png" : ".pix"));
      ASSERT_TRUE(tex);
      EXPECT_EQ(tex->width(), s.images[0].width);
      EXPECT_EQ(tex->height(), s.images[0].height);
      continue;
    }
    const auto atlas = atlasOf(s);
    ASSERT_TRUE(atlas);
    // With the counts equal and each manifest name found below, the atlas cannot hold an extra
    // picture under a name the manifest does not have.
    EXPECT_EQ(atlas->getNames().size(), s.images.size());
    const float pw = atlas->texture()->width(), ph = atlas->texture()->height();
    EXPECT_LE(pw, 2048);
    EXPECT_LE(ph, 2048);
    for (const auto& im : s.images) {
      const auto t = atlas->findTexture(im.name);
      ASSERT_TRUE(t) << "missing \"" << im.name << "\"";
      EXPECT_EQ(t->width(), im.width) << im.name;
      EXPECT_EQ(t->height(), im.height) << im.name;
      // The region is a place on the page, so its far edges are held to the page's own size. On a
      // page 2048 wide, a picture at x 2000 that is 100 wide would end at 2100 and fail.
      EXPECT_LE(t->region().x + t->region().width, pw) << im.name;
      EXPECT_LE(t->region().y + t->region().height, ph) << im.name;
    }
  }
}

// A clip is looked up by name prefix, so another picture whose name begins the same way would slip
// in among its frames. The manifest has to declare such pictures as catches, and this test
// compares the lookup with the frames and catches together.
TEST(ArtBundle, EveryClipPrefixYieldsExactlyItsFramesInOrder) {
  for (const auto& s : manifest().sheets) {
    if (s.clips.empty()) continue;
    SCOPED_TRACE(s.dir + "/" + s.name);
    const auto atlas = atlasOf(s);
    ASSERT_TRUE(atlas);
    for (const auto& c : s.clips) {
      std::vector<std::string> want = c.frameNames;
      want.insert(want.end(), c.catches.begin(), c.catches.end());
      // The comparison below is between ordered lists, so the expected names are put in the order
      // the lookup has to return.
      std::sort(want.begin(), want.end());
      std::vector<std::string> prefixes{c.prefix};
      // The other prefixes of a clip must find the very same pictures as its main one, neither
      // more nor fewer.
      prefixes.insert(prefixes.end(), c.alsoPrefixes.begin(), c.alsoPrefixes.end());
      for (const auto& p : prefixes) EXPECT_EQ(atlas->getNames(p), want) << "prefix \"" << p << "\"";
      // name order is frame order
      std::vector<std::string> frames;
      // With the catches left out, what remains must be the frames in playing order. Unpadded
      // numbers would break this from the tenth frame on, because d10 sorts before d2.
      for (const auto& n : atlas->getNames(c.prefix))
        if (std::find(c.catches.begin(), c.catches.end(), n) == c.catches.end()) frames.push_back(n);
      EXPECT_EQ(frames, c.frameNames) << c.prefix;
    }
  }
}

// One row of the table below: a clip, given by sheet and name prefix, and the fewest pictures it
// may have. Since min is a floor, a clip can gain frames without a change here.
struct MinFrames {
  const char* dir;
  const char* sheet;
  const char* prefix;
  size_t min;
};

// Frame counts the game's code needs: it tests or holds particular frames of these clips.
TEST(ArtBundle, ClipsHaveTheFramesTheGameCounts) {
  // The prefixes are handed to the lookup exactly as spelt, so a space at the end of one is part
  // of what is looked for and must not be tidied away.
  const MinFrames table[] = {
      {"atlases", "EffectSpark", "granadeColor/수류탄 적", 39},
      {"atlases", "EffectSpark", "찰흙수류탄(맵2)/수류탄2 적 찰흙", 36},
      {"atlases", "EffectSpark", "C4bomb/수류탄 찰흙", 36},
      {"atlases", "EffectSpark", "찰흙수류탄(코인-)/수류탄 적 찰흙 ", 36},
      {"atlases", "EffectSpark", "bigcoin", 30},
      {"atlases", "EffectSpark", "coin color/coin", 30},
      {"atlases", "EffectSpark", "coin turnel/터널coin", 30},
      {"atlases", "EffectSpark", "effect_gunfire", 3},
      {"atlases", "EffectSpark", "coll_explosion", 15},
      {"atlases", "EffectSpark", "LVup", 15},
      {"atlases", "EffectSpark", "boss warning", 15},
      {"atlases", "ItemBox", "아이템 상자", 16},
      {"atlases", "CoinUI", "회복아이템", 10},
      {"atlases", "PlayerCar0", "캐릭터-보조석-수류탄", 7},
      {"atlases", "PlayerCar0", "캐릭터-보조석-총발사중", 4},
      {"atlases", "PlayerCar0", "캐릭터-보조석-총발사해제", 2},
      {"atlases", "PlayerCar0", "필살 보조석", 3},
      {"atlases", "PlayerCar0", "차위 돈주머니", 4},
      {"atlases", "TurnelIn1", "터널", 14},
      {"packs", "pat01", "팻01-버프", 2},
      {"packs", "bg_road2", "수류탄 버튼", 2},
      {"packs", "titlemenu", "title_cat", 11},
      {"packs", "titlemenu", "title bomb", 11},
      {"packs", "titlemenu", "동의 버튼Up", 2},
      {"packs", "titlemenu", "열쇠보내기 체크박스", 2},
      {"packs", "korea", "3소리버튼", 2},
      {"packs", "english", "노티", 2},
  };
  for (const auto& row : table) {
    const Sheet* s = sheet(row.dir, row.sheet);
    ASSERT_TRUE(s) << row.sheet;
    const auto atlas = atlasOf(*s);
    ASSERT_TRUE(atlas);
    // This counts each name the lookup returns for the prefix, so pictures a clip merely catches
    // are counted along with its frames.
    EXPECT_GE(atlas->getNames(row.prefix).size(), row.min) << row.sheet << " " << row.prefix;
  }
}

// Bounds on picture sizes that the game's arithmetic uses as distances. A redrawn picture may
// change size within them; beyond them, movement, pickups or screen cover would go wrong even
// though the picture itself looks right.
TEST(ArtBundle, SizesThatFeedGameplay) {
  const auto car = atlasOf(*sheet("atlases", "PlayerCar0"));
  const auto effects = atlasOf(*sheet("atlases", "EffectSpark"));
  const auto road = atlasOf(*sheet("packs", "bg_road2"));
  const auto tunnel = atlasOf(*sheet("atlases", "TurnelIn1"));
  ASSERT_TRUE(car && effects && road && tunnel);
  for (int n = 1; n <= 15; ++n) {
    // Pack names pad the number to two digits and the picture names inside do not: car07 holds 내차7
    // and car12 holds 내차12.
    const auto pack = atlasOf(*sheet("packs", (n < 10 ? "car0" : "car") + std::to_string(n)));
    ASSERT_TRUE(pack);
    const auto light = pack->findTexture("내차" + std::to_string(n) + " 라이트");
    const auto bonnet = pack->findTexture("내차" + std::to_string(n) + " 본네트");
    ASSERT_TRUE(light && bonnet) << n;
    // steering keeps the car in [w/2, 320 - w/2]: room to move, and the car's layers stack on one canvas
    EXPECT_GT(light->width(), 60) << n;
    EXPECT_LT(light->width(), 200) << n;
    EXPECT_EQ(bonnet->width(), light->width()) << n;
  }
  // the pickup unit is a tenth of the front tyre's width; pickups must land on the tyres
  for (const char* tyre : {"mycar_tire_bright0001", "내차7 타이어 앞0001", "내차 타이어0001", "내차15 타이어0001"}) {
    const auto t = car->findTexture(tyre);
    ASSERT_TRUE(t) << tyre;
    // A tyre 80 px wide gives a unit of 8, the smallest allowed, and one 200 px wide gives 20, the
    // largest.
    EXPECT_GE(t->width() / 10, 8) << tyre;
    EXPECT_LE(t->width() / 10, 20) << tyre;
  }
  const auto aim = effects->findTexture("과녁조준1");
  ASSERT_TRUE(aim);
  // Half the width is what is bounded here: a 30 px picture gives 15 and a 90 px one gives 45.
  EXPECT_GE(aim->width() / 2, 15);
  EXPECT_LE(aim->width() / 2, 45);
  for (const char* coin : {"bigcoin0001", "coin color/coin0001", "coin turnel/터널coin0001"}) {
    const auto t = effects->findTexture(coin);
    ASSERT_TRUE(t) << coin;
    EXPECT_GE(t->width(), 24) << coin;
    EXPECT_LE(t->width(), 64) << coin;
  }
  const auto mid = road->findTexture("ground_midroad0001");
  ASSERT_TRUE(mid);
  EXPECT_EQ(mid->width(), 500);
  EXPECT_EQ(mid->height(), 400);
  // the tunnel pictures are drawn scaled from the screen's top left and must cover the 320 by 480 play area
  const auto enter = tunnel->findTexture("터널01");
  const auto flash = tunnel->findTexture("데미지 화면 이펙트");
  ASSERT_TRUE(enter && flash);
  // The subtractions are the offsets at which the picture starts left of and above the screen. It
  // has to be 158 px wide, as 158 * 2.05 - 2 is 321.9 while 157 gives 319.85, and 233 px high, as
  // 233 * 2.2 - 32 is 480.6.
  EXPECT_GE(enter->width() * 2.05f - 2, 320);
  EXPECT_GE(enter->height() * 2.2f - 32, 480);
  // Drawn at twice its size with no offset, the flash needs at least 160 by 240 px.
  EXPECT_GE(flash->width() * 2, 320);
  EXPECT_GE(flash->height() * 2, 480);
  // the stage map scrolls past its last building at x 860
  const auto map = atlasOf(*sheet("packs", "stagemap1"));
  ASSERT_TRUE(map);
  EXPECT_GT(map->findTexture("스테이지 맵")->width(), 860);
}

// The pixel at (x, y) of a picture, 0xAARRGGBB.
uint32_t pixelAt(const engine::Texture& t, int x, int y) {
  // The whole page is read, since a picture from an atlas shares its pixels with its neighbours.
  // Coordinates are not checked against the picture's size, so callers keep them in range.
  const auto& page = *t.data();
  // With a region that starts at (100, 50), the picture's pixel (3, 2) is page pixel (103, 52),
  // found at index 52 * page.width + 103.
  const int px = static_cast<int>(t.region().x) + x, py = static_cast<int>(t.region().y) + y;
  return page.pixels[static_cast<size_t>(py) * static_cast<size_t>(page.width) + static_cast<size_t>(px)];
}

// Whether a picture draws opaque white (its words' fill) anywhere in columns [x0, x1).
bool whiteIn(const engine::Texture& t, int x0, int x1) {
  for (int y = 0; y < static_cast<int>(t.height()); ++y)
    for (int x = x0; x < x1; ++x) {
      const uint32_t p = pixelAt(t, x, y);
      // Opaque starts at alpha 0xC0 and white at 0xF0 a channel, so the inner pixels of a letter
      // count. Its faint edges, which keep a white colour under straight alpha, fall to the alpha
      // test.
      if ((p >> 24) >= 0xC0 && ((p >> 16) & 0xFF) >= 0xF0 && ((p >> 8) & 0xFF) >= 0xF0 && (p & 0xFF) >= 0xF0)
        return true;
    }
  return false;
}

TEST(ArtBundle, RunPicturesFitWhereTheRunPutsThem) {
  // The far background stands at x 160 on its own centre and slides up to 130 px either way with the
  // car: at every slide it still covers the 320 px view.
  std::vector<std::shared_ptr<engine::Texture>> backdrops;
  for (int n = 101; n <= 120; ++n) backdrops.push_back(page("art/packs/bg" + std::to_string(n) + ".pix"));
  const auto endless = atlasOf(*sheet("packs", "bg_infinite"));
  ASSERT_TRUE(endless);
  // The endless run has its four layers in one atlas, numbered from 0, unlike the stage backdrops,
  // which are pages of their own. Both kinds go through the same width check.
  for (int layer = 0; layer < 4; ++layer)
    backdrops.push_back(endless->findTexture("엔드리스 배경 " + std::to_string(layer)));
  for (const auto& b : backdrops) {
    ASSERT_TRUE(b);
    // Slid fully right the picture's centre stands at x 290, so its left half must reach back 290
    // px to the view's edge; slid fully left the centre is at 30 and the right half must again
    // cover 290. The width therefore has to be at least 580.
    EXPECT_GE(b->width() / 2, 160 + 130) << b->name();
  }

  // The all-dark tunnel, drawn from (-2, -32) at 2.05 by 2.3: the dark car (about y 140 to 290)
  // shows through it, and the road below, with the coins the car carries, stays dark.
  const auto tunnel = atlasOf(*sheet("atlases", "TurnelIn1"));
  ASSERT_TRUE(tunnel);
  const auto dark = tunnel->findTexture("터널25");
  ASSERT_TRUE(dark);
  // Turns a stage position back into a picture pixel by undoing the offset and then the scale, and
  // returns the alpha there from 0 to 255. Stage (60, 150) becomes 62 / 2.05 and 182 / 2.3, which
  // is pixel (30, 79).
  auto alphaOnStage = [&](float x, float y) {
    return pixelAt(*dark, static_cast<int>((x + 2) / 2.05f), static_cast<int>((y + 32) / 2.3f)) >> 24;
  };
  for (float x : {60.f, 160.f, 260.f}) {
    for (float y : {150.f, 216.f, 260.f}) {
      // The lower bound keeps the tunnel dark over the car and the upper one keeps the car
      // visible: 128 to 180 out of 255. Both are sampled in three columns and three rows, so a
      // gradient has to stay within them too.
      EXPECT_GE(alphaOnStage(x, y), 0x80u) << x << ", " << y;
      EXPECT_LE(alphaOnStage(x, y), 0xB4u) << x << ", " << y;
    }
    // Stage y 330 lies below the car and maps to picture row 157, where the tunnel must be nearly
    // opaque.
    EXPECT_GE(alphaOnStage(x, 330), 0xF0u) << x;
  }

  // Numbers the game writes onto buttons: the continue price on the right 24 px of its button, the
  // lesson's reward "10" from x 20 of its button; the buttons' words keep clear of them.
  for (const char* pack : {"english", "korea"}) {
    SCOPED_TRACE(pack);
    const auto words = atlasOf(*sheet("packs", pack));
    ASSERT_TRUE(words);
    const auto price = words->findTexture("이어하기-소비");
    const auto reward = words->findTexture("튜토리얼 보상-버튼");
    ASSERT_TRUE(price && reward);
    const int w = static_cast<int>(price->width());
    // Each button is tested twice. Without the check that words exist somewhere, a button drawn
    // with no words would pass the check that the number's place is free. The kept strip is 26 px,
    // two more than the price takes.
    EXPECT_TRUE(whiteIn(*price, 0, w - 26)) << "the continue button has its words";
    EXPECT_FALSE(whiteIn(*price, w - 26, w)) << "words under the price";
    EXPECT_TRUE(whiteIn(*reward, 56, static_cast<int>(reward->width()))) << "the reward button has its words";
    // The first 56 px are kept free, which leaves 36 px for the number that starts at x 20.
    EXPECT_FALSE(whiteIn(*reward, 0, 56)) << "words under the reward";
  }
}

TEST(ArtBundle, EveryFontHasItsFaceAndGlyphs) {
  for (const auto& f : manifest().fonts) {
    SCOPED_TRACE(f.name);
    const auto tex = page("art/fonts/" + f.name + ".pix");
    ASSERT_TRUE(tex);
    const auto font = engine::BitmapFont::fromXml(engine::Embedded::text("art/fonts/" + f.name + ".fnt"), tex);
    ASSERT_TRUE(font);
    // The name inside the font file is compared with the manifest's face, which can differ from
    // the file name used to load it.
    EXPECT_EQ(font->name(), f.face);
    for (char32_t cp : f.glyphs) {
      const auto* g = font->glyph(static_cast<uint32_t>(cp));
      ASSERT_TRUE(g) << "glyph " << static_cast<uint32_t>(cp);
      // A space needs an entry in the font but has nothing to draw, so it may go without a
      // texture.
      if (cp != U' ') {
        EXPECT_TRUE(g->texture) << static_cast<uint32_t>(cp);
      }
    }
    // Digits are required whatever the manifest lists, so a glyph list that left one out would
    // pass the loop above and fail here.
    for (char32_t cp : std::u32string(U"0123456789")) EXPECT_TRUE(font->glyph(cp)) << "digit " << static_cast<char>(cp);
  }
}

// Decodes each embedded sound with SDL and compares format, rate and length with the manifest,
// then looks for an audible peak. The later parts check names and lengths from the manifest alone,
// relying on this loop for the match between the manifest and the files.
TEST(ArtBundle, EverySoundDecodesWithItsLength) {
  std::set<std::string> keys;
  for (const auto& s : manifest().sounds) {
    keys.insert(s.key);
    const auto bytes = engine::Embedded::find("art/sounds/" + s.key + ".wav");
    ASSERT_FALSE(bytes.empty()) << s.key;
    SDL_AudioSpec wavSpec;
    Uint8* buf = nullptr;
    Uint32 len = 0;
    // SDL reads straight from the embedded bytes without copying them, so bytes has to stay alive
    // until the load is done.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // The 1 makes SDL close rw itself, on failure as well, so it must not be closed again here. On
    // success buf belongs to the caller and is released by SDL_FreeWAV below.
    ASSERT_TRUE(SDL_LoadWAV_RW(rw, 1, &wavSpec, &buf, &len)) << s.key << ": " << SDL_GetError();
    EXPECT_EQ(wavSpec.format, AUDIO_S16LSB) << s.key;
    EXPECT_EQ(wavSpec.channels, 1) << s.key;
    EXPECT_EQ(wavSpec.freq, s.sampleRate) << s.key;
    // len counts bytes, and a mono 16-bit sample takes two: 4410 samples make a len of 8820.
    EXPECT_EQ(static_cast<long>(len / 2), s.sampleCount()) << s.key;
    // not silent
    int peak = 0;
    // Samples are joined low byte first, and the cast to int16_t brings back the sign: bytes 00 F0
    // give 0xF000, which is -4096 and counts as a peak of 4096. The bound i + 1 < len keeps an odd
    // last byte from being read as half a sample.
    for (Uint32 i = 0; i + 1 < len; i += 2)
      peak = std::max(peak, std::abs(static_cast<int16_t>(buf[i] | (buf[i + 1] << 8))));
    EXPECT_GT(peak, 3000) << s.key;
    SDL_FreeWAV(buf);
  }
  // every key of the game's sound sets, the run's hit sounds and the pet's buff sound
  const char* wanted[] = {"BGM",
                          "Brazil",
                          "infiniteBGM",
                          "Coin",
                          "Coin0",
                          "Coin1",
                          "Coin2",
                          "Coin3",
                          "Coin4",
                          "Coin5",
                          "Handle",
                          "engin1",
                          "engin3",
                          "engin4",
                          "curve",
                          "fireBullet",
                          "mini_turbo1",
                          "mini_turbo2",
                          "mini_turbo3",
                          "mini_turbo4",
                          "mini_turbo5",
                          "mini_turbo6",
                          "mini_turbo7",
                          "mini_turbo8",
                          "granade",
                          "shotgun",
                          "machinegun",
                          "jump",
                          "missile",
                          "siren",
                          "damage",
                          "damage1",
                          "damage2",
                          "damage3",
                          "damage4",
                          "damage5",
                          "brokenBox1",
                          "brokenBox2",
                          "brokenBox4",
                          "missilebomb",
                          "getbooster",
                          "getbullet",
                          "getbullet2",
                          "turnelengine",
                          "turnelcurve",
                          "heroVoice1",
                          "heroVoice2",
                          "enemyVoice4_1",
                          "enemyVoice4_2",
                          "enemyVoice4_3",
                          "bosswarning",
                          "granadeShootVoice",
                          "enemyGranade",
                          "levelup",
                          "hpwarning",
                          "c4Bomb",
                          "tutorialPop",
                          "gachaOpen",
                          "stageClear1",
                          "stageClear2",
                          "clearInfo",
                          "buttonGranade",
                          "subMachine",
                          "mainstreet",
                          "bombsd",
                          "catClick",
                          "buyOk",
                          "buyCancel",
                          "buySelect",
                          "carChange",
                          "mapmusic",
                          "gameticket",
                          "rulletTick",
                          "rulletSucc",
                          "rulletFail",
                          "mapmusic2",
                          "bankCoinloadage1",
                          "bankCoinloadage2",
                          "logo",
                          "patBuff"};
  // The check goes one way: a wanted key has to exist, while the manifest may hold further sounds.
  for (const char* k : wanted) EXPECT_TRUE(keys.count(k)) << k;
  // looped sounds must be well over 600 ms, music at least 20 s
  const std::map<std::string, double> looped = {
      {"BGM", 20},       {"Brazil", 20},          {"infiniteBGM", 20}, {"mapmusic", 20}, {"mapmusic2", 20},
      {"mainstreet", 1}, {"engin1", 1},           {"engin3", 1},       {"engin4", 1},    {"turnelengine", 1},
      {"siren", 1},      {"bankCoinloadage1", 1}, {"enemyGranade", 1}, {"missile", 1}};
  // A looped sound gone from the manifest would be passed over here, but each of these keys is
  // also in the wanted list above, which reports it.
  for (const auto& s : manifest().sounds)
    if (looped.count(s.key)) {
      EXPECT_GE(s.seconds, looped.at(s.key)) << s.key;
    }
}

// Gives a test a scratch directory with a manifest of its own in art, in place of the game's. The
// tests write the manifest, load it, and send the generated files to out beside it.
class ArtFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs that run at the same time apart. Tests within one process
    // use the same path in turn, which is why it is cleared before each test as well as after.
    dir = fs::temp_directory_path() / ("artgen-test-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "art");
  }
  void TearDown() override { fs::remove_all(dir); }
  // Replaces the single manifest file, so a second call changes the manifest and does not add to
  // it. The stream is a temporary that closes at the end of the statement, so the text is on disk
  // before a load that follows.
  void write(const std::string& text) { std::ofstream(dir / "art" / "a.jsonc") << text; }
  fs::path dir;
};

// Straight alpha keeps a colour at full strength beside its alpha. In premultiplied form the half
// red picture would hold about 0x80 in its red channel, where this test demands 0xFF.
TEST_F(ArtFixture, PicturesAreWrittenWithStraightAlpha) {
  write(R"J({"sheets": [{"sheet": "t", "dir": "packs", "items": [
      {"img": "half red", "size": [4, 4], "draw": "overlay", "color": "#ff000080"},
      {"img": "clear", "size": [4, 4], "draw": "overlay", "color": "#00000000"}]}]})J");
  const Manifest m = Manifest::load((dir / "art").string());
  artgen::SheetBuilder::build(m.sheets.at(0), m, (dir / "out").string());
  std::ifstream in(dir / "out/packs/t.pix", std::ios::binary);
  const std::string stored((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto data = engine::PictureDecoder::decode(
      std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(stored.data()), stored.size()), "t.pix");
  ASSERT_TRUE(data);
  // Where the page keeps each picture, as its description says (the page is stored trimmed).
  std::ifstream xmlIn(dir / "out/packs/t.xml");
  const std::string xml((std::istreambuf_iterator<char>(xmlIn)), std::istreambuf_iterator<char>());
  // The pattern expects the attributes in this order. If the description were written differently
  // nothing would match, and the count of 2 at the end would fail instead of the loop quietly
  // checking nothing.
  const std::regex sub(R"re(<SubTexture name="([^"]*)" x="(\d+)" y="(\d+)" width="(\d+)" height="(\d+)")re");
  int seen = 0;
  for (auto it = std::sregex_iterator(xml.begin(), xml.end(), sub); it != std::sregex_iterator(); ++it) {
    const std::string name = (*it)[1];
    const int x = std::stoi((*it)[2]), y = std::stoi((*it)[3]), w = std::stoi((*it)[4]), h = std::stoi((*it)[5]);
    SCOPED_TRACE(name);
    ++seen;
    if (w == 0 || h == 0) continue;  // nothing of it is stored
    ASSERT_LE(x + w, data->width);
    ASSERT_LE(y + h, data->height);
    // Samples the pixel one in from the stored rectangle's top left, or the first one when the
    // rectangle is a single pixel wide or high, so the index stays inside the picture.
    const uint32_t px =
        data->pixels[static_cast<size_t>(y + std::min(1, h - 1)) * data->width + x + std::min(1, w - 1)];
    if (name == "half red") {
      // One step of tolerance allows for rounding when the colour goes through cairo.
      EXPECT_NEAR(int(px >> 24), 0x80, 1);
      EXPECT_EQ((px >> 16) & 0xff, 0xffu);  // full red, not darkened by its alpha
      EXPECT_EQ(px & 0xffff, 0u);
    } else {
      EXPECT_EQ(px >> 24, 0u);
    }
  }
  EXPECT_EQ(seen, 2);
}

namespace {
// The callback through which cairo hands over the PNG. It may be called many times with a piece
// each, so the data is appended, and closure must point to the std::string that collects it.
cairo_status_t appendTo(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

// A view, not a copy: the string has to outlive its use. Passing a temporary is fine when the
// decode call stands in the same expression, as the temporary lives until that expression ends.
std::span<const uint8_t> bytesOf(const std::string& s) {
  return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}
}  // namespace

// The stored picture holds exactly the pixels that cairo's own PNG of the same drawing gives: every
// alpha from clear to opaque, over colours whose premultiplied values round differently.
TEST(StoredPicture, MatchesThePngOfTheSameDrawing) {
  // A column for each of the 256 alpha values and a row for each of the 7 colours.
  constexpr int kW = 256, kH = 7;
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kW, kH);
  cairo_t* cr = cairo_create(surface);
  const double colours[kH][3] = {{1, 0, 0},       {0, 1, 0},       {0, 0, 1}, {1, 1, 1},
                                 {0.2, 0.4, 0.6}, {0.9, 0.1, 0.5}, {0, 0, 0}};
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      // cairo keeps colours premultiplied, so at low alpha a channel has just a few possible
      // values and the original colour cannot be won back exactly. What is tested is that both
      // ways of storing undo this with the same rounding.
      cairo_set_source_rgba(cr, colours[y][0], colours[y][1], colours[y][2], x / 255.0);
      // The rectangle lies on whole pixels, so no edge is blended, and the surface starts clear,
      // so each pixel takes the source colour alone.
      cairo_rectangle(cr, x, y, 1, 1);
      cairo_fill(cr);
    }
  cairo_destroy(cr);
  std::string png;
  ASSERT_EQ(cairo_surface_write_to_png_stream(surface, appendTo, &png), CAIRO_STATUS_SUCCESS);
  // Both encodings are made from the same surface, which must therefore not be destroyed before
  // this call.
  const std::string stored = artgen::storedPicture(surface);
  cairo_surface_destroy(surface);
  const auto fromPng = engine::PictureDecoder::decode(bytesOf(png), "png");
  const auto fromStored = engine::PictureDecoder::decode(bytesOf(stored), "stored");
  ASSERT_TRUE(fromPng && fromStored);
  ASSERT_EQ(fromStored->width, kW);
  ASSERT_EQ(fromStored->height, kH);
  // ASSERT stops at the first difference, since a rounding slip could otherwise print hundreds of
  // lines. The message turns the index into a column, which is the alpha, and a row, which is the
  // colour.
  for (size_t i = 0; i < fromPng->pixels.size(); ++i)
    ASSERT_EQ(fromStored->pixels[i], fromPng->pixels[i]) << "pixel " << i % kW << "," << i / kW;
}

TEST_F(ArtFixture, TemplatesExpandIntoNamesAndFrames) {
  // Covers the template forms together: a sheet repeated over N, with {N2} padded to two digits
  // and {N} plain, names in a list, values that vary along that list, clips numbered in different
  // ways, and items kept or left out by N.
  write(R"J({
    // comments are allowed
    "sheets": [{"sheet": "p{N2}", "for": {"N": "1..2"}, "dir": "packs", "defaults": {"size": [8, 8], "draw": "glow"}, "items": [
      {"img": ["a{N}", "b{N}"], "vary": {"color": ["#ff0000", "#00ff00"]}},
      {"clip": "c{N} ", "frames": 3},
      {"clip": "d", "frames": 2, "pad": 1, "start": 1},
      {"clip": "e", "frames": 3, "bareFirst": true},
      {"if": {"N": [2]}, "img": "only2"},
      {"unless": {"N": [2]}, "img": "not2"}]}]})J");
  const Manifest m = Manifest::load((dir / "art").string());
  ASSERT_EQ(m.sheets.size(), 2u);
  EXPECT_EQ(m.sheets[0].name, "p01");
  EXPECT_EQ(m.sheets[1].name, "p02");
  std::vector<std::string> names;
  for (const auto& im : m.sheets[1].images) names.push_back(im.name);
  // These are the names for N = 2. Clip frames get four digits unless pad says otherwise, so c2
  // 0001 but d1; bareFirst leaves the first frame as e and goes on with e0002; only2 is kept and
  // not2 left out.
  EXPECT_EQ(names, (std::vector<std::string>{"a2", "b2", "c2 0001", "c2 0002", "c2 0003", "d1", "d2", "e", "e0002",
                                             "e0003", "only2"}));
  // The second name of the list takes the second colour, which shows that vary goes along the
  // names in step and does not multiply them.
  EXPECT_EQ(m.sheets[0].images[1].params["color"], "#00ff00");
  EXPECT_EQ(m.sheets[0].images.back().name, "not2");
  EXPECT_TRUE(m.validate().empty());
}

TEST_F(ArtFixture, ValidationCatchesPrefixCollisionsAndRepeats) {
  write(R"J({"sheets": [{"sheet": "p", "dir": "packs", "defaults": {"size": [8, 8], "draw": "glow"}, "items": [
      {"clip": "터널", "frames": 3},
      {"img": "터널25"},
      {"img": "x"}, {"img": "x"},
      {"clip": "ok", "frames": 2, "catches": ["ok(dark)"]}, {"img": "ok(dark)"}]}]})J");
  const auto problems = Manifest::load((dir / "art").string()).validate();
  // Exactly two problems: the repeated x, and 터널25, which begins with the prefix of the 터널 clip
  // without being one of its frames. The picture ok(dark) collides in the same way but is declared
  // under catches, so it must not be reported.
  ASSERT_EQ(problems.size(), 2u);
  EXPECT_NE(problems[0].find("\"x\" twice"), std::string::npos) << problems[0];
  EXPECT_NE(problems[1].find("터널25"), std::string::npos) << problems[1];
}

// Follows one output directory through a series of runs. Each step relies on the state the
// previous one left there, so the order of the steps matters.
TEST_F(ArtFixture, OnlyWhatChangedIsRedrawnAndWhatIsGoneIsRemoved) {
  // Builds a manifest with sheet a, sheet b if asked for, and one sound. The colour of a and the
  // presence of b are the two things that can change between runs.
  const auto sheets = [](const char* colourA, bool withB) {
    return std::string(
               R"J({"sheets": [{"sheet": "a", "dir": "packs", "items": [{"img": "x", "size": [8, 8], "draw": "glow", "color": ")J") +
           colourA + R"J("}]})J" +
           (withB ? R"J(, {"sheet": "b", "dir": "packs", "items": [{"img": "y", "size": [8, 8], "draw": "glow"}]})J"
                  : "") +
           R"J(], "sounds": [{"sound": "s", "synth": "tone", "seconds": 0.1}]})J";
  };
  artgen::Generator::Options o;
  o.outDir = (dir / "out").string();
  o.fingerprint = "test";
  // Loads the manifest from disk again on each call and holds the options by reference, so both a
  // new manifest and a later change of the fingerprint reach the next run.
  const auto run = [&] { return artgen::Generator::run(Manifest::load((dir / "art").string()), o); };
  write(sheets("#ff0000", true));
  // Two sheets and one sound are made at first; the second run finds them unchanged and makes
  // nothing.
  EXPECT_EQ(run().drawn, 3);
  EXPECT_EQ(run().drawn, 0);
  write(sheets("#00ff00", true));
  EXPECT_EQ(run().drawn, 1);  // sheet a only
  // Just one of the sheet's two files is removed; the description left behind must not be enough
  // to count the sheet as done.
  fs::remove(dir / "out/packs/b.pix");
  EXPECT_EQ(run().drawn, 1);  // a missing output is drawn again
  write(sheets("#00ff00", false));
  // Dropping a sheet from the manifest draws nothing, yet the run still has to delete both files
  // of that sheet, as the next checks show.
  EXPECT_EQ(run().drawn, 0);
  EXPECT_FALSE(fs::exists(dir / "out/packs/b.pix"));
  EXPECT_FALSE(fs::exists(dir / "out/packs/b.xml"));
  EXPECT_TRUE(fs::exists(dir / "out/packs/a.pix"));
  o.fingerprint = "new drawing code";
  // A new fingerprint makes everything stale though the manifest is the same: sheet a and the
  // sound, b being gone by now.
  EXPECT_EQ(run().drawn, 2);
}

// One shared sheet in two languages: labels written in Korean (one drawn as two lines), a picture
// without words, a sign and a warning that keeps its own language.
constexpr const char* kTwoLanguages = R"J({
  "languages": {"shipped": ["en", "ko"], "sheets": ["packs/t"], "everyLanguage": ["BANK"],
                "translations": {"en": {"닫기": "CLOSE", "금고 열쇠": "SAFE KEYS"}, "ko": {}}},
  "sheets": [{"sheet": "t", "dir": "packs", "lang": "ko", "items": [
    {"img": "닫기 버튼", "size": [60, 24], "draw": "button", "label": "닫기"},
    {"img": "두 줄", "size": [40, 30], "draw": "label", "label": "금고 열쇠", "stack": true},
    {"img": "빈 칸", "size": [20, 20], "draw": "overlay", "color": "#ff000080"},
    {"img": "간판", "size": [60, 20], "draw": "label", "label": "BANK"},
    {"img": ["경고-영어"], "size": [90, 20], "draw": "label", "vary": {"label": ["Cannot be undone"], "lang": ["en"]}}]}]})J";

// name -> "x y width height lang" of each SubTexture of an atlas description
std::map<std::string, std::string> subTextures(const fs::path& xml) {
  // Reads the description line by line, so it depends on each SubTexture standing on a line of its
  // own.
  std::ifstream in(xml);
  std::map<std::string, std::string> out;
  for (std::string line; std::getline(in, line);) {
    const auto attr = [&](const std::string& key) {
      // The space before the key and the =" after it keep a short key such as x from matching
      // inside another attribute. Those three characters are the 3 added below to reach the value,
      // and a missing attribute reads as a dash.
      const size_t at = line.find(" " + key + "=\"");
      if (at == std::string::npos) return std::string("-");
      const size_t from = at + key.size() + 3;
      return line.substr(from, line.find('"', from) - from);
    };
    if (line.find("<SubTexture") == std::string::npos) continue;
    // A picture a at (2, 2), sized 10 by 4 with lang en, is entered as a -> "2 2 10 4 en". The
    // language comes last so that it can be split off at the last space.
    out[attr("name")] = attr("x") + " " + attr("y") + " " + attr("width") + " " + attr("height") + " " + attr("lang");
  }
  return out;
}

TEST_F(ArtFixture, ASharedSheetIsDrawnInEveryLanguageInTheSamePlacesWithEachPicturesLanguage) {
  write(kTwoLanguages);
  artgen::Generator::Options o;
  o.outDir = (dir / "out").string();
  o.fingerprint = "test";
  ASSERT_EQ(artgen::Generator::run(Manifest::load((dir / "art").string()), o).failed, 0);
  // The en drawing is stored under the plain sheet name and the ko one under the name with @ko.
  const auto en = subTextures(dir / "out/packs/t.xml"), ko = subTextures(dir / "out/packs/t@ko.xml");
  const auto place = [](const std::string& s) { return s.substr(0, s.rfind(' ')); };
  const auto lang = [](const std::string& s) { return s.substr(s.rfind(' ') + 1); };
  ASSERT_EQ(en.size(), 5u);
  ASSERT_EQ(ko.size(), 5u);
  // The sizes are equal, so finding each en name in ko shows that both hold the same pictures;
  // at() throws on a missing name and fails the test.
  for (const auto& [name, where] : en) EXPECT_EQ(place(where), place(ko.at(name))) << name;
  EXPECT_EQ(lang(en.at("닫기 버튼")), "en");
  EXPECT_EQ(lang(ko.at("닫기 버튼")), "ko");
  EXPECT_EQ(lang(en.at("두 줄")), "en");  // translated whole, then drawn in two parts
  EXPECT_EQ(lang(en.at("빈 칸")), "none");
  // BANK is listed under everyLanguage, so it needs no translation and the picture counts as good
  // for any language.
  EXPECT_EQ(lang(ko.at("간판")), "any");
  EXPECT_EQ(lang(ko.at("경고-영어")), "en");  // its own language in every variant
  // the English picture shows other words than the Korean one
  const auto pixels = [&](const char* file) {
    // Decoded pixels are compared and not file bytes, so a difference in the encoding alone would
    // not count as different words.
    return engine::PictureDecoder::decode(bytesOf(artgen::readAll(dir / "out/packs" / file)), file)->pixels;
  };
  EXPECT_NE(pixels("t.pix"), pixels("t@ko.pix"));
}

// Each picture of a shared sheet is stored trimmed to the pixels it covers in any language: the
// rectangle takes in every language's drawing and nothing more, and each variant's page holds that
// language's drawing at its offset.
TEST_F(ArtFixture, ASharedSheetIsTrimmedToWhatEveryLanguageCovers) {
  write(kTwoLanguages);
  artgen::Generator::Options o;
  o.outDir = (dir / "out").string();
  o.fingerprint = "test";
  const Manifest m = Manifest::load((dir / "art").string());
  ASSERT_EQ(artgen::Generator::run(m, o).failed, 0);
  // Both corners are inclusive, so a single pixel at (3, 4) is the box 3,4 to 3,4. An empty box
  // has x1 = -1 and huge minimums, which the first point added replaces.
  struct Box {
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
    void add(int x, int y) { x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y); }
    void add(const Box& b) {
      // An empty box is skipped: adding its corners would carry the huge starting minimums into
      // the maximums of this one.
      if (b.x1 >= 0) add(b.x0, b.y0), add(b.x1, b.y1);
    }
    bool operator==(const Box&) const = default;
    std::string text() const {
      return std::to_string(x0) + "," + std::to_string(y0) + " to " + std::to_string(x1) + "," + std::to_string(y1);
    }
  };
  // The picture drawn alone, whole, the way its language's sheet draws it; alpha only.
  const auto alone = [&](const artgen::Image& image, const std::string& lang) {
    const artgen::Image im = artgen::inLanguage(image, lang);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, im.width, im.height);
    cairo_t* cr = cairo_create(surface);
    {
      // The words object stands for the language in use while the picture is drawn, so it has to
      // live across the draw call, and the block ends it straight after. A picture's own lang
      // parameter wins over the sheet's, as with the warning kept in English.
      artgen::Words words(m.languages, im.params.value("lang", lang));
      artgen::Painter::instance().draw(cr, 0, 0, im, m);
    }
    cairo_destroy(cr);
    // cairo may hold back drawing, so the surface is flushed before its memory is read directly.
    cairo_surface_flush(surface);
    // The stride is in bytes and may be more than the width needs, so rows are stepped by it,
    // converted to pixels, and not by the width.
    const int stride = cairo_image_surface_get_stride(surface) / 4;
    const auto* px = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(surface));
    std::vector<bool> ink(size_t(im.width) * im.height);
    // The alpha is the top byte of an ARGB32 pixel and is the same in premultiplied and straight
    // form, so it can be compared with the stored page directly.
    for (int y = 0; y < im.height; ++y)
      for (int x = 0; x < im.width; ++x) ink[size_t(y) * im.width + x] = (px[y * stride + x] >> 24) != 0;
    cairo_surface_destroy(surface);
    return ink;
  };
  const std::map<std::string, std::string> files = {{"en", "t"}, {"ko", "t@ko"}};
  std::map<std::string, std::shared_ptr<engine::TextureData>> pages;
  std::map<std::string, std::string> xml;
  for (const auto& [lang, stem] : files) {
    const std::string pix = stem + ".pix";
    pages[lang] = engine::PictureDecoder::decode(bytesOf(artgen::readAll(dir / "out/packs" / pix)), pix);
    ASSERT_TRUE(pages[lang]);
    xml[lang] = artgen::readAll(dir / "out/packs" / (stem + ".xml"));
  }
  // Reads one number from the line that holds the named picture. An attribute found beyond that
  // line belongs to another picture, so the fallback is returned instead; stoi stops by itself at
  // the closing quote.
  const auto attr = [](const std::string& text, const std::string& name, const std::string& key, int otherwise) {
    const size_t line = text.find("name=\"" + name + "\"");
    const size_t end = text.find('\n', line);
    const size_t at = text.find(" " + key + "=\"", line);
    return at < end ? std::stoi(text.substr(at + key.size() + 3)) : otherwise;
  };
  bool widened = false;  // some picture covers more in one language than in the other
  for (const artgen::Image& im : m.sheets.at(0).images) {
    SCOPED_TRACE(im.name);
    const std::string& en = xml.at("en");
    const int x = attr(en, im.name, "x", 0), y = attr(en, im.name, "y", 0);
    const int w = attr(en, im.name, "width", 0), h = attr(en, im.name, "height", 0);
    // The description stores the cut-off margin as a negative offset: a frameX of -5 means 5 clear
    // columns were removed on the left, so fx is 5. Without the attribute nothing was cut there.
    const int fx = -attr(en, im.name, "frameX", 0), fy = -attr(en, im.name, "frameY", 0);
    std::map<std::string, std::vector<bool>> ink;
    Box all;
    for (const auto& [lang, stem] : files) {
      ink[lang] = alone(im, lang);
      Box own;
      for (int py = 0; py < im.height; ++py)
        for (int px = 0; px < im.width; ++px)
          if (ink[lang][size_t(py) * im.width + px]) own.add(px, py);
      all.add(own);
      // Notes a language whose own drawing does not fill the stored rectangle. The final check
      // requires at least one, as otherwise trimming each language by itself would pass this test
      // too.
      widened = widened || (own.x1 >= 0 && !(own == Box{fx, fy, fx + w - 1, fy + h - 1}));
    }
    if (all.x1 < 0) all = {0, 0, 0, 0};  // a picture with no pixels keeps one
    // The stored rectangle is turned into inclusive corners, so fx 5 with a width of 10 covers
    // columns 5 to 14. Comparing the texts makes a failure print both rectangles.
    EXPECT_EQ(all.text(), (Box{fx, fy, fx + w - 1, fy + h - 1}).text());
    for (const auto& [lang, stem] : files) {
      SCOPED_TRACE(lang);
      const engine::TextureData& page = *pages.at(lang);
      int wrong = 0;
      for (int py = 0; py < h; ++py)
        for (int px = 0; px < w; ++px) {
          // The same offset is read in two systems: from (x, y) on the page and from (fx, fy) in
          // the whole picture. Both languages use the place read from en, so a page laid out
          // differently for ko would show up as wrong pixels.
          const bool stored = (page.pixels[size_t(y + py) * page.width + x + px] >> 24) != 0;
          wrong += stored != ink[lang][size_t(fy + py) * im.width + fx + px];
        }
      EXPECT_EQ(wrong, 0);
    }
  }
  EXPECT_TRUE(widened);
}

// Where each text of a picture is drawn is recorded with the picture ("words", one box a text, in the
// untrimmed frame): the screens' layout checks read a picture's words there. A label's only pixels are
// its words, so its stored (trimmed) rectangle is what the boxes must cover.
TEST_F(ArtFixture, EachTextOfAPictureIsRecordedWhereItIsDrawn) {
  write(R"J({"sheets": [{"sheet": "w", "dir": "packs", "lang": "en", "items": [
      {"img": "corner", "size": [80, 40], "draw": "label", "label": "OK", "textBox": [40, 20, 38, 18]},
      {"img": "two lines", "size": [60, 30], "draw": "label", "label": "SAFE KEYS", "stack": true},
      {"img": "blank", "size": [20, 20], "draw": "overlay", "color": "#ff000080"}]}]})J");
  artgen::Generator::Options o;
  o.outDir = (dir / "out").string();
  o.fingerprint = "test";
  ASSERT_EQ(artgen::Generator::run(Manifest::load((dir / "art").string()), o).failed, 0);
  const std::string xml = artgen::readAll(dir / "out/packs/w.xml");
  // Returns an attribute of the named picture as text, or an empty string if the picture or the
  // attribute is not there. The search result is compared with the end of the line so that a
  // neighbour's value is not taken.
  const auto attr = [&](const std::string& name, const std::string& key) {
    const size_t line = xml.find("name=\"" + name + "\"");
    const size_t end = xml.find('\n', line);
    const size_t at = xml.find(" " + key + "=\"", line);
    if (line == std::string::npos || at > end) return std::string();
    return xml.substr(at + key.size() + 3, xml.find('"', at + key.size() + 3) - at - key.size() - 3);
  };
  struct Box {
    int x, y, w, h;
  };
  const auto boxes = [&](const std::string& name) {
    std::vector<Box> out;
    std::istringstream in(attr(name, "words"));
    // Boxes are separated by semicolons and their four numbers by spaces, so "1 2 30 9;1 12 28 9"
    // gives two boxes. An empty attribute gives none.
    for (std::string one; std::getline(in, one, ';');) {
      Box b{};
      std::istringstream(one) >> b.x >> b.y >> b.w >> b.h;
      out.push_back(b);
    }
    return out;
  };
  // The stored pixels, in the frame: -frameX, -frameY and the stored size.
  const auto ink = [&](const std::string& name) {
    // Needs a picture that was trimmed at the left and top, because stoi throws on the empty
    // string a missing frameX or frameY gives.
    return Box{-std::stoi(attr(name, "frameX")), -std::stoi(attr(name, "frameY")), std::stoi(attr(name, "width")),
               std::stoi(attr(name, "height"))};
  };
  const auto covers = [](const std::vector<Box>& words, const Box& pixels) {
    // Joins the boxes into one outline and compares its edges with those of the pixels. For pixels
    // from x 45 with a width of 20, the left edge may lie from 42 to 46 and the right edge from 64
    // to 68.
    int x0 = 1 << 20, y0 = 1 << 20, x1 = -1, y1 = -1;
    for (const Box& b : words)
      x0 = std::min(x0, b.x), y0 = std::min(y0, b.y), x1 = std::max(x1, b.x + b.w), y1 = std::max(y1, b.y + b.h);
    // the words' boxes take in every stored pixel, give or take the edge of a glyph's shading
    EXPECT_LE(x0, pixels.x + 1);
    EXPECT_LE(y0, pixels.y + 1);
    EXPECT_GE(x1, pixels.x + pixels.w - 1);
    EXPECT_GE(y1, pixels.y + pixels.h - 1);
    // and hardly more
    EXPECT_GE(x0, pixels.x - 3);
    EXPECT_GE(y0, pixels.y - 3);
    EXPECT_LE(x1, pixels.x + pixels.w + 3);
    EXPECT_LE(y1, pixels.y + pixels.h + 3);
  };

  const auto corner = boxes("corner");
  ASSERT_EQ(corner.size(), 1u);
  // The text box starts at (40, 20), with 2 px allowed for shading. Boxes counted from the trimmed
  // rectangle instead of the whole frame would start near 0 and fail here.
  EXPECT_GE(corner[0].x, 38);  // inside its text box
  EXPECT_GE(corner[0].y, 18);
  covers(corner, ink("corner"));

  const auto stacked = boxes("two lines");
  // The label is drawn in two parts, and each must have its own box, listed from the top down.
  ASSERT_EQ(stacked.size(), 2u);
  EXPECT_GT(stacked[1].y, stacked[0].y);  // the second line under the first
  covers(stacked, ink("two lines"));

  EXPECT_EQ(attr("blank", "words"), "");
  EXPECT_EQ(attr("blank", "lang"), "none");
}

TEST_F(ArtFixture, WordsMissingInAShippedLanguageOrOnASheetDrawnOnceFailTheBuild) {
  struct Case {
    const char* what;
    std::string manifest;
    std::vector<std::string> named;  // in the error
  };
  std::string noWords = kTwoLanguages;
  // Each faulty manifest is the good one with a piece cut out. The piece must match the text above
  // letter for letter: if it is not found, replace throws and the test fails.
  noWords.replace(noWords.find(R"("닫기": "CLOSE", )"), std::string(R"("닫기": "CLOSE", )").size(), "");
  std::string once = kTwoLanguages;
  // Two pieces go here: the sheet is no longer listed as drawn in each language, and it no longer
  // names a language of its own. Its Korean words then belong to no language it declares.
  once.replace(once.find(R"("packs/t")"), std::string(R"("packs/t")").size(), "");
  once.replace(once.find(R"("lang": "ko", )"), std::string(R"("lang": "ko", )").size(), "");
  const Case cases[] = {
      {"no English words", noWords, {"packs/t", "닫기 버튼", "no en words", "닫기"}},
      {"a language-free sheet with Korean words", once, {"packs/t", "닫기 버튼", "carries words in ko"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    write(c.manifest);
    const Manifest m = Manifest::load((dir / "art").string());
    // A sheet with variants is built for one of them, here en, the language with the missing
    // words. A sheet drawn once has no variants and is built with an empty name.
    const std::string variant = m.sheets.at(0).variants.empty() ? std::string() : std::string("en");
    try {
      artgen::SheetBuilder::build(m.sheets.at(0), m, (dir / "out").string(), variant);
      ADD_FAILURE() << "drawn";
    } catch (const std::exception& e) {
      // Each piece is looked for by itself, so the wording may change as long as the error still
      // names the sheet, the picture and the cause.
      for (const auto& n : c.named) EXPECT_NE(std::string(e.what()).find(n), std::string::npos) << e.what();
    }
    // The error has to come before anything is written, so that a failed build leaves no picture
    // that could be taken for a finished one.
    EXPECT_FALSE(fs::exists(dir / "out/packs/t.pix"));
  }
}

// An explanation page is headed by its item's name in the page's language; an item with no name
// there fails its sheet rather than being headed by its kind and number.
TEST_F(ArtFixture, AnExplanationPageNeedsItsItemsName) {
  // The second half of the manifest, joined below to the styles that differ from case to case; its
  // last brace closes the object opened there.
  const std::string page = R"J("sheets": [{"sheet": "x", "dir": "packs", "lang": "en", "items": [
      {"img": "explain_25", "size": [220, 130], "draw": "explainPage", "row": {"itemID": "25"}}]}]})J";
  struct Case {
    const char* what;
    const char* names;
    bool drawn;
  };
  const Case cases[] = {
      {"named", R"J({"25": {"ko": "보석 상자", "en": "Gem Chest"}})J", true},
      {"named in another language only", R"J({"25": {"ko": "보석 상자"}})J", false},
      {"not named", R"J({"24": {"en": "Gem Special"}})J", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The first case does draw the page, and its file would make the later cases look drawn if it
    // stayed.
    fs::remove_all(dir / "out");
    write(std::string(R"J({"styles": {"itemNames": )J") + c.names + "}, " + page);
    const Manifest m = Manifest::load((dir / "art").string());
    try {
      artgen::SheetBuilder::build(m.sheets.at(0), m, (dir / "out").string(), "");
      EXPECT_TRUE(c.drawn);
    } catch (const std::exception& e) {
      EXPECT_FALSE(c.drawn) << e.what();
      // The error must name the picture, the item and the language, which is what is needed to
      // find the missing name.
      for (const char* n : {"explain_25", "item 25", "\"en\""})
        EXPECT_NE(std::string(e.what()).find(n), std::string::npos) << e.what();
    }
    EXPECT_EQ(fs::exists(dir / "out/packs/x.pix"), c.drawn);
  }
}

// The auto drive (item 10004) is not a start boost: its card and its explanation page say what it is
// in its own words, whatever the boosts' words are, while a boost's card says the boosts' words.
TEST_F(ArtFixture, TheAutoDriveHasItsOwnCardAndPageApartFromTheBoosts) {
  // Draws three sheets of one picture each with the given word for the boosts and returns their
  // stored bytes by sheet name. Separate sheets let each picture be compared by itself.
  const auto draw = [&](const std::string& boostWord) {
    fs::remove_all(dir / "out");
    write(R"J({"styles": {
        "itemWords": {"boost": {"en": ")J" +
          boostWord + R"J("}, "autoDrive": {"en": "Auto drive"}},
        "explainWords": {"boost": {"en": ")J" +
          boostWord + R"J( for the start of a run."},
                         "autoDrive": {"en": "The car steers itself."}},
        "itemNames": {"10004": {"en": "Auto Drive"}}},
      "sheets": [
        {"sheet": "auto card", "dir": "packs", "lang": "en", "items": [
          {"img": "shop_10004", "size": [72, 72], "draw": "itemCard", "style": "shop", "row": {"itemID": "10004", "idx": "4"}}]},
        {"sheet": "auto page", "dir": "packs", "lang": "en", "items": [
          {"img": "explain_10004", "size": [220, 110], "draw": "explainPage", "row": {"itemID": "10004"}}]},
        {"sheet": "boost card", "dir": "packs", "lang": "en", "items": [
          {"img": "shop_10001", "size": [72, 72], "draw": "itemCard", "style": "shop", "row": {"itemID": "10001", "idx": "1"}}]}]})J");
    const Manifest m = Manifest::load((dir / "art").string());
    std::map<std::string, std::string> pixels;
    for (const Sheet& sheet : m.sheets) {
      artgen::SheetBuilder::build(sheet, m, (dir / "out").string(), "");
      pixels[sheet.name] = artgen::readAll(dir / "out/packs" / (sheet.name + ".pix"));
      EXPECT_FALSE(pixels[sheet.name].empty()) << sheet.name;
    }
    return pixels;
  };
  // The boost word is the one thing that differs between the two runs. A picture that changes must
  // contain that word, and one that stays the same does not depend on it.
  const auto boost = draw("Boost"), speed = draw("Speed up");
  // (compared whole: the stored bytes are not worth printing)
  EXPECT_TRUE(boost.at("auto card") == speed.at("auto card")) << "the auto drive's card says the boosts' words";
  EXPECT_TRUE(boost.at("auto page") == speed.at("auto page")) << "the auto drive's page says the boosts' words";
  // The control for the two checks above: if the boost word never reached a card, those would pass
  // without proving anything.
  EXPECT_TRUE(boost.at("boost card") != speed.at("boost card")) << "a boost's card does not say the boosts' words";
}

// Words are made smaller until they fit their box whole, however long they are; nothing is cut.
TEST(ArtWords, ShrinkUntilTheyFitTheirBox) {
  struct Case {
    const char* text;
    double w, h;
    bool wrap;
  };
  // The cases cover one line, the same words wrapped, a single word with no place to break, and
  // Korean text in a low box, so both width and height have to force the shrinking.
  const Case cases[] = {{"CONTINUE THE RUN", 40, 12, false},
                        {"CONTINUE THE RUN", 40, 12, true},
                        {"Unbreakablewordthatislong", 30, 30, true},
                        {"보석으로 다음 스테이지를 열까요?", 36, 10, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // The canvas is larger than the boxes on each side. Words that run over land on visible pixels
    // and are counted, where a canvas of the box's size would cut them off and hide the overflow.
    constexpr int kW = 120, kH = 80, kX = 20, kY = 20;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kW, kH);
    cairo_t* cr = cairo_create(surface);
    artgen::drawText(cr, c.text, kX, kY, c.w, c.h, 20, artgen::Color::hex("#ffffff"), "en", true, nullptr, c.wrap);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    const auto* px = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(surface));
    const int stride = cairo_image_surface_get_stride(surface) / 4;
    int inside = 0, outside = 0;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        if ((px[y * stride + x] >> 24) == 0) continue;
        // A pixel of shading is allowed around the box: with a width of 40, columns 19 to 60 count
        // as inside, while the box itself covers 20 to 59.
        const bool in = x >= kX - 1 && x <= kX + c.w && y >= kY - 1 && y <= kY + c.h;
        ++(in ? inside : outside);
      }
    cairo_surface_destroy(surface);
    // Rules out the trivial pass in which the words shrink to nothing or are not drawn.
    EXPECT_GT(inside, 0);
    EXPECT_EQ(outside, 0);
  }
}

}  // namespace
