// MailBox (1011): the player's mails, five rows a page; the mailbox opens over the garage.
#include "Assets.h"
#include "log.h"
#include "socketNetwork/replies/Replies.h"

namespace fw::replies {
namespace {

using P = ProtocolOnResult;

constexpr int32_t kOperatorMail = 3;

void run(engine::ByteArray& packet, int32_t result) {
  log("mailbox result", result);
  std::vector<STRUCT_MAIL_BOX_ITEM_LIST> mails;
  if (result == P::Success) {
    (void)packet.readShort();  // total pages
    (void)packet.readShort();  // current page
    for (int32_t row = 0; row < P::MAX_MAILPACK; ++row) {
      STRUCT_MAIL_BOX_ITEM_LIST mail;
      mail.msgType = packet.readShort();
      mail.msgNumber = packet.readInt();
      mail.name = P::readUtf16Text(packet, P::MAX_NICK);
      if (mail.msgType == kOperatorMail) mail.name = Assets::g_strGlobalLocale == "ko-KR" ? "운영자" : "GM";
      mail.giftIndex = packet.readInt();
      mail.quantity = packet.readShort();
      mail.isAttached = packet.readShort() != 0;
      if (mail.msgType != 0) mails.push_back(std::move(mail));
    }
  }
  // A failing result opens the mailbox too, empty.
  SocketShell::call(shell().showMailbox, "showMailbox", mails);
}

}  // namespace

Handler mailBox() { return P::bySuccess(282, run); }

}  // namespace fw::replies
