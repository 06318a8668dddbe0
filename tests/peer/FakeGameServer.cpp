/*
 * Serves test clients over loopback TCP on the caller's thread, with progress made by calling
 * pump(). Each pump accepts sockets, cuts the received bytes into packets by their size field, and
 * passes each packet to handle(), which checks and records it and picks an answer from a scripted
 * responder, the held mail or defaultAnswer(). schedule() turns the answer into timed writes on
 * that connection, and pump() sends those that have come due. start() must succeed first, since
 * pump() does nothing without a listening socket. Scripts, mail and counters belong to the server,
 * so they outlive a client's connection.
 */
#include "peer/FakeGameServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <deque>
#include <sstream>
#include <string>

#include "peer/PeerFields.h"
#include "peer/PeerLayouts.h"

namespace peer {

// State of one accepted client. `in` keeps an incomplete packet between pumps, and an fd of -1
// marks an entry that is closed and about to be removed.
struct FakeGameServer::Connection {
  int fd = -1;
  Bytes in;
  struct Due {
    // Absolute time on the now() scale, not a delay.
    double atMs;
    Bytes bytes;
  };
  std::deque<Due> out;
  double lastScheduledMs = 0;
  bool closing = false;  // close once what is due has gone out
  Bytes unsent;          // due bytes the socket did not take yet; they go first on the next pump
};

namespace {

// Reads the flags first so that the others stay set. Without O_NONBLOCK the accept loop would
// block once the queue is empty.
void setNonBlocking(int fd) { ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK); }

sockaddr_in loopback(int port) {
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons(static_cast<uint16_t>(port));
  return a;
}

// The kind that each save message answers with in the save confirmation.
int32_t savedKind(int32_t request) {
  // The kinds do not follow the request order (10 gives 7, 13 gives 2), so they cannot be computed
  // from the number.
  switch (request) {
    case 9:
      return 1;
    case 10:
      return 7;
    case 11:
      return 3;
    case 12:
      return 4;
    case 13:
      return 2;
    case 14:
      return 5;
    case 15:
      return 6;
    default:
      return 0;
  }
}

}  // namespace

FakeGameServer::FakeGameServer(ClockMs nowMs) : nowMs_(std::move(nowMs)) {}

FakeGameServer::~FakeGameServer() {
  // Entries closed earlier have already left the list, so each descriptor here is still open.
  for (auto& c : connections_) ::close(c->fd);
  if (plugFd_ >= 0) ::close(plugFd_);
  if (listenFd_ >= 0) ::close(listenFd_);
}

double FakeGameServer::now() const {
  // An empty function means that the test gave no clock.
  if (nowMs_) return nowMs_();
  using namespace std::chrono;
  return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

bool FakeGameServer::start(int port) {
  listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listenFd_ < 0) return false;
  const int one = 1;
  ::setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in a = loopback(port);
  if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(listenFd_, 16) != 0) {
    ::close(listenFd_);
    // Back to -1 so that pump() stays idle and the destructor does not close the descriptor again.
    listenFd_ = -1;
    return false;
  }
  // With port 0 the system picks the port during bind, so the real number has to be read back from
  // the socket.
  socklen_t len = sizeof a;
  ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&a), &len);
  port_ = ntohs(a.sin_port);
  setNonBlocking(listenFd_);
  return true;
}

// Fills the accept queue with a connection of the server's own, the plug, and frees it again when
// switched off. Repeating the current state does nothing, so there is at most one plug.
void FakeGameServer::stallHandshakes(bool on) {
  if (on == stalled_ || listenFd_ < 0) return;
  stalled_ = on;
  if (on) {
    // Clients already queued are taken first; otherwise one of them could hold the slot meant for
    // the plug.
    acceptAll();
    // A backlog of 0 admits one queued connection; the plug takes it, so SYNs are dropped.
    ::listen(listenFd_, 0);
    // The kernel completes this connect without an accept, so the blocking socket does not wait
    // for this thread.
    plugFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a = loopback(port_);
    ::connect(plugFd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
  } else {
    ::listen(listenFd_, 16);
    // Takes the plug out of the queue, along with clients that got in behind it.
    acceptAll();
  }
}

void FakeGameServer::acceptAll() {
  sockaddr_in plug{};
  socklen_t plugLen = sizeof plug;
  // The plug's local port is what accept4 reports as its remote port, which tells it apart from
  // real clients.
  if (plugFd_ >= 0) ::getsockname(plugFd_, reinterpret_cast<sockaddr*>(&plug), &plugLen);
  for (;;) {
    sockaddr_in from{};
    socklen_t len = sizeof from;
    const int fd = ::accept4(listenFd_, reinterpret_cast<sockaddr*>(&from), &len, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (fd < 0) return;
    // Both ends of the plug are closed, and it is neither stored nor counted in accepted_.
    if (plugFd_ >= 0 && from.sin_port == plug.sin_port) {
      ::close(fd);
      ::close(plugFd_);
      plugFd_ = -1;
      continue;
    }
    // Without this, a small second write could be held until the first is acknowledged, which
    // would disturb split and delayed answers.
    const int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    auto c = std::make_unique<Connection>();
    c->fd = fd;
    connections_.push_back(std::move(c));
    ++accepted_;
  }
}

void FakeGameServer::pump() {
  if (listenFd_ < 0) return;
  // Accepting during a stall would take the plug off the queue and let handshakes complete again.
  if (!stalled_) acceptAll();
  // Read once for all connections. If the clock moves on before schedule() reads it, even an
  // answer without delay falls after `t` and waits for the next pump.
  const double t = now();
  for (auto& cp : connections_) {
    Connection& c = *cp;
    if (c.fd < 0) continue;
    uint8_t buf[8192];
    bool peerGone = false;
    // Reads until the socket is empty, retrying after a signal. Packets that came before the peer
    // closed are still handled and recorded below, though their answers are not sent.
    for (;;) {
      const ssize_t n = ::recv(c.fd, buf, sizeof buf, 0);
      if (n > 0) {
        c.in.insert(c.in.end(), buf, buf + n);
      } else if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
        peerGone = true;
        break;
      } else if (errno != EINTR) {
        break;
      }
    }
    while (c.in.size() >= 2) {
      // The size counts the whole packet, itself included. It is read as signed, so 0x8000 and
      // above turn negative and fail the check below.
      const int32_t size = static_cast<int16_t>(c.in[0] | (c.in[1] << 8));
      // Four bytes hold just size and number. With a smaller size the start of the next packet is
      // unknown, so the rest of the input is dropped and the connection closes.
      if (size < 4) {
        problems_.push_back("client packet with size " + std::to_string(size));
        c.in.clear();
        c.closing = true;
        break;
      }
      // The rest of this packet has not arrived; the bytes stay in `in` for a later pump.
      if (c.in.size() < static_cast<size_t>(size)) break;
      const Bytes packet(c.in.begin(), c.in.begin() + size);
      c.in.erase(c.in.begin(), c.in.begin() + size);
      handle(c, packet);
    }
    // Everything due now leaves in one send; what the socket cannot take yet waits, in order.
    while (!c.out.empty() && c.out.front().atMs <= t) {
      c.unsent.insert(c.unsent.end(), c.out.front().bytes.begin(), c.out.front().bytes.end());
      c.out.pop_front();
    }
    if (!c.unsent.empty() && !peerGone) {
      const ssize_t n = ::send(c.fd, c.unsent.data(), c.unsent.size(), MSG_NOSIGNAL);
      // A partial send keeps the tail at the front of `unsent`, ahead of writes that come due
      // later.
      if (n > 0) c.unsent.erase(c.unsent.begin(), c.unsent.begin() + n);
      if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) peerGone = true;
    }
    if (peerGone || (c.closing && c.out.empty() && c.unsent.empty())) {
      ::close(c.fd);
      c.fd = -1;
    }
  }
  // Removal waits until here because erasing inside the loop would invalidate its iterator.
  std::erase_if(connections_, [](const auto& c) { return c->fd < 0; });
}

// Checks and records one complete packet, then answers it. Faulty packets are answered too; their
// problems are only collected.
void FakeGameServer::handle(Connection& c, const Bytes& packet) {
  PeerRequest r = PeerRequest::parse(packet, protocolVersion);
  // Decoding and encoding again keeps just what the layout describes, so a stray byte in a gap or
  // after a text's terminating zero makes the two packets differ.
  if (r.problems.empty() && hasFieldLayout(r.number) &&
      encodeRequest(r.number, r.version, decodeFields(r)) != r.bytes) {
    r.problems.push_back("message " + std::to_string(r.number) + " carries bytes outside its fields");
  }
  for (const auto& p : r.problems) problems_.push_back(p);
  // Added before the answer is chosen, so that the total in the default reply includes this
  // request. With a token of 24 units, gainCoin lies at 6 + 48 + 52 = 106.
  if (r.number == 20) goldTotal_ += r.i32(106);
  requests_.push_back(r);
  const auto it = responders_.find(r.number);
  // A scripted responder for 19 takes precedence and leaves the mail in place.
  if (it == responders_.end() && r.number == 19) {
    const int32_t number = r.i32(56);
    const auto mail = std::find_if(mails_.begin(), mails_.end(), [&](const Mail& m) { return m.number == number; });
    if (mail != mails_.end()) {
      // Copied because the erase destroys the element that the reply is built from.
      const Mail m = *mail;
      mails_.erase(mail);
      schedule(c, whole(PacketWriter(1012, 0).i16(1).i32(m.number).i32(m.item).i16(m.quantity).finish(20)));
      return;
    }
  }
  schedule(c, it != responders_.end() ? it->second(r) : defaultAnswer(r));
}

// Delays add up within an answer: 0 then 50 gives now and now + 50. Each answer starts from the
// present time, not from the end of the one before.
void FakeGameServer::schedule(Connection& c, const Answer& answer) {
  double at = now();
  for (const Write& w : answer) {
    at += w.delayMs;
    if (w.bytes.empty()) {
      c.closing = true;  // an empty write stands for closing the connection
      continue;
    }
    c.out.push_back({at, w.bytes});
  }
}

Answer FakeGameServer::defaultAnswer(const PeerRequest& r) const {
  const int32_t reply = replyNumberFor(r.number);
  // No reply belongs to this request, so nothing is sent.
  if (reply == 0) return {};
  const size_t size = replySize(reply);
  switch (r.number) {
    case 2:   // Login: a token, a zero time stamp, no uploads wanted
    case 34:  // ChangeAccount: a new token
      return whole(PacketWriter(reply, 0).half(issuedToken, kTokenUnits).finish(size));
    case 5:  // StageAchievement: this server keeps no stage records
      return whole(PacketWriter(reply, 70).i16(r.i16(54)).finish(size));
    case 9:
    case 10:
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
      return whole(PacketWriter(reply, 0).i16(savedKind(r.number)).finish(size));
    case 20:
      return whole(PacketWriter(reply, 0).i32(goldTotal_).finish(size));
    case 33:  // EventResult: the event echoed, no link
      return whole(PacketWriter(reply, 0).i16(r.i32(54)).i16(r.i32(58)).finish(size));
    case 25:  // DeveloperPayload: payload and product id echoed as single-byte text
      return whole(PacketWriter(reply, 0).half("payload", 24).half(r.text(54, 48), 48).finish(size));
    case 18: {  // MailBox: the first page of the mail held
      PacketWriter w(reply, 0);
      w.i16(1).i16(mails_.empty() ? 0 : 1);
      // Unused rows are zero-filled by finish(). Handing over a mail moves the later ones up, so a
      // sixth then appears in the list.
      for (size_t i = 0; i < 5 && i < mails_.size(); ++i) {
        const Mail& m = mails_[i];
        w.i16(m.type).i32(m.number).utf16(m.sender, 20).i32(m.item).i16(m.quantity).i16(1);
      }
      return whole(w.finish(size));
    }
    case 19:  // GetAttached: answered in handle(), which drops the mail handed over
      return whole(PacketWriter(reply, 60).finish(size));
    case 4: {  // StageRank: one page of the scripted friends
      constexpr int32_t kRows = 4;
      const int32_t page = r.i16(54);
      PacketWriter w(reply, 0);
      // The page count rounds up: 6 friends give (6 + 3) / 4 = 2 pages.
      w.i16((rankedFriends + kRows - 1) / kRows).i16(page);
      for (int32_t k = 0; k < kRows; ++k) {
        // Page 2 starts at rank 5; with 6 friends it holds ranks 5 and 6 and two empty rows.
        const int32_t rank = (page - 1) * kRows + k + 1;
        if (page < 1 || rank > rankedFriends) {
          // Must equal the width of a filled row, 348 bytes, or the rows after it would shift.
          w.zeros(2 + 4 + 2 * 20 + 2 * 150 + 2);
          continue;
        }
        // No picture server listens: the rows show without a face.
        w.i16(rank).i32(10 + rank).utf16("pal" + std::to_string(rank), 20);
        w.half("http://127.0.0.1:9/face" + std::to_string(rank) + ".png", 150).i16(30000 - 100 * rank);
      }
      return whole(w.finish(size));
    }
    case 17:  // PlayerData: no record
      return whole(PacketWriter(reply, 5).finish(size));
    case 31:  // RegisterCoupon: unknown coupon
      return whole(PacketWriter(reply, 2).finish(size));
    default:
      return whole(PacketWriter(reply, 0).finish(size));
  }
}

void FakeGameServer::on(int32_t requestNumber, Responder responder) {
  responders_[requestNumber] = std::move(responder);
}

void FakeGameServer::silence(int32_t requestNumber) {
  // An entry with an empty answer differs from no entry, which would bring the default answer.
  responders_[requestNumber] = [](const PeerRequest&) { return Answer{}; };
}

// Applies each line as it is read, so the lines before a faulty one stay in force when this
// returns false.
bool FakeGameServer::loadScript(std::string_view script, std::string* error) {
  std::istringstream in{std::string(script)};
  std::string line;
  int lineNo = 0;
  while (std::getline(in, line)) {
    ++lineNo;
    if (const auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::istringstream words(line);
    std::string verb;
    if (!(words >> verb)) continue;
    int32_t number = 0;
    if (!(words >> number)) {
      if (error) *error = "line " + std::to_string(lineNo) + ": no message number";
      return false;
    }
    if (verb == "reply") {
      int32_t result = 0;
      double delay = 0;
      // Words left out read as 0, so the delay is optional.
      words >> result >> delay;
      const int32_t reply = replyNumberFor(number);
      on(number, [reply, result, delay](const PeerRequest&) {
        return whole(PacketWriter(reply, result).finish(replySize(reply)), delay);
      });
    } else if (verb == "raw") {
      std::string hex;
      double delay = 0;
      // The hex has to be one word, since a space would end it and start the delay. The bytes go
      // out unchanged, size field included.
      words >> hex >> delay;
      const Bytes bytes = fromHex(hex);
      if (bytes.empty()) {
        if (error) *error = "line " + std::to_string(lineNo) + ": bad hex";
        return false;
      }
      on(number, [bytes, delay](const PeerRequest&) { return whole(bytes, delay); });
    } else if (verb == "mail") {
      Mail m;
      // Here the number names the mail, not a request.
      m.number = number;
      words >> m.item >> m.quantity;
      // Extracted into its own string so that a missing sender keeps the default.
      if (std::string sender; words >> sender) m.sender = sender;
      holdMail(m);
    } else if (verb == "silent") {
      silence(number);
    } else if (verb == "close") {
      on(number, [](const PeerRequest&) { return Answer{Write{}}; });
    } else {
      if (error) *error = "line " + std::to_string(lineNo) + ": unknown command " + verb;
      return false;
    }
  }
  return true;
}

void FakeGameServer::push(Answer answer) {
  // New connections are appended, so the last is the newest. Without a client the answer is
  // dropped.
  if (!connections_.empty()) schedule(*connections_.back(), answer);
}

void FakeGameServer::closeClients() {
  for (auto& c : connections_) {
    ::close(c->fd);
    c->fd = -1;
  }
  connections_.clear();
}

std::vector<int32_t> FakeGameServer::requestNumbers() const {
  std::vector<int32_t> out;
  for (const auto& r : requests_) out.push_back(r.number);
  return out;
}

std::vector<std::string> FakeGameServer::problems() const { return problems_; }

int FakeGameServer::openConnections() const { return static_cast<int>(connections_.size()); }

Answer FakeGameServer::split(const Bytes& packet, size_t at, double delayMs) {
  // A cut at or past the end would leave an empty second write, which schedule() takes as a close.
  if (at >= packet.size()) return whole(packet);
  return {Write{Bytes(packet.begin(), packet.begin() + static_cast<long>(at)), 0},
          Write{Bytes(packet.begin() + static_cast<long>(at), packet.end()), delayMs}};
}

Answer FakeGameServer::coalesced(const std::vector<Bytes>& packets, double delayMs) {
  Bytes all;
  for (const auto& p : packets) all.insert(all.end(), p.begin(), p.end());
  return whole(std::move(all), delayMs);
}

}  // namespace peer
