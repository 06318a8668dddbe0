// The run's heads-up display: wave number, stage level, the lap time left, the car's level and its
// experience gauge. Created once, hidden, with the run's lasting screens; it redraws only what changed,
// from its own frame handler.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/display/Image.h"
#include "engine/display/Sprite.h"
#include "engine/display/TextField.h"

namespace fw {

class UIScreen : public engine::Sprite {
 public:
  UIScreen();

  // Called every frame with the run's booster count, money and speed, none of which it uses.
  void update(uint32_t boosterItemCnt, int32_t money, int32_t speed);
  // Shows or hides the lap seconds, hundredths and dot; always hides the endless-reward image and the
  // coin and experience texts.
  void visibleLapTime(bool val);
  // Nothing calls these.
  void initUpdate();
  void visibleGun(bool val);
  void onAnimComboNumber();

  std::shared_ptr<engine::Image> m_waveInfo;
  std::shared_ptr<engine::TextField> m_waveText;
  std::shared_ptr<engine::Image> m_stageLevelInfo;
  std::shared_ptr<engine::TextField> m_stageLvText;
  std::shared_ptr<engine::TextField> m_stageLapTimeText;
  std::shared_ptr<engine::TextField> m_stageLapTimeTextMill;
  std::shared_ptr<engine::Image> m_stageLapTimeCommaMill;
  std::shared_ptr<engine::Image> m_imgLvExp;
  std::shared_ptr<engine::TextField> m_curLv;
  std::shared_ptr<engine::Image> m_imgExpGauge;
  std::shared_ptr<engine::Image> m_imgExpGaugeEnd;
  std::shared_ptr<engine::TextField> m_nextNeedLvExp;
  std::shared_ptr<engine::Image> m_infiniteModeInfo;
  std::shared_ptr<engine::TextField> m_inGameCoin, m_inGameExp;
  std::shared_ptr<engine::Image> gun_machine, gun_shot, m_imgGranadeUI;
  // Built and kept up to date, but not placed in the HUD.
  std::shared_ptr<engine::Image> m_coinIcon;
  std::shared_ptr<engine::TextField> m_coinText;

 private:
  void onAddedToStage();
  void onTickFrame();

  // Last-drawn values.
  int32_t m_drawnMoney = 0;
  int32_t m_drawnCarLevel = -1;
  int32_t m_drawnNeedExp = -1;
  double m_drawnWave = -1;
};

}  // namespace fw
