// Recording fake of the messenger link for tests.
#pragma once

#include "engine/platform/native/MessengerLink.h"
#include "support/native/CallRecorder.h"

namespace engine {

// The add calls build no message, they only leave entries in the record. The order of parts before
// a send is read from callNames.
class FakeMessengerLink : public MessengerLink, public CallRecorder {
 public:
  bool supported = true;
  // Returned by each send until the test sets another value.
  NativeStatus sendAnswer;

  bool isSupported() override { return supported; }
  void init() override { record("init"); }
  void addText(const std::string& text) override { record("addText", text); }
  // Width and height become decimal text after the url, giving three arguments.
  void addImage(const std::string& url, int width, int height) override { record("addImage", url, width, height); }
  void addAppLink(const std::string& text) override { record("addAppLink", text); }
  void addWebLink(const std::string& text, const std::string& url) override { record("addWebLink", text, url); }
  void addAppButton(const std::string& label) override { record("addAppButton", label); }
  void addWebButton(const std::string& label, const std::string& url) override { record("addWebButton", label, url); }
  // Recorded before answering, so a send that answers with a failure still counts.
  NativeStatus send() override {
    record("send");
    return sendAnswer;
  }
};

}  // namespace engine
