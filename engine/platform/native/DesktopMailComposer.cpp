/*
 * Delegates composing to UrlOpener and turns its yes or no into a status; success means the link
 * was accepted, not that mail was sent.
 */
#include "engine/platform/native/DesktopMailComposer.h"

#include "engine/platform/UrlOpener.h"

namespace engine {

NativeStatus DesktopMailComposer::compose(const std::string& subject, const std::string& body,
                                          const std::string& recipient) {
  if (UrlOpener::instance().openMail(recipient, subject, body)) return {};
  return NativeStatus::failure("the mail cannot be composed");
}

}  // namespace engine
