// The roulette screen: one eight-slot wheel of any of the seven kinds with the buttons around it
// (start, which takes the price of a spin; the guaranteed success, which buys the upgrade outright
// for diamonds; exit), the finger hint while a paid spin waits for its swipe, and the forwarding of
// the player's touches on the wheel to the wheel.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/display/Button.h"
#include "engine/display/Image.h"
#include "engine/display/Sprite.h"

namespace engine {
class Event;
}

namespace fw {

class shopCircle;

class UpgradeShop : public engine::Sprite {
 public:
  // Wheel kinds: four draws (cars, main drivers, assistants, pets), the gun upgrade, the
  // post-stage bonus and the enchant.
  static constexpr int32_t CAR_DRAW = 0;
  static constexpr int32_t GUN_UPGRADE = 4;
  static constexpr int32_t STAGE_BONUS = 5;
  static constexpr int32_t ENCHANT = 6;
  // Diamond prices of a draw spin, before the friend bonus.
  static constexpr int32_t CAR_DRAW_PRICE = 40;
  static constexpr int32_t CREW_DRAW_PRICE = 20;

  UpgradeShop();

  // Shows a wheel of `rulletNumber` for the item at the opener's price and puts the roulette in
  // front (Assets.curScreen 6). Kind 5 is the post-stage bonus after a run.
  void initShopCircle(int32_t rulletNumber, int32_t idx = 0, int32_t itemid = 0, int32_t enchantPrice = 0);
  void button_startRulletTrigger();
  void button_successRulletTrigger();
  // The exit button and the back key on this screen: the garage for kinds 4 to 6, the shop for the draws.
  void button_rulletexitTrigger();
  void enabledRulletBt(bool val);
  // The spin is paid: the wheel is armed for the swipe and the finger hint starts.
  void updateSpinInCoin();
  void updateSpinInCoinToFail();
  void init(int32_t rulletNumber);
  void destroy();

  // The price of one spin of the wheel shown, and whether it is paid in diamonds.
  int32_t spinPrice() const;
  bool paysInDiamonds() const { return curRulletNumber >= 0 && curRulletNumber <= 3; }
  // The diamonds of the guaranteed success for the wheel's item: 2e + 1 for a gun, 2e + 2 otherwise.
  int32_t successPrice() const;

  int32_t curRulletNumber = 0;
  int32_t curRulletIdx = 0;
  int32_t curEnchantPrice = 0;
  std::shared_ptr<shopCircle> _shopCircle;
  std::shared_ptr<engine::Sprite> CircleSprite;
  std::shared_ptr<engine::Sprite> shopLayer;
  std::shared_ptr<engine::Sprite> shopPopUpLayer;
  std::shared_ptr<engine::Button> bt_start_rullet;
  std::shared_ptr<engine::Button> bt_success_rullet;
  std::shared_ptr<engine::Button> bt_exit;
  std::shared_ptr<engine::Image> tempImage, tempImage2;
  std::shared_ptr<engine::Image> m_imgFingerMid, m_imgFingerDown;
  int32_t m_animTime = 0;
  bool touchState = false;
  // What the last spin cost, paid back when its wheel goes before that spin has paid out.
  int32_t m_paidSpinPrice = 0;
  bool m_paidInDiamonds = false;

 private:
  void onAddedToStage();
  void build();
  void changeRullet(int32_t rulletNumber, int32_t itemid, int32_t enchantPrice);
  void updateRulletBt();
  void frameTouchEvent(engine::Event& e);
  void onAnimFingerDown();
  void animFingerDown2();
  void stopFingerHint();
  // Settles the wheel that is about to go: a spin paid and not yet paid out (never released, or
  // still turning) is paid back, and the wallet saved.
  void refundUnspentSpin();
  int32_t wheelItem() const;
  // The wheel's item is at the top of its table: a gun at its last level, an enchant past its last.
  bool itemAtTop() const;
  bool built_ = false;
};

}  // namespace fw
