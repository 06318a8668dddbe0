// Messenger link messages: build a message of texts, images, links and buttons, then send it.
#pragma once

#include <string>

#include "engine/platform/native/NativeService.h"

namespace engine {

class MessengerLink : public NativeService {
 public:
  using ServiceType = MessengerLink;
  MessengerLink() : NativeService("messenger link") {}
  virtual bool isSupported() { return false; }
  // Starts a new message.
  virtual void init() { missing("init"); }
  virtual void addText(const std::string&) { missing("addText"); }
  virtual void addImage(const std::string& /*url*/, int /*width*/, int /*height*/) { missing("addImage"); }
  virtual void addAppLink(const std::string& /*text*/) { missing("addAppLink"); }
  virtual void addWebLink(const std::string& /*text*/, const std::string& /*url*/) { missing("addWebLink"); }
  virtual void addAppButton(const std::string& /*label*/) { missing("addAppButton"); }
  virtual void addWebButton(const std::string& /*label*/, const std::string& /*url*/) { missing("addWebButton"); }
  virtual NativeStatus send() { return unavailable("send"); }
};

}  // namespace engine
