/*
 * Gives each test a game process of its own inside the one test program and drives it frame by
 * frame. SetUp() makes the data folder, resets the global state and installs the fakes; a test may
 * then store an account or a table, and start() builds the app and the entry object on its stage.
 * From there time moves only through the step helpers. The entry object is released before the app
 * throughout, because it was built on the app's stage.
 */
#include "StartupFixture.h"

#include <filesystem>

#include "AssetResource/AssetPackManager.h"
#include "Assets.h"
#include "CarMgr.h"
#include "LevelMgr.h"
#include "LocalSaveMgr.h"
#include "engine/anim/Juggler.h"
#include "engine/platform/Runtime.h"
#include "engine/platform/native/NativeEventQueue.h"
#include "engine/platform/native/NativeServices.h"
#include "engine/store/LocalStore.h"
#include "engine/util/AppConfig.h"
#include "engine/util/Clock.h"
#include "engine/util/Embedded.h"
#include "engine/util/Log.h"
#include "support/GameStateReset.h"

namespace fwtest {

namespace fs = std::filesystem;
using fw::Assets;
using fw::LevelMgr;
using fw::LocalSaveMgr;

// The folder name carries the process id, so test programs running side by side do not share data.
void StartupTest::SetUp() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(info->test_suite_name()) + "_" + info->name();
  // Parameterised tests have slashes in their names, which would make nested folders:
  // "Accounts/TitleButtons" with "FollowTheStoredAccount/0" becomes
  // "Accounts_TitleButtons_FollowTheStoredAccount_0".
  for (char& c : name)
    if (c == '/') c = '_';
  dataDir = (fs::temp_directory_path() / ("fw_startup_" + std::to_string(::getpid()) + "_" + name)).string();
  fs::remove_all(dataDir);
  fs::create_directories(dataDir);
  engine::LocalStore::closeAll();
  engine::AppConfig::instance().setDataDir(dataDir);
  resetRegistry();
  installFakes();
}

void StartupTest::TearDown() {
  main_.reset();
  app_.reset();
  resetRegistry();
  engine::LocalStore::closeAll();
  engine::NativeServices::useDesktopStandIns();
  // An entry without bytes marks a table that did not exist before the test, so it is removed
  // rather than restored.
  for (auto& [name, bytes] : savedTables_) {
    if (bytes)
      engine::Embedded::put(name, std::span<const uint8_t>(*bytes));
    else
      engine::Embedded::remove(name);
  }
  fs::remove_all(dataDir);
}

void StartupTest::installFakes() {
  silentSwitch = std::make_shared<SeqSilentSwitch>(seq);
  analytics = std::make_shared<SeqAnalytics>(seq);
  billing = std::make_shared<SeqBilling>(seq);
  push = std::make_shared<SeqPush>(seq);
  attribution = std::make_shared<SeqAttribution>(seq);
  adId = std::make_shared<SeqAdId>(seq);
  notifications = std::make_shared<engine::FakeLocalNotifications>();
  engine::NativeServices::install(silentSwitch);
  engine::NativeServices::install(analytics);
  engine::NativeServices::install(billing);
  engine::NativeServices::install(push);
  engine::NativeServices::install(attribution);
  engine::NativeServices::install(adId);
  engine::NativeServices::install(notifications);
  engine::NativeServices::install(std::make_shared<engine::FakeGameServices>());
  engine::NativeServices::install(std::make_shared<engine::FakeSocialNetwork>());
}

void StartupTest::resetRegistry() {
  fw::test::resetAllGameState();
  engine::Juggler::defaultJuggler()->purge();
  engine::NativeEventQueue::clear();
  engine::Runtime::instance().clearExitRequest();
}

engine::App& StartupTest::app(const std::string& date, const std::string& locale) {
  engine::App::Options o;
  o.headless = true;
  o.date = date;
  o.locale = locale;
  o.dataDir = dataDir;
  o.seed = 7;
  // An entry object from an earlier start goes first, since the next line destroys the app it was
  // built on.
  main_.reset();
  app_ = std::make_unique<engine::App>(o);
  EXPECT_TRUE(app_->start());
  return *app_;
}

fw::Game& StartupTest::start(const std::string& date, const std::string& locale) {
  auto& a = app(date, locale);
  main_ = std::make_unique<fw::Main>(a.stage());
  return *main_->game;
}

void StartupTest::steps(int frames) {
  for (int i = 0; i < frames; ++i) app_->step();
}

// The condition is tested before each frame and once more after the last, so one that already
// holds costs no frame.
bool StartupTest::stepUntil(const std::function<bool()>& done, int maxFrames) {
  for (int i = 0; i < maxFrames; ++i) {
    if (done()) return true;
    app_->step();
  }
  return done();
}

bool StartupTest::tickerAttached() const {
  const fw::Game* game = main_->game.get();
  return game->hasEventListener(engine::Event::ENTER_FRAME, engine::ListenerKey::method(game, &fw::Game::onTickFrame2));
}

// Two waits in order: before the ticker joins it is absent as well, so the second condition alone
// could take "not yet attached" for "decided".
bool StartupTest::untilButtonsDecided() {
  // The ticker joins a second after the logo pack (or at once with a restart) and leaves once it has decided.
  return stepUntil([&] { return tickerAttached(); }) &&
         stepUntil([&] { return main_->game->screenCashWindow && main_->game->screenMainMenu && !tickerAttached(); });
}

// The data folder and any replaced tables stay, so the next start finds what the last one saved.
void StartupTest::restartProcess() {
  main_.reset();
  app_.reset();
  engine::LocalStore::closeAll();
  resetRegistry();
  seq.clear();
  installFakes();
}

void StartupTest::putTable(const std::string& name, const std::string& text) {
  // Only the first replacement records the original; a second one would otherwise save the test's
  // own table as the one to restore.
  if (!savedTables_.count(name)) {
    if (engine::Embedded::has(name)) {
      auto b = engine::Embedded::find(name);
      savedTables_[name] = std::vector<uint8_t>(b.begin(), b.end());
    } else {
      savedTables_[name] = std::nullopt;
    }
  }
  engine::Embedded::put(name, text);
}

// Writes the account through the game's own save, then clears the fields in memory, so that the
// start has to read it back. Account::None returns early and writes nothing.
void StartupTest::storeAccount(Account account) {
  if (account == Account::None) return;
  LevelMgr::g_isSaveGuestPlay = account == Account::Guest;
  Assets::QID = account == Account::Guest ? "t-12345678901234" : "g0123456789";
  LevelMgr::g_UDID = Assets::QID;
  LocalSaveMgr::saveQID();
  Assets::QID = "null";
  LevelMgr::g_UDID.clear();
  LevelMgr::g_isSaveGuestPlay = false;
}

}  // namespace fwtest
