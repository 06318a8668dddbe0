// The game's reply handlers, one file each, registered in the dispatcher's table at start-up.
// Each declares the layout size it reads, so a shorter packet is refused before it runs.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/net/ByteArray.h"
#include "socketNetwork/ProtocolOnResult.h"
#include "socketNetwork/STURCT_NETWORK/STRUCT_PLAYER_CAR.h"
#include "socketNetwork/SocketShell.h"

namespace fw {
class RestoredValues;
}  // namespace fw

namespace fw::replies {

using Handler = ProtocolOnResult::Handler;

Handler login();                  // 1001
Handler changeAccount();          // 36
Handler noticeError();            // 1013
Handler unsubscribe();            // 1015
Handler duplicateLogin();         // 5002
Handler stageAchievement();       // 1004
Handler savePlayData();           // 1008
Handler saveGameOver();           // 1014
Handler developerPayload();       // 1019
Handler payment();                // 1021
Handler playerData();             // 1010
Handler buyItem();                // 1002
Handler mailBox();                // 1011
Handler getAttached();            // 1012
Handler stageRankReply();         // 1003
Handler stageRankDetail();        // 1017
Handler eventInfoReply();         // 1025
Handler eventResultReply();       // 1026
Handler registerCoupon();         // 1024
Handler nominationFriendReply();  // 1022
// The upload and gift confirmations: 1006, 1007, 1023.
std::vector<std::pair<int32_t, Handler>> uploadConfirmations();
// The confirmations that are only logged: 1009, 1016, 1018, 1020.
std::vector<std::pair<int32_t, Handler>> logOnly();

// Every handler above by its message number.
std::vector<std::pair<int32_t, Handler>> all();

// The token of a Login or ChangeAccount reply (the packet stands at it): the 48 raw bytes into
// LevelMgr.g_token, the half-read text into g_tokenString, stored; the time stamp after it is skipped.
void takeLoginToken(engine::ByteArray& packet);

// The game-server client's screen hooks; an empty shell while there is no client.
const SocketShell& shell();

// One 14-byte car row of a reply.
STRUCT_PLAYER_CAR readCarRow(engine::ByteArray& packet);

// The wallet's coins, the five key slots and the extra keys that the player record and the
// purchase reply send, checked as the record checks them: coins and extra keys at least 0, a slot
// value that is no key keeps the slot's. The slots come first, in order; returns the keys held.
int32_t readKeySlots(engine::ByteArray& packet, RestoredValues& range);

// Car slots 0-12 of the player record or the purchase reply, checked as the record checks them:
// an id the catalogue does not know as a car keeps the slot's id, the level lies within the level
// table, the experience within what the level asks, a held car's model is its catalogue record's
// and its enchant one an upgrade can reach. The record writes every row (an empty one empties the
// slot) with the experience it needs; the purchase reply only empties a slot for an empty row and
// keeps the local experience needed.
enum class CarRows { PlayerRecord, Purchase };
void readCarRows(engine::ByteArray& packet, CarRows kind, RestoredValues& range);

}  // namespace fw::replies
