/*
 * Draws one item's stats and sells enchant steps for it. Drawing starts when the sprite reaches
 * the stage: drawGame looks the item up in StageMgr::dic_itemInfo, adds a line for each bonus
 * through addStatLine and then the enchant parts for cars, drivers, assistants and pets. The
 * button checks the price against current values, charges, raises the enchant and redraws by
 * calling destroy before drawGame, because built_ blocks a second draw. The store and the parent
 * sheet are told afterwards.
 */
#include "screens/store/playerStatWindow/itemStatInfo.h"

#include <string>

#include "Assets.h"
#include "CarMgr.h"
#include "LevelMgr.h"
#include "StageMgr.h"
#include "gachaMgr.h"
#include "objects/DriverStat/DriverStatMgr.h"
#include "objects/PatStat/PatStatMgr.h"
#include "objects/PlayerCar/Car1.h"
#include "screens/WindowParts.h"
#include "screens/store/Store.h"
#include "screens/store/playerStatWindow/layOutSlide.h"

namespace fw {

namespace {
// The hundreds digit of an id decides its kind, with both ends included: 199 is a car and 200 a
// driver.
bool isCar(int32_t id) { return id >= 100 && id <= 199; }
bool isDriver(int32_t id) { return id >= 200 && id <= 299; }
bool isAssist(int32_t id) { return id >= 300 && id <= 399; }
bool isPet(int32_t id) { return id >= 400 && id <= 499; }
}  // namespace

itemStatInfo::itemStatInfo(int32_t itemID, layOutSlide* refLayOutSlide)
    : m_itemID(itemID), parentLayOutSlide(refLayOutSlide) {
  addEventListener(engine::Event::ADDED_TO_STAGE, this, &itemStatInfo::onAdded);
}

void itemStatInfo::onAdded() {
  removeEventListener(engine::Event::ADDED_TO_STAGE, this, &itemStatInfo::onAdded);
  drawGame();
}

int32_t itemStatInfo::enchantNumber(int32_t id) {
  // For a car the id only selects this branch: the number is that of the currently selected car,
  // whichever car id was passed, and -1 when none is selected.
  if (isCar(id)) return CarMgr::curSelectCar ? CarMgr::curSelectCar->getEnchant() : -1;
  if (isDriver(id)) return DriverStatMgr::getMainDriverEnchantNum(id);
  if (isAssist(id)) return DriverStatMgr::getAssistDriverEnchantNum(id);
  if (isPet(id)) return PatStatMgr::getPetEnchantNum(id);
  return 0;
}

bool itemStatInfo::canEnchant(int32_t itemID, int32_t enchantNum, int32_t price) {
  // Coins equal to the price are enough: 500 coins cover a price of 500 but not 501. A negative
  // price means the item has none and is refused first.
  if (price < 0 || LevelMgr::g_CashMoney < price) return false;
  // The upper bound is inclusive, so a number equal to MAX_ITEM_ENCHANT_LV still passes.
  if (enchantNum < 0 || enchantNum > CarMgr::MAX_ITEM_ENCHANT_LV) return false;
  // Only an owned car, driver, assistant or pet can be raised; the no-pet entry never is.
  return (isCar(itemID) || isDriver(itemID) || isAssist(itemID) || isPet(itemID)) && itemID != NO_PET;
}

void itemStatInfo::addStatLine(const char* icon, int32_t value) {
  // The line's place comes from the number of lines already there: the first is at 0, the third at
  // 40. The four vectors grow together, so one index means the same line in each.
  const float y = LINE_DIST * static_cast<float>(vecStat.size());
  auto picture = parts::image(*Assets::mAssetPlayerStatMgr, icon, 50, y);
  auto plus = parts::image(*Assets::mAssetMgr, "plus", 70, y);
  auto text = parts::text({70, 50, Assets::getCoinNumberFont()->name(), 24, 0xFFFFFF}, std::to_string(value), 95, y);
  for (const std::shared_ptr<engine::DisplayObject>& o :
       {std::static_pointer_cast<engine::DisplayObject>(picture), std::static_pointer_cast<engine::DisplayObject>(plus),
        std::static_pointer_cast<engine::DisplayObject>(text)})
    addChild(o);
  vecStat.push_back(picture);
  vecStatPlus.push_back(plus);
  vecStatText.push_back(text);
  vecStatNum.push_back(value);
}

void itemStatInfo::drawGame() {
  // This return and the two below leave built_ false, so a later call can still draw the item.
  if (built_ || m_itemID == 0) return;
  const auto found = StageMgr::dic_itemInfo.find(m_itemID);
  if (found == StageMgr::dic_itemInfo.end()) return;
  const STRUCT_ITEM_LIST& info = found->second;
  const std::string picture = STRUCT_ITEM_LIST::text(info.statImg);
  if (picture == "null") return;
  built_ = true;
  const AssetPackManager& stat = *Assets::mAssetPlayerStatMgr;

  bt_enchant = parts::button(stat, "강화버튼", -10, 0);
  bt_enchant->setVisible(false);
  bt_enchant->addEventListener(engine::Event::TRIGGERED, this, &itemStatInfo::button_enchantTrigger);
  addChild(bt_enchant);
  const bool car = isCar(m_itemID), pet = isPet(m_itemID);
  const bool hasEnchant = car || isDriver(m_itemID) || isAssist(m_itemID) || pet;
  // -1 stands both for an item that is not owned and for a kind without enchants; the hasEnchant
  // test further down separates the two.
  m_enchantNum = hasEnchant ? enchantNumber(m_itemID) : -1;
  if (!car) {
    iconChar = parts::image(stat, picture, -85, 0);
    addChild(iconChar);
  }

  if (info.pistolPowerUp != 0) addStatLine("아이콘-피스톨", info.pistolPowerUp);
  if (info.granadePowerUp != 0) addStatLine("아이콘-수류탄", info.granadePowerUp);
  if (info.shotgunPowerUp != 0) addStatLine("아이콘-샷건", info.shotgunPowerUp);
  if (info.machinegunPowerUp != 0) addStatLine("아이콘-머신건", info.machinegunPowerUp);
  // Bullet power shares the pistol picture, so an item with both bonuses shows two lines with the
  // same icon. Pets are left out here, and their bullet power can appear as the enchant icon
  // instead.
  if (info.bulletPowerUp != 0 && !pet) addStatLine("아이콘-피스톨", info.bulletPowerUp);
  // An item that is not owned counts as 0 here, so its energy line shows the base value and is not
  // lowered by -1.
  const int32_t e = m_enchantNum < 0 ? 0 : m_enchantNum;
  if ((info.energyUp != 0 || info.enchantHp != 0) && !pet) {
    // The enchant share is added to the base: a driver with energyUp 10, enchantHp 5 and number 3
    // shows 10 + 3 * 5 = 25. Cars use the common ENCHANT_HP_UP step in place of their own
    // enchantHp.
    int32_t energy = info.energyUp;
    if (car) energy += e * CarMgr::ENCHANT_HP_UP;
    if (isDriver(m_itemID) || isAssist(m_itemID)) energy += e * info.enchantHp;
    addStatLine("아이콘-에너지", energy);
  } else if (car && e != 0) {
    addStatLine("아이콘-에너지", info.energyUp + e * CarMgr::ENCHANT_HP_UP);
  }
  if (info.expGetPlus != 0) addStatLine("enchantAddExp", info.expGetPlus);
  if (info.coinGetPlus != 0) addStatLine("상세창 코인 아이콘", info.coinGetPlus);

  // There is room for one ability picture. The tests run in order and a later match replaces an
  // earlier one, so bulletSpeedSkill wins over both others.
  const char* ability = nullptr;
  if (info.coinGetEasySkill != 0) ability = "특수능력-코인자석카2";
  if (info.damagePerSec != 0) ability = "특수능력-불꽃레이서2";
  if (info.bulletSpeedSkill != 0) ability = "특수능력-노랑슈퍼카2";
  if (ability) {
    specialSkillInfo = parts::image(stat, ability, 30, 35);
    addChild(specialSkillInfo);
  }

  // Other kinds stop here, with the button still hidden as it was created.
  if (!hasEnchant) return;
  if (info.enchantGranadePower != 0 || info.enchantAddExp != 0) {
    m_enchantPlus = parts::image(*Assets::mAssetMgr, "plus", 78, 0);
    addChild(m_enchantPlus);
  }
  m_enchantText =
      parts::text({70, 50, Assets::getSpinFont()->name(), 30, 0xFFFFFF}, std::to_string(m_enchantNum), 58, 16);
  bt_enchant->addChild(m_enchantText);
  m_enchantVal =
      parts::text({70, 50, Assets::getCoinNumberFont()->name(), 24, 0xFFFFFF}, std::to_string(m_enchantNum), 100, 0);
  addChild(m_enchantVal);
  const char* icon = nullptr;
  // An item whose enchant raises energy gets no icon, as the gain is already in its energy line.
  // For the rest the first bonus that is not 0 decides, so grenade power comes before experience.
  if (info.enchantHp == 0) {
    if (info.enchantGranadePower != 0)
      icon = "아이콘-수류탄";
    else if (info.enchantAddExp != 0)
      icon = "상세창 exp 아이콘";
    else if (info.enchantShotgunSpeed != 0)
      icon = "enchantShotgunSpeed";
    else if (info.enchantMachinegunSpeed != 0)
      icon = "enchantMachinegunSpeed";
    else if (info.enchantPistolSpeed != 0)
      icon = "enchantPistolSpeed";
    else if (info.bulletPowerUp != 0)
      icon = "bulletPowerUp";
    else if (pet && info.energyUp != 0)
      icon = "energyUp";
  }
  if (icon) {
    m_enchantImg = parts::image(stat, icon, 58, 0);
    addChild(m_enchantImg);
  }
  const bool owned = m_enchantNum >= 0;
  // Without ownership no price is asked for, as the enchant number would be -1.
  const int32_t price = owned ? DriverStatMgr::getEnchantPrice(m_enchantNum, info.itemClass) : -1;
  // The no-pet entry has nothing to raise and a class without a price is not for sale: no button.
  bt_enchant->setVisible(owned && m_itemID != NO_PET && price >= 0);
  if (m_enchantPlus) m_enchantPlus->setVisible(owned);
  m_enchantText->setVisible(owned);
  if (m_enchantImg) m_enchantImg->setVisible(owned);
  // The value belongs beside the icon and stays hidden when no icon was chosen.
  m_enchantVal->setVisible(owned && m_enchantImg != nullptr);
  m_enchantPrice = parts::text({70, 50, Assets::getSpinFont()->name(), 30, 0xFFFFFF}, "", 50, 32);
  // An owned item without a price gets a negative number as its text, but the text is a child of
  // the button and is hidden with it.
  if (owned) m_enchantPrice->setText(std::to_string(price));
  bt_enchant->addChild(m_enchantPrice);
}

void itemStatInfo::button_enchantTrigger() {
  const auto found = StageMgr::dic_itemInfo.find(m_itemID);
  if (found == StageMgr::dic_itemInfo.end()) return;
  // The number is read again and not taken from m_enchantNum, so the price and the checks follow
  // the enchant at the time of the press.
  const int32_t e = enchantNumber(m_itemID);
  const int32_t price = DriverStatMgr::getEnchantPrice(e, found->second.itemClass);
  // Everything is checked before the coins are taken.
  if (!canEnchant(m_itemID, e, price)) return;
  LevelMgr::g_CashMoney -= price;
  Assets::playSound("buySelect");
  gachaMgr::itemEnchantUp(gachaMgr::getItemType(m_itemID), m_itemID, 1);
  // destroy has to come between this and drawGame: it clears built_ and the line vectors, so the
  // new lines start at 0 again with the raised enchant.
  destroy();
  drawGame();
  if (Assets::inStore) Assets::inStore->updatePriceText();
  if (parentLayOutSlide) parentLayOutSlide->updatePlayerStat();
}

void itemStatInfo::destroy() {
  parts::drop(m_enchantPrice);
  parts::drop(m_enchantText);
  parts::drop(m_enchantVal);
  parts::drop(m_enchantImg);
  parts::drop(m_enchantPlus);
  parts::drop(bt_enchant);
  parts::drop(iconChar);
  // Only these two vectors share an element type; the text fields need a loop of their own.
  for (auto* list : {&vecStat, &vecStatPlus}) {
    for (auto& o : *list) o->removeFromParent(true);
    list->clear();
  }
  for (auto& t : vecStatText) t->removeFromParent(true);
  vecStatText.clear();
  vecStatNum.clear();
  parts::drop(specialSkillInfo);
  m_enchantNum = -1;
  // With the flag cleared, the same object can be drawn again.
  built_ = false;
}

}  // namespace fw
