/*
 * Loads one pet's pack, builds its pictures from it and turns its item record into global run
 * values. The constructor starts the load, and its completion callback runs draw, which reads the
 * skills and mounts the pet on the car that is current at that moment. From then on update drives
 * setAction, which clears the values of the previous action before applySkills writes those of the
 * new one. Some values last for one action and others for the pet's whole life; destroy resets
 * both kinds.
 */
#include "objects/PlayerCar/Pat.h"

#include <string>

#include "AssetResource/AssetPackCatalogue.h"
#include "AssetResource/AssetPackManager.h"
#include "Assets.h"
#include "CarMgr.h"
#include "LevelMgr.h"
#include "StageMgr.h"
#include "engine/anim/Juggler.h"
#include "engine/display/Image.h"
#include "engine/display/MovieClip.h"
#include "engine/sound/Sound.h"
#include "engine/util/Clock.h"
#include "engine/util/Num.h"
#include "engine/util/Random.h"
#include "objects/Hero.h"
#include "objects/PatStat/PatStatMgr.h"
#include "objects/PlayerCar/Car1.h"
#include "screens/InGame/InGame.h"

namespace fw {

namespace {

int32_t now() { return engine::Clock::instance().nowMsInt(); }

constexpr int32_t kBuffRollMs = 6000;

}  // namespace

std::array<int32_t, 2> Pat::coinBounds(int32_t enchant, int32_t coinGetPlus) {
  // The enchant number is a 0-based index into both tables. Enchant 4 with coinGetPlus 2 gives 2 +
  // 2 - 1 = 3 and 4 + 2 - 1 = 5, so 3 to 5 coins; a coinGetPlus of 1 gives the table values
  // unchanged.
  if (coinGetPlus == 0 || enchant < 0 || enchant >= static_cast<int32_t>(m_arrBuffCoinMin.size())) return {0, 0};
  const auto e = static_cast<size_t>(enchant);
  return {m_arrBuffCoinMin[e] + coinGetPlus - 1, m_arrBuffCoinMax[e] + coinGetPlus - 1};
}

Pat::Pat(int32_t patNum) : m_patNumberIdx(patNum) {
  // Pets share one pack manager, so the previous pet's pictures are dropped before this pack is
  // queued.
  Assets::mAssetPatMgr->purge();
  Assets::mAssetPatMgr->dispose();
  const AssetPack* pack = AssetPackCatalogue::pat(patNum);
  // A number without a pack leaves the pet undrawn for good: setAction and update both return
  // early while the load flag is false.
  if (pack == nullptr) return;
  Assets::mAssetPatMgr->enqueuePack(*pack);
  std::weak_ptr<bool> alive = alive_;
  Assets::mAssetPatMgr->loadQueue([this, alive](double ratio) {
    // The expiry test must come before the member flag, because the pet may already be gone when
    // the callback runs. The flag keeps a repeated report of completion from drawing twice.
    if (ratio < 1 || alive.expired() || _resourceLoadComlete) return;
    // Set before draw, whose first setAction would be ignored otherwise.
    _resourceLoadComlete = true;
    draw();
  });
}

void Pat::draw() {
  if (!Assets::mute) patSound = Assets::getSound("patBuff");
  // Names use two digits: pet 3 reads "팻03" and pet 10 reads "팻10".
  const std::string key = std::string("팻") + (m_patNumberIdx < 10 ? "0" : "") + std::to_string(m_patNumberIdx);
  const auto& atlas = *Assets::mAssetPatMgr;
  auto clip = [&](const std::string& name, float fps, bool playing) {
    auto mc = std::make_shared<engine::MovieClip>(atlas.getTextures(key + name), fps);
    Assets::setCenterImage(mc.get());
    mc->setVisible(false);
    // The juggler is given each clip here, so destroy has to take each one off again.
    engine::Juggler::defaultJuggler()->add(mc);
    if (playing)
      mc->play();
    else
      mc->stop();
    addChild(mc);
    return mc;
  };
  auto image = [&](const std::string& name) {
    auto img = std::make_shared<engine::Image>(atlas.getTexture(key + name));
    Assets::setCenterImage(img.get());
    img->setVisible(false);
    addChild(img);
    return img;
  };
  m_mvIdle = clip("-기본", 10, true);
  m_imgDamaged = image("-데미지");
  m_mvBuff = clip("-버프", 5, false);
  // The callback holds its own reference to the sound, so it does not depend on the pet's member.
  if (patSound && m_mvBuff->numFrames() > 1) m_mvBuff->setFrameSound(1, [sound = patSound] { sound->play(); });
  m_imgWin = image("-승리");
  m_imgTurnel = image("-터널");
  // The skill fields are still 0 here, so this shows the idle clip without applying a skill.
  setAction(ACTION_IDLE);

  const int32_t patId = engine::num::lookup(StageMgr::dic_patItemIdx, m_patNumberIdx);
  const STRUCT_ITEM_LIST* item = StageMgr::getItemInfo(patId);
  const STRUCT_ITEM_LIST rec = item ? *item : STRUCT_ITEM_LIST{};
  m_addBulletPower = rec.bulletPowerUp;
  m_addGetCoin = rec.coinGetPlus;
  m_addHpUp = rec.energyUp;
  m_addGetExp = rec.expGetPlus;
  m_coinGetEasySkill = rec.coinGetEasySkill;
  m_c4easyDestroy = rec.c4easyDestroy;
  m_carSpeed = rec.carSpeed;
  // Written directly because the idle action above ran before the speed was known and had cleared
  // this value.
  PatStatMgr::g_carSpeed = m_carSpeed;
  m_enchant = PatStatMgr::getPetEnchantNum(patId);

  g_patBuffDamage = m_addBulletPower;
  // Enchant 3 gives 50 + 5 * 3 = 65; a pet without bullet damage gives 0.
  LevelMgr::g_BulletMinPowerPercent = m_addBulletPower != 0 ? 50 + 5 * m_enchant : 0;
  const auto bounds = coinBounds(m_enchant, m_addGetCoin);
  LevelMgr::g_patBuffAddCoinMin = bounds[0];
  LevelMgr::g_patBuffAddCoin = bounds[1];

  if (const auto& car = CarMgr::curSelectCar; car && car->PatLayer) car->PatLayer->addChild(sharedFromThis());
}

// Resets what belongs to a single action. The coin bounds, the buff damage and its percentage are
// left alone, since draw sets them once and they hold until destroy.
void Pat::clearActionValues() {
  for (const auto& art : std::initializer_list<std::shared_ptr<engine::DisplayObject>>{m_mvIdle, m_imgDamaged, m_mvBuff,
                                                                                       m_imgWin, m_imgTurnel})
    if (art) art->setVisible(false);
  PatStatMgr::g_coinGetEasySkill = 0;
  LevelMgr::g_BulletMinPower = 0;
  LevelMgr::g_patAddExp = 0;
  PatStatMgr::g_c4easyDestroy = 0;
  PatStatMgr::g_carSpeed = 0;
}

void Pat::setAction(int32_t action, int32_t continueTime) {
  if (!_resourceLoadComlete) return;
  const bool timed = action == ACTION_DAMAGED || action == ACTION_BUFF || action == ACTION_WIN;
  if (timed && LevelMgr::m_turnelIn) return;
  m_curAction = action;
  m_continueActionTime = continueTime;
  m_startActionTime = now();
  clearActionValues();
  switch (action) {
    case ACTION_IDLE:
      if (m_mvIdle) {
        m_mvIdle->setVisible(true);
        m_mvIdle->play();
      }
      break;
    case ACTION_DAMAGED:
      if (m_imgDamaged) m_imgDamaged->setVisible(true);
      break;
    case ACTION_BUFF:
      if (m_mvBuff) m_mvBuff->setVisible(true);
      break;
    case ACTION_WIN:
      if (m_imgWin) m_imgWin->setVisible(true);
      break;
    case ACTION_TURNEL:
      if (m_imgTurnel) m_imgTurnel->setVisible(true);
      break;
    default:
      break;
  }
  // Runs for every action, not just a buff, because leaving a buff must stop its clip and some
  // skills work all the time.
  applySkills(action == ACTION_BUFF);
}

void Pat::applySkills(bool buffStart) {
  auto buffClip = [&] {
    if (!m_mvBuff) return;
    if (buffStart) {
      m_mvBuff->play();
    } else {
      m_mvBuff->stop();
      m_mvBuff->setVisible(false);
    }
  };
  if (m_addBulletPower != 0) {
    buffClip();
    // The bonus has to be set before the hero's bullet power is computed again below, and the same
    // path takes it away when the buff ends.
    LevelMgr::g_BulletMinPower = buffStart ? m_addBulletPower : 0;
    if (Assets::inGame && Assets::inGame->getHero()) {
      const auto& hero = Assets::inGame->getHero();
      hero->setBulletPower(LevelMgr::allSumGunDamage());
      hero->onStopCharAtFireBullet();
    }
  }
  // Just the clip is needed here: draw has already set the coin bounds for the pet's whole life.
  if (m_addGetCoin != 0 || m_addHpUp != 0) buffClip();
  if (m_addGetExp != 0) {
    buffClip();
    // The enchant number is added on top: 5 experience at enchant 3 gives 8 during a buff.
    LevelMgr::g_patAddExp = buffStart ? m_addGetExp + m_enchant : 0;
  }
  if (m_coinGetEasySkill != 0) {
    buffClip();
    PatStatMgr::g_coinGetEasySkill = buffStart ? m_coinGetEasySkill + m_enchant : 0;
  }
  if (m_c4easyDestroy != 0) {
    buffClip();
    // Sticky-bomb help and steering ignore buffStart, so they are restored in each action after
    // clearActionValues has zeroed them.
    PatStatMgr::g_c4easyDestroy = m_c4easyDestroy;
  }
  if (m_carSpeed != 0) {
    buffClip();
    PatStatMgr::g_carSpeed = m_carSpeed;
  }
}

void Pat::update() {
  if (!_resourceLoadComlete || !visible()) return;
  const int32_t t = now();
  if (t - m_buffTime > kBuffRollMs) {
    // The timer restarts whether or not the roll succeeds, so a failed roll waits a full interval
    // too.
    m_buffTime = t;
    // A roll above 0.6 starts a buff, even over a damaged or win picture. At enchant 3 it lasts
    // 4000 + 600 = 4600 ms.
    if (engine::Random::instance().next() > 0.6) setAction(ACTION_BUFF, 4000 + 200 * m_enchant);
  }
  switch (m_curAction) {
    case ACTION_DAMAGED:
    case ACTION_BUFF:
    case ACTION_WIN:
      // The default UNLIMITED is the largest 32-bit value, so no elapsed time can exceed it and
      // such an action stays until another replaces it.
      if (t - m_startActionTime > m_continueActionTime) setAction(ACTION_IDLE);
      break;
    case ACTION_TURNEL:
      if (!LevelMgr::m_turnelIn) setAction(ACTION_IDLE);
      break;
    default:
      break;
  }
}

void Pat::destroy() {
  // Dropped first, so that a load still under way can no longer reach this pet.
  alive_.reset();
  clearActionValues();
  g_patBuffDamage = 0;
  LevelMgr::g_BulletMinPowerPercent = 0;
  LevelMgr::g_patBuffAddCoinMin = 0;
  LevelMgr::g_patBuffAddCoin = 0;
  auto* clock = engine::Juggler::defaultJuggler().get();
  for (const auto& mc : {m_mvIdle, m_mvBuff}) {
    if (!mc) continue;
    mc->stop();
    clock->remove(mc.get());
  }
  removeChildren(0, -1, true);
  m_mvIdle.reset();
  m_mvBuff.reset();
  m_imgDamaged.reset();
  m_imgWin.reset();
  m_imgTurnel.reset();
  patSound.reset();
  Assets::mAssetPatMgr->purge();
  _resourceLoadComlete = false;
  // The parent may hold the last other reference, so this one keeps the pet alive until
  // removeFromParent returns.
  const auto self = sharedFromThis();
  removeFromParent();
}

}  // namespace fw
