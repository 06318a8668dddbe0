// A fake game server on 127.0.0.1 for tests: it parses the client's packets with its own code,
// records them, and answers with scripted replies, whole, split, coalesced or delayed.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "peer/PacketWriter.h"
#include "peer/PeerRequest.h"

namespace peer {

// One write to the client, `delayMs` after the previous write of the same answer (or after the
// request). Writes that fall due on the same pump leave in one send, so two replies can arrive
// in one read.
struct Write {
  Bytes bytes;
  double delayMs = 0;
};
using Answer = std::vector<Write>;

class FakeGameServer {
 public:
  using Responder = std::function<Answer(const PeerRequest&)>;
  using ClockMs = std::function<double()>;

  // `nowMs` times the delays (the test's clock); a steady clock by default.
  explicit FakeGameServer(ClockMs nowMs = {});
  ~FakeGameServer();
  FakeGameServer(const FakeGameServer&) = delete;
  FakeGameServer& operator=(const FakeGameServer&) = delete;

  // Listens on 127.0.0.1; port 0 picks a free one. False when the port cannot be taken.
  bool start(int port = 0);
  int port() const { return port_; }
  // Accepts, reads and answers what has arrived, and sends the writes that are due. Never blocks.
  void pump();

  // Scripting. A responder replaces the default answer of a request number.
  void on(int32_t requestNumber, Responder responder);
  void silence(int32_t requestNumber);
  // Lines "reply N RESULT [DELAY]", "raw N HEX [DELAY]", "silent N", "close N"; '#' comments.
  bool loadScript(std::string_view script, std::string* error = nullptr);
  // The answer that a request gets when nothing is scripted for it.
  Answer defaultAnswer(const PeerRequest& request) const;
  // Sends unasked (to the newest connection).
  void push(Answer answer);
  // Closes every client connection now.
  void closeClients();
  // While stalled, new connections do not complete their handshake (the accept queue is kept
  // full), so the client's connect takes at least a second.
  void stallHandshakes(bool on);

  // Mail the server holds for the player: MailBox lists the first five, GetAttached hands one
  // mail's gift over and drops it (unknown numbers answer NotExistsMail). Script: "mail N ITEM QTY".
  struct Mail {
    int32_t number = 0;
    int32_t item = 0;
    int32_t quantity = 0;
    std::string sender = "peer";
    int32_t type = 1;
  };
  void holdMail(Mail mail) { mails_.push_back(std::move(mail)); }
  const std::vector<Mail>& mails() const { return mails_; }

  // Friends the friend ranking lists ("pal1" first, with the most coins); StageRank pages hold four
  // rows each, page 1 first, and a page past the last holds none.
  int32_t rankedFriends = 0;

  // The protocol version that requests must carry (-1: any), and the login token it issues.
  int32_t protocolVersion = -1;
  std::string issuedToken = "peertoken01";

  const std::vector<PeerRequest>& requests() const { return requests_; }
  std::vector<int32_t> requestNumbers() const;
  void clearRequests() { requests_.clear(); }
  // Every problem found in the client's packets so far.
  std::vector<std::string> problems() const;
  int connectionsAccepted() const { return accepted_; }
  int openConnections() const;

  // Helpers for scripted answers.
  static Answer whole(Bytes packet, double delayMs = 0) { return {Write{std::move(packet), delayMs}}; }
  // The packet in two writes, cut after `at` bytes, the second `delayMs` after the first.
  static Answer split(const Bytes& packet, size_t at, double delayMs);
  // Several packets in one write.
  static Answer coalesced(const std::vector<Bytes>& packets, double delayMs = 0);

  struct Connection;

 private:
  void acceptAll();
  void handle(Connection& c, const Bytes& packet);
  void schedule(Connection& c, const Answer& answer);
  double now() const;

  ClockMs nowMs_;
  int listenFd_ = -1;
  int plugFd_ = -1;
  int port_ = 0;
  bool stalled_ = false;
  int accepted_ = 0;
  std::vector<std::unique_ptr<Connection>> connections_;
  std::map<int32_t, Responder> responders_;
  std::vector<PeerRequest> requests_;
  std::vector<std::string> problems_;
  int32_t goldTotal_ = 0;
  std::vector<Mail> mails_;
};

}  // namespace peer
