#include "TinyHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <stdexcept>

namespace engine::testing {
namespace {

int listenOnLoopback(int& port) {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) throw std::runtime_error("socket");
  const int one = 1;
  setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = 0;
  if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) throw std::runtime_error("bind");
  socklen_t len = sizeof addr;
  getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  port = ntohs(addr.sin_port);
  return fd;
}

// Waits up to `ms` for the fd to be readable.
bool readable(int fd, int ms) {
  pollfd p{fd, POLLIN, 0};
  return poll(&p, 1, ms) > 0;
}

}  // namespace

TinyHttpServer::TinyHttpServer() {
  listenFd_ = listenOnLoopback(port_);
  listen(listenFd_, 16);
  acceptor_ = std::thread([this] { serve(); });
}

TinyHttpServer::~TinyHttpServer() {
  stop_ = true;
  acceptor_.join();
  for (auto& w : workers_) w.join();
  close(listenFd_);
}

int TinyHttpServer::closedPort() {
  int port = 0;
  const int fd = listenOnLoopback(port);
  close(fd);  // bound but never listened on, now closed: connecting is refused
  return port;
}

std::string TinyHttpServer::url(const std::string& target) const {
  return "http://127.0.0.1:" + std::to_string(port_) + target;
}

void TinyHttpServer::route(const std::string& path, Route r) {
  std::lock_guard lock(mutex_);
  routes_[path] = std::move(r);
}

std::vector<TinyHttpServer::Request> TinyHttpServer::requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

void TinyHttpServer::serve() {
  while (!stop_) {
    if (!readable(listenFd_, 20)) continue;
    const int fd = accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    workers_.emplace_back([this, fd] {
      handle(fd);
      close(fd);
    });
  }
}

void TinyHttpServer::handle(int fd) {
  std::string in;
  char buf[4096];
  size_t headerEnd = std::string::npos;
  size_t need = 0;
  Request req;
  while (!stop_) {
    if (!readable(fd, 20)) continue;
    const ssize_t n = recv(fd, buf, sizeof buf, 0);
    if (n <= 0) return;
    in.append(buf, static_cast<size_t>(n));
    if (headerEnd == std::string::npos) {
      headerEnd = in.find("\r\n\r\n");
      if (headerEnd == std::string::npos) continue;
      size_t lineEnd = in.find("\r\n");
      const std::string first = in.substr(0, lineEnd);
      const size_t sp1 = first.find(' ');
      const size_t sp2 = first.find(' ', sp1 + 1);
      req.method = first.substr(0, sp1);
      req.target = first.substr(sp1 + 1, sp2 - sp1 - 1);
      for (size_t pos = lineEnd + 2; pos < headerEnd;) {
        const size_t end = in.find("\r\n", pos);
        const std::string line = in.substr(pos, end - pos);
        const size_t colon = line.find(':');
        if (colon != std::string::npos) {
          std::string name = line.substr(0, colon);
          std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
          std::string value = line.substr(colon + 1);
          value.erase(0, value.find_first_not_of(' '));
          req.headers[name] = value;
        }
        pos = end + 2;
      }
      if (auto it = req.headers.find("content-length"); it != req.headers.end()) need = std::stoul(it->second);
    }
    if (in.size() - (headerEnd + 4) >= need) break;
  }
  if (stop_) return;
  req.body = in.substr(headerEnd + 4, need);
  Route r;
  const std::string path = req.target.substr(0, req.target.find('?'));
  {
    std::lock_guard lock(mutex_);
    requests_.push_back(req);
    auto it = routes_.find(path);
    if (it != routes_.end()) {
      r = it->second;
    } else {
      r.status = 404;
      r.body = "no such page";
    }
  }
  if (r.hang) {
    while (!stop_) readable(fd, 20);
    return;
  }
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(r.delayMs);
  while (!stop_ && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  const std::string& body = r.echo ? req.body : r.body;
  const std::string out = "HTTP/1.1 " + std::to_string(r.status) + " Whatever\r\nContent-Type: " + r.contentType +
                          (r.location.empty() ? "" : "\r\nLocation: " + r.location) +
                          "\r\nContent-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
  for (size_t sent = 0; sent < out.size();) {
    const ssize_t n = send(fd, out.data() + sent, out.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return;
    sent += static_cast<size_t>(n);
  }
}

}  // namespace engine::testing
