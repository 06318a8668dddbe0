/*
 * Throws and flies one enemy's sticky bombs from a fixed pool of twelve clips. onGranadeFire takes
 * a hidden clip, puts it on the default clock and hooks its frame and end events; updateFlight
 * then shifts the visible clips sideways, with the clip's own frame number as the progress of the
 * flight. A flight finishes in endFlight, either after a hit in frameStickTest or when the clip
 * completes. A visible clip marks its slot as busy, and m_CurGranadeCnt has to move in step with
 * that.
 */
#include "objects/EnemyC4Bomb.h"

#include <cmath>

#include "AssetResource/RegistryAtlas.h"
#include "Assets.h"
#include "CarMgr.h"
#include "engine/anim/Juggler.h"
#include "engine/display/Event.h"
#include "engine/display/MovieClip.h"
#include "objects/Hero.h"
#include "objects/PlayerCar/Car1.h"
#include "screens/InGame/InGame.h"

namespace fw {

namespace {

constexpr float kClipFps = 30;

double bonnetX() {
  const auto& car = CarMgr::curSelectCar;
  return car && car->car_bonnet_bright ? car->car_bonnet_bright->x() : 0;
}

}  // namespace

EnemyC4Bomb::EnemyC4Bomb() { addEventListener(engine::Event::ADDED_TO_STAGE, this, &EnemyC4Bomb::onAddedToStage); }

void EnemyC4Bomb::onAddedToStage() {
  removeEventListener(engine::Event::ADDED_TO_STAGE, this, &EnemyC4Bomb::onAddedToStage);
  buildClips();
}

void EnemyC4Bomb::buildClips() {
  const auto effects = Assets::getAtlasEffectSpark();
  static constexpr const char* kArt[3] = {"찰흙수류탄(맵2)/수류탄2 적 찰흙", "C4bomb/수류탄 찰흙",
                                          "찰흙수류탄(코인-)/수류탄 적 찰흙 "};
  // Slots 0 to 3, 4 to 7 and 8 to 11 each share one piece of art: j / 4 turns slot 6 into art 1.
  for (size_t j = 0; j < MAX_GRANADE_CNT; ++j) {
    auto clip = std::make_shared<engine::MovieClip>(effects->getTextures(kArt[j / 4]), kClipFps);
    Assets::setCenterMC(clip.get());
    clip->stop();
    clip->setVisible(false);
    clip->setTouchable(false);
    if (Assets::layerFrontGround) Assets::layerFrontGround->addChild(clip);
    m_Granade[j] = std::move(clip);
  }
}

int32_t EnemyC4Bomb::firstSlot(int32_t C4Type) {
  switch (C4Type) {
    case 0:
      return MAX_SLOW_GRANADE_CNT;
    case 2:
      return MAX_SLOW_GRANADE_CNT + MAX_RED_GRANADE_CNT;
    default:
      return 0;
  }
}

void EnemyC4Bomb::onGranadeFire(int32_t enemyX, int32_t enemyY, int32_t /*MonType*/, int32_t C4Type) {
  if (m_CurGranadeCnt >= MAX_GRANADE_CNT || !m_Granade[0]) return;
  // A kind whose own slots are busy takes the next free slot after them, with that slot's art.
  size_t j = MAX_GRANADE_CNT;
  // The search does not wrap round. With slots 4 to 7 busy a kind 0 throw can take slot 8, but a
  // kind 2 throw with 8 to 11 busy is dropped even if slot 0 is free.
  for (auto k = static_cast<size_t>(firstSlot(C4Type)); k < MAX_GRANADE_CNT; ++k)
    if (!m_Granade[k]->visible()) {
      j = k;
      break;
    }
  if (j == MAX_GRANADE_CNT) return;
  const double h = (Assets::HeroX - 160) * Assets::stageRightMax / 100.0;
  Assets::playSound("enemyGranade");
  const auto& clip = m_Granade[j];
  // A bomb is on the default clock only while it flies: the idle ones cost the frame nothing.
  engine::Juggler::defaultJuggler()->add(clip);
  clip->stop();
  clip->play();
  clip->setX(static_cast<float>(enemyX + 1.5 * h));
  clip->setY(static_cast<float>(enemyY - 70));
  clip->setVisible(true);
  m_GoalGranadeLeftOrRight = Assets::HeroX > enemyX ? 1 : Assets::HeroX < enemyX ? -1 : 0;
  m_moveBombX[j] = 0;
  m_lastGroundMoveBombX[j] = 0;
  m_startBombX[j] = enemyX + 1.5 * h;
  clip->removeEventListeners();
  // The listener carries the kind of the throw, so a bomb in a borrowed slot still acts by its
  // kind and not by its art.
  clip->addEventListener(engine::Event::ENTER_FRAME, this,
                         [this, j, C4Type](engine::Event&) { frameStickTest(j, C4Type); });
  clip->addEventListener(engine::Event::COMPLETE, this, [this, j](engine::Event&) { endFlight(j); });
  m_CurGranadeCnt += 1;
}

void EnemyC4Bomb::updateFlight(double s) {
  if (m_CurGranadeCnt <= 0 || !m_Granade[0]) return;
  const double b = bonnetX();
  for (size_t j = 0; j < MAX_GRANADE_CNT; ++j) {
    const auto& clip = m_Granade[j];
    if (!clip->visible()) continue;
    const double x = clip->x();
    if (clip->currentFrame() >= LANDING_FRAME) {
      // Each frame adds a sixtieth of the gap to the target, so the bomb nears it ever more
      // slowly. With s at 40 the target is 140, and a bomb at 200 gets -1.
      m_lastGroundMoveBombX[j] += (160 - s / 2 - x) / 60;
      clip->setX(static_cast<float>(m_startBombX[j] - 1.5 * s + m_moveBombX[j] + m_lastGroundMoveBombX[j]));
    } else if (m_GoalGranadeLeftOrRight == -1) {
      m_moveBombX[j] += (160 + s / 4 - x) / 60;
      clip->setX(static_cast<float>(m_startBombX[j] - 1.5 * s + m_moveBombX[j]));
    } else if (m_GoalGranadeLeftOrRight == 1) {
      m_moveBombX[j] += (160 + s / 4 + 12 * b - x) / 40;
      clip->setX(static_cast<float>(m_startBombX[j] - 1.5 * s + m_moveBombX[j]));
    }
  }
}

void EnemyC4Bomb::frameStickTest(size_t j, int32_t kind) {
  const auto& clip = m_Granade[j];
  if (clip->currentFrame() < clip->numFrames() - 3) return;
  if (!(std::abs(Assets::HeroX - clip->x()) < STICK_RANGE)) return;
  // The slot is given back before the hero reacts. endFlight also drops the listeners, so the
  // clip's COMPLETE event cannot end the same throw a second time.
  endFlight(j);
  if (Assets::inGame && Assets::inGame->getHero()) Assets::inGame->getHero()->collC4Bomb(kind);
}

void EnemyC4Bomb::endFlight(size_t j) {
  const auto& clip = m_Granade[j];
  clip->removeEventListeners();
  clip->stop();
  clip->setVisible(false);
  engine::Juggler::defaultJuggler()->remove(clip.get());
  if (m_CurGranadeCnt > 0) m_CurGranadeCnt -= 1;
}

}  // namespace fw
