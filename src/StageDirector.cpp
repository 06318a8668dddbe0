// The stage director of StageMgr: a run's stage and wave set-up, the wave rows issued one per frame,
// the wave end and the tunnel between waves, the item-box schedule, the tunnel coin train with its
// first-time hint, and the stage clear.
#include <algorithm>
#include <string>

#include "Assets.h"
#include "CarMgr.h"
#include "LevelMgr.h"
#include "LocalSaveMgr.h"
#include "StageMgr.h"
#include "engine/anim/Juggler.h"
#include "engine/display/EventDispatcher.h"
#include "engine/display/Image.h"
#include "engine/display/ListenerKey.h"
#include "engine/util/Clock.h"
#include "engine/util/Num.h"
#include "engine/util/Random.h"
#include "log.h"
#include "objects/Hero.h"
#include "objects/Item/Coin.h"
#include "objects/Item/ItemMgr.h"
#include "objects/Monster/EnemyCoin.h"
#include "objects/Monster/Monster.h"
#include "objects/Monster/MonsterMgr.h"
#include "objects/PlayerCar/CommonChar.h"
#include "objects/PlayerCar/Pat.h"
#include "screens/InGame/InGame.h"

namespace fw {

namespace {

int32_t now() { return engine::Clock::instance().nowMsInt(); }
double rnd() { return engine::Random::instance().next(); }

// Lap time in whole milliseconds, so 1.5 s gives 1500; 0 while there is no lap juggler.
int32_t lapTimer() {
  return Assets::LapTimeJuggler ? engine::num::toInt(Assets::LapTimeJuggler->elapsedTime() * 1000) : 0;
}

// Listener keys of the director's frame handlers: the coin train on the item manager, the tunnel
// hint on the car.
int32_t kKeyTag = 0;
// The handlers are lambdas added in one place and removed in another, so a key is what identifies
// them. The two numbers keep the train and the hint apart under one tag.
const engine::ListenerKey kTrainKey = engine::ListenerKey::of(&kKeyTag, 1);
const engine::ListenerKey kHintKey = engine::ListenerKey::of(&kKeyTag, 2);

// Without a game screen the run does not count as held.
bool runOnHold() { return Assets::inGame && Assets::inGame->getPause(); }

void petWinAction() {
  if (CarMgr::curCommonCarData && CarMgr::curCommonCarData->m_pat)
    CarMgr::curCommonCarData->m_pat->setAction(Pat::ACTION_WIN, 3000);
}

// Endless waves fade the front-most endless background layer that still shows by 0.1 over 1 s.
void fadeEndlessBackground() {
  const auto& screen = Assets::inGame;
  if (!screen) return;
  // Layers are tried from 4 down to 2, and the return after the first visible one limits each wave
  // to a single fade. A fully opaque layer lasts about ten waves before the next begins to fade.
  for (const auto* layer : {&screen->ground_CurBackGroundImage4, &screen->ground_CurBackGroundImage3,
                            &screen->ground_CurBackGroundImage2}) {
    if (!*layer || (*layer)->alpha() <= 0) continue;
    // The clamp stops a layer at 0.05 from being sent to a negative alpha.
    const float to = std::clamp((*layer)->alpha() - 0.1F, 0.0F, 1.0F);
    engine::Juggler::defaultJuggler()->tween(*layer, 1.0, {.alpha = to});
    return;
  }
}

}  // namespace

StageMgr::WaveRoad StageMgr::waveRoad(int32_t key) {
  WaveRoad road;
  const auto lap = g_vecStageLapTime.find(key);
  if (lap == g_vecStageLapTime.end()) {
    log("wave key " + std::to_string(key) + " is not in the wave table; a normal road 50 px wide for 60 s");
    return road;
  }
  road.lapTime = lap->second;
  road.groundType = engine::num::lookup(g_vecStageGroundType, key);
  // The width is at least 50, so a table entry of 30 gives 50. resetStage() uses it as the limit
  // on both sides of the road.
  road.groundSize = std::max(50, engine::num::lookup(g_vecStageGroundSize, key));
  return road;
}

// A key that is not in the table counts as a wave without a boss.
bool StageMgr::waveHasBoss(int32_t key) {
  const auto it = g_vecStage1MonsterCreateType.find(key);
  if (it == g_vecStage1MonsterCreateType.end()) return false;
  return std::any_of(it->second.begin(), it->second.end(),
                     [](const STRUCT_MONSTER_CREATE_TABLE& row) { return Monster::isBossType(row.type); });
}

// Only a clear of the frontier stage departs from the defaults. Stage index 3 gives n = 4, which
// matches i = 1: 4 seconds, no pet action, and icon 1 if the bank was emptied, else -1. Stage 11
// is odd and so matches no icon, but it gets the same 4 seconds.
StageMgr::ClearDelay StageMgr::clearDelay(int32_t stageIdx, bool frontier, bool bankEmptied, int32_t skillIcons) {
  ClearDelay d;
  if (!frontier) return d;
  const int32_t n = stageIdx + 1;
  for (int32_t i = 0; i < skillIcons; ++i) {
    if (n < 20 && n == 2 + 2 * i) {
      return {4.0, false, bankEmptied ? i : -1};
    }
    if (n == 11) return {4.0, false, -1};
  }
  return d;
}

// ------------------------------------------------------------------------------------- set-up

void StageMgr::resetStage() {
  if (LevelMgr::m_tutorialClearState == 0) {
    LevelMgr::g_isAutoPlay = false;
    g_CurMonCreateLevel = 9;
    g_CurStageIdx = 0;
  }
  // The event stage skips the rounding below and starts at level 160, that is, wave key 161.
  if (g_CurStageIdx == EVENT_STAGE_NUM) {
    isInfiniteMode = true;
    g_CurMonCreateLevel = 160;
  } else {
    // Steps down from the top in tens to the first wave of the current stage. With a maximum of
    // 200, level 37 becomes 30, which gives stage index 3.
    int32_t w = g_MaxStageLevel;
    while (w > g_CurMonCreateLevel && w - 10 >= 0) w -= 10;
    // Reached when the steps cannot get low enough: with a maximum of 205 and level 3, w stops at
    // 5 and falls back to 0.
    if (w > g_CurMonCreateLevel) w = 0;
    g_CurMonCreateLevel = w;
    g_CurStageIdx = w / 10;
  }
  if (isInfiniteMode) g_arrStageLevel[static_cast<size_t>(EVENT_STAGE_NUM)] = EVENT_STAGE_NUM_LEVEL;

  // Levels count from 0 and wave keys from 1, hence the + 1 here and in updateCreateMonster().
  const WaveRoad road = waveRoad(g_CurMonCreateLevel + 1);
  LevelMgr::g_stageCurLapTime = road.lapTime;
  LevelMgr::g_stageGroundType = road.groundType;
  LevelMgr::g_stageGroundSize = road.groundSize;
  Assets::stageRightMax = road.groundSize;
  Assets::stageLeftMax = -road.groundSize;

  if (Assets::LapTimeJuggler) Assets::LapTimeJuggler->start();
  // Read after the juggler is started, as later lap times are measured against this value.
  LevelMgr::g_stageStartLapTime = lapTimer();
  // Must follow the rounding above, which may change g_CurStageIdx.
  isEventStage = isEventMode && g_CurStageIdx == EVENT_STAGE_QOBELO;
  g_arrStage1Index = 0;
}

void StageMgr::init() {
  // A new run: delayed stage clears of earlier runs find another generation and do nothing.
  g_runGeneration += 1;
  LevelMgr::g_isStageClear = false;

  g_StageTimeItem = 0;
  // The tunnel timer starts at the present, unlike g_StageTimeItem, which starts at 0 and so lets
  // the road's first second count as soon as the clock is past 1000 ms.
  g_StageTimeTurnelItem = now();
  g_StageTimeSecondBullet = 0;
  g_StageTimeSecondGranade = 0;
  g_StageTimeSecondTurnelItem = 0;
  g_arrStage1ItemGranadeIndex = 0;
  g_arrStage1TurnelItemIndex = 0;
  _TurnelItemSpwaning = false;
  LevelMgr::g_startCoinComboMove = 0;
  g_arrStage1Index = 0;
  g_stage1createEnd = false;
  isBossStage = false;

  // Frame handlers go first, so a coin train or hint left from an earlier run cannot carry on into
  // this one.
  detachDirectorHandlers();
  if (_itemMgr) _itemMgr->delAllItem();
  if (_monMgr) _monMgr->delAllMonster();
  resetStage();
}

void StageMgr::detachDirectorHandlers() {
  if (_itemMgr) _itemMgr->removeEventListener(engine::Event::ENTER_FRAME, kTrainKey);
  if (Assets::inGame && Assets::inGame->getHero())
    Assets::inGame->getHero()->removeEventListener(engine::Event::ENTER_FRAME, kHintKey);
}

// ------------------------------------------------------------------------------------- monsters

void StageMgr::updateCreateMonster() {
  // Returning here also postpones the wave-end test below, so a wave cannot end while the run is
  // paused.
  if (runOnHold() || LevelMgr::m_tutoNoSpawnMonState || !_monMgr) return;

  if (!g_stage1createEnd) {
    // At the top level the waves start over with key 1.
    if (g_CurMonCreateLevel >= g_MaxStageLevel) g_CurMonCreateLevel = 0;
    const auto rows = g_vecStage1MonsterCreateType.find(g_CurMonCreateLevel + 1);
    if (rows == g_vecStage1MonsterCreateType.end() || rows->second.empty() ||
        g_arrStage1Index >= static_cast<int32_t>(rows->second.size())) {
      // A wave the table does not hold counts as fully issued, so it ends at once.
      log("wave key " + std::to_string(g_CurMonCreateLevel + 1) + " has no rows; the wave ends");
      g_arrStage1Index = 0;
      g_stage1createEnd = true;
      g_addLayerState = false;
      _monMgr->setMonsterLayer();
    } else {
      const STRUCT_MONSTER_CREATE_TABLE& row = rows->second[static_cast<size_t>(g_arrStage1Index)];
      // The lucky car is tried only with a wave's first row, at a chance of about 30 percent. The
      // flag is set before it is created, so no second one comes while the flag stays set.
      if (LevelMgr::g_goldKeyStage && g_arrStage1Index == 0 && !LevelMgr::g_luckyCarState && rnd() > 0.7) {
        LevelMgr::g_luckyCarState = true;
        _monMgr->createMonster(Monster::_MONTYPE_LUCKY_CAR, 1);
      }
      // One row is issued per call; `j` tells the row's monsters apart.
      for (int32_t j = 0; j < row.cnt; ++j) _monMgr->createMonster(row.type, j);
      // The flag outlasts the row, because the wave end, which may come many frames later, uses it
      // to choose between stage clear and next wave. init() clears it.
      if (Monster::isBossType(row.type) || (isInfiniteMode && row.type == Monster::_MONTYPE_INFINITE_CAR))
        isBossStage = true;
      g_arrStage1Index += 1;
      if (g_arrStage1Index >= static_cast<int32_t>(rows->second.size())) {
        g_arrStage1Index = 0;
        g_stage1createEnd = true;
        g_addLayerState = false;
        _monMgr->setMonsterLayer();
      }
    }
  }

  // A wave ends once its rows are issued, no monster or coin is left and the player is alive.
  // m_turnelIn must be false as well: both ways of ending a wave set it, which keeps the same wave
  // from ending again on the next frame.
  const auto& coins = _monMgr->getCoinMv();
  const bool noCoins = !coins || coins->m_CurScreenCoinCnt == 0;
  if (!g_stage1createEnd || LevelMgr::m_turnelIn || _monMgr->getMonsterVecLen() != 0 || !noCoins || LevelMgr::g_isDie)
    return;
  // In endless mode a boss wave only leads on to the next wave.
  if (isBossStage && !isInfiniteMode) {
    stageClearOfBank();
  } else {
    waveAdvance();
  }
}

// The generation is taken when the call is wrapped and compared when it runs, so a wrapped call
// does nothing once init() has begun another run. `call` must not be empty, since invoking an
// empty std::function throws.
std::function<void()> StageMgr::withinRun(std::function<void()> call) {
  return [generation = g_runGeneration, call = std::move(call)] {
    if (isRunLive(generation)) call();
  };
}

void StageMgr::scheduleStageClear(double seconds) {
  // Copied into the lambda because init() changes the member; reading it later would compare the
  // new run with itself.
  const uint32_t generation = g_runGeneration;
  engine::Juggler::defaultJuggler()->delayedCall(seconds, [generation] {
    // A run left (or replaced) since the boss wave ended keeps its result; the clear is dropped.
    if (!isRunLive(generation) || !Assets::inGameTouchState) {
      log("stage clear of an earlier run dropped");
      return;
    }
    onStageClear();
  });
}

void StageMgr::waveAdvance() {
  if (isInfiniteMode) {
    g_arrStageLevel[static_cast<size_t>(EVENT_STAGE_NUM)] += 1;
    fadeEndlessBackground();
  }
  log("wave cleared:", g_CurMonCreateLevel);
  g_CurMonCreateLevel += 1;
  if (isInfiniteMode) {
    if (g_CurMonCreateLevel >= EVENT_STAGE_NUM_LOAD) {
      petWinAction();
      // Holds off further wave ends during the 2.5 s wait. The tunnel itself is entered by
      // onStageClear(), hence the return before onTurnelIn().
      LevelMgr::m_turnelIn = true;
      scheduleStageClear(2.5);
      g_CurMonCreateLevel = 1;
      return;
    }
  } else if (g_CurMonCreateLevel >= g_MaxStageLevel + 1) {
    g_CurMonCreateLevel = 1;
  }
  LevelMgr::m_turnelIn = true;
  // Opens the tunnel's item schedule in updateCreateItem(), which closes it again after its last
  // entry.
  LevelMgr::m_turnelItemCreateState = true;
  if (Assets::inGame) Assets::inGame->onTurnelIn();
}

void StageMgr::stageClearOfBank() {
  // Despite its name, g_LastMonCreateLevel is compared with a stage index here, not with a wave
  // level.
  const bool frontier = g_CurStageIdx == g_LastMonCreateLevel;
  // Emptied means that the coins taken have reached the stage's load: 500 taken of 500 leaves 0.
  const bool emptied = getCoinLoadage(g_CurStageIdx) - g_coinLoadage <= 0;
  const ClearDelay d = clearDelay(g_CurStageIdx, frontier, emptied);
  if (d.skillIcon >= 0 && Assets::inGame && Assets::inGame->getHero())
    Assets::inGame->getHero()->onGetCarSkillEff(d.skillIcon);
  if (d.petWin) petWinAction();
  // Set before the delay starts, so that the cleared boss wave is not ended again while the clear
  // is pending.
  LevelMgr::m_turnelIn = true;
  log("boss wave cleared:", g_CurMonCreateLevel);
  scheduleStageClear(d.seconds);
}

// ------------------------------------------------------------------------------------- items

void StageMgr::updateCreateItem(double heroCenterX) {
  if (Assets::getPauseState() || runOnHold() || LevelMgr::g_isDie || !Assets::inGameTouchState) return;
  if (LevelMgr::g_isStageClear) {
    // The flag lets the white overlay start once, although this branch runs on each call after the
    // clear.
    if (!LevelMgr::m_turnelWhiteOverlap) {
      if (Assets::inGame) Assets::inGame->onTurnelStartWhiteOverlap();
      LevelMgr::m_turnelWhiteOverlap = true;
    }
    return;
  }
  const int32_t t = now();
  if (LevelMgr::m_turnelIn) {
    if (!LevelMgr::m_turnelItemCreateState) return;
    // Adds at most one second per call and restarts from the present time, so a gap of 3500 ms
    // counts as one second, not three.
    if (t - g_StageTimeTurnelItem > 1000) {
      g_StageTimeTurnelItem = t;
      g_StageTimeSecondTurnelItem += 1;
    }
    const auto idx = static_cast<size_t>(g_arrStage1TurnelItemIndex);
    // The index is checked before the table is read. Because the times are compared for equality,
    // they must be listed in rising order: an entry whose second has passed would hold up the
    // rest.
    if (idx < g_arrStage1TurnelItemCreateTime.size() &&
        g_StageTimeSecondTurnelItem == g_arrStage1TurnelItemCreateTime[idx]) {
      // An entry of 0 is a slot without a coin train; the index moves on all the same.
      if (g_arrStage1TurnelItemCreate[idx] != 0) {
        // In the first tunnel the hint takes the train's place, and onCompleteTurnelTutorial()
        // starts the train afterwards. The state is saved at once, so the hint is not repeated.
        if (LevelMgr::saveTurnelTutorialState == 0) {
          LevelMgr::saveTurnelTutorialState = 1;
          if (Assets::inGame && Assets::inGame->getHero()) {
            const auto& hero = Assets::inGame->getHero();
            hero->TurnelTutorialTime = t;
            if (hero->TurnelTutorialImage) hero->TurnelTutorialImage->setVisible(true);
            hero->addEventListener(engine::Event::ENTER_FRAME, kHintKey,
                                   [](engine::Event&) { onCompleteTurnelTutorial(); });
          }
          LevelMgr::saveLocalData();
        } else if (_itemMgr) {
          _itemMgr->addEventListener(engine::Event::ENTER_FRAME, kTrainKey,
                                     [](engine::Event&) { frameCreateTurnelItem(); });
        }
      }
      g_arrStage1TurnelItemIndex += 1;
      if (g_arrStage1TurnelItemIndex >= static_cast<int32_t>(g_arrStage1TurnelItemCreateTime.size())) {
        g_StageTimeSecondTurnelItem = 0;
        g_arrStage1TurnelItemIndex = 0;
        LevelMgr::m_turnelItemCreateState = false;
      }
    }
    return;
  }

  if (t - g_StageTimeItem > 1000) {
    g_StageTimeItem = t;
    g_StageTimeSecondBullet += 1;
    g_StageTimeSecondGranade += 1;
  }
  // With a stage of 320 by 480 and heroCenterX at 20, the box appears at x = 160 - 60 = 100 and y
  // of about 390.
  const double boxX = Assets::stageWCenter - 3 * heroCenterX;
  const double boxY = Assets::stageHeight / 1.23;
  if (g_StageTimeSecondBullet >= 3) {
    g_StageTimeSecondBullet = 0;
    // Tried every third counted second. Stage indexes 3, 8, 13 and so on get a box about 70
    // percent of the time, the others about 10 percent.
    const double threshold = (g_CurStageIdx + 1) % 5 == 4 ? 0.3 : 0.9;
    if (rnd() > threshold && _itemMgr) _itemMgr->createItem(Coin::E_ITEM_BOX, boxX, boxY);
  }
  const auto gi = static_cast<size_t>(g_arrStage1ItemGranadeIndex);
  if (gi < g_arrStage1ItemCreateTimeGranade.size() &&
      g_StageTimeSecondGranade == g_arrStage1ItemCreateTimeGranade[gi]) {
    if (g_arrStage1ItemCreateGranade[gi] != 0 && _itemMgr) _itemMgr->createItem(Coin::E_ITEM_BOX, boxX, boxY);
    g_arrStage1ItemGranadeIndex += 1;
    // After the last entry both the seconds and the index return to 0, so this schedule repeats
    // for as long as the road lasts.
    if (g_arrStage1ItemGranadeIndex >= static_cast<int32_t>(g_arrStage1ItemCreateTimeGranade.size())) {
      g_StageTimeSecondGranade = 0;
      g_arrStage1ItemGranadeIndex = 0;
    }
  }
}

void StageMgr::onCompleteTurnelTutorial() {
  const auto& screen = Assets::inGame;
  if (!screen || !screen->getHero()) return;
  Hero& hero = *screen->getHero();
  // Repeated each frame so that the hint follows the car.
  if (hero.TurnelTutorialImage) hero.TurnelTutorialImage->setX(static_cast<float>(Assets::HeroX - 16));
  hero.updateTurnelTutorialYPos();
  // The hint stays for more than 3000 ms. Everything below runs once, since the handler then
  // removes itself.
  if (now() - hero.TurnelTutorialTime <= 3000) return;
  hero.TurnelTutorialTime = 0;
  hero.removeEventListener(engine::Event::ENTER_FRAME, kHintKey);
  if (hero.TurnelTutorialImage) {
    hero.TurnelTutorialImage->setVisible(false);
    hero.TurnelTutorialImage->removeFromParent();
    hero.TurnelTutorialImage.reset();
  }
  // Starts the coin train that updateCreateItem() held back in favour of the hint.
  if (_itemMgr)
    _itemMgr->addEventListener(engine::Event::ENTER_FRAME, kTrainKey, [](engine::Event&) { frameCreateTurnelItem(); });
}

void StageMgr::frameCreateTurnelItem() {
  // The train waits until the tunnel is fully black. The handler stays attached meanwhile and goes
  // on when the conditions allow.
  if (Assets::getPauseState() || runOnHold() || !Assets::inGameTouchState || LevelMgr::g_isDie ||
      !LevelMgr::m_turnelInAllBlack || LevelMgr::g_isStageClear)
    return;
  // The first pass only picks a start between 80 and 240 and creates no coin. A combo of exactly
  // 10 adds one coin to the train.
  if (!_TurnelItemSpwaning) {
    _TurnelItemSpwaning = true;
    _TurnelItemPosRanNum = 80 + rnd() * 160;
    if (LevelMgr::_nKillComboTurnel == 10) LevelMgr::_nKillComboCoinTurnel += 1;
    return;
  }
  const int32_t t = now();
  // At most one coin for each stretch of more than 100 ms, whatever the frame rate.
  if (t - LevelMgr::_nKillComboTurnelTime2 > 100) {
    LevelMgr::_nKillComboCoinTurnel -= 1;
    LevelMgr::_nKillComboTurnelTime2 = t;
    LevelMgr::g_startCoinComboMove = 50;
    // About one coin in five reverses the direction. The two edge tests come afterwards so that
    // they overrule it: from 235 a step may reach 285, but the next one must go back to 235.
    if (rnd() > 0.8) _MoveDir = -_MoveDir;
    if (_TurnelItemPosRanNum > 240) _MoveDir = -1;
    if (_TurnelItemPosRanNum < 80) _MoveDir = 1;
    _TurnelItemPosRanNum += 50 * _MoveDir;
    if (Assets::inGame && Assets::inGame->getTurnelCoin())
      Assets::inGame->getTurnelCoin()->createCoin(1, _TurnelItemPosRanNum, 220, _MoveDir);
  }
  if (LevelMgr::_nKillComboCoinTurnel > 0) return;
  _TurnelItemSpwaning = false;
  LevelMgr::g_startCoinComboMove = 0;
  // waveAdvance() has already raised the level, so this key is that of the wave after the tunnel.
  isNextStageBoss = waveHasBoss(g_CurMonCreateLevel + 1);
  if (Assets::inGame) {
    // A boss wave gets its warning in place of the white overlay, which this function then does
    // not start.
    if (isNextStageBoss) {
      Assets::inGame->onTurnelBossWarning();
    } else if (!LevelMgr::m_turnelWhiteOverlap) {
      Assets::inGame->onTurnelStartWhiteOverlap();
      LevelMgr::m_turnelWhiteOverlap = true;
    }
  }
  // The train is over, so the handler detaches itself; the next tunnel's schedule adds it again.
  if (_itemMgr) _itemMgr->removeEventListener(engine::Event::ENTER_FRAME, kTrainKey);
}

// ------------------------------------------------------------------------------------- clear

void StageMgr::onStageClear() {
  log("stage clear:", g_CurStageIdx);
  if (g_CurMonCreateLevel >= g_MaxStageLevel + 1) g_CurMonCreateLevel = 1;
  LevelMgr::g_isSaveRecord = true;
  // Set before the tunnel is entered: from here updateCreateItem() only starts the white overlay
  // and frameCreateTurnelItem() returns early, so the closing tunnel has no coin train.
  LevelMgr::g_isStageClear = true;
  LevelMgr::m_turnelIn = true;
  LevelMgr::m_turnelItemCreateState = true;
  if (Assets::inGame) Assets::inGame->onTurnelIn();
}

}  // namespace fw
