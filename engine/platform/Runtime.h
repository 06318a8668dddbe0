// The application runtime as the game sees it: activate, deactivate and exiting events, the back
// key, exit, the device's screen size and locale. The frame loop feeds it; the game listens.
#pragma once

#include <functional>
#include <string>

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
