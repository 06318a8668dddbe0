// The request builders of the account and save messages: each writes one fixed-size packet from
// the game state at the moment it runs (a request that waited on the send stack sends the newest
// state), through the common steps readyToSend / newPacket / sendPacket.
#include <string>

#include "Assets.h"
#include "CarMgr.h"
#include "FriendMgr/FriendListMgr.h"
#include "LevelMgr.h"
#include "StageMgr.h"
#include "engine/store/LocalStore.h"
#include "engine/util/Clock.h"
#include "engine/util/SecureRandom.h"
#include "engine/util/Text.h"
#include "gachaMgr.h"
#include "log.h"
#include "objects/DriverStat/DriverStatMgr.h"
#include "objects/PatStat/PatStatMgr.h"
#include "objects/PlayerCar/Car1.h"
#include "objects/PlayerCar/CommonChar.h"
#include "socketNetwork/ProtocolOnResult.h"
#include "socketNetwork/RequestWriting.h"
#include "socketNetwork/SocketMgr.h"

namespace fw {
namespace {

using P = ProtocolOnResult;
using request::dataInt;
using request::sendWithToken;

// The first `units` UTF-16 units of a text, never half of a character outside the basic plane.
std::string cutToUnits(const std::string& text, size_t units) {
  std::u16string u = engine::text::utf8ToUtf16(text);
  if (u.size() <= units) return text;
  u.resize(units);
  if (!u.empty() && u.back() >= 0xD800 && u.back() < 0xDC00) u.pop_back();
  return engine::text::utf16ToUtf8(u);
}

// A device id: two draws of [0, 1) x 99999 cut to whole numbers, written one after the other. The
// draws come from the system's secure source, so no seed of the game's chance chooses an id.
std::string newDeviceId() {
  const auto first = static_cast<int32_t>(engine::secure::unit() * 99999);
  const auto second = static_cast<int32_t>(engine::secure::unit() * 99999);
  return std::to_string(first) + std::to_string(second);
}

// One car of the roster as a 14-byte row; an absent car is a row of zeros.
void writeCarRow(engine::ByteArray& p, const Car1* car) {
  p.writeInt(car ? car->carID : 0);
  p.writeShort(car ? car->carIdx : 0);
  p.writeShort(car ? car->curCarLevel : 0);
  p.writeShort(car ? car->inLevelUpEXP : 0);
  p.writeShort(car ? car->nextCarLevelExp : 0);
  p.writeShort(car ? car->enchant : 0);
}

// Purse, stage reached and the current line-up (car, driver, assistant, pet, auto-drive), in the
// order both save messages carry them.
void writePlayerState(engine::ByteArray& p, int32_t stage) {
  p.writeInt(LevelMgr::g_CashMoney);
  p.writeInt(LevelMgr::g_Diamond);
  p.writeShort(stage);
  p.writeShort(StageMgr::g_LastMonCreateLevel);
  p.writeInt(CarMgr::g_curCarID);
  p.writeInt(LevelMgr::g_curMainDriverID);
  p.writeInt(LevelMgr::g_curAsistCharID);
  p.writeInt(PatStatMgr::g_curPatID);
  p.writeShort(DriverStatMgr::g_haveAutoDrive);
}

const Car1* rosterSlot(int32_t slot) {
  if (slot < 0 || slot >= static_cast<int32_t>(CarMgr::vecCars.size())) return nullptr;
  return CarMgr::vecCars[static_cast<size_t>(slot)].get();
}

// Ten 10-byte crew rows: the inventory's slots in order, then rows of zeros.
void writeCrewRows(engine::ByteArray& p, const std::vector<STRUCT_DRIVER_STAT>& slots, int32_t kind) {
  for (int32_t row = 0; row < P::MAX_MAINDRIVER; ++row) {
    if (row < static_cast<int32_t>(slots.size())) {
      const STRUCT_DRIVER_STAT& s = slots[static_cast<size_t>(row)];
      p.writeInt(s.id);
      p.writeShort(s.idx);
      p.writeShort(kind);
      p.writeShort(s.enchant);
    } else {
      p.writeInt(0);
      p.writeShort(0);
      p.writeShort(0);
      p.writeShort(0);
    }
  }
}

}  // namespace

// ---- Account messages ----

void SocketMgr::SendLogin() {
  if (!readyToSend()) return;
  if (Assets::QID == "null") {
    auto store = engine::LocalStore::open(LevelMgr::saveID);
    const std::optional<std::string> stored = store.getText("saveid");
    if (stored && !stored->empty()) {
      LevelMgr::saveid = stored;
      LevelMgr::g_UDID = *stored;
    } else {
      FriendListMgr::g_MyProfile.name = "test2computer";
      LevelMgr::g_UDID = newDeviceId();
      store.setText("saveid", LevelMgr::g_UDID);
      store.flush();
    }
  }
  // Every Login keeps the id it sends, so a later Login without an account id sends it again.
  auto store = engine::LocalStore::open(LevelMgr::saveID);
  store.setText("saveid", LevelMgr::g_UDID);
  store.flush();
  LevelMgr::g_UDID = cutToUnits(LevelMgr::g_UDID, P::MAX_QUID);

  engine::ByteArray p = newPacket(P::PN_ApplicationBroker_Login);
  p.writeUtf16Field(LevelMgr::g_UDID, P::MAX_QUID);
  p.writeUtf16Field(Assets::DeviceToken, P::MAX_DEVICETOKEN);
  p.writeShort(Assets::g_PlatformType);
  sendPacket(p);
}

void SocketMgr::sendChangeAccount() {
  if (!readyToSend()) return;
  LevelMgr::g_guestUDID = cutToUnits(LevelMgr::g_guestUDID, P::MAX_QUID);
  LevelMgr::g_UDID = cutToUnits(LevelMgr::g_UDID, P::MAX_QUID);
  engine::ByteArray p = newPacket(P::PN_ApplicationBroker_ChangeAccount);
  p.writeUtf16Field(LevelMgr::g_guestUDID, P::MAX_QUID);
  p.writeUtf16Field(LevelMgr::g_UDID, P::MAX_QUID);
  p.writeUtf16Field(Assets::DeviceToken, P::MAX_DEVICETOKEN);
  p.writeShort(Assets::g_PlatformType);
  writeToken(p);  // last in this message
  sendPacket(p);
}

void SocketMgr::sendUnsubscribe() {
  // A guest's withdrawal resets Assets.QID before this runs, so the id is taken from the entry
  // when the withdrawal bound it there.
  std::string account = Assets::QID;
  if (m_object.is_object()) {
    const auto it = m_object.find("QID");
    if (it != m_object.end() && it->is_string()) account = it->get<std::string>();
  }
  sendWithToken(*this, P::PN_ApplicationBroker_Unsubscribe, [&](engine::ByteArray& p) {
    p.writeUtf16Field(account, P::MAX_QUID);
    withdrawalAsked = true;
  });
}

void SocketMgr::sendChangeProfile() {
  sendWithToken(*this, P::PN_ApplicationBroker_ChangeProfile, [&](engine::ByteArray& p) {
    p.writeUtf16Field(FriendListMgr::g_MyProfile.thImage, P::MAX_THIMAGE);
    p.writeUtf16Field(FriendListMgr::g_MyProfile.name, P::MAX_NICK);
  });
}

void SocketMgr::SendKeepAlive() {
  if (!m_socket->connected() || !isLoginComplete) return;
  const int32_t t = engine::Clock::instance().nowMsInt();
  if (t - keepAliveSendDelayTime <= KEEP_ALIVE_TIME) return;
  keepAliveSendDelayTime = t;
  engine::ByteArray p;
  p.writeShort(4);
  p.writeShort(P::PN_ApplicationBroker_KeepAlive);
  // Neither a reply is awaited nor the send time stamped: the keep-alive is not a request.
  m_socket->write(p.data());
  m_socket->flush();
}

// ---- Save messages ----

void SocketMgr::SendPlayerData() {
  sendWithToken(*this, P::PN_ApplicationBroker_SavePlayData, [&](engine::ByteArray& p) {
    p.writeInt(0);
    p.writeUtf16Field("testnick", P::MAX_NICK);
    writePlayerState(p, StageMgr::g_CurStageIdx);
    p.writeShort(Shell::call(shell.creditedInvitations, "creditedInvitations"));
    p.writeShort(LevelMgr::m_tutorialClearState);
    p.writeShort(StageMgr::getLastedOpenUnlockStage());
  });
}

void SocketMgr::SendKeyData() {
  sendWithToken(*this, P::PN_ApplicationBroker_SaveKey, [&](engine::ByteArray& p) {
    for (int32_t i = 0; i < P::MAX_KEY; ++i) {
      p.writeShort(i < static_cast<int32_t>(LevelMgr::g_vecCarKey.size()) ? LevelMgr::g_vecCarKey[i] : 0);
    }
    p.writeShort(LevelMgr::g_extraKeyCnt);
  });
}

void SocketMgr::SendCarData() {
  sendWithToken(*this, P::PN_ApplicationBroker_SaveCar, [&](engine::ByteArray& p) {
    for (int32_t slot = 0; slot < P::MAX_CAR; ++slot) writeCarRow(p, rosterSlot(slot));
  });
}

void SocketMgr::SendMainDriverData() {
  sendWithToken(*this, P::PN_ApplicationBroker_SaveDriver,
                [&](engine::ByteArray& p) { writeCrewRows(p, DriverStatMgr::g_arrMainDriverCharID, P::driver); });
}

void SocketMgr::SendAssistDriverData() {
  sendWithToken(*this, P::PN_ApplicationBroker_SaveAssist,
                [&](engine::ByteArray& p) { writeCrewRows(p, DriverStatMgr::g_arrAssistDriverCharID, P::assist); });
}

void SocketMgr::SendPetData() {
  sendWithToken(*this, P::PN_ApplicationBroker_SavePet, [&](engine::ByteArray& p) {
    const auto& pets = PatStatMgr::g_vecPetInvenID;
    for (int32_t slot = 0; slot < P::MAX_PET; ++slot) {
      const bool has = slot < static_cast<int32_t>(pets.size());
      p.writeInt(has ? pets[slot].id : 0);
      p.writeShort(has ? pets[slot].idx : 0);
      p.writeShort(has ? pets[slot].enchant : 0);
    }
  });
}

void SocketMgr::SendItemData() {
  sendWithToken(*this, P::PN_ApplicationBroker_SaveItem, [&](engine::ByteArray& p) {
    const CommonChar* guns = CarMgr::curCommonCarData.get();
    const int32_t levels[] = {
        guns ? guns->price_CurLevel_PistolGun : 0,
        guns ? guns->price_CurLevel_Granade : 0,
        guns ? guns->price_CurLevel_ShotGun : 0,
        guns ? guns->price_CurLevel_MachineGun : 0,
    };
    for (int32_t row = 0; row < P::MAX_ITEM; ++row) {
      p.writeInt(row < 4 ? row + 1 : 0);
      p.writeShort(row < 4 ? levels[row] : 0);
    }
  });
}

void SocketMgr::SendSaveUsedItemData() {
  sendWithToken(*this, P::PN_ApplicationBroker_SaveUsedItemData, [&](engine::ByteArray& p) {
    for (int i = 0; i < 7; ++i) p.writeInt(0);
  });
}

void SocketMgr::SendGameAllData() {
  sendWithToken(*this, P::PN_ApplicationBroker_PlayerData, [](engine::ByteArray&) {});  // the token alone
}

void SocketMgr::SendSaveGameOver() {
  const SocketData& run = m_object;
  const int32_t achievement = dataInt(run, "achievement", 0);
  sendWithToken(*this, P::PN_ApplicationBroker_SaveGameOver, [&](engine::ByteArray& p) {
    writePlayerState(p, dataInt(run, "curStage", StageMgr::g_CurStageIdx));
    p.writeShort(LevelMgr::m_tutorialClearState);
    // The current car's row; zeros when no roster slot holds the current car.
    writeCarRow(p, rosterSlot(CarMgr::getCurCarIndex()));
    p.writeInt(LevelMgr::g_curStageSumClearLapTime);
    p.writeShort(LevelMgr::g_curStageSumClearLapTime == 0 ? 0 : achievement);
    p.writeInt(dataInt(run, "gainCoin", 0));
    p.writeShort(dataInt(run, "number", 0));
    p.writeShort(dataInt(run, "level", 0));
    p.writeInt(dataInt(run, "stroageGold", 0));
    p.writeShort(achievement);
    p.writeShort(0);
  });
}

void SocketMgr::sendHistoryOfDiamond() {
  sendWithToken(*this, P::PN_ApplicationBroker_HistoryOfDiamond, [&](engine::ByteArray& p) {
    const auto& taken = StageMgr::g_stageGetDiamond;
    for (int32_t stage = 0; stage < P::MAX_STAGE; ++stage) {
      p.writeShort(stage < static_cast<int32_t>(taken.size()) ? taken[stage] : 0);
    }
  });
}

void SocketMgr::sendOpenRewardBox(int32_t openBoxIdx) { gachaMgr::openGacha(openBoxIdx); }

void SocketMgr::sendStageAchievement() {
  sendWithToken(*this, P::PN_ApplicationBroker_StageAchievement,
                [&](engine::ByteArray& p) { p.writeShort(dataInt(m_object, "pageNum", 0)); });
}

}  // namespace fw
