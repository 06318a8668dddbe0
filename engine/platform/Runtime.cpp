/*
 * Keeps the game's listeners and calls them in the order they registered when the frame loop
 * reports an event. The active flag changes before the listeners run, so one that asks sees the
 * new state. The back key differs from the other events: its listeners return a verdict, and
 * without a suppression the exit flag is set for the loop to read. The rest works out the locale
 * from an explicit setting or the environment.
 */
#include "engine/platform/Runtime.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>

#include "engine/platform/UrlOpener.h"

namespace engine {
namespace {

struct Listeners {
  // All four maps draw ids from one counter, so an id belongs to one listener and removeListener
  // can try every map without knowing the kind. Ids rise, and a map iterates by key, which gives
  // registration order.
  std::map<int, std::function<void()>> activate, deactivate, exiting;
  std::map<int, std::function<bool()>> back;
  int nextId = 1;
};

Listeners& listeners() {
  static Listeners l;
  return l;
}

// Because the round runs over a copy, a listener removed during it is still called this once, and
// one added during it waits for the next event.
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
  // The call stands left of || so that every listener runs; the other way round, the first
  // suppression would skip the rest.
  for (auto& [id, f] : copy) suppressed = f() || suppressed;
  return suppressed;
}

void Runtime::exit() { exitRequested_ = true; }

bool Runtime::dispatchBackKey() {
  const bool suppressed = notifyBackKey();
  if (!suppressed) exit();
  return suppressed;
}

bool Runtime::openURL(const std::string& url) { return UrlOpener::instance().openInBrowser(url); }

std::string Runtime::normalizeLocale(std::string_view posix) {
  // Drops the encoding and modifier: "ko_KR.UTF-8" leaves "ko_KR".
  const std::string_view name = posix.substr(0, posix.find_first_of(".@"));
  const auto sep = name.find_first_of("_-");
  const std::string_view lang = name.substr(0, sep);
  const std::string_view region = sep == std::string_view::npos ? std::string_view{} : name.substr(sep + 1);
  const auto allAlpha = [](std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isalpha(c); });
  };
  // Turns away "C" and "POSIX", whose lengths of 1 and 5 are outside the range.
  if (lang.size() < 2 || lang.size() > 3 || !allAlpha(lang)) return {};
  std::string out;
  for (unsigned char c : lang) out += static_cast<char>(std::tolower(c));
  std::string reg;
  if (region.size() == 2 && allAlpha(region)) {
    for (unsigned char c : region) reg += static_cast<char>(std::toupper(c));
  } else if (region.empty()) {
    // A bare language takes its usual region; the game's locales need one.
    static const std::map<std::string, std::string> usual = {{"en", "US"}, {"ko", "KR"}, {"ja", "JP"},
                                                             {"zh", "CN"}, {"pt", "BR"}, {"sv", "SE"},
                                                             {"da", "DK"}, {"el", "GR"}, {"cs", "CZ"}};
    const auto it = usual.find(out);
    // A language missing from the table doubles as its own region: "fr" gives "fr-FR".
    reg = it != usual.end() ? it->second : out;
    for (auto& c : reg) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  } else {
    // Reached by a region that is not two letters, such as "Hant_TW" from "zh_Hant_TW".
    return {};
  }
  return out + "-" + reg;
}

// A locale set by setLocale is returned as it stands, without normalizing. A variable that is
// unset, empty or no locale name passes the turn to the next, so LC_ALL=C with LANG=ko_KR.UTF-8
// gives "ko-KR".
std::string Runtime::locale() const {
  if (!locale_.empty()) return locale_;
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = std::getenv(var);
    if (!v || !*v) continue;
    const std::string s = normalizeLocale(v);
    if (!s.empty()) return s;
  }
  return "en-US";
}

}  // namespace engine
