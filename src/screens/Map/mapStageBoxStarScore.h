// One building of the stage map: a bank (intact or robbed) or the endless arena, touched to choose
// its stage, with the lock icon, the stage diamond, the coin bubble that counts up to the bank's
// coins, the stage level, the bank's name, the unlock bubble and the prize-car marker around it.
// The endless building carries a board with the best endless rank that opens the leaderboard.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/display/Button.h"
#include "engine/display/Image.h"
#include "engine/display/MovieButton.h"
#include "engine/display/MovieClip.h"
#include "engine/display/Sprite.h"
#include "engine/display/TextField.h"

namespace fw {

class MapScreenStage;

class mapStageBoxStarScore : public engine::Sprite {
 public:
  // `stageNum` is 0..14 for a bank of the page, 16 for the endless building.
  mapStageBoxStarScore(int32_t stageNum, MapScreenStage* page);
  ~mapStageBoxStarScore() override;

  // The count-up's step for a bank of `total` coins: 100 plus a two-hundredth of the bank.
  static int32_t countUpStep(int32_t total);
  // The prize-car marker picture of a stage ("코벨로 이벤트판" for a stage without a prize).
  static const char* eventMarkerName(int32_t stage);

  bool isEndless() const;
  // The stage a touch on this building selects.
  int32_t selectionStage() const;

  void setStageLock(bool val);
  void setDiamondCnt(int32_t cnt);
  void setCoinLoadage(int32_t val);
  void setStageLevel(int32_t val);
  // The coin bubble, count, name and level; showing it restarts the count-up.
  void setVisibleCoinLoadage(bool val);
  void setVisibleStageLockInfo(bool val);
  // The endless board with the best endless rank.
  void setVisibleBaseInfo(bool val);
  void setEventOn(bool BaseInfoVisible, bool effvisible = false, bool completeMission = false);
  // Shows the robbed art in place of the intact one, or back.
  void showBroken(bool broken);
  // Plays the frames of the art that shows, or stops both.
  void playArt(bool play);
  // Slides the bubbles (the endless board) along above the building so that they lie on the screen
  // whenever the building's centre does: `pageOnScreen` is the page's left edge on the screen.
  void followScreen(float pageOnScreen, float screenWidth);
  void destroy();

  // Chooses `stage` as the current stage and marks it on the map.
  static void button_stageSelectTrigger(int32_t stage);
  void onShowRank();

  int32_t m_stageNum = 0;
  int32_t m_MapIdx = 0;
  MapScreenStage* m_pMapStage = nullptr;

  std::shared_ptr<engine::MovieButton> bt_stageBox;
  std::shared_ptr<engine::MovieButton> bt_stageBoxBroken;
  std::shared_ptr<engine::Image> img_stageLock;
  std::shared_ptr<engine::Image> imgBaseDiamond, imgBaseDiamond2, imgDiamond;
  std::shared_ptr<engine::Image> imgBrokenBaseDiamond, imgBrokenBaseDiamond2, imgBrokenDiamond;
  std::shared_ptr<engine::Image> img_baseLockInfo;
  // The coin bubble on a bank; the endless board (a button) on the endless building.
  std::shared_ptr<engine::DisplayObject> img_baseCoinLoadage;
  std::shared_ptr<engine::TextField> text_coinLoadage;
  std::shared_ptr<engine::TextField> text_stageLevel;
  std::shared_ptr<engine::Image> img_bankName;
  std::shared_ptr<engine::MovieClip> mv_baseEventInfo;
  std::shared_ptr<engine::Image> mv_baseEventInfo2;
  std::shared_ptr<engine::Image> img_baseEventInfo;
  std::shared_ptr<engine::Image> img_baseEventComplete;
  int32_t startAnimNum = 0;

 private:
  void onAddedToStage();
  void build();
  void countUpFrame();
  void glowFrame();
  void onArtTriggered();
  void onBoardTriggered();
  // The left edge, in page coordinates, of a bubble `width` wide over this building.
  float bubbleLeft(float width, float screenLeft, float screenWidth) const;
  bool built_ = false;
  float centreX_ = 0;
  int32_t countTarget_ = 0;
};

}  // namespace fw
