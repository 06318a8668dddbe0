// fw_peer_server: the fake game server as a program, for end-to-end runs of the real game.
//   fw_peer_server [--port N] [--version V] [--token T] [--script FILE]
// Prints "listening PORT" once ready, then one line per request: "request NUMBER SIZE", followed
// by any problem found in it. Stops on SIGINT or SIGTERM.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "peer/FakeGameServer.h"

namespace {

volatile std::sig_atomic_t stopRequested = 0;
void onSignal(int) { stopRequested = 1; }

}  // namespace

int main(int argc, char** argv) {
  int port = 0;
  peer::FakeGameServer server;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
    if (value == nullptr) {
      std::fprintf(stderr, "missing value after %s\n", arg.c_str());
      return 2;
    }
    ++i;
    if (arg == "--port") {
      port = std::atoi(value);
    } else if (arg == "--version") {
      server.protocolVersion = std::atoi(value);
    } else if (arg == "--token") {
      server.issuedToken = value;
    } else if (arg == "--script") {
      std::ifstream in(value);
      std::stringstream text;
      text << in.rdbuf();
      std::string error;
      if (!in || !server.loadScript(text.str(), &error)) {
        std::fprintf(stderr, "script %s: %s\n", value, in ? error.c_str() : "cannot read");
        return 2;
      }
    } else {
      std::fprintf(stderr, "unknown option %s\n", arg.c_str());
      return 2;
    }
  }
  if (!server.start(port)) {
    std::fprintf(stderr, "cannot listen on port %d\n", port);
    return 1;
  }
  std::signal(SIGINT, onSignal);
  std::signal(SIGTERM, onSignal);
  std::printf("listening %d\n", server.port());
  std::fflush(stdout);
  size_t reported = 0;
  while (!stopRequested) {
    server.pump();
    for (; reported < server.requests().size(); ++reported) {
      const auto& r = server.requests()[reported];
      std::printf("request %d %d\n", r.number, r.size);
      for (const auto& p : r.problems) std::printf("problem %s\n", p.c_str());
    }
    std::fflush(stdout);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return 0;
}
