// The mail composer: a mail with subject, body and one recipient, for the player to send.
#pragma once

#include <string>

#include "engine/platform/native/NativeService.h"

namespace engine {

class MailComposer : public NativeService {
 public:
  using ServiceType = MailComposer;
  MailComposer() : NativeService("mail composer") {}
  virtual bool isSupported() { return false; }
  virtual NativeStatus compose(const std::string& /*subject*/, const std::string& /*body*/,
                               const std::string& /*recipient*/) {
    return unavailable("compose");
  }
};

}  // namespace engine
