// Opens web addresses in the system browser and mailto links in the mail program, through
// SDL_OpenURL: the address reaches xdg-open as one argument of a process, never through a shell.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class UrlOpener {
 public:
  static UrlOpener& instance();

  // http and https addresses only (at most kMaxLength bytes, URL characters only); anything else is
  // refused with a log line. In headless runs the address is recorded but no browser starts.
  bool openInBrowser(const std::string& url);
  // A mailto link to one recipient with subject and body, every part percent-encoded.
  bool openMail(const std::string& recipient, const std::string& subject, const std::string& body);

  static bool isWebUrl(std::string_view url);
  static std::string percentEncode(std::string_view s);
  static constexpr size_t kMaxLength = 2048;

  // Replaces the opener (tests): it gets {"xdg-open", address}. The default is SDL_OpenURL.
  using Launcher = std::function<bool(const std::vector<std::string>& argv)>;
  void setLauncher(Launcher launcher) { launcher_ = std::move(launcher); }
  // Launch even in headless runs (tests of the real opener).
  void setLaunchWhenHeadless(bool on) { launchWhenHeadless_ = on; }
  // The last 64 addresses handed on, oldest first (kept in memory for tests, never logged).
  const std::vector<std::string>& opened() const { return opened_; }
  void clearOpened() { opened_.clear(); }

 private:
  UrlOpener() = default;
  bool launch(const std::string& address);
  Launcher launcher_;
  bool launchWhenHeadless_ = false;
  std::vector<std::string> opened_;
};

}  // namespace engine
