// A non-blocking TCP client polled once a frame: asynchronous connect, buffered reads and writes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

// Every event (connected, closed by the peer, I/O error) is delivered from the frame loop's service
// pump (FrameHooks), never from inside a call on the socket. A local close() raises no event.
// Destroying the socket inside one of its own handlers is allowed.
class TcpSocket {
 public:
  using Handler = std::function<void()>;

  TcpSocket();
  ~TcpSocket();
  TcpSocket(const TcpSocket&) = delete;
  TcpSocket& operator=(const TcpSocket&) = delete;

  Handler onConnect;
  Handler onClose;  // the peer closed the connection
  Handler onError;  // resolution, connect or I/O failure; the socket is closed when it fires

  // Starts connecting; returns at once. Ignored while an attempt runs or the socket is connected.
  void connect(const std::string& host, int port);
  bool connected() const;
  bool connecting() const;
  // Bytes received and not yet read.
  size_t bytesAvailable() const;
  // Takes every received byte.
  std::vector<uint8_t> readAll();
  // A pump takes from the network only what brings the unread bytes up to this budget; the rest
  // waits in the system's buffer for later frames, so a flood from the peer costs every frame a
  // bounded amount of work (and the peer's writes stall, as flow control intends).
  static constexpr size_t kDefaultReadBudget = 16 * 1024;
  void setReadBudget(size_t bytes);
  size_t readBudget() const;
  // Queues bytes and sends what the network takes at once; the rest goes out on later pumps.
  // Ignored unless connected.
  void write(std::span<const uint8_t> bytes);
  void flush();
  // Closes at once and drops unread and unsent bytes.
  void close();

  // A connection attempt that has not opened after this long fails with onError.
  void setConnectTimeoutMs(double ms);

  struct State;

 private:
  std::shared_ptr<State> state_;
  int hook_ = 0;
};

}  // namespace engine
