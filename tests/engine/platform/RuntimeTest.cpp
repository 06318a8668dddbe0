/*
 * Checks the back key, the activation events and the locale of the one Runtime shared by the
 * process. Listeners are registered, the notification is sent by hand, and the calls are counted
 * or spelled out in a string. As the Runtime outlives each test, a test removes its listeners,
 * clears the exit request and resets the locale before it ends.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/platform/Runtime.h"

namespace {

using engine::Runtime;

// Puts an environment variable back as it was when the scope ends. The optional keeps "not set"
// apart from "set to an empty text". The name is held as a bare pointer, so it must outlive the
// guard, as a string literal does.
class EnvGuard {
 public:
  explicit EnvGuard(const char* name) : name_(name) {
    if (const char* v = std::getenv(name)) old_ = v;
  }
  ~EnvGuard() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }
  void set(const char* v) {
    if (v)
      setenv(name_, v, 1);
    else
      unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(Runtime, BackKeyDefaultActionLeavesUnlessAListenerSuppressesIt) {
  auto& rt = Runtime::instance();
  rt.clearExitRequest();
  EXPECT_FALSE(rt.dispatchBackKey());
  EXPECT_TRUE(rt.exitRequested()) << "no listener: the default action leaves the application";
  rt.clearExitRequest();

  int calls = 0;
  const int passive = rt.onBackKey([&] {
    ++calls;
    return false;
  });
  int self = 0;
  self = rt.onBackKey([&] {
    ++calls;
    rt.removeListener(self);  // a listener may remove itself while the key is delivered
    return true;
  });
  // Both listeners run and one suppresses the default action, which gives two calls and no exit
  // request. On the second key only the passive one is left: the third call, and the exit request
  // is set.
  EXPECT_TRUE(rt.dispatchBackKey());
  EXPECT_EQ(calls, 2);
  EXPECT_FALSE(rt.exitRequested());
  EXPECT_FALSE(rt.dispatchBackKey()) << "the suppressing listener removed itself";
  EXPECT_EQ(calls, 3);
  EXPECT_TRUE(rt.exitRequested());
  rt.removeListener(passive);
  rt.clearExitRequest();
}

TEST(Runtime, ActivateAndDeactivateReachListenersAndTrackTheState) {
  auto& rt = Runtime::instance();
  std::string seen;
  const int a = rt.onActivate([&] { seen += "A"; });
  const int d = rt.onDeactivate([&] { seen += "D"; });
  const int x = rt.onExiting([&] { seen += "X"; });
  rt.notifyDeactivate();
  EXPECT_FALSE(rt.active());
  rt.notifyActivate();
  EXPECT_TRUE(rt.active());
  rt.notifyExiting();
  for (int id : {a, d, x}) rt.removeListener(id);
  // Sent after the listeners are removed, so the text must stay at DAX.
  rt.notifyDeactivate();
  rt.notifyActivate();
  EXPECT_EQ(seen, "DAX");
}

// LC_ALL is looked at first, then LC_MESSAGES, then LANG, passing over empty values and C: with
// LC_ALL=C and LC_MESSAGES=zh_HK the result is zh-HK. The encoding and modifier after the dot or @
// are cut off, a language alone gets a region (fr becomes fr-FR), and anything unusable ends as
// en-US.
TEST(Runtime, LocaleComesFromTheEnvironmentInLanguageRegionForm) {
  EnvGuard all("LC_ALL"), messages("LC_MESSAGES"), lang("LANG");
  auto& rt = Runtime::instance();
  // An empty locale removes the override, so that locale() reads the environment; otherwise each
  // case would return the same fixed value.
  rt.setLocale("");
  struct Case {
    const char* lcAll;
    const char* lcMessages;
    const char* lang;
    const char* expected;
  };
  const Case cases[] = {
      {nullptr, nullptr, "ko_KR.UTF-8", "ko-KR"},
      {nullptr, nullptr, "ja_JP.eucJP@x", "ja-JP"},
      {"zh_TW.UTF-8", nullptr, "ko_KR.UTF-8", "zh-TW"},
      {"C", "zh_HK", "ko_KR", "zh-HK"},
      {"", nullptr, "fr", "fr-FR"},
      {nullptr, nullptr, "en", "en-US"},
      {nullptr, nullptr, "ko", "ko-KR"},
      {nullptr, nullptr, "POSIX", "en-US"},
      {"C.UTF-8", nullptr, nullptr, "en-US"},
      {nullptr, nullptr, "not a locale", "en-US"},
      {nullptr, nullptr, nullptr, "en-US"},
  };
  for (const auto& c : cases) {
    all.set(c.lcAll);
    messages.set(c.lcMessages);
    lang.set(c.lang);
    EXPECT_EQ(rt.locale(), c.expected) << (c.lang ? c.lang : "(unset)");
  }
  rt.setLocale("ko-KR");
  EXPECT_EQ(rt.locale(), "ko-KR") << "--locale wins";
  rt.setLocale("");
}

}  // namespace
