// The mail composer on the desktop: a mailto link opened by the system's mail program.
#pragma once

#include "engine/platform/native/MailComposer.h"

namespace engine {

class DesktopMailComposer : public MailComposer {
 public:
  bool isSupported() override { return true; }
  NativeStatus compose(const std::string& subject, const std::string& body, const std::string& recipient) override;
};

}  // namespace engine
