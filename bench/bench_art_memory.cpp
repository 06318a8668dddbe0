// Memory of the art: the peak (max RSS) at the title's first frame and in a run of the busiest
// stage, and the resident memory (VmRSS) once the title has settled and ten seconds into a run,
// beside the pixels the pictures hold decoded at those moments.
//
// Each figure is taken in a process of its own. The title: the game started headless to its
// title's first frame. The busiest stage: this program started as a fixture that plays the start
// through to the title and the in-game pack, then does what a run's launch does with the art (the
// title group destroyed, the title and stage managers emptied and purged) and loads the packs of
// the stage whose art is the largest, with the run's shared atlases and fonts and the car's pack,
// and draws a frame.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "AssetResource/AssetPackCatalogue.h"
#include "AssetResource/AssetPacks.h"
#include "Assets.h"
#include "CarMgr.h"
#include "Game.h"
#include "Main.h"
#include "ProcessRun.h"
#include "StageMgr.h"
#include "engine/assets/PictureDecoder.h"
#include "engine/assets/PictureFormat.h"
#include "engine/platform/App.h"
#include "engine/util/Log.h"
#include "screens/InGame/InGame.h"
#include "screens/InGame/RunHarness.h"
#include "screens/MainMenu.h"

namespace {

namespace fs = std::filesystem;
using fw::Assets;

fs::path scratch(const std::string& what) {
  return fs::temp_directory_path() / ("fw_bench_art_memory_" + what + "_" + std::to_string(::getpid()));
}

std::vector<std::string> gameArgs(const fs::path& dir, int frames, const fs::path& script) {
  return {FW_GAME_EXE, "--headless",       "--frames",   std::to_string(frames),
          "--script",  script.string(),    "--data-dir", (dir / "data").string(),
          "--date",    "2026-05-04T18:00", "--locale",   "en-US"};
}

// Decoded pixels of an embedded pack, from its stored header alone.
double packMiB(const fw::AssetPack* pack) {
  if (!pack) return 0;
  const auto h =
      engine::pictureformat::readHeader(engine::PictureDecoder::findEmbedded("art/packs/" + std::string(pack->name)));
  return h ? double(h->width) * h->height * 4 / (1024.0 * 1024.0) : 0;
}

// The packs a run's launch queues for a stage: its tenth wave's monster types, the first enemy, the
// common boss parts, the tutorial's two enemies (a first player has not cleared it) and the
// background of its line.
std::set<const fw::AssetPack*> stagePacks(int stage) {
  namespace R = fw::AssetResource;
  const bool endless = stage < 0;
  std::set<const fw::AssetPack*> packs{&R::enemy01, &R::BossCommon, fw::AssetPackCatalogue::monster(6),
                                       fw::AssetPackCatalogue::monster(7)};
  const int key = endless ? fw::StageMgr::EVENT_STAGE_NUM_LOAD : stage * 10 + 10;
  const auto it = fw::StageMgr::g_vecStage1MonsterCreateType.find(key);
  if (it != fw::StageMgr::g_vecStage1MonsterCreateType.end())
    for (const auto& e : it->second)
      if (const auto* p = fw::AssetPackCatalogue::monster(e.type)) packs.insert(p);
  packs.insert(
      fw::AssetPackCatalogue::background(fw::AssetPackCatalogue::stageLine(endless ? 0 : stage * 10, endless)));
  packs.erase(nullptr);
  return packs;
}

void stepUntil(engine::App& app, const std::function<bool()>& done) {
  for (int i = 0; i < 600 && !done(); ++i) app.step();
}

// A quiet headless game on a fresh data folder in `dir`, at the date and in the language every
// fixture uses.
engine::App::Options fixtureOptions(const fs::path& dir) {
  engine::Log::setQuiet(true);
  fs::remove_all(dir);
  fs::create_directories(dir / "data");
  engine::App::Options o;
  o.headless = true;
  o.dataDir = (dir / "data").string();
  o.date = "2026-05-04T18:00";
  o.locale = "en-US";
  return o;
}

// The fixture: writes "STAGE PACK_MIB TITLE_PICTURE_FREED" to `out`.
int busiestStageFixture(const std::string& out) {
  const fs::path dir = scratch("fixture");
  engine::App app(fixtureOptions(dir));
  if (!app.start()) return 1;
  auto entry = std::make_unique<fw::Main>(app.stage());
  stepUntil(app, [] { return Assets::inScreenMainMenu && Assets::inScreenMainMenu->visible(); });
  stepUntil(app, [] { return Assets::mAssetMgr->getTextureAtlas("bg_road2") && !Assets::mAssetMgr->isLoading(); });
  app.step();

  // The busiest stage: the one whose packs decode to the most pixels.
  int busiest = 0;
  double busiestMiB = -1;
  for (int stage = -1; stage < 16; ++stage) {
    double mib = 0;
    for (const auto* p : stagePacks(stage)) mib += packMiB(p);
    if (mib > busiestMiB) {
      busiestMiB = mib;
      busiest = stage;
    }
  }

  // What the launch does with the art before it queues the stage.
  std::weak_ptr<engine::TextureData> titlePicture;
  if (auto atlas = Assets::mAssetTitleMenuMgr->getTextureAtlas("titlemenu")) titlePicture = atlas->texture()->data();
  if (Assets::myGame) Assets::myGame->destroyTitlemenu();
  for (const auto& m : {Assets::mAssetMonMgr, Assets::mAssetTitleMenuMgr}) {
    m->dispose();
    m->purge();
  }
  for (const auto* p : stagePacks(busiest)) Assets::mAssetMonMgr->enqueuePack(*p);
  bool stageLoaded = false;
  Assets::mAssetMonMgr->loadQueue([&stageLoaded](double r) { stageLoaded = stageLoaded || r >= 1; });
  Assets::prepareCarTexture(fw::CarMgr::g_curCarID);
  Assets::mAssetCarMgr->loadQueue({});
  stepUntil(app, [&] { return stageLoaded && !Assets::mAssetCarMgr->isLoading(); });
  // the run's shared atlases and fonts
  Assets::getAtlasBgBuilding();
  Assets::getAtlasEnemy();
  Assets::getAtlasTurnelIn1();
  Assets::getAtlasGranadeBomb();
  Assets::getAtlasMissileBomb();
  Assets::getAtlasTutorial();
  Assets::getAtlasItemBox();
  for (auto font : {&Assets::getCoinNumberFont, &Assets::getFont2, &Assets::getTurnelNumberFont,
                    &Assets::getComboNumberFont, &Assets::getSpinFont, &Assets::getDigitNumFont, &Assets::getStatFont,
                    &Assets::getClearFont, &Assets::getredFont, &Assets::getLaptimeFont})
    font();
  app.step();
  app.screenshot((dir / "run.png").string());
  std::ofstream(out) << (busiest < 0 ? std::string("endless") : std::to_string(busiest)) << " " << busiestMiB << " "
                     << (titlePicture.expired() || !titlePicture.lock()->hasPixels() ? 1 : 0) << "\n";
  entry.reset();
  fs::remove_all(dir);
  return stageLoaded ? 0 : 1;
}

// The process's resident memory now, in KiB.
long residentKiB() {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.starts_with("VmRSS:")) return std::stol(line.substr(6));
  return 0;
}

// The pictures held decoded now, largest first, as "name:KiB,...".
std::string heldPictures() {
  auto held = engine::TextureData::decoded();
  std::sort(held.begin(), held.end(), [](auto* a, auto* b) { return a->pixels.size() > b->pixels.size(); });
  std::string out;
  for (const auto* d : held) {
    std::string name = d->name;
    std::replace(name.begin(), name.end(), ' ', '_');
    out += (out.empty() ? "" : ",") + name + ":" + std::to_string(d->pixels.size() * 4 / 1024);
  }
  return out.empty() ? "-" : out;
}

// The settled fixture: the start played through to the title for five seconds, then a run of the
// last bank stage for ten, each frame drawn as the window draws it. Writes "TITLE_KIB TITLE_PIXELS_KIB
// RUN_KIB RUN_PIXELS_KIB", then the pictures held at the title and in the run, to `out`.
int settledFixture(const std::string& out) {
  const fs::path dir = scratch("settled");
  engine::App app(fixtureOptions(dir));
  if (!app.start()) return 1;
  auto entry = std::make_unique<fw::Main>(app.stage());
  const auto drawnFrames = [&](int n) {
    for (int i = 0; i < n; ++i) {
      app.step();
      app.screenshot((dir / "frame.png").string());
    }
  };
  drawnFrames(300);
  const long title = residentKiB();
  const long titlePixels = long(engine::TextureData::decodedBytes() / 1024);
  const std::string titleHeld = heldPictures();
  fw::RunHarness::command("startrun " + std::to_string(fw::StageMgr::g_LastStage));
  fw::RunHarness::command("auto");
  drawnFrames(600);
  const long run = residentKiB();
  const long runPixels = long(engine::TextureData::decodedBytes() / 1024);
  const bool inRun = fw::Assets::inGame && fw::Assets::inGame->visible();
  std::ofstream(out) << title << " " << titlePixels << " " << run << " " << runPixels << "\n"
                     << titleHeld << "\n"
                     << heldPictures() << "\n";
  entry.reset();
  fs::remove_all(dir);
  return inRun ? 0 : 1;
}

std::string selfPath() {
  char buf[4096];
  const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  return n > 0 ? std::string(buf, size_t(n)) : std::string();
}

void BM_PeakMemoryAtTheTitle(benchmark::State& state) {
  const fs::path dir = scratch("title");
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path script = dir / "script.txt";
  std::ofstream(script) << "2 screenshot " << (dir / "title.png").string() << "\n";
  long peak = 0;
  for (auto _ : state) {
    fs::remove_all(dir / "data");
    const ProcessRun r = runProcess(gameArgs(dir, 3, script));
    if (r.status != 0 || !fs::exists(dir / "title.png")) {
      state.SkipWithError("the game did not reach the title");
      break;
    }
    peak = std::max(peak, r.maxRssKiB);
  }
  state.counters["max_rss_MiB"] = peak / 1024.0;
  fs::remove_all(dir);
}
BENCHMARK(BM_PeakMemoryAtTheTitle)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_PeakMemoryOfTheBusiestStage(benchmark::State& state) {
  const fs::path out = scratch("stage.txt");
  long peak = 0;
  std::string stage;
  double packs = 0;
  int freed = 0;
  for (auto _ : state) {
    const ProcessRun r = runProcess({selfPath(), "--fixture", out.string()});
    std::ifstream in(out);
    if (r.status != 0 || !(in >> stage >> packs >> freed)) {
      state.SkipWithError("the fixture did not load the stage");
      break;
    }
    peak = std::max(peak, r.maxRssKiB);
  }
  state.SetLabel("stage " + stage);
  state.counters["max_rss_MiB"] = peak / 1024.0;
  state.counters["stage_packs_MiB"] = packs;
  state.counters["title_pack_freed"] = freed;
  fs::remove(out);
}
BENCHMARK(BM_PeakMemoryOfTheBusiestStage)->Iterations(3)->Unit(benchmark::kMillisecond);

// Resident memory, not the peak: what the game holds at the settled title and ten seconds into a run.
void BM_SettledMemory(benchmark::State& state) {
  const fs::path out = scratch("settled.txt");
  long title = 0, titlePixels = 0, run = 0, runPixels = 0;
  std::string titleHeld, runHeld;
  for (auto _ : state) {
    const ProcessRun r = runProcess({selfPath(), "--settled", out.string()});
    std::ifstream in(out);
    if (r.status != 0 || !(in >> title >> titlePixels >> run >> runPixels >> titleHeld >> runHeld)) {
      state.SkipWithError("the fixture did not reach the run");
      break;
    }
  }
  state.SetLabel("title " + titleHeld + " | run " + runHeld);
  state.counters["title_rss_MiB"] = title / 1024.0;
  state.counters["title_pixels_MiB"] = titlePixels / 1024.0;
  state.counters["run_rss_MiB"] = run / 1024.0;
  state.counters["run_pixels_MiB"] = runPixels / 1024.0;
  fs::remove(out);
}
BENCHMARK(BM_SettledMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--fixture") == 0) return busiestStageFixture(argv[2]);
  if (argc == 3 && std::strcmp(argv[1], "--settled") == 0) return settledFixture(argv[2]);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
