// A fresh process state for each start-up test: its own data folder, virtual time from a set date,
// recording fakes for every native service, and the registry and managers back at their defaults.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "Game.h"
#include "Main.h"
#include "engine/platform/App.h"
#include "support/QuietLog.h"
#include "support/native/FakeAdvertisingId.h"
#include "support/native/FakeAnalytics.h"
#include "support/native/FakeGameServices.h"
#include "support/native/FakeInstallAttribution.h"
#include "support/native/FakeLocalNotifications.h"
#include "support/native/FakePushNotifications.h"
#include "support/native/FakeSilentSwitch.h"
#include "support/native/FakeSocialNetwork.h"
#include "support/native/FakeStoreBilling.h"

namespace fwtest {

// A stored account before the start: none, a signed-in one, or a guest.
enum class Account { None, Member, Guest };

// Calls of several services in one order, as "service.call".
using Sequence = std::vector<std::string>;

struct SeqSilentSwitch : engine::FakeSilentSwitch {
  explicit SeqSilentSwitch(Sequence& s) : seq(s) {}
  void apply() override {
    seq.push_back("silentSwitch.apply");
    FakeSilentSwitch::apply();
  }
  Sequence& seq;
};
struct SeqAnalytics : engine::FakeAnalytics {
  explicit SeqAnalytics(Sequence& s) : seq(s) {}
  void startTracking() override {
    seq.push_back("analytics.startTracking");
    FakeAnalytics::startTracking();
  }
  Sequence& seq;
};
struct SeqBilling : engine::FakeStoreBilling {
  explicit SeqBilling(Sequence& s) : seq(s) {}
  void start(const std::string& key) override {
    seq.push_back("billing.start");
    FakeStoreBilling::start(key);
  }
  Sequence& seq;
};
struct SeqPush : engine::FakePushNotifications {
  explicit SeqPush(Sequence& s) : seq(s) {}
  void initManual(const std::string& sender, bool flag) override {
    seq.push_back("push.initManual");
    FakePushNotifications::initManual(sender, flag);
  }
  Sequence& seq;
};
struct SeqAttribution : engine::FakeInstallAttribution {
  explicit SeqAttribution(Sequence& s) : seq(s) {}
  void init(const std::string& a, const std::string& k) override {
    seq.push_back("attribution.init");
    FakeInstallAttribution::init(a, k);
  }
  void setExistingUser(bool on) override {
    seq.push_back("attribution.setExistingUser");
    FakeInstallAttribution::setExistingUser(on);
  }
  Sequence& seq;
};
struct SeqAdId : engine::FakeAdvertisingId {
  explicit SeqAdId(Sequence& s) : seq(s) {}
  void request() override {
    seq.push_back("advertisingId.request");
    FakeAdvertisingId::request();
  }
  Sequence& seq;
};

class StartupTest : public testsupport::QuietLogTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The frame loop, headless, from `date` (YYYY-MM-DDTHH:MM) with the device locale `locale`.
  engine::App& app(const std::string& date = "2026-03-02T10:00", const std::string& locale = "en-US");
  // The entry object on the app's stage: the start-up runs.
  fw::Game& start(const std::string& date = "2026-03-02T10:00", const std::string& locale = "en-US");
  // Frames until `done` holds (at most `maxFrames`); false when it never did.
  bool stepUntil(const std::function<bool()>& done, int maxFrames = 600);
  void steps(int frames);
  // Until the second start-up ticker has decided the title's buttons.
  bool untilButtonsDecided();
  bool tickerAttached() const;
  // A fresh process with the same data folder: every registry field and manager back to its default.
  void restartProcess();

  // Replaces an embedded table until the test ends.
  void putTable(const std::string& name, const std::string& text);
  static void storeAccount(Account account);

  std::string dataDir;
  Sequence seq;
  std::shared_ptr<SeqSilentSwitch> silentSwitch;
  std::shared_ptr<SeqAnalytics> analytics;
  std::shared_ptr<SeqBilling> billing;
  std::shared_ptr<SeqPush> push;
  std::shared_ptr<SeqAttribution> attribution;
  std::shared_ptr<SeqAdId> adId;
  std::shared_ptr<engine::FakeLocalNotifications> notifications;
  std::unique_ptr<engine::App> app_;
  std::unique_ptr<fw::Main> main_;

 private:
  void resetRegistry();
  void installFakes();
  std::map<std::string, std::optional<std::vector<uint8_t>>> savedTables_;
};

}  // namespace fwtest
