#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "engine/net/TcpSocket.h"
#include "engine/util/FrameHooks.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A loopback listener on a free port, driven from the test's own thread.
class Listener {
 public:
  Listener() {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(fd_, 4);
    socklen_t len = sizeof a;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
  }
  ~Listener() {
    if (peer_ >= 0) ::close(peer_);
    if (fd_ >= 0) ::close(fd_);
  }
  int port() const { return port_; }
  bool accept(int timeoutMs = 2000) {
    pollfd p{fd_, POLLIN, 0};
    if (::poll(&p, 1, timeoutMs) <= 0) return false;
    peer_ = ::accept(fd_, nullptr, nullptr);
    return peer_ >= 0;
  }
  void send(const Bytes& b) { ASSERT_EQ(::send(peer_, b.data(), b.size(), MSG_NOSIGNAL), ssize_t(b.size())); }
  Bytes receive(size_t n, int timeoutMs = 2000) {
    Bytes out;
    while (out.size() < n) {
      pollfd p{peer_, POLLIN, 0};
      if (::poll(&p, 1, timeoutMs) <= 0) break;
      uint8_t buf[4096];
      const ssize_t got = ::recv(peer_, buf, sizeof buf, 0);
      if (got <= 0) break;
      out.insert(out.end(), buf, buf + got);
    }
    return out;
  }
  void closePeer() {
    ::close(peer_);
    peer_ = -1;
  }

 private:
  int fd_ = -1;
  int peer_ = -1;
  int port_ = 0;
};

// Runs service pumps as the frame loop does, until `done` or about two seconds.
bool pumpUntil(const std::function<bool()>& done) {
  for (int i = 0; i < 400; ++i) {
    engine::FrameHooks::runAll(1000.0 / 60);
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return false;
}

struct Events {
  int connects = 0, closes = 0, errors = 0;
  void attach(engine::TcpSocket& s) {
    s.onConnect = [this] { ++connects; };
    s.onClose = [this] { ++closes; };
    s.onError = [this] { ++errors; };
  }
};

TEST(TcpSocket, ConnectExchangeAndPeerClose) {
  for (const char* host : {"127.0.0.1", "localhost"}) {
    Listener server;
    engine::TcpSocket socket;
    Events ev;
    ev.attach(socket);
    socket.connect(host, server.port());
    EXPECT_FALSE(socket.connected()) << "connect returns before the connection opens";
    EXPECT_EQ(ev.connects, 0) << "events come from the frame loop only";
    socket.connect(host, server.port());  // a second request while connecting is ignored
    ASSERT_TRUE(server.accept()) << host;
    ASSERT_TRUE(pumpUntil([&] { return ev.connects > 0; })) << host;
    EXPECT_TRUE(socket.connected());

    const Bytes request = {6, 0, 2, 0, 1, 0};
    socket.write(request);
    socket.flush();
    EXPECT_EQ(server.receive(request.size()), request);

    server.send({8, 0, 0xE9, 0x03, 0, 0, 0, 0});
    ASSERT_TRUE(pumpUntil([&] { return socket.bytesAvailable() == 8; }));
    EXPECT_EQ(socket.readAll(), (Bytes{8, 0, 0xE9, 0x03, 0, 0, 0, 0}));
    EXPECT_EQ(socket.bytesAvailable(), 0u);

    server.closePeer();
    ASSERT_TRUE(pumpUntil([&] { return ev.closes > 0; }));
    EXPECT_FALSE(socket.connected());
    EXPECT_EQ(ev.connects, 1);
    EXPECT_EQ(ev.errors, 0);
  }
}

TEST(TcpSocket, ReplySplitAcrossReadsArrivesWhole) {
  Listener server;
  engine::TcpSocket socket;
  Events ev;
  ev.attach(socket);
  socket.connect("127.0.0.1", server.port());
  ASSERT_TRUE(server.accept());
  ASSERT_TRUE(pumpUntil([&] { return ev.connects > 0; }));
  Bytes got;
  server.send({1, 2, 3});
  ASSERT_TRUE(pumpUntil([&] { return socket.bytesAvailable() >= 3; }));
  for (uint8_t b : socket.readAll()) got.push_back(b);
  server.send({4, 5});
  ASSERT_TRUE(pumpUntil([&] { return socket.bytesAvailable() >= 2; }));
  for (uint8_t b : socket.readAll()) got.push_back(b);
  EXPECT_EQ(got, (Bytes{1, 2, 3, 4, 5}));
}

TEST(TcpSocket, RefusedOrUnresolvableConnectionRaisesTheErrorEvent) {
  int freePort = 0;
  {
    Listener gone;
    freePort = gone.port();
  }
  struct Case {
    const char* host;
    int port;
  };
  for (const Case c : {Case{"127.0.0.1", freePort}, Case{"no-such-host.invalid", 7000}, Case{"127.0.0.1", 0}}) {
    engine::TcpSocket socket;
    Events ev;
    ev.attach(socket);
    socket.connect(c.host, c.port);
    EXPECT_EQ(ev.errors, 0);
    ASSERT_TRUE(pumpUntil([&] { return ev.errors > 0; })) << c.host << ":" << c.port;
    EXPECT_FALSE(socket.connected());
    EXPECT_FALSE(socket.connecting());
    EXPECT_EQ(ev.connects + ev.closes, 0);
    // The socket can try again after a failure.
    socket.connect(c.host, c.port);
    EXPECT_TRUE(socket.connecting());
  }
}

TEST(TcpSocket, LocalCloseRaisesNoEventAndDropsData) {
  Listener server;
  engine::TcpSocket socket;
  Events ev;
  ev.attach(socket);
  socket.connect("127.0.0.1", server.port());
  ASSERT_TRUE(server.accept());
  ASSERT_TRUE(pumpUntil([&] { return ev.connects > 0; }));
  server.send({9, 9});
  ASSERT_TRUE(pumpUntil([&] { return socket.bytesAvailable() == 2; }));
  socket.close();
  EXPECT_EQ(socket.bytesAvailable(), 0u);
  socket.write(Bytes{1});  // ignored while closed
  for (int i = 0; i < 10; ++i) engine::FrameHooks::runAll(16);
  EXPECT_EQ(ev.closes + ev.errors, 0);
  EXPECT_TRUE(server.receive(1, 100).empty());
}

TEST(TcpSocket, DestroyedInsideItsOwnHandlerOrWhileItsEventIsDue) {
  Listener server;
  auto socket = std::make_unique<engine::TcpSocket>();
  int closes = 0;
  socket->onClose = [&] {
    ++closes;
    socket.reset();  // the handler frees its own socket
  };
  socket->connect("127.0.0.1", server.port());
  ASSERT_TRUE(server.accept());
  ASSERT_TRUE(pumpUntil([&] { return socket->connected(); }));
  server.closePeer();
  ASSERT_TRUE(pumpUntil([&] { return closes > 0; }));
  EXPECT_EQ(socket, nullptr);

  // An error already due when the socket goes away is never delivered.
  auto doomed = std::make_unique<engine::TcpSocket>();
  bool called = false;
  doomed->onError = [&] { called = true; };
  doomed->connect("no-such-host.invalid", 1);
  doomed.reset();
  for (int i = 0; i < 5; ++i) engine::FrameHooks::runAll(16);
  EXPECT_FALSE(called);
}

}  // namespace
