// One roulette wheel: the stand, the turning slot disc, eight pegs that turn with it and blink
// while it is in play, the needle with its shadow, the hub and the centre light. It turns the
// player's swipe into a spin, slows it frame by frame, brakes it at the pegs that pass under the
// needle, turns the angle it stops at into the stop value the disc pays, and hosts the reward
// pop-up that shows the prize.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/display/Button.h"
#include "engine/display/Image.h"
#include "engine/display/MovieClip.h"
#include "engine/display/Sprite.h"
#include "engine/display/TextField.h"

namespace fw {

class RulletCircle;
class gachaOpenWindow;

class shopCircle : public engine::Sprite {
 public:
  // Release thresholds of a swipe, pixels per touch event: clockwise and counter-clockwise.
  static constexpr double SPIN_THRESHOLD_CW = 12;
  static constexpr double SPIN_THRESHOLD_CCW = 15;
  // A started spin runs at the threshold plus up to this many degrees per frame.
  static constexpr double SPIN_RANDOM_RANGE = 20;
  // Every frame a turn loses this much speed, degrees per frame.
  static constexpr double SPEED_DECAY = 0.08;
  // A peg under the needle brakes a clockwise turn by 0.6 and a counter-clockwise one by 0.2.
  static constexpr double PEG_BRAKE_CW = 0.6;
  static constexpr double PEG_BRAKE_CCW = 0.2;
  // The needle's kick starts at +-50 degrees and swings back 7 a frame.
  static constexpr double NEEDLE_KICK = 50;
  static constexpr double NEEDLE_STEP = 7;
  // Where the needle stands, and how close a peg must come to the point 20 px below it.
  static constexpr int32_t ARROW_X = 0;
  static constexpr int32_t ARROW_Y = -140;
  static constexpr double PEG_HIT_DISTANCE = 20;
  // The pegs' pivots: the point of each peg picture that sits on the wheel's centre.
  static constexpr std::array<std::array<float, 2>, 8> PEG_PIVOTS = {
      {{10, 130}, {100, 90}, {130, 10}, {100, -80}, {10, -110}, {-80, -70}, {-110, 10}, {-80, 90}}};

  // The wheel constructed last, until its destroy.
  static inline std::shared_ptr<shopCircle> g_shopCircle;

  // Makes a wheel of the kind (0 to 6) for the item, and makes it g_shopCircle. Its parts are
  // built when it reaches the stage.
  static std::shared_ptr<shopCircle> create(int32_t rulletNum, int32_t itemid = 0, int32_t enchantPrice = 0,
                                            bool storelayer = false);
  shopCircle(int32_t rulletNum, int32_t itemid, int32_t enchantPrice, bool storelayer);

  // A spin is paid: armed for the swipe, pegs blinking.
  void onStart();
  // Applies the swipe components m_SpeenVal1 and m_SpeenVal2: every move of the finger (touchState
  // true) sets the speed; a release (false) past a threshold starts the paid spin.
  void onTouchRullet(double dist, bool touchState = true);
  // The peg tests for a clockwise and a counter-clockwise turn, with the needle at (arrowX, arrowY).
  bool checkCollision(int32_t arrowX, int32_t arrowY);
  bool checkCollision2(int32_t arrowX, int32_t arrowY);
  void onCollisionArrow();
  void onCollisionArrow2();
  // Shows the reward pop-up once the player-stat pack has loaded: in the roulette screen's pop-up
  // layer, or with storeLayer on the stage at its centre. Item id 0 is refused.
  void popUpResultWindow(int32_t itemId, int32_t itemType, int32_t itemCnt, int32_t settingItemid = 0,
                         bool storeLayer = false);
  // Lays the disc's slots out again.
  void init();
  void destroy();

  // The disc's angle in degrees as the display keeps it (-180 to 180), and the stop value it gives:
  // the disc's own angle, clockwise from its top, that stands under the needle.
  double discAngleDegrees() const;
  static double stopValue(double discDegrees);
  // Where peg i's reference point stands with the wheel at `radians`.
  static std::array<double, 2> pegPosition(size_t i, double radians);

  int32_t m_RulletNumber = 0;
  int32_t m_itemId = 0;
  int32_t m_enchantPrice = 0;
  bool m_storeLayer = false;
  bool isRulletCoinIn = false;
  bool spinState = false;
  double m_SpeenVal1 = 0;
  double m_SpeenVal2 = 0;
  double m_SpeenVal = 0;
  double m_SpeenDeg = 0;
  int32_t oldCollIdx = -1;
  double m_SpinArrow = 0;
  std::vector<std::shared_ptr<engine::Image>> vecCollisionBox;
  std::vector<std::shared_ptr<engine::MovieClip>> vecColorCollisionBox;
  std::shared_ptr<engine::Image> img_stand;
  std::shared_ptr<engine::Image> img_arrow, img_arrowShadow;
  std::shared_ptr<engine::Image> img_hub, img_centerLight;
  std::shared_ptr<engine::MovieClip> mv_centerLight;
  std::shared_ptr<RulletCircle> _rulletCircle;
  std::shared_ptr<gachaOpenWindow> m_popWindowRewardGacha;
  int32_t m_popItemID = 0, m_popItemType = 0, m_itemCnt = 0, m_settingItemid = 0;
  bool m_popStoreLayer = false;

  // The result panel every wheel builds and nothing shows.
  std::shared_ptr<engine::Image> img_resultWindow, img_resultHighlight1, img_resultHighlight2, img_powerPlus;
  std::shared_ptr<engine::Image> img_levelUp, img_resultKey;
  std::shared_ptr<engine::TextField> text_resultNumber;
  std::shared_ptr<engine::Button> bt_resultClose;

 private:
  void onAddedToStage();
  void build();
  void buildResultPanel();
  void frameTouchSpeenCircle();
  void frameTouchSpeenCircle2();
  // One frame's step of a turn; the sign is +1 clockwise, -1 counter-clockwise.
  void turnStep(int sign);
  void frameSpinArrow();
  void frameSpinArrow2();
  void setPegAngle(double radians);
  void checkResult();
  void onResult();
  void setPegFps(float fps);
  bool pegHit(int32_t arrowX, int32_t arrowY);
  void showPopUp();
  bool built_ = false;
};

}  // namespace fw
