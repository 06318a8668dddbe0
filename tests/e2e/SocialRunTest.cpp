// The social windows and the reward boxes played by script in the real executable. Their openers
// are not reached by any control, so the script's harness lines open them the way their callers
// would: the friend ranking on the map asking the fake game server for its pages, the world
// ranking through its opener over a table as the rank client writes it, the box screen through the
// shop's entry button, the invitation window through the garage.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "ScriptedRun.h"
#include "ServerPump.h"
#include "engine/http/TinyHttpServer.h"
#include "engine/util/Json.h"
#include "peer/FakeGameServer.h"

namespace {

using e2etest::Node;
using e2etest::ScriptedRun;
using e2etest::ServerPump;

class SocialRun : public ScriptedRun {
 protected:
  SocialRun() : ScriptedRun("fw_e2e_social") {}

  void SetUp() override {
    ScriptedRun::SetUp();
    seed([] {
      storeMember();
      storeTutorialCleared();
    });
  }
  size_t countShown(const std::string& texture) const {
    return static_cast<size_t>(
        std::count_if(tree.begin(), tree.end(), [&](const Node& n) { return n.visible && n.texture == texture; }));
  }
  static std::string at(int frame, const std::string& line) { return std::to_string(frame) + " " + line; }
  std::vector<std::string> toTheGarage() { return {at(kTitleFrame + 10, "tap 160 150")}; }
  std::vector<std::string> toTheMap() {
    const std::string tap = at(kTitleFrame + 10, "tap 160 150");
    EXPECT_EQ(run({tap}, kTitleFrame + 30), 0) << log;
    return {tap, tapOn(kTitleFrame + 40, "MovieButton", "nextBt")};
  }
  static std::vector<std::string> with(std::vector<std::string> lines, const std::vector<std::string>& more) {
    lines.insert(lines.end(), more.begin(), more.end());
    return lines;
  }
  void expectCleanLog() const { EXPECT_EQ(log.find("missing texture"), std::string::npos) << log; }

  static constexpr int kTitleFrame = 300;
  static constexpr int kGarage = kTitleFrame + 40;
  static constexpr int kMap = kTitleFrame + 80;
};

TEST_F(SocialRun, TheFriendRankingShowsTheServersRowsAndItsEndAsksForThePageAfter) {
  peer::FakeGameServer server;
  server.rankedFriends = 6;
  ASSERT_TRUE(server.start());
  // Frames of at least 2 ms: the server, answering in real time, keeps up with the game's clock.
  extraFlags = " --server 127.0.0.1:" + std::to_string(server.port()) + " --frame-ms 2";
  const auto rankPages = [&server] {
    std::vector<int32_t> pages;
    for (const auto& r : server.requests())
      if (r.number == 4) pages.push_back(r.i16(54));
    return pages;
  };
  const auto rowsShown = [this] {
    return std::count_if(tree.begin(), tree.end(), [](const Node& n) { return n.cls == "timeRecord" && n.visible; });
  };
  std::vector<std::string> map;
  {
    ServerPump pump(server);
    map = toTheMap();
  }
  // Page 1 holds four friends.
  const std::vector<std::string> open = {at(kMap, "harness friendrank ask"), shot(kMap + 60, "friend-ranking")};
  server.clearRequests();
  {
    ServerPump pump(server);
    ASSERT_EQ(run(with(map, open), kMap + 60), 0) << log;
  }
  EXPECT_EQ(rankPages(), std::vector<int32_t>{1});
  EXPECT_TRUE(shows("RankWindow", ""));
  EXPECT_EQ(rowsShown(), 4) << log;
  expectCleanLog();

  // Two drags up, each begun on a row, reach the list's end, which asks for page 2; it brings the
  // last two.
  std::vector<std::string> drag = {at(kMap + 70, "down 200 190"), at(kMap + 71, "move 200 110"),
                                   at(kMap + 72, "move 200 30"),  at(kMap + 73, "up 200 30"),
                                   at(kMap + 80, "down 200 140"), at(kMap + 81, "move 200 60"),
                                   at(kMap + 82, "up 200 60")};
  drag.push_back(shot(kMap + 160, "friend-ranking-dragged"));
  server.clearRequests();
  {
    ServerPump pump(server);
    ASSERT_EQ(run(with(with(map, open), drag), kMap + 160), 0) << log;
  }
  const auto pages = rankPages();
  ASSERT_GE(pages.size(), 2u) << log;
  EXPECT_EQ(pages[0], 1);
  EXPECT_EQ(pages[1], 2);
  EXPECT_EQ(rowsShown(), 6) << log;
  EXPECT_TRUE(server.problems().empty());
  expectCleanLog();
}

TEST_F(SocialRun, TheWorldRankingShowsFortyRowsAndTheBackKeyClosesIt) {
  const auto map = toTheMap();
  const std::vector<std::string> open = {at(kMap, "harness worldrank 45"), shot(kMap + 10, "world-ranking")};
  ASSERT_EQ(run(with(map, open), kMap + 10), 0) << log;
  ASSERT_TRUE(shows("WorldRankWindow", ""));
  EXPECT_TRUE(showsTexture("랭킹창"));
  EXPECT_EQ(countShown("랭킹 나눔선"), 8u);
  expectCleanLog();
  const std::vector<std::string> drag = {at(kMap + 20, "down 160 300"), at(kMap + 21, "move 160 200"),
                                         at(kMap + 22, "up 160 200"), shot(kMap + 40, "world-ranking-scrolled")};
  ASSERT_EQ(run(with(with(map, open), drag), kMap + 40), 0) << log;
  const std::vector<std::string> back = {at(kMap + 20, "key back")};
  ASSERT_EQ(run(with(with(map, open), back), kMap + 30), 0) << log;
  EXPECT_FALSE(find("WorldRankWindow", ""));
  EXPECT_TRUE(shows("MapScreen", "")) << "the key closed only the ranking";
}

TEST_F(SocialRun, TheWorldRankingShowsTheRankServersRows) {
  engine::testing::TinyHttpServer http;
  engine::json::Value top = engine::json::Value::array();
  for (int i = 0; i < 12; ++i) {
    engine::json::Value row = engine::json::Value::object();
    row["quid"] = std::string("q") += std::to_string(i);
    row["data"] = {{"wave", 30 - i}, {"gold", 5000 - 100 * i}, {"time", 100 + i}};
    row["data"]["nick"] = std::string("far") += std::to_string(i + 1);
    top.push_back(row);
  }
  http.route("/rank", engine::testing::TinyHttpServer::answer(200, top.dump()));
  // The player's neighbourhood: their own row at rank 40 (the stored account id is the path); the
  // window opens once it has come.
  const std::string mine =
      R"({"rank":40,"my":{"quid":"g0123456789","data":{"wave":9,"gold":1234,"nick":"me","time":50}},"up":[],"down":[]})";
  http.route("/rank/g0123456789", engine::testing::TinyHttpServer::answer(200, mine));
  extraFlags = " --rank-server " + http.url("") + " --frame-ms 2";
  const auto map = toTheMap();
  const std::vector<std::string> open = {at(kMap, "harness worldrank ask"), shot(kMap + 120, "world-ranking-served")};
  ASSERT_EQ(run(with(map, open), kMap + 120), 0) << log;
  ASSERT_EQ(http.requests().size(), 2u) << log;
  EXPECT_EQ(http.requests()[0].target, "/rank");
  EXPECT_EQ(http.requests()[1].target, "/rank/g0123456789");
  ASSERT_TRUE(shows("WorldRankWindow", "")) << log;
  // The window lists the top rows only; the neighbourhood's rows stay in the table.
  for (const char* nick : {"far1", "far2", "far12"})
    EXPECT_TRUE(std::any_of(tree.begin(), tree.end(), [&](const Node& n) { return n.visible && n.text == nick; }))
        << nick;
  EXPECT_TRUE(std::any_of(tree.begin(), tree.end(), [](const Node& n) { return n.visible && n.text == "4900"; }))
      << "the second row's coins";
  expectCleanLog();
}

TEST_F(SocialRun, TwoGoldBoxesOpenFromTheBoxScreen) {
  const std::vector<std::string> open =
      with(toTheGarage(), {at(kGarage, "harness boxes 2 1 0"), shot(kGarage + 10, "boxes")});
  ASSERT_EQ(run(open, kGarage + 10), 0) << log;
  ASSERT_TRUE(shows("gachaShop", ""));
  EXPECT_TRUE(showsTexture("금고디스플레이"));
  const std::string gold = tapOn(kGarage + 20, "Button", "gacha-gold");
  const std::string gold2 = tapOn(kGarage + 80, "Button", "gacha-gold");
  const std::string gold3 = tapOn(kGarage + 140, "Button", "gacha-gold");
  // Each prize shows the reward pop-up over the boxes; the player closes it before the next box.
  ASSERT_EQ(run(with(open, {gold, shot(kGarage + 60, "boxes-prize")}), kGarage + 60), 0) << log;
  const std::string close = tapOn(kGarage + 60, "Button", "gachaClose");
  const std::string close2 = tapOn(kGarage + 120, "Button", "gachaClose");
  ASSERT_EQ(run(with(open, {gold, close, gold2, close2, gold3, shot(kGarage + 200, "boxes-opened")}), kGarage + 200), 0)
      << log;
  size_t prizes = 0;
  // Only the last run's lines count.
  for (size_t p = log.find("gachaShop: reward pop-up", log.rfind("sound: headless run")); p != std::string::npos;
       p = log.find("gachaShop: reward pop-up", p + 1))
    ++prizes;
  EXPECT_EQ(prizes, 2u) << log;
  EXPECT_NE(log.find("BOX not enough"), std::string::npos) << log;
  expectCleanLog();
}

TEST_F(SocialRun, TheInvitationWindowClosesByItsButtonAndByTheBackKey) {
  const std::vector<std::string> open =
      with(toTheGarage(), {at(kGarage, "harness invite 1005"), shot(kGarage + 20, "invitation")});
  ASSERT_EQ(run(open, kGarage + 20), 0) << log;
  ASSERT_TRUE(shows("InviteWindow", ""));
  EXPECT_TRUE(showsTexture("초대 보상 안내"));
  expectCleanLog();
  const std::string close = tapOn(kGarage + 30, "Button", "결과창 닫기버튼");
  ASSERT_EQ(run(with(open, {close, shot(kGarage + 40, "invitation-closed")}), kGarage + 40), 0) << log;
  EXPECT_FALSE(find("InviteWindow", ""));
  ASSERT_EQ(run(with(open, {at(kGarage + 30, "key back"), shot(kGarage + 40, "invitation-back")}), kGarage + 40), 0)
      << log;
  EXPECT_FALSE(find("InviteWindow", ""));
  EXPECT_FALSE(find("ExitWindow", "")) << "the key closed the invitation, not asked to leave";
}

}  // namespace
