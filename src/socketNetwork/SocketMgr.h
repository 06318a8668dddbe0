// The one game-server client: the send stack that callers fill without waiting, the connection
// opened on demand, the per-frame dispatcher and receive step, the idle close and the reconnect ticker.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/display/Event.h"
#include "engine/display/EventDispatcher.h"
#include "engine/net/ByteArray.h"
#include "engine/net/TcpSocket.h"
#include "socketNetwork/ProtocolOnResult.h"
#include "socketNetwork/STURCT_NETWORK/STRUCT_SENDQUEUE.h"
#include "socketNetwork/SocketShell.h"
#include "struct/STRUCT_ITEM_LIST.h"

namespace fw {

// Its frame handlers listen on the host's frame event; as a listener owner they go with it.
class SocketMgr : public engine::ListenerOwner {
 public:
  static constexpr int32_t PACKET_HEADER_SIZE = 4;
  static constexpr int32_t KEEP_ALIVE_TIME = 3700;
  static constexpr int32_t MAX_SEND_QUEUE_SIZE = 100;
  // The game server's address: the run's --server setting, else the build setting.
  static std::string SERVER_IP();
  static int32_t SERVER_PORT();

  // A request builder: writes one packet from the game state of the moment (with `m_object` set
  // to the entry's data) through readyToSend / newPacket / sendPacket.
  using Builder = std::function<void(SocketMgr&)>;

  // What the link needs of the screens, filled by Game at start-up (SocketShell.h).
  using Shell = SocketShell;

  // Builds the client, attaches the dispatcher to `host`'s frame event for good and registers
  // it as Assets.g_pSocketMgr. `host` is the root object (Game).
  static std::shared_ptr<SocketMgr> create(const std::shared_ptr<engine::EventDispatcher>& host);
  explicit SocketMgr(const std::shared_ptr<engine::EventDispatcher>& host);
  ~SocketMgr();
  SocketMgr(const SocketMgr&) = delete;
  SocketMgr& operator=(const SocketMgr&) = delete;

  // Pushes one request; the newest entry goes out first. A full stack logs "max queue".
  void InputQueue(int32_t protocolNum, SocketData data = nullptr);
  // Stores the address (when `port` is not 0) and lets a running reconnect ticker try at once.
  // Opens no connection.
  void connect(const std::string& ip = "0", int32_t port = 0);
  void updateSendTimer();
  void checkRestartGame();
  void checkReconnectLogin();
  void reconnect();
  void init();
  static SocketData clone(const SocketData& source) { return source; }

  // ---- Run booking ----
  // Books a finished run (1: the stage was cleared; anything else: the car was destroyed or the
  // run was left): bank, stage level, frontier, stars, endless rank, wallet, reward car, one
  // SaveGameOver on the stack, then the menus come back and the profile is saved.
  void SendGameOver(int32_t isBossClear);
  // Stars of a cleared stage: 3 with no coin lost, 2 with up to 3 lost, else 1.
  static int32_t starsForLostCoins(int32_t lost);
  // The endless stage's rank for a wave counter; a counter already put back after the last wave
  // counts as that wave (240).
  static int32_t endlessRank(int32_t waveCounter);

  // ---- Request builders: each writes its message from the state of the moment it runs ----
  // Account messages.
  void SendLogin();
  void sendChangeAccount();
  // Withdraws the account named by the entry's data object `QID` (bound when the withdrawal was
  // queued), else by Assets.QID as it stands now.
  void sendUnsubscribe();
  void sendChangeProfile();
  // Writes the 4-byte keep-alive when logged in and KEEP_ALIVE_TIME has passed since the last one.
  void SendKeepAlive();
  // Save messages: the wallet and loadout, keys, cars, crew, pets, guns.
  void SendPlayerData();
  void SendKeyData();
  void SendCarData();
  void SendMainDriverData();
  void SendAssistDriverData();
  void SendPetData();
  void SendItemData();
  void SendSaveUsedItemData();
  void SendGameAllData();
  // The run record of SocketData: curStage, achievement, gainCoin, number, level, stroageGold.
  void SendSaveGameOver();
  void sendHistoryOfDiamond();
  // The server's stage progress, page `pageNum` of the data object (0 without one).
  void sendStageAchievement();
  // Mailbox, rankings, events, coupons, uploads and purchases (fields of the data object).
  void sendMailBox();
  void sendGetAttached();
  void SendStageRank();
  void sendStageRankDetail();
  // Without a data object: the last cleared stage and quantity 1.
  void sendStageRoulette();
  void sendEventInfo();
  void sendEventResult();
  void sendNominationFriend();
  // PresentKey and the two payments send nothing without a data object.
  void sendPresentKey();
  void sendRegisterCoupon();
  void SendFriendList();
  void SendSchoolList();
  void sendDeveloperPlayload();
  void SendPayment();
  void SendPaymentIOS();
  // Opens a reward box of that kind through the gacha rules, with its result pop-up; sends nothing.
  static void sendOpenRewardBox(int32_t openBoxIdx = 0);

  // ---- The purchase grant ----
  // Applies one purchase of a catalogue item: takes its price (coins, else diamonds less the
  // invitation bonus; a money item was paid in the store), grants it by kind, queues the save
  // messages, plays "buyOk", refreshes the bar and the shop, closes the purchase window and saves.
  // False, with nothing changed, when the item is unknown, has no price, cannot be paid, or is a
  // car or pet for which no slot is free (checked before anything is paid).
  bool SendBuyItem(int32_t itemID);
  // The diamonds a pack of `coinUp` grants during the holiday sale; 0 for an amount not in the table.
  static int32_t holidayDiamonds(int32_t coinUp);
  // A diamond price less the invitation bonus, never below 0.
  static int32_t diamondPrice(const STRUCT_ITEM_LIST& item);

  // The PlayerData connect step, also run directly by ProtocolOnResult.onCom.
  void connectSendGameAllData(const SocketData& data = nullptr);

  // ---- Frame handlers (on the host's frame event) ----
  void SendingProcess();
  void frameSocketProcess();
  void frameOnConnect();

  // Appends received bytes to the receive buffer and hands the whole packets it now holds to the
  // reply dispatcher, in order of arrival (the receive step's reading half), at most a frame's
  // budget of them: MOST_REPLIES_A_FRAME, and no more once REPLY_BUDGET_MS of real time have gone
  // on them (the first always runs). The rest wait in the buffer for the next frame, which hands
  // them on before it reads the socket again; the socket itself hands on at most its read budget.
  // So one frame's work stays bounded whatever the server sends.
  void receiveBytes(std::span<const uint8_t> bytes);
  static constexpr int32_t MOST_REPLIES_A_FRAME = 64;
  static constexpr double REPLY_BUDGET_MS = 4;
  // What a dispatched reply does to the awaited-reply state.
  void applySendState(ProtocolOnResult::SendStateRule rule);

  // ---- Socket events ----
  void completeConnect();
  void closeSocket();
  void connectError();
  void onCompleteConnect(engine::Event& event);

  // ---- For the builders ----
  // The builder of a routed message; numbers without a route keep none.
  void setBuilder(int32_t protocolNum, Builder builder);
  // The common first steps: logs "isSendState:" when a reply is already awaited (and goes on);
  // false while the socket is not connected.
  bool readyToSend();
  // A fresh packet holding the client header of `protocolNum`; the size is set by sendPacket.
  engine::ByteArray newPacket(int32_t protocolNum) const;
  // The login token as a text field of MAX_TOKEN units.
  void writeToken(engine::ByteArray& packet) const;
  // Sets the size field to the packet's length, raises isSendState, stamps the send time, writes
  // the packet in one write and flushes.
  void sendPacket(engine::ByteArray& packet);

  // ---- State (names as the rest of the game reads them) ----
  std::unique_ptr<engine::TcpSocket> m_socket;
  engine::ByteArray m_savePacket;
  engine::ByteArray m_copyPacket;
  bool isLoginComplete = false;
  int32_t keepAliveSendDelayTime = 0;
  int32_t connectTryTime = 0;
  std::string m_ip;
  int32_t m_port = 0;
  bool isReconnect = false;
  int32_t m_reconeectCnt = 0;
  bool isConnectedLoginLoop = false;
  int32_t socketSendTimer = 0;
  bool isSendState = false;
  int32_t queueIdx = 0;
  SocketData m_object;
  std::array<STRUCT_SENDQUEUE, MAX_SEND_QUEUE_SIZE> sendingQueue;
  // A withdrawal the player confirmed has gone out and waits for its answer; only then does an
  // Unsubscribe reply wipe the local stores.
  bool withdrawalAsked = false;
  // Whole packets are left in the receive buffer for the next frame.
  bool repliesWaiting = false;

  Shell shell;

 private:
  struct Waiting {
    int32_t protocolNum = 0;
    SocketData data;
  };

  // The connect step shared by every route: write at once when connected, else wait for the
  // connection and ask for one.
  void connectStep(int32_t protocolNum, SocketData data);
  void attachReceive();
  void detachReceive();
  // Empties the receive buffer, held-back replies included.
  void dropReceived();
  static int32_t now();

  std::weak_ptr<engine::EventDispatcher> host_;
  std::shared_ptr<engine::EventDispatcher> dispatcher_;
  std::vector<Builder> builders_;
  std::vector<Waiting> waiting_;
};

}  // namespace fw
