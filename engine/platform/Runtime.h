// The application runtime as the game sees it: activate, deactivate and exiting events, the back
// key, exit, the device's screen size and locale. The frame loop feeds it; the game listens.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

class Runtime {
 public:
  static Runtime& instance();

  // Listeners; each returns an id for removeListener.
  int onActivate(std::function<void()> f);
  int onDeactivate(std::function<void()> f);
  int onExiting(std::function<void()> f);
  // A back-key listener returns true to suppress the default action (leaving the app).
  int onBackKey(std::function<bool()> f);
  void removeListener(int id);

  // Called by the frame loop.
  void notifyActivate();
  void notifyDeactivate();
  void notifyExiting();
  // Returns true when a listener suppressed the default action.
  bool notifyBackKey();
  // The back key as the frame loop delivers it: listeners first; when none suppressed it, the
  // default action (leaving the application) follows. Returns true when suppressed.
  bool dispatchBackKey();

  // Application exit: the frame loop stops after the current frame.
  void exit();
  bool exitRequested() const { return exitRequested_; }
  void clearExitRequest() { exitRequested_ = false; }

  bool active() const { return active_; }

  // The device's full-screen size in pixels.
  void setScreenSize(int w, int h) {
    screenWidth_ = w;
    screenHeight_ = h;
  }
  int screenWidth() const { return screenWidth_; }
  int screenHeight() const { return screenHeight_; }

  // Default locale in language-REGION form ("ko-KR"); from the environment, else "en-US".
  std::string locale() const;
  void setLocale(std::string locale) { locale_ = std::move(locale); }
  // "ko_KR.UTF-8" -> "ko-KR", "ja" -> "ja-JP"; empty when the text is no locale name.
  static std::string normalizeLocale(std::string_view posix);

  // A hint that now is a good time to free memory. The game frees as it goes, so it does nothing.
  void gc() {}
  // Opens an address in the system browser: http and https only, refused with a log line otherwise.
  bool openURL(const std::string& url);

 private:
  Runtime() = default;
  struct Listener;
  bool exitRequested_ = false;
  bool active_ = true;
  int screenWidth_ = 320;
  int screenHeight_ = 568;
  std::string locale_;
};

}  // namespace engine
