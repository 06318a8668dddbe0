// The names the game's sources fetch must all be drawn by the manifest.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "ArtNameScanner.h"
#include "Manifest.h"

namespace {

using arttest::ArtNameScanner;
using arttest::FetchedName;

// Expects one result per literal call, in source order. The variable argument, the concatenation,
// both comments and the two quoted calls must add nothing, so a stray match shows up as an extra
// pair.
TEST(ArtNameScanner, FindsLiteralArgumentsOfTheAssetCalls) {
  const char* source = R"src(
    auto a = atlas->getTexture("stop bt");
    auto b = Assets::mAssetMgr->getTextures( "coin color/coin" , 30);
    auto c = getTexture("내차" "1 본네트");
    auto d = getTexture(u8"u8 name");
    auto e = getTexture("with \"quote\"");
    // getTexture("in a line comment")
    /* getTextures("in a block comment") */
    auto f = getTexture(name);
    auto g = getTexture("prefix" + std::to_string(n));
    auto h = hiddenCentred("안내창");
    if (auto s = Assets::getSound("buySelect")) s->play();
    const char* raw = R"x(getTexture("inside raw text"))x";
    log("getTexture(\"inside a string\")");
    auto i = getTexture(
        "over lines");
  )src";
  const auto found = ArtNameScanner::scan(source, "f.cpp");
  std::vector<std::pair<FetchedName::Kind, std::string>> got;
  for (const auto& f : found) got.emplace_back(f.kind, f.name);
  const std::vector<std::pair<FetchedName::Kind, std::string>> want = {
      {FetchedName::Texture, "stop bt"},        {FetchedName::Frames, "coin color/coin"},
      {FetchedName::Texture, "내차1 본네트"},   {FetchedName::Texture, "u8 name"},
      {FetchedName::Texture, "with \"quote\""}, {FetchedName::Texture, "안내창"},
      {FetchedName::Sound, "buySelect"},        {FetchedName::Texture, "over lines"}};
  EXPECT_EQ(got, want);
  EXPECT_EQ(found.back().where, "f.cpp:16");
}

TEST(ArtSources, EveryNameTheGameFetchesIsDrawn) {
  const std::string root = std::getenv("FW_SOURCE_DIR");
  const auto m = artgen::Manifest::load(root + "/art");
  // Names from all sheets are pooled: a picture drawn on any one sheet satisfies a fetch,
  // whichever pack it belongs to.
  std::set<std::string> pictures, sounds;
  for (const auto& s : m.sheets)
    for (const auto& im : s.images) pictures.insert(im.name);
  for (const auto& s : m.sounds) sounds.insert(s.key);
  const auto fetched = ArtNameScanner::scanTree(root + "/src");
  for (const auto& f : fetched) {
    switch (f.kind) {
      case FetchedName::Texture:
        EXPECT_TRUE(pictures.count(f.name)) << f.where << ": no picture \"" << f.name << "\"";
        break;
      case FetchedName::Frames: {
        // Relies on the set being sorted: names sharing a prefix stand together, starting at the
        // first name not less than it. For "coin", an entry "coin01" would be found there; if that
        // first entry lacks the prefix, no other has it.
        const auto it = pictures.lower_bound(f.name);
        EXPECT_TRUE(it != pictures.end() && it->compare(0, f.name.size(), f.name) == 0)
            << f.where << ": no frames \"" << f.name << "\"";
        break;
      }
      case FetchedName::Sound:
        EXPECT_TRUE(sounds.count(f.name)) << f.where << ": no sound \"" << f.name << "\"";
        break;
    }
  }
}

}  // namespace
