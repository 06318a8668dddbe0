// The pack catalogue: each pack once, its names, and the rules that pick a pack from a number or a locale.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "AssetResource/AssetPackCatalogue.h"
#include "AssetResource/AssetPacks.h"

namespace fw {
namespace {

// The second member of the result of insert() is false for a duplicate, so each insertion doubles
// as the uniqueness check. Looking every pack up by both keys then proves that the lookups return
// the same object and not an equal copy.
TEST(Catalogue, EveryPackHasItsOwnClassAndNameAndOnlyTheStageBackgroundsLackAnAtlas) {
  std::set<std::string_view> classes, names;
  for (const AssetPack* p : AssetPackCatalogue::all()) {
    EXPECT_TRUE(classes.insert(p->className).second) << p->className;
    EXPECT_TRUE(names.insert(p->name).second) << p->name;
    // The prefix matches the numbered backgrounds such as Bg101, but not BgInfinite, which is
    // therefore expected to have an atlas.
    const bool stageBackground = p->className.starts_with("Bg1");
    EXPECT_EQ(p->atlas, !stageBackground) << p->className;
    // Only a pack with an atlas has an XML name, built from its pack name and not its class name.
    EXPECT_EQ(p->xmlName(), stageBackground ? "" : std::string(p->name) + "_xml");
    EXPECT_EQ(AssetPackCatalogue::byClassName(p->className), p);
    EXPECT_EQ(AssetPackCatalogue::byName(p->name), p);
  }
  EXPECT_EQ(AssetResource::Car01.path(), "car/Car01");
  EXPECT_EQ(AssetResource::EmbededAssets_InGame.path(), "EmbededAssets_InGame");
  // Class name, path and pack name are separate values. This pack's path follows the class while
  // its name is quite different, and enemy010 drops a zero in its name, so one cannot be derived
  // from another.
  EXPECT_EQ(AssetResource::EmbededAssets_InGame.name, "bg_road2");
  EXPECT_EQ(AssetResource::enemy010.name, "enemy10");
  EXPECT_EQ(AssetPackCatalogue::byClassName("Car16"), nullptr);
}

// One call of a catalogue rule with its expected result. std::function gives the rules one common
// type, so a single test body can serve them all.
struct NumberCase {
  const char* rule;
  std::function<const AssetPack*(int32_t)> pick;
  int32_t number;
  const char* expected;  // class name, or null: nothing to queue
};

// GoogleTest finds this overload through the argument's namespace and uses it to print the
// parameter, so a failure shows the rule and number instead of raw bytes.
void PrintTo(const NumberCase& c, std::ostream* os) { *os << c.rule << "(" << c.number << ")"; }

class NumberRules : public ::testing::TestWithParam<NumberCase> {};

TEST_P(NumberRules, PickTheirPackOrNothing) {
  const NumberCase& c = GetParam();
  const AssetPack* p = c.pick(c.number);
  if (c.expected == nullptr) {
    // The message is built only when the check fails, that is when p is not null, so reading
    // className here does not touch a null pointer.
    EXPECT_EQ(p, nullptr) << c.rule << "(" << c.number << ") gave " << p->className;
  } else {
    // Must be a fatal check, because the next line dereferences p.
    ASSERT_NE(p, nullptr) << c.rule << "(" << c.number << ")";
    EXPECT_EQ(p->className, c.expected) << c.rule << "(" << c.number << ")";
  }
}

const auto bg = AssetPackCatalogue::background;
const auto mon = AssetPackCatalogue::monster;
const auto car = AssetPackCatalogue::car;
const auto popup = AssetPackCatalogue::popupCar;
const auto pat = AssetPackCatalogue::pat;
const auto map = AssetPackCatalogue::stageMap;

// The numbers sit on both sides of each range's ends, where an off-by-one would show. Monsters
// have three separate ranges: 2 to 10, 101 to 120 and 1001 to 1020. Cars start at 100, so 100
// gives Car01 and 114 gives Car15; popup cars use the same numbering but stop at 111, which gives
// Car12.
INSTANTIATE_TEST_SUITE_P(
    Catalogue, NumberRules,
    ::testing::Values(NumberCase{"background", bg, 0, nullptr}, NumberCase{"background", bg, 1, "Bg101"},
                      NumberCase{"background", bg, 9, "Bg109"}, NumberCase{"background", bg, 15, "Bg115"},
                      NumberCase{"background", bg, 20, "Bg120"}, NumberCase{"background", bg, 21, "BgInfinite"},
                      NumberCase{"background", bg, 22, nullptr}, NumberCase{"background", bg, -1, nullptr},
                      NumberCase{"monster", mon, 0, nullptr}, NumberCase{"monster", mon, 1, nullptr},
                      NumberCase{"monster", mon, 2, "enemy02"}, NumberCase{"monster", mon, 9, "enemy09"},
                      NumberCase{"monster", mon, 10, "enemy010"}, NumberCase{"monster", mon, 11, nullptr},
                      NumberCase{"monster", mon, 100, nullptr}, NumberCase{"monster", mon, 101, "Boss101"},
                      NumberCase{"monster", mon, 120, "Boss120"}, NumberCase{"monster", mon, 121, nullptr},
                      NumberCase{"monster", mon, 1000, nullptr}, NumberCase{"monster", mon, 1001, "Boss1001"},
                      NumberCase{"monster", mon, 1020, "Boss1020"}, NumberCase{"monster", mon, 1021, nullptr},
                      NumberCase{"car", car, 99, nullptr}, NumberCase{"car", car, 100, "Car01"},
                      NumberCase{"car", car, 111, "Car12"}, NumberCase{"car", car, 112, "Car13"},
                      NumberCase{"car", car, 114, "Car15"}, NumberCase{"car", car, 115, nullptr},
                      NumberCase{"popupCar", popup, 99, nullptr}, NumberCase{"popupCar", popup, 100, "Car01"},
                      NumberCase{"popupCar", popup, 111, "Car12"}, NumberCase{"popupCar", popup, 112, nullptr},
                      NumberCase{"popupCar", popup, 114, nullptr}, NumberCase{"pat", pat, 0, nullptr},
                      NumberCase{"pat", pat, 1, "Pat01"}, NumberCase{"pat", pat, 10, "Pat10"},
                      NumberCase{"pat", pat, 11, nullptr}, NumberCase{"stageMap", map, -1, nullptr},
                      NumberCase{"stageMap", map, 0, "Stagemap1"}, NumberCase{"stageMap", map, 1, "Stagemap2"},
                      NumberCase{"stageMap", map, 2, nullptr}));

// The locale has to match in full: "ko" without a region falls back to English just as an unknown
// or empty locale does. Both Chinese locales zh-TW and zh-HK share the Taiwan pack. Japanese and
// Chinese have their own main pack but take the English item explanations.
TEST(Catalogue, LocalesFallBackToEnglishAndTheItemExplanationsHaveOnlyKoreanAndEnglish) {
  struct Case {
    const char* locale;
    const char* pack;
    const char* explain;
  };
  for (const Case& c : {Case{"ko-KR", "korea", "itemExplain_ko"}, Case{"ja-JP", "japan", "itemExplain_en"},
                        Case{"en-US", "english", "itemExplain_en"}, Case{"zh-CN", "china", "itemExplain_en"},
                        Case{"zh-TW", "taiwan", "itemExplain_en"}, Case{"zh-HK", "taiwan", "itemExplain_en"},
                        Case{"fr-FR", "english", "itemExplain_en"}, Case{"ko", "english", "itemExplain_en"},
                        Case{"", "english", "itemExplain_en"}}) {
    EXPECT_EQ(AssetPackCatalogue::locale(c.locale).name, c.pack) << c.locale;
    EXPECT_EQ(AssetPackCatalogue::itemExplain(c.locale).name, c.explain) << c.locale;
  }
}

// There is no invalid page number: zero and negative values also give the second pack instead of
// failing.
TEST(Catalogue, TermsPageOneIsTheFirstAndEveryOtherPageTheSecond) {
  EXPECT_EQ(AssetPackCatalogue::provision(1).name, "provision1");
  for (int page : {0, 2, -1, 7}) EXPECT_EQ(AssetPackCatalogue::provision(page).name, "provision2") << page;
}

// The line is level / 10 + 1 in whole numbers, so 9 gives 1, 10 gives 2 and 149 gives 14 + 1 = 15.
// The endless flag overrides the level: 160 would otherwise give 17, and 0 would give 1, but both
// become 21, the number for which background() returns BgInfinite.
TEST(Catalogue, StageLinesCountTenWavesAndTheEndlessStageIsLine21) {
  struct Case {
    int32_t level;
    bool infinite;
    int32_t line;
  };
  for (const Case& c : {Case{0, false, 1}, Case{9, false, 1}, Case{10, false, 2}, Case{149, false, 15},
                        Case{150, false, 16}, Case{160, true, 21}, Case{0, true, 21}}) {
    EXPECT_EQ(AssetPackCatalogue::stageLine(c.level, c.infinite), c.line) << c.level << " " << c.infinite;
  }
  // Bank stages end at wave 149, so their lines pick Bg101 to Bg115 and never Bg116 to Bg120.
  EXPECT_EQ(AssetPackCatalogue::background(AssetPackCatalogue::stageLine(149, false))->className, "Bg115");
}

}  // namespace
}  // namespace fw
