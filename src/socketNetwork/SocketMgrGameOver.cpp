// The booking of a finished run: the bank, level, frontier, stars, endless rank and reward car are
// applied locally, one SaveGameOver goes onto the send stack, and the menus come back.
#include <string>

#include "AchievementMgr.h"
#include "Assets.h"
#include "CarMgr.h"
#include "LevelMgr.h"
#include "LocalSaveMgr.h"
#include "StageMgr.h"
#include "engine/platform/native/NativeServices.h"
#include "engine/util/Num.h"
#include "gachaMgr.h"
#include "log.h"
#include "objects/PlayerCar/Car1.h"
#include "objects/PlayerCar/CommonChar.h"
#include "socketNetwork/ProtocolOnResult.h"
#include "socketNetwork/SocketMgr.h"

namespace fw {

namespace {

// Returns a reference so that the caller can raise the entry in place. For a stage outside the
// list the reference is to the caller's `spare`, set to 0: a read gives no stars and a write is
// lost without touching the list. `spare` must therefore live as long as the reference.
int32_t& entryOf(std::vector<int32_t>& list, int32_t stage, int32_t& spare) {
  if (stage < 0 || stage >= static_cast<int32_t>(list.size())) {
    log("run booking: stage " + std::to_string(stage) + " has no star entry");
    spare = 0;
    return spare;
  }
  return list[static_cast<size_t>(stage)];
}

// A stage outside the level list counts as level 0, so the score and the run record can be built
// for it.
int32_t stageLevel(int32_t stage) {
  if (stage < 0 || stage >= static_cast<int32_t>(StageMgr::g_arrStageLevel.size())) return 0;
  return StageMgr::g_arrStageLevel[static_cast<size_t>(stage)];
}

// Garage slots may be null, so each is tested before its id is read.
bool ownsCar(int32_t carID) {
  for (const auto& car : CarMgr::vecCars)
    if (car && car->carID == carID) return true;
  return false;
}

// The car an event stage gives when it is cleared, 0 for none.
int32_t eventCarFor(int32_t clearedStage) {
  switch (clearedStage) {
    case StageMgr::EVENT_STAGE_QOBELO:
      return 107;
    case StageMgr::EVENT_ENTER_1:
      return 105;
    case StageMgr::EVENT_ENTER_2:
      return 104;
    case StageMgr::EVENT_ENTER_3:
      return 103;
    case StageMgr::EVENT_ENTER_4:
      return 108;
    default:
      break;
  }
  if (StageMgr::g_CurStageIdx == StageMgr::EVENT_ENTER_5 && StageMgr::getCoinLoadage(StageMgr::EVENT_ENTER_5) <= 0)
    return 111;
  return 0;
}

}  // namespace

int32_t SocketMgr::starsForLostCoins(int32_t lost) {
  if (lost <= 0) return 3;
  return lost <= 3 ? 2 : 1;
}

int32_t SocketMgr::endlessRank(int32_t waveCounter) {
  // The director puts the counter back to 1 once the last endless wave (240) has passed; such a run
  // reached that wave, and its rank is the one of 240.
  const int32_t first = StageMgr::EVENT_STAGE_NUM * 10;
  // The first endless wave ranks 1 and the tenth 10. The modulo brings the rank back to 1 after a
  // hundred waves.
  const int32_t wave = waveCounter < first ? StageMgr::EVENT_STAGE_NUM_LOAD : waveCounter;
  return (wave - first) % 100 + 1;
}

// The order matters: the endless rank needs the old wave counter, the bank step may move the
// current stage on, the run record needs the results of both, and only then are the run's counters
// cleared.
void SocketMgr::SendGameOver(int32_t isBossClear) {
  log("SendGameOver", isBossClear);
  Assets::oneSendrequestRank = false;
  const int32_t lostCoins = LevelMgr::g_lostinGameCoin;
  const int32_t haul = StageMgr::g_coinLoadage;

  if (StageMgr::isInfiniteMode) {
    // Has to run before the stage steps below, which may overwrite g_CurMonCreateLevel, the wave
    // counter it ranks.
    const int32_t rank = endlessRank(StageMgr::g_CurMonCreateLevel);
    if (rank >= StageMgr::g_infiniteFinalRank) {
      StageMgr::g_infiniteFinalRank = rank;
      LocalSaveMgr::saveInfiniteMyRank();
    }
    // Uses the stage level as it was during the run, before a win raises it: level 3 with 250
    // coins scores 3250.
    const int32_t score = stageLevel(StageMgr::g_CurStageIdx) * 1000 + LevelMgr::g_inGameCoin;
    log("rank score:", score);
    auto& games = engine::NativeServices::gameServices();
    const auto board = AchievementMgr::dic_achievement.find("rank1");
    // The score is submitted only for a signed-in player and when "rank1" has a non-null entry;
    // otherwise it is just logged.
    if (games.isSignedIn() && board != AchievementMgr::dic_achievement.end() && board->second)
      games.submitScore(board->second->id, score);
  }

  bool stageCleared = false;
  int32_t clearedStage = StageMgr::g_CurStageIdx;
  auto bank = StageMgr::dic_bankData.find(StageMgr::g_CurStageIdx);
  if (isBossClear == 1) {
    if (bank == StageMgr::dic_bankData.end()) {
      log("run booking: stage " + std::to_string(StageMgr::g_CurStageIdx) + " has no bank; nothing taken");
    } else {
      STRUCT_BANK_DATA& bd = bank->second;
      // May take the bank below 0 when the haul exceeds what was left; the cleared branch puts it
      // back to 0.
      bd.coinLoadage -= haul;
      StageMgr::g_ClearStageIdx = StageMgr::g_CurStageIdx;
      if (StageMgr::g_CurStageIdx >= 0 &&
          StageMgr::g_CurStageIdx < static_cast<int32_t>(StageMgr::g_arrStageLevel.size())) {
        int32_t& level = StageMgr::g_arrStageLevel[static_cast<size_t>(StageMgr::g_CurStageIdx)];
        level += 1;
        // The level stays at the bank's maxlevel however often the stage is won.
        if (level >= bd.maxlevel) level = bd.maxlevel;
      }
      // Winning a run is not enough to clear the stage: its bank must be empty. With 500 in the
      // bank, a haul of 300 leaves 200 and the stage stays current; a further haul of 200 clears
      // it.
      if (bd.coinLoadage <= 0) {
        stageCleared = true;
        bd.coinLoadage = 0;
        // Only clearing the frontier stage itself moves the frontier, so a replay of an earlier
        // stage leaves it alone. It stops one past the last stage, and reaching that point marks
        // the whole game as cleared.
        if (StageMgr::g_CurStageIdx == StageMgr::g_LastMonCreateLevel) {
          StageMgr::g_LastMonCreateLevel += 1;
          if (StageMgr::g_LastMonCreateLevel >= StageMgr::g_LastStage + 1) {
            StageMgr::g_LastMonCreateLevel = StageMgr::g_LastStage + 1;
            StageMgr::g_stageAllClear = true;
          }
        }
        clearedStage = StageMgr::g_CurStageIdx;
        StageMgr::g_CurStageIdx += 1;
        if (StageMgr::g_CurStageIdx >= StageMgr::g_LastStage) StageMgr::g_CurStageIdx = StageMgr::g_LastStage;
        int32_t spare = 0;
        int32_t& stars = entryOf(StageMgr::g_stageAchievement, clearedStage, spare);
        const int32_t earned = starsForLostCoins(lostCoins);
        // A worse replay never lowers the stars: 3 held and 1 earned stays 3.
        if (earned > stars) stars = earned;
        // Worked out from the stage already moved on to: stage 4 gives 49.
        StageMgr::g_CurMonCreateLevel = (StageMgr::g_CurStageIdx + 1) * 10 - 1;
        auto& attribution = engine::NativeServices::attribution();
        attribution.setEventLevel(StageMgr::g_LastMonCreateLevel);
        attribution.measureAction("level_acheived");
      }
    }
    // Outside the bank lookup, so a won stage without a bank still pays its haul into the wallet.
    LevelMgr::g_CashMoney = engine::num::addSat32(LevelMgr::g_CashMoney, haul);
  } else {
    // A lost or abandoned run puts the counter back for the same stage; bank, level, stars and
    // wallet keep their values.
    StageMgr::g_CurMonCreateLevel = (StageMgr::g_CurStageIdx + 1) * 10 - 1;
  }

  if (const auto& common = CarMgr::curCommonCarData) {
    common->price_CurLevel_boosterUpCnt = 0;
    common->price_CurLevel_granadeUpCnt = 0;
    common->price_CurLevel_bulletAutoReload = 0;
  }
  LevelMgr::g_isBumper = false;
  LevelMgr::g_isBoosterTimeUp = false;
  LevelMgr::g_isBigTire = false;
  LevelMgr::g_isGetDoubleCoin = false;
  LevelMgr::g_isGetDoubleExp = false;
  LevelMgr::g_isStageClear = false;
  StageMgr::g_stage1createEnd = false;
  StageMgr::isBossStage = false;

  // After a clear the current stage is already the next one, so the record must name the stage
  // that was played: clearing stage 4 moves the index to 5, yet 4 is booked.
  const int32_t bookedStage = stageCleared ? clearedStage : StageMgr::g_CurStageIdx;
  if (stageCleared) {
    // Cleared first, so that a car from an earlier clear is not announced again.
    StageMgr::g_stageClearRerawdCarID = 0;
    if (const int32_t car = eventCarFor(clearedStage); car != 0) {
      // A full garage grants nothing and still answers 0: the car is announced only once it is in a slot.
      if (gachaMgr::itemGet(gachaMgr::car, car, 1) == 0 && ownsCar(car))
        StageMgr::g_stageClearRerawdCarID = car;
      else if (!ownsCar(car))
        log("run booking: no free garage slot for reward car " + std::to_string(car));
    }
  }
  int32_t spare = 0;
  const auto left = StageMgr::dic_bankData.find(bookedStage);
  SocketData run = SocketData::object();
  run["curStage"] = bookedStage;
  // The best stars held after this run, which can be more than the run itself earned.
  run["achievement"] = entryOf(StageMgr::g_stageAchievement, bookedStage, spare);
  // With 120 coins picked up and a haul of 300, a cleared stage reports 420 and a run that did not
  // clear it reports 120.
  run["gainCoin"] = LevelMgr::g_inGameCoin + (stageCleared ? haul : 0);
  run["number"] = bookedStage;
  run["level"] = stageLevel(bookedStage);
  run["stroageGold"] = left == StageMgr::dic_bankData.end() ? 0 : left->second.coinLoadage;
  log("SaveGameOver stage", bookedStage, "stars", run["achievement"].get<int32_t>(), "bank",
      run["stroageGold"].get<int32_t>(), "gained", run["gainCoin"].get<int32_t>());
  // The request waits on the stack and is written later, so it carries its own copy of the
  // figures; the counters it was built from are cleared just below.
  InputQueue(ProtocolOnResult::PN_ApplicationBroker_SaveGameOver, run);

  LevelMgr::g_inGameCoin = 0;
  LevelMgr::g_inGameExp = 0;
  LevelMgr::g_lostinGameCoin = 0;
  StageMgr::g_coinLoadage = 0;

  // After a death the flag is true except in endless mode. Otherwise it is true when the run was
  // left and false when it was won.
  const bool toMap = LevelMgr::g_isDie ? !StageMgr::isInfiniteMode : isBossClear != 1;
  Shell::call(shell.initStore, "initStore", toMap);
  const std::string coins = std::to_string(LevelMgr::g_CashMoney);
  // Tested first, so a guest's run never reaches saveAllData. For other players the save comes
  // last and takes in the wallet, bank, stars and reward car booked above.
  if (LevelMgr::g_isGuestPlay)
    log("run booked, not saved (a guest's runs are not kept): coins " + coins);
  else if (LocalSaveMgr::saveAllData())
    log("run booked and saved: coins " + coins);
  else
    log("run booked, its save refused by the disk (kept, tried again within seconds): coins " + coins);
}

}  // namespace fw
