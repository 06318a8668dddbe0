// The item info panel: level, price, rate and range figures by item kind and level, the special
// skill, and where the upgrade button leads.
#include "GarageFixture.h"
#include "gachaMgr.h"
#include "objects/PlayerCar/Car1.h"
#include "objects/PlayerCar/CommonChar.h"
#include "screens/store/UpgradeShop.h"

namespace fw {
namespace {

// Checks the item info panel against state written straight into the shared managers and item
// records. The base fixture opens a garage first. A test then sets a level, an enchant or a record
// field, opens the panel through the first inventory page, and compares its texts and rows with
// the figures expected. State has to be in place before the panel is opened, so the table tests
// open it anew for each case. A derived fixture adds the upgrade wheel and a counter for the
// not-enough-coins window, to see where a press on the upgrade button ends up.
class ItemInfo : public GarageTest {
 protected:
  void SetUp() override {
    GarageTest::SetUp();
    openGarage();
  }
  // Opens the panel of `id` as a tap on its icon does.
  ItemInfoWindow& panel(int32_t id) {
    // The page is called directly and the bag is not searched, so a test can grant an item after
    // the garage has opened, or ask for an id that has no record.
    inventory().vecInventoryPage[0]->onPupupItemInfoWindow(id);
    return *inventory().vecInventoryPage[0]->m_iteminfoWindow;
  }
  static std::string valueOf(const ItemInfoWindow& w, const std::string& label) {
    for (const auto& row : w.rows)
      if (row.label == label) return row.value;
    // A text of its own keeps a missing row apart from a row whose value is empty.
    return "(no row)";
  }
  // Blanks the live record so that only the fields a test sets afterwards can produce rows or
  // skills. The item class is kept because the enchant price depends on it. The result refers to
  // the shared record itself, so writing to it changes what the next panel reads.
  static STRUCT_ITEM_LIST& clearedRecord(int32_t id) {
    STRUCT_ITEM_LIST& r = StageMgr::dic_itemInfo[id];
    STRUCT_ITEM_LIST bare;
    bare.itemID = id;
    bare.idx = r.idx;
    bare.itemClass = r.itemClass;
    bare.upgradeImg = r.upgradeImg;
    bare.invenImg = r.invenImg;
    r = bare;
    return r;
  }
};

TEST_F(ItemInfo, LevelAndPriceByKindAndLevel) {
  gachaMgr::itemGet(gachaMgr::driver, 201, 1);
  SubWeaponMgr::putInvenSubWeapon(5007);
  struct Case {
    const char* name;
    int32_t id;
    int32_t stored;  // gun level or stored enchant
    std::string shown;
    int32_t price;
    bool max;
  };
  // The shown level is the stored one plus 1. Prices fit a fifth added per step with the fraction
  // dropped each time: 500, 600, 720, 864, then 1036 for level 4. A sub-weapon runs one step
  // behind the others: stored 9 costs 4296, which a driver costs at 8, and its top is 10 where
  // drivers and cars stop at 9.
  const Case cases[] = {
      {"pistol level 0", 5000, 0, "1", 500, false},         {"pistol level 9", 5000, 9, "10", 2575, false},
      {"pistol level 10", 5000, 10, "11", 3090, true},      {"shotgun level 4", 5002, 4, "5", 1036, false},
      {"driver enchant 0", 201, 0, "1", 1000, false},       {"driver enchant 1", 201, 1, "2", 1200, false},
      {"driver enchant 8", 201, 8, "9", 4296, false},       {"driver enchant 9", 201, 9, "10", 5155, true},
      {"sub-weapon enchant 0", 5007, 0, "1", 1000, false},  {"sub-weapon enchant 1", 5007, 1, "2", 1000, false},
      {"sub-weapon enchant 9", 5007, 9, "10", 4296, false}, {"sub-weapon enchant 10", 5007, 10, "11", 5155, true},
      {"car enchant 0", 100, 0, "1", 1000, false},          {"car enchant 9", 100, 9, "10", 5155, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.id == 5000) common().price_CurLevel_PistolGun = c.stored;
    if (c.id == 5002) common().price_CurLevel_ShotGun = c.stored;
    if (c.id == 201) DriverStatMgr::g_arrMainDriverCharID[1].enchant = c.stored;
    if (c.id == 5007) SubWeaponMgr::setEnchant(5007, c.stored);
    if (c.id == 100) car().enchant = c.stored;
    const ItemInfoWindow& w = panel(c.id);
    ASSERT_TRUE(w.upgradeButton);
    EXPECT_EQ(w.priceText->text(), std::to_string(c.price));
    // At the top the level text is still filled in but hidden, and the max picture is there
    // instead.
    EXPECT_EQ(w.levelText->text(), c.shown);
    EXPECT_EQ(static_cast<bool>(w.maxImage), c.max);
    EXPECT_EQ(w.levelText->visible(), !c.max);
  }
}

TEST_F(ItemInfo, GunRatesShowWholeShotsAndTwoDecimals) {
  // The rate is 1000 divided by the interval, cut and not rounded: 1000 / 97 is 10.309 and reads
  // 10 and .30. It is capped at 30, so 33 gives 30 and .0 although the quotient is 30.30, and an
  // interval of 0 reads as the cap.
  const struct {
    int32_t interval;
    const char* whole;
    const char* decimals;
  } cases[] = {{150, "6", ".66"}, {97, "10", ".30"},  {100, "10", ".0"}, {33, "30", ".0"},
               {20, "30", ".0"},  {1050, "0", ".95"}, {0, "30", ".0"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.interval);
    const auto [whole, decimals] = ItemInfoWindow::rateTexts(c.interval);
    EXPECT_EQ(whole, c.whole);
    EXPECT_EQ(decimals, c.decimals);
  }
  const ItemInfoWindow& pistol = panel(5000);
  // The expected rate comes from the live stat, so the check holds whatever bonuses the profile
  // carries.
  const auto [whole, decimals] = ItemInfoWindow::rateTexts(LevelMgr::getStatPistolSpeed());
  EXPECT_EQ(valueOf(pistol, "upgrade_info_shotspeed"), whole + decimals);
  EXPECT_EQ(valueOf(pistol, "업그레이드 안내문구-파워="), std::to_string(LevelMgr::getStatPistol()));
  EXPECT_EQ(valueOf(panel(5001), "업그레이드 안내문구-파워="), std::to_string(LevelMgr::getStatGranade()));
  EXPECT_EQ(valueOf(panel(5001), "upgrade_info_shotspeed"), "(no row)");
}

TEST_F(ItemInfo, RangesOfCoinsCapacityAndGrenades) {
  // A coin pet at enchant number 3; a driver carrying a coin bonus reads the first entry.
  gachaMgr::itemGet(gachaMgr::pet, 403, 1);
  PatStatMgr::g_vecPetInvenID[1].enchant = 2;
  ASSERT_EQ(PatStatMgr::getPetEnchantNum(403), 3);
  EXPECT_EQ(valueOf(panel(403), "업그레이드 안내문구-펫 코인지원+"), "3 ~ 4");
  clearedRecord(200).coinGetPlus = 2;
  EXPECT_EQ(valueOf(panel(200), "업그레이드 안내문구-펫 코인지원+"), "2 ~ 2");

  // With the car at enchant 0 the low end is the record's own figure and the high end is a fifth
  // more, fraction dropped: 157 gives 188.4, shown as 188.
  const struct {
    int32_t loadage;
    const char* range;
  } capacity[] = {{150, "150 ~ 180"}, {157, "157 ~ 188"}};
  car().enchant = 0;
  for (const auto& c : capacity) {
    SCOPED_TRACE(c.loadage);
    StageMgr::dic_itemInfo[100].coinLoadage = c.loadage;
    EXPECT_EQ(valueOf(panel(100), "싣을 수 있는 돈"), c.range);
  }

  SubWeaponMgr::putInvenSubWeapon(5009);
  // The high end is the stored enchant plus 1; the low end climbs more slowly, reaching only 1 at
  // stored 3.
  for (const auto& [stored, range] : {std::pair{0, "0 ~ 1"}, std::pair{3, "1 ~ 4"}}) {
    SubWeaponMgr::setEnchant(5009, stored);
    EXPECT_EQ(valueOf(panel(5009), "설명-서브수류탄"), range);
  }
}

// A skill of 2 at enchant 3 reads 8, which fits 2 times 4. The same sum at enchant 9 would give
// 20, yet 25 is expected, so the top enchant does not follow the lower steps.
TEST_F(ItemInfo, TheLastSpecialSkillWinsWithTheCarsEnchant) {
  const struct {
    const char* name;
    void (*set)(STRUCT_ITEM_LIST&);
    int32_t enchant;
    const char* label;
    const char* value;
  } cases[] = {
      {"pistol critical at 3", [](STRUCT_ITEM_LIST& r) { r.pistolCritical = 2; }, 3, "권총크리티컬up", "8"},
      {"pistol critical at the top", [](STRUCT_ITEM_LIST& r) { r.pistolCritical = 2; }, 9, "권총크리티컬up", "25"},
      {"grenade boxes at 2", [](STRUCT_ITEM_LIST& r) { r.granadeitemboxUp = 3; }, 2, "수류탄 등장up", "39"},
      {"grenade boxes at the top", [](STRUCT_ITEM_LIST& r) { r.granadeitemboxUp = 3; }, 9, "수류탄 등장up", "70"},
      {"several: the last one",
       [](STRUCT_ITEM_LIST& r) {
         // The order of these assignments does not matter, since the panel sees only the finished
         // record; which skill counts as last is the panel's own order.
         r.coinGetEasySkill = 1;
         r.pistolCritical = 2;
         r.makeCoinAttack = 3;
       },
       1, "명중시 코인up", "4"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Without the clearing, a skill set by an earlier case would stay in the record and could win
    // over the one under test.
    c.set(clearedRecord(100));
    car().enchant = c.enchant;
    const ItemInfoWindow& w = panel(100);
    EXPECT_EQ(w.specialSkill, c.label);
    EXPECT_EQ(w.specialValue, c.value);
  }
}

TEST_F(ItemInfo, AnEnchantRowStandsInWhenNoStatRowShowsANumber) {
  gachaMgr::itemGet(gachaMgr::pet, 404, 1);
  PatStatMgr::g_vecPetInvenID[1].enchant = 4;
  clearedRecord(404).energyUp = 3;
  const ItemInfoWindow& w = panel(404);
  ASSERT_EQ(w.rows.size(), 1u) << "a pet's fuel is no stat row";
  EXPECT_EQ(w.rows[0].label, "업그레이드 안내문구-연료+");
  // This is the stored enchant 4 plus 1, not the 3 written to the record.
  EXPECT_EQ(w.rows[0].value, "5");
  // The boosts and a slot without a record show only the frame.
  for (const int32_t id : {10000, 0, 777}) {
    // Id 0 is what the lock slots of a page hold. The pet's full panel was open just before, so a
    // row or button left over from it would show up here.
    const ItemInfoWindow& bare = panel(id);
    EXPECT_FALSE(bare.upgradeButton) << id;
    EXPECT_TRUE(bare.rows.empty()) << id;
    EXPECT_EQ(bare.numChildren(), 1) << id;
  }
}

class Upgrade : public ItemInfo {
 protected:
  void SetUp() override {
    // The base goes first because it creates the stage that the shop is added to.
    ItemInfo::SetUp();
    upgradeShop = std::make_shared<UpgradeShop>();
    stage->addChild(upgradeShop);
    upgradeShop->setVisible(false);
    upgradeShop->curRulletNumber = -1;  // no wheel shown yet
    // The callback holds this fixture; the garage's TearDown empties the window hooks, so it does
    // not outlive the test.
    Store::windows.notEnoughCoins = [this] { ++noCoinWindows; };
  }
  void TearDown() override {
    Assets::inUpgradeShop.reset();
    upgradeShop.reset();
    ItemInfo::TearDown();
  }
  std::shared_ptr<UpgradeShop> upgradeShop;
  int noCoinWindows = 0;
};

TEST_F(Upgrade, TheButtonOpensTheWheelOrAsksForCoins) {
  gachaMgr::itemGet(gachaMgr::driver, 201, 1);
  struct Case {
    const char* name;
    int32_t id;
    int32_t stored;
    int32_t coins;
    int wheel;  // kind opened, -1 none
    bool noCoins;
  };
  // Having exactly the price is enough: 500 opens the wheel and 499 does not. At the top level a
  // player short of coins still gets the coin window, while one with enough gets nothing, so the
  // coins are checked before the top is.
  const Case cases[] = {
      {"pistol with its price", 5000, 0, 500, 4, false},  {"pistol short by one", 5000, 0, 499, -1, true},
      {"pistol at the top", 5000, 10, 5000, -1, false},   {"pistol at the top, short", 5000, 10, 100, -1, true},
      {"driver with its price", 201, 2, 1440, 6, false},  {"driver at the top", 201, 9, 9000, -1, false},
      {"driver at the top, short", 201, 9, 10, -1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    upgradeShop->curRulletNumber = -1;
    noCoinWindows = 0;
    // Opening the wheel hides the garage, so it is shown again before each case.
    store->setVisible(true);
    common().price_CurLevel_PistolGun = c.id == 5000 ? c.stored : 0;
    DriverStatMgr::g_arrMainDriverCharID[1].enchant = c.stored;
    LevelMgr::g_CashMoney = c.coins;
    ItemInfoWindow& w = panel(c.id);
    w.onTriggerUpgrade();
    EXPECT_EQ(upgradeShop->curRulletNumber, c.wheel);
    EXPECT_EQ(store->visible(), c.wheel < 0);
    EXPECT_EQ(noCoinWindows, c.noCoins ? 1 : 0);
    EXPECT_EQ(LevelMgr::g_CashMoney, c.coins) << "the wheel takes the coins, not the panel";
    if (c.wheel == 6) {
      EXPECT_TRUE(w.upgradeButton) << "the panel draws itself again";
    }
  }
}

TEST_F(Upgrade, AnItemWithoutAnEnchantPriceIsNotForSale) {
  gachaMgr::itemGet(gachaMgr::driver, 201, 1);
  // No enchant price exists for this class, and the panel shows -1. Even 0 coins are more than
  // that, so a plain comparison with the price would let the press through; the log line shows
  // that it was turned away for another reason.
  StageMgr::dic_itemInfo[201].itemClass = 9;
  LevelMgr::g_CashMoney = 0;
  ItemInfoWindow& w = panel(201);
  EXPECT_EQ(w.priceText->text(), "-1");
  w.onTriggerUpgrade();
  EXPECT_EQ(upgradeShop->curRulletNumber, -1);
  EXPECT_EQ(noCoinWindows, 0);
  EXPECT_TRUE(store->visible());
  EXPECT_EQ(engine::Log::countContaining("not for sale"), 1u);
}

TEST_F(Upgrade, GuestsCannotUpgrade) {
  LevelMgr::g_isGuestPlay = true;
  // Far more coins than any price in the tables above, so a lack of coins cannot be what stops the
  // press.
  LevelMgr::g_CashMoney = 99999;
  panel(5000).onTriggerUpgrade();
  EXPECT_EQ(upgradeShop->curRulletNumber, -1);
  EXPECT_TRUE(store->visible());
}

}  // namespace
}  // namespace fw
