// The social network on the desktop: not supported; a login, profile request or dialog is answered
// with its failure event.
#pragma once

#include "engine/platform/native/DeferredCalls.h"
#include "engine/platform/native/SocialNetwork.h"

namespace engine {

class DesktopSocialNetwork : public SocialNetwork {
 public:
  void init(const std::string&, const std::string& = {}) override {}
  void login(const std::vector<std::string>& = {}) override;
  void logout() override {}
  void requestMyProfile() override;
  void friendRequestDialog(const std::string&, const std::string&) override;
  void feedDialog(const SocialFeedPost&) override;

 private:
  DeferredCalls later_;
};

}  // namespace engine
