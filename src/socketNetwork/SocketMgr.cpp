#include "socketNetwork/SocketMgr.h"

#include <algorithm>
#include <chrono>

#include "Assets.h"
#include "BuildSettings.h"
#include "LevelMgr.h"
#include "engine/sound/SoundChannel.h"
#include "engine/util/AppConfig.h"
#include "engine/util/Clock.h"
#include "log.h"
#include "socketNetwork/ProtocolOnResult.h"
#include "socketNetwork/SocketEvent.h"

namespace fw {

void SocketShell::logUnset(std::string_view name) {
  log("server link: no screen hook " + std::string(name) + " set; its effect is skipped");
}

namespace {

using P = ProtocolOnResult;

// Received packets larger than the largest message of the protocol (PaymentApple) are garbage.
constexpr int32_t kLargestPacket = 2234;
// The reconnect ticker tries once per this many milliseconds of the game clock.
constexpr int32_t kReconnectDelay = 5000;

struct Route {
  int32_t protocolNum;
  const char* step;  // the connect step's name, for its log line
};

// Every client message that the dispatcher sends, with its connect step.
constexpr Route kRoutes[] = {
    {P::PN_ApplicationBroker_Login, "connectSendLogin"},
    {P::PN_ApplicationBroker_StageRank, "connectSendStageRank"},
    {P::PN_ApplicationBroker_StageAchievement, "connectSendAchievement"},
    {P::PN_ApplicationBroker_SchoolList, "connectSchoolListData"},
    {P::PN_ApplicationBroker_FriendList, "connectSendFriendList"},
    {P::PN_ApplicationBroker_SavePlayData, "connectSendSavePlayerData"},
    {P::PN_ApplicationBroker_SaveKey, "connectSendKeyData"},
    {P::PN_ApplicationBroker_SaveCar, "connectSendCarData"},
    {P::PN_ApplicationBroker_SaveDriver, "connectSendMainDriverData"},
    {P::PN_ApplicationBroker_SaveAssist, "connectSendAssistDriverData"},
    {P::PN_ApplicationBroker_SavePet, "connectSendPetData"},
    {P::PN_ApplicationBroker_SaveItem, "connectSendItemData"},
    {P::PN_ApplicationBroker_PlayerData, "connectSendGameAllData"},
    {P::PN_ApplicationBroker_MailBox, "connectSendMailBox"},
    {P::PN_ApplicationBroker_GetAttached, "connectSendGetAttached"},
    {P::PN_ApplicationBroker_SaveGameOver, "connectSaveGameOverData"},
    {P::PN_ApplicationBroker_Unsubscribe, "connectSendUnsubscribe"},
    {P::PN_ApplicationBroker_ChangeProfile, "connectSendChangeProfile"},
    {P::PN_ApplicationBroker_StageRankDetail, "connectSendStageRankDetail"},
    {P::PN_ApplicationBroker_StageRoulette, "connectSendStageRoulette"},
    {P::PN_ApplicationBroker_DeveloperPayload, "connectSendDeveloperPlayload"},
    {P::PN_ApplicationBroker_HistoryOfDiamond, "connectSendHistoryOfDiamond"},
    {P::PN_ApplicationBroker_PaymentGoogle, "connectPayment"},
    {P::PN_ApplicationBroker_PaymentApple, "connectSendPaymentIOS"},
    {P::PN_ApplicationBroker_NominationFriend, "connectSendNominationFriend"},
    {P::PN_ApplicationBroker_PresentKey, "connectSendPresentKey"},
    {P::PN_ApplicationBroker_RegisterCoupon, "connectSendRegisterCoupon"},
    {P::PN_ApplicationBroker_EventInfo, "connectSendEventInfo"},
    {P::PN_ApplicationBroker_EventResult, "connectSendEventResult"},
    {P::PN_ApplicationBroker_ChangeAccount, "connectSendChangeAccount"},
};

const Route* findRoute(int32_t protocolNum) {
  for (const Route& r : kRoutes) {
    if (r.protocolNum == protocolNum) return &r;
  }
  return nullptr;
}

// Numbers the dispatcher drops without a word: markers and messages without a builder.
bool droppedSilently(int32_t protocolNum) {
  return protocolNum == P::PN_ApplicationBroker_Start || protocolNum == P::PN_ApplicationBroker_BuyItem ||
         protocolNum == P::PN_ApplicationBroker_EnterShop || protocolNum == P::PN_ApplicationBroker_KeepAlive;
}

// The builders written so far, by message number; a route without one logs and drops its entry.
SocketMgr::Builder defaultBuilder(int32_t protocolNum) {
  using Member = void (SocketMgr::*)();
  struct Entry {
    int32_t protocolNum;
    Member build;
  };
  static constexpr Entry kBuilders[] = {
      {P::PN_ApplicationBroker_Login, &SocketMgr::SendLogin},
      {P::PN_ApplicationBroker_ChangeAccount, &SocketMgr::sendChangeAccount},
      {P::PN_ApplicationBroker_Unsubscribe, &SocketMgr::sendUnsubscribe},
      {P::PN_ApplicationBroker_ChangeProfile, &SocketMgr::sendChangeProfile},
      {P::PN_ApplicationBroker_SavePlayData, &SocketMgr::SendPlayerData},
      {P::PN_ApplicationBroker_SaveKey, &SocketMgr::SendKeyData},
      {P::PN_ApplicationBroker_SaveCar, &SocketMgr::SendCarData},
      {P::PN_ApplicationBroker_SaveDriver, &SocketMgr::SendMainDriverData},
      {P::PN_ApplicationBroker_SaveAssist, &SocketMgr::SendAssistDriverData},
      {P::PN_ApplicationBroker_SavePet, &SocketMgr::SendPetData},
      {P::PN_ApplicationBroker_SaveItem, &SocketMgr::SendItemData},
      {P::PN_ApplicationBroker_PlayerData, &SocketMgr::SendGameAllData},
      {P::PN_ApplicationBroker_SaveGameOver, &SocketMgr::SendSaveGameOver},
      {P::PN_ApplicationBroker_HistoryOfDiamond, &SocketMgr::sendHistoryOfDiamond},
      {P::PN_ApplicationBroker_StageAchievement, &SocketMgr::sendStageAchievement},
      {P::PN_ApplicationBroker_MailBox, &SocketMgr::sendMailBox},
      {P::PN_ApplicationBroker_GetAttached, &SocketMgr::sendGetAttached},
      {P::PN_ApplicationBroker_StageRank, &SocketMgr::SendStageRank},
      {P::PN_ApplicationBroker_StageRankDetail, &SocketMgr::sendStageRankDetail},
      {P::PN_ApplicationBroker_StageRoulette, &SocketMgr::sendStageRoulette},
      {P::PN_ApplicationBroker_EventInfo, &SocketMgr::sendEventInfo},
      {P::PN_ApplicationBroker_EventResult, &SocketMgr::sendEventResult},
      {P::PN_ApplicationBroker_NominationFriend, &SocketMgr::sendNominationFriend},
      {P::PN_ApplicationBroker_PresentKey, &SocketMgr::sendPresentKey},
      {P::PN_ApplicationBroker_RegisterCoupon, &SocketMgr::sendRegisterCoupon},
      {P::PN_ApplicationBroker_FriendList, &SocketMgr::SendFriendList},
      {P::PN_ApplicationBroker_SchoolList, &SocketMgr::SendSchoolList},
      {P::PN_ApplicationBroker_DeveloperPayload, &SocketMgr::sendDeveloperPlayload},
      {P::PN_ApplicationBroker_PaymentGoogle, &SocketMgr::SendPayment},
      {P::PN_ApplicationBroker_PaymentApple, &SocketMgr::SendPaymentIOS},
  };
  for (const Entry& e : kBuilders) {
    if (e.protocolNum == protocolNum) return [build = e.build](SocketMgr& mgr) { (mgr.*build)(); };
  }
  return nullptr;
}

}  // namespace

std::string SocketMgr::SERVER_IP() {
  const auto& config = engine::AppConfig::instance();
  return config.serverHost.empty() ? std::string(buildSettings::serverHost) : config.serverHost;
}

int32_t SocketMgr::SERVER_PORT() {
  const auto& config = engine::AppConfig::instance();
  return config.serverPort != 0 ? config.serverPort : buildSettings::serverPort;
}

std::shared_ptr<SocketMgr> SocketMgr::create(const std::shared_ptr<engine::EventDispatcher>& host) {
  auto mgr = std::make_shared<SocketMgr>(host);
  Assets::g_pSocketMgr = mgr;
  return mgr;
}

SocketMgr::SocketMgr(const std::shared_ptr<engine::EventDispatcher>& host)
    : m_socket(std::make_unique<engine::TcpSocket>()),
      host_(host),
      dispatcher_(std::make_shared<engine::EventDispatcher>()),
      builders_(P::PN_ApplicationBroker_End) {
  waiting_.reserve(MAX_SEND_QUEUE_SIZE);
  for (const Route& r : kRoutes) builders_[r.protocolNum] = defaultBuilder(r.protocolNum);
  m_socket->onConnect = [this] { completeConnect(); };
  m_socket->onClose = [this] { closeSocket(); };
  m_socket->onError = [this] { connectError(); };
  dispatcher_->addEventListener(SocketEvent::CONNECT_COMPLETE, this, &SocketMgr::onCompleteConnect);
  if (host) host->addEventListener(engine::Event::ENTER_FRAME, this, &SocketMgr::SendingProcess);
}

// The host drops this object's frame handlers by itself once it is gone.
SocketMgr::~SocketMgr() = default;

int32_t SocketMgr::now() { return engine::Clock::instance().nowMsInt(); }

void SocketMgr::InputQueue(int32_t protocolNum, SocketData data) {
  if (MAX_SEND_QUEUE_SIZE <= queueIdx + 1) {
    log("max queue");
    return;
  }
  sendingQueue[queueIdx].protocolNum = protocolNum;
  sendingQueue[queueIdx].data = std::move(data);
  ++queueIdx;
}

void SocketMgr::connect(const std::string& ip, int32_t port) {
  if (port != 0) {
    m_ip = ip;
    m_port = port;
  }
  connectTryTime = now() - kReconnectDelay;
}

void SocketMgr::updateSendTimer() { socketSendTimer = now(); }

void SocketMgr::SendingProcess() {
  if (queueIdx == 0) return;
  if (isSendState) {
    log("send state is true.. ");
    return;
  }
  STRUCT_SENDQUEUE& top = sendingQueue[queueIdx - 1];
  const int32_t protocolNum = top.protocolNum;
  SocketData data = std::move(top.data);
  top.clear();
  --queueIdx;
  if (Assets::NOT_USE_SERVER) return;

  if (droppedSilently(protocolNum)) return;
  if (findRoute(protocolNum) == nullptr) {
    log("SendingProcess error!");
    return;
  }
  connectStep(protocolNum, std::move(data));
}

void SocketMgr::connectStep(int32_t protocolNum, SocketData data) {
  const Route* route = findRoute(protocolNum);
  if (!builders_[protocolNum]) {
    log("SendingProcess: no request builder yet", route->step);
    if (protocolNum == P::PN_ApplicationBroker_StageRank)
      Shell::call(shell.friendRankRequestLost, "friendRankRequestLost");
    return;
  }
  const bool connected = m_socket->connected();
  if (protocolNum == P::PN_ApplicationBroker_Login) log("connectSendLogin");
  if (protocolNum == P::PN_ApplicationBroker_SavePlayData) {
    log("connectSendPlayerData()", connected);
  } else {
    log("socket state:", connected);
  }
  if (protocolNum == P::PN_ApplicationBroker_PaymentApple) log("SendPaymentIOS socket:", connected);

  if (connected) {
    m_object = std::move(data);
    const Builder builder = builders_[protocolNum];
    builder(*this);
    return;
  }
  waiting_.push_back({protocolNum, std::move(data)});
  m_socket->connect(m_ip, m_port);
}

void SocketMgr::connectSendGameAllData(const SocketData& data) {
  connectStep(P::PN_ApplicationBroker_PlayerData, data);
}

void SocketMgr::setBuilder(int32_t protocolNum, Builder builder) {
  if (findRoute(protocolNum) == nullptr) {
    log("setBuilder: no route for", protocolNum);
    return;
  }
  builders_[protocolNum] = std::move(builder);
}

void SocketMgr::completeConnect() {
  log("connect success.");
  if (auto host = host_.lock()) {
    host->removeEventListener(engine::Event::ENTER_FRAME, this, &SocketMgr::frameOnConnect);
  }
  isReconnect = false;
  m_reconeectCnt = 0;
  attachReceive();
  // A new stream starts here; nothing of an earlier connection may be glued to it.
  dropReceived();
  LevelMgr::loadToken();

  std::vector<Waiting> sends;
  sends.swap(waiting_);
  for (Waiting& w : sends) {
    const Builder builder = builders_[w.protocolNum];
    m_object = std::move(w.data);
    if (builder) builder(*this);
  }
  sends.clear();
  if (waiting_.empty()) waiting_.swap(sends);  // keep the reserved capacity
}

void SocketMgr::closeSocket() {
  log("close socket ");
  isLoginComplete = false;
  isSendState = false;
  dropReceived();
  detachReceive();
}

void SocketMgr::connectError() {
  isLoginComplete = false;
  m_socket->close();
  dropReceived();
  log("connect error!");
}

void SocketMgr::onCompleteConnect(engine::Event&) {}

void SocketMgr::attachReceive() {
  if (auto host = host_.lock()) {
    host->addEventListener(engine::Event::ENTER_FRAME, this, &SocketMgr::frameSocketProcess);
  }
}

void SocketMgr::detachReceive() {
  if (auto host = host_.lock()) {
    host->removeEventListener(engine::Event::ENTER_FRAME, this, &SocketMgr::frameSocketProcess);
  }
}

void SocketMgr::frameSocketProcess() {
  if (now() - socketSendTimer > KEEP_ALIVE_TIME) {
    updateSendTimer();
    log("frameSocketProcessSock:", m_socket->connected());
    if (m_socket->connected()) m_socket->close();
    // A ranking page that was waiting for its answer will not get it; the list may ask again.
    if (isSendState) Shell::call(shell.friendRankRequestLost, "friendRankRequestLost");
    isSendState = false;
    dropReceived();
    return;
  }
  if (!m_socket->connected()) {
    log("frameSocketProcess:socket disconnect...");
    init();
    isSendState = false;
    dropReceived();
    detachReceive();
    return;
  }
  // Replies held back by the last frame's budget go first; the socket waits until they are done.
  if (repliesWaiting) {
    receiveBytes({});
    return;
  }
  if (m_socket->bytesAvailable() == 0) return;
  receiveBytes(m_socket->readAll());
}

void SocketMgr::receiveBytes(std::span<const uint8_t> bytes) {
  m_copyPacket.setPosition(m_copyPacket.length());
  m_copyPacket.writeBytes(bytes);
  // Packets are cut at a moving offset and the bytes behind the last one are moved to the front
  // once, at the end: moving the rest after every packet made a burst of small replies cost the
  // square of its length.
  size_t at = 0;
  repliesWaiting = false;
  int32_t handled = 0;
  const auto start = std::chrono::steady_clock::now();
  for (;;) {
    const size_t held = m_copyPacket.length();
    if (held - at < static_cast<size_t>(PACKET_HEADER_SIZE)) {
      log("data header size < 4 ...");
      break;
    }
    m_copyPacket.setPosition(at);
    const int32_t size = m_copyPacket.readShort();
    if (size < PACKET_HEADER_SIZE || size > kLargestPacket) {
      // A size that cannot frame a packet leaves no way to find the next one: give up the stream.
      log("bad packet size from the server, closing the connection", size);
      m_socket->close();
      dropReceived();
      isSendState = false;
      return;
    }
    if (static_cast<size_t>(size) > held - at) {
      log("data is low packet size ...");
      break;
    }
    if (handled == MOST_REPLIES_A_FRAME ||
        (handled > 0 && std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() >=
                            REPLY_BUDGET_MS)) {
      repliesWaiting = true;
      break;
    }
    ++handled;
    engine::ByteArray packet(m_copyPacket.data().data() + at, static_cast<size_t>(size));
    at += static_cast<size_t>(size);
    applySendState(ProtocolOnResult::onProcess(packet));
    // A handler that ended the connection has emptied the buffer; nothing of it is left to cut.
    if (m_copyPacket.length() != held) return;
  }
  if (at == 0) return;
  m_savePacket.clear();
  m_savePacket.writeBytes(m_copyPacket.data().subspan(at));
  m_copyPacket.clear();
  m_copyPacket.writeBytes(m_savePacket.data());
  m_savePacket.clear();
}

void SocketMgr::dropReceived() {
  m_copyPacket.clear();
  repliesWaiting = false;
}

void SocketMgr::applySendState(ProtocolOnResult::SendStateRule rule) {
  if (rule == ProtocolOnResult::SendStateRule::Leave) return;
  isSendState = false;
  if (rule == ProtocolOnResult::SendStateRule::ClearAndStamp) updateSendTimer();
}

void SocketMgr::init() {}

void SocketMgr::reconnect() {
  if (m_socket->connected() || isReconnect) return;
  log("call reconnect()....");
  isReconnect = true;
  if (auto host = host_.lock()) {
    host->addEventListener(engine::Event::ENTER_FRAME, this, &SocketMgr::frameOnConnect);
  }
  connectTryTime = now() - kReconnectDelay;
}

void SocketMgr::frameOnConnect() {
  if (now() - connectTryTime <= kReconnectDelay) return;
  connectTryTime = now();
  if (m_socket->connected()) return;
  log("reconnect try....");
  ++m_reconeectCnt;
  if (m_reconeectCnt > 3) {
    m_reconeectCnt = 0;
    isReconnect = false;
    if (auto host = host_.lock()) {
      host->removeEventListener(engine::Event::ENTER_FRAME, this, &SocketMgr::frameOnConnect);
    }
    Shell::call(shell.showConnectionLost, "showConnectionLost");
    return;
  }
  m_socket->connect(m_ip, m_port);
}

void SocketMgr::checkReconnectLogin() {
  LevelMgr::g_usingGameTicket = false;
  reconnect();
}

void SocketMgr::checkRestartGame() {
  LevelMgr::g_usingGameTicket = false;
  Assets::QID = "null";
  if (Assets::curScreen == 2) {
    Shell::call(shell.exitRun, "exitRun");
    return;
  }
  for (const auto* channel :
       {&Assets::soundCH, &Assets::soundCH2, &Assets::soundCH3, &Assets::soundCH4, &Assets::soundCH_Mapmusic}) {
    if (*channel) (*channel)->stop();
  }
  Shell::call(shell.rebuildTitle, "rebuildTitle");
  connect(m_ip, m_port);
}

bool SocketMgr::readyToSend() {
  if (isSendState) log("isSendState:", isSendState);
  return m_socket->connected();
}

engine::ByteArray SocketMgr::newPacket(int32_t protocolNum) const {
  engine::ByteArray packet;
  packet.writeShort(0);
  packet.writeShort(protocolNum);
  packet.writeShort(Assets::g_ProtocolVersion);
  return packet;
}

void SocketMgr::writeToken(engine::ByteArray& packet) const {
  packet.writeUtf16Field(LevelMgr::g_tokenString, P::MAX_TOKEN);
}

void SocketMgr::sendPacket(engine::ByteArray& packet) {
  const size_t end = packet.position();
  packet.setPosition(0);
  packet.writeShort(static_cast<int32_t>(packet.length()));
  packet.setPosition(end);
  isSendState = true;
  updateSendTimer();
  m_socket->write(packet.data());
  m_socket->flush();
}

// The dispatcher's one call into the client lives here, so that the dispatcher needs nothing of it.
void ProtocolOnResult::onCom() {
  if (Assets::g_pSocketMgr) Assets::g_pSocketMgr->connectSendGameAllData();
}

}  // namespace fw
