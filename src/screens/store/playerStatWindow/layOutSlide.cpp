/*
 * Creates the sheet's pictures, texts and item rows when it joins the stage, then fills the texts
 * with figures read from the game's static managers. The constructor only registers drawGame,
 * which builds everything and ends with updatePlayerStat; later calls of updatePlayerStat rewrite
 * the same fields in place. destroy takes the parts down and nulls the text pointers, after which
 * updatePlayerStat does nothing.
 */
#include "screens/store/playerStatWindow/layOutSlide.h"

#include <algorithm>

#include "Assets.h"
#include "CarMgr.h"
#include "LevelMgr.h"
#include "StageMgr.h"
#include "objects/Hero.h"
#include "objects/PatStat/PatStatMgr.h"
#include "objects/PlayerCar/Car1.h"
#include "screens/InGame/InGame.h"
#include "screens/WindowParts.h"
#include "screens/store/playerStatWindow/itemStatInfo.h"

namespace fw {

layOutSlide::layOutSlide() { addEventListener(engine::Event::ADDED_TO_STAGE, this, &layOutSlide::drawGame); }

// A delay of 1200 ms gives 10000 / 1200 = 8 tenths, so "0" and "8". Zero and negative delays count
// as 1 ms and give "1000" and "0"; a delay over 10000 ms gives "0" and "0".
std::pair<std::string, std::string> layOutSlide::rateTexts(int32_t delayMs) {
  // Tenths of a shot per second, in whole numbers, so that the digit is truncated exactly.
  const int64_t tenths = 10000 / std::max<int64_t>(1, delayMs);
  return {std::to_string(tenths / 10), std::to_string(tenths % 10)};
}

// BOTTOM is the smaller number, so it is the lower bound: -600 becomes -500 and 450 becomes 400.
// std::clamp needs its bounds in this order.
float layOutSlide::clampPosition(float y) { return std::clamp(y, BOTTOM, TOP); }

void layOutSlide::drawGame() {
  // The handler detaches itself first, so joining the stage again does not build a second set of
  // parts.
  removeEventListener(engine::Event::ADDED_TO_STAGE, this, &layOutSlide::drawGame);
  if (imglayOutSlide) return;
  imglayOutSlide = parts::image(*Assets::mAssetPlayerStatMgr, "상세 상태창 레이아웃", 0, 0);
  addChild(imglayOutSlide);
  const std::string font = Assets::getCoinNumberFont()->name();
  // Every field is stored twice: in its named member, through which updatePlayerStat writes to it,
  // and in texts_, through which destroy detaches them all in one loop.
  auto field = [&](std::shared_ptr<engine::TextField>& f, float w, float cx, float cy, engine::HAlign h,
                   engine::VAlign v) {
    f = parts::text({w, 50, font, 24, 0xFFFFFF, false, h, v}, "0", cx, cy);
    addChild(f);
    texts_.push_back(f);
  };
  using H = engine::HAlign;
  using V = engine::VAlign;
  field(text_CarHp, 200, -10, -525, H::Center, V::Top);
  field(text_CarLevel, 70, 55, -525, H::Center, V::Top);
  field(text_achievementCnt, 100, -30, -493, H::Center, V::Center);
  field(text_achievementHpUp, 100, 50, -493, H::Center, V::Center);
  field(text_pistolPower, 70, -10, -35, H::Center, V::Top);
  // The whole part is right-aligned so that a longer number grows to the left and its last digit
  // stays beside the decimal point.
  field(text_pistolSpeed, 70, 30, -35, H::Right, V::Top);
  field(text_pistolSpeed2, 70, 80, -35, H::Center, V::Top);
  field(text_BombPower, 70, -10, 15, H::Center, V::Top);
  field(text_ShotgunPower, 70, -10, 65, H::Center, V::Top);
  field(text_ShotgunSpeed, 70, 30, 65, H::Right, V::Top);
  field(text_ShotgunSpeed2, 70, 80, 65, H::Center, V::Top);
  field(text_machinegunPower, 70, -10, 115, H::Center, V::Top);
  field(text_machinegunSpeed, 70, 30, 115, H::Right, V::Top);
  field(text_machinegunSpeed2, 70, 80, 115, H::Center, V::Top);
  // The decimal point of each rate stands inside its decimals field.
  const std::array<std::shared_ptr<engine::TextField>, 3> decimals = {text_pistolSpeed2, text_ShotgunSpeed2,
                                                                      text_machinegunSpeed2};
  for (size_t i = 0; i < dotImg.size(); ++i) {
    dotImg[i] = std::make_shared<engine::Image>(Assets::mAssetTitleMenuMgr->getTexture("상점자동차 페이지 검정"));
    // Position minus pivot is the field's own corner, so the dot lands 15 px in from it on both
    // axes wherever the pivot lies.
    dotImg[i]->setX(decimals[i]->x() - decimals[i]->pivotX() + 15);
    dotImg[i]->setY(decimals[i]->y() - decimals[i]->pivotY() + 15);
    dotImg[i]->setTouchable(false);
    addChild(dotImg[i]);
  }
  // The four ids are read once, while the sheet is built; updatePlayerStat does not touch the
  // rows.
  const std::array<std::pair<int32_t, float>, 4> rows = {{{CarMgr::g_curCarID, -390},
                                                          {LevelMgr::g_curMainDriverID, -310},
                                                          {LevelMgr::g_curAsistCharID, -250},
                                                          {PatStatMgr::g_curPatID, -190}}};
  for (const auto& [id, y] : rows) {
    // The row receives a plain pointer to the sheet, while the sheet shares ownership of the row
    // through vecItemStatInfo.
    auto row = std::make_shared<itemStatInfo>(id, this);
    row->setY(y);
    addChild(row);
    vecItemStatInfo.push_back(row);
  }
  updatePlayerStat();
}

void layOutSlide::updatePlayerStat() {
  // One field answers for all: drawGame creates them together and destroy nulls them together.
  if (!text_CarHp) return;
  const int32_t stars = StageMgr::getAllAchievementCnt();
  text_achievementCnt->setText(std::to_string(stars));
  text_achievementHpUp->setText(std::to_string(StageMgr::getAchievementHpup()));
  text_CarLevel->setText(std::to_string(CarMgr::curSelectCar ? CarMgr::curSelectCar->curCarLevel : 0));
  int32_t hp = 0;
  // The maximum HP comes from the hero of the current play screen; with no play screen or no hero
  // the sheet shows 0.
  if (Assets::inGame && Assets::inGame->getHero()) hp = Assets::inGame->getHero()->getMaxHP();
  text_CarHp->setText(std::to_string(hp));
  text_pistolPower->setText(std::to_string(LevelMgr::getStatPistol()));
  text_BombPower->setText(std::to_string(LevelMgr::getStatGranade()));
  text_ShotgunPower->setText(std::to_string(LevelMgr::getStatShotgun()));
  text_machinegunPower->setText(std::to_string(LevelMgr::getStatMachinegun()));
  const auto rate = [](const std::shared_ptr<engine::TextField>& whole, const std::shared_ptr<engine::TextField>& tenth,
                       int32_t delay) {
    const auto [w, t] = rateTexts(delay);
    whole->setText(w);
    tenth->setText(t);
  };
  // The speed figures are delays in milliseconds, so a smaller figure shows as a higher rate.
  rate(text_pistolSpeed, text_pistolSpeed2, LevelMgr::getStatPistolSpeed());
  rate(text_ShotgunSpeed, text_ShotgunSpeed2, LevelMgr::getStatShotgunSpeed());
  rate(text_machinegunSpeed, text_machinegunSpeed2, LevelMgr::getStatMachinegunSpeed());
}

void layOutSlide::destroy() {
  parts::drop(imglayOutSlide);
  for (auto& t : texts_) t->removeFromParent(true);
  texts_.clear();
  // The named members share ownership with texts_, so clearing the list alone would keep the
  // fields alive.
  text_CarHp = text_CarLevel = text_achievementCnt = text_achievementHpUp = nullptr;
  text_pistolPower = text_pistolSpeed = text_pistolSpeed2 = text_BombPower = nullptr;
  text_ShotgunPower = text_ShotgunSpeed = text_ShotgunSpeed2 = nullptr;
  text_machinegunPower = text_machinegunSpeed = text_machinegunSpeed2 = nullptr;
  for (auto& dot : dotImg) parts::drop(dot);
  for (auto& row : vecItemStatInfo) {
    row->destroy();
    row->removeFromParent(true);
  }
  vecItemStatInfo.clear();
}

}  // namespace fw
