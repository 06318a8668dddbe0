/*
 * Runs repair pickups through the same request, place, fly and finish cycle as EnemyCoin, whose
 * catchSide it borrows. createItem fills a ring entry, onFrame flies the active slots and then
 * places waiting bursts, and each flight ends in onCatch or onClipEnd. The differences are that
 * positions live in _movePosX instead of being read back from the clips, and that during the
 * tutorial a pickup heads for the car and stops the item clock near its end. The vectors are sized
 * when the object is first added to the stage, so requests before that are ignored.
 */
#include "objects/Monster/EnemyRepairItem.h"

#include "AssetResource/RegistryAtlas.h"
#include "Assets.h"
#include "LevelMgr.h"
#include "engine/anim/Juggler.h"
#include "engine/display/Event.h"
#include "engine/display/Image.h"
#include "engine/display/MovieClip.h"
#include "engine/util/Clock.h"
#include "engine/util/FrameHooks.h"
#include "engine/util/Random.h"
#include "objects/Hero.h"
#include "objects/Item/ItemClock.h"
#include "objects/Monster/EnemyCoin.h"
#include "screens/InGame/InGame.h"
#include "screens/tutorialScreen.h"

namespace fw {

EnemyRepairItem::EnemyRepairItem(std::shared_ptr<Hero> hero, int32_t maxItemCnt)
    : MAX_ITEM_CNT(maxItemCnt > 0 ? maxItemCnt : 0), _hero(std::move(hero)) {
  addEventListener(engine::Event::ADDED_TO_STAGE, this, &EnemyRepairItem::onAddedToStage);
}

EnemyRepairItem::~EnemyRepairItem() {
  // Without this the hook would go on counting through a dangling this.
  if (_frameHook >= 0) engine::FrameHooks::remove(_frameHook);
}

void EnemyRepairItem::onAddedToStage() {
  if (_built) return;
  _built = true;
  _frameHook = engine::FrameHooks::add([this](double) { ++_frameSeq; });
  const auto n = static_cast<size_t>(MAX_ITEM_CNT);
  mv_Repair.resize(n);
  mv_getItemEffect.resize(n);
  _movePosX.assign(n, 0);
  m_CurCoinCnt.assign(n, 0);
  m_ItemEventDispath.assign(n, Burst{});
  _flights.assign(n, Flight{});
  // A clip is on the item clock only while it plays.
  const auto hud = Assets::getAtlasGameCoinUI();
  const auto effects = Assets::getAtlasEffectSpark();
  for (size_t i = 0; i < n; ++i) {
    auto item = makePickupClip(hud->getTextures("회복아이템"));
    item->addEventListener(engine::Event::COMPLETE, this, [this, i](engine::Event&) { onClipEnd(i); });
    addChild(item);
    mv_Repair[i] = item;
    auto effect = makePickupClip(effects->getTextures("아이템 획득 이펙트"), true);
    effect->addEventListener(engine::Event::COMPLETE, this,
                             [this, i](engine::Event&) { stopOffItemClock(*mv_getItemEffect[i]); });
    addChild(effect);
    mv_getItemEffect[i] = effect;
  }
  addEventListener(engine::Event::ENTER_FRAME, this, &EnemyRepairItem::onFrame);
}

void EnemyRepairItem::createItem(int32_t createItemCnt, double x, double y) {
  // The _built test also protects the ring, which is empty until the first stage entry.
  if (createItemCnt <= 0 || createItemCnt > MAX_ITEM_CNT || !_built) return;
  const auto b = static_cast<size_t>(m_eventDispathIdx);
  m_ItemEventDispath[b] = Burst{true, _frameSeq, createItemCnt, x, y - 40};
  m_CurCoinCnt[b] = 0;
  m_eventDispathIdx = m_eventDispathIdx >= MAX_ITEM_CNT - 1 ? 0 : m_eventDispathIdx + 1;
}

void EnemyRepairItem::onFrame() {
  // Flying before placing leaves a new pickup at its burst point until the next frame.
  for (size_t i = 0; i < _flights.size(); ++i)
    if (_flights[i].flying) fly(i);
  for (size_t b = 0; b < m_ItemEventDispath.size(); ++b) {
    Burst& burst = m_ItemEventDispath[b];
    if (burst.busy && _frameSeq != burst.requestedAt) placeBurst(b);
  }
}

// A burst that finds too few free slots stays busy and continues on later frames from its stored
// count, unless game input goes off, which drops it.
void EnemyRepairItem::placeBurst(size_t b) {
  Burst& burst = m_ItemEventDispath[b];
  int32_t& placed = m_CurCoinCnt[b];
  if (!Assets::inGameTouchState) {
    placed = 0;
    burst.busy = false;
    return;
  }
  for (size_t i = 0; i < mv_Repair.size() && placed < burst.n; ++i) {
    auto& item = *mv_Repair[i];
    if (item.visible()) continue;
    playOnItemClock(mv_Repair[i], burst.x, burst.y);
    // There is no scatter here: pickups start at the same x and separate only through their drift.
    _movePosX[i] = burst.x;
    _flights[i] = Flight{true, placed, engine::Random::instance().next()};
    // The place in the burst is also the start frame, so pickup 3 runs three frames ahead of
    // pickup 0.
    item.setCurrentFrame(placed);
    placed += 1;
  }
  if (placed >= burst.n) {
    placed = 0;
    burst.busy = false;
  }
}

double EnemyRepairItem::driftStep(int32_t k) {
  static constexpr double kSteps[6] = {-2, -1, 0, 1, 2, -2};
  // Pickups past the sixth, and negative indexes, move by 1.
  return k >= 0 && k < 6 ? kSteps[k] : 1;
}

void EnemyRepairItem::fly(size_t slot) {
  if (Assets::getPauseState() || !_hero) return;
  auto& item = *mv_Repair[slot];
  const Flight& f = _flights[slot];
  const bool tutorial = LevelMgr::m_tutorialClearState == 0;
  double& x = _movePosX[slot];
  if (tutorial) {
    // Moves 2 px a frame towards the car whatever the draw, so the tutorial pickup comes within
    // reach. At equal x it steps right, then back.
    x += Assets::HeroX < x ? -2 : 2;
  } else {
    const double v = driftStep(f.k);
    // A draw above 0.5 keeps the sign and others flip it: pickup 0 goes left at 0.8 and right at
    // 0.3.
    x += f.r > 0.5 ? v : -v;
  }
  // Clamping after the step keeps the drawn x between 40 and stageWidth - 40.
  if (x < 40) x = 40;
  if (x > Assets::stageWidth - 40) x = Assets::stageWidth - 40;
  item.setX(static_cast<float>(x));
  if (LevelMgr::g_isDie) return;
  const int32_t last = item.numFrames();
  const int32_t frame = item.currentFrame();
  if (tutorial && frame >= last - TUTORIAL_HOLD_FROM_END && Assets::inTutorial &&
      !Assets::inTutorial->GetEnergyStopState) {
    if (Assets::inTutorial->m_getEnergy) Assets::inTutorial->m_getEnergy->setVisible(false);
    // Raised so that the following frames, with the clip still in the same window, do not start
    // another hold.
    Assets::inTutorial->GetEnergyStopState = true;
    itemClock()->pause();
    engine::Juggler::defaultJuggler()->delayedCall(2, [] {
      if (Assets::itemJuggler) Assets::itemJuggler->start();
      // The flag stays up after the clock restarts, or the hold would begin again at once; onCatch
      // or onClipEnd clears it.
      if (Assets::inTutorial) Assets::inTutorial->GetEnergyStopState = true;
    });
  }
  if (frame >= last - CATCH_FROM_END) {
    // Uses the plain half width, a tighter reach than the coins have.
    const int32_t side = EnemyCoin::catchSide(_hero->x(), _hero->getCollisionBoxTire(), x, item.width() / 2);
    if (side != 0) onCatch(slot, side < 0);
  }
}

void EnemyRepairItem::onCatch(size_t slot, bool left) {
  auto& item = *mv_Repair[slot];
  stopOffItemClock(item);
  // Cleared so that onClipEnd ignores this slot until its next flight.
  _flights[slot].flying = false;
  _hero->setCharEmotion(1);
  _hero->onEffectSpark(left, false, false);
  Assets::playSound("Coin");
  playOnItemClock(mv_getItemEffect[slot], item.x(), _hero->y() - 60);
  if (Assets::inGame) Assets::inGame->onHpUp(HP_UP);
  // The intact look returns even when there is no play screen to add the HP.
  _hero->setCarNormal();
  if (LevelMgr::m_tutorialClearState == 0) {
    LevelMgr::g_tutoEneryItemCnt += 1;
    if (Assets::inTutorial) Assets::inTutorial->GetEnergyStopState = false;
  }
}

// A missed pickup shows no mark and adds to no loss count; outside the tutorial it just frees its
// slot.
void EnemyRepairItem::onClipEnd(size_t slot) {
  if (!_flights[slot].flying) return;
  _flights[slot].flying = false;
  stopOffItemClock(*mv_Repair[slot]);
  if (LevelMgr::m_tutorialClearState == 0) {
    LevelMgr::g_tutoEneryItemCnt += 1;
    if (Assets::inTutorial) Assets::inTutorial->GetEnergyStopState = false;
  }
}

}  // namespace fw
