// A small HTTP/1.1 server on 127.0.0.1 for the client's tests: answers each path as its route
// says (status and body, after a delay, or never) and records every request it was sent.
#pragma once

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine::testing {

class TinyHttpServer {
 public:
  struct Route {
    int status = 200;
    std::string body;
    std::string contentType = "text/plain";
    int delayMs = 0;
    bool hang = false;     // read the request, never answer
    bool echo = false;     // answer with the request's body
    std::string location;  // sent as a Location header (redirects)
  };
  static Route answer(int status, std::string body, int delayMs = 0) {
    Route r;
    r.status = status;
    r.body = std::move(body);
    r.delayMs = delayMs;
    return r;
  }
  static Route redirect(std::string to) {
    Route r;
    r.status = 302;
    r.location = std::move(to);
    return r;
  }
  static Route echoing() {
    Route r;
    r.echo = true;
    return r;
  }
  static Route silent() {
    Route r;
    r.hang = true;
    return r;
  }

  struct Request {
    std::string method;
    std::string target;                          // path and query
    std::map<std::string, std::string> headers;  // names in lower case
    std::string body;
  };

  TinyHttpServer();  // listens on a free port
  ~TinyHttpServer();

  int port() const { return port_; }
  std::string url(const std::string& target) const;
  // Routes by path (without the query); unknown paths answer 404 "no such page".
  void route(const std::string& path, Route r);
  std::vector<Request> requests() const;

  // A port on 127.0.0.1 where nothing listens.
  static int closedPort();

 private:
  void serve();
  void handle(int fd);

  int listenFd_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  mutable std::mutex mutex_;
  std::map<std::string, Route> routes_;
  std::vector<Request> requests_;
  std::vector<std::thread> workers_;
  std::thread acceptor_;
};

}  // namespace engine::testing
