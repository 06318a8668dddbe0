// The player-stat sheet's item row, built from catalogue records: its stat lines in order one
// 20 px line apart, the energy line with the enchant's share for a driver and a car; and the
// garage's refresh asking the server to link a kept guest account.
#include <string>
#include <vector>

#include "CarMgr.h"
#include "LevelMgr.h"
#include "StageMgr.h"
#include "engine/display/Image.h"
#include "engine/display/TextField.h"
#include "game/social/SocialFixture.h"
#include "objects/DriverStat/DriverStatMgr.h"
#include "objects/PlayerCar/Car1.h"
#include "screens/store/playerStatWindow/itemStatInfo.h"
#include "socketNetwork/ProtocolOnResult.h"

namespace fw {
namespace {

// Edits catalogue records in place, checks the item rows built from them, and counts the link
// requests a garage refresh puts in the send stack. A row test calls bare() for a zeroed record,
// sets the few fields it cares about, builds the row and compares its lines. The records are
// static and outlive a test, so bare() keeps a copy in saved_ and TearDown writes the copies back
// before the base fixture goes.
class StatRowTest : public SocialTest {
 protected:
  void TearDown() override {
    for (auto& [id, record] : saved_) StageMgr::dic_itemInfo[id] = record;
    SocialTest::TearDown();
  }
  // The record of `id` with its stat fields zeroed, for a row to read; restored at the end.
  STRUCT_ITEM_LIST& bare(int32_t id) {
    auto& r = StageMgr::dic_itemInfo.at(id);
    // Only the first call for an id keeps a copy. The driver test calls this three times for 201,
    // and a later copy would save the zeroed record as the original.
    if (!saved_.count(id)) saved_[id] = r;
    r.pistolPowerUp = r.granadePowerUp = r.shotgunPowerUp = r.machinegunPowerUp = r.bulletPowerUp = 0;
    r.energyUp = r.enchantHp = r.expGetPlus = r.coinGetPlus = 0;
    return r;
  }
  struct Line {
    const char* icon;
    int32_t value;
  };
  void expectLines(const itemStatInfo& row, const std::vector<Line>& lines) {
    // A failed assert leaves only this helper, which is enough to keep the loop from indexing past
    // the end of vecStat.
    ASSERT_EQ(row.vecStat.size(), lines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(row.vecStat[i]->texture(), Assets::mAssetPlayerStatMgr->getTexture(lines[i].icon));
      EXPECT_FLOAT_EQ(row.vecStat[i]->y(), 20.0F * static_cast<float>(i));
      EXPECT_FLOAT_EQ(row.vecStatText[i]->y(), 20.0F * static_cast<float>(i));
      EXPECT_EQ(row.vecStatText[i]->text(), std::to_string(lines[i].value));
    }
  }
  std::shared_ptr<itemStatInfo> row(int32_t id) {
    auto r = std::make_shared<itemStatInfo>(id);
    stage->addChild(r);
    return r;
  }
  std::map<int32_t, STRUCT_ITEM_LIST> saved_;
};

TEST_F(StatRowTest, ADriversLinesComeInTheirOrderAndItsEnergyCountsTheEnchant) {
  const int32_t driver = 201;
  ASSERT_TRUE(StageMgr::dic_itemInfo.count(driver));
  DriverStatMgr::g_arrMainDriverCharID.push_back({});
  DriverStatMgr::g_arrMainDriverCharID.back().id = driver;
  DriverStatMgr::g_arrMainDriverCharID.back().enchant = 2;  // enchant number 3
  ASSERT_EQ(itemStatInfo::enchantNumber(driver), 3);
  struct Row {
    const char* name;
    int32_t pistol, coin, energy, enchantHp;
    std::vector<Line> lines;
  };
  // The driver's enchant number is 3, so the energy line reads 5 + 2 * 3 = 11, or 0 + 2 * 3 = 6
  // without energy of its own. With both fields at zero there is no energy line.
  const Row rows[] = {
      {"pistol and coins", 4, 2, 0, 0, {{"아이콘-피스톨", 4}, {"상세창 코인 아이콘", 2}}},
      {"energy 5 with 2 a number", 0, 0, 5, 2, {{"아이콘-에너지", 11}}},
      {"energy from the enchant alone", 0, 0, 0, 2, {{"아이콘-에너지", 6}}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    auto& record = bare(driver);
    record.pistolPowerUp = r.pistol;
    record.coinGetPlus = r.coin;
    record.energyUp = r.energy;
    record.enchantHp = r.enchantHp;
    const auto built = row(driver);
    expectLines(*built, r.lines);
    built->destroy();
    built->removeFromParent();
  }
}

TEST_F(StatRowTest, ACarsEnergyLineIsSixANumberAndAbsentAtNumberZero) {
  if (!CarMgr::curSelectCar) CarMgr::curSelectCar = CarMgr::vecCars.at(0);
  Car1& car = *CarMgr::curSelectCar;
  const int32_t id = car.carID;
  const int32_t savedEnchant = car.enchant;
  struct Row {
    int32_t enchantIndex;  // 0-based; the number is one more
    int32_t energy;
    std::vector<Line> lines;
  };
  // Index 1 is number 2, so the line reads 12 alone and 17 with the record's 5. Index -1 is number
  // 0, which leaves the plain 5, or no line when the record has no energy either.
  const Row rows[] = {
      {1, 0, {{"아이콘-에너지", 12}}}, {-1, 0, {}}, {1, 5, {{"아이콘-에너지", 17}}}, {-1, 5, {{"아이콘-에너지", 5}}}};
  for (const Row& r : rows) {
    SCOPED_TRACE(::testing::Message() << r.enchantIndex << " " << r.energy);
    car.enchant = r.enchantIndex;
    // bare() zeroes enchantHp too, so the six a number cannot come from the record.
    bare(id).energyUp = r.energy;
    const auto built = row(id);
    EXPECT_EQ(built->iconChar, nullptr) << "a car row has no item picture";
    expectLines(*built, r.lines);
    built->destroy();
    built->removeFromParent();
  }
  car.enchant = savedEnchant;
}

TEST_F(StatRowTest, EveryGarageRefreshAsksToLinkAKeptGuestIdOfSixOrMoreCharacters) {
  openGarage();
  struct Row {
    const char* guest;
    int linkRequests;
  };
  for (const Row r : {Row{"t12345", 2}, Row{"t1234567890", 2}, Row{"t1234", 0}, Row{"", 0}}) {
    SCOPED_TRACE(r.guest);
    LevelMgr::g_guestUDID = r.guest;
    // Drops what opening the garage or the case before left queued.
    takeQueued();
    int links = 0;
    // Nothing here answers the first request, so the id is still kept and the second refresh asks
    // again: two requests for six characters or more, none for five.
    for (int refresh = 0; refresh < 2; ++refresh) {
      store->initSkill();
      for (const auto& q : takeQueued())
        links += q.protocolNum == ProtocolOnResult::PN_ApplicationBroker_ChangeAccount ? 1 : 0;
    }
    EXPECT_EQ(links, r.linkRequests);
  }
  LevelMgr::g_guestUDID.clear();
}

}  // namespace
}  // namespace fw
