// The invitation window and panel (list settling, counter, selection), the key gift and the
// first-login offer.
#include <string>

#include "Assets.h"
#include "FriendMgr/FriendListMgr.h"
#include "Game.h"
#include "LevelMgr.h"
#include "game/social/SocialFixture.h"
#include "screens/ExitWindow.h"
#include "screens/store/FirstLoginInviteChanceWindow.h"
#include "screens/store/invite/FriendProfile.h"
#include "screens/store/invite/Invite3PersonWindow.h"
#include "screens/store/invite/InviteFriendList.h"
#include "screens/store/invite/InvitePopWinodow/InvitePopFriendList.h"
#include "screens/store/invite/InvitePopWinodow/InvitePopWindow.h"
#include "screens/store/invite/InviteWindow.h"

namespace fw {
namespace {

// Exercises the invitation window, the smaller invitation panel, the three-person key gift and the
// first-login offer by opening them on the fixture's stage and pressing, dragging or running
// frames. The window and the panel each register themselves in a global, and the selection of
// invited friends is a global list too, so state passes between windows and must be cleared after
// each test. Key gifts end as queued packets, which the tests take out and compare. The panel
// inside the stage-lock window, the nominations and the first-login offer are tested with the
// locale set to Korean first.
class InvitationTest : public SocialTest {
 protected:
  void TearDown() override {
    // Both globals are copied to a local first, which keeps the object alive while its own destroy
    // runs.
    if (auto w = InviteWindow::g_InviteWindow) w->destroy();
    if (auto p = Assets::inInvitePopWindow) p->destroy();
    SocialTest::TearDown();
  }
  // Goes through create and places the window before adding it to the stage. The returned pointer
  // lets a test read the window after it has closed.
  std::shared_ptr<InviteWindow> openWindow(int32_t type) {
    auto w = InviteWindow::create(type);
    w->setX(160);
    w->setY(240);
    stage->addChild(w);
    return w;
  }
  static std::string rewardPicture(const InviteWindow& w) { return w.m_inviteRewardInfo->textureName(); }
};

// Types 1 and 1005 share one picture and type 2 has its own. The count is set once, before the
// loop, so a window that reset it on opening or closing would make a later case fail.
TEST_F(InvitationTest, TheWindowShowsItsTypesPictureAndTheCountOfTheMoment) {
  struct Case {
    int32_t type;
    const char* picture;
  };
  InviteWindow::g_curInviteCheckCnt = 3;
  for (const Case c :
       {Case{1, "초대 보상 안내"}, Case{2, "신규가입초대 팻 보상 카운터"}, Case{1005, "초대 보상 안내"}}) {
    SCOPED_TRACE(c.type);
    auto w = openWindow(c.type);
    EXPECT_EQ(rewardPicture(*w), c.picture);
    EXPECT_EQ(w->textCheckCnt->text(), "3");
    EXPECT_EQ(InviteWindow::g_curInviteCheckCnt, 3);
    w->bt_closeTrigger();
  }
}

// The list starts at -30 and one frame brings it to 0. Its travel is limited to 0 through 6: a
// drag of 40 stops at 6, releasing it does not pull it back over 30 frames, and a drag of -50
// stops at 0.
TEST_F(InvitationTest, TheEmptyListSettlesAtTheTopAndStaysWithinSixPixels) {
  auto w = openWindow(1);
  EXPECT_FLOAT_EQ(w->listOffset(), -30);
  frames(1);
  EXPECT_FLOAT_EQ(w->listOffset(), 0);
  w->dragBy(40);
  EXPECT_FLOAT_EQ(w->listOffset(), 6);
  w->touchState = false;
  frames(30);
  EXPECT_FLOAT_EQ(w->listOffset(), 6);
  w->dragBy(-50);
  EXPECT_FLOAT_EQ(w->listOffset(), 0);
}

TEST_F(InvitationTest, InvitePressesRecordTheCandidateWithItsOwnPortalId) {
  auto w = openWindow(1);
  FriendProfile row(4, "Mina", "010-1234", 500, 2.5, "", "http://p/a.png", "http://p/t.png", "qid-77", "82");
  row.button_inviteTrigger();
  // A second press on the same row adds a second record; the selection does not drop duplicates.
  row.button_inviteTrigger();
  ASSERT_TRUE(InviteWindow::g_vecInviteFriend);
  ASSERT_EQ(InviteWindow::g_vecInviteFriend->size(), 2u);
  const auto& record = *InviteWindow::g_vecInviteFriend->front();
  EXPECT_EQ(record.idx, 4);
  // The id must come from the row's own qid argument, not from its phone number or its index. The
  // points are stored as text, so 500 and 2.5 are compared as strings.
  EXPECT_EQ(record.m_qid, "qid-77");
  EXPECT_EQ(record.m_promotion, "500");
  EXPECT_EQ(record.m_recommendPoint, "2.5");
  EXPECT_EQ(row.m_promotionPoint->text(), "초대하면 포인트 500원 적립");

  // One selection for the whole game: a new window empties it, destroy leaves it, close drops it.
  auto second = openWindow(2);
  EXPECT_TRUE(InviteWindow::g_vecInviteFriend->empty());
  // The row belongs to no window, yet its press still counts, because the selection is shared by
  // the whole game.
  row.button_inviteTrigger();
  second->destroy();
  EXPECT_EQ(Assets::inInviteWindow, nullptr);
  EXPECT_EQ(InviteWindow::g_vecInviteFriend->size(), 1u);
}

// A row is matched to the invited list by phone number, and the match is made while the row is
// constructed, so the number has to be in the list first. With 0 promotion points no points text
// is created, and its pointer stays null.
TEST_F(InvitationTest, AnInvitedNumberShowsTheDoneButton) {
  FriendListMgr::g_vecInvitedListIdx.push_back("010-9");
  FriendProfile invited(0, "A", "010-9", 0, 0, "", "", "", "", "");
  FriendProfile other(1, "B", "010-8", 0, 0, "", "", "", "", "");
  EXPECT_TRUE(invited.bt_BoxCheck->visible());
  EXPECT_FALSE(invited.bt_BoxUnCheck->visible());
  EXPECT_FALSE(other.bt_BoxCheck->visible());
  EXPECT_EQ(other.m_promotionPoint, nullptr);
}

TEST_F(InvitationTest, TheCloseButtonAndTheBackKeyCloseTheWindow) {
  for (const bool byKey : {false, true}) {
    SCOPED_TRACE(byKey ? "back key" : "button");
    auto w = openWindow(1005);
    frames(1);
    // Set after the window is open, since the back key is handled according to the current screen.
    Assets::curScreen = 3;  // the garage
    if (byKey)
      Assets::onKey();
    else
      w->bt_close->dispatchEventWith(engine::Event::TRIGGERED);
    EXPECT_EQ(InviteWindow::g_InviteWindow, nullptr);
    EXPECT_EQ(w->parent(), nullptr);
    // Closing drops the list itself, so the pointer is null afterwards, not merely pointing to an
    // empty list.
    EXPECT_FALSE(InviteWindow::g_vecInviteFriend);
  }
}

TEST_F(InvitationTest, ThePanelSettlesAtFiveAndAsksForOnePageOnce) {
  engine::Clock::instance().advance(2000);
  InviteWindow::g_curInviteCheckCnt = 2;
  auto panel = InvitePopWindow::create(InvitePopWindow::STAGE_LOCK);
  stage->addChild(panel);
  EXPECT_EQ(panel->textCheckCnt->text(), "2");
  EXPECT_FLOAT_EQ(panel->textCheckCnt->x(), 97);
  EXPECT_FLOAT_EQ(panel->textCheckCnt->y(), 87);
  frames(1);
  EXPECT_FLOAT_EQ(panel->listOffset(), 5);
  EXPECT_EQ(panel->lastPageRequest(), 0);
  EXPECT_TRUE(InvitePopWindow::g_InvitedListAllLoad);
  // Remembers the value set by the first request. If it is unchanged after 120 frames, a drag and
  // a release, no second request has gone out.
  const int32_t asked = panel->requestDelayTime;
  frames(120);
  panel->dragBy(-20);
  // An empty panel has a single resting place, so even a drag of -20 leaves it at 5.
  EXPECT_FLOAT_EQ(panel->listOffset(), 5);
  panel->touchState = false;
  frames(2);
  EXPECT_EQ(panel->requestDelayTime, asked);
  EXPECT_FALSE(panel->m_layoutSilde->findFriendFromList("010"));

  panel->destroy();
  // A new panel starts its loading over: the loaded flag is false again until its first frame, and
  // that frame makes a request with a later value. The counter's place also depends on the type,
  // (97, 87) for the stage lock and (100, 85) here.
  auto next = InvitePopWindow::create(InvitePopWindow::FIRST_LOGIN);
  stage->addChild(next);
  EXPECT_FLOAT_EQ(next->textCheckCnt->x(), 100);
  EXPECT_FLOAT_EQ(next->textCheckCnt->y(), 85);
  EXPECT_FALSE(InvitePopWindow::g_InvitedListAllLoad);
  frames(1);
  EXPECT_GT(next->requestDelayTime, asked);
}

TEST_F(InvitationTest, TheKoreanStageLockWindowHoldsThePanelAndFreesItWithItself) {
  // The locale has to be set before create, which decides whether the window holds a panel.
  Assets::g_strGlobalLocale = "ko-KR";
  InviteWindow::g_curInviteCheckCnt = 1;
  auto lock = ExitWindow::create(ExitWindow::STAGE_LOCK);
  stage->addChild(lock);
  ASSERT_NE(lock->m_invitePopWindow, nullptr);
  EXPECT_EQ(lock->m_invitePopWindow->parent(), lock.get());
  EXPECT_EQ(InvitePopWindow::g_curWindowType, InvitePopWindow::STAGE_LOCK);
  EXPECT_EQ(lock->m_invitePopWindow->textCheckCnt->text(), "1");
  // A copy held past destroy, to show that the parent window also tore down its panel: the panel
  // has no parent and its counter text is gone.
  auto panel = lock->m_invitePopWindow;
  lock->destroy();
  EXPECT_EQ(panel->parent(), nullptr);
  EXPECT_EQ(panel->textCheckCnt, nullptr);
  // The registry keeps the last panel, destroyed, until the next one.
  EXPECT_EQ(Assets::inInvitePopWindow, panel);
}

TEST_F(InvitationTest, KeyGiftQueuesOnePresentPerTickedFriend) {
  struct Case {
    const char* name;
    std::vector<int32_t> untick;
    std::vector<std::string> sentOldestFirst;
  };
  const std::vector<Case> cases = {
      {"both ticked", {}, {"Ann", "Bo"}},
      {"first unticked", {0}, {"Bo"}},
      {"all unticked", {0, 1, 2}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto w = std::make_shared<Invite3PersonWindow>();
    stage->addChild(w);
    w->setName(0, "q0", "Ann");
    w->setName(1, "q1", "Bo");
    // A row set without a name holds no friend: its tick box is hidden and no present goes out for
    // it. Index 7 is past the last row and is ignored.
    w->setName(2);
    w->setName(7, "q7", "out of range");
    EXPECT_FALSE(w->m_vecCheckBt[2]->visible());
    for (int32_t i : c.untick) w->onCheckTrigger(i);
    w->onSend();
    EXPECT_EQ(w->parent(), nullptr);
    std::vector<std::string> names;
    // Taking the queue also empties it, so the next case counts only its own presents.
    for (const auto& q : takeQueued()) {
      EXPECT_EQ(q.protocolNum, ProtocolOnResult::PN_ApplicationBroker_PresentKey);
      EXPECT_EQ(q.data["thImage"], "");
      names.push_back(q.data["name"]);
    }
    // The stack sends its newest entry first: the last ticked row goes out first.
    EXPECT_EQ(names, c.sentOldestFirst);
  }
}

TEST_F(InvitationTest, TheNominationOpensOnlyForKoreanWithOneRowPerNamedFriend) {
  // Asked before the locale changes: outside Korean no window opens and the result is null.
  EXPECT_EQ(Invite3PersonWindow::openForNominees({{"q0", "Ann"}}), nullptr);
  Assets::g_strGlobalLocale = "ko-KR";
  // The third nominee has an empty id, so row 2 stays free, and the fourth does not move up into
  // it. Four nominees therefore give two presents.
  auto w = Invite3PersonWindow::openForNominees({{"q0", "Ann"}, {"q1", "Bo"}, {"", "ghost"}, {"q3", "extra"}});
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->parent(), stage.get());
  EXPECT_TRUE(w->holdsFriend(0));
  EXPECT_TRUE(w->holdsFriend(1));
  EXPECT_FALSE(w->holdsFriend(2));
  EXPECT_EQ(w->m_vecName[1]->text(), "Bo");
  w->onSend();
  const auto sent = takeQueued();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].data["quid"], "q0");
}

// Row k of a packet is the friend at startIdx + k, and an index outside the list gives a blank
// name. With 9 friends from 8, index 8 is read and 9 to 11 are blank; from -4 the four indexes are
// -4 to -1, all blank.
TEST_F(InvitationTest, FriendListPacketsReadNoFriendPastTheEndOfTheList) {
  struct Case {
    int32_t friends;
    int32_t startIdx;
    std::vector<std::string> rows;
  };
  const std::vector<Case> cases = {
      {9, 4, {"4", "5", "6", "7"}},
      {9, 8, {"8", "", "", ""}},
      {8, 8, {"", "", "", ""}},
      {3, -4, {"", "", "", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.friends << " friends from " << c.startIdx);
    FriendListMgr::g_vecFriendList->clear();
    for (int32_t i = 0; i < c.friends; ++i)
      FriendListMgr::g_vecFriendList->push_back({std::to_string(i), "q", "http://t", ""});
    std::vector<std::string> rows;
    for (int32_t k = 0; k < 4; ++k) rows.push_back(FriendListMgr::packetRow(c.startIdx, k).name);
    EXPECT_EQ(rows, c.rows);
  }
}

// Frame 1 is ticked and frame 0 unticked. A box starts ticked, so sending without touching
// anything includes every named friend.
TEST_F(InvitationTest, ATickBoxPressedTwiceIsTickedAgain) {
  Invite3PersonWindow w;
  EXPECT_EQ(w.m_vecCheckBt[0]->getCurFrame(), 1);
  w.onCheckTrigger(0);
  EXPECT_EQ(w.m_vecCheckBt[0]->getCurFrame(), 0);
  w.onCheckTrigger(0);
  EXPECT_EQ(w.m_vecCheckBt[0]->getCurFrame(), 1);
}

TEST_F(InvitationTest, TheFirstLoginOfferOpensOnceForKoreanAndGivesUpOnConfirm) {
  openGarage();
  Assets::g_strGlobalLocale = "ko-KR";
  // A notice kind of 0 keeps the offer closed even for Korean; the same call opens it once the
  // kind is 1.
  Assets::g_noticeKind = 0;
  store->createFristInviteChanceWindow();
  EXPECT_EQ(store->inviteChance, nullptr);
  Assets::g_noticeKind = 1;
  store->createFristInviteChanceWindow();
  ASSERT_NE(store->inviteChance, nullptr);
  EXPECT_EQ(LevelMgr::m_FristLoginState, 1);
  EXPECT_EQ(FirstLoginInviteChanceWindow::g_firstinviteWin, store->inviteChance);
  EXPECT_EQ(InvitePopWindow::g_curWindowType, InvitePopWindow::FIRST_LOGIN);
  auto window = store->inviteChance;
  // Laid out round the point it is placed at: the frame's centre 20 px above it, the give-up
  // button's 130 px below, both on the stage.
  const float x = static_cast<float>(Assets::stageWCenter), y = static_cast<float>(Assets::stageHCenter + 60);
  ASSERT_TRUE(window->baseWindow && window->bt_cancel);
  // The offsets count from the window's own point, 60 below the stage centre, so the frame's
  // centre is 40 below the stage centre and the button's 190 below. Half a pixel of tolerance
  // absorbs rounding.
  for (const auto& [part, dy] :
       {std::pair<engine::DisplayObject*, float>{window->baseWindow.get(), -20}, {window->bt_cancel.get(), 130}}) {
    const engine::Rect r = part->getBounds(nullptr);
    EXPECT_NEAR(r.x + r.width / 2, x, 0.5f) << dy;
    EXPECT_NEAR(r.y + r.height / 2, y + dy, 0.5f) << dy;
    EXPECT_GE(r.x, 0) << dy;
    EXPECT_LE(r.x + r.width, stage->stageWidth()) << dy;
  }
  // A second call while the offer is open must keep the same window, not replace it.
  store->createFristInviteChanceWindow();
  EXPECT_EQ(store->inviteChance, window);

  store->closeFristInviteChanceWindow();
  EXPECT_EQ(store->inviteChance, nullptr);
  EXPECT_EQ(FirstLoginInviteChanceWindow::g_firstinviteWin, nullptr);
  EXPECT_EQ(window->parent(), nullptr);
}

}  // namespace
}  // namespace fw
