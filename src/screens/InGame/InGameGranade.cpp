// The play screen's launcher of the player's grenades: the five throw clips, their drift toward the
// nearest enemy car and the blast that hits every enemy car near where a grenade lands.
#include "Assets.h"
#include "CarMgr.h"
#include "LevelMgr.h"
#include "engine/display/Event.h"
#include "engine/util/Random.h"
#include "objects/Hero.h"
#include "objects/Monster/MonsterMgr.h"
#include "screens/InGame/InGame.h"

namespace fw {

void InGame::updatePlayerGranades(double c) {
  if (!hero) return;
  for (size_t i = 0; i < granade.size(); ++i) {
    const auto& mc = granade[i];
    if (!mc) continue;
    if (LevelMgr::g_GranadeFireState[i]) {
      // The grenade still flying in this slot is replaced and will never land: count it as landed.
      if (mc->visible()) LevelMgr::g_GranadeCurCnt = std::max(0, LevelMgr::g_GranadeCurCnt - 1);
      grandePosX[i] = hero->x() - 70 + c;
      mc->setX(static_cast<float>(grandePosX[i]));
      mc->setY(hero->y());
      mc->setVisible(true);
      mc->stop();
      mc->play();
      mc->removeEventListeners(engine::Event::COMPLETE);
      mc->addEventListener(engine::Event::COMPLETE, this, [this, i](engine::Event&) { endGranadeFire(i); });
      LevelMgr::g_GranadeFireState[i] = false;
      const int32_t d = _monMgr ? _monMgr->getNearEnemy(static_cast<int32_t>(hero->x())) : 0;
      grandeMoveX[i] = -d / 60.0;
    }
    if (mc->visible()) {
      grandeMoveX[i] *= 1.15;
      mc->setX(static_cast<float>(grandePosX[i] - c + grandeMoveX[i]));
    }
  }
}

void InGame::endGranadeFire(size_t slot) {
  const auto& mc = granade[slot];
  mc->removeEventListeners(engine::Event::COMPLETE);
  mc->setVisible(false);
  LevelMgr::g_GranadeCurCnt = std::max(0, LevelMgr::g_GranadeCurCnt - 1);
  const auto& blast = granadeBomb[slot];
  if (blast) {
    blast->setX(mc->x() + (mc->x() > 160 ? 130.f : 160.f));
    blast->setY(mc->y() + 60);
    blast->setVisible(true);
    blast->stop();
    blast->play();
    blast->removeEventListeners(engine::Event::COMPLETE);
    blast->addEventListener(engine::Event::COMPLETE, this, [this, slot](engine::Event&) { endGranadeBomb(slot); });
  }
  hero->onJump();
  const double p = LevelMgr::g_granadeCritical != 0 ? CarMgr::getCurGranadeCritical() / 100.0 : 0;
  const bool critical = engine::Random::instance().next() <= p && p > 0;
  const int32_t damage = LevelMgr::getGranadeDamage() * (critical ? 2 : 1);
  if (_monMgr && blast) _monMgr->setAllDamage(blast->x() - 140, damage, 90);
  // Hand-off to the run tick's screen shake: onShakeScreen().
}

void InGame::endGranadeBomb(size_t slot) {
  const auto& blast = granadeBomb[slot];
  blast->removeEventListeners(engine::Event::COMPLETE);
  blast->setVisible(false);
}

}  // namespace fw
