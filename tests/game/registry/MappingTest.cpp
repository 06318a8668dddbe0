// The registry's mapping operations queue the right pack on the right manager, or nothing.
#include <functional>

#include "AssetResource/AssetPackCatalogue.h"
#include "RegistryFixture.h"

namespace fw::registrytest {
namespace {

// One registry call with the manager and pack it should reach. The manager is named by a string
// and looked up while the test runs, so the table holds no pointer into the registry.
struct MappingCase {
  const char* op;
  std::function<void(int32_t)> call;
  int32_t arg;
  const char* manager;
  const char* pack;  // pack name, or null: nothing is queued anywhere
};

void PrintTo(const MappingCase& c, std::ostream* os) { *os << c.op << "(" << c.arg << ")"; }

// Registry is already a test fixture, so the parameter comes in through WithParamInterface;
// TestWithParam would bring in a second Test base.
class Mapping : public Registry, public ::testing::WithParamInterface<MappingCase> {};

// First checks the queue length of every manager, so a pack sent to the wrong place fails even if
// the right one got it too. Then it loads the target and looks for the pack's texture, which
// proves that the queued item was the expected pack and not just some pack.
TEST_P(Mapping, QueuesItsPackOnItsManagerOnly) {
  const MappingCase& c = GetParam();
  c.call(c.arg);
  for (auto& [name, m] : managers()) {
    const bool target = c.pack != nullptr && name == c.manager;
    EXPECT_EQ(m->numQueuedAssets(), target ? 1u : 0u) << name;
  }
  // With nothing queued there is no manager to load, and the null name must not reach the lookup
  // below.
  if (c.pack == nullptr) return;
  AssetPackManager* m = nullptr;
  for (auto& [name, mgr] : managers())
    if (name == c.manager) m = mgr;
  load(*m);
  const AssetPack* pack = AssetPackCatalogue::byName(c.pack);
  ASSERT_NE(pack, nullptr);
  // A pack with an atlas is found by the name of its packed layer, and one without an atlas, such
  // as bg101, by its plain pack name.
  EXPECT_TRUE(m->hasTexture(pack->atlas ? packLayer(c.pack) : std::string(c.pack)));
  EXPECT_EQ(logged("missing texture"), 0u);
}

const auto bg = Assets::prepareBackGroundTexture;
const auto mon = Assets::prepareMonsterTexture;
const auto car = Assets::prepareCarTexture;
const auto popup = Assets::prepareCarPopupTexture;
const auto map = Assets::prepareStageMapTexture;
// These operations take no number, so a lambda accepts and ignores one to fit the common call
// type.
const auto inGame = [](int32_t) { Assets::prepareInGameTexture(); };
const auto logo = [](int32_t) { Assets::prepareLogoTexture(); };
// The table carries only integers, so 1 stands for true and 0 for false.
const auto store = [](int32_t load) { Assets::prepareStoreSound(load != 0); };

// Unlike the catalogue's table, which expects class names, this one expects pack names: monster 10
// is enemy10 here and enemy010 there. The empty manager name in the null rows is never used,
// because a null pack already rules out every target.
INSTANTIATE_TEST_SUITE_P(
    Registry, Mapping,
    ::testing::Values(
        MappingCase{"background", bg, 0, "", nullptr}, MappingCase{"background", bg, 1, "mAssetMonMgr", "bg101"},
        MappingCase{"background", bg, 15, "mAssetMonMgr", "bg115"},
        MappingCase{"background", bg, 20, "mAssetMonMgr", "bg120"},
        MappingCase{"background", bg, 21, "mAssetMonMgr", "bg_infinite"},
        MappingCase{"background", bg, 22, "", nullptr}, MappingCase{"monster", mon, 1, "", nullptr},
        MappingCase{"monster", mon, 2, "mAssetMonMgr", "enemy2"},
        MappingCase{"monster", mon, 10, "mAssetMonMgr", "enemy10"}, MappingCase{"monster", mon, 11, "", nullptr},
        MappingCase{"monster", mon, 120, "mAssetMonMgr", "boss120"}, MappingCase{"monster", mon, 121, "", nullptr},
        MappingCase{"monster", mon, 1001, "mAssetMonMgr", "boss1001"}, MappingCase{"monster", mon, 1021, "", nullptr},
        MappingCase{"car", car, 99, "", nullptr}, MappingCase{"car", car, 100, "mAssetCarMgr", "car01"},
        MappingCase{"car", car, 112, "mAssetCarMgr", "car13"}, MappingCase{"car", car, 114, "mAssetCarMgr", "car15"},
        MappingCase{"car", car, 115, "", nullptr}, MappingCase{"popupCar", popup, 100, "mAssetPopupCarMgr", "car01"},
        MappingCase{"popupCar", popup, 111, "mAssetPopupCarMgr", "car12"},
        MappingCase{"popupCar", popup, 112, "", nullptr}, MappingCase{"popupCar", popup, 114, "", nullptr},
        MappingCase{"stageMap", map, -1, "", nullptr}, MappingCase{"stageMap", map, 0, "mAssetStageMap", "stagemap1"},
        MappingCase{"stageMap", map, 1, "mAssetStageMap", "stagemap2"}, MappingCase{"stageMap", map, 2, "", nullptr},
        MappingCase{"inGame", inGame, 0, "mAssetMgr", "bg_road2"}, MappingCase{"logo", logo, 0, "mAssetLogo", "logo"},
        MappingCase{"storeSound", store, 1, "mAssetTitleMenuMgr", "titlemenu"},
        MappingCase{"storeSound", store, 0, "", nullptr}));

// Recording and queueing are separate: all five types are recorded, but 1 and 999 have no pack.
// The queue therefore holds 5, 5 and 101, which makes three entries.
TEST_F(Registry, EveryMonsterTypeIsRecordedInOrderEvenWithoutAPackAndTwiceWhenQueuedTwice) {
  for (int32_t type : {1, 5, 5, 999, 101}) Assets::prepareMonsterTexture(type);
  EXPECT_EQ(Assets::vecCreateMonType, (std::vector<int32_t>{1, 5, 5, 999, 101}));
  // Type 5 twice queues its pack twice; the manager ends up with one atlas under its name.
  EXPECT_EQ(Assets::mAssetMonMgr->numQueuedAssets(), 3u);
  load(*Assets::mAssetMonMgr);
  EXPECT_NE(Assets::mAssetMonMgr->getTextureAtlas("enemy5"), nullptr);
  EXPECT_NE(Assets::mAssetMonMgr->getTextureAtlas("boss101"), nullptr);
}

// Car numbers are 99 above the number in the pack name, so 105 is car06, 111 is car12 and 112 is
// car13. The checks follow the unload calls with no frame run in between, which is what shows that
// the release is immediate.
TEST_F(Registry, UnloadingACarDropsItsPackAtOnceUpToCar111) {
  for (int32_t id : {105, 111, 112}) {
    Assets::prepareCarTexture(id);
    Assets::prepareCarPopupTexture(id);
  }
  load(*Assets::mAssetCarMgr);
  load(*Assets::mAssetPopupCarMgr);
  for (int32_t id : {105, 111, 112}) {
    Assets::unloadCarTexture(id);
    Assets::unloadCarPopupTexture(id);
  }
  EXPECT_EQ(Assets::mAssetCarMgr->getTextureAtlas("car06"), nullptr);
  EXPECT_EQ(Assets::mAssetCarMgr->getTextureAtlas("car12"), nullptr);
  EXPECT_EQ(Assets::mAssetPopupCarMgr->getTextureAtlas("car06"), nullptr);
  // Car 112 has no release mapping: its pack stays until the manager is emptied.
  EXPECT_NE(Assets::mAssetCarMgr->getTextureAtlas("car13"), nullptr);
  // Null for another reason than the two cars above: popup cars stop at 111, so number 112 was
  // never queued on this manager.
  EXPECT_EQ(Assets::mAssetPopupCarMgr->getTextureAtlas("car13"), nullptr);
}

// A missing name yields a usable object of width 0 with no pixel data, not null, so callers can go
// on drawing. The log line is written once for each name, however often it is asked for.
TEST_F(Registry, AManagerAskedForANameNoPackHoldsLogsOnceAndYieldsAnEmptyImage) {
  Assets::prepareCarTexture(100);
  load(*Assets::mAssetCarMgr);
  const auto missing = Assets::mAssetCarMgr->getTexture("manager-missing-name");
  const auto again = Assets::mAssetCarMgr->getTexture("manager-missing-name");
  ASSERT_NE(missing, nullptr);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(missing->width(), 0);
  EXPECT_EQ(missing->data(), nullptr);
  EXPECT_EQ(logged("missing texture manager-missing-name"), 1u);
  const auto frames = Assets::mAssetCarMgr->getTextures("manager-missing-prefix");
  // A prefix that matches nothing still gives one frame, so code that takes the first element
  // finds one.
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_NE(frames[0], nullptr);
  Assets::mAssetCarMgr->getTextures("manager-missing-prefix");
  EXPECT_EQ(logged("missing texture manager-missing-prefix"), 1u);
  // A name the pack holds comes with its pixels and no line.
  EXPECT_NE(Assets::mAssetCarMgr->getTexture(packLayer("car01"))->data(), nullptr);
  // getTextures matches by prefix, and two textures of this pack start with "car01/".
  EXPECT_EQ(Assets::mAssetCarMgr->getTextures("car01/").size(), 2u);
  EXPECT_EQ(logged("missing texture car01"), 0u);
}

}  // namespace
}  // namespace fw::registrytest
