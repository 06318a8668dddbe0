// The mail, rank, event and upload messages against the fake game server: what each request
// carries, and what each reply changes, including malformed and out-of-range replies.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Assets.h"
#include "FriendMgr/FriendListMgr.h"
#include "LevelMgr.h"
#include "StageMgr.h"
#include "engine/platform/UrlOpener.h"
#include "gachaMgr.h"
#include "game/socket/SocketFixture.h"
#include "peer/PacketWriter.h"
#include "screens/store/MailboxWindow.h"

namespace fw::test {
namespace {

using P = ProtocolOnResult;
using peer::FakeGameServer;
using peer::PacketWriter;

// Tests here script a reply with `answer`, send a request, then check both the bytes the server
// received and the globals the reply changed. Those globals are static and outlive a test, so a
// test sets the starting value it measures from.
class MailRoad : public GameSocketFixture {
 protected:
  void SetUp() override {
    GameSocketFixture::SetUp();
    openConnection();
    // The opener is one shared instance; links opened by an earlier test would otherwise be
    // counted here.
    engine::UrlOpener::instance().clearOpened();
  }
  void TearDown() override {
    // The mail list is static as well, so it is emptied here rather than left for the next test.
    MailboxWindow::deliteminfo();
    GameSocketFixture::TearDown();
  }
  // Answers `request` with `packet` from now on.
  void answer(int32_t request, peer::Bytes packet) {
    // The packet is captured by value because the handler runs long after this call has returned.
    // Registering the same request number again replaces the earlier reply, which the tests use to
    // change the server's answer midway.
    server.on(request, [packet](const peer::PeerRequest&) { return FakeGameServer::whole(packet); });
  }
  std::vector<peer::PeerRequest> sent(int32_t number) const {
    std::vector<peer::PeerRequest> out;
    for (const auto& r : server.requests())
      if (r.number == number) out.push_back(r);
    return out;
  }
};

struct MailRow {
  int32_t type, number;
  const char* sender;
  int32_t gift, quantity;
};

// Builds a mailbox reply of fixed length. Names take two bytes a character, so a row is 2 + 4 + 40
// + 4 + 2 + 2 = 54 bytes, and five rows after the first 12 bytes make 282. With no rows the length
// stays 282, so a failing reply is not also a short one.
peer::Bytes mailPage(int32_t result, const std::vector<MailRow>& rows) {
  PacketWriter w(P::PN_ApplicationObserver_MailBox, result);
  w.i16(1).i16(1);
  for (const MailRow& r : rows) w.i16(r.type).i32(r.number).utf16(r.sender, 20).i32(r.gift).i16(r.quantity).i16(1);
  return w.finish(282);
}

// Of the five rows, the two of type 0 are skipped and three mails remain. The row of type 3 keeps
// its gift 50, but its sender text "dropped" is replaced by the operator's name, which depends on
// the locale.
TEST_F(MailRoad, MailboxKeepsRealMailsAndNamesTheOperatorByLocale) {
  const std::vector<MailRow> rows = {
      {1, 11, "Ann", 20, 5}, {0, 12, "", 0, 0}, {3, 13, "dropped", 50, 2}, {0, 14, "", 0, 0}, {2, 15, "Bo", 30, 1}};
  answer(P::PN_ApplicationBroker_MailBox, mailPage(P::Success, rows));
  // The second pass receives the same page again, so a size of 3 also shows that a reply replaces
  // the list instead of adding to it.
  for (const char* locale : {"ko-KR", "en-US"}) {
    SCOPED_TRACE(locale);
    Assets::g_strGlobalLocale = locale;
    const auto request = sendAndSettle(P::PN_ApplicationBroker_MailBox);
    // A request's own fields begin at byte 54; the offsets in the other tests count from there
    // too.
    EXPECT_EQ(request.i16(54), 1) << "page 1";
    const auto& mails = MailboxWindow::vec_item_info;
    // This has to stop the test on failure, because the lines below index the list directly.
    ASSERT_EQ(mails.size(), 3u);
    EXPECT_EQ(mails[0].msgNumber, 11);
    EXPECT_EQ(mails[0].name, "Ann");
    EXPECT_EQ(mails[1].name, std::string(locale) == "ko-KR" ? "운영자" : "GM");
    EXPECT_EQ(mails[1].giftIndex, 50);
    EXPECT_EQ(mails[2].quantity, 1);
  }
  // A failing result empties the list.
  answer(P::PN_ApplicationBroker_MailBox, mailPage(P::NoPlayerFound, {}));
  sendAndSettle(P::PN_ApplicationBroker_MailBox);
  EXPECT_TRUE(MailboxWindow::vec_item_info.empty());
}

// One mail is fetched twice, one holds an unknown gift, and two replies are malformed. The wallet
// values carry over from step to step, so the order of the steps matters.
TEST_F(MailRoad, AttachmentGrantsKnownGiftsOnceAndRefusesTheRest) {
  // Message 17 holds gift 20 with a quantity of 5. That gift is paid in diamonds, so the balance
  // goes from 2 to 2 + 5 = 7.
  server.holdMail({17, 20, 5});
  server.holdMail({18, 987654, 1});  // no such item in the catalogue
  LevelMgr::g_Diamond = 2;
  const auto request = sendAndSettle(P::PN_ApplicationBroker_GetAttached, SocketData{{"msgNumber", 17}});
  EXPECT_EQ(request.size, 60);
  EXPECT_EQ(request.i16(54), 1);
  EXPECT_EQ(request.i32(56), 17);
  EXPECT_EQ(LevelMgr::g_Diamond, 7);

  // Asked again: the server holds it no more (NotExistsMail), nothing is granted.
  sendAndSettle(P::PN_ApplicationBroker_GetAttached, SocketData{{"msgNumber", 17}});
  EXPECT_EQ(LevelMgr::g_Diamond, 7);

  sendAndSettle(P::PN_ApplicationBroker_GetAttached, SocketData{{"msgNumber", 18}});
  EXPECT_EQ(logged("987654 is not in the catalogue"), 1u);

  // A gift never takes: a count below 0 grants nothing rather than coming off the wallet.
  LevelMgr::g_CashMoney = 3;
  // From here the scripted reply takes the place of the mails held by the server, so the number
  // asked for no longer decides what comes back.
  answer(P::PN_ApplicationBroker_GetAttached,
         PacketWriter(P::PN_ApplicationObserver_GetAttached, P::Success).i16(1).i32(20).i32(1).i16(-500).finish(20));
  sendAndSettle(P::PN_ApplicationBroker_GetAttached, SocketData{{"msgNumber", 20}});
  EXPECT_EQ(LevelMgr::g_CashMoney, 3);
  // Clamping to 0 leaves the balance at 3; adding the raw count would have made it 3 - 500 = -497.
  EXPECT_EQ(logged("mail gift: values out of range were clamped: quantity -500 -> 0"), 1u);

  // A success cut short is refused before it grants anything.
  answer(P::PN_ApplicationBroker_GetAttached,
         PacketWriter(P::PN_ApplicationObserver_GetAttached, P::Success).i16(1).i32(19).finish(14));
  // The 14 bytes end right after the message number, where the full reply above has 20, so the
  // gift and its count are absent although the result says success.
  sendAndSettle(P::PN_ApplicationBroker_GetAttached, SocketData{{"msgNumber", 19}});
  EXPECT_EQ(LevelMgr::g_Diamond, 7);
  EXPECT_EQ(logged("server message too short"), 1u);
}

// Rank r is stored in slot r - 1, so ranks 1 to 100 fit the table. The reply holds one row that
// fits and three that do not.
TEST_F(MailRoad, FriendRankRowsLandByRankAndOutOfRangeRanksAreLeftOut) {
  // Checked first, and fatally, because slots 6 and 99 are read further down.
  ASSERT_EQ(StageMgr::g_rankInfoGainCoin.size(), 100u);
  PacketWriter w(P::PN_ApplicationObserver_StageRank, P::Success);
  w.i16(3).i16(2);
  // A row takes 2 + 4 + 40 + 300 + 2 = 348 bytes. Four rows after the first 12 bytes give the 1404
  // passed to `finish`, so a fifth row would not fit.
  auto row = [&](int32_t rank, int32_t stage, const char* name, const char* picture, int32_t coins) {
    w.i16(rank).i32(stage).utf16(name, 20).half(picture, 150).i16(coins);
  };
  // Rank 0 marks an unused row. It is passed over without a log line, which is why the log count
  // below is 2 and not 3.
  row(0, 9, "empty", "", 0);
  row(7, 4, "Seven", "http://pic/7", 300);
  row(101, 5, "Past the table", "", 1);
  row(-3, 5, "Negative", "", 1);
  answer(P::PN_ApplicationBroker_StageRank, w.finish(1404));
  const auto request = sendAndSettle(P::PN_ApplicationBroker_StageRank, SocketData{{"requestPage", 2}});
  EXPECT_EQ(request.i16(54), 2);
  const STRUCT_RANK_USER& seven = StageMgr::g_rankInfoGainCoin[6];
  EXPECT_EQ(seven.rank, 7);
  EXPECT_EQ(seven.stage, 4);
  EXPECT_EQ(seven.name, "Seven");
  EXPECT_EQ(seven.thImage, "http://pic/7");
  EXPECT_EQ(seven.gainCoin, 300);
  // The page kept is 2, the page asked for and the second number of the reply, not the 3 written
  // before it.
  EXPECT_EQ(FriendListMgr::g_curStageRankRequest, 2);
  // The last slot stays empty, so rank 101 was left out and not squeezed into slot 99.
  EXPECT_EQ(StageMgr::g_rankInfoGainCoin[99].name, "");
  EXPECT_EQ(logged("outside the rank table"), 2u);
}

// The reply has ten type and state pairs; places without a row are filled with zeros. The pairs
// end at byte 8 + 10 * 4 = 48, which leaves 256 bytes for the link at the default size. A size of
// 40 is less than the pairs alone need.
peer::Bytes eventInfo(const std::vector<std::pair<int32_t, int32_t>>& rows, const char* link, size_t size = 304) {
  PacketWriter w(P::PN_ApplicationObserver_EventInfo, P::Success);
  for (size_t i = 0; i < 10; ++i) {
    const auto [type, state] = i < rows.size() ? rows[i] : std::pair<int32_t, int32_t>{0, 0};
    w.i16(type).i16(state);
  }
  // The link goes in as single bytes, unlike the two-byte text of `eventResult`, and its
  // terminator is not copied.
  w.raw(peer::Bytes(link, link + std::char_traits<char>::length(link)));
  return w.finish(size);
}

// Each type number drives its own global, and the state is stored as it comes, as with 5 for type
// 109. Type 101 differs: its state 0 does not write to event mode.
TEST_F(MailRoad, EventInfoSetsTheFlagsAndAShortReplyChangesNone) {
  StageMgr::isEventMode = false;
  answer(P::PN_ApplicationBroker_EventInfo, eventInfo({{107, 1}, {101, 0}, {109, 5}, {100, 3}, {555, 1}}, "http://ev"));
  const auto request = sendAndSettle(P::PN_ApplicationBroker_EventInfo);
  EXPECT_EQ(request.size, 54) << "the token alone";
  EXPECT_EQ(Assets::g_discountEvent1, 1);
  EXPECT_FALSE(StageMgr::isEventMode) << "state 0 leaves event mode as it was";
  EXPECT_EQ(Assets::g_facebookPopup, 5);
  EXPECT_EQ(Assets::g_tutorialEvent, 3);
  EXPECT_EQ(Assets::g_eventLinkAddr.value_or(""), "http://ev");

  // Both rows lie within the first 40 bytes, so a handler that applied pairs before checking the
  // length would change the two values tested below. The first reply had no row 108, so the 1
  // predates both replies.
  answer(P::PN_ApplicationBroker_EventInfo, eventInfo({{108, 0}, {101, 1}}, "", 40));
  sendAndSettle(P::PN_ApplicationBroker_EventInfo);
  EXPECT_EQ(Assets::g_noticeKind4, 1) << "a reply cut short is refused";
  EXPECT_FALSE(StageMgr::isEventMode);
}

// The link field is 256 characters of two bytes, so 8 + 4 + 512 = 524. The fixed 2 matches the
// `eventResult` value the request sends.
peer::Bytes eventResult(int32_t result, int32_t type, const char* link) {
  return PacketWriter(P::PN_ApplicationObserver_EventResult, result).i16(type).i16(2).utf16(link, 256).finish(524);
}

// The reward depends on the type alone: a refused link still pays its 5 diamonds. Opening needs
// both a type that opens links and a web address.
TEST_F(MailRoad, EventResultsRewardByTypeAndOpenOnlyWebLinks) {
  struct Case {
    const char* name;
    int32_t result, type;
    const char* link;
    int32_t diamonds;
    bool opened;
  };
  const Case cases[] = {
      {"a burger event: the link only", P::Success, 103, "http://update", 0, false},
      {"store review: the link opens, 5 diamonds", P::Success, 108, "https://store.example/review", 5, true},
      {"store review with a link that is no web address", P::Success, 108, "javascript:alert(1)", 5, false},
      {"tutorial reward", P::Success, 106, "", 10, false},
      // Not logged in to the social network: the login starts and only opens the friend dialog.
      {"friend requests", P::Success, 109, "", 30, false},
      {"failure", P::NotDefinedValue, 108, "https://store.example/review", 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Cleared for each case, so an address left by the previous one cannot satisfy the check
    // below.
    Assets::g_appDownAddr.reset();
    engine::UrlOpener::instance().clearOpened();
    LevelMgr::g_Diamond = 1;
    answer(P::PN_ApplicationBroker_EventResult, eventResult(c.result, c.type, c.link));
    const auto request =
        sendAndSettle(P::PN_ApplicationBroker_EventResult, SocketData{{"eventType", c.type}, {"eventResult", 2}});
    // The request carries type and result as four-byte numbers, while the reply has them in two
    // bytes.
    EXPECT_EQ(request.i32(54), c.type);
    EXPECT_EQ(request.i32(58), 2);
    EXPECT_EQ(LevelMgr::g_Diamond, 1 + c.diamonds);
    EXPECT_EQ(engine::UrlOpener::instance().opened().size(), c.opened ? 1u : 0u);
    // On success the link is stored even when it is not opened. The "-" tells an address that was
    // never set from an empty one, which the tutorial case expects.
    if (c.result == P::Success) {
      EXPECT_EQ(Assets::g_appDownAddr.value_or("-"), c.link);
    }
    // A successful 109 raises this flag. It is lowered by hand afterwards, since no login
    // completes here to do it and the next case expects it to be false.
    EXPECT_EQ(Assets::g_noneFacebookIdChange, c.type == 109 && c.result == P::Success);
    Assets::g_noneFacebookIdChange = false;
  }
}

TEST_F(MailRoad, RequestsCarryTheirDataAndTheirFallbacks) {
  // No data object is passed, so the stage number falls back to this global.
  StageMgr::g_ClearStageIdx = 6;
  auto roulette = sendAndSettle(P::PN_ApplicationBroker_StageRoulette);
  EXPECT_EQ(roulette.i16(54), 6);
  EXPECT_EQ(roulette.i16(56), 1);

  // The id is two characters longer than its field, so the first 48 are sent and the rest is cut
  // off.
  const std::string longId(50, 'p');
  auto payload = sendAndSettle(P::PN_ApplicationBroker_DeveloperPayload, SocketData{{"buyitemStr", longId}});
  EXPECT_EQ(payload.text(54, 48), std::string(48, 'p'));

  // Five friends: two blocks, the later one leaving first, with one friend and three empty rows.
  FriendListMgr::g_vecFriendList->clear();
  for (int i = 0; i < 5; ++i)
    FriendListMgr::g_vecFriendList->push_back({"f" + std::to_string(i), "q" + std::to_string(i), "", ""});
  server.clearRequests();
  // Both blocks are queued before either leaves. A block has four rows of 420 bytes, so index 0
  // covers f0 to f3 and index 4 covers f4 alone.
  mgr->InputQueue(P::PN_ApplicationBroker_FriendList, SocketData{{"startIdx", 0}});
  mgr->InputQueue(P::PN_ApplicationBroker_FriendList, SocketData{{"startIdx", 4}});
  settle();
  const auto blocks = sent(P::PN_ApplicationBroker_FriendList);
  ASSERT_EQ(blocks.size(), 2u);
  EXPECT_EQ(blocks[0].text(54, 20), "f4");
  EXPECT_EQ(blocks[0].text(54 + 40, 40), "q4");
  EXPECT_EQ(blocks[0].text(54 + 420, 20), "");
  EXPECT_EQ(blocks[1].text(54 + 3 * 420, 20), "f3");
  // Two blocks give 2 * 4 = 8 although the list has five friends, so this value can lie past the
  // end of the list.
  EXPECT_EQ(FriendListMgr::g_LastSendIdx, 8) << "each confirmed block counts four";

  // Without a data object a key gift names nobody and is not sent.
  server.clearRequests();
  mgr->InputQueue(P::PN_ApplicationBroker_PresentKey);
  // Runs a fixed number of frames, because there is no request to wait for.
  frames(20);
  EXPECT_TRUE(sent(P::PN_ApplicationBroker_PresentKey).empty());
  EXPECT_EQ(logged("present key: no data"), 1u);
}

}  // namespace
}  // namespace fw::test
