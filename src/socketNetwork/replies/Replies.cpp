/*
 * Builds the table that pairs message numbers with handlers, and holds the readers for key slots
 * and car rows that more than one reply uses. The readers advance the packet as they go, so a
 * caller must reach them with the packet standing at the matching field. What readKeySlots and
 * readCarRows take in passes through the caller's RestoredValues and goes straight into the
 * LevelMgr and CarMgr globals, row by row, with no rollback.
 */
#include "socketNetwork/replies/Replies.h"

#include <climits>
#include <string>

#include "Assets.h"
#include "CarMgr.h"
#include "LevelMgr.h"
#include "RestoredValues.h"
#include "objects/PlayerCar/Car1.h"
#include "socketNetwork/SocketMgr.h"

namespace fw::replies {

std::vector<std::pair<int32_t, Handler>> all() {
  using P = ProtocolOnResult;
  std::vector<std::pair<int32_t, Handler>> table = {
      {P::PN_ApplicationObserver_Login, login()},
      {P::PN_ApplicationObserver_ChangeAccount, changeAccount()},
      {P::PN_ApplicationObserver_NoticeError, noticeError()},
      {P::PN_ApplicationObserver_Unsubscribe, unsubscribe()},
      {P::PN_System_Notice_DuplicateLogin, duplicateLogin()},
      {P::PN_ApplicationObserver_StageAchievement, stageAchievement()},
      {P::PN_ApplicationObserver_SavePlayData, savePlayData()},
      {P::PN_ApplicationObserver_SaveGameOver, saveGameOver()},
      {P::PN_ApplicationObserver_DeveloperPayload, developerPayload()},
      {P::PN_ApplicationObserver_Payment, payment()},
      {P::PN_ApplicationObserver_PlayerData, playerData()},
      {P::PN_ApplicationObserver_BuyItem, buyItem()},
      {P::PN_ApplicationObserver_MailBox, mailBox()},
      {P::PN_ApplicationObserver_GetAttached, getAttached()},
      {P::PN_ApplicationObserver_StageRank, stageRankReply()},
      {P::PN_ApplicationObserver_StageRankDetail, stageRankDetail()},
      {P::PN_ApplicationObserver_EventInfo, eventInfoReply()},
      {P::PN_ApplicationObserver_EventResult, eventResultReply()},
      {P::PN_ApplicationObserver_RegisterCoupon, registerCoupon()},
      {P::PN_ApplicationObserver_NominationFriend, nominationFriendReply()},
  };
  for (auto& entry : logOnly()) table.push_back(std::move(entry));
  for (auto& entry : uploadConfirmations()) table.push_back(std::move(entry));
  return table;
}

const SocketShell& shell() {
  // Static because a reference to it is returned: the empty shell has to outlive the call.
  static const SocketShell none;
  return Assets::g_pSocketMgr ? Assets::g_pSocketMgr->shell : none;
}

STRUCT_PLAYER_CAR readCarRow(engine::ByteArray& packet) {
  STRUCT_PLAYER_CAR row;
  row.carIdx = packet.readInt();
  row.Idx = packet.readShort();
  row.level = packet.readShort();
  row.curExp = packet.readShort();
  row.nextExp = packet.readShort();
  row.enchant = packet.readShort();
  return row;
}

int32_t readKeySlots(engine::ByteArray& packet, RestoredValues& range) {
  using P = ProtocolOnResult;
  auto& slots = LevelMgr::g_vecCarKey;
  // Only grows the vector: added slots start at 0, and slots beyond MAX_KEY keep their values.
  if (slots.size() < static_cast<size_t>(P::MAX_KEY)) slots.resize(P::MAX_KEY, 0);
  int32_t held = 0;
  for (int32_t i = 0; i < P::MAX_KEY; ++i) {
    auto& slot = slots[static_cast<size_t>(i)];
    slot = range.keySlot("key slot " + std::to_string(i), packet.readShort(), slot);
    // Counts the value kept, not the one sent: slots ending as 4, 0, 0, 7, 0 add up to 2.
    held += slot != 0;
  }
  LevelMgr::g_extraKeyCnt = range("extra keys", packet.readShort(), 0, INT32_MAX);
  return held;
}

void readCarRows(engine::ByteArray& packet, CarRows kind, RestoredValues& range) {
  using P = ProtocolOnResult;
  for (int32_t i = 0; i < P::MAX_CAR; ++i) {
    const STRUCT_PLAYER_CAR row = readCarRow(packet);
    // The row is read before this test so that a slot without a car still uses up its 14 bytes and
    // the next row stays aligned.
    if (i >= static_cast<int32_t>(CarMgr::vecCars.size()) || !CarMgr::vecCars[static_cast<size_t>(i)]) continue;
    Car1& car = *CarMgr::vecCars[static_cast<size_t>(i)];
    if (kind == CarRows::Purchase && row.carIdx == 0) {
      car.carID = 0;
      continue;
    }
    const std::string what = "car slot " + std::to_string(i);
    const int32_t needed = kind == CarRows::PlayerRecord ? row.nextExp : car.nextCarLevelExp;
    const auto kept = range.car(what, {row.carIdx, row.level, row.curExp, needed}, car.carID);
    car.carID = kept.id;
    // The row's carIdx is the item id and its Idx the model. The model is checked against the kept
    // id, so after a refused id it is matched to the car the slot still holds.
    car.carIdx = kept.id == 0 ? row.Idx : range.catalogueIdx(what + " model", row.Idx, kept.id);
    car.curCarLevel = kept.level;
    car.inLevelUpEXP = kept.exp;
    if (kind == CarRows::PlayerRecord) car.nextCarLevelExp = kept.expNeeded;
    car.enchant = range("car enchant", row.enchant, 0, CarMgr::MAX_ITEM_ENCHANT_LV);
    // Needs g_curCarID set before the rows are read; with no match curCarIndex stays as it was.
    if (kind == CarRows::PlayerRecord && car.carID == CarMgr::g_curCarID) CarMgr::curCarIndex = i;
  }
}

}  // namespace fw::replies
