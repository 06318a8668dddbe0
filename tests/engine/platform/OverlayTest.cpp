/*
 * Checks the clipboard, the text field and the web view without opening a window or starting a
 * browser. Text reaches a field either by inject() or by hand-built SDL events, which a static
 * handler passes to the one field that has focus. A web view hands its address to the UrlOpener,
 * where the fixture's launcher records it, and its events wait in the NativeEventQueue until a
 * test pumps it.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>

#include "engine/platform/Clipboard.h"
#include "engine/platform/TextInput.h"
#include "engine/platform/UrlOpener.h"
#include "engine/platform/WebView.h"
#include "engine/platform/native/NativeEventQueue.h"

namespace {

using engine::TextInput;

SDL_Event textEvent(const char* text) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  // Copies at most one byte less than the array holds; the event was zeroed above, so the text
  // stays terminated even when it is cut.
  std::strncpy(e.text.text, text, sizeof e.text.text - 1);
  return e;
}

SDL_Event keyEvent(SDL_Keycode key) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = key;
  return e;
}

TEST(Clipboard, KeepsPlainTextWithoutVideo) {
  auto& c = engine::Clipboard::instance();
  c.setText("t12345");
  EXPECT_EQ(c.text(), "t12345");
  c.clear();
  EXPECT_EQ(c.text(), "");
}

// The newline and the control character are dropped, which leaves ABC. The limit of 5 counts
// characters, not bytes: 쿠폰 adds two, so xyz is cut, although the result is 9 bytes of UTF-8.
// Passing false holds back the commit, while both calls report the full text as changed.
TEST(TextInput, InjectedTextIsReportedAndKeptToOneLine) {
  TextInput input;
  input.setMaxChars(5);
  std::vector<std::string> changes, commits;
  input.changed.add([&](const std::string& t) { changes.push_back(t); });
  input.committed.add([&](const std::string& t) { commits.push_back(t); });
  input.inject("AB\nC\x01", false);
  input.inject("쿠폰xyz");
  EXPECT_EQ(input.text(), "ABC쿠폰");
  EXPECT_EQ(changes, (std::vector<std::string>{"ABC", "ABC쿠폰"}));
  EXPECT_EQ(commits, (std::vector<std::string>{"ABC쿠폰"}));
}

TEST(TextInput, OnlyTheFocusedVisibleFieldTakesKeyboardEvents) {
  TextInput a, b;
  std::string committed;
  a.committed.add([&](const std::string& t) { committed = t; });
  EXPECT_FALSE(TextInput::handleSdlEvent(textEvent("x"))) << "nothing has focus";
  a.focus();
  EXPECT_FALSE(a.focused()) << "a hidden field cannot take focus";
  a.setVisible(true);
  b.setVisible(true);
  a.focus();
  // Backspace has to remove the whole of 나, which is three bytes in UTF-8; the 7 then follows 가
  // directly.
  EXPECT_TRUE(TextInput::handleSdlEvent(textEvent("가나")));
  EXPECT_TRUE(TextInput::handleSdlEvent(keyEvent(SDLK_BACKSPACE))) << "Backspace edits instead of going back";
  EXPECT_TRUE(TextInput::handleSdlEvent(textEvent("7")));
  EXPECT_TRUE(TextInput::handleSdlEvent(keyEvent(SDLK_RETURN)));
  EXPECT_EQ(committed, "가7");
  b.focus();
  EXPECT_FALSE(a.focused());
  EXPECT_TRUE(TextInput::handleSdlEvent(textEvent("z")));
  EXPECT_EQ(a.text(), "가7");
  EXPECT_EQ(b.text(), "z");
  b.setVisible(false);
  EXPECT_EQ(TextInput::focusedInput(), nullptr);
  {
    // The field is destroyed while it has focus. The static focus pointer must be cleared with it,
    // or the next key would go to a dead object.
    TextInput c;
    c.setVisible(true);
    c.focus();
  }
  EXPECT_EQ(TextInput::focusedInput(), nullptr) << "a destroyed field gives up focus";
}

// The recorded entry is argv[1], the address; argv[0] is the program. The launcher captures this
// fixture, so TearDown has to remove it before the fixture is gone.
class WebViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::UrlOpener::instance().setLauncher([this](const std::vector<std::string>& argv) {
      opened_.push_back(argv[1]);
      return true;
    });
  }
  void TearDown() override { engine::UrlOpener::instance().setLauncher({}); }
  std::vector<std::string> opened_;
};

TEST_F(WebViewTest, LoadingOpensTheBrowserAndReportsTheLoadAtTheNextFrame) {
  engine::WebView view;
  std::vector<std::string> events;
  view.locationChanging.add([&](const std::string& u) { events.push_back("changing " + u); });
  view.locationChange.add([&](const std::string& u) { events.push_back("change " + u); });
  view.complete.add([&] { events.push_back("complete"); });
  view.error.add([&](const std::string&) { events.push_back("error"); });
  view.attach();
  EXPECT_TRUE(view.loadURL("https://example.com/event.html?x=1"));
  EXPECT_TRUE(events.empty()) << "events wait for the frame";
  engine::NativeEventQueue::pump();
  EXPECT_EQ(events, (std::vector<std::string>{"changing https://example.com/event.html?x=1",
                                              "change https://example.com/event.html?x=1", "complete"}));
  EXPECT_EQ(opened_, (std::vector<std::string>{"https://example.com/event.html?x=1"}));
  events.clear();
  // A refused address and a load after dispose() each return false and queue one error. Both
  // errors are still delivered after dispose(), because the view object itself is alive when the
  // queue is pumped.
  EXPECT_FALSE(view.loadURL("javascript:alert(1)"));
  view.dispose();
  EXPECT_FALSE(view.attached());
  EXPECT_FALSE(view.loadURL("https://example.com"));
  engine::NativeEventQueue::pump();
  EXPECT_EQ(events, (std::vector<std::string>{"error", "error"}));
  EXPECT_EQ(opened_.size(), 1u);
}

// The events are queued while the view lives and pumped after its destructor has run, so the queue
// must not call into it.
TEST_F(WebViewTest, EventsForAViewDestroyedBeforeTheFrameAreDropped) {
  bool reached = false;
  {
    engine::WebView view;
    view.complete.add([&] { reached = true; });
    view.loadURL("https://example.com");
  }
  engine::NativeEventQueue::pump();
  EXPECT_FALSE(reached);
}

}  // namespace
