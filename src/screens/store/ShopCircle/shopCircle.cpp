/*
 * Turns a swipe into a slowing spin of the disc and hands the angle it stops at to the disc for
 * payment. onStart arms the wheel, onTouchRullet sets the speed and hangs one of two frame
 * handlers on it, and turnStep then runs until the speed is used up. Pegs, lights and disc share
 * one angle, m_SpeenDeg, from which the peg tests work out where a peg stands. checkResult pays
 * just when spinState is set, so an unpaid swipe turns the wheel without a result.
 * popUpResultWindow is a path of its own, which loads a pack and then shows the prize.
 */
#include "screens/store/ShopCircle/shopCircle.h"

#include <cmath>
#include <numbers>

#include "AssetResource/AssetPackManager.h"
#include "AssetResource/AssetPacks.h"
#include "Assets.h"
#include "engine/anim/Juggler.h"
#include "engine/assets/BitmapFont.h"
#include "engine/display/Stage.h"
#include "engine/util/Log.h"
#include "engine/util/Random.h"
#include "screens/store/CashWindowScreen.h"
#include "screens/store/DisplayParts.h"
#include "screens/store/Shop.h"
#include "screens/store/ShopCircle/RulletCircle.h"
#include "screens/store/Store.h"
#include "screens/store/UpgradeShop.h"
#include "screens/store/gacha/gachaOpenWindow.h"

namespace fw {

namespace {

constexpr double kRadPerDeg = std::numbers::pi / 180.0;

std::shared_ptr<engine::Image> titleImage(const std::string& name, float x, float y) {
  return centredImage(Assets::mAssetTitleMenuMgr, name, x, y);
}

}  // namespace

std::shared_ptr<shopCircle> shopCircle::create(int32_t rulletNum, int32_t itemid, int32_t enchantPrice,
                                               bool storelayer) {
  auto wheel = std::make_shared<shopCircle>(rulletNum, itemid, enchantPrice, storelayer);
  g_shopCircle = wheel;
  return wheel;
}

shopCircle::shopCircle(int32_t rulletNum, int32_t itemid, int32_t enchantPrice, bool storelayer)
    : m_RulletNumber(rulletNum), m_itemId(itemid), m_enchantPrice(enchantPrice), m_storeLayer(storelayer) {
  // Building waits for the stage because build calls shared_from_this, which works only once a
  // shared_ptr owns the wheel, and that is not yet so in the constructor.
  addEventListener(engine::Event::ADDED_TO_STAGE, this, &shopCircle::onAddedToStage);
}

// Runs once: the listener goes at the first arrival, and built_ guards against a second build,
// which would double the pegs and lights.
void shopCircle::onAddedToStage() {
  removeEventListener(engine::Event::ADDED_TO_STAGE, this, &shopCircle::onAddedToStage);
  if (!built_) build();
}

void shopCircle::build() {
  built_ = true;
  img_stand = titleImage("가차 다리", 0, 30);
  addChild(img_stand);
  _rulletCircle =
      std::make_shared<RulletCircle>(m_RulletNumber, std::static_pointer_cast<shopCircle>(shared_from_this()));
  addChild(_rulletCircle);

  const auto& juggler = engine::Juggler::defaultJuggler();
  const auto yellow = Assets::mAssetTitleMenuMgr->getTexture("가차판 구슬 노랑");
  const auto green = Assets::mAssetTitleMenuMgr->getTexture("가차판 구슬 초록");
  for (size_t i = 0; i < PEG_PIVOTS.size(); ++i) {
    auto peg = std::make_shared<engine::Image>(Assets::mAssetTitleMenuMgr->getTexture("가차판 구슬"));
    // The picture stays at the wheel's centre and its pivot pushes it outward, so setting its
    // rotation carries it round the rim. Peg 0 with pivot (10, 130) has its top left corner 10 px
    // left of the centre and 130 px above it.
    peg->setPivotX(PEG_PIVOTS[i][0]);
    peg->setPivotY(PEG_PIVOTS[i][1]);
    peg->setTouchable(false);
    addChild(peg);
    vecCollisionBox.push_back(peg);
    std::vector<std::shared_ptr<engine::Texture>> frames =
        i % 2 == 0 ? std::vector{yellow, green} : std::vector{green, yellow};
    auto light = std::make_shared<engine::MovieClip>(frames, 1);
    light->setPivotX(PEG_PIVOTS[i][0]);
    light->setPivotY(PEG_PIVOTS[i][1]);
    light->setTouchable(false);
    light->setVisible(false);
    light->play();
    juggler->add(light);
    addChild(light);
    vecColorCollisionBox.push_back(light);
  }
  img_arrowShadow = titleImage("가차 바늘 그림자", 0, -130);
  img_arrow = titleImage("가차 바늘", 0, -140);
  img_hub = titleImage("가차 중심", 0, 0);
  img_centerLight = titleImage("가차판 구슬", 0, 0);
  for (const auto& part : {img_arrowShadow, img_arrow, img_hub, img_centerLight}) {
    part->setTouchable(false);
    addChild(part);
  }
  mv_centerLight = std::make_shared<engine::MovieClip>(std::vector{green, yellow}, 5);
  Assets::setCenterMC(mv_centerLight.get());
  mv_centerLight->setTouchable(false);
  mv_centerLight->setVisible(false);
  mv_centerLight->play();
  juggler->add(mv_centerLight);
  addChild(mv_centerLight);
  buildResultPanel();
}

void shopCircle::buildResultPanel() {
  const auto& screen = Assets::inUpgradeShop;
  // Without the upgrade shop screen and its pop-up layer no panel is made, and its fields stay
  // null.
  if (!screen || !screen->shopPopUpLayer) return;
  const auto& layer = screen->shopPopUpLayer;
  img_resultWindow = titleImage("상점 결재 창", 0, 0);
  img_resultHighlight1 = titleImage("상점 하이라이트", 0, -40);
  img_resultHighlight2 = titleImage("상점 하이라이트", 0, -40);
  img_powerPlus = titleImage("가차 power plus", -20, -45);
  for (const auto& part : {img_resultWindow, img_resultHighlight1, img_resultHighlight2, img_powerPlus}) {
    part->setVisible(false);
    layer->addChild(part);
  }
  text_resultNumber = std::make_shared<engine::TextField>(100, 50, "0", Assets::getComboNumberFont()->name(), 17);
  Assets::setCenterText(text_resultNumber.get());
  text_resultNumber->setY(-55);
  text_resultNumber->setVisible(false);
  layer->addChild(text_resultNumber);
  // Its close button would re-arm the wheel; nothing ever shows the panel, so nothing presses it.
  bt_resultClose = std::make_shared<engine::Button>(Assets::mAssetTitleMenuMgr->getTexture("결과창 닫기버튼"));
  Assets::setCenterBt(bt_resultClose.get());
  bt_resultClose->setY(100);
  bt_resultClose->setVisible(false);
  layer->addChild(bt_resultClose);
  auto levelUp = std::make_shared<engine::Image>(Assets::mAssetsGlobal->getTexture("level up"));
  Assets::setCenterImage(levelUp.get());
  levelUp->setY(-110);
  levelUp->setVisible(false);
  layer->addChild(levelUp);
  img_levelUp = levelUp;
  // The key picture would stand in the shop's layer; the roulette screen's own shop layer holds it.
  img_resultKey = titleImage("결과창 0열쇠", 0, -40);
  img_resultKey->setVisible(false);
  if (screen->shopLayer) screen->shopLayer->addChild(img_resultKey);
}

// ---------------------------------------------------------------------------------------------------
// The spin

void shopCircle::onStart() {
  // A paid spin is owed from here until a release past a threshold uses it up; slower swipes in
  // between leave it standing.
  isRulletCoinIn = true;
  for (const auto& light : vecColorCollisionBox) {
    light->setFps(1);
    light->setVisible(true);
  }
  if (Assets::inShop) Assets::inShop->enabledRulletBt(false);
}

// Turns the two swipe components into one speed. A component past its threshold is replaced by a
// random speed, so the strength of the swipe doesn't decide the result, and the other is set to 0.
// With neither past a threshold they are added as they are. A value of 14 in m_SpeenVal1 is above
// 12 and becomes 12 plus up to 20; -14 is not below -15 and stays.
void shopCircle::onTouchRullet(double, bool touchState) {
  // A handler left from a turn the other way would see a speed of the wrong sign, set it to 0 and
  // end the new turn at once.
  removeEventListener(engine::Event::ENTER_FRAME, this, &shopCircle::frameTouchSpeenCircle);
  removeEventListener(engine::Event::ENTER_FRAME, this, &shopCircle::frameTouchSpeenCircle2);
  auto& random = engine::Random::instance();
  auto passed = [&] {
    // A moving finger doesn't start the paid spin, the release does; clearing isRulletCoinIn lets
    // one payment give one spin.
    if (isRulletCoinIn && !touchState) {
      spinState = true;
      isRulletCoinIn = false;
    }
  };
  // The horizontal component first, so that it wins over the vertical one.
  if (m_SpeenVal1 > SPIN_THRESHOLD_CW) {
    m_SpeenVal1 = SPIN_THRESHOLD_CW + random.next() * SPIN_RANDOM_RANGE;
    m_SpeenVal2 = 0;
    passed();
  } else if (m_SpeenVal1 < -SPIN_THRESHOLD_CCW) {
    m_SpeenVal1 = -(SPIN_THRESHOLD_CCW + random.next() * SPIN_RANDOM_RANGE);
    m_SpeenVal2 = 0;
    passed();
  }
  if (m_SpeenVal2 > SPIN_THRESHOLD_CW) {
    m_SpeenVal2 = SPIN_THRESHOLD_CW + random.next() * SPIN_RANDOM_RANGE;
    m_SpeenVal1 = 0;
    passed();
  } else if (m_SpeenVal2 < -SPIN_THRESHOLD_CCW) {
    m_SpeenVal2 = -(SPIN_THRESHOLD_CCW + random.next() * SPIN_RANDOM_RANGE);
    m_SpeenVal1 = 0;
    passed();
  }
  if (spinState) {
    setPegFps(15);
    if (mv_centerLight) {
      mv_centerLight->setFps(15);
      mv_centerLight->setVisible(true);
    }
  }
  m_SpeenVal = m_SpeenVal1 + m_SpeenVal2;
  if (m_SpeenVal < 0)
    addEventListener(engine::Event::ENTER_FRAME, this, &shopCircle::frameTouchSpeenCircle2);
  else
    addEventListener(engine::Event::ENTER_FRAME, this, &shopCircle::frameTouchSpeenCircle);
}

void shopCircle::frameTouchSpeenCircle() { turnStep(1); }

void shopCircle::frameTouchSpeenCircle2() { turnStep(-1); }

// Tests the speed before moving, so the frame after it reaches or passes 0 ends the turn.
// Clockwise from 12 and without pegs, the speed falls by 0.08 a frame and lasts about 150 frames,
// which turns the disc some 894 degrees, nearly two and a half turns.
void shopCircle::turnStep(int sign) {
  if (m_SpeenVal * sign <= 0) {
    if (sign > 0)
      removeEventListener(engine::Event::ENTER_FRAME, this, &shopCircle::frameTouchSpeenCircle);
    else
      removeEventListener(engine::Event::ENTER_FRAME, this, &shopCircle::frameTouchSpeenCircle2);
    m_SpeenVal = 0;
    checkResult();
    return;
  }
  m_SpeenVal -= SPEED_DECAY * sign;
  // Despite its name, m_SpeenDeg holds radians. It isn't wrapped to one turn, which the sine and
  // cosine in pegPosition don't mind.
  m_SpeenDeg += m_SpeenVal * kRadPerDeg;
  setPegAngle(m_SpeenDeg);
  if (sign > 0) {
    if (checkCollision(ARROW_X, ARROW_Y)) onCollisionArrow();
  } else if (checkCollision2(ARROW_X, ARROW_Y)) {
    onCollisionArrow2();
  }
}

void shopCircle::setPegAngle(double radians) {
  const float r = static_cast<float>(radians);
  for (const auto& peg : vecCollisionBox) peg->setRotation(r);
  for (const auto& light : vecColorCollisionBox) light->setRotation(r);
  if (_rulletCircle) _rulletCircle->setRotation(r);
}

// Rotates the peg picture's top left corner, which lies at minus its pivot, round the wheel's
// centre. With y pointing down a positive angle is clockwise: peg 0 stands at (-10, -130), above
// the centre, and a quarter turn takes it to (130, -10), on the right.
std::array<double, 2> shopCircle::pegPosition(size_t i, double radians) {
  const double x0 = -PEG_PIVOTS[i][0], y0 = -PEG_PIVOTS[i][1];
  const double c = std::cos(radians), s = std::sin(radians);
  return {x0 * c - y0 * s, x0 * s + y0 * c};
}

// Reports a peg once as it passes the needle. It can stay within 20 px for several frames, so the
// peg hit last is skipped until another one hits. With the needle at (0, -140) the target is (0,
// -120); peg 0 at rest is 10 px off both ways, about 14 px away, and counts.
bool shopCircle::pegHit(int32_t arrowX, int32_t arrowY) {
  if (!visible()) return false;
  const double tx = arrowX, ty = arrowY + 20.0;
  for (size_t i = 0; i < PEG_PIVOTS.size(); ++i) {
    if (static_cast<int32_t>(i) == oldCollIdx) continue;
    const auto [px, py] = pegPosition(i, m_SpeenDeg);
    if (std::hypot(px - tx, py - ty) < PEG_HIT_DISTANCE) {
      oldCollIdx = static_cast<int32_t>(i);
      return true;
    }
  }
  return false;
}

bool shopCircle::checkCollision(int32_t arrowX, int32_t arrowY) {
  if (!pegHit(arrowX, arrowY)) return false;
  // The brake may take the speed below 0: 0.5 becomes -0.1, and turnStep ends the turn on the next
  // frame without moving the disc back.
  m_SpeenVal -= PEG_BRAKE_CW;
  return true;
}

bool shopCircle::checkCollision2(int32_t arrowX, int32_t arrowY) {
  if (!pegHit(arrowX, arrowY)) return false;
  m_SpeenVal += PEG_BRAKE_CCW;
  return true;
}

// The needle is kicked against the disc's turn and swings back by itself. The other direction's
// handler goes first, since both work on m_SpinArrow and would pull it opposite ways.
void shopCircle::onCollisionArrow() {
  Assets::playSound("rulletTick");
  removeEventListener(engine::Event::ENTER_FRAME, this, &shopCircle::frameSpinArrow2);
  m_SpinArrow = -NEEDLE_KICK;
  addEventListener(engine::Event::ENTER_FRAME, this, &shopCircle::frameSpinArrow);
}

void shopCircle::onCollisionArrow2() {
  Assets::playSound("rulletTick");
  removeEventListener(engine::Event::ENTER_FRAME, this, &shopCircle::frameSpinArrow);
  m_SpinArrow = NEEDLE_KICK;
  addEventListener(engine::Event::ENTER_FRAME, this, &shopCircle::frameSpinArrow2);
}

// From -50 the angle goes to -43 on the first frame and -1 on the seventh; the eighth sets 6, and
// there the swing ends. The shadow gets the same angle as the needle.
void shopCircle::frameSpinArrow() {
  m_SpinArrow += NEEDLE_STEP;
  const float r = static_cast<float>(m_SpinArrow * kRadPerDeg);
  if (img_arrow) img_arrow->setRotation(r);
  if (img_arrowShadow) img_arrowShadow->setRotation(r);
  if (m_SpinArrow >= 0) removeEventListener(engine::Event::ENTER_FRAME, this, &shopCircle::frameSpinArrow);
}

void shopCircle::frameSpinArrow2() {
  m_SpinArrow -= NEEDLE_STEP;
  const float r = static_cast<float>(m_SpinArrow * kRadPerDeg);
  if (img_arrow) img_arrow->setRotation(r);
  if (img_arrowShadow) img_arrowShadow->setRotation(r);
  if (m_SpinArrow <= 0) removeEventListener(engine::Event::ENTER_FRAME, this, &shopCircle::frameSpinArrow2);
}

void shopCircle::setPegFps(float fps) {
  for (const auto& light : vecColorCollisionBox) light->setFps(fps);
}

// Reached whenever turnStep runs out of speed. Without spinState nothing is paid and the lights
// stay as they are; after a paid spin they go dark until the next onStart.
void shopCircle::checkResult() {
  if (!spinState) return;
  onResult();
  spinState = false;
  setPegFps(1);
  for (const auto& light : vecColorCollisionBox) light->setVisible(false);
  if (mv_centerLight) mv_centerLight->setVisible(false);
}

// Reads the disc rather than m_SpeenDeg, because stopValue needs an angle within half a turn
// either way.
double shopCircle::discAngleDegrees() const {
  return _rulletCircle ? static_cast<double>(_rulletCircle->rotation()) / kRadPerDeg : 0.0;
}

// A clockwise turn brings the part that lies as many degrees before the disc's top under the
// needle: a disc at 90 gives 270, one at -90 gives 90. Angles from -180 to 180 give values from 0
// to 360.
double shopCircle::stopValue(double a) { return a <= 0 ? -a : 360.0 - a; }

void shopCircle::onResult() {
  const double v = stopValue(discAngleDegrees());
  if (Assets::inShop) Assets::inShop->enabledRulletBt(true);
  if (Assets::inCashWindow) Assets::inCashWindow->enabledPlayBt(true);
  // Keep the wheel alive while its disc pays: the payout may rebuild the screens.
  const auto keep = std::static_pointer_cast<shopCircle>(shared_from_this());
  if (_rulletCircle) _rulletCircle->onResult(v);
  // Comes after the payout, so the figures are drawn with the prize already paid.
  if (Assets::inCashWindow) Assets::inCashWindow->updateGameTicket();
  if (Assets::inStore) Assets::inStore->updatePriceText();
}

// ---------------------------------------------------------------------------------------------------
// The reward pop-up

void shopCircle::popUpResultWindow(int32_t itemId, int32_t itemType, int32_t itemCnt, int32_t settingItemid,
                                   bool storeLayer) {
  if (itemId == 0) {
    engine::Log::write("gacha itemid is 0..");
    return;
  }
  Assets::mAssetPlayerStatMgr->purge();
  Assets::mAssetPlayerStatMgr->enqueuePack(AssetResource::PlayerStat01);
  // The load may end later, so the request waits in these fields. They are set before loadQueue
  // starts, and a second request overwrites the first.
  m_popItemID = itemId;
  m_popItemType = itemType;
  m_itemCnt = itemCnt;
  m_settingItemid = settingItemid;
  m_popStoreLayer = storeLayer;
  // A weak reference lets the wheel go away during the load; the callback then does nothing.
  const std::weak_ptr<shopCircle> weak = std::static_pointer_cast<shopCircle>(shared_from_this());
  Assets::mAssetPlayerStatMgr->loadQueue([weak](double ratio) {
    if (ratio < 1) return;
    if (auto self = weak.lock()) self->showPopUp();
  });
}

void shopCircle::showPopUp() {
  if (m_popWindowRewardGacha) {
    m_popWindowRewardGacha->setVisible(false);
    m_popWindowRewardGacha->destroy();
    m_popWindowRewardGacha->removeFromParent(true);
    m_popWindowRewardGacha = nullptr;
  }
  auto popup = std::make_shared<gachaOpenWindow>(m_popItemType, m_popItemID, m_itemCnt, m_settingItemid);
  // Nothing is built before the pop-up reaches the stage, so its centre is its origin.
  Assets::setCenterImage(popup.get());
  if (m_popStoreLayer) {
    if (!Assets::mStarling) return;
    popup->setX(static_cast<float>(Assets::stageWCenter));
    popup->setY(static_cast<float>(Assets::stageHCenter));
    m_popWindowRewardGacha = popup;
    Assets::mStarling->addChild(popup);
  } else {
    const auto& screen = Assets::inUpgradeShop;
    if (!screen || !screen->shopPopUpLayer) return;
    m_popWindowRewardGacha = popup;
    screen->shopPopUpLayer->addChild(popup);
  }
}

void shopCircle::init() {
  if (_rulletCircle) _rulletCircle->reset();
}

// Undoes build and stops the frame handlers. The reference in g_shopCircle goes first, so the
// caller must hold another while this runs. Clips leave the juggler before they are released, and
// the disc and the pop-up get their own destroy before they leave the wheel.
void shopCircle::destroy() {
  if (g_shopCircle.get() == this) g_shopCircle = nullptr;
  removeEventListeners(engine::Event::ENTER_FRAME);
  const auto& juggler = engine::Juggler::defaultJuggler();
  releasePart(img_stand);
  if (_rulletCircle) {
    _rulletCircle->destroy();
    releasePart(_rulletCircle);
  }
  for (auto& light : vecColorCollisionBox) {
    juggler->remove(light.get());
    releasePart(light);
  }
  vecColorCollisionBox.clear();
  for (auto& peg : vecCollisionBox) releasePart(peg);
  vecCollisionBox.clear();
  releasePart(img_arrowShadow);
  releasePart(img_arrow);
  releasePart(img_hub);
  releasePart(img_centerLight);
  if (mv_centerLight) juggler->remove(mv_centerLight.get());
  releasePart(mv_centerLight);
  releasePart(img_resultWindow);
  releasePart(img_resultHighlight1);
  releasePart(img_resultHighlight2);
  releasePart(img_powerPlus);
  releasePart(text_resultNumber);
  releasePart(bt_resultClose);
  releasePart(img_levelUp);
  releasePart(img_resultKey);
  if (m_popWindowRewardGacha) {
    m_popWindowRewardGacha->destroy();
    releasePart(m_popWindowRewardGacha);
  }
}

}  // namespace fw
