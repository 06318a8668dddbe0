// An embedded web view on the device screen. The desktop has none to embed, so loading an address
// opens it in the system browser (http and https only) and reports the load as a view would.
#pragma once

#include <string>

#include "engine/platform/native/DeferredCalls.h"
#include "engine/platform/native/NativeEvent.h"

namespace engine {

class WebView {
 public:
  struct Rect {
    int x = 0, y = 0, width = 0, height = 0;
  };
  WebView() = default;
  WebView(const WebView&) = delete;
  WebView& operator=(const WebView&) = delete;

  void setViewport(Rect r) { viewport_ = r; }
  Rect viewport() const { return viewport_; }
  // Puts the view on the device screen or takes it off; a disposed view stays off.
  void attach();
  void detach() { attached_ = false; }
  bool attached() const { return attached_; }
  // False (and an error event at the next frame) when the address is refused or the view is disposed.
  bool loadURL(const std::string& url);
  void dispose();
  bool disposed() const { return disposed_; }
  const std::string& location() const { return location_; }

  // Delivered at the next frame, in this order for a load: changing, change, complete.
  NativeEvent<std::string> error;             // a message
  NativeEvent<std::string> locationChanging;  // the address being loaded
  NativeEvent<std::string> locationChange;    // the address now shown
  NativeEvent<> complete;

 private:
  Rect viewport_;
  bool attached_ = false;
  bool disposed_ = false;
  std::string location_;
  DeferredCalls later_;  // dropped when the view is destroyed first
};

}  // namespace engine
