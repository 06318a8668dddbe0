#include "screens/store/gacha/itemExplainSlide.h"

#include <algorithm>
#include <cmath>

#include "AssetResource/AssetPackManager.h"
#include "Assets.h"
#include "CarMgr.h"
#include "LevelMgr.h"
#include "StageMgr.h"
#include "engine/assets/BitmapFont.h"
#include "engine/util/Log.h"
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
// The rows stand 20 px apart, on lines y = 30 + 20 i for the stat rows, and where the groups of a
// record meet (a car's fuel, skill and guard; a pet's bonuses and its magnet) each row after the
// stat rows takes the next line.
constexpr float kPitch = 20;
// Every number of the panel: the coin-number font at this size, the stat font at the size whose
// digits stand as tall (its glyphs are drawn larger in their cell), both in the numbers' orange,
// small enough that rows 20 px apart do not touch.
constexpr float kNumberSize = 19, kStatNumberSize = 15.5f;
constexpr uint32_t kNumberOrange = 0xffc030;
// A number's box.
constexpr float kTextW = 70, kTextH = 50;
// What keeps a rate's point off the digits either side of it.
constexpr float kMarkGap = 1;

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

// Where an object draws in the panel: a text by its glyphs, a picture by its visible pixels.
engine::Rect inkIn(engine::DisplayObject& panel, engine::DisplayObject& o) {
  const engine::Matrix m = o.getTransformationMatrix(&panel);
  if (auto* text = dynamic_cast<engine::TextField*>(&o)) return m.transformRect(text->textBounds());
  auto* image = dynamic_cast<engine::Image*>(&o);
  if (!image || !image->texture()) return {};
  const engine::Rect f = image->texture()->inkFraction();
  const engine::Rect q = image->getBounds(image);
  return m.transformRect({q.x + f.x * q.width, q.y + f.y * q.height, f.width * q.width, f.height * q.height});
}

// Moves a mark picture so that what it draws has its left edge at x and its middle (or its foot) at y.
void setMark(engine::DisplayObject& panel, engine::Image& mark, float x, float y, bool foot) {
  const engine::Rect ink = inkIn(panel, mark);
  mark.setX(mark.x() + x - ink.x);
  mark.setY(mark.y() + y - (foot ? ink.y + ink.height : ink.y + ink.height / 2));
}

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
                                                            float width, float height) {
  const auto& font = statFont ? Assets::getStatFont() : Assets::getCoinNumberFont();
  // The coin-number font's digits are orange of their own; the stat font's white ones take the same
  // orange, so that every number of the panel reads alike.
  auto field =
      std::make_shared<engine::TextField>(width, height, text, font->name(), statFont ? kStatNumberSize : kNumberSize,
                                          statFont ? std::optional<uint32_t>(kNumberOrange) : std::nullopt);
  Assets::setCenterText(field.get());
  // The digits stand in the box's middle, on their row's line whatever their size.
  field->setVAlign(engine::VAlign::Center);
  field->setX(x);
  field->setY(y);
  addChild(field);
  vecStatText.push_back(field);
  if (!rows.empty()) rows.back().parts.push_back(field.get());
  return field;
}

itemExplainSlide::Row& itemExplainSlide::row(const std::shared_ptr<engine::Image>& label, const std::string& value) {
  rows.push_back({label->textureName(), value, {label.get()}});
  return rows.back();
}

std::optional<engine::Rect> itemExplainSlide::rowsBox() {
  std::optional<engine::Rect> all;
  auto add = [&](const engine::Rect& r) {
    if (r.width <= 0 || r.height <= 0) return;
    if (!all) {
      all = r;
      return;
    }
    const float x0 = std::min(all->x, r.x), y0 = std::min(all->y, r.y);
    const float x1 = std::max(all->x + all->width, r.x + r.width), y1 = std::max(all->y + all->height, r.y + r.height);
    all = engine::Rect{x0, y0, x1 - x0, y1 - y0};
  };
  for (const Row& r : rows)
    for (engine::DisplayObject* part : r.parts)
      if (part->visible()) add(inkIn(*this, *part));
  return all;
}

float itemExplainSlide::fittedY(float top, float foot) {
  const auto box = rowsBox();
  if (!box) return 0;
  const float raise = box->y + box->height - foot;
  if (raise <= 0) return 0;
  const float most = box->y - top;
  if (raise > most) {
    engine::Log::write("stat panel of item " + std::to_string(m_itemID) + ": its rows are " +
                       std::to_string(static_cast<int>(std::ceil(raise - most))) +
                       " px taller than its window shows; its last rows are cut");
    return -std::max(0.0f, most);
  }
  return -raise;
}

void itemExplainSlide::tildeBetween(engine::Image& tilde, engine::TextField& low, engine::TextField& high) {
  const engine::Rect a = inkIn(*this, low), b = inkIn(*this, high), t = inkIn(*this, tilde);
  const float middle = (a.x + a.width + b.x) / 2;
  setMark(*this, tilde, middle - t.width / 2, (a.y + a.height / 2 + b.y + b.height / 2) / 2, false);
}

void itemExplainSlide::build() {
  if (m_itemID <= 0) return;
  const STRUCT_ITEM_LIST* record = StageMgr::getItemInfo(m_itemID);
  const int32_t id = m_itemID;
  const int32_t kind = gachaMgr::getItemType(id);
  int32_t statRow = 0;
  auto rowY = [](int32_t i) { return 30.0f + kPitch * static_cast<float>(i); };
  auto addStat = [&](int atlas, const char* label, const std::string& value) {
    auto image = picture(atlas, label, -30, rowY(statRow));
    vecStat.push_back(image);
    row(image, value);
    if (!value.empty()) {
      number(value, 40, rowY(statRow), false);
      vecStatNum.push_back(std::stoi(value));
    }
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
    row(img_eventInfo, "");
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
      // never lies over another row's number.
      const size_t m = static_cast<size_t>(
          std::min(owned(PatStatMgr::getPetEnchantNum(id)), static_cast<int32_t>(Pat::m_arrBuffCoinMin.size()) - 1));
      const int32_t low = Pat::m_arrBuffCoinMin[m] + record->coinGetPlus - 1;
      const int32_t high = Pat::m_arrBuffCoinMax[m] + record->coinGetPlus - 1;
      const float y = rowY(statRow);
      addStat(LOCALE, "업그레이드 안내문구-펫 코인지원+", "");
      rows.back().value = num(low) + " ~ " + num(high);
      text_patskillTextMin = number(num(low), 40, y, false);
      img_patskillWave = picture(TITLE, COIN_TILDE, 50, y - 5, false);
      rows.back().parts.push_back(img_patskillWave.get());
      text_patskillTextMax = number(num(high), 80, y, false);
      tildeBetween(*img_patskillWave, *text_patskillTextMin, *text_patskillTextMax);
      vecStatPlus.push_back(img_patskillWave);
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
    auto lv = picture(LOCALE, "upgrade_Lv", -30, 2, false);
    vecStatPlus.push_back(lv);
    row(lv, num(level + 1));
    vecStatPlus.push_back(picture(RUN, "plus", 8, 3, false));
    rows.back().parts.push_back(vecStatPlus.back().get());
    number(num(level + 1), 40, 10, false);
  }
  // 7. The speed row: whole shots, a point, the first decimal. The whole number stands where the
  // stat rows' numbers do; the point follows its digits at their foot and the decimal follows the
  // point, so that the rate reads as one number however many digits its whole part has.
  if (interval > 0) {
    const auto [whole, decimal] = rateDigits(interval);
    vecStat2.push_back(picture(LOCALE, "upgrade_info_shotspeed", -30, 50));
    row(vecStat2.back(), whole + "." + decimal);
    const auto wholeText = number(whole, 40, 50, false);
    const engine::Rect w = inkIn(*this, *wholeText);
    auto point = picture(TITLE, "statdot", 0, 0, false);
    setMark(*this, *point, w.x + w.width + kMarkGap, w.y + w.height, true);
    vecStatPlus.push_back(point);
    rows.back().parts.push_back(point.get());
    const auto decimalText = number(decimal, 60, 50, false);
    const engine::Rect p = inkIn(*this, *point), d = inkIn(*this, *decimalText);
    decimalText->setX(decimalText->x() + p.x + p.width + kMarkGap - d.x);
    vecStatString.push_back(whole + "." + decimal);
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
  // A record with stat rows and a skill or description rows goes on below its stat rows, one row a
  // line: the skill reads as one more stat row (its value in the stat rows' column), the
  // description rows follow it.
  const bool stacked = statRow > 0 && level < 0;
  float nextLine = rowY(statRow);
  if (!skill.empty()) {
    if (stacked) {
      specialSkillInfo = picture(skillAtlas, skill, -30, nextLine);
      row(specialSkillInfo, num(skillValue));
      specialSkillText = number(num(skillValue), 40, nextLine, true);
      nextLine += kPitch;
    } else {
      specialSkillInfo = picture(skillAtlas, skill, 0, 20);
      row(specialSkillInfo, num(skillValue));
      specialSkillText = number(num(skillValue), 97, 23, true);
      specialSkillText->setHAlign(engine::HAlign::Left);
    }
  }

  // 9. Description rows; lastYpos is the line of the last one: from y 60, 30 apart, where they
  // stand alone or below a skill alone, on the next lines where they follow stat rows.
  std::vector<std::pair<int, const char*>> notes;
  if (record->damagePerSec != 0) notes.emplace_back(LOCALE, "업그레이드 안내문구-펫 찰흙폭탄방어+");
  if (record->protectCnt == 1) notes.emplace_back(LOCALE, "s급자동차 방어문구");
  if (record->protectCnt == 2) notes.emplace_back(LOCALE, "ss급자동차 방어문구");
  if (record->protectCnt >= 3) notes.emplace_back(TITLE, "sss급자동차 방어문구");
  for (size_t j = 0; j < notes.size(); ++j) {
    const auto step = static_cast<float>(j);
    const float y = stacked ? std::max(60.0f, nextLine) + kPitch * step : 60 + 30 * step;
    lastYpos = static_cast<int32_t>(std::lround(y));
    vecStatSkillText.push_back(picture(notes[j].first, notes[j].second, 0, y));
    row(vecStatSkillText.back(), "");
  }

  // 10. Sub-weapon rows, at the sub-weapon's stored enchant.
  if (kind != gachaMgr::subWeapon) return;
  const int32_t e = owned(SubWeaponMgr::getEnchant(id));
  int32_t k = 0;
  auto subRow = [&](const char* label, const std::string& value) {
    const float y = kPitch * static_cast<float>(k);
    vecSubWeaponImage.push_back(picture(LOCALE, label, 0, y));
    row(vecSubWeaponImage.back(), value);
    if (!value.empty()) {
      auto text = number(value, 50, 2 + y, true, 60);
      text->setHAlign(engine::HAlign::Right);
      vecSubWeaponText.push_back(text);
    }
    ++k;
  };
  if (record->subLeft == 1)
    subRow("설명-왼쪽무기", "");
  else if (record->subRight == 1)
    subRow("설명-오른쪽무기", "");
  if (record->nodieTimeIncrease != 0) subRow("설명-서브무적", num(e));
  if (record->granadeHaveStarting != 0) {
    subRow("설명-서브수류탄", "");
    // The starting grenades' range on the grenade row's own line, which is the last row's for a
    // grenade sub-weapon as the places are given; rows after it keep their values clear of it.
    const auto& mins = SubWeaponMgr::g_arrAddMinGranade;
    const auto& maxs = SubWeaponMgr::g_arrAddMaxGranade;
    const size_t at = static_cast<size_t>(std::min(e, static_cast<int32_t>(mins.size()) - 1));
    const float y = kPitch * static_cast<float>(k - 1);
    text_SubWeaponTextMin = number(num(mins[at]), 50, 3 + y, true);
    img_SubWeaponWave = picture(TITLE, COIN_TILDE, 50, -4 + y, false);
    rows.back().parts.push_back(img_SubWeaponWave.get());
    text_SubWeaponTextMax = number(num(maxs[at]), 80, 3 + y, true);
    tildeBetween(*img_SubWeaponWave, *text_SubWeaponTextMin, *text_SubWeaponTextMax);
    rows.back().value = num(mins[at]) + " ~ " + num(maxs[at]);
  }
  if (record->subgunPower != 0) subRow("설명-서브머신건,샷건파워", num(SubWeaponMgr::getPower(id, true)));
  if (record->subgunSpeed != 0) subRow("설명-서브머신건,샷건속도", num(SubWeaponMgr::getSpeed(id, true)));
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
