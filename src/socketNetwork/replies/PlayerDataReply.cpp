// PlayerData (1010): the whole player record as the server holds it, written over the local
// profile; then the stage progress pages are asked for, the profile saved and play entered.
#include <algorithm>
#include <climits>
#include <string>

#include "Assets.h"
#include "CarMgr.h"
#include "LevelMgr.h"
#include "LocalSaveMgr.h"
#include "RestoredValues.h"
#include "StageMgr.h"
#include "gachaMgr.h"
#include "log.h"
#include "objects/DriverStat/DriverStatMgr.h"
#include "objects/PatStat/PatStatMgr.h"
#include "objects/PlayerCar/Car1.h"
#include "objects/PlayerCar/CommonChar.h"
#include "socketNetwork/LoginMgr.h"
#include "socketNetwork/SocketMgr.h"
#include "socketNetwork/replies/Replies.h"

namespace fw::replies {
namespace {

using P = ProtocolOnResult;

// A crew row into the inventory slot it names; a row without an id changes nothing, a slot the
// inventory does not have is logged and left out, and an id that names no crew member of the
// inventory's kind leaves the slot as it was.
void putCrew(std::vector<STRUCT_DRIVER_STAT>& slots, int32_t id, int32_t idx, int32_t kind, int32_t enchant,
             const char* inventory, int32_t itemKind, RestoredValues& range) {
  if (id == 0) return;
  if (idx < 0 || idx >= static_cast<int32_t>(slots.size())) {
    log(std::string("player record: ") + inventory + " slot " + std::to_string(idx) + " for item " +
        std::to_string(id) + " is outside the " + std::to_string(slots.size()) + " slots; row ignored");
    return;
  }
  STRUCT_DRIVER_STAT& slot = slots[static_cast<size_t>(idx)];
  if (range.id(std::string(inventory) + " slot " + std::to_string(idx) + " id", id, itemKind, slot.id) != id) return;
  slot.id = id;
  slot.idx = idx;
  slot.driverType = kind;
  slot.enchant = enchant;
}

void readCrew(engine::ByteArray& packet, std::vector<STRUCT_DRIVER_STAT>& slots, const char* inventory,
              int32_t itemKind, RestoredValues& range) {
  for (int32_t row = 0; row < P::MAX_MAINDRIVER; ++row) {
    const int32_t id = packet.readInt();
    const int32_t idx = packet.readShort();
    const int32_t kind = packet.readShort();
    const int32_t enchant =
        range(std::string(inventory) + " enchant", packet.readShort(), 0, CarMgr::MAX_ITEM_ENCHANT_LV);
    putCrew(slots, id, idx, kind, enchant, inventory, itemKind, range);
  }
}

void run(engine::ByteArray& packet, int32_t result) {
  if (result != P::Success) {
    log("player record result", result, "end of player record");
    return;
  }
  const int32_t playerId = packet.readInt();
  const std::string nick = P::readUtf16Text(packet, P::MAX_NICK);
  log("player record", playerId, nick);
  RestoredValues range("player record");

  LevelMgr::g_CashMoney = range("coins", packet.readInt(), 0, INT32_MAX);
  LevelMgr::g_Diamond = range("diamonds", packet.readInt(), 0, INT32_MAX);
  // The current stage may be the endless one; the frontier stops one past the last bank stage.
  StageMgr::g_CurStageIdx =
      range("current stage", packet.readShort(), 0, std::max(StageMgr::g_LastStage, StageMgr::EVENT_STAGE_NUM));
  StageMgr::g_LastMonCreateLevel = range("last stage", packet.readShort(), 0, StageMgr::g_LastStage + 1);
  // The current car, driver, assistant and pet must be ones the catalogue knows.
  CarMgr::g_curCarID = range.id("current car", packet.readInt(), gachaMgr::car, CarMgr::g_curCarID);
  LevelMgr::g_curMainDriverID =
      range.id("current driver", packet.readInt(), gachaMgr::driver, LevelMgr::g_curMainDriverID);
  LevelMgr::g_curAsistCharID =
      range.id("current assistant", packet.readInt(), gachaMgr::assist, LevelMgr::g_curAsistCharID);
  PatStatMgr::g_curPatID = range.id("current pet", packet.readInt(), gachaMgr::pet, PatStatMgr::g_curPatID);
  DriverStatMgr::g_haveAutoDrive = range("auto-drive owned", packet.readShort(), 0, 1);
  SocketShell::call(shell().setCreditedInvitations, "setCreditedInvitations",
                    range("invitations credited", packet.readShort(), 0, INT32_MAX));
  LevelMgr::m_tutorialClearState = range("tutorial state", packet.readShort(), 0, 1);
  LevelMgr::m_FristLoginState = LevelMgr::m_tutorialClearState;

  // Locks open up to the last opened lock and up to the last unlocked stage; none closes.
  StageMgr::g_lastedLockOpenStage = range("last opened lock", packet.readShort(), 0, StageMgr::g_LastStage + 1);
  for (const auto& lock : StageMgr::vec_stageLock) {
    if (lock->stage <= StageMgr::g_lastedLockOpenStage || lock->stage <= StageMgr::g_LastMonCreateLevel) {
      lock->isClear = 1;
    }
  }

  // The free-key count is not recounted here.
  (void)readKeySlots(packet, range);

  // Car slots 0-12, empty rows included; the last slot holding the current car becomes current.
  readCarRows(packet, CarRows::PlayerRecord, range);

  readCrew(packet, DriverStatMgr::g_arrMainDriverCharID, "main driver", gachaMgr::driver, range);
  readCrew(packet, DriverStatMgr::g_arrAssistDriverCharID, "assistant", gachaMgr::assist, range);

  for (int32_t row = 0; row < P::MAX_PET; ++row) {
    const int32_t id = packet.readInt();
    const int32_t idx = packet.readShort();
    const int32_t enchant = range("pet enchant", packet.readShort(), 0, PatStatMgr::MAX_PET_LEVEL);
    if (id == 0) continue;
    auto& pets = PatStatMgr::g_vecPetInvenID;
    if (idx < 0 || idx >= static_cast<int32_t>(pets.size())) {
      log("player record: pet slot " + std::to_string(idx) + " for item " + std::to_string(id) + " is outside the " +
          std::to_string(pets.size()) + " slots; row ignored");
      continue;
    }
    // A pet the catalogue does not know leaves its slot as it was.
    STRUCT_PAT_STAT& pet = pets[static_cast<size_t>(idx)];
    if (range.id("pet slot " + std::to_string(idx) + " id", id, gachaMgr::pet, pet.id) == id)
      pet = STRUCT_PAT_STAT{enchant, idx, id};
  }

  int32_t levels[4] = {};
  for (int32_t row = 0; row < P::MAX_ITEM; ++row) {
    (void)packet.readInt();  // the item number: rows 0-3 are the four guns in their order
    const int32_t level = packet.readShort();
    if (row < 4) levels[row] = range("gun level", level, 0, CommonChar::MAX_GUN_STAT);
  }
  if (CommonChar* guns = CarMgr::curCommonCarData.get()) {
    guns->price_CurLevel_PistolGun = levels[0];
    guns->price_CurLevel_Granade = levels[1];
    guns->price_CurLevel_ShotGun = levels[2];
    guns->price_CurLevel_MachineGun = levels[3];
  }
  StageMgr::g_isDiamondBankStage = packet.readShort() == 1;
  range.report();

  // The stars and diamonds follow through the progress pages (20 stages a page).
  if (const auto& mgr = Assets::g_pSocketMgr) {
    for (int32_t page = 0; page <= StageMgr::g_LastMonCreateLevel / P::STAGEINPAGE; ++page) {
      mgr->InputQueue(P::PN_ApplicationBroker_StageAchievement, SocketData{{"pageNum", page}});
    }
  }
  LoginMgr::loginProcessLevel = 6;
  LocalSaveMgr::saveAllData();
  SocketShell::call(shell().enterPlayFromTitle, "enterPlayFromTitle");
  log("end of player record", result);
}

}  // namespace

Handler playerData() { return P::bySuccess(644, run); }

}  // namespace fw::replies
