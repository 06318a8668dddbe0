// The rank, score and account client against a local HTTP server: the world ranking's two
// requests and what their replies may write, replies of the wrong shape, a server error, a
// timeout, and the bodies of the account and score requests.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Assets.h"
#include "CarMgr.h"
#include "LevelMgr.h"
#include "PHPMgr.h"
#include "StageMgr.h"
#include "engine/display/Stage.h"
#include "engine/http/Pump.h"
#include "engine/http/TinyHttpServer.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "game/state/StateFixture.h"
#include "objects/PlayerCar/CommonChar.h"
#include "screens/Map/MapScreenStage.h"
#include "screens/Rank/WorldRankWindow.h"

namespace fw {
namespace {

using engine::testing::TinyHttpServer;

// Fixture that runs the real client over a real socket. SetUp aims the client at the local server
// and supplies the globals its handlers use, and TearDown takes them away again, so tests leave
// nothing behind for the next one.
class WorldRank : public StateTest {
 protected:
  void SetUp() override {
    StateTest::SetUp();
    // Replies come over a socket and one test waits for a real timeout, so time has to pass by
    // itself here.
    engine::Clock::instance().setVirtual(false);
    // The watcher writes into this fixture's lines through the captured this, so TearDown has to
    // remove it before the fixture is gone.
    watcher = engine::Log::addWatcher([this](const std::string& l) { lines.push_back(l); });
    resetRows();
    PHPMgr::init();
    PHPMgr::rankServer = PHPMgr::serverIp = PHPMgr::scoreServer = "http://127.0.0.1:" + std::to_string(http.port());
    page = std::make_shared<MapScreenStage>(0);
    // The global is a plain pointer into page, which the fixture owns. TearDown sets it to null so
    // that it does not outlive the page.
    MapScreenStage::g_curMapScreeStage = page.get();
    Assets::mStarling = std::make_shared<engine::Stage>();
    // The space and the slash are deliberate: sent unencoded, the id would break the request path
    // or split it into two segments.
    LevelMgr::g_UDID = "t12 3/4";
  }
  void TearDown() override {
    MapScreenStage::g_curMapScreeStage = nullptr;
    closeWindow();
    Assets::mStarling.reset();
    PHPMgr::loader.reset();
    PHPMgr::loader2.reset();
    PHPMgr::timeoutMs = 30000;
    engine::Log::removeWatcher(watcher);
    StateTest::TearDown();
  }
  // Marks 100 rows with a name no reply contains, so a test can tell a row that was written from
  // one that was left alone. It also closes a window that an earlier case opened, which would
  // otherwise count for the next case.
  void resetRows() {
    StageMgr::g_rankInfoGainCoin.assign(100, STRUCT_RANK_USER{});
    for (auto& row : StageMgr::g_rankInfoGainCoin) row.name = "untouched";
    closeWindow();
  }
  static void closeWindow() {
    if (auto w = WorldRankWindow::g_pWorldRank) w->destroy();
  }
  // 1 while the world ranking window is open.
  static int windowsShown() { return WorldRankWindow::g_pWorldRank ? 1 : 0; }
  // Row i of the rank server, with its own rank when `rank` is not 0.
  static std::string row(int i, int rank = 0) {
    // For example, row(29) has quid q29, wave 29, gold 290, nick n29 and time 129, so an expected
    // value can be worked out from the row number.
    engine::json::Value r = {
        {"quid", "q" + std::to_string(i)},
        {"data", {{"wave", i}, {"gold", i * 10}, {"nick", "n" + std::to_string(i)}, {"time", i + 100}}}};
    // Top list rows go out without this member, so their rank can come only from their place in
    // the list.
    if (rank != 0) r["rank"] = rank;
    return r.dump();
  }
  static std::string topList(int rows) {
    engine::json::Value list = engine::json::Value::array();
    // The text is parsed again so that the list holds objects and not strings that contain JSON.
    for (int i = 0; i < rows; ++i) list.push_back(engine::json::parse(row(i), "row").value());
    return list.dump();
  }
  static std::string ranked(int i, int rank) { return row(i, rank); }
  // Runs the two requests until the server has seen `requests` of them and the client is idle.
  void fetch(size_t requests) {
    // The number of requests is a total since the server started, not a number for this call. The
    // count waits for the second request, and the pending check waits until its reply has been
    // handled too. A failed ASSERT here leaves this helper but not the test that called it.
    PHPMgr::requestWorldRank();
    ASSERT_TRUE(engine::testing::pumpUntil(
        [&] { return http.requests().size() >= requests && PHPMgr::loader->pending() == 0; }));
  }
  size_t logged(const std::string& text) const {
    size_t n = 0;
    for (const auto& l : lines) n += l.find(text) != std::string::npos;
    return n;
  }
  const STRUCT_RANK_USER& at(size_t i) const { return StageMgr::g_rankInfoGainCoin[i]; }

  TinyHttpServer http;
  std::shared_ptr<MapScreenStage> page;
  std::vector<std::string> lines;
  int watcher = 0;
};

// The top list fills rows from 0 on. The neighbourhood takes rows 50 to 54 with the player in the
// middle at 52, the better ranked above and the worse ranked below.
TEST_F(WorldRank, TopListAndNeighbourhoodFillTheirRowsThenTheWindowOpens) {
  http.route("/rank", TinyHttpServer::answer(200, topList(30)));
  // The up list runs from the nearest player outwards, so it is stored in reverse: n71 with rank
  // 76 goes to row 51 and n72 with rank 75 to row 50. The down list keeps its order in rows 53 and
  // 54.
  const std::string mine = R"({"rank":77,"my":)" + row(70) + R"(,"up":[)" + ranked(71, 76) + "," + ranked(72, 75) +
                           R"(],"down":[)" + ranked(73, 78) + "," + ranked(74, 79) + "]}";
  http.route("/rank/t12%203%2F4", TinyHttpServer::answer(200, mine));
  fetch(2);
  ASSERT_EQ(http.requests().size(), 2u);
  EXPECT_EQ(http.requests()[1].target, "/rank/t12%203%2F4") << "the id is one encoded path segment";
  EXPECT_EQ(at(0).id, "q0");
  // The rank is the place in the list plus one, so q0 gets 1 and the row at index 29 gets 30.
  EXPECT_EQ(at(0).rank, 1);
  EXPECT_EQ(at(29).rank, 30);
  EXPECT_EQ(at(29).gainCoin, 290);
  EXPECT_EQ(at(29).wave, 29);
  EXPECT_EQ(at(29).time, 129);
  EXPECT_EQ(at(29).name, "n29");
  EXPECT_EQ(at(30).name, "untouched") << "rows beyond the reply keep what they held";
  EXPECT_EQ(at(50).name, "n72");
  EXPECT_EQ(at(50).rank, 75);
  EXPECT_EQ(at(51).name, "n71");
  EXPECT_EQ(at(52).name, "n70");
  EXPECT_EQ(at(52).rank, 77);
  EXPECT_EQ(at(53).rank, 78);
  EXPECT_EQ(at(54).name, "n74");
  EXPECT_EQ(windowsShown(), 1);
}

TEST_F(WorldRank, RepliesOfTheWrongShapeWriteOnlyWhatTheyHold) {
  struct Case {
    const char* name;
    std::string top;
    std::string mine;
    // This is 1 where the top list is unusable, because the second request is then not sent, and 2
    // otherwise.
    size_t requests;
    std::vector<std::pair<size_t, std::string>> names;  // row, name expected
    int windows;
  };
  // A single neighbour above goes next to the player, into row 51, and leaves row 50 alone. A bad
  // row in the top list is skipped but keeps its place: n2 still lands in row 2, not in row 1. The
  // window opens just in the case whose second reply has the player's rank.
  const Case cases[] = {
      {"short neighbour lists",
       topList(1),
       R"({"rank":5,"my":)" + row(5) + R"(,"up":[)" + ranked(4, 4) + R"(],"down":[]})",
       2,
       {{0, "n0"}, {1, "untouched"}, {50, "untouched"}, {51, "n4"}, {52, "n5"}, {53, "untouched"}},
       1},
      {"a top list that is an object", R"({"rows":[]})", "", 1, {{0, "untouched"}}, 0},
      {"a top row whose members have the wrong type",
       "[" + row(0) + R"(,{"quid":7,"data":{"wave":"x","gold":1,"nick":"bad","time":1}},)" + row(2) + "]",
       "[]",
       2,
       {{0, "n0"}, {1, "untouched"}, {2, "n2"}},
       0},
      {"not JSON", "<html>", "", 1, {{0, "untouched"}}, 0},
      {"a player without a rank yet", topList(1), "[]", 2, {{0, "n0"}, {52, "untouched"}}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    resetRows();
    http.route("/rank", TinyHttpServer::answer(200, c.top));
    http.route("/rank/t12%203%2F4", TinyHttpServer::answer(200, c.mine));
    // The server keeps the requests of the earlier cases, so this case is measured by the
    // difference.
    const size_t before = http.requests().size();
    fetch(before + c.requests);
    EXPECT_EQ(http.requests().size() - before, c.requests);
    for (const auto& [index, name] : c.names) EXPECT_EQ(at(index).name, name) << "row " << index;
    EXPECT_EQ(windowsShown(), c.windows);
  }
}

TEST_F(WorldRank, ServerErrorsTimeoutsAndAClosedMapChangeNothing) {
  // The body is a good list of three rows, so the status 500 alone must keep it from being stored.
  http.route("/rank", TinyHttpServer::answer(500, topList(3)));
  fetch(1);
  EXPECT_EQ(at(0).name, "untouched");
  EXPECT_EQ(logged("world rank error!!"), 1u);

  PHPMgr::timeoutMs = 300;
  http.route("/rank", TinyHttpServer::silent());
  PHPMgr::requestWorldRank();
  // The log still holds the line of the server error, so the timeout brings the count to 2. The
  // wait may last 5000 ms, far longer than the client's 300.
  ASSERT_TRUE(engine::testing::pumpUntil([&] { return logged("world rank error!!") == 2; }, 5000));
  EXPECT_EQ(at(0).name, "untouched");

  PHPMgr::timeoutMs = 30000;
  // This reply is good as well, so the closed map is what keeps the rows and the window as they
  // were.
  http.route("/rank", TinyHttpServer::answer(200, topList(3), 200));
  PHPMgr::requestWorldRank();
  MapScreenStage::g_curMapScreeStage = nullptr;  // the map closes before the reply comes
  ASSERT_TRUE(engine::testing::pumpUntil([&] { return PHPMgr::loader->pending() == 0; }));
  EXPECT_EQ(at(0).name, "untouched");
  EXPECT_EQ(windowsShown(), 0);
}

TEST_F(WorldRank, AccountAndScoreRequestsCarryTheirBodies) {
  http.route("/auth/refresh", TinyHttpServer::answer(200, R"({"returnCode":0})"));
  PHPMgr::refresh("77", "rt-1");
  ASSERT_TRUE(engine::testing::pumpUntil([&] { return !http.requests().empty(); }));
  const std::string body = http.requests().back().body;
  ASSERT_FALSE(body.empty());
  EXPECT_EQ(body.back(), '\n');
  EXPECT_EQ(body.front(), '{') << "no enclosing brackets";
  const auto parsed = engine::json::parse(body, "refresh body");
  ASSERT_TRUE(parsed);
  EXPECT_EQ(*parsed, engine::json::parse(R"({"appId":"77","refreshToken":"rt-1"})", "expected").value());

  // The skill-up answer: 1 pays the pending upgrade and raises its level; anything else only
  // clears the pending price.
  CarMgr::curCommonCarData = std::make_shared<CommonChar>();
  // The second reply is a 1 in JSON quotes and must count as 1: 1000 - 300 leaves 700. The
  // refusing reply runs first because both share one car, whose level would already be 1 after the
  // paid upgrade.
  for (const std::string reply : {"0", "\"1\""}) {
    SCOPED_TRACE(reply);
    LevelMgr::g_CashMoney = 1000;
    LevelMgr::g_expandItemPrice = 300;
    LevelMgr::g_price_buyItemNumber = 4;
    PHPMgr::completeSkillUpHandler(reply);
    EXPECT_EQ(LevelMgr::g_expandItemPrice, 0);
    EXPECT_EQ(LevelMgr::g_CashMoney, reply == "0" ? 1000 : 700);
    EXPECT_EQ(CarMgr::curCommonCarData->price_CurLevel_granadePower, reply == "0" ? 0 : 1);
  }

  PHPMgr::rankServer = "ftp://127.0.0.1/";
  const size_t before = http.requests().size();
  PHPMgr::requestWorldRank();
  // Leaves time for a request sent by mistake to reach the server before the count is compared.
  engine::testing::pumpFor(100);
  EXPECT_EQ(http.requests().size(), before) << "only web addresses are asked";
  EXPECT_EQ(logged("rank server address is not set to a web address"), 1u);
}

}  // namespace
}  // namespace fw
