#include "screens/store/StoreInventory/ItemInfoWindow.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "AssetResource/AssetPackManager.h"
#include "Assets.h"
#include "CarMgr.h"
#include "LevelMgr.h"
#include "StageMgr.h"
#include "engine/assets/BitmapFont.h"
#include "engine/sound/Sound.h"
#include "engine/util/Log.h"
#include "gachaMgr.h"
#include "objects/DriverStat/DriverStatMgr.h"
#include "objects/PatStat/PatStatMgr.h"
#include "objects/PlayerCar/Car1.h"
#include "objects/PlayerCar/CommonChar.h"
#include "objects/PlayerCar/Pat.h"
#include "objects/SubWeapon/SubWeaponMgr.h"
#include "screens/store/Store.h"
#include "screens/store/gacha/itemExplainSlide.h"

namespace fw {

namespace {

// The panel's rows stand 20 px apart: their numbers are drawn small enough not to touch.
constexpr float kRowTextSize = 16;
// A range's numbers stand on either side of the tilde's mark in a row that ends at the upgrade
// button: three digits each fit at this size.
constexpr float kRangeTextSize = 13;
// The tilde picture draws its mark this far right of its centre.
constexpr float kTildeMarkOffset = 7;
// The rate's boxes on their centres: the whole number ends at x 50 and the decimals, which carry
// their own point, start at 52, so the two read as one number.
constexpr float kWholeBoxWidth = 74;
constexpr float kDecimalsBoxWidth = 76;
// The board holds three stat rows at their places; more stand evenly between these lines.
constexpr int32_t kRowsOnTheBoard = 3;
constexpr float kFirstRowY = -30, kLastRowY = 26;
// A text's box is this many times its letters' size tall.
constexpr float kBoxPerLetterSize = 30.0f / 16.0f;
// The power value starts at x 40, above the whole shots of the rate.
constexpr float kPowerBoxWidth = 60;

constexpr bool LOCALE = true;
constexpr bool TITLE = false;
constexpr const char* POWER = "업그레이드 안내문구-파워=";
constexpr const char* GRENADE_POWER = "업그레이드 안내문구-수류탄파워+";
constexpr const char* FUEL = "업그레이드 안내문구-연료+";
constexpr const char* EXP = "upgrade_info_exp+";
constexpr const char* COIN_TILDE = "돈적재량 ~";

bool isGun(int32_t id) { return id >= 5000 && id <= 5003; }
bool isBoost(int32_t id) { return id >= 10000 && id <= 10003; }

std::string num(int32_t v) { return std::to_string(v); }

}  // namespace

ItemInfoWindow::ItemInfoWindow(int32_t itemid) : m_itemid(itemid) {
  const auto it = StageMgr::dic_itemInfo.find(itemid);
  if (it != StageMgr::dic_itemInfo.end()) m_stItemInfo = &it->second;
  addEventListener(engine::Event::ADDED_TO_STAGE, this, &ItemInfoWindow::onAddedToStage);
}

void ItemInfoWindow::onAddedToStage() {
  removeEventListener(engine::Event::ADDED_TO_STAGE, this, &ItemInfoWindow::onAddedToStage);
  if (!drawn_) drawGame();
}

int32_t ItemInfoWindow::levelValue(int32_t itemid) {
  const auto& common = CarMgr::curCommonCarData;
  switch (itemid) {
    case 5000:
      return common ? common->price_CurLevel_PistolGun + 1 : 1;
    case 5001:
      return common ? common->price_CurLevel_Granade + 1 : 1;
    case 5002:
      return common ? common->price_CurLevel_ShotGun + 1 : 1;
    case 5003:
      return common ? common->price_CurLevel_MachineGun + 1 : 1;
    default:
      break;
  }
  switch (gachaMgr::getItemType(itemid)) {
    case gachaMgr::car:
      return CarMgr::curSelectCar ? CarMgr::curSelectCar->getEnchant() : 0;
    case gachaMgr::assist:
      return DriverStatMgr::getAssistDriverEnchantNum(itemid);
    case gachaMgr::driver:
      return DriverStatMgr::getMainDriverEnchantNum(itemid);
    case gachaMgr::pet:
      return PatStatMgr::getPetEnchantNum(itemid);
    case gachaMgr::subWeapon:
      return SubWeaponMgr::getEnchant(itemid);
    default:
      return 0;
  }
}

int32_t ItemInfoWindow::upgradePrice(int32_t itemid, int32_t value, const STRUCT_ITEM_LIST* record) {
  if (isGun(itemid)) {
    const auto& table = LevelMgr::g_arrRulletPrice;
    if (table.empty() || !CarMgr::curCommonCarData) return -1;
    const int32_t level = std::clamp(CarMgr::getGunSkillStat(itemid), 0, static_cast<int32_t>(table.size()) - 1);
    return table[static_cast<size_t>(level)];
  }
  return DriverStatMgr::getEnchantPrice(value, record ? record->itemClass : 0);
}

bool ItemInfoWindow::atTop(int32_t itemid, int32_t value) {
  return isGun(itemid) ? value > CommonChar::MAX_GUN_STAT : value > CarMgr::MAX_ITEM_ENCHANT_LV;
}

std::pair<std::string, std::string> ItemInfoWindow::rateTexts(int32_t intervalMs) {
  double r = intervalMs > 0 ? 1000.0 / intervalMs : 30.0;
  r = std::min(r, 30.0);
  char buffer[64];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, r, std::chars_format::fixed).ptr;
  const std::string shortest(buffer, end);
  // A whole rate reads "10.0", as the stat sheet writes it, not "10." with nothing after its point.
  std::string decimals = ".";
  if (const size_t dot = shortest.find('.'); dot != std::string::npos) decimals += shortest.substr(dot + 1, 2);
  if (decimals.size() == 1) decimals += '0';
  return {num(static_cast<int32_t>(std::floor(r))), decimals};
}

std::shared_ptr<engine::Image> ItemInfoWindow::addPicture(bool locale, const std::string& name, float x, float y,
                                                          bool centred) {
  const auto& pack = locale ? Assets::mAssetsGlobal : Assets::mAssetTitleMenuMgr;
  auto picture = std::make_shared<engine::Image>(pack->getTexture(name));
  if (centred) Assets::setCenterImage(picture.get());
  picture->setX(x);
  picture->setY(y);
  addChild(picture);
  return picture;
}

std::shared_ptr<engine::TextField> ItemInfoWindow::addText(const std::string& text, float x, float y, float size,
                                                           engine::HAlign align, float width) {
  // The box grows with the letters, so the digits' middle stays at (x, y) whatever their size.
  auto field = std::make_shared<engine::TextField>(width, size * kBoxPerLetterSize, text, Assets::getStatFont()->name(),
                                                   size, 0xffffff);
  // The box is centred on (x, y); the alignment places the words inside it.
  Assets::setCenterText(field.get());
  field->setHAlign(align);
  field->setX(x);
  field->setY(y);
  addChild(field);
  return field;
}

void ItemInfoWindow::addRow(bool locale, const std::string& label, const std::string& value, int32_t i) {
  const float shift = label == EXP ? -20.0f : 0.0f;
  addPicture(locale, label, -5 + shift, -18.0f + 20.0f * static_cast<float>(i));
  if (!value.empty()) addText(value, 57, -15.0f + 20.0f * static_cast<float>(i), kRowTextSize);
  rows.push_back({label, value});
}

void ItemInfoWindow::drawGame() {
  drawn_ = true;
  addPicture(TITLE, "업그레이드 창", 0, 0);
  const STRUCT_ITEM_LIST* record = isBoost(m_itemid) ? nullptr : m_stItemInfo;
  if (record) addPicture(TITLE, STRUCT_ITEM_LIST::text(record->upgradeImg), -100, 0);

  const int32_t type = gachaMgr::getItemType(m_itemid);
  const bool car = type == gachaMgr::car, pet = type == gachaMgr::pet, sub = type == gachaMgr::subWeapon;
  m_curEnchantNum = levelValue(m_itemid);
  const int32_t shownLevel = sub ? m_curEnchantNum + 1 : m_curEnchantNum;

  if (isGun(m_itemid)) {
    // The gun rows' labels stand with their top left corner at their place; each value is written
    // on its label's line.
    if (m_itemid == 5001) {
      addPicture(LOCALE, POWER, -70, -20, false);
      rows.push_back({POWER, num(LevelMgr::getStatGranade())});
      addText(rows.back().value, 70, -8, kRowTextSize + 2, engine::HAlign::Left, kPowerBoxWidth);
    } else {
      const int32_t power = m_itemid == 5000   ? LevelMgr::getStatPistol()
                            : m_itemid == 5002 ? LevelMgr::getStatShotgun()
                                               : LevelMgr::getStatMachinegun();
      const int32_t interval = m_itemid == 5000   ? LevelMgr::getStatPistolSpeed()
                               : m_itemid == 5002 ? LevelMgr::getStatShotgunSpeed()
                                                  : LevelMgr::getStatMachinegunSpeed();
      addPicture(LOCALE, POWER, -70, -20, false);
      rows.push_back({POWER, num(power)});
      addText(rows.back().value, 70, -8, kRowTextSize + 2, engine::HAlign::Left, kPowerBoxWidth);
      addPicture(LOCALE, "upgrade_info_shotspeed", -70, 0, false);
      const auto [whole, decimals] = rateTexts(interval);
      addText(whole, 13, 12, kRowTextSize, engine::HAlign::Right, kWholeBoxWidth);
      // The decimals carry the number's point: the dot keeps its place between the two texts and
      // is not shown, so the rate reads with one point.
      addPicture(TITLE, "statdot", 52, 20)->setVisible(false);
      addText(decimals, 90, 12, kRowTextSize, engine::HAlign::Left, kDecimalsBoxWidth);
      rows.push_back({"upgrade_info_shotspeed", whole + decimals});
    }
  }
  if (!record) return;

  // Stat rows: one per field the record carries. The children each row adds begin at rowStart.
  int32_t i = 0;
  int32_t numbered = 0;
  std::vector<int> rowStart;
  auto statRow = [&](bool locale, const char* label, const std::string& value) {
    rowStart.push_back(numChildren());
    addRow(locale, label, value, i++);
    if (!value.empty()) ++numbered;
  };
  if (record->pistolPowerUp != 0) statRow(TITLE, POWER, num(record->pistolPowerUp));
  if (record->granadePowerUp != 0 && !car)
    statRow(LOCALE, GRENADE_POWER, num(DriverStatMgr::getGranadePowerStat(m_itemid)));
  if (record->shotgunPowerUp != 0) statRow(TITLE, POWER, num(record->shotgunPowerUp));
  if (record->machinegunPowerUp != 0) statRow(TITLE, POWER, num(record->machinegunPowerUp));
  if (record->bulletPowerUp != 0) statRow(LOCALE, "업그레이드 안내문구-펫 파워지원+", num(record->bulletPowerUp));
  if ((record->energyUp != 0 || record->enchantHp != 0) && !car && !pet)
    statRow(LOCALE, FUEL, num(DriverStatMgr::getLoadageStat(m_itemid)));
  if (record->expGetPlus != 0) statRow(TITLE, EXP, num(record->expGetPlus));
  if (record->coinGetPlus != 0) {
    // Only pets have an enchant number here; every other item reads the first entry.
    const size_t e = static_cast<size_t>(
        std::clamp(PatStatMgr::getPetEnchantNum(m_itemid), 0, static_cast<int32_t>(Pat::m_arrBuffCoinMin.size()) - 1));
    const int32_t low = Pat::m_arrBuffCoinMin[e] + record->coinGetPlus - 1;
    const int32_t high = Pat::m_arrBuffCoinMax[e] + record->coinGetPlus - 1;
    const float y = -15.0f + 20.0f * static_cast<float>(i);
    rowStart.push_back(numChildren());
    addPicture(LOCALE, "업그레이드 안내문구-펫 코인지원+", -5, y - 3);
    // "low ~ high" centred where a row's value stands; the tilde's mark lies right of its centre
    addText(num(low), 43, y, kRowTextSize);
    addPicture(TITLE, COIN_TILDE, 57 - kTildeMarkOffset, y);
    addText(num(high), 71, y, kRowTextSize);
    rows.push_back({"업그레이드 안내문구-펫 코인지원+", num(low) + " ~ " + num(high)});
    ++i;
  }
  if (record->c4easyDestroy != 0) statRow(LOCALE, "업그레이드 안내문구-펫 찰흙폭탄방어+", num(record->c4easyDestroy));
  // Three rows 20 px apart fill the board from its place; more would run past its foot onto the
  // bag below, so they stand evenly from its top to its foot instead.
  if (i > kRowsOnTheBoard) {
    rowStart.push_back(numChildren());
    const float pitch = (kLastRowY - kFirstRowY) / static_cast<float>(i - 1);
    for (int32_t r = 0; r < i; ++r) {
      const float shift = kFirstRowY + pitch * static_cast<float>(r) - (-18.0f + 20.0f * static_cast<float>(r));
      for (int c = rowStart[static_cast<size_t>(r)]; c < rowStart[static_cast<size_t>(r) + 1]; ++c) {
        const auto& part = getChildAt(c);
        part->setY(part->y() + shift);
      }
    }
  }

  if (car && record->protectCnt > 0) {
    const char* note = record->protectCnt == 1   ? "s급자동차 방어문구"
                       : record->protectCnt == 2 ? "ss급자동차 방어문구"
                                                 : "sss급자동차 방어문구";
    addPicture(record->protectCnt >= 3 ? TITLE : LOCALE, note, 30, -18);
    rows.push_back({note, ""});
  }

  // The special skill: the last field that applies wins.
  const int32_t e = CarMgr::curSelectCar ? CarMgr::curSelectCar->enchant : 0;
  bool skillLocale = true;
  auto skill = [&](bool locale, const char* label, int32_t value) {
    skillLocale = locale;
    specialSkill = label;
    specialValue = num(value);
  };
  if (record->coinGetEasySkill != 0)
    skill(LOCALE, "업그레이드 안내문구-차03 코인자석효과", record->coinGetEasySkill + e);
  if (record->bulletSpeedSkill != 0)
    skill(LOCALE, "업그레이드 안내문구-차10 간혹무기연사", record->bulletSpeedSkill + e);
  if (record->granadeHaveStarting != 0 && !sub) skill(TITLE, "드라이버6_option", record->granadeHaveStarting);
  if (record->granadeMaxUp != 0) skill(TITLE, "car14_option", CarMgr::getCurGranadeMaxUp());
  if (record->granadePowerUp != 0 && car)
    skill(LOCALE, GRENADE_POWER, record->granadePowerUp + e * record->enchantGranadePower);
  itemExplainSlide::runSkillLines(*record, [&](const char* label, int32_t value) { skill(LOCALE, label, value); });
  if (!specialSkill.empty()) {
    addPicture(skillLocale, specialSkill, 10, 20);
    addText(specialValue, 107, 23, kRowTextSize, engine::HAlign::Left);
  }

  // The enchant row stands in for stat rows when none shows a number.
  if (numbered == 0 && !car && record->coinGetPlus == 0) {
    if (!isGun(m_itemid) && !sub) addText(num(m_curEnchantNum), 60, 0, kRowTextSize);
    if (record->enchantHp == 0) {
      const char* label = record->enchantGranadePower != 0                               ? GRENADE_POWER
                          : record->enchantAddExp != 0                                   ? EXP
                          : record->enchantShotgunSpeed != 0                             ? "upgrade_info_shopgunspeed+"
                          : record->enchantMachinegunSpeed != 0                          ? "upgrade_info_machinespeed"
                          : record->enchantPistolSpeed != 0                              ? "upgrade_info_pistolspeed+"
                          : (pet && record->c4easyDestroy == 0 && record->energyUp != 0) ? FUEL
                                                                                         : nullptr;
      if (label) addPicture(LOCALE, label, 0, 0);
      rows.push_back({label ? label : "", isGun(m_itemid) || sub ? "" : num(m_curEnchantNum)});
    }
  }

  if (record->coinLoadage != 0) {
    const int32_t low = CarMgr::getCarCoinLoadage(CarMgr::curSelectCar ? CarMgr::curSelectCar->carID : 0);
    const int32_t high = low + low * StageMgr::COIN_LOADAGE_RANDOM / 100;
    // The label and the tilde stand with their top left corner at their place: the words end
    // before the range, which lies on their line; the low number ends before the tilde's mark and
    // the high one after it, before the upgrade button.
    addPicture(LOCALE, "싣을 수 있는 돈", -50, -5, false);
    addText(num(low), 50, 5, kRangeTextSize, engine::HAlign::Left, 60);
    addPicture(TITLE, COIN_TILDE, 35, -5, false);
    addText(num(high), 92, 5, kRangeTextSize, engine::HAlign::Left, 66);
    rows.push_back({"싣을 수 있는 돈", num(low) + " ~ " + num(high)});
  }

  if (car) {
    const int32_t level = CarMgr::curSelectCar ? CarMgr::curSelectCar->curCarLevel : 0;
    // "Lv" with its top left corner at its place, the level written right after it on its line,
    // clear of the protection note.
    addPicture(TITLE, "연료 좌측에 표시되는 Lv", -50, -25, false);
    addText(num(level), 18, -15, kRowTextSize, engine::HAlign::Left);
    rows.push_back({"연료 좌측에 표시되는 Lv", num(level)});
  }

  if (sub) {
    const int32_t stored = std::max(0, m_curEnchantNum);
    int32_t row = 0;
    auto subRow = [&](const char* label, const std::string& value) {
      const float y = static_cast<float>(row) * 20.0f;
      addPicture(LOCALE, label, 0, -20 + y);
      // written from x 36, after the label's words, whatever its length
      if (!value.empty()) addText(value, 50, -18 + y, kRowTextSize, engine::HAlign::Left, 28);
      rows.push_back({label, value});
      ++row;
    };
    if (record->subLeft == 1)
      subRow("설명-왼쪽무기", "");
    else if (record->subRight == 1)
      subRow("설명-오른쪽무기", "");
    if (record->nodieTimeIncrease != 0) subRow("설명-서브무적", num(stored + 1));
    if (record->granadeHaveStarting != 0) {
      const auto& mins = SubWeaponMgr::g_arrAddMinGranade;
      const auto& maxs = SubWeaponMgr::g_arrAddMaxGranade;
      const size_t at = static_cast<size_t>(std::clamp(stored, 0, static_cast<int32_t>(mins.size()) - 1));
      const float y = -18.0f + static_cast<float>(row) * 20.0f;
      addPicture(LOCALE, "설명-서브수류탄", 0, y - 2);
      // the tilde's mark right after the low number, the high one from x 68, before the button
      addText(num(mins[at]), 50, y, kRangeTextSize);
      addPicture(TITLE, COIN_TILDE, 62 - kTildeMarkOffset, y);
      addText(num(maxs[at]), 80, y, kRangeTextSize, engine::HAlign::Left, 24);
      rows.push_back({"설명-서브수류탄", num(mins[at]) + " ~ " + num(maxs[at])});
      ++row;
    }
    if (record->subgunPower != 0) subRow("설명-서브머신건,샷건파워", num(SubWeaponMgr::getPower(m_itemid)));
    if (record->subgunSpeed != 0) subRow("설명-서브머신건,샷건속도", num(SubWeaponMgr::getSpeed(m_itemid)));
  }

  upgradeButton = std::make_shared<engine::Button>(Assets::mAssetsGlobal->getTexture("upgrade_button"));
  Assets::setCenterBt(upgradeButton.get());
  upgradeButton->setX(115);
  upgradeButton->setY(0);
  upgradeButton->setScaleWhenDown(1.2f);
  upgradeButton->setName("upgrade");
  const std::weak_ptr<ItemInfoWindow> weak = std::static_pointer_cast<ItemInfoWindow>(shared_from_this());
  upgradeButton->addEventListener(engine::Event::TRIGGERED, [weak](engine::Event&) {
    if (auto self = weak.lock()) self->onTriggerUpgrade();
  });
  const std::string font = Assets::getSpinFont()->name();
  priceText = std::make_shared<engine::TextField>(90, 34, num(upgradePrice(m_itemid, m_curEnchantNum, record)), font,
                                                  18, 0xffffff);
  Assets::setCenterText(priceText.get());
  priceText->setX(48);
  priceText->setY(57);
  upgradeButton->addChild(priceText);
  levelText = std::make_shared<engine::TextField>(60, 38, num(shownLevel), font, 26, 0xffffff);
  Assets::setCenterText(levelText.get());
  levelText->setX(45);
  levelText->setY(20);
  if (atTop(m_itemid, m_curEnchantNum)) {
    maxImage = std::make_shared<engine::Image>(Assets::mAssetTitleMenuMgr->getTexture("max"));
    Assets::setCenterImage(maxImage.get());
    maxImage->setX(34);
    maxImage->setY(18);
    upgradeButton->addChild(maxImage);
    levelText->setVisible(false);
  }
  upgradeButton->addChild(levelText);
  addChild(upgradeButton);
}

void ItemInfoWindow::updateEnchant() {
  if (priceText && m_stItemInfo)
    priceText->setText(num(DriverStatMgr::getEnchantPrice(m_curEnchantNum, m_stItemInfo->itemClass)));
}

void ItemInfoWindow::onTriggerUpgrade() {
  if (LevelMgr::g_isGuestPlay) return;
  const auto& store = Assets::inStore;
  if (isGun(m_itemid)) {
    const int32_t price = upgradePrice(m_itemid, m_curEnchantNum, m_stItemInfo);
    if (price < 0) return;
    if (LevelMgr::g_CashMoney >= price) {
      if (CarMgr::getGunSkillStat(m_itemid) < CommonChar::MAX_GUN_STAT && store)
        store->button_InGachaTrigger(4, m_itemid, price);
    } else {
      Store::openNotEnoughCoinsWindow();
    }
    return;
  }
  if (!m_stItemInfo) return;
  const int32_t price = upgradePrice(m_itemid, m_curEnchantNum, m_stItemInfo);
  // An item without an enchant price is not for sale; a price of -1 would pay the player.
  if (price < 0) {
    engine::Log::write("item info: item " + num(m_itemid) + " has no enchant price; not for sale");
    return;
  }
  if (LevelMgr::g_CashMoney < price) {
    Store::openNotEnoughCoinsWindow();
    return;
  }
  if (m_curEnchantNum > CarMgr::MAX_ITEM_ENCHANT_LV) return;
  if (auto sound = Assets::getSound("buyOk")) sound->play();
  const int32_t itemID = m_stItemInfo->itemID;
  // The garage may be torn down by the wheel; keep this panel alive while it redraws.
  const auto keep = std::static_pointer_cast<ItemInfoWindow>(shared_from_this());
  if (store) store->button_InGachaTrigger(6, itemID, price);
  destroy();
  drawGame();
  if (Assets::inStore) Assets::inStore->updatePriceText();
}

void ItemInfoWindow::destroy() {
  removeChildren(0, -1, true);
  rows.clear();
  specialSkill.clear();
  specialValue.clear();
  upgradeButton = nullptr;
  priceText = levelText = nullptr;
  maxImage = nullptr;
}

}  // namespace fw
