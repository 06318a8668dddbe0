/*
 * Checks web addresses and mail recipients, then passes what is accepted to one launch step. That
 * step records the address first, then uses the replacement launcher if one is set, stops in a
 * headless run, or asks SDL to open it. The list of addresses and the launcher belong to the
 * single shared instance, so they carry over between callers.
 */
#include "engine/platform/UrlOpener.h"

#include <SDL.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/util/AppConfig.h"
#include "engine/util/Log.h"
#include "engine/util/Text.h"

namespace engine {
namespace {

bool isUrlChar(unsigned char c) {
  if (std::isalnum(c)) return true;
  // strchr also matches the terminating zero of its list, so a zero byte has to be excluded
  // separately.
  return std::strchr("-._~:/?#[]@!$&'()*+,;=%", c) != nullptr && c != 0;
}

// Only `s` is lowered, so `prefix` must be given in lower case.
bool startsWithNoCase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
  return true;
}

// SDL_OpenURL reports success even when no xdg-open could start (its helper process exits before
// the exec fails), so the opener is looked up on the PATH first.
bool onPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::string_view rest = path && *path ? path : "/usr/local/bin:/usr/bin:/bin";
  for (;;) {
    const size_t colon = rest.find(':');
    // An empty PATH entry means the current directory: "/a::/b" tries /a, then ".", then /b.
    std::string file(colon == 0 ? std::string_view(".") : rest.substr(0, colon));
    file += '/';
    file += program;
    if (access(file.c_str(), X_OK) == 0) return true;
    if (colon == std::string_view::npos) return false;
    rest.remove_prefix(colon + 1);
  }
}

}  // namespace

UrlOpener& UrlOpener::instance() {
  static UrlOpener o;
  return o;
}

bool UrlOpener::isWebUrl(std::string_view url) {
  if (url.empty() || url.size() > kMaxLength) return false;
  size_t rest;
  if (startsWithNoCase(url, "https://"))
    rest = 8;
  else if (startsWithNoCase(url, "http://"))
    rest = 7;
  else
    return false;
  if (url.size() == rest || url[rest] == '/') return false;  // a host is needed
  for (unsigned char c : url)
    if (!isUrlChar(c)) return false;
  return true;
}

std::string UrlOpener::percentEncode(std::string_view s) { return text::percentEncode(s); }

bool UrlOpener::openInBrowser(const std::string& url) {
  if (!isWebUrl(url)) {
    Log::write("runtime: refused to open an address that is not a plain http or https URL");
    return false;
  }
  return launch(url);
}

bool UrlOpener::openMail(const std::string& recipient, const std::string& subject, const std::string& body) {
  const auto at = recipient.find('@');
  // Exactly one @ with text on both sides: "a@b" passes with at = 1, while "a@" fails because at +
  // 1 equals the size.
  bool ok = !recipient.empty() && recipient.size() <= 254 && at != std::string::npos && at > 0 &&
            at + 1 < recipient.size() && recipient.find('@', at + 1) == std::string::npos;
  // Limits the recipient to printable ASCII without the characters that would add further
  // recipients or header fields to the link. The range test comes before strchr, so a zero byte
  // never reaches it.
  for (unsigned char c : recipient) ok = ok && c > 0x20 && c < 0x7f && !std::strchr("?&#%,;:/\\\"<>", c);
  if (!ok) {
    Log::write("runtime: refused to compose a mail without a valid recipient");
    return false;
  }
  // The two halves are encoded separately so that the @ between them stays literal.
  const std::string link = "mailto:" + percentEncode(recipient.substr(0, at)) + "@" +
                           percentEncode(recipient.substr(at + 1)) + "?subject=" + percentEncode(subject) +
                           "&body=" + percentEncode(body);
  return launch(link);
}

bool UrlOpener::launch(const std::string& address) {
  if (opened_.size() >= 64) opened_.erase(opened_.begin());
  // Recorded before the attempt, so the list also holds addresses whose opening fails or is
  // skipped.
  opened_.push_back(address);
  // A replacement launcher comes before the headless check, so it is called in headless runs as
  // well.
  if (launcher_) return launcher_({"xdg-open", address});
  if (AppConfig::instance().headless && !launchWhenHeadless_) {
    Log::write("runtime: headless run, the address is not opened");
    // Reports success so that callers continue as if the address had been opened.
    return true;
  }
  // SDL hands the address to xdg-open as one argument of a process of its own (no shell) and
  // leaves no child behind to reap.
  if (!onPath("xdg-open")) {
    Log::write("runtime: cannot start the opener xdg-open: not found on the PATH (Debian: xdg-utils)");
    return false;
  }
  if (SDL_OpenURL(address.c_str()) != 0) {
    Log::write(std::string("runtime: cannot start the opener xdg-open: ") + SDL_GetError());
    return false;
  }
  return true;
}

}  // namespace engine
