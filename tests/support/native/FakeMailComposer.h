// Recording fake of the mail composer for tests.
#pragma once

#include "engine/platform/native/MailComposer.h"
#include "support/native/CallRecorder.h"

namespace engine {

class FakeMailComposer : public MailComposer, public CallRecorder {
 public:
  bool supported = true;
  NativeStatus answer;

  bool isSupported() override { return supported; }
  NativeStatus compose(const std::string& subject, const std::string& body, const std::string& recipient) override {
    record("compose", subject, body, recipient);
    return answer;
  }
};

}  // namespace engine
