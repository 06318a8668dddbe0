#include "engine/platform/Runtime.h"

#include <cstdlib>
#include <map>

namespace engine {
namespace {

struct Listeners {
  std::map<int, std::function<void()>> activate, deactivate, exiting;
  std::map<int, std::function<bool()>> back;
  int nextId = 1;
};

Listeners& listeners() {
  static Listeners l;
  return l;
}

template <class M>
void fire(const M& m) {
  auto copy = m;  // a listener may remove itself
  for (auto& [id, f] : copy) f();
}

}  // namespace

Runtime& Runtime::instance() {
  static Runtime r;
  return r;
}

int Runtime::onActivate(std::function<void()> f) {
  const int id = listeners().nextId++;
  listeners().activate[id] = std::move(f);
  return id;
}
int Runtime::onDeactivate(std::function<void()> f) {
  const int id = listeners().nextId++;
  listeners().deactivate[id] = std::move(f);
  return id;
}
int Runtime::onExiting(std::function<void()> f) {
  const int id = listeners().nextId++;
  listeners().exiting[id] = std::move(f);
  return id;
}
int Runtime::onBackKey(std::function<bool()> f) {
  const int id = listeners().nextId++;
  listeners().back[id] = std::move(f);
  return id;
}
void Runtime::removeListener(int id) {
  auto& l = listeners();
  l.activate.erase(id);
  l.deactivate.erase(id);
  l.exiting.erase(id);
  l.back.erase(id);
}

void Runtime::notifyActivate() {
  active_ = true;
  fire(listeners().activate);
}
void Runtime::notifyDeactivate() {
  active_ = false;
  fire(listeners().deactivate);
}
void Runtime::notifyExiting() { fire(listeners().exiting); }

bool Runtime::notifyBackKey() {
  bool suppressed = false;
  auto copy = listeners().back;
  for (auto& [id, f] : copy) suppressed = f() || suppressed;
  return suppressed;
}

void Runtime::exit() { exitRequested_ = true; }

std::string Runtime::locale() const {
  if (!locale_.empty()) return locale_;
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = std::getenv(var);
    if (!v || !*v || std::string(v) == "C" || std::string(v) == "POSIX") continue;
    std::string s(v);
    s = s.substr(0, s.find_first_of(".@"));
    const auto us = s.find('_');
    if (us != std::string::npos) s[us] = '-';
    if (s.size() >= 2) return s;
  }
  return "en-US";
}

}  // namespace engine
