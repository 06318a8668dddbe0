// The run tick's steps beside its main line in InGame.cpp: the music and engine loops, the stage
// director and item steps with the helicopter rule, the tutorial's box spawner, the player's
// grenades and their blasts, the screen shake, and the lap and helicopter numbers.
#include <array>
#include <string>
#include <utility>

#include "Assets.h"
#include "CarMgr.h"
#include "LevelMgr.h"
#include "StageMgr.h"
#include "engine/display/Event.h"
#include "engine/display/MovieClip.h"
#include "engine/sound/Sound.h"
#include "engine/sound/SoundChannel.h"
#include "engine/util/Clock.h"
#include "engine/util/Random.h"
#include "objects/Hero.h"
#include "objects/Item/Coin.h"
#include "objects/Item/ItemMgr.h"
#include "objects/Monster/MonsterMgr.h"
#include "screens/InGame/InGame.h"
#include "screens/tutorialScreen.h"

namespace fw {

namespace {

int32_t getTimer() { return engine::Clock::instance().nowMsInt(); }
constexpr int kEngineLoops = 9999999;

void setVolume(const std::shared_ptr<engine::SoundChannel>& channel, double volume) {
  if (!channel) return;
  auto t = channel->soundTransform();
  t.volume = volume;
  channel->setSoundTransform(t);
}

}  // namespace

void InGame::tickSounds() {
  // Once within 300 of its end the track is stopped and started again at 300, so a restart skips
  // both the tail and the head.
  if (Assets::soundCH && Assets::bgmSound && Assets::soundCH->position() >= Assets::bgmSound->length() - 300) {
    Assets::soundCH->stop();
    Assets::soundCH = Assets::bgmSound->play(300, 2147483647);
  }
  // Pointers to the shared pointers, because the new channel must replace the one held in Assets;
  // a copy would leave Assets with the stopped one.
  const std::array<std::pair<std::shared_ptr<engine::SoundChannel>*, const std::shared_ptr<engine::Sound>*>, 3> loops =
      {{{&Assets::soundCH2, &m_bgmSound2}, {&Assets::soundCH3, &m_bgmSound3}, {&Assets::soundCH4, &m_bgmSound4}}};
  for (const auto& [channel, sound] : loops) {
    if (!*channel || !*sound || !(*channel)->playing()) continue;
    if ((*channel)->position() >= (*sound)->length() - 100) {
      (*channel)->stop();
      *channel = (*sound)->play(100, kEngineLoops);
    }
  }
  if (soundCurve && soundCurve->soundTransform().volume > 0) {
    // The step itself grows by 0.01 a tick, so the fade speeds up: from volume 1 and a step of 0
    // it goes 0.99, 0.97, 0.94, 0.90.
    soundDownDelay -= 0.01;
    const double v = soundCurve->soundTransform().volume + soundDownDelay;
    if (v <= 0) {
      soundCurve->stop();
      soundDownDelay = 0;
    } else {
      setVolume(soundCurve, v);
    }
  }
}

void InGame::tickSpawning(double c, double s) {
  if (LevelMgr::m_tutorialClearState == 1) {
    if (_monMgr) {
      StageMgr::updateCreateMonster();
      _monMgr->MonsterUpdate(s);
    }
    StageMgr::updateCreateItem(c);
    if (_itemMgr) _itemMgr->update(*hero, _monMgr.get());
    if (LevelMgr::m_turnelIn) return;
    // Below counter 100 the helicopter is hidden first and shown again lower down when the gap is
    // not 0.
    if (StageMgr::g_CurMonCreateLevel < 100) helicopter->setVisible(false);
    const int32_t gap = helicopterGap(StageMgr::getCurStageLevel());
    if (gap == 0) return;
    helicopter->setVisible(true);
    if (getTimer() - helicopterMissileUpdateTime1 > gap) {
      createMissile();
      helicopterMissileUpdateTime1 = getTimer();
    }
    return;
  }
  updateTutorialCreateItem(c);
  if (_itemMgr) _itemMgr->update(*hero, _monMgr.get());
  if (_monMgr) _monMgr->MonsterUpdate(s);
}

void InGame::updateTutorialCreateItem(double c) {
  // Two phases take turns on frameCnt: a rest until it passes 20, then a spawn phase until it
  // passes 120, each change setting it back to 0.
  if (!_ItemSpwaning) {
    if (frameCnt > 20) {
      _ItemSpwaning = true;
      frameCnt = 0;
    }
    return;
  }
  if (frameCnt > 120) {
    _ItemSpwaning = false;
    frameCnt = 0;
  }
  const auto& tutorial = Assets::inTutorial;
  // Counts 1 and 61 match within a spawn phase; 121 would too, but the reset above has already
  // turned it into 0.
  if (frameCnt % 60 == 1 && tutorial && tutorial->getTutorialLevel() == 0 && tutorial->getTutorialLvByLv() == 9 &&
      _itemMgr)
    _itemMgr->createItem(Coin::E_ITEM_BOX, 160 - 3 * c, 480 / 1.23, 0);
}

void InGame::updateHelicopter() {
  helicopter->setY(static_cast<float>(engine::Random::instance().next() > 0.5 ? 78.5 : 81.5));
}

void InGame::tickGranades(double c) {
  for (size_t i = 0; i < granade.size(); ++i) {
    auto& clip = *granade[i];
    if (LevelMgr::g_GranadeFireState[i]) {
      // The grenade still flying in this slot is replaced and will never land on its own: count it as
      // landed, or five such restarts would leave no grenade for the rest of the run.
      if (clip.visible()) LevelMgr::g_GranadeCurCnt = std::max(0, LevelMgr::g_GranadeCurCnt - 1);
      const double x = hero->x() - 70 + c;
      clip.setX(static_cast<float>(x));
      clip.setY(hero->y());
      // c is added to the stored start and subtracted again when drawing, so only later changes of
      // c shift the grenade: hero at 160 and c at 10 store 100 and draw at 90 plus the offset.
      grandePosX[i] = x;
      clip.setVisible(true);
      clip.stop();
      clip.play();
      // Every release adds one more completion listener: a slot released again while its grenade
      // still flies blasts twice when it lands.
      clip.addEventListener(engine::Event::COMPLETE, [this, i](engine::Event&) { endGranadeFire(i); });
      LevelMgr::g_GranadeFireState[i] = false;
      const int32_t d = _monMgr ? _monMgr->getNearEnemy(static_cast<int32_t>(hero->x())) : 0;
      grandeMoveX[i] = -d / 60.0;
    }
    if (clip.visible()) {
      // This is the whole offset from the stored start, not a step, and it grows by 15% a tick: a
      // getNearEnemy result of 60 gives -1, then -1.15 on the same tick and about -4 after ten.
      grandeMoveX[i] *= 1.15;
      clip.setX(static_cast<float>(grandePosX[i] - c + grandeMoveX[i]));
    }
  }
}

void InGame::endGranadeFire(size_t i) {
  auto& clip = *granade[i];
  clip.removeEventListeners(engine::Event::COMPLETE);
  clip.setVisible(false);
  if (LevelMgr::g_GranadeCurCnt > 0) LevelMgr::g_GranadeCurCnt -= 1;
  auto& blast = *granadeBomb[i];
  blast.setX(clip.x() + (clip.x() > 160 ? 130 : 160));
  blast.setY(clip.y() + 60);
  blast.setVisible(true);
  blast.stop();
  blast.play();
  blast.addEventListener(engine::Event::COMPLETE, [this, i](engine::Event&) {
    granadeBomb[i]->removeEventListeners(engine::Event::COMPLETE);
    granadeBomb[i]->setVisible(false);
  });
  if (hero) hero->onJump();
  const double p = LevelMgr::g_granadeCritical != 0 ? CarMgr::getCurGranadeCritical() / 100.0 : 0;
  // The p > 0 test is needed because a draw of exactly 0 would pass the first test even with a
  // chance of 0.
  const bool critical = engine::Random::instance().next() <= p && p > 0;
  const int32_t damage = LevelMgr::getGranadeDamage();
  if (_monMgr) _monMgr->setAllDamage(blast.x() - 140, critical ? 2 * damage : damage, 90);
  onShakeScreen();
}

void InGame::onShakeScreen() {
  if (_ShakeScreenState) return;
  _ShakeScreenState = true;
  _ShakeScreenFrame = 0;
}

// The sum is made in 64 bits so that a large gap cannot overflow. Time below 0 becomes 0, and from
// 100 minutes on the result is 5940000, which is 99 minutes.
int32_t InGame::lapTimeLeft(int32_t curLapTime, int32_t levelGap, int32_t elapsed, bool infinite) {
  if (infinite) return 10000;
  const int64_t v =
      static_cast<int64_t>(curLapTime) + static_cast<int64_t>(levelGap) * LevelMgr::STAGELAPTIME_INCREASE - elapsed;
  if (v <= 0) return 0;
  if (v / 60000 >= 100) return 5940000;
  return static_cast<int32_t>(v);
}

// 0 means no helicopter and no missiles. Stage 9 gives 11500 ms, stage 10 gives 11000, and from
// stage 14 on the gap stays at 9000.
int32_t InGame::helicopterGap(int32_t stageLevel) {
  if (stageLevel <= 8) return 0;
  const int32_t T = 12000 - 500 * (stageLevel - 8);
  return T < 9000 ? 9000 : T;
}

}  // namespace fw
