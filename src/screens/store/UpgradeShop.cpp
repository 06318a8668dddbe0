/*
 * Runs the roulette screen, from showing a wheel through taking the money to handing the spin to
 * the wheel. The first showing builds the buttons, finger pictures and layers; after that a new
 * wheel replaces the old one inside CircleSprite. The start button takes the price, records it and
 * arms the wheel, whose swipe then arrives through the touch handler. The recorded price, its
 * currency and the wheel's own two flags decide whether a wheel that goes early is refunded. The
 * success button skips the spin and raises the item directly. Kind, item and price must be set
 * before the buttons are refreshed, since prices are worked out from them.
 */
#include "screens/store/UpgradeShop.h"

#include <algorithm>
#include <string>

#include "AssetResource/AssetPackManager.h"
#include "Assets.h"
#include "CarMgr.h"
#include "LevelMgr.h"
#include "LocalSaveMgr.h"
#include "StageMgr.h"
#include "engine/assets/BitmapFont.h"
#include "engine/display/Touch.h"
#include "engine/display/TouchEvent.h"
#include "engine/util/Clock.h"
#include "engine/util/Log.h"
#include "gachaMgr.h"
#include "objects/PlayerCar/CommonChar.h"
#include "screens/store/CashWindowScreen.h"
#include "screens/store/DisplayParts.h"
#include "screens/store/Shop.h"
#include "screens/store/ShopCircle/shopCircle.h"
#include "screens/store/Store.h"

namespace fw {

namespace {

// The range is inclusive at both ends, and its four ids are the ones the success button maps to
// gun stats.
bool isGun(int32_t id) { return id >= 5000 && id <= 5003; }

int32_t gunPrice(int32_t gun) {
  const auto& table = LevelMgr::g_arrRulletPrice;
  if (table.empty()) return 0;
  // A level past the table keeps the last price: with five entries, level 7 reads index 4. The
  // clamp needs a non-empty table, hence the early return; its 0 counts as not for sale in the
  // callers.
  const int32_t level = std::clamp(CarMgr::getGunSkillStat(gun), 0, static_cast<int32_t>(table.size()) - 1);
  return table[static_cast<size_t>(level)];
}

std::shared_ptr<engine::Image> titleImage(const std::string& name, float x, float y) {
  return centredImage(Assets::mAssetTitleMenuMgr, name, x, y);
}

std::shared_ptr<engine::Button> spinFontButton(std::shared_ptr<engine::Texture> texture, float x, float y,
                                               engine::Rect box, const std::string& text) {
  auto button = std::make_shared<engine::Button>(std::move(texture));
  Assets::setCenterBt(button.get());
  button->setX(x);
  button->setY(y);
  button->setFontName(Assets::getSpinFont()->name());
  button->setFontSize(30);
  button->setFontColor(0xffffff);
  button->setTextBounds(box);
  // Four-digit prices shrink to fit the price box.
  button->label().setAutoScale(true);
  button->setText(text);
  return button;
}

int32_t msNow() { return engine::Clock::instance().nowMsInt(); }

void refreshBar() {
  if (Assets::inCashWindow) Assets::inCashWindow->updatePriceText();
}

}  // namespace

// Registration waits for the stage because shared_from_this cannot be used inside a constructor,
// where no shared_ptr owns the object yet.
UpgradeShop::UpgradeShop() { addEventListener(engine::Event::ADDED_TO_STAGE, this, &UpgradeShop::onAddedToStage); }

void UpgradeShop::onAddedToStage() {
  removeEventListener(engine::Event::ADDED_TO_STAGE, this, &UpgradeShop::onAddedToStage);
  Assets::inUpgradeShop = std::static_pointer_cast<UpgradeShop>(shared_from_this());
  // changeRullet may already have built the parts if a wheel was requested before this screen
  // reached the stage.
  if (!built_) build();
}

void UpgradeShop::build() {
  built_ = true;
  CircleSprite = std::make_shared<engine::Sprite>();
  addChild(CircleSprite);

  // A starting label; updateRulletBt writes the real price once a wheel with a positive price is
  // shown.
  const std::string firstPrice =
      LevelMgr::g_arrRulletPrice.empty() ? std::string("0") : std::to_string(LevelMgr::g_arrRulletPrice[0]);
  bt_start_rullet =
      spinFontButton(Assets::mAssetsGlobal->getTexture("spin button"), 160, 420, {40, 20, 50, 50}, firstPrice);
  // Both currency icons sit on the same spot of the start button, and updateRulletBt leaves one of
  // the two visible.
  tempImage = titleImage("icon_diamond", 25, 41);
  tempImage2 = titleImage("icon_coin", 25, 41);
  bt_start_rullet->addChild(tempImage);
  bt_start_rullet->addChild(tempImage2);
  bt_start_rullet->setName("startRullet");
  bt_start_rullet->addEventListener(engine::Event::TRIGGERED, this, &UpgradeShop::button_startRulletTrigger);
  addChild(bt_start_rullet);

  bt_success_rullet =
      spinFontButton(Assets::mAssetTitleMenuMgr->getTexture("가차채움"), 250, 420, {30, 15, 50, 50}, "0");
  bt_success_rullet->setName("successRullet");
  bt_success_rullet->addEventListener(engine::Event::TRIGGERED, this, &UpgradeShop::button_successRulletTrigger);
  addChild(bt_success_rullet);

  bt_exit = std::make_shared<engine::Button>(Assets::mAssetTitleMenuMgr->getTexture("exit 버튼"));
  Assets::setCenterBt(bt_exit.get());
  bt_exit->setX(40);
  bt_exit->setY(490);
  bt_exit->setName("rulletExit");
  bt_exit->addEventListener(engine::Event::TRIGGERED, this, &UpgradeShop::button_rulletexitTrigger);
  addChild(bt_exit);

  m_imgFingerMid = titleImage("튜토리얼-손가락-가운데", 270, 230);
  m_imgFingerMid->setVisible(false);
  addChild(m_imgFingerMid);
  m_imgFingerDown = titleImage("튜토리얼-손가락-아래", 270, 230);
  m_imgFingerDown->setVisible(false);
  addChild(m_imgFingerDown);

  shopLayer = std::make_shared<engine::Sprite>();
  shopLayer->setX(160);
  shopLayer->setY(270);
  addChild(shopLayer);
  shopPopUpLayer = std::make_shared<engine::Sprite>();
  shopPopUpLayer->setX(160);
  shopPopUpLayer->setY(240);
  addChild(shopPopUpLayer);

  // The finger pictures are added after the wheel and lie over it, so they share its touch
  // handler; a swipe that begins on the hint still turns the wheel.
  for (const auto& target : {std::static_pointer_cast<engine::DisplayObject>(CircleSprite),
                             std::static_pointer_cast<engine::DisplayObject>(m_imgFingerMid),
                             std::static_pointer_cast<engine::DisplayObject>(m_imgFingerDown)})
    target->addEventListener(engine::Event::TOUCH, this, &UpgradeShop::frameTouchEvent);
}

// ---------------------------------------------------------------------------------------------------
// Showing a wheel

void UpgradeShop::initShopCircle(int32_t rulletNumber, int32_t idx, int32_t itemid, int32_t enchantPrice) {
  // The wheel is swapped first because updateRulletBt below asks the new wheel for its item. The
  // three fields must also be set before that call, as spinPrice reads the kind and the enchant
  // price.
  changeRullet(rulletNumber, itemid, enchantPrice);
  Assets::curScreen = 6;
  if (Assets::inCashWindow) {
    Assets::inCashWindow->init();
    Assets::inCashWindow->updateGameTicket();
  }
  curRulletNumber = rulletNumber;
  curRulletIdx = idx;
  curEnchantPrice = enchantPrice;
  if (Assets::inCashWindow && Assets::inCashWindow->bt_gameplay) Assets::inCashWindow->bt_gameplay->setVisible(false);
  updateRulletBt();
  if (CircleSprite) CircleSprite->setVisible(true);
}

void UpgradeShop::changeRullet(int32_t rulletNumber, int32_t itemid, int32_t enchantPrice) {
  if (!built_) build();
  if (_shopCircle) {
    // The refund reads the old wheel's flags, so it has to come before the wheel is destroyed and
    // released.
    refundUnspentSpin();
    _shopCircle->destroy();
    _shopCircle->removeFromParent(true);
    _shopCircle = nullptr;
  }
  // The hint belongs to the spin paid on the old wheel; left running, it would invite a swipe on a
  // wheel nobody has paid for.
  stopFingerHint();
  _shopCircle = shopCircle::create(rulletNumber, itemid, enchantPrice);
  CircleSprite->addChild(_shopCircle);
  CircleSprite->setX(static_cast<float>(Assets::stageWCenter));
  CircleSprite->setY(static_cast<float>(Assets::stageHCenter - 40));
}

// Pays back the recorded price if the wheel is armed or still turning. With neither flag set the
// spin is over and nothing is returned, even if a price is still recorded. Example: 40 diamonds
// paid and the wheel turning gives 40 diamonds back, clears both flags and zeroes the price.
void UpgradeShop::refundUnspentSpin() {
  if (!_shopCircle || m_paidSpinPrice <= 0) return;
  shopCircle& wheel = *_shopCircle;
  const bool turning = wheel.spinState;
  if (!wheel.isRulletCoinIn && !turning) return;
  // The currency comes from the record made at payment, not from the current kind, which may have
  // changed since.
  if (m_paidInDiamonds)
    LevelMgr::g_Diamond += m_paidSpinPrice;
  else
    LevelMgr::g_CashMoney += m_paidSpinPrice;
  engine::Log::write(std::string("roulette: the ") + (turning ? "still turning" : "unspent") + " spin's " +
                     std::to_string(m_paidSpinPrice) + (m_paidInDiamonds ? " diamonds" : " coins") +
                     " go back to the wallet");
  wheel.isRulletCoinIn = false;
  if (turning) {
    // The wheel stops where it stands and pays nothing; the exits it held open again.
    wheel.spinState = false;
    wheel.m_SpeenVal = 0;
    if (Assets::inShop) Assets::inShop->enabledRulletBt(true);
    if (Assets::inCashWindow) Assets::inCashWindow->enabledPlayBt(true);
  }
  // Zeroing the record makes a repeated call return at its first test, so the same spin cannot be
  // paid back twice.
  m_paidSpinPrice = 0;
  // The exit the paid spin held goes with it.
  if (bt_exit) bt_exit->setEnabled(true);
  LocalSaveMgr::saveAllData();
  refreshBar();
}

int32_t UpgradeShop::wheelItem() const { return _shopCircle ? _shopCircle->m_itemId : 0; }

// The two comparisons differ on purpose of the tables: a gun is finished on reaching its maximum,
// while another item at exactly MAX_ITEM_ENCHANT_LV can still be raised once and is finished one
// above it.
bool UpgradeShop::itemAtTop() const {
  const int32_t item = wheelItem();
  const int32_t e = gachaMgr::getEnchatVal(item);
  return isGun(item) ? e >= CommonChar::MAX_GUN_STAT : e > CarMgr::MAX_ITEM_ENCHANT_LV;
}

// The friend bonus is taken off the draws alone: with a bonus of 3 a car draw costs 37 and the
// other draws 17. Gun and enchant prices are in coins, as is the bonus wheel's 1.
int32_t UpgradeShop::spinPrice() const {
  switch (curRulletNumber) {
    case GUN_UPGRADE:
      return gunPrice(wheelItem());
    case STAGE_BONUS:
      return 1;
    case ENCHANT:
      return curEnchantPrice;
    case CAR_DRAW:
      return CAR_DRAW_PRICE - LevelMgr::g_inviteAddPower;
    default:
      return CREW_DRAW_PRICE - LevelMgr::g_inviteAddPower;
  }
}

// At value 3 a gun costs 7 diamonds and another item 8. The value is read afresh, so the price
// climbs by 2 with each level gained.
int32_t UpgradeShop::successPrice() const {
  const int32_t item = wheelItem();
  const int32_t e = gachaMgr::getEnchatVal(item);
  return isGun(item) ? 2 * e + 1 : 2 * e + 2;
}

void UpgradeShop::updateRulletBt() {
  // init can call this before the buttons exist.
  if (!built_) return;
  const int32_t price = spinPrice();
  const bool diamonds = paysInDiamonds();
  tempImage->setVisible(diamonds);
  tempImage2->setVisible(!diamonds);
  // A price of 0 sells nothing; neither does a price below 0 (an item with no enchant price).
  if (price <= 0) {
    if (price < 0)
      engine::Log::write("roulette: item " + std::to_string(wheelItem()) + " has no spin price; not for sale");
    bt_start_rullet->setEnabled(false);
    bt_success_rullet->setEnabled(false);
    return;
  }
  bt_start_rullet->setVisible(true);
  bt_start_rullet->setText(std::to_string(price));
  // The draw wheels carry no item to raise, so their success button has nothing to sell.
  const bool success = curRulletNumber == GUN_UPGRADE || curRulletNumber == ENCHANT;
  bt_success_rullet->setVisible(success);
  bt_success_rullet->setEnabled(success);
  // The wallet check covers the start button alone; the success button stays enabled when diamonds
  // are short, and its handler then returns without charging.
  const int32_t wallet = diamonds ? LevelMgr::g_Diamond : LevelMgr::g_CashMoney;
  bt_start_rullet->setEnabled(wallet >= price);
  bt_success_rullet->setText(std::to_string(successPrice()));
  // This comes last so that it overrides the enabling above: an item at its top sells neither a
  // spin nor a level, however full the wallet is.
  if (itemAtTop()) {
    bt_start_rullet->setEnabled(false);
    bt_success_rullet->setEnabled(false);
  }
}

// ---------------------------------------------------------------------------------------------------
// Buttons

void UpgradeShop::button_startRulletTrigger() {
  if (!_shopCircle) return;
  int32_t price = 0;
  switch (curRulletNumber) {
    case GUN_UPGRADE:
      price = gunPrice(wheelItem());
      break;
    case STAGE_BONUS:
      price = 1;
      break;
    case ENCHANT:
      // The level is tested again at the press, because the button's state dates from the last
      // refresh.
      if (gachaMgr::getEnchatVal(wheelItem()) > CarMgr::MAX_ITEM_ENCHANT_LV) {
        bt_start_rullet->setEnabled(false);
        bt_success_rullet->setEnabled(false);
        return;
      }
      price = curEnchantPrice;
      break;
    default:
      price = spinPrice();
      break;
  }
  // A negative price would pass the wallet tests below, and subtracting it would add money, so it
  // has to stop here.
  if (price <= 0) return;
  // From payment on, start, success and exit are disabled along with the bar's play button, so the
  // player can neither pay twice nor leave through them while the spin is pending.
  auto lockButtons = [this] {
    enabledRulletBt(false);
    if (Assets::inCashWindow) Assets::inCashWindow->enabledPlayBt(false);
  };
  if (!paysInDiamonds()) {
    if (LevelMgr::g_CashMoney < price) return;
    LevelMgr::g_CashMoney -= price;
    refreshBar();
    Assets::playSound("buyOk");
    lockButtons();
  } else {
    if (LevelMgr::g_Diamond < price) return;
    Assets::playSound("buyCancel");
    lockButtons();
    Assets::playSound("buyOk");
    LevelMgr::g_Diamond -= price;
  }
  // The record must be complete before the wheel is armed, since refundUnspentSpin relies on it
  // from that moment.
  m_paidSpinPrice = price;
  m_paidInDiamonds = paysInDiamonds();
  updateSpinInCoin();
}

void UpgradeShop::button_successRulletTrigger() {
  const int32_t item = wheelItem();
  // Item 0 means the wheel carries nothing to raise, as on the draw wheels.
  if (item == 0 || !_shopCircle) return;
  // An item at the top of its table is sold no further level; nothing is charged.
  if (itemAtTop()) {
    engine::Log::write("roulette: item " + std::to_string(item) + " is at its top; no guaranteed success");
    bt_start_rullet->setEnabled(false);
    bt_success_rullet->setEnabled(false);
    return;
  }
  const int32_t price = successPrice();
  if (LevelMgr::g_Diamond < price) return;
  LevelMgr::g_Diamond -= price;
  refreshBar();
  Assets::playSound("buyOk");
  // Until the pop-up's close rebuilds the wheel at the new level the success button sells nothing: a
  // second press would be charged at the old level. The start button stays; a spin paid meanwhile
  // goes back to the wallet when the close replaces its wheel.
  bt_success_rullet->setEnabled(false);
  if (isGun(item)) {
    if (CommonChar* common = CarMgr::curCommonCarData.get()) {
      // The ids do not follow the order of the stat calls: 5001 is the grenade and 5002 the
      // shotgun.
      if (item == 5000) common->addPistoalGunStat(1);
      if (item == 5002) common->addShotGunStat(1);
      if (item == 5003) common->addMachineGunStat(1);
      if (item == 5001) common->addGranadeStat(1);
    }
    _shopCircle->popUpResultWindow(item, gachaMgr::gun, 10, item);
  } else {
    const int32_t kind = gachaMgr::getItemType(item);
    gachaMgr::itemEnchantUp(kind, item, 1);
    _shopCircle->popUpResultWindow(item, kind, 1, item);
  }
  // Saving after both the charge and the raise puts the spent diamonds and the new level into the
  // same save.
  LocalSaveMgr::saveAllData();
}

void UpgradeShop::button_rulletexitTrigger() {
  Assets::playSound("buySelect");
  // The screen is hidden, not destroyed; its wheel stays until changeRullet or destroy disposes of
  // it.
  setVisible(false);
  if (curRulletNumber >= GUN_UPGRADE && curRulletNumber <= ENCHANT) {
    if (Assets::inStore) {
      Assets::inStore->setVisible(true);
      Assets::inStore->addLayer();
    }
  } else if (Assets::inShop) {
    Assets::inShop->setVisible(true);
    Assets::inShop->init();
  }
}

// Sets the three buttons without looking at price, wallet or top level; updateRulletBt applies
// those rules. The null test allows calls before build and after destroy.
void UpgradeShop::enabledRulletBt(bool val) {
  for (const auto& button : {bt_start_rullet, bt_success_rullet, bt_exit})
    if (button) button->setEnabled(val);
}

void UpgradeShop::updateSpinInCoin() {
  // The diamond path has not refreshed the bar since its deduction, so the new balance is shown
  // here.
  refreshBar();
  if (_shopCircle) _shopCircle->onStart();
  onAnimFingerDown();
}

// Lifts the locks set by the start button; the wallet and the recorded price are left as they are.
void UpgradeShop::updateSpinInCoinToFail() {
  enabledRulletBt(true);
  if (Assets::inCashWindow) Assets::inCashWindow->enabledPlayBt(true);
}

// Changes the kind and refreshes the buttons but keeps the present wheel, and marks the screen as
// 5 where initShopCircle uses 6.
void UpgradeShop::init(int32_t rulletNumber) {
  curRulletNumber = rulletNumber;
  updateRulletBt();
  Assets::curScreen = 5;
  if (Assets::inCashWindow) {
    Assets::inCashWindow->init();
    Assets::inCashWindow->updateGameTicket();
  }
}

// ---------------------------------------------------------------------------------------------------
// Touches on the wheel and the finger hint

void UpgradeShop::frameTouchEvent(engine::Event& e) {
  // Touches count only while a paid spin waits for its swipe; an unpaid or already turning wheel
  // ignores them.
  if (!visible() || !_shopCircle || !_shopCircle->isRulletCoinIn || _shopCircle->spinState) return;
  auto* event = dynamic_cast<engine::TouchEvent*>(&e);
  if (!event || event->touches().empty()) return;
  const engine::Touch& touch = event->touches().front();
  shopCircle& wheel = *_shopCircle;
  const double dx = touch.globalX - touch.previousGlobalX;
  const double dy = touch.globalY - touch.previousGlobalY;
  switch (touch.phase) {
    case engine::TouchPhase::Began:
      // Speeds left from an earlier drag are cleared so they cannot carry into this one.
      wheel.m_SpeenVal = wheel.m_SpeenVal1 = wheel.m_SpeenVal2 = 0;
      break;
    case engine::TouchPhase::Moved:
      // A finger going clockwise round (160, 240) gives positive values: rightwards above it,
      // downwards right of it.
      wheel.m_SpeenVal1 = touch.globalY > 240 ? -dx : dx;
      // Worked case: at (200, 100) a move of dx 5, dy 3 gives 5 and 3. At (100, 300), the opposite
      // side, dx -5, dy -3 also gives 5 and 3, so both count as the same direction of turn.
      wheel.m_SpeenVal2 = touch.globalX > 160 ? dy : -dy;
      touchState = true;
      wheel.onTouchRullet(0);
      if (wheel.isRulletCoinIn) stopFingerHint();
      break;
    case engine::TouchPhase::Ended:
      touchState = false;
      wheel.onTouchRullet(0, false);
      // A release that leaves the wheel armed did not use up the spin, so the hint starts again
      // from the beginning of its cycle.
      if (wheel.isRulletCoinIn) onAnimFingerDown();
      break;
    default:
      break;
  }
}

void UpgradeShop::onAnimFingerDown() {
  m_animTime = msNow();
  addEventListener(engine::Event::ENTER_FRAME, this, &UpgradeShop::animFingerDown2);
}

// Runs on each frame and alternates the two pictures by elapsed time: at 300 ms the middle finger
// shows, at 700 ms the lowered one, and past 1000 ms the clock restarts. The lowered picture stays
// up until a later frame finds time elapsed again.
void UpgradeShop::animFingerDown2() {
  // During a drag the cycle pauses, so pictures hidden by stopFingerHint are not shown again under
  // the player's finger.
  if (touchState) return;
  const int32_t t = msNow() - m_animTime;
  if (t > 0 && t <= 500) {
    m_imgFingerMid->setVisible(true);
    m_imgFingerDown->setVisible(false);
  } else if (t > 500 && t <= 1000) {
    m_imgFingerDown->setX(m_imgFingerMid->x());
    m_imgFingerDown->setY(m_imgFingerMid->y());
    m_imgFingerDown->setVisible(true);
    m_imgFingerMid->setVisible(false);
  } else if (t > 1000) {
    m_animTime = msNow();
  }
}

// Both the frame listener and the pictures must go: with the listener left on, the next frames
// would show the hint again. The pictures may be null when destroy runs on a screen that was not
// built.
void UpgradeShop::stopFingerHint() {
  removeEventListener(engine::Event::ENTER_FRAME, this, &UpgradeShop::animFingerDown2);
  if (m_imgFingerMid) m_imgFingerMid->setVisible(false);
  if (m_imgFingerDown) m_imgFingerDown->setVisible(false);
}

void UpgradeShop::destroy() {
  stopFingerHint();
  removeEventListeners();
  if (shopLayer) shopLayer->removeFromParent(true);
  if (_shopCircle) {
    // Settled while the wheel and bt_exit still exist, because the refund reads the one and
    // enables the other.
    refundUnspentSpin();
    _shopCircle->destroy();
    _shopCircle->removeFromParent(true);
  }
  // Looping over addresses of the members avoids copying the shared pointers; the members
  // themselves are released further down.
  for (auto* button : {&bt_success_rullet, &bt_start_rullet, &bt_exit})
    if (*button) (*button)->removeFromParent(true);
  for (auto* image : {&m_imgFingerMid, &m_imgFingerDown, &tempImage, &tempImage2})
    if (*image) (*image)->removeFromParent(true);
  if (shopPopUpLayer) shopPopUpLayer->removeFromParent(true);
  if (CircleSprite) CircleSprite->removeFromParent(true);
  _shopCircle = nullptr;
  shopLayer = shopPopUpLayer = CircleSprite = nullptr;
  bt_success_rullet = bt_start_rullet = bt_exit = nullptr;
  m_imgFingerMid = m_imgFingerDown = tempImage = tempImage2 = nullptr;
  // With the flag cleared, the next changeRullet builds the parts anew instead of using the null
  // pointers left here.
  built_ = false;
  removeChildren(0, -1, true);
}

}  // namespace fw
