// The world ranking of the endless stage: up to 40 rows of rank, nickname, wave and coins, the first
// three in gold, silver and bronze, in a clipped list that is dragged up and down.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "BuildSettings.h"
#include "engine/display/Button.h"
#include "engine/display/Image.h"
#include "engine/display/Sprite.h"
#include "engine/display/TextField.h"

namespace fw {

class WorldRankWindow : public engine::Sprite {
 public:
  static constexpr int32_t MAX_RANK_CNT = 40;
  static constexpr int32_t RANK_Y_START = 20;
  static constexpr int32_t RANK_Y_DIST = 35;
  static constexpr float LIST_HEIGHT = 350;
  static constexpr uint32_t COLOR_TEXT = 0x666666;
  static constexpr uint32_t COLOR_FIRST = 0xDDB500;
  static constexpr uint32_t COLOR_SECOND = 0x898989;
  static constexpr uint32_t COLOR_THIRD = 0x873F15;
  static inline const std::string FACEBOOK_APP_ID = buildSettings::facebookAppId;
  // The window that is open, set once it has built itself.
  static inline std::shared_ptr<WorldRankWindow> g_pWorldRank;

  WorldRankWindow();

  void updateRankInfo();
  void destroy();
  // Drag step: the finger moved dy.
  void moveList(float dy);
  // The lowest offset the list may take for the rows shown.
  float lowerBound() const;
  float listOffset() const { return m_layoutSlide ? m_layoutSlide->y() : 0; }
  void button_facebookTrigger();
  void button_closeTrigger() { destroy(); }

  std::vector<std::shared_ptr<engine::TextField>> m_vecRankText, m_vecNameText, m_vecWaveText, m_vecCoinText;
  std::shared_ptr<engine::Image> img_dataLoading;
  std::shared_ptr<engine::Image> img_base, img_header;
  std::shared_ptr<engine::Button> bt_facebook, bt_close;
  std::shared_ptr<engine::Sprite> m_clip, m_layoutSlide;
  int32_t m_lastRankY = 0;
  int32_t m_lastRankidx = 0;
  int32_t m_scrollPower = 0;

 private:
  void drawGame();
  void onTouch(engine::Event& event);
  void onFrame();
  void clampList();
  void dropSocialListeners();
  int feedListener_ = 0, loginListener_ = 0;
};

}  // namespace fw
