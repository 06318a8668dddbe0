#include "socketNetwork/replies/Replies.h"

#include "Assets.h"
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

}  // namespace fw::replies
