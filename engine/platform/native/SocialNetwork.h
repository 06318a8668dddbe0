// The social network: log in and out, the player's own profile, the friend request and feed
// dialogs, and the permissions granted at login.
#pragma once

#include <string>
#include <vector>

#include "engine/platform/native/NativeEvent.h"
#include "engine/platform/native/NativeService.h"

namespace engine {

struct SocialProfile {
  std::string id;
  std::string name;
  std::string gender;
  std::string location;
  std::string bio;
};

// Starts as a failure with no profiles, so whoever answers must set ok as well as fill the list.
struct SocialProfileAnswer {
  bool ok = false;
  std::string error;
  std::vector<SocialProfile> profiles;
};

struct SocialDialogResult {
  enum class Outcome { cancelled, failed, completed };
  // A result left unfilled reads as a cancelled dialog, not as a completed one.
  Outcome outcome = Outcome::cancelled;
  std::string error;
  std::vector<std::string> ids;  // invited ids of a friend request
};

struct SocialFeedPost {
  std::string title;
  std::string caption;
  std::string message;
  std::string description;
  std::string link;
  std::string picture;
  std::string actionName;
  std::string actionLink;
};

// Used directly, this class only logs commands and answers queries with false or an empty list,
// and it emits none of the events below. An implementation overrides the calls and emits the
// answers itself.
class SocialNetwork : public NativeService {
 public:
  using ServiceType = SocialNetwork;
  SocialNetwork() : NativeService("social network") {}
  virtual bool isSupported() { return false; }
  virtual bool isDeviceSupported() { return false; }
  virtual void init(const std::string& /*appId*/, const std::string& /*extra*/ = {}) { missing("init"); }
  virtual bool isLoggedIn() { return false; }
  // Default arguments follow the type the call is made through, so a call through SocialNetwork
  // uses this empty list even if an override declares another default.
  virtual void login(const std::vector<std::string>& /*permissions*/ = {}) { missing("login"); }
  virtual void logout() { missing("logout"); }
  virtual void requestMyProfile() { missing("requestMyProfile"); }
  virtual void friendRequestDialog(const std::string& /*title*/, const std::string& /*message*/) {
    missing("friendRequestDialog");
  }
  virtual void feedDialog(const SocialFeedPost&) { missing("feedDialog"); }
  virtual std::vector<std::string> declinedPermissions() { return {}; }
  // False covers a missing service as well as a permission not granted, so it does not show that
  // the player declined.
  virtual bool isPermissionGranted(const std::string&) { return false; }

  // A login can succeed with some permissions declined; an empty list means none were.
  NativeEvent<std::vector<std::string>> loggedIn;  // declined permissions
  NativeEvent<> loggedOut;
  NativeEvent<> loginCancelled;
  NativeEvent<std::string> loginFailed;
  NativeEvent<SocialProfileAnswer> profileAnswered;
  // Both dialogs share one result type that does not say which dialog closed, so a listener must
  // know it from the event it was added to.
  NativeEvent<SocialDialogResult> requestDialogClosed;
  NativeEvent<SocialDialogResult> feedDialogClosed;
};

}  // namespace engine
