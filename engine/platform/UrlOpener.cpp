#include "engine/platform/UrlOpener.h"

#include "engine/util/Text.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <cstring>
#include <vector>

#include "engine/util/AppConfig.h"
#include "engine/util/FrameHooks.h"
#include "engine/util/Log.h"

extern char** environ;

namespace engine {
namespace {

bool isUrlChar(unsigned char c) {
  if (std::isalnum(c)) return true;
  return std::strchr("-._~:/?#[]@!$&'()*+,;=%", c) != nullptr && c != 0;
}

bool startsWithNoCase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
  return true;
}

// Children of the opener are reaped once a frame so none stays a zombie.
std::vector<pid_t>& children() {
  static std::vector<pid_t> pids;
  return pids;
}

void reapChildren() {
  auto& pids = children();
  std::erase_if(pids, [](pid_t pid) {
    int status = 0;
    return waitpid(pid, &status, WNOHANG) != 0;
  });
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
  bool ok = !recipient.empty() && recipient.size() <= 254 && at != std::string::npos && at > 0 &&
            at + 1 < recipient.size() && recipient.find('@', at + 1) == std::string::npos;
  for (unsigned char c : recipient) ok = ok && c > 0x20 && c < 0x7f && !std::strchr("?&#%,;:/\\\"<>", c);
  if (!ok) {
    Log::write("runtime: refused to compose a mail without a valid recipient");
    return false;
  }
  const std::string link = "mailto:" + percentEncode(recipient.substr(0, at)) + "@" +
                           percentEncode(recipient.substr(at + 1)) + "?subject=" + percentEncode(subject) +
                           "&body=" + percentEncode(body);
  return launch(link);
}

bool UrlOpener::launch(const std::string& address) {
  if (opened_.size() >= 64) opened_.erase(opened_.begin());
  opened_.push_back(address);
  const std::vector<std::string> argv = {program_, address};
  if (launcher_) return launcher_(argv);
  if (AppConfig::instance().headless && !launchWhenHeadless_) {
    Log::write("runtime: headless run, the address is not opened");
    return true;
  }
  return spawn(argv);
}

bool UrlOpener::spawn(const std::vector<std::string>& argv) {
  reapChildren();
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ);
  if (rc != 0) {
    Log::write(std::string("runtime: cannot start the opener ") + argv[0] + ": " + std::strerror(rc));
    return false;
  }
  static int hook = 0;
  children().push_back(pid);
  if (!hook) hook = FrameHooks::add([](double) { reapChildren(); });
  return true;
}

}  // namespace engine
