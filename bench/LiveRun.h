// A headless game with a live run of a bank stage, for benchmarks of the run frame: the app started
// on virtual time in a scratch data folder, the play screen built, the run started through the run
// harness and its car ready. Skips the benchmark with an error when any of it fails.
#pragma once

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "Assets.h"
#include "Main.h"
#include "engine/display/Stage.h"
#include "engine/platform/App.h"
#include "engine/util/Log.h"
#include "objects/Hero.h"
#include "screens/InGame/InGame.h"
#include "screens/InGame/RunHarness.h"

namespace benchsupport {

class LiveRun {
 public:
  LiveRun(benchmark::State& state, const std::string& name, int32_t stage = 0)
      : dir_(std::filesystem::temp_directory_path() / (name + "_" + std::to_string(::getpid()))) {
    engine::Log::setQuiet(true);
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    engine::App::Options o;
    o.headless = true;
    o.dataDir = dir_.string();
    o.date = "2026-05-04T18:00";
    o.locale = "en-US";
    o.seed = 5;
    app_ = std::make_unique<engine::App>(o);
    app_->start();
    entry_ = std::make_unique<fw::Main>(app_->stage());
    const auto& screen = fw::Assets::inGame;
    for (int i = 0; i < 900 && !(screen && screen->_loadingComplate); ++i) app_->step();
    if (!fw::Assets::inGame || !fw::RunHarness::startRun(stage)) {
      state.SkipWithError("the play screen was not built");
      return;
    }
    for (int i = 0; i < 120 && (fw::Assets::inGame->getPause() || !fw::Assets::inGame->getHero()->_textloadComplete);
         ++i)
      app_->step();
    if (fw::Assets::inGame->getPause()) {
      state.SkipWithError("the run never went live");
      return;
    }
    live_ = true;
  }
  ~LiveRun() {
    entry_.reset();
    std::filesystem::remove_all(dir_);
  }
  LiveRun(const LiveRun&) = delete;
  LiveRun& operator=(const LiveRun&) = delete;

  bool live() const { return live_; }
  engine::App& app() { return *app_; }

 private:
  std::filesystem::path dir_;
  std::unique_ptr<engine::App> app_;
  std::unique_ptr<fw::Main> entry_;
  bool live_ = false;
};

}  // namespace benchsupport
