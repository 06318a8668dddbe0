/*
 * Parses a small atlas description over one white picture and checks what comes back by exact name
 * and by prefix. Names must come out sorted whatever their order in the XML, and sub-images must
 * refer to the shared picture instead of holding pixels of their own. The remaining tests cover
 * trimmed images, the lookups that log a missing name against the one that stays silent, and
 * descriptions or regions that have to be refused.
 */
#include "engine/assets/TextureAtlas.h"

#include "support/QuietLog.h"
#include "support/TextureNames.h"

namespace engine {
namespace {

// The entries are deliberately out of name order, with car_02 ahead of car, so results in file
// order would fail the prefix test.
constexpr const char* kXml = R"(<?xml version="1.0" encoding="utf-8"?>
<TextureAtlas imagePath="car.png">
  <SubTexture name="car_02" x="10" y="0" width="10" height="10"/>
  <SubTexture name="car" x="0" y="0" width="10" height="10"/>
  <SubTexture name="carb" x="20" y="0" width="10" height="10"/>
  <SubTexture name="car_01" x="30" y="0" width="10" height="10"/>
  <SubTexture name="car10" x="40" y="0" width="10" height="10"/>
  <SubTexture name="bus" x="50" y="0" width="10" height="10"/>
  <SubTexture name="적1_02" x="0" y="20" width="8" height="8"/>
  <SubTexture name="적1_01" x="10" y="20" width="8" height="8"/>
  <SubTexture name="적10_01" x="20" y="20" width="8" height="8"/>
  <SubTexture name="trimmed" x="4" y="40" width="12" height="14" frameX="-3" frameY="-5" frameWidth="20" frameHeight="24"/>
</TextureAtlas>)";

class Atlas : public testsupport::QuietLogTest {
 protected:
  void SetUp() override {
    // 64 x 64 is large enough for every region listed in the XML. Tests keep this pointer to
    // compare the sub-images' picture with it.
    picture = Texture::fromPixels(64, 64, std::vector<uint32_t>(64 * 64, 0xFFFFFFFF), "cars");
    atlas = TextureAtlas::fromXml(kXml, picture, "cars");
    ASSERT_TRUE(atlas);
  }
  std::shared_ptr<Texture> picture;
  std::shared_ptr<TextureAtlas> atlas;
};

TEST_F(Atlas, PrefixFetchIsInNameOrderAndIncludesTheExactName) {
  struct Case {
    std::string prefix;
    std::vector<std::string> expected;
  };
  // Names compare byte by byte, and '0' (0x30) is lower than '_' (0x5F), which is why 적10_01 comes
  // before 적1_01. Ending the prefix with the underscore keeps number 10 out of a search for number
  // 1.
  const Case cases[] = {
      // "car" is itself a sub-image and comes first; digits sort before '_' and letters.
      {"car", {"car", "car10", "car_01", "car_02", "carb"}},
      {"car_", {"car_01", "car_02"}},
      {"적1", {"적10_01", "적1_01", "적1_02"}},
      {"적1_", {"적1_01", "적1_02"}},
      {"bus", {"bus"}},
  };
  for (const Case& c : cases) {
    // Textures and names are fetched by separate calls that must agree, so that callers can pair
    // them by index.
    EXPECT_EQ(testsupport::textureNames(atlas->getTextures(c.prefix)), c.expected) << c.prefix;
    EXPECT_EQ(atlas->getNames(c.prefix), c.expected) << c.prefix;
  }
}

TEST_F(Atlas, SubImagesLieInTheirRegionOfTheSharedPicture) {
  auto t = atlas->getTexture("car_01");
  ASSERT_TRUE(t);
  // Compares pointers, not contents: the picture is shared and not copied.
  EXPECT_EQ(t->data(), picture->data());
  EXPECT_FLOAT_EQ(t->region().x, 30);
  EXPECT_FLOAT_EQ(t->region().y, 0);
  EXPECT_FLOAT_EQ(t->width(), 10);
  EXPECT_FALSE(t->trimmed());
}

TEST_F(Atlas, TrimFrameGivesTheUntrimmedSizeAndOffsets) {
  auto t = atlas->getTexture("trimmed");
  ASSERT_TRUE(t);
  // The negative frame offsets say where the stored part sits in the full image: 3 from the left
  // and 5 from the top. Its 12 columns fill 3 to 15 of 20, and its 14 rows fill 5 to 19 of 24. The
  // size reported is that of the full image, while the region keeps the stored 12 x 14.
  EXPECT_TRUE(t->trimmed());
  EXPECT_FLOAT_EQ(t->width(), 20);
  EXPECT_FLOAT_EQ(t->height(), 24);
  EXPECT_FLOAT_EQ(t->frame().x, -3);
  EXPECT_FLOAT_EQ(t->frame().y, -5);
  EXPECT_FLOAT_EQ(t->region().x, 4);
  EXPECT_FLOAT_EQ(t->region().y, 40);
  EXPECT_FLOAT_EQ(t->region().width, 12);
  EXPECT_FLOAT_EQ(t->region().height, 14);
}

TEST_F(Atlas, MissingNamesAreLoggedAndGiveNothing) {
  EXPECT_EQ(atlas->getTexture("truck"), nullptr);
  EXPECT_EQ(logged("missing texture truck"), 1u);
  EXPECT_TRUE(atlas->getTextures("truck").empty());
  // Each failed lookup adds a line, even for a name already reported, so the count rises to 2.
  EXPECT_EQ(logged("missing texture truck"), 2u);
  // The quiet lookup, for searches over several atlases, says nothing.
  EXPECT_EQ(atlas->findTexture("truck"), nullptr);
  EXPECT_EQ(logged("missing texture truck"), 2u);
}

TEST_F(Atlas, BadDescriptionsAreLoggedNotCrashed) {
  struct Case {
    const char* what;
    std::string xml;
  };
  const Case cases[] = {
      {"unclosed", "<TextureAtlas><SubTexture name=\"a\" x=\"0\""},
      {"wrong root", "<font><info face=\"x\"/></font>"},
      {"empty text", ""},
  };
  for (const Case& c : cases) {
    // The case's text doubles as the atlas name, so its own log line can be counted.
    const size_t before = logged(c.what);
    EXPECT_EQ(TextureAtlas::fromXml(c.xml, picture, c.what), nullptr) << c.what;
    EXPECT_EQ(logged(c.what), before + 1) << c.what;
  }
}

TEST_F(Atlas, SubImagesOutsideThePictureAreSkipped) {
  // The first sub-image fills the picture exactly, so touching the edge is allowed. The second
  // would end at 60 + 10 = 70, beyond 64, and is left out without costing the atlas its other
  // entries.
  auto a = TextureAtlas::fromXml(
      R"(<TextureAtlas><SubTexture name="in" x="0" y="0" width="64" height="64"/>
         <SubTexture name="out" x="60" y="0" width="10" height="10"/></TextureAtlas>)",
      picture, "overhang");
  ASSERT_TRUE(a);
  EXPECT_TRUE(a->findTexture("in"));
  EXPECT_FALSE(a->findTexture("out"));
  EXPECT_EQ(logged("sub-image out lies outside"), 1u);
}

}  // namespace
}  // namespace engine
