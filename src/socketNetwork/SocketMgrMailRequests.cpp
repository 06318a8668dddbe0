// The request builders of the mailbox, rankings, events, coupons, friend and school uploads and
// purchases. Each reads the fields of its entry's data object when it runs; the few that have a
// fallback without one say so.
#include "Assets.h"
#include "FriendMgr/FriendListMgr.h"
#include "StageMgr.h"
#include "gachaMgr.h"
#include "log.h"
#include "socketNetwork/ProtocolOnResult.h"
#include "socketNetwork/RequestWriting.h"
#include "socketNetwork/SocketMgr.h"

namespace fw {
namespace {

using P = ProtocolOnResult;
using request::dataInt;
using request::dataText;
using request::sendWithToken;

// Must equal the bytes that the three text fields of a filled friend row take. Any other size
// would shift the rows that follow an empty one.
constexpr size_t kFriendRowBytes = 420;
// The same rule for a school row: its four integers and two floats take 24 bytes, which leaves 60
// for the two text fields.
constexpr size_t kSchoolRowBytes = 84;

void zeros(engine::ByteArray& p, size_t n) {
  for (size_t i = 0; i < n; ++i) p.writeByte(0);
}

// Messages that carry what only their caller knows send nothing without a data object.
bool hasData(const SocketMgr& mgr, const char* what) {
  // Checks only that there is an object, not which fields it holds; a missing number still falls
  // back to the default given where it is read.
  if (mgr.m_object.is_object()) return true;
  log(std::string(what) + ": no data with the request; nothing sent");
  return false;
}

}  // namespace

// Like the builders below, it gives sendWithToken the message number and a function that writes
// the fields after the token. Fields carry no names, so the order of the writes is the message
// layout.
void SocketMgr::sendMailBox() {
  sendWithToken(*this, P::PN_ApplicationBroker_MailBox, [](engine::ByteArray& p) { p.writeShort(1); });
}

void SocketMgr::sendGetAttached() {
  sendWithToken(*this, P::PN_ApplicationBroker_GetAttached, [&](engine::ByteArray& p) {
    p.writeShort(1);
    // Goes out as 0 when the entry names no message.
    p.writeInt(dataInt(m_object, "msgNumber", 0));
  });
}

void SocketMgr::SendStageRank() {
  // The page is written as 16 bits, so a larger number would lose its upper part.
  sendWithToken(*this, P::PN_ApplicationBroker_StageRank,
                [&](engine::ByteArray& p) { p.writeShort(dataInt(m_object, "requestPage", 0)); });
}

void SocketMgr::sendStageRankDetail() {
  sendWithToken(*this, P::PN_ApplicationBroker_StageRankDetail,
                [&](engine::ByteArray& p) { p.writeShort(dataInt(m_object, "requestStage", 0)); });
}

void SocketMgr::sendStageRoulette() {
  sendWithToken(*this, P::PN_ApplicationBroker_StageRoulette, [&](engine::ByteArray& p) {
    // The fallback is read when the builder runs, not when the request was queued. SendGameOver
    // sets it on a win of a stage that has a bank, even if the bank is not yet empty.
    p.writeShort(dataInt(m_object, "stage", StageMgr::g_ClearStageIdx));
    p.writeShort(dataInt(m_object, "quantity", 1));
  });
}

void SocketMgr::sendEventInfo() {
  sendWithToken(*this, P::PN_ApplicationBroker_EventInfo, [](engine::ByteArray&) {});  // the token alone
}

void SocketMgr::sendEventResult() {
  sendWithToken(*this, P::PN_ApplicationBroker_EventResult, [&](engine::ByteArray& p) {
    // Both values take four bytes, the type before the result.
    p.writeInt(dataInt(m_object, "eventType", 0));
    p.writeInt(dataInt(m_object, "eventResult", 0));
  });
}

void SocketMgr::sendNominationFriend() {
  sendWithToken(*this, P::PN_ApplicationBroker_NominationFriend, [](engine::ByteArray& p) { p.writeShort(1); });
}

void SocketMgr::sendPresentKey() {
  // Returns before a packet is begun, so no reply is awaited for a request that was never written.
  if (!hasData(*this, "present key")) return;
  sendWithToken(*this, P::PN_ApplicationBroker_PresentKey, [&](engine::ByteArray& p) {
    p.writeUtf16Field(dataText(m_object, "name"), P::MAX_NICK);
    p.writeUtf16Field(dataText(m_object, "quid"), P::MAX_QUID);
    p.writeUtf16Field(dataText(m_object, "thImage"), P::MAX_THIMAGE);
  });
}

void SocketMgr::sendRegisterCoupon() {
  // There is no hasData check here: without a data object the builder goes on with what dataText
  // gives for the missing field.
  sendWithToken(*this, P::PN_ApplicationBroker_RegisterCoupon,
                [&](engine::ByteArray& p) { p.writeUtf16Field(dataText(m_object, "couponStr"), P::MAX_COUPON); });
}

void SocketMgr::SendFriendList() {
  const int32_t start = dataInt(m_object, "startIdx", 0);
  sendWithToken(*this, P::PN_ApplicationBroker_FriendList, [&](engine::ByteArray& p) {
    const auto& friends = FriendListMgr::g_vecFriendList;
    // Writes MAX_FRIENDPACK rows whatever the list holds, so the message keeps one size. With 10
    // friends and startIdx 8, the first two rows hold friends 8 and 9 and the rest are zeros.
    for (int32_t k = 0; k < P::MAX_FRIENDPACK; ++k) {
      // Added in 64 bits, since a start index near the 32-bit limit would overflow.
      const int64_t at = static_cast<int64_t>(start) + k;
      // A missing list, a negative index and one past the end all give an empty row. A start of -2
      // gives two empty rows and then friend 0.
      if (!friends || at < 0 || at >= static_cast<int64_t>(friends->size())) {
        zeros(p, kFriendRowBytes);
        continue;
      }
      const STRUCT_FRIEND_INFO& f = (*friends)[static_cast<size_t>(at)];
      p.writeUtf16Field(f.name, P::MAX_NICK);
      p.writeUtf16Field(f.qid, P::MAX_QUID);
      p.writeUtf16Field(f.thImage, P::MAX_THIMAGE);
    }
  });
}

void SocketMgr::SendSchoolList() {
  sendWithToken(*this, P::PN_ApplicationBroker_SchoolList, [&](engine::ByteArray& p) {
    p.writeUtf16Field(Assets::QID, P::MAX_QUID);
    const auto& schools = FriendListMgr::g_vecSchoolList;
    // There is no start index here: the rows come from the head of the list, and schools beyond
    // MAX_SCHOOLPACK are not sent.
    for (int32_t k = 0; k < P::MAX_SCHOOLPACK; ++k) {
      if (!schools || k >= static_cast<int32_t>(schools->size())) {
        zeros(p, kSchoolRowBytes);
        continue;
      }
      const STRUCT_SCHOOL_INFO& s = (*schools)[static_cast<size_t>(k)];
      p.writeInt(s.admisstions);
      p.writeUtf16Field(s.addressCode, P::MAX_ADDRESSCODE);
      p.writeInt(s.deptID);
      // Sent as a four-byte float, which keeps about seven significant digits of the coordinate.
      p.writeFloat(static_cast<float>(s.lat));
      p.writeFloat(static_cast<float>(s.Ing));
      p.writeInt(s.schID);
      p.writeUtf16Field(s.schName, P::MAX_SCHOOLNAME);
      p.writeInt(s.schType);
    }
  });
}

void SocketMgr::sendDeveloperPlayload() {
  // The text goes into a field of MAX_PRODUCTID units, the message's only field after the token.
  sendWithToken(*this, P::PN_ApplicationBroker_DeveloperPayload,
                [&](engine::ByteArray& p) { p.writeUtf16Field(dataText(m_object, "buyitemStr"), P::MAX_PRODUCTID); });
}

void SocketMgr::SendPayment() {
  if (!hasData(*this, "payment")) return;
  sendWithToken(*this, P::PN_ApplicationBroker_PaymentGoogle, [&](engine::ByteArray& p) {
    // The account is the one current when the builder runs, while the payload, receipt and
    // signature are those stored with the entry.
    p.writeUtf16Field(Assets::QID, P::MAX_QUID);
    p.writeUtf16Field(dataText(m_object, "payload"), P::MAX_PAYLOAD);
    p.writeUtf16Field(dataText(m_object, "receipt"), P::MAX_PAYMENTRECIPT);
    p.writeUtf16Field(dataText(m_object, "signature"), P::MAX_JSON_SIGNATURE);
    p.writeShort(dataInt(m_object, "itemidNum", 0));
  });
}

void SocketMgr::SendPaymentIOS() {
  if (!hasData(*this, "payment")) return;
  // Differs from the Google message in layout: paymentOrder stands between payload and receipt,
  // the receipt field has its own width, and no signature is sent.
  sendWithToken(*this, P::PN_ApplicationBroker_PaymentApple, [&](engine::ByteArray& p) {
    p.writeUtf16Field(Assets::QID, P::MAX_QUID);
    p.writeUtf16Field(dataText(m_object, "payload"), P::MAX_PAYLOAD);
    p.writeShort(dataInt(m_object, "paymentOrder", 0));
    p.writeUtf16Field(dataText(m_object, "receipt"), P::MAX_PAYMENTIOS);
    p.writeShort(dataInt(m_object, "itemidNum", 0));
  });
}

}  // namespace fw
