// The connection-status overlay on virtual time: the blink, the restart at the fourth showing of a
// lost connection, a repeated request starting the count again, and offVisible cancelling.
#include <gtest/gtest.h>

#include <optional>

#include "Assets.h"
#include "Game.h"
#include "LoadingInfo.h"
#include "StartupFixture.h"
#include "engine/util/Clock.h"
#include "socketNetwork/SocketMgr.h"

namespace fwtest {
namespace {

using fw::Assets;
using fw::LoadingInfo;

constexpr double kFrame = engine::App::kFrameMs;

// Puts the overlay on a stage with a socket whose restart callback only notes the time, so a
// restart can be measured without rebuilding the title. The times in firstShownAt and restartAt
// count from the latest request, but a new request does not clear them.
class Overlay : public StartupTest {
 protected:
  void SetUp() override {
    StartupTest::SetUp();
    app();
    host = std::make_shared<engine::Sprite>();
    app_->stage().addChild(host);
    socket = fw::SocketMgr::create(host);
    fw::Game::fillSocketShell(socket->shell, {});
    // Assigned after the shell is filled, so that this callback is the one in place. Only the
    // first restart is kept.
    socket->shell.rebuildTitle = [this] {
      if (!restartAt) restartAt = now() - requestAt;
    };
    overlay = std::make_shared<LoadingInfo>();
    app_->stage().addChild(overlay);
  }
  double now() const { return engine::Clock::instance().nowMs(); }
  void request(int32_t kind) {
    requestAt = now();
    overlay->onVisible(kind);
  }
  // Runs frames for `ms`, noting when the text first shows (ms after the request).
  void run(double ms) {
    // Whole frames are stepped, so a run can end up to one frame past the time asked for.
    const double end = now() + ms;
    while (now() < end) {
      app_->step();
      // The panel is watched and not the text, since it stays up while the text blinks.
      if (overlay->baseWindow->visible() && !firstShownAt) firstShownAt = now() - requestAt;
    }
  }
  bool anythingVisible() const {
    for (const auto& i : {overlay->baseWindow, overlay->connectClose, overlay->connectTry, overlay->resourceLoad})
      if (i->visible()) return true;
    return false;
  }

  std::shared_ptr<engine::Sprite> host;
  std::shared_ptr<fw::SocketMgr> socket;
  std::shared_ptr<LoadingInfo> overlay;
  double requestAt = 0;
  std::optional<double> firstShownAt, restartAt;
};

TEST_F(Overlay, RegistersItselfAndStartsHidden) {
  EXPECT_EQ(Assets::loadingInfo, overlay);
  EXPECT_FALSE(anythingVisible());
  EXPECT_EQ(overlay->curStateNum, -1);
}

TEST_F(Overlay, ConnectionLostBlinksAndRestartsAboutSevenSecondsAfterTheRequest) {
  request(LoadingInfo::CONNECT_CLOSE);
  run(990);
  EXPECT_FALSE(anythingVisible()) << "nothing shows for the first second";
  run(100);
  EXPECT_TRUE(overlay->connectClose->visible());
  ASSERT_TRUE(firstShownAt);
  // Each blink step waits for more than 1000 ms, so it lands on the first frame after that.
  EXPECT_GT(*firstShownAt, 1000);
  // One frame for the request falling between steps, one for the wait to pass 1000 ms, and 0.01
  // for rounding.
  EXPECT_LE(*firstShownAt, 1000 + 2 * kFrame + 0.01);
  run(1010);  // the text blinks off, the panel stays
  EXPECT_FALSE(overlay->connectClose->visible());
  EXPECT_TRUE(overlay->baseWindow->visible());
  run(8000);
  ASSERT_TRUE(restartAt);
  // The text shows on the odd steps, so the fourth showing is step 7. Each step can overrun by a
  // frame, which gives seven frames, and the bound leaves one spare.
  EXPECT_GT(*restartAt, 7000);
  EXPECT_LT(*restartAt, 7000 + 8 * kFrame);
  EXPECT_EQ(Assets::QID, "null");
  EXPECT_FALSE(anythingVisible());
  EXPECT_EQ(overlay->curStateNum, -1);
}

TEST_F(Overlay, ASecondRequestStartsTheCountAgain) {
  request(LoadingInfo::CONNECT_CLOSE);
  // After two seconds the notice is in its first showing, so the hidden overlay below is the work
  // of the new request.
  run(2000);
  request(LoadingInfo::CONNECT_CLOSE);
  EXPECT_FALSE(anythingVisible()) << "a new notice starts from nothing";
  EXPECT_EQ(overlay->aliveCheckCnt, 0);
  run(10000);
  ASSERT_TRUE(restartAt);
  // Had the old count gone on, the restart would have come about 5000 ms after this request.
  EXPECT_GT(*restartAt, 7000) << "counted from the second request";
  EXPECT_LT(*restartAt, 7000 + 8 * kFrame);
}

TEST_F(Overlay, OffVisibleCancels) {
  request(LoadingInfo::CONNECT_CLOSE);
  run(3100);
  EXPECT_TRUE(overlay->baseWindow->visible());
  overlay->offVisible();
  EXPECT_FALSE(anythingVisible());
  // Uncancelled, the restart would have come about four seconds into this wait.
  run(10000);
  EXPECT_FALSE(restartAt);
  EXPECT_FALSE(anythingVisible());
}

TEST_F(Overlay, OtherKindsReconnectAtTheFifthShowingAndNeverRestart) {
  for (const int32_t kind : {LoadingInfo::CONNECT_TRY, LoadingInfo::RESOURCE_LOAD}) {
    request(kind);
    // Showings come at about 1, 3, 5 and 7 s, so four are counted just before the ninth step. That
    // step falls by about 9150 ms, within the 400 ms run next.
    run(8950);
    EXPECT_EQ(overlay->aliveCheckCnt, 4) << kind;
    EXPECT_EQ(overlay->curStateNum, kind);
    run(400);
    EXPECT_EQ(overlay->curStateNum, -1) << "done at about 9 s";
    EXPECT_FALSE(anythingVisible());
    EXPECT_FALSE(restartAt);
  }
}

TEST_F(Overlay, AnUnknownKindShowsNothing) {
  request(7);
  run(5000);
  EXPECT_FALSE(anythingVisible());
  // The kind is stored even though nothing is shown for it.
  EXPECT_EQ(overlay->curStateNum, 7);
}

}  // namespace
}  // namespace fwtest
