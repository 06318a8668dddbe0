// The stage map played by script in the real executable: from the title through the garage's next
// button to the map; a fresh player's map with the first bank open and the rest locked; taps on a
// locked and an open bank; a drag of the town; the stage-unlock message on a locked frontier.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "ScriptedRun.h"

namespace {

using e2etest::Node;
using e2etest::ScriptedRun;

class MapRun : public ScriptedRun {
 protected:
  MapRun() : ScriptedRun("fw_e2e_map") {}

  // How many shown objects draw a picture whose name starts with `texture`.
  size_t countShown(const std::string& texture) const {
    return static_cast<size_t>(std::count_if(
        tree.begin(), tree.end(), [&](const Node& n) { return n.visible && n.texture.rfind(texture, 0) == 0; }));
  }
  static void storeProgress(int32_t last, int32_t current) {
    auto profile = engine::LocalStore::open("localsavefennow");
    profile.setInt("g_LastMonCreateLevel", last);
    profile.setInt("g_CurStageIdx", current);
    ASSERT_TRUE(profile.flush());
  }
  // The title's tap and the garage's next button: the script lines that bring the map up.
  std::vector<std::string> toTheMap() {
    const std::string tap = std::to_string(kTitleFrame + 10) + " tap 160 150";
    EXPECT_EQ(run({tap}, kTitleFrame + 30), 0) << log;
    return {tap, tapOn(kTitleFrame + 40, "MovieButton", "nextBt")};
  }
  std::vector<std::string> with(std::vector<std::string> lines, const std::vector<std::string>& more) {
    lines.insert(lines.end(), more.begin(), more.end());
    return lines;
  }

  static constexpr int kTitleFrame = 300;
  // The map's pack has loaded and its page is marked by then.
  static constexpr int kMap = kTitleFrame + 80;
};

TEST_F(MapRun, AFreshPlayerSeesTheFirstBankOpenThenTapsALockedAndAnOpenBankAndDragsTheTown) {
  seed([] {
    storeMember();
    storeTutorialCleared();
  });
  const auto map = toTheMap();
  ASSERT_EQ(run(with(map, {shot(kMap, "map")}), kMap), 0) << log;
  ASSERT_TRUE(shows("MapScreen", ""));
  EXPECT_TRUE(showsTexture("스테이지 맵"));
  EXPECT_TRUE(shows("MovieButton", "startBt"));
  EXPECT_EQ(countShown("스테이지 잠김"), 14u) << "every bank but the first is locked";
  EXPECT_EQ(countShown("스테이지 상세말풍선"), 1u) << "the first bank shows its coins";
  EXPECT_TRUE(showsTexture("01-퐁다은행-건물"));
  EXPECT_EQ(countShown("스테이지 언락말풍선"), 0u);
  const auto page = find("MapScreenStage", "");
  ASSERT_TRUE(page);
  EXPECT_EQ(page->x, 0) << "the first bank stands left of x 210: the page's left edge holds it";

  // Bank 4 is locked: its unlock bubble shows and the coin bubble goes.
  const std::string locked = std::to_string(kMap + 10) + " tap 278 255";
  ASSERT_EQ(run(with(map, {locked, shot(kMap + 20, "locked")}), kMap + 20), 0) << log;
  EXPECT_EQ(countShown("스테이지 언락말풍선"), 1u);
  EXPECT_EQ(countShown("스테이지 상세말풍선"), 0u);
  EXPECT_FALSE(shows("ExitWindow", "")) << "a lock beyond the frontier asks for nothing";

  // Back on the first bank: its coins count up again.
  const std::string open = std::to_string(kMap + 30) + " tap 110 110";
  ASSERT_EQ(run(with(map, {locked, open, shot(kMap + 120, "open")}), kMap + 120), 0) << log;
  EXPECT_EQ(countShown("스테이지 언락말풍선"), 0u);
  EXPECT_EQ(countShown("스테이지 상세말풍선"), 1u);

  // A drag to the left and a release: the town glides on and stops at its right edge or before.
  std::vector<std::string> drag = {std::to_string(kMap + 10) + " down 300 300"};
  for (int i = 1; i <= 10; ++i)
    drag.push_back(std::to_string(kMap + 10 + i) + " move " + std::to_string(300 - 20 * i) + " 300");
  drag.push_back(std::to_string(kMap + 21) + " up 100 300");
  ASSERT_EQ(run(with(map, with(drag, {shot(kMap + 40, "gliding"), shot(kMap + 200, "dragged")})), kMap + 200), 0)
      << log;
  const auto moved = find("MapScreenStage", "");
  ASSERT_TRUE(moved);
  EXPECT_LT(moved->x, -200) << "the drag moved the town 200 px and the glide took it further";
  EXPECT_GE(moved->x, 350 - moved->w - 0.5f);
  EXPECT_EQ(log.find("missing texture"), std::string::npos) << log;
}

TEST_F(MapRun, ALockedFrontierOpensTheStageUnlockMessageAndPrevClosesIt) {
  seed([] {
    storeMember();
    storeTutorialCleared();
    storeProgress(4, 4);
  });
  const auto map = toTheMap();
  ASSERT_EQ(run(with(map, {shot(kMap, "unlock")}), kMap), 0) << log;
  ASSERT_TRUE(shows("ExitWindow", "")) << "the lock of bank 5 asks for invitations or diamonds";
  EXPECT_TRUE(shows("MapScreen", ""));
  const auto page = find("MapScreenStage", "");
  ASSERT_TRUE(page);
  EXPECT_FLOAT_EQ(page->x, 210 - 250) << "the current bank stands at x 210";
  const std::string prev = tapOn(kMap + 10, "Button", "prevBt");
  ASSERT_EQ(run(with(map, {prev, shot(kMap + 30, "garage")}), kMap + 30), 0) << log;
  EXPECT_FALSE(find("ExitWindow", "")) << "prev closes the message with the map";
  EXPECT_FALSE(shows("MapScreen", ""));

  // The back key: the first press closes the message, the second goes back to the garage.
  const auto back = [](int frame) { return std::to_string(frame) + " key back"; };
  ASSERT_EQ(run(with(map, {back(kMap + 10)}), kMap + 20), 0) << log;
  EXPECT_FALSE(find("ExitWindow", ""));
  EXPECT_TRUE(shows("MapScreen", ""));
  ASSERT_EQ(run(with(map, {back(kMap + 10), back(kMap + 20)}), kMap + 30), 0) << log;
  EXPECT_FALSE(shows("MapScreen", ""));
  EXPECT_TRUE(shows("MovieButton", "nextBt")) << "the garage is back with its bar";
  EXPECT_EQ(log.find("missing texture"), std::string::npos) << log;
}

}  // namespace
