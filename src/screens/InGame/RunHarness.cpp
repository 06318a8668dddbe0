#include "screens/InGame/RunHarness.h"

#include <charconv>
#include <memory>
#include <string>
#include <vector>

#include "AssetResource/AssetPackManager.h"
#include "AssetResource/AssetPacks.h"
#include "Assets.h"
#include "CarMgr.h"
#include "Game.h"
#include "LevelMgr.h"
#include "LocalSaveMgr.h"
#include "StageMgr.h"
#include "engine/platform/native/DesktopStoreBilling.h"
#include "engine/platform/native/NativeServices.h"
#include "log.h"
#include "objects/Hero.h"
#include "objects/Monster/MonsterMgr.h"
#include "objects/PatStat/PatStatMgr.h"
#include "objects/PlayerCar/CommonChar.h"
#include "screens/InGame/InGame.h"
#include "screens/SocialHarness.h"
#include "socketNetwork/SocketMgr.h"

namespace fw {

namespace {

// Whether a "startrun" is under way: its run is launched but not yet live.
bool starting = false;
// The lines given while the run starts, played in order once it is live.
std::vector<std::string> held;

bool endless(int32_t stage) { return stage == StageMgr::EVENT_STAGE_NUM; }

// The run launched by "startrun" is live: the lines given meanwhile reach it now, not the start.
void goLive() {
  starting = false;
  log("harness: run live on stage", StageMgr::g_CurStageIdx);
  std::vector<std::string> lines;
  lines.swap(held);
  for (const auto& line : lines) RunHarness::command(line);
}

// "wave T1 T2 ...": loads those monster types' art, builds the run's enemy pool from them and spawns
// one car of each, the way the stage director spawns a wave row.
void spawnWave(const std::string& list) {
  const auto& mgr = Assets::MonMgr;
  if (!mgr) {
    log("harness: no enemy manager yet");
    return;
  }
  std::vector<int32_t> types;
  const char* p = list.data();
  const char* end = p + list.size();
  while (p < end) {
    int32_t t = 0;
    const auto r = std::from_chars(p, end, t);
    if (r.ec != std::errc()) break;
    types.push_back(t);
    p = r.ptr;
    while (p < end && *p == ' ') ++p;
  }
  Assets::vecCreateMonType.clear();
  Assets::mAssetMonMgr->enqueuePack(AssetResource::enemy01);
  Assets::mAssetMonMgr->enqueuePack(AssetResource::BossCommon);
  for (int32_t t : types) Assets::prepareMonsterTexture(t);
  Assets::mAssetMonMgr->loadQueue([types](double ratio) {
    const auto& m = Assets::MonMgr;
    if (ratio < 1 || !m) return;
    m->createTextureMonster(0);
    int32_t spawned = 0;
    for (size_t i = 0; i < types.size(); ++i) spawned += m->createMonster(types[i], static_cast<int32_t>(i)) ? 1 : 0;
    m->setMonsterLayer();
    log("harness: wave of", spawned);
  });
}

// The car's last HP gone with the continue offer unused: the run pauses under the continue pop-up.
void offerContinue() {
  const auto& screen = Assets::inGame;
  if (!screen || !screen->getHero() || !Assets::mStarling) {
    log("harness: no run to continue");
    return;
  }
  // The car's death check freezes the run and opens the offer itself after its delays.
  screen->getHero()->setHP(0);
  log("harness: continue offered with", LevelMgr::g_Diamond, "diamonds");
}

}  // namespace

void RunHarness::command(const std::string& words) {
  if (starting && Assets::curScreen != 2) {
    // The run went before it was live; what waited for it goes with it.
    log("harness: the run ended before it was live; lines dropped:", held.size());
    starting = false;
    held.clear();
  }
  if (starting) {
    log("harness: held until the run is live:", words);
    held.push_back(words);
    return;
  }
  if (SocialHarness::command(words)) return;
  // "store refuses" / "store accepts": whether the desktop store completes the purchases that follow.
  if (words == "store refuses" || words == "store accepts") {
    if (auto* store = dynamic_cast<engine::DesktopStoreBilling*>(&engine::NativeServices::billing()))
      store->setPurchasesSucceed(words == "store accepts");
    log("harness:", words);
    return;
  }
  // "newmail N": the count of new mails that the next Login reply marks on the garage's mailbox.
  if (words.starts_with("newmail ")) {
    const std::string count = words.substr(8);
    int32_t n = 0;
    const auto [end, ec] = std::from_chars(count.data(), count.data() + count.size(), n);
    if (ec != std::errc() || end != count.data() + count.size() || n < 0) {
      log("harness: newmail needs a count, not", count);
      return;
    }
    Assets::g_newMailCount = n;
    log("harness: new mails", n);
    return;
  }
  if (words.starts_with("wave ")) {
    spawnWave(words.substr(5));
    return;
  }
  if (words == "auto") {
    // As the AUTO badge's tap turns it on: its ring shows on the badge.
    LevelMgr::g_isAutoPlay = true;
    if (Assets::inGame && Assets::inGame->img_autoModeRing) Assets::inGame->img_autoModeRing->setVisible(true);
    log("harness: auto-drive on");
    return;
  }
  if (words == "continue") {
    offerContinue();
    return;
  }
  // "level L": the current stage plays at level L from now on (throws, projectiles, the helicopter).
  if (int32_t level = 0; words.starts_with("level ") &&
                         std::from_chars(words.data() + 6, words.data() + words.size(), level).ec == std::errc()) {
    StageMgr::g_arrStageLevel[static_cast<size_t>(StageMgr::g_CurStageIdx) % StageMgr::g_arrStageLevel.size()] = level;
    log("harness: stage level", level);
    return;
  }
  // "offerused": this run's continue offer counts as made, so the next HP 0 is a death.
  if (words == "offerused") {
    LevelMgr::g_isLiveChance = true;
    log("harness: continue offer used");
    return;
  }
  // "clear" and "die": the end of the live run as the run's closing white fade hands it to the
  // booking, a cleared stage or a destroyed car.
  if (words == "clear" || words == "die") {
    if (Assets::curScreen != 2 || !Assets::g_pSocketMgr) {
      log("harness: no run to end");
      return;
    }
    const bool clear = words == "clear";
    LevelMgr::g_isStageClear = clear;
    LevelMgr::g_isDie = !clear;
    Assets::g_pSocketMgr->SendGameOver(clear ? 1 : 0);
    return;
  }
  constexpr std::string_view verb = "startrun ";
  int32_t stage = -1;
  if (words.starts_with(verb)) {
    const char* first = words.data() + verb.size();
    const char* last = words.data() + words.size();
    if (std::from_chars(first, last, stage).ptr != last) stage = -1;
  }
  if (stage < 0 || (stage > StageMgr::g_LastStage && !endless(stage))) {
    log("harness: unknown command", words);
    return;
  }
  startRun(stage);
}

bool RunHarness::startRun(int32_t stage) {
  const auto& game = Assets::myGame;
  if (!game || !Assets::inGame || !Assets::inGame->_loadingComplate) {
    log("harness: the play screen is not built yet");
    return false;
  }
  if (Assets::curScreen == 2) {
    log("harness: a run is on already");
    return false;
  }
  LocalSaveMgr::loadAllData();
  // The garage mounts the stored pet on the shared car record; this run comes without the garage.
  if (CarMgr::curCommonCarData)
    CarMgr::curCommonCarData->m_curPatNum = PatStatMgr::getPatIdxFromId(PatStatMgr::g_curPatID);
  LevelMgr::m_tutorialClearState = 1;
  LevelMgr::g_isAutoPlay = false;
  // The stage as the map chooses it: a bank's building, or the endless stage.
  StageMgr::isInfiniteMode = false;
  StageMgr::g_CurStageIdx = stage;
  StageMgr::g_CurMonCreateLevel = stage * 10;

  // The run starts as the map's launch ends, from the run music on: the haul taken from the bank,
  // the AUTO badge, the stage's waves and backdrop, the opening white fade.
  Assets::curScreen = 2;
  game->startRunMusic();
  starting = true;
  held.clear();
  game->whenRunLive(goLive);
  game->startGameScene();
  return true;
}

}  // namespace fw
