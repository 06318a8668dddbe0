// The car's HP bar (green from 60 HP, red and blinking below) and the red-HP bullet bonus it sets.
// The bar's images are built but never put on screen; what matters is the bonus: with the maximum
// HP at 50 the car is always red, so a car with the red-HP skill adds it to every bullet all run.
#include <algorithm>

#include "Assets.h"
#include "CarMgr.h"
#include "LevelMgr.h"
#include "engine/display/Event.h"
#include "engine/display/Image.h"
#include "engine/display/TextField.h"
#include "engine/sound/SoundChannel.h"
#include "objects/Hero.h"
#include "screens/InGame/InGame.h"

namespace fw {

namespace {

enum Bar : size_t { kGreen = 0, kRed = 1, kGreenEnd = 2, kRedEnd = 3 };
constexpr int32_t kRedBelow = 60;
constexpr int32_t kGreenBlinkBelow = 150;

}  // namespace

void Hero::updateHpGuage() {
  const int32_t hp = LevelMgr::m_PlayerHp;
  if (hp == m_oldHp) return;
  m_PlayerHpRatio = std::clamp(hp / 400.0, 0.0, 1.0);
  const bool red = hp < kRedBelow;
  const auto& bar = hpGuage[red ? kRed : kGreen];
  for (size_t i : {kGreen, kGreenEnd})
    if (hpGuage[i]) hpGuage[i]->setVisible(!red);
  for (size_t i : {kRed, kRedEnd})
    if (hpGuage[i]) hpGuage[i]->setVisible(red);
  if (bar) {
    // The texture is cut rather than squeezed.
    const auto ratio = static_cast<float>(m_PlayerHpRatio);
    bar->setScaleX(ratio);
    bar->setTexCoords(1, ratio, 0);
    bar->setTexCoords(3, ratio, 1);
  }
  m_oldHp = hp;
  if (red) {
    if (m_RedHpBlingState) return;
    LevelMgr::g_BulletRedHpPower = LevelMgr::g_redHpBulletPowerUp;
    setBulletPower(LevelMgr::allSumGunDamage());
    m_RedHpBlingState = true;
    m_HpGaugeBlingTime = 0;
    addEventListener(engine::Event::ENTER_FRAME, this, &Hero::frameHpBlingRed);
  } else if (!m_GreenHpBlingState && hp < kGreenBlinkBelow) {
    LevelMgr::g_BulletRedHpPower = 0;
    setBulletPower(LevelMgr::allSumGunDamage());
    m_GreenHpBlingState = true;
    m_HpGaugeBlingTime = 0;
    addEventListener(engine::Event::ENTER_FRAME, this, &Hero::frameHpBling);
  }
}

void Hero::frameHpBlingRed() {
  const auto& bar = hpGuage[kRed];
  auto stop = [&] {
    removeEventListener(engine::Event::ENTER_FRAME, this, &Hero::frameHpBlingRed);
    if (bar) bar->setAlpha(1);
    m_HpGaugeBlingTime = 0;
    m_RedHpBlingState = false;
  };
  if (LevelMgr::g_isDie || (Assets::inGame && !Assets::inGame->visible())) {
    stop();
    if (Assets::soundCH_HPwarning) Assets::soundCH_HPwarning->stop();
    return;
  }
  m_HpGaugeBlingTime += 1;
  if (LevelMgr::m_PlayerHp >= kRedBelow) return stop();
  if (bar) bar->setAlpha(m_HpGaugeBlingTime % 40 < 20 ? 1.f : 0.5f);
}

void Hero::frameHpBling() {
  const auto& bar = hpGuage[kGreen];
  const int32_t hp = LevelMgr::m_PlayerHp;
  if (LevelMgr::g_isDie || !visible() || hp >= kGreenBlinkBelow || hp <= kRedBelow) {
    removeEventListener(engine::Event::ENTER_FRAME, this, &Hero::frameHpBling);
    if (bar) bar->setAlpha(1);
    m_HpGaugeBlingTime = 0;
    m_GreenHpBlingState = false;
    return;
  }
  m_HpGaugeBlingTime += 1;
  if (bar) bar->setAlpha(m_HpGaugeBlingTime % 40 < 20 ? 1.f : 0.5f);
}

void Hero::updateHpGuagePosX() {
  const auto x = static_cast<float>(Assets::HeroX);
  for (size_t i : {kGreen, kRed})
    if (hpGuage[i]) hpGuage[i]->setX(x);
  if (hpGuage[kGreenEnd] && hpGuage[kGreen]) hpGuage[kGreenEnd]->setX(x + hpGuage[kGreen]->width() / 2);
  if (hpGuage[kRedEnd] && hpGuage[kRed]) hpGuage[kRedEnd]->setX(x + hpGuage[kRed]->width() / 2);
  if (textC4BombExplosionTime) textC4BombExplosionTime->setX(x);
  for (const auto& badge : vecGetSkillImg)
    if (badge) badge->setX(x);
  updateC4BombTimeCnt();
}

}  // namespace fw
