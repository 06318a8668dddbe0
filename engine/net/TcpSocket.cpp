/*
 * Drives one stream socket as a small state machine, moved forward by a frame hook. A connect
 * request goes through name lookup and a list of addresses to an open connection, after which each
 * pump sends queued bytes first and then reads what the budget leaves room for. The hook holds the
 * shared state weakly, while a running pump holds it strongly, so a handler may destroy the socket
 * in mid-pump. Failures found inside a public call are parked as pending and reported by a later
 * pump, which closes the descriptor before it calls the error handler.
 */
#include "engine/net/TcpSocket.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <thread>

#include "engine/util/Clock.h"
#include "engine/util/FrameHooks.h"
#include "engine/util/Log.h"

namespace engine {

namespace {

// The outcome of a name lookup. Names that are not literal addresses are looked up on a helper
// thread so that a slow or absent name service never stalls a frame; the thread owns its share.
struct Resolution {
  std::mutex mutex;
  bool done = false;
  std::vector<sockaddr_storage> addresses;
  std::vector<socklen_t> lengths;
};

// Runs on the helper thread for names and directly in connect() for literals and localhost. A
// failed lookup still sets done, with both lists empty, which is how the waiting side learns of
// it.
void resolve(const std::string& host, const std::string& service, int flags, Resolution& out) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_NUMERICSERV | flags;
  addrinfo* found = nullptr;
  std::vector<sockaddr_storage> addresses;
  std::vector<socklen_t> lengths;
  if (::getaddrinfo(host.c_str(), service.c_str(), &hints, &found) == 0) {
    for (const addrinfo* a = found; a != nullptr; a = a->ai_next) {
      sockaddr_storage st{};
      std::memcpy(&st, a->ai_addr, a->ai_addrlen);
      addresses.push_back(st);
      // The two lists stay parallel: connect() needs the real length of each address, not the size
      // of the storage it was copied into.
      lengths.push_back(a->ai_addrlen);
    }
    ::freeaddrinfo(found);
  }
  // The lock is taken after the slow lookup, so a pump that checks done never waits for the name
  // service.
  const std::lock_guard lock(out.mutex);
  out.addresses = std::move(addresses);
  out.lengths = std::move(lengths);
  out.done = true;
}

bool isLiteralOrLocal(const std::string& host) {
  // Large enough for either address family; the parsed value is thrown away, as just the success
  // of the parse matters.
  in6_addr any{};
  return host == "localhost" || ::inet_pton(AF_INET, host.c_str(), &any) == 1 ||
         ::inet_pton(AF_INET6, host.c_str(), &any) == 1;
}

}  // namespace

struct TcpSocket::State {
  enum class Phase { Idle, Resolving, Connecting, Connected };
  // An outcome found inside a call on the socket, delivered by the next pump.
  enum class Pending { None, Error };

  TcpSocket* owner = nullptr;
  int fd = -1;
  Phase phase = Phase::Idle;
  Pending pending = Pending::None;
  std::shared_ptr<Resolution> resolution;
  std::vector<sockaddr_storage> addresses;
  std::vector<socklen_t> addressLengths;
  size_t nextAddress = 0;
  double connectStartMs = 0;
  double connectTimeoutMs = 20000;
  size_t readBudget = TcpSocket::kDefaultReadBudget;
  std::vector<uint8_t> in;
  std::vector<uint8_t> out;

  // Leaves the received bytes in place, so a close handler can still read what arrived before the
  // connection ended. Unsent bytes are dropped. The phase returns to Idle, which lets a handler
  // call connect() again.
  void closeFd() {
    if (fd >= 0) ::close(fd);
    fd = -1;
    phase = Phase::Idle;
    resolution.reset();
    out.clear();
  }

  // Takes the addresses of a finished lookup and starts connecting; false when it found none.
  bool startConnecting(Resolution& r) {
    addresses = std::move(r.addresses);
    addressLengths = std::move(r.lengths);
    nextAddress = 0;
    resolution.reset();
    if (addresses.empty()) Log::write("tcp: cannot resolve the server address");
    return tryNextAddress();
  }

  // Starts a non-blocking connect to the next resolved address; false when none is left.
  bool tryNextAddress() {
    while (nextAddress < addresses.size()) {
      const size_t i = nextAddress++;
      const auto* addr = reinterpret_cast<const sockaddr*>(&addresses[i]);
      fd = ::socket(addr->sa_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
      // A family the system cannot open a socket for is skipped rather than failing the whole
      // attempt.
      if (fd < 0) continue;
      const int one = 1;
      ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
      const int rc = ::connect(fd, addr, addressLengths[i]);
      // Even a connect that succeeds at once enters Connecting, so the connect handler still runs
      // from a pump and not inside connect().
      if (rc == 0 || errno == EINPROGRESS) {
        phase = Phase::Connecting;
        return true;
      }
      ::close(fd);
      fd = -1;
    }
    return false;
  }

  // Sends queued bytes; false on a hard error.
  bool sendOut() {
    while (!out.empty()) {
      const ssize_t n = ::send(fd, out.data(), out.size(), MSG_NOSIGNAL);
      if (n > 0) {
        out.erase(out.begin(), out.begin() + n);
      } else if (n < 0 && errno == EINTR) {
        continue;
      } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
        // A full system buffer is no failure: the remainder stays at the front of the queue. With
        // 100 bytes queued and 60 taken, 40 wait for the next call.
        return true;
      } else {
        return false;
      }
    }
    return true;
  }
};

namespace {

using State = TcpSocket::State;

enum class Fire { None, Connect, Close, Error };

// Calls the owner's handler; the owner may be destroyed by it, the state survives through `keep`.
void fire(const std::shared_ptr<State>& keep, Fire what) {
  if (keep->owner == nullptr || what == Fire::None) return;
  TcpSocket::Handler handler;
  switch (what) {
    case Fire::Connect:
      handler = keep->owner->onConnect;
      break;
    case Fire::Close:
      handler = keep->owner->onClose;
      break;
    case Fire::Error:
      handler = keep->owner->onError;
      break;
    case Fire::None:
      break;
  }
  // This is a copy of the handler, so it stays alive while it runs even if it destroys the owner
  // or assigns a new handler.
  if (handler) handler();
}

Fire pumpResolving(State& s) {
  // This local share keeps the mutex alive under the lock below, since closeFd() drops the state's
  // own share. After a timeout the helper thread finishes into its own share and the result goes
  // unread.
  const std::shared_ptr<Resolution> r = s.resolution;
  {
    const std::lock_guard lock(r->mutex);
    if (!r->done) {
      if (Clock::instance().nowMs() - s.connectStartMs <= s.connectTimeoutMs) return Fire::None;
      s.closeFd();
      return Fire::Error;
    }
  }
  // Reading the result without the lock is sound here: the helper writes nothing more once done is
  // set.
  if (s.startConnecting(*r)) return Fire::None;
  s.closeFd();
  return Fire::Error;
}

Fire pumpConnecting(State& s) {
  pollfd p{s.fd, POLLOUT, 0};
  // A zero timeout makes this a check, not a wait. Readiness also covers failed connects, so
  // SO_ERROR decides which of the two happened.
  const int ready = ::poll(&p, 1, 0);
  if (ready > 0) {
    int err = 0;
    socklen_t len = sizeof err;
    if (::getsockopt(s.fd, SOL_SOCKET, SO_ERROR, &err, &len) != 0) err = errno;
    if (err == 0) {
      s.phase = State::Phase::Connected;
      return Fire::Connect;
    }
    ::close(s.fd);
    s.fd = -1;
    s.phase = State::Phase::Idle;
    if (s.tryNextAddress()) return Fire::None;
    return Fire::Error;
  }
  // The start time is set once in connect(), so lookup and all addresses share one limit: with
  // 20000 ms, a lookup of 5000 ms leaves 15000 ms for connecting.
  if (Clock::instance().nowMs() - s.connectStartMs > s.connectTimeoutMs) {
    s.closeFd();
    return Fire::Error;
  }
  return Fire::None;
}

Fire pumpConnected(State& s) {
  if (!s.sendOut()) {
    s.closeFd();
    return Fire::Error;
  }
  uint8_t chunk[16384];
  for (;;) {
    // Unread bytes count against the budget too: a reader that skips frames gets no more.
    const size_t room = s.in.size() < s.readBudget ? s.readBudget - s.in.size() : 0;
    // With 16384 as the budget and 10000 bytes unread, room is 6384. At zero room recv() is not
    // called, so a close by the peer also goes unnoticed until the owner reads.
    if (room == 0) return Fire::None;
    const ssize_t n = ::recv(s.fd, chunk, std::min(room, sizeof chunk), 0);
    if (n > 0) {
      s.in.insert(s.in.end(), chunk, chunk + n);
      continue;
    }
    if (n == 0) {
      s.closeFd();
      return Fire::Close;
    }
    if (errno == EINTR) continue;
    if (errno == EAGAIN || errno == EWOULDBLOCK) return Fire::None;
    // Taken before closeFd(), whose close() call may overwrite errno. A reset counts as the peer
    // closing, not as an error.
    const bool reset = errno == ECONNRESET;
    s.closeFd();
    return reset ? Fire::Close : Fire::Error;
  }
}

void pump(const std::weak_ptr<State>& weak) {
  const std::shared_ptr<State> s = weak.lock();
  if (!s || s->owner == nullptr) return;
  if (s->pending == State::Pending::Error) {
    // Cleared before the handler runs, because connect() ignores calls while an outcome is pending
    // and the handler may want to retry.
    s->pending = State::Pending::None;
    s->closeFd();
    fire(s, Fire::Error);
    return;
  }
  if (s->phase == State::Phase::Resolving) {
    fire(s, pumpResolving(*s));
    // A lookup that has just finished falls through, so the new connect is checked on this same
    // pump.
    if (s->owner == nullptr || s->phase != State::Phase::Connecting) return;
  }
  if (s->phase == State::Phase::Connecting) {
    const Fire f = pumpConnecting(*s);
    fire(s, f);
    // A connection that has just opened may already hold data; read it on this pump.
    if (f != Fire::Connect || s->owner == nullptr || s->phase != State::Phase::Connected) return;
  }
  if (s->phase == State::Phase::Connected) fire(s, pumpConnected(*s));
}

}  // namespace

TcpSocket::TcpSocket() : state_(std::make_shared<State>()) {
  state_->owner = this;
  std::weak_ptr<State> weak = state_;
  hook_ = FrameHooks::add([weak](double) { pump(weak); });
}

TcpSocket::~TcpSocket() {
  FrameHooks::remove(hook_);
  // A pump further up the call stack may still hold the state; the null owner tells it to stop.
  state_->owner = nullptr;
  state_->closeFd();
}

void TcpSocket::connect(const std::string& host, int port) {
  State& s = *state_;
  if (s.phase != State::Phase::Idle || s.pending != State::Pending::None) return;
  s.in.clear();
  s.out.clear();
  s.addresses.clear();
  s.addressLengths.clear();
  s.nextAddress = 0;
  s.connectStartMs = Clock::instance().nowMs();

  if (port <= 0 || port > 65535) {
    Log::write("tcp: invalid server port");
    // The phase stays Idle, but connecting() reports true until the next pump delivers the error.
    s.pending = State::Pending::Error;
    return;
  }
  auto r = std::make_shared<Resolution>();
  const std::string service = std::to_string(port);
  if (isLiteralOrLocal(host)) {
    // AI_NUMERICHOST forbids a name service query, so a literal can be resolved here without
    // stalling the frame. The name localhost is not numeric and must go without the flag.
    resolve(host, service, host == "localhost" ? 0 : AI_NUMERICHOST, *r);
    if (!s.startConnecting(*r)) s.pending = State::Pending::Error;
    return;
  }
  s.resolution = r;
  s.phase = State::Phase::Resolving;
  std::thread([host, service, r] { resolve(host, service, 0, *r); }).detach();
}

bool TcpSocket::connected() const { return state_->phase == State::Phase::Connected; }

bool TcpSocket::connecting() const {
  return state_->phase == State::Phase::Resolving || state_->phase == State::Phase::Connecting ||
         state_->pending != State::Pending::None;
}

size_t TcpSocket::bytesAvailable() const { return state_->in.size(); }

std::vector<uint8_t> TcpSocket::readAll() {
  std::vector<uint8_t> out;
  // Emptying the buffer also frees the whole read budget for the next pump.
  out.swap(state_->in);
  return out;
}

void TcpSocket::write(std::span<const uint8_t> bytes) {
  State& s = *state_;
  if (s.phase != State::Phase::Connected || s.pending != State::Pending::None) return;
  s.out.insert(s.out.end(), bytes.begin(), bytes.end());
  if (!s.sendOut()) s.pending = State::Pending::Error;
}

void TcpSocket::flush() {
  State& s = *state_;
  if (s.phase == State::Phase::Connected && s.pending == State::Pending::None && !s.sendOut()) {
    s.pending = State::Pending::Error;
  }
}

void TcpSocket::close() {
  // Dropping a parked error is what keeps a local close silent.
  state_->pending = State::Pending::None;
  state_->closeFd();
  state_->in.clear();
}

void TcpSocket::setConnectTimeoutMs(double ms) { state_->connectTimeoutMs = ms; }

// Zero is raised to 1, since a budget of zero would leave no room on any pump and nothing would
// ever be received.
void TcpSocket::setReadBudget(size_t bytes) { state_->readBudget = bytes > 0 ? bytes : 1; }
size_t TcpSocket::readBudget() const { return state_->readBudget; }

}  // namespace engine
