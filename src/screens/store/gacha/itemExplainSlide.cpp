#include "screens/store/gacha/itemExplainSlide.h"

#include <algorithm>
#include <cmath>

#include "AssetResource/AssetPackManager.h"
#include "Assets.h"
#include "CarMgr.h"
#include "LevelMgr.h"
#include "StageMgr.h"
#include "engine/assets/BitmapFont.h"
#include "gachaMgr.h"
#include "objects/DriverStat/DriverStatMgr.h"
#include "objects/PatStat/PatStatMgr.h"
#include "objects/PlayerCar/Car1.h"
#include "objects/PlayerCar/CommonChar.h"
#include "objects/PlayerCar/Pat.h"
#include "objects/SubWeapon/SubWeaponMgr.h"
#include "screens/store/DisplayParts.h"

namespace fw {

namespace {

// The atlases the panel's pictures come from.
constexpr int LOCALE = 0;
constexpr int TITLE = 1;
constexpr int PLAYER_STAT = 2;
constexpr int RUN = 3;

constexpr const char* COIN_TILDE = "돈적재량 ~";
constexpr float kTextW = 70, kTextH = 50;
// A range's two numbers stand 30 to 40 px apart with the tilde between them: drawn smaller.
constexpr float kRangeTextSize = 18;
// The sub-weapon rows stand 20 px apart: their values are drawn small enough not to touch.
constexpr float kSubWeaponTextSize = 18;

const std::shared_ptr<AssetPackManager>& atlasOf(int atlas) {
  switch (atlas) {
    case LOCALE:
      return Assets::mAssetsGlobal;
    case TITLE:
      return Assets::mAssetTitleMenuMgr;
    case PLAYER_STAT:
      return Assets::mAssetPlayerStatMgr;
    default:
      return Assets::mAssetMgr;
  }
}

std::string num(int32_t v) { return std::to_string(v); }

// A lookup that answers -1 for an item not owned counts as 0 here, so table indexes stay in range.
int32_t owned(int32_t v) { return std::max(0, v); }

template <class T>
void releaseAll(std::vector<std::shared_ptr<T>>& list) {
  for (auto& object : list) releasePart(object);
  list.clear();
}

}  // namespace

itemExplainSlide::itemExplainSlide(int32_t itemid) : m_itemID(itemid) {
  addEventListener(engine::Event::ADDED_TO_STAGE, this, &itemExplainSlide::onAddedToStage);
}

void itemExplainSlide::onAddedToStage() {
  removeEventListener(engine::Event::ADDED_TO_STAGE, this, &itemExplainSlide::onAddedToStage);
  if (built_) return;
  built_ = true;
  build();
}

std::pair<std::string, std::string> itemExplainSlide::rateDigits(int32_t intervalMs) {
  const double r = intervalMs > 0 ? 1000.0 / intervalMs : 0.0;
  const double whole = std::floor(r);
  const auto decimal = static_cast<int32_t>(std::floor((r - whole) * 10.0 + 1e-9)) % 10;
  return {num(static_cast<int32_t>(whole)), num(decimal)};
}

std::shared_ptr<engine::Image> itemExplainSlide::picture(int atlas, const std::string& name, float x, float y,
                                                         bool centre) {
  auto image = std::make_shared<engine::Image>(atlasOf(atlas)->getTexture(name));
  if (centre) Assets::setCenterImage(image.get());
  image->setX(x);
  image->setY(y);
  addChild(image);
  return image;
}

std::shared_ptr<engine::TextField> itemExplainSlide::number(const std::string& text, float x, float y, bool statFont,
                                                            float width, float size) {
  const auto& font = statFont ? Assets::getStatFont() : Assets::getCoinNumberFont();
  auto field = std::make_shared<engine::TextField>(width, kTextH, text, font->name(), size, 0xffffff);
  Assets::setCenterText(field.get());
  field->setX(x);
  field->setY(y);
  addChild(field);
  vecStatText.push_back(field);
  return field;
}

void itemExplainSlide::build() {
  if (m_itemID <= 0) return;
  const STRUCT_ITEM_LIST* record = StageMgr::getItemInfo(m_itemID);
  const int32_t id = m_itemID;
  const int32_t kind = gachaMgr::getItemType(id);
  int32_t statRow = 0;
  auto rowY = [](int32_t i) { return 30.0f + 20.0f * static_cast<float>(i); };
  auto addStat = [&](int atlas, const char* label, const std::string& value) {
    vecStat.push_back(picture(atlas, label, -30, rowY(statRow)));
    if (!value.empty()) {
      number(value, 40, rowY(statRow), false);
      vecStatNum.push_back(std::stoi(value));
    }
    rows.push_back({label, value});
    ++statRow;
  };

  // 1. Gun tracks: level, power, and the rate of all but the grenade.
  const CommonChar* common = CarMgr::curCommonCarData.get();
  int32_t level = -1, interval = 0;
  if (id >= 5000 && id <= 5003) {
    int32_t power = 0;
    switch (id) {
      case 5000:
        level = common ? common->price_CurLevel_PistolGun : 0;
        power = LevelMgr::getStatPistol();
        interval = LevelMgr::getStatPistolSpeed();
        break;
      case 5001:
        level = common ? common->price_CurLevel_Granade : 0;
        power = LevelMgr::getStatGranade();
        break;
      case 5002:
        level = common ? common->price_CurLevel_ShotGun : 0;
        power = LevelMgr::getStatShotgun();
        interval = LevelMgr::getStatShotgunSpeed();
        break;
      default:
        level = common ? common->price_CurLevel_MachineGun : 0;
        power = LevelMgr::getStatMachinegun();
        interval = LevelMgr::getStatMachinegunSpeed();
        break;
    }
    vecGunEnchant.push_back(level);
    addStat(LOCALE, "업그레이드 안내문구-파워=", num(power));
  }

  // 2. The enchant number n of the item.
  switch (kind) {
    case gachaMgr::car:
      m_curEnchantNum = CarMgr::curSelectCar ? CarMgr::curSelectCar->getEnchant() : 0;
      break;
    case gachaMgr::assist:
      m_curEnchantNum = owned(DriverStatMgr::getAssistDriverEnchantNum(id));
      break;
    case gachaMgr::driver:
      m_curEnchantNum = owned(DriverStatMgr::getMainDriverEnchantNum(id));
      break;
    case gachaMgr::pet:
      m_curEnchantNum = owned(PatStatMgr::getPetEnchantNum(id));
      break;
    default:
      m_curEnchantNum = 0;
      break;
  }
  const std::string n = num(m_curEnchantNum);

  // 3. The partner-event prize's notice.
  if (id == 90) {
    img_eventInfo = picture(TITLE, "코벨로 당청 안내", 0, 30);
    rows.push_back({"코벨로 당청 안내", ""});
  }

  if (record) {
    // 4. Stat rows, one for each bonus of the record.
    const bool car = kind == gachaMgr::car;
    if (record->bulletPowerUp != 0) addStat(LOCALE, "업그레이드 안내문구-펫 파워지원+", num(record->bulletPowerUp));
    if (record->energyUp != 0) addStat(LOCALE, "업그레이드 안내문구-연료+", num(DriverStatMgr::getLoadageStat(id)));
    if (record->expGetPlus != 0) addStat(PLAYER_STAT, "상세창 exp 아이콘", num(record->expGetPlus));
    if (record->coinGetPlus != 0) {
      // 5. The coin range stands on the coin-support row's line: the first row's for a pet with no
      // other bonus before it, and below the rows before it for one that has them, so the range
      // never lies over another row's number; its smaller digits are centred on that line.
      const size_t m = static_cast<size_t>(
          std::min(owned(PatStatMgr::getPetEnchantNum(id)), static_cast<int32_t>(Pat::m_arrBuffCoinMin.size()) - 1));
      const int32_t low = Pat::m_arrBuffCoinMin[m] + record->coinGetPlus - 1;
      const int32_t high = Pat::m_arrBuffCoinMax[m] + record->coinGetPlus - 1;
      const float y = rowY(statRow);
      addStat(LOCALE, "업그레이드 안내문구-펫 코인지원+", "");
      text_patskillTextMin = number(num(low), 40, y, false, kTextW, kRangeTextSize);
      // the tilde's middle on the line too, between the two numbers
      img_patskillWave = picture(TITLE, COIN_TILDE, 50, y - 10, false);
      text_patskillTextMax = number(num(high), 80, y, false, kTextW, kRangeTextSize);
      text_patskillTextMin->setVAlign(engine::VAlign::Center);
      text_patskillTextMax->setVAlign(engine::VAlign::Center);
      vecStatPlus.push_back(img_patskillWave);
      rows.back().value = num(low) + " ~ " + num(high);
    }
    if (record->granadePowerUp != 0 && !car)
      addStat(LOCALE, "업그레이드 안내문구-수류탄파워+", num(DriverStatMgr::getGranadePowerStat(id)));
    if (record->enchantAddExp != 0) addStat(LOCALE, "upgrade_info_exp+", n);
    if (record->enchantShotgunSpeed != 0) addStat(LOCALE, "upgrade_info_shopgunspeed+", n);
    if (record->c4easyDestroy != 0) addStat(LOCALE, "업그레이드 안내문구-펫 찰흙폭탄방어+", num(record->c4easyDestroy));
    if (record->enchantMachinegunSpeed != 0) addStat(LOCALE, "upgrade_info_machinespeed", n);
    if (record->enchantPistolSpeed != 0) addStat(LOCALE, "upgrade_info_pistolspeed+", n);
  }

  // 6. The level row of a gun track.
  if (level >= 0) {
    vecStatPlus.push_back(picture(LOCALE, "upgrade_Lv", -30, 2, false));
    vecStatPlus.push_back(picture(RUN, "plus", 8, 3, false));
    number(num(level + 1), 40, 10, false);
    rows.push_back({"upgrade_Lv", num(level + 1)});
  }
  // 7. The speed row: whole shots, a dot, the first decimal.
  if (interval > 0) {
    const auto [whole, decimal] = rateDigits(interval);
    vecStat2.push_back(picture(LOCALE, "upgrade_info_shotspeed", -30, 50));
    number(whole, 40, 50, false);
    number(decimal, 60, 50, false);
    vecStatPlus.push_back(picture(TITLE, "statdot", 60 - kTextW / 2 + 15, 50 - kTextH / 2 + 22, false));
    vecStatString.push_back(whole + "." + decimal);
    rows.push_back({"upgrade_info_shotspeed", whole + "." + decimal});
  }
  if (!record) return;

  // 8. The special skill: the last field that holds is shown.
  const int32_t E = CarMgr::curSelectCar ? CarMgr::curSelectCar->enchant : 0;
  int skillAtlas = LOCALE;
  std::string skill;
  int32_t skillValue = 0;
  auto setSkill = [&](int atlas, const char* label, int32_t value) {
    skillAtlas = atlas;
    skill = label;
    skillValue = value;
  };
  if (record->coinGetEasySkill != 0)
    setSkill(LOCALE, "업그레이드 안내문구-차03 코인자석효과", record->coinGetEasySkill + E);
  if (record->bulletSpeedSkill != 0)
    setSkill(LOCALE, "업그레이드 안내문구-차10 간혹무기연사", record->bulletSpeedSkill + E);
  if (record->granadeMaxUp != 0)
    setSkill(TITLE, "car14_option",
             CarMgr::findCarIdEnchant(id) == 0 ? record->granadeMaxUp : CarMgr::getCurGranadeMaxUp());
  if (kind == gachaMgr::car && record->granadePowerUp != 0)
    setSkill(LOCALE, "업그레이드 안내문구-수류탄파워+", record->granadePowerUp + E * record->enchantGranadePower);
  runSkillLines(*record, [&](const char* label, int32_t value) { setSkill(LOCALE, label, value); });
  // A record with stat rows and a skill or description rows stacks those groups below its stat
  // rows instead of over them.
  float nextFree = statRow > 0 && level < 0 ? rowY(statRow) : 0;
  if (!skill.empty()) {
    const float y = std::max(20.0f, nextFree);
    specialSkillInfo = picture(skillAtlas, skill, 0, y);
    specialSkillText = number(num(skillValue), 97, y + 3, true);
    nextFree = y + 25;
    specialSkillText->setHAlign(engine::HAlign::Left);
    rows.push_back({skill, num(skillValue)});
  }

  // 9. Description rows; lastYpos is the line of the last one.
  std::vector<std::pair<int, const char*>> notes;
  if (record->damagePerSec != 0) notes.emplace_back(LOCALE, "업그레이드 안내문구-펫 찰흙폭탄방어+");
  if (record->protectCnt == 1) notes.emplace_back(LOCALE, "s급자동차 방어문구");
  if (record->protectCnt == 2) notes.emplace_back(LOCALE, "ss급자동차 방어문구");
  if (record->protectCnt >= 3) notes.emplace_back(TITLE, "sss급자동차 방어문구");
  const int32_t firstNote = std::max(60, static_cast<int32_t>(std::ceil(nextFree)));
  for (size_t j = 0; j < notes.size(); ++j) {
    lastYpos = firstNote + 30 * static_cast<int32_t>(j);
    vecStatSkillText.push_back(picture(notes[j].first, notes[j].second, 0, static_cast<float>(lastYpos)));
    rows.push_back({notes[j].second, ""});
  }

  // 10. Sub-weapon rows, at the sub-weapon's stored enchant.
  if (kind != gachaMgr::subWeapon) return;
  const int32_t e = owned(SubWeaponMgr::getEnchant(id));
  int32_t k = 0;
  auto subRow = [&](const char* label, const std::string& value) {
    const float y = 20.0f * static_cast<float>(k);
    vecSubWeaponImage.push_back(picture(LOCALE, label, 0, y));
    if (!value.empty()) {
      auto text = number(value, 50, 2 + y, true, 60, kSubWeaponTextSize);
      text->setHAlign(engine::HAlign::Right);
      vecSubWeaponText.push_back(text);
    }
    rows.push_back({label, value});
    ++k;
  };
  if (record->subLeft == 1)
    subRow("설명-왼쪽무기", "");
  else if (record->subRight == 1)
    subRow("설명-오른쪽무기", "");
  if (record->nodieTimeIncrease != 0) subRow("설명-서브무적", num(e));
  const bool grenades = record->granadeHaveStarting != 0;
  if (grenades) subRow("설명-서브수류탄", "");
  const size_t grenadeRow = grenades ? rows.size() - 1 : 0;
  if (record->subgunPower != 0) subRow("설명-서브머신건,샷건파워", num(SubWeaponMgr::getPower(id, true)));
  if (record->subgunSpeed != 0) subRow("설명-서브머신건,샷건속도", num(SubWeaponMgr::getSpeed(id, true)));
  if (grenades) {
    const auto& mins = SubWeaponMgr::g_arrAddMinGranade;
    const auto& maxs = SubWeaponMgr::g_arrAddMaxGranade;
    const size_t at = static_cast<size_t>(std::min(e, static_cast<int32_t>(mins.size()) - 1));
    const float y = 20.0f * static_cast<float>(k - 1);
    text_SubWeaponTextMin = number(num(mins[at]), 50, 3 + y, true, kTextW, kRangeTextSize);
    img_SubWeaponWave = picture(TITLE, COIN_TILDE, 50, -4 + y, false);
    text_SubWeaponTextMax = number(num(maxs[at]), 80, 3 + y, true, kTextW, kRangeTextSize);
    rows[grenadeRow].value = num(mins[at]) + " ~ " + num(maxs[at]);
  }
}

void itemExplainSlide::runSkillLines(const STRUCT_ITEM_LIST& record,
                                     const std::function<void(const char*, int32_t)>& line) {
  auto run = [&](int32_t field, int32_t& base, const char* label, int32_t (*compute)()) {
    if (field == 0) return;
    base = field;
    line(label, compute());
  };
  run(record.pistolCritical, LevelMgr::g_pistolCritical, "권총크리티컬up", &CarMgr::getCurPistolCritical);
  run(record.machineCritical, LevelMgr::g_machineCritical, "머신건크리티컬up", &CarMgr::getCurMachineCritical);
  run(record.shotgunCritical, LevelMgr::g_shotgunCritical, "샷건크리티컬up", &CarMgr::getCurShotgunCritical);
  run(record.granadeitemboxUp, LevelMgr::g_granadeitemboxUp, "수류탄 등장up", &CarMgr::getGranadeItemBoxUp);
  run(record.machineitemboxUp, LevelMgr::g_machineitemboxUp, "머신건 등장up", &CarMgr::getMachineItemBoxUp);
  run(record.shotgunitemboxUp, LevelMgr::g_shotgunitemboxUp, "샷건 등장up", &CarMgr::getShotgunItemBoxUp);
  run(record.granadeCritical, LevelMgr::g_granadeCritical, "수류탄크리티컬up", &CarMgr::getCurGranadeCritical);
  run(record.makeCoinAttack, LevelMgr::g_makeCoinAttack, "명중시 코인up", &CarMgr::getCurMakeCoinAttack);
}

void itemExplainSlide::destroy() {
  releaseAll(vecStat);
  vecStatNum.clear();
  vecGunEnchant.clear();
  releaseAll(vecStat2);
  vecStatString.clear();
  releaseAll(vecStatText);
  releaseAll(vecStatPlus);
  releaseAll(vecStatSkillText);
  releasePart(specialSkillInfo);
  releasePart(specialSkillText);
  releasePart(img_eventInfo);
  releasePart(text_patskillTextMin);
  releasePart(text_patskillTextMax);
  releasePart(img_patskillWave);
  releaseAll(vecSubWeaponImage);
  releaseAll(vecSubWeaponText);
  releasePart(text_SubWeaponTextMin);
  releasePart(text_SubWeaponTextMax);
  releasePart(img_SubWeaponWave);
  removeChildren(0, -1, true);
  rows.clear();
}

}  // namespace fw
