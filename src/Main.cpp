// Entry point of fennowhirl: the frame loop with the game's root on its stage.
#include <memory>

#include "Main.h"
#include "engine/platform/App.h"
#include "engine/store/LocalStore.h"
#include "engine/util/AppConfig.h"
#include "screens/InGame/RunHarness.h"

int main(int argc, char** argv) {
  std::unique_ptr<fw::Main> entry;
  const int code = engine::App::main(
      argc, argv,
      [&entry](engine::Stage& stage) {
        entry = std::make_unique<fw::Main>(stage);
        // Scripted headless runs may start a run through the test harness; windowed play never can.
        if (auto* app = engine::App::current(); app && app->options().headless)
          app->setHarnessHandler(&fw::RunHarness::command);
      },
      [](const std::string& dataDir) {
        // The saves open here, before the run: a folder whose progress cannot be kept is refused.
        engine::AppConfig::instance().setDataDir(dataDir);
        return engine::LocalStore::unwritable();
      });
  entry.reset();
  return code;
}
