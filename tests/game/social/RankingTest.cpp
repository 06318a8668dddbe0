// The friend ranking's row packing, friend bonus and paging, and the world ranking's rows, colours
// and scroll bounds.
#include <string>
#include <vector>

#include "Assets.h"
#include "LevelMgr.h"
#include "StageMgr.h"
#include "game/social/SocialFixture.h"
#include "screens/Map/MapScreenStage.h"
#include "screens/Rank/RankWindow.h"
#include "screens/Rank/WorldRankWindow.h"
#include "screens/store/timerecord/timeRecord.h"

namespace fw {
namespace {

// Fills the shared table of 100 ranking entries, opens the friend or world ranking on the stage,
// and checks which rows show, how far the list scrolls and which page requests are queued. Both
// rankings read the same global table but judge an entry present by different fields, so each has
// its own fill function. The table must be filled before the friend panel is updated or the world
// ranking is opened. Page requests and their replies meet in static state of the friend ranking,
// which lets a test play the server's part by calling the reply function directly.
class RankingTest : public SocialTest {
 protected:
  void TearDown() override {
    // The panel is destroyed explicitly before its pointer is dropped, and both rankings are gone
    // before the base fixture takes the stage down.
    if (panel) panel->destroy();
    panel.reset();
    if (auto w = WorldRankWindow::g_pWorldRank) w->destroy();
    SocialTest::TearDown();
  }

  // A table of 100 entries; the listed indexes carry a picture address of `address`.
  static void fillFriends(const std::vector<size_t>& present, const std::string& address = "http://p/1.png") {
    StageMgr::g_rankInfoGainCoin.assign(100, {});
    for (size_t i : present) {
      auto& e = StageMgr::g_rankInfoGainCoin[i];
      e.thImage = address;
      e.name = "friend" + std::to_string(i);
      e.gainCoin = static_cast<int32_t>(100 * i);
      e.rank = static_cast<int32_t>(i + 1);
    }
  }
  // Here the id decides, and it needs more than one character. The other fields follow from the
  // index, so entry 5 has wave 5 and 50 coins.
  static void fillWorld(const std::vector<size_t>& present) {
    StageMgr::g_rankInfoGainCoin.assign(100, {});
    for (size_t i : present) {
      auto& e = StageMgr::g_rankInfoGainCoin[i];
      e.id = "id" + std::to_string(i);
      e.rank = static_cast<int32_t>(i + 1);
      e.name = "racer" + std::to_string(i);
      e.wave = static_cast<int32_t>(i);
      e.gainCoin = static_cast<int32_t>(10 * i);
    }
  }
  void openPanel() {
    panel = std::make_shared<RankWindow>();
    stage->addChild(panel);
  }
  std::vector<std::string> shownNames() const {
    std::vector<std::string> out;
    for (const auto& row : panel->vecTimerecord)
      if (row->visible()) out.push_back(row->m_textName->text());
    return out;
  }

  std::shared_ptr<RankWindow> panel;
};

// Gaps in the table leave no empty rows. The bonus is one less than the number of friends, held to
// 4 for a long list: 3 friends give 2, and 7 give 4, not 6.
TEST_F(RankingTest, FriendRowsArePackedAndSetTheBonusFromTheirCount) {
  struct Case {
    const char* name;
    std::vector<size_t> present;
    int32_t bonus;
  };
  const std::vector<Case> cases = {
      {"one friend", {7}, 0},
      {"three with gaps", {0, 5, 9}, 2},
      {"seven friends", {0, 1, 2, 3, 4, 5, 6}, 4},
      {"the last rows of the table", {98, 99}, 1},
  };
  // One panel serves all the cases, so the last one also shows that rows left over from the seven
  // friends are hidden again.
  openPanel();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fillFriends(c.present);
    panel->updateRankInfo();
    std::vector<std::string> expected;
    for (size_t i : c.present) expected.push_back("friend" + std::to_string(i));
    EXPECT_EQ(shownNames(), expected);
    EXPECT_EQ(LevelMgr::g_inviteAddPower, c.bonus);
  }
}

TEST_F(RankingTest, ShortPictureAddressesAndEmptyTablesLeaveTheBonus) {
  openPanel();
  // Set to 3 so that a change would show: when no entry qualifies, the bonus keeps its old value
  // and is not set to 0.
  LevelMgr::g_inviteAddPower = 3;
  fillFriends({0, 1}, "abc");
  panel->updateRankInfo();
  EXPECT_TRUE(shownNames().empty());
  EXPECT_EQ(LevelMgr::g_inviteAddPower, 3);
  fillFriends({4}, "abcd");
  panel->updateRankInfo();
  EXPECT_EQ(shownNames(), std::vector<std::string>{"friend4"});
  // A table shorter than 100 rows is read as far as it goes.
  StageMgr::g_rankInfoGainCoin.resize(3);
  panel->updateRankInfo();
  EXPECT_TRUE(shownNames().empty());
}

TEST_F(RankingTest, DraggingToTheEndAsksForOnePageUntilAnAnswerComes) {
  openPanel();
  panel->moveList(20);
  EXPECT_FLOAT_EQ(panel->listOffset(), RankWindow::MAX_PULL_DOWN);
  // Pulling down past the top is held at the limit and asks for nothing; only reaching the lower
  // end does.
  EXPECT_TRUE(takeQueued().empty());

  // Both drags end at the lower bound, which is 0 before any page has arrived, but the second one
  // finds a request still open and adds none.
  panel->moveList(-30);
  panel->moveList(-10);
  auto sent = takeQueued();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].protocolNum, ProtocolOnResult::PN_ApplicationBroker_StageRank);
  EXPECT_EQ(sent[0].data["requestPage"], 1);
  EXPECT_FLOAT_EQ(panel->listOffset(), 0);

  // A page whose last entry has rank 8: the bound moves to -385 and page 2 is asked for there.
  RankWindow::onStageRankReply(0, 8);
  EXPECT_EQ(RankWindow::g_curRankIdx, 2);
  // -300 stays short of the bound, so nothing is asked. Another -100 would reach -400, is stopped
  // at -385 and asks for the next page.
  panel->moveList(-300);
  EXPECT_TRUE(takeQueued().empty());
  panel->moveList(-100);
  EXPECT_FLOAT_EQ(panel->listOffset(), -385);
  sent = takeQueued();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].data["requestPage"], 2);
}

TEST_F(RankingTest, AFailedOrLostRequestLetsTheListAskAgain) {
  openPanel();
  panel->moveList(-10);
  ASSERT_EQ(takeQueued().size(), 1u);
  // A reply with an error code leaves the page number at 1 but ends the wait, so the next drag
  // asks for the same page again. A lost request must end the wait too, or the list would never
  // ask again.
  RankWindow::onStageRankReply(5, 0);
  EXPECT_EQ(RankWindow::g_curRankIdx, 1);
  panel->moveList(-10);
  ASSERT_EQ(takeQueued().size(), 1u);
  RankWindow::rankRequestLost();
  panel->moveList(-10);
  EXPECT_EQ(takeQueued().size(), 1u);
}

TEST_F(RankingTest, TheBonusInfoShowsOnlyForKorean) {
  openPanel();
  // The picture exists in either case; only its place on the panel depends on the locale, which is
  // read when the panel is built.
  EXPECT_EQ(panel->img_buffinfo->parent(), nullptr);
  panel->destroy();
  Assets::g_strGlobalLocale = "ko-KR";
  openPanel();
  EXPECT_EQ(panel->img_buffinfo->parent(), panel.get());
}

TEST_F(RankingTest, RowPicturesAreLoadedOnlyFromTheWeb) {
  openPanel();
  // This address is long enough to count as a friend, so the row gets as far as loading its
  // picture, and the refusal comes from the address scheme.
  fillFriends({0}, "file:///etc/passwd");
  engine::Log::clearRecent();
  panel->updateRankInfo();
  frames(2);
  EXPECT_GE(engine::Log::countContaining("only http and https"), 1u);
  EXPECT_EQ(panel->vecTimerecord[0]->m_picture, nullptr);
}

// Reuses the table filler and teardown of the friend tests. Its shownNames takes the window and
// hides the inherited version, which reads the friend panel.
class WorldRankTest : public RankingTest {
 protected:
  std::shared_ptr<WorldRankWindow> open() {
    MapScreenStage::showWorldRankWindow();
    return WorldRankWindow::g_pWorldRank;
  }
  static std::vector<std::string> shownNames(const WorldRankWindow& w) {
    std::vector<std::string> out;
    for (const auto& t : w.m_vecNameText)
      if (t->visible()) out.push_back(t->text());
    return out;
  }
};

TEST_F(WorldRankTest, PresentEntriesArePackedAndTheFirstThreeColoured) {
  fillWorld({0, 2, 5});
  // Entry 1 must be skipped without leaving a gap, so entries 0, 2 and 5 take rows 0, 1 and 2.
  StageMgr::g_rankInfoGainCoin[1].id = "x";  // one character: not present
  auto w = open();
  ASSERT_TRUE(w);
  EXPECT_EQ(shownNames(*w), (std::vector<std::string>{"racer0", "racer2", "racer5"}));
  EXPECT_EQ(w->m_vecRankText[1]->text(), "3");
  EXPECT_EQ(w->m_vecRankText[0]->color(), WorldRankWindow::COLOR_FIRST);
  // The colour follows the row, not the rank: row 1 shows rank 3 but has the second colour.
  EXPECT_EQ(w->m_vecWaveText[1]->color(), WorldRankWindow::COLOR_SECOND);
  EXPECT_EQ(w->m_vecCoinText[2]->color(), WorldRankWindow::COLOR_THIRD);
  EXPECT_EQ(w->m_vecCoinText[2]->text(), "50");
}

// Entries 50 to 54 are filled in correctly and still not shown, so the lower bound is the same -35
// as for an empty table.
TEST_F(WorldRankTest, TheNeighbourhoodRowsNeverShow) {
  fillWorld({50, 51, 52, 53, 54});
  auto w = open();
  EXPECT_TRUE(shownNames(*w).empty());
  EXPECT_FLOAT_EQ(w->lowerBound(), -35);
}

TEST_F(WorldRankTest, TheLowerBoundFollowsTheRowsShown) {
  struct Case {
    size_t present;
    float bound;
  };
  // Between 11 and 40 entries the bound drops by 35 pixels a row: 29 more rows take it from -55 to
  // -1070. Ten entries and an empty table have bounds of their own.
  for (const Case c : {Case{40, -1070}, Case{11, -55}, Case{10, -370}, Case{0, -35}}) {
    SCOPED_TRACE(c.present);
    std::vector<size_t> rows;
    for (size_t i = 0; i < c.present; ++i) rows.push_back(i);
    fillWorld(rows);
    auto w = open();
    EXPECT_FLOAT_EQ(w->lowerBound(), c.bound);
    w->moveList(-5000);
    EXPECT_FLOAT_EQ(w->listOffset(), c.bound);
    w->moveList(9000);
    EXPECT_FLOAT_EQ(w->listOffset(), 0);
    // Needed inside the loop, because an open window would be reused by the next case.
    w->destroy();
  }
}

TEST_F(WorldRankTest, AReleasedListCoastsToAStop) {
  // Thirty rows leave room for the 44.7 pixels the list travels in all; at the lower bound the
  // coasting would be cut short.
  std::vector<size_t> rows;
  for (size_t i = 0; i < 30; ++i) rows.push_back(i);
  fillWorld(rows);
  auto w = open();
  w->moveList(-8.7f);
  // The speed keeps only the whole part of the last drag, so -8.7 becomes -8. It loses one pixel a
  // frame, so 20 frames are more than the 8 it needs.
  EXPECT_EQ(w->m_scrollPower, -8);
  const float released = w->listOffset();
  frames(20);
  // 8 + 7 + ... + 1 pixels, then it stays.
  EXPECT_FLOAT_EQ(w->listOffset(), released - 36);
  EXPECT_EQ(w->m_scrollPower, 0);
}

TEST_F(WorldRankTest, ASecondOpenRefreshesAndTheBackKeyCloses) {
  fillWorld({0});
  auto w = open();
  fillWorld({0, 1});
  // Opening again returns the window already on the stage with its rows read afresh, and the child
  // count shows that no second one was added.
  EXPECT_EQ(open(), w);
  EXPECT_EQ(shownNames(*w).size(), 2u);
  EXPECT_EQ(stage->numChildren(), 1);
  Assets::curScreen = 4;  // the stage map
  Assets::onKey();
  EXPECT_EQ(WorldRankWindow::g_pWorldRank, nullptr);
  EXPECT_EQ(w->parent(), nullptr);

  // Its own close button.
  auto again = open();
  // The closed window is still held by w, so the new one cannot have taken over its address and
  // the comparison is reliable.
  ASSERT_NE(again, w);
  // The copy keeps the button alive while its own event tears down the window that owns it.
  auto button = again->bt_close;
  button->dispatchEventWith(engine::Event::TRIGGERED);
  EXPECT_EQ(WorldRankWindow::g_pWorldRank, nullptr);
  EXPECT_EQ(again->parent(), nullptr);
}

TEST_F(WorldRankTest, TheSocialButtonOnlyLogsOnTheDesktop) {
  auto w = open();
  engine::Log::clearRecent();
  w->button_facebookTrigger();
  EXPECT_EQ(engine::Log::countContaining("Extension is not supported on this platform."), 1u);
  EXPECT_EQ(WorldRankWindow::g_pWorldRank, w) << "nothing in the ranking changes";
}

}  // namespace
}  // namespace fw
