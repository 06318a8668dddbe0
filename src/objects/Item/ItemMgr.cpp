/*
 * Spawns item boxes, moves them, tests them against the car and awards a weapon for each one
 * taken. createItem() activates a pooled box; update() then drifts it and decides by its clip
 * frame when it can be taken or expires. Those frames advance only through juggerUpdate(), so
 * pausing the item clock also holds back pickup and expiry. A box's create state links the steps:
 * clearing it makes update() hide the box and return it to the pool in the same pass.
 */
#include "objects/Item/ItemMgr.h"

#include "Assets.h"
#include "CarMgr.h"
#include "LevelMgr.h"
#include "engine/anim/Juggler.h"
#include "engine/display/Image.h"
#include "engine/display/MovieClip.h"
#include "engine/util/Random.h"
#include "objects/GunMgr.h"
#include "objects/Hero.h"
#include "objects/Item/Coin.h"
#include "objects/Item/ItemClock.h"
#include "screens/tutorialScreen.h"

namespace fw {

// Each box is taken from the pool once to be built, then returned. _boxes keeps its own reference,
// so update() can reach every box by index whether or not it is in use.
ItemMgr::ItemMgr() {
  itemClock();  // the item manager makes the run's item clock
  _boxPool = std::make_unique<SpritePool<Coin>>(MAX_ITEMBOX_CNT);
  for (int32_t i = 0; i < MAX_ITEMBOX_CNT; ++i) {
    const auto box = _boxPool->getSprite(0, -1);
    addChild(box);
    box->init(Coin::E_ITEM_BOX);
    box->stopAndHide();
    box->setTouchable(false);
    _boxes.push_back(box);
    _boxPool->returnSprite(box, 0, box->poolIndex);
  }
  _built = true;
}

// Requests are dropped while touch state is off, for other kinds, and when no idle box is
// available.
void ItemMgr::createItem(uint32_t itemKind, double posX, double posY, int32_t CurveVal) {
  if (!Assets::inGameTouchState || !_built) return;
  if (itemKind != Coin::E_ITEM_BOX) return;
  const auto box = _boxPool->getSprite(0, 1);
  if (!box || box->getCreateState()) return;
  box->setPos(posX, posY);
  box->setStarting(posX);
  box->reset();
  box->setCurveVal(CurveVal);
}

bool ItemMgr::update(Hero& hero, MonsterMgr* /*_MosterMgr*/) {
  if (!_built) return false;
  for (size_t i = 0; i < _boxes.size(); ++i) {
    Coin& box = *_boxes[i];
    if (box.getCreateState()) {
      box.update(hero.x());
      const int32_t frame = box.getCurrentFrame();
      const auto& tutorial = Assets::inTutorial;
      // Tutorial step 9 freezes the box once, at frame 3 or later, to show its tag. The restart is
      // timed on the default juggler because the item clock is the one paused.
      if (LevelMgr::m_tutorialClearState == 0 && tutorial && tutorial->getTutorialLvByLv() == 9 && frame >= 3 &&
          !tutorial->visibleItemBoxTag) {
        if (tutorial->m_tagItemBox) tutorial->m_tagItemBox->setVisible(true);
        tutorial->visibleItemBoxTag = true;
        if (Assets::itemJuggler) Assets::itemJuggler->pause();
        engine::Juggler::defaultJuggler()->delayedCall(2, [] {
          if (Assets::itemJuggler) Assets::itemJuggler->start();
          if (Assets::inTutorial && Assets::inTutorial->m_tagItemBox)
            Assets::inTutorial->m_tagItemBox->setVisible(false);
        });
      }
      // The expiry test sits in this branch too, so during the special jump a box is neither taken
      // nor expired.
      if (frame >= PICKUP_FROM_FRAME && !hero._bSpecialJumpStateEnble) {
        // The box is taken when either of its edges lies from 2.8 t left of the car to 2.3 t right
        // of it, ends included. With t 20, c 8 and the car at 300 that is 244 to 346: a box at 350
        // has its left edge at 342 and is taken.
        const double t = hero.getCollisionBoxTire();
        const double c = box.getCollisionBox() / 1.5;
        const double bx = box.getPosX();
        const double a = bx - c, b = bx + c;
        const double carX = hero.x();
        const auto within = [](double v, double lo, double hi) { return v >= lo && v <= hi; };
        const bool taken = within(a, carX - 2.8 * t, carX) || within(b, carX - 2.8 * t, carX) ||
                           within(a, carX, carX + 2.3 * t) || within(b, carX, carX + 2.3 * t);
        if (taken) {
          box.setCreateState(false);
          box.onBrokeBox();
          hero.setCharEmotion(1);
          awardWeapon(hero);
          if (LevelMgr::m_tutorialClearState == 0) LevelMgr::g_tutoItemBoxCnt += 1;
        }
        if (frame >= box.getCollFrame()) box.setCreateState(false);
      }
    }
    if (!box.getCreateState()) deleteItemBox(static_cast<int32_t>(i));
  }
  LevelMgr::g_BulletGetState = false;
  return false;
}

// The test is inclusive, so p = 30 wins on r 0 to 30, 31 draws in 100. Without a skill p is 0 and
// only r = 0 gives the normal gun; otherwise the draw picks id 1 to 3, as 0.7 gives 2 + 1 = 3.
int32_t ItemMgr::awardFor(int32_t skill, int32_t p, int32_t r, double draw) {
  switch (skill) {
    case 1:
      return r <= p ? GunMgr::E_GUN_MACHINE : draw > 0.5 ? GunMgr::E_GRANADE_NORMAL : GunMgr::E_GUN_SHOT;
    case 2:
      return r <= p ? GunMgr::E_GUN_SHOT : draw > 0.5 ? GunMgr::E_GUN_MACHINE : GunMgr::E_GRANADE_NORMAL;
    case 3:
      return r <= p ? GunMgr::E_GRANADE_NORMAL : draw > 0.5 ? GunMgr::E_GUN_MACHINE : GunMgr::E_GUN_SHOT;
    default:
      return r <= p ? GunMgr::E_GUN_NORMAL : static_cast<int32_t>(draw * 3) + 1;
  }
}

void ItemMgr::awardWeapon(Hero& hero) {
  auto& random = engine::Random::instance();
  const auto r = static_cast<int32_t>(random.next() * 100);
  int32_t skill = 0, p = 0;
  // The first non-zero skill wins, in this order, even if several are set.
  if (LevelMgr::g_machineitemboxUp != 0) {
    skill = 1, p = CarMgr::getMachineItemBoxUp();
  } else if (LevelMgr::g_shotgunitemboxUp != 0) {
    skill = 2, p = CarMgr::getShotgunItemBoxUp();
  } else if (LevelMgr::g_granadeitemboxUp != 0) {
    skill = 3, p = CarMgr::getGranadeItemBoxUp();
  }
  // The second draw is taken only when the skilled weapon did not come.
  const double draw = r <= p ? 0 : random.next();
  // awardFor repeats the r <= p test; the two must stay alike, or the placeholder 0 would be used
  // as a real draw.
  if (const auto& gun = hero.getGunMgr()) gun->setWeapon(awardFor(skill, p, r, draw));
}

// An index out of range is ignored. update() also calls this each time for a box that is already
// idle.
void ItemMgr::deleteItemBox(int32_t idx) {
  if (idx < 0 || idx >= static_cast<int32_t>(_boxes.size())) return;
  Coin& box = *_boxes[static_cast<size_t>(idx)];
  box.setCreateState(false);
  box.stopAndHide();
  _boxPool->returnSprite(_boxes[static_cast<size_t>(idx)], 0, box.poolIndex);
}

void ItemMgr::delAllItem() {
  for (int32_t i = 0; i < static_cast<int32_t>(_boxes.size()); ++i) deleteItemBox(i);
}

void ItemMgr::juggerUpdate(double passedTime) {
  if (Assets::itemJuggler) Assets::itemJuggler->advanceTime(passedTime);
}

}  // namespace fw
