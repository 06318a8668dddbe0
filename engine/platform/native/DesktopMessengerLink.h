// Messenger links on the desktop: the message is built and dropped; sending reports that the
// messenger is not installed.
#pragma once

#include "engine/platform/native/MessengerLink.h"

namespace engine {

class DesktopMessengerLink : public MessengerLink {
 public:
  void init() override {}
  void addText(const std::string&) override {}
  void addImage(const std::string&, int, int) override {}
  void addAppLink(const std::string&) override {}
  void addWebLink(const std::string&, const std::string&) override {}
  void addAppButton(const std::string&) override {}
  void addWebButton(const std::string&, const std::string&) override {}
  NativeStatus send() override { return NativeStatus::failure("the messenger is not installed on this desktop"); }
};

}  // namespace engine
