// The car's layers: the draw order of the models that differ, the looks a run starts with, the
// store-mode bounce and teardown, and a run whose current car is missing from the garage.
#include "RunFixture.h"
#include "engine/display/Image.h"
#include "engine/display/MovieClip.h"
#include "engine/display/TextField.h"
#include "engine/util/Log.h"
#include "objects/PlayerCar/CommonChar.h"

namespace fw {
namespace {

// One row of the stacking table: a car and a pet go in, and the flags say how the layers must end
// up. The car id picks the model through its catalogue index plus one, so 106 has index 6 and is
// model 7.
struct StackCase {
  const char* name;
  int32_t carID;
  int32_t pet;          // catalogue index of the pet riding, 0 none
  // Checked against both the bright and the dark front tyre, so the normal look and the tunnel
  // look must agree.
  bool tyreOverBonnet;  // the front tyre is drawn in front of the bonnet
  // Being placed and being shown are separate: a sign without a parent can still have its own
  // visible flag set, as the row for car 103 expects.
  bool taxiPlaced;      // the taxi sign is on the car
  bool taxiShown;
  bool wideTyres;
};

class Stacking : public RunTest, public ::testing::WithParamInterface<StackCase> {};

TEST_P(Stacking, ModelsStackTheirQuirks) {
  const StackCase& k = GetParam();
  // Registers item 401 under catalogue index 1, the index the pet row selects. Both lines precede
  // startRun because the test checks the look a run starts with.
  addItem(401, 1);
  common().m_curPatNum = k.pet;
  startRun(k.carID);
  const Car1& c = car();
  // A higher child index is drawn later and so lies in front.
  EXPECT_EQ(indexIn(c.mv_car_tire_bright) > indexIn(c.car_bonnet_bright), k.tyreOverBonnet);
  EXPECT_EQ(indexIn(c.car_tire_dark) > indexIn(c.car_bonnet_bright), k.tyreOverBonnet);
  // These four checks form one chain that holds for every row: back tyre, interior, driver,
  // bonnet, headlight, from back to front.
  EXPECT_LT(indexIn(c.mv_car_tire_bright_back), indexIn(c.car_in_bright));
  EXPECT_LT(indexIn(c.car_in_bright), indexIn(c.car_char_bright));
  EXPECT_LT(indexIn(c.car_char_bright), indexIn(c.car_bonnet_bright));
  EXPECT_LT(indexIn(c.car_bonnet_bright), indexIn(c.car_light_bright));
  // In a run the layers are children of the hero and not of the car object, so the hero is the
  // parent to compare with.
  EXPECT_EQ(c.car_taxi_bright->parent() == hero.get(), k.taxiPlaced);
  EXPECT_EQ(c.car_taxi_bright->visible(), k.taxiShown);
  EXPECT_EQ(c.PatLayer->visible(), k.pet != 0);
  EXPECT_EQ(c.mv_car_tire_Big->visible(), k.wideTyres);
  EXPECT_EQ(c.mv_car_tire_Big_back->visible(), k.wideTyres);
  EXPECT_EQ(c.mv_car_tire_bright->visible(), !k.wideTyres);
  // The money bag is never drawn in a run.
  EXPECT_EQ(c.car_moneybag_bright->parent(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Cases, Stacking,
                         ::testing::Values(StackCase{"model1", 100, 0, false, true, true, false},
                                           StackCase{"model1WithPet", 100, 1, false, true, false, false},
                                           StackCase{"model7", 106, 0, true, false, false, false},
                                           StackCase{"model2", 101, 0, false, false, false, false},
                                           // Car 103 runs on wide tyres whatever model its record names.
                                           StackCase{"car103", 103, 0, false, false, true, true},
                                           StackCase{"model4OtherId", 104, 0, false, false, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RunTest, Car103KeepsWideTyresWhateverItsModel) {
  // Changed before startRun, because the model is worked out while the car is set up. The id stays
  // 103, which shows that the id and not the model brings the wide tyres.
  StageMgr::dic_itemInfo[103].idx = 8;  // model 9, which has tyres of its own
  startRun(103);
  EXPECT_EQ(car()._nType, 9);
  EXPECT_TRUE(car().mv_car_tire_Big->visible());
  EXPECT_FALSE(car().mv_car_tire_bright->visible());
}

// A store preview stacks its layers inside the car itself, by a path separate from the run's.
// Model 1 follows model 7 as the contrast: its tyre stays behind the bonnet and its taxi sign is
// placed.
TEST_F(RunTest, StoreStackOfModelSevenDrawsItsFrontTyreOverTheBonnet) {
  for (const int32_t model : {7, 1}) {
    Assets::mAssetCarMgr->purge();
    // Turns the model back into its car id: 7 gives 106 and 1 gives 100.
    Assets::prepareCarTexture(99 + model);
    bool done = false;
    // The load advances with the frame hooks, so they are pumped for up to ten frames until the
    // reported ratio reaches 1. The sprites are built after that, as they need the loaded
    // textures.
    Assets::mAssetCarMgr->loadQueue([&](double r) { done = r >= 1; });
    for (int i = 0; i < 10 && !done; ++i) engine::FrameHooks::runAll(1000.0 / 60.0);
    auto preview = std::make_shared<Car1>(model);
    preview->initSprite(CarMgr::curCommonCarData);
    preview->addLayer();
    EXPECT_EQ(preview->getChildIndex(preview->mv_car_tire_bright.get()) >
                  preview->getChildIndex(preview->car_bonnet_bright.get()),
              model == 7);
    EXPECT_EQ(preview->car_taxi_bright->parent() == preview.get(), model == 1);
    EXPECT_FLOAT_EQ(preview->PatLayer->y(), -22);
    // Moves the pet from its stacking height of -22 up to -32.
    preview->initPos();
    EXPECT_FLOAT_EQ(preview->PatLayer->y(), -32);
    preview->delLayer();
    preview->removeCarSprite();
    preview->storeDel();
  }
}

TEST_F(RunTest, StoreBounceReturnsEveryLayerAfterSixFrames) {
  startRun();
  Car1& c = car();
  // Puts the layers into the car itself, as the store does, so the child indices below are asked
  // of the car and not of the hero.
  c.addLayer();
  c.checkSkinFromRepair();
  c.storeInit();
  EXPECT_EQ(c.getChildIndex(c.img_carGroundShadow.get()), c.numChildren() - 1);
  // The resting heights are read after storeInit, so the bounce is measured from where the store
  // left each layer.
  const float bonnet = c.car_bonnet_bright->y(), light = c.car_light_bright->y(), taxi = c.car_taxi_bright->y();
  float deepest = 0;
  for (int i = 0; i < 6; ++i) {
    c.updateShake();
    // Up is negative, so the minimum keeps the highest lift of the headlight.
    deepest = std::min(deepest, c.car_light_bright->y() - light);
  }
  EXPECT_FLOAT_EQ(deepest, -4);
  EXPECT_FLOAT_EQ(c.car_bonnet_bright->y(), bonnet);
  EXPECT_FLOAT_EQ(c.car_light_bright->y(), light);
  EXPECT_FLOAT_EQ(c.car_taxi_bright->y(), taxi);
  c.updateShake();  // the next bounce starts with a still frame
  EXPECT_FLOAT_EQ(c.car_light_bright->y(), light);
}

TEST_F(RunTest, TeardownTwiceOrInAnyOrderEndsEmptyAndKeepsTheSharedFaces) {
  startRun();
  Car1& c = car();
  // A second owner keeps the driver's face alive after the car lets go of its pointer, so its
  // parent can still be read at the end.
  const auto face = common().car_char_bright;
  c.storeDel();
  c.delLayer();
  c.removeCarSprite();
  // The repeated calls meet a car that is already empty, so each teardown step has to cope with
  // finding nothing left.
  c.delLayer();
  c.storeDel();
  EXPECT_FALSE(c.built());
  EXPECT_FALSE(c.bodyBuilt());
  EXPECT_EQ(c.car_char_bright, nullptr);
  ASSERT_NE(face, nullptr);
  EXPECT_EQ(face->parent(), nullptr);
}

TEST_F(RunTest, TheSameCarTwiceIsRebuiltWithFullHpAndTheSameStack) {
  startRun();
  // Holding the old bonnet keeps its address in use, so the rebuilt one cannot compare equal by
  // chance.
  const auto firstBonnet = car().car_bonnet_bright;
  const int children = hero->numChildren();
  // HP and position are moved off their starting values so that the second start has something to
  // reset.
  hero->setHP(3);
  hero->setX(200);
  startRun();
  EXPECT_NE(car().car_bonnet_bright, firstBonnet);
  // An equal count shows that the first run's layers were taken off before the new ones went on.
  EXPECT_EQ(hero->numChildren(), children);
  EXPECT_EQ(hero->getHP(), 50);
  EXPECT_EQ(LevelMgr::m_PlayerHp, 50);
  EXPECT_FLOAT_EQ(hero->x(), 160);
  EXPECT_NEAR(hero->y(), 480 / 2.22, 1e-4);
  EXPECT_NEAR(Assets::HeroY, 480 / 2.22, 1e-4);
}

TEST_F(RunTest, ARunWhoseCarIsNotInTheGarageDrivesTheFirstCarInstead) {
  CarMgr::vecCars[0]->carID = 0;
  CarMgr::vecCars[2]->carID = 106;
  CarMgr::g_curCarID = 113;  // owned by no slot
  // Called directly because startRun would write the id into slot 1 and so make the car owned.
  hero->initCharInfo();
  for (int i = 0; i < 10 && !hero->_textloadComplete; ++i) engine::FrameHooks::runAll(1000.0 / 60.0);
  EXPECT_TRUE(hero->_textloadComplete);
  EXPECT_EQ(CarMgr::curSelectCar, CarMgr::vecCars[2]);
  EXPECT_EQ(CarMgr::g_curCarID, 106);
  EXPECT_EQ(car()._nType, 7);
  EXPECT_EQ(engine::Log::countContaining("current car not in the garage"), 1u);
}

TEST_F(RunTest, BeforeTheCarHasLoadedFramesMoveNothing) {
  startRun();
  // Starts a load and clears the ready flag, which stays down until the frame hooks run.
  hero->initCharInfo();  // the next run's load has not been pumped yet
  EXPECT_FALSE(hero->_textloadComplete);
  hero->setX(200);
  hero->move(0);
  hero->onJump(false);
  hero->move(0);
  EXPECT_TRUE(hero->getJumpState());
  EXPECT_FLOAT_EQ(hero->x(), 200);
}

TEST_F(RunTest, GarageSlotsOutsideTheRosterAreRefused) {
  startRun();
  const auto before = CarMgr::curSelectCar;
  // One index past the top and one below zero, so both ends of the range are tried.
  hero->changeCar(15);
  hero->changeCar(-1);
  EXPECT_EQ(CarMgr::curSelectCar, before);
  EXPECT_TRUE(car().built());
}

TEST_F(RunTest, TunnelLookHidesTheBodyAndShakesOffEveryBombAndTheWayOutRestoresTheDamage) {
  startRun();
  // The damage comes before the tunnel, so that leaving it has a broken look to bring back.
  hero->setCarBroken();
  hero->onTurnelIn(true);
  EXPECT_FALSE(car().car_bonnet_broken->visible());
  EXPECT_FALSE(car().car_bonnet_bright->visible());
  EXPECT_TRUE(car().car_bonnet_dark->visible());
  EXPECT_FALSE(car().mv_car_tire_bright->visible());
  for (int i = 0; i < Hero::C4_SLOTS; ++i) {
    EXPECT_EQ(hero->C4BombShake[static_cast<size_t>(i)], 8);
    EXPECT_EQ(hero->C4BombGoldStillShake[static_cast<size_t>(i)], 8);
  }
  // Off centre on purpose: at 160 bonnet and taxi sign both have no shift and could not be told
  // apart. At 70 px off, shares of 0.15 and 0.06 put them near 10.5 and 4.2.
  hero->setX(230);
  frames(3);
  // The bright layers are hidden here but keep moving, and the dark ones must match them.
  EXPECT_FLOAT_EQ(car().car_bonnet_dark->x(), car().car_bonnet_bright->x());
  EXPECT_FLOAT_EQ(car().car_tire_dark->y(), car().mv_car_tire_bright->y());
  // In the tunnel the pet rides over the bonnet, not over the taxi sign.
  EXPECT_FLOAT_EQ(car().PatLayer->x(), car().car_bonnet_bright->x());
  EXPECT_FLOAT_EQ(car().PatLayer->y(), car().car_bonnet_bright->y() - 22);
  EXPECT_NE(car().PatLayer->x(), car().car_taxi_bright->x());
  hero->onTurnelIn(false);
  EXPECT_FALSE(car().car_bonnet_dark->visible());
  EXPECT_TRUE(car().car_bonnet_broken->visible());
  EXPECT_TRUE(hero->effect_brokenSmoke->visible());
  EXPECT_EQ(hero->getDestroyLevel(), 1);
}

}  // namespace
}  // namespace fw

namespace fw {
namespace {

struct HaulCase {
  int32_t haul;
  bool shown;
  int frame;
};

class CoinBag : public RunTest, public ::testing::WithParamInterface<HaulCase> {};

TEST_P(CoinBag, TheBagOverTheCarShowsTheRunsHaul) {
  StageMgr::g_coinLoadage = GetParam().haul;
  startRun();
  ASSERT_GE(car().mv_coinloadage->numFrames(), 4);
  EXPECT_EQ(car().mv_coinloadage->visible(), GetParam().shown);
  // The frame matters only while the bag shows, so the 0 in the row for haul 5 is never compared.
  if (GetParam().shown) {
    EXPECT_EQ(car().mv_coinloadage->currentFrame(), GetParam().frame);
  }
  // The text is written even when the bag is hidden.
  EXPECT_EQ(car().text_coinLoadage->text(), std::to_string(GetParam().haul));
}

// The rows sit on the edges: 5 hides the bag and 6 shows it, 100 is still frame 0 and 101 is frame
// 1, 200 is frame 3 and 201 is back on frame 0.
INSTANTIATE_TEST_SUITE_P(Cases, CoinBag,
                         ::testing::Values(HaulCase{5, false, 0}, HaulCase{6, true, 0}, HaulCase{100, true, 0},
                                           HaulCase{101, true, 1}, HaulCase{160, true, 2}, HaulCase{200, true, 3},
                                           HaulCase{201, true, 0}),
                         [](const auto& info) { return "haul" + std::to_string(info.param.haul); });

TEST_F(RunTest, CrewSkinsArePlacedOnlyForSlotsOtherThanTheFirst) {
  for (const int32_t slot : {0, 2}) {
    LevelMgr::g_curMainDriverIdx = slot;
    LevelMgr::g_curAsistCharIdx = slot;
    startRun();
    ASSERT_NE(car().cur_char_mainSkin, nullptr);
    // The skin is chosen for slot 0 as well; only adding it to the hero is skipped.
    EXPECT_EQ(car().cur_char_mainSkin, common().vec_char_MainSkin[static_cast<size_t>(slot)]);
    EXPECT_EQ(car().cur_char_mainSkin->parent() == hero.get(), slot != 0) << slot;
    EXPECT_EQ(car().cur_char_asistSkin->parent() == hero.get(), slot != 0) << slot;
  }
}

}  // namespace
}  // namespace fw
