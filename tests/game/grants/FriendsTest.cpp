// The friend model: invited ids and the packets of the list uploads.
#include <gtest/gtest.h>

#include "game/stores/GameStateFixture.h"

namespace fw::test {
namespace {

using P = ProtocolOnResult;

class Friends : public GameStateTest {};

// "0101234" is the start of a listed id and "010123456789" runs one digit past it. Both must miss,
// so a prefix or substring comparison would fail here. The empty text misses too.
TEST_F(Friends, InvitedIdsMatchWholeTexts) {
  EXPECT_FALSE(FriendListMgr::getInvitedStateByIdx("01012345678"));
  FriendListMgr::g_vecInvitedListIdx = {"01012345678", "01099990000"};
  EXPECT_TRUE(FriendListMgr::getInvitedStateByIdx("01099990000"));
  EXPECT_FALSE(FriendListMgr::getInvitedStateByIdx("0101234"));
  EXPECT_FALSE(FriendListMgr::getInvitedStateByIdx("010123456789"));
  EXPECT_FALSE(FriendListMgr::getInvitedStateByIdx(""));
}

TEST_F(Friends, FriendListGoesUpInPacketsOfFour) {
  const struct {
    int friends;
    // One packet starts at 0 and another at each further multiple of four up to and including the
    // friend count, which makes friends / 4 + 1 packets: 9 gives 0, 4, 8. An empty list still
    // sends one packet, and 4 friends send a second one starting at 4.
    std::vector<int32_t> startIdx;
  } cases[] = {{0, {0}}, {3, {0}}, {4, {0, 4}}, {5, {0, 4}}, {9, {0, 4, 8}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.friends);
    FriendListMgr::g_vecFriendList->assign(static_cast<size_t>(c.friends), STRUCT_FRIEND_INFO{"n", "q", "t", "u"});
    // The upload needs this state at 1 and the request flag at 1. Both are set in every round
    // because the upload before left them at 2 and 0.
    FriendListMgr::g_completeDataLoad = 1;
    Assets::g_upLoadFriendList = 1;
    FriendListMgr::uploadFriendList();
    EXPECT_EQ(FriendListMgr::g_completeDataLoad, 2);
    EXPECT_EQ(Assets::g_upLoadFriendList, 0);
    ASSERT_EQ(socket->queueIdx, static_cast<int32_t>(c.startIdx.size()));
    for (size_t b = 0; b < c.startIdx.size(); ++b) {
      const STRUCT_SENDQUEUE& e = socket->sendingQueue[b];
      EXPECT_EQ(e.protocolNum, P::PN_ApplicationBroker_FriendList);
      EXPECT_EQ(e.data.value("startIdx", -1), c.startIdx[b]);
      // The count stays 4 in a short packet as well: with 9 friends only one is left from index 8,
      // yet sendCnt still says 4.
      EXPECT_EQ(e.data.value("sendCnt", -1), 4);
      EXPECT_EQ(e.data.value("packetState", -1), 0);
      EXPECT_EQ(e.data.value("totalFriend", -1), 0);
    }
    // Emptying the queue lets the next check see anything a repeated call adds, and starts the
    // next case from zero.
    takeQueued();
    FriendListMgr::uploadFriendList();
    EXPECT_EQ(socket->queueIdx, 0) << "queued once";
  }
}

TEST_F(Friends, UploadsWaitForListAndRequest) {
  FriendListMgr::g_completeDataLoad = 1;
  FriendListMgr::uploadFriendList();
  FriendListMgr::g_completeSchoolDataLoad = 1;
  FriendListMgr::uploadSchoolList();
  EXPECT_EQ(socket->queueIdx, 0) << "the server has not asked";
  Assets::g_upLoadSchoolList = 1;
  FriendListMgr::uploadSchoolList();
  EXPECT_EQ(takeQueued(), (std::vector<int32_t>{P::PN_ApplicationBroker_SchoolList}));
  EXPECT_EQ(FriendListMgr::g_completeSchoolDataLoad, 2);
  EXPECT_EQ(Assets::g_upLoadSchoolList, 0);
}

TEST_F(Friends, ClearingMakesFreshLists) {
  FriendListMgr::g_vecFriendList->resize(3);
  FriendListMgr::g_MaxFriendCnt = 3;
  // A copy of the pointer, so that the list in use before the clearing can still be compared and
  // looked into afterwards.
  const auto old = FriendListMgr::g_vecFriendList;
  FriendListMgr::clearFriendListVector();
  EXPECT_NE(FriendListMgr::g_vecFriendList, old);
  EXPECT_TRUE(FriendListMgr::g_vecFriendList->empty());
  EXPECT_TRUE(old->empty());
  EXPECT_EQ(FriendListMgr::g_MaxFriendCnt, 0);
  FriendListMgr::g_vecSchoolList->resize(2);
  FriendListMgr::clearSchoolListVector();
  EXPECT_TRUE(FriendListMgr::g_vecSchoolList->empty());
}

}  // namespace
}  // namespace fw::test
