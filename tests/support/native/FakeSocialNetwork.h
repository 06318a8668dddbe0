// Recording fake of the social network for tests: support, login state and permissions are fields a
// test sets; calls are recorded; tests emit login, profile and dialog events themselves.
#pragma once

#include <algorithm>

#include "engine/platform/native/SocialNetwork.h"
#include "support/native/CallRecorder.h"

namespace engine {

class FakeSocialNetwork : public SocialNetwork, public CallRecorder {
 public:
  bool supported = true;
  bool deviceSupported = true;
  bool loggedInNow = false;
  std::vector<std::string> declined;

  bool isSupported() override { return supported; }
  bool isDeviceSupported() override { return deviceSupported; }
  void init(const std::string& appId, const std::string& extra = {}) override { record("init", appId, extra); }
  bool isLoggedIn() override { return loggedInNow; }
  void login(const std::vector<std::string>& permissions = {}) override { record("login", permissions); }
  void logout() override { record("logout"); }
  void requestMyProfile() override { record("requestMyProfile"); }
  void friendRequestDialog(const std::string& title, const std::string& message) override {
    record("friendRequestDialog", title, message);
  }
  void feedDialog(const SocialFeedPost& p) override {
    record("feedDialog", p.title, p.caption, p.message, p.description, p.link, p.picture, p.actionName, p.actionLink);
  }
  std::vector<std::string> declinedPermissions() override { return declined; }
  bool isPermissionGranted(const std::string& name) override {
    return loggedInNow && std::find(declined.begin(), declined.end(), name) == declined.end();
  }
};

}  // namespace engine
