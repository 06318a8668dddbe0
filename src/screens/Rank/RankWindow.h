// The friend ranking on the stage map: the friends' pictures, nicknames and coins in ranking order,
// paged in from the game server as the list is dragged to its end; it also sets the friend bonus.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/display/Image.h"
#include "engine/display/Sprite.h"

namespace fw {

class timeRecord;

class RankWindow : public engine::Sprite {
 public:
  static constexpr int32_t MAX_ROWS = 100;
  static constexpr float ROW_DIST = 55;
  static constexpr float MAX_PULL_DOWN = 6;

  // The page the next request asks for, the table index of the last ranked entry received, and
  // whether a request waits for its answer. They outlive every panel.
  static inline int32_t g_curRankIdx = 1;
  static inline int32_t g_lastRankIdx = 0;
  static inline bool g_sendRankInfo = false;
  static void resetState();

  RankWindow();

  void updateRankInfo();
  void updateWindow();
  void destroy();
  void button_FriendTrigger();
  void button_SchoolTrigger();
  // Drag step: the finger moved dy; clamps and asks for the next page at the lower bound.
  void moveList(float dy);
  float listOffset() const;

  // A StageRank answer: on result 0 the page counter moves on and lastRank (the rank of the last
  // entry received, 0 for none) moves the lower bound; any answer lets the list ask again.
  static void onStageRankReply(int32_t result, int32_t lastRank);
  // The request will get no answer (dropped by the send stack or the connection).
  static void rankRequestLost();

  std::vector<std::shared_ptr<timeRecord>> vecTimerecord;
  std::shared_ptr<engine::Sprite> tSp, tSp2;
  std::shared_ptr<engine::Image> img_rankingTempBase, img_rankingTemp, img_buffinfo;
  int32_t m_curRankType = 1;

 private:
  void drawGame();
  void onTouch(engine::Event& event);
};

}  // namespace fw
