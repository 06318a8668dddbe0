/*
 * Turns a browser launch into the event sequence of a page load, posted through later_ so that
 * callers can finish before listeners run.
 */
#include "engine/platform/WebView.h"

#include "engine/platform/UrlOpener.h"

namespace engine {

void WebView::attach() {
  if (!disposed_) attached_ = true;
}

bool WebView::loadURL(const std::string& url) {
  // The disposed test comes first, so a disposed view never starts the browser.
  if (disposed_ || !UrlOpener::instance().openInBrowser(url)) {
    later_.post([this] { error.emit("the page cannot be opened"); });
    return false;
  }
  later_.post([this, url] {
    locationChanging.emit(url);
    location_ = url;
    locationChange.emit(url);
    complete.emit();
  });
  return true;
}

void WebView::dispose() {
  disposed_ = true;
  attached_ = false;
}

}  // namespace engine
