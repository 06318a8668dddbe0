// The fake game server answering from its own thread while this object lives, so that it keeps up
// with a headless run of the real executable. Read the server's records once the pump has gone.
#pragma once

#include <atomic>
#include <chrono>
#include <thread>

#include "peer/FakeGameServer.h"

namespace e2etest {

class ServerPump {
 public:
  explicit ServerPump(peer::FakeGameServer& server)
      : thread_([this, &server] {
          while (!stop_) {
            server.pump();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
          }
        }) {}
  ~ServerPump() {
    stop_ = true;
    thread_.join();
  }
  ServerPump(const ServerPump&) = delete;
  ServerPump& operator=(const ServerPump&) = delete;

 private:
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

}  // namespace e2etest
