/*
 * Gives each login, profile request or dialog one deferred failure event carrying the same reason.
 * The arguments are dropped, and the answer is posted so that it arrives after the requesting call
 * has returned.
 */
#include "engine/platform/native/DesktopSocialNetwork.h"

namespace engine {
namespace {

constexpr const char* kReason = "the social network is not available on this desktop";

// Shared by both dialogs, so they close with the same outcome.
SocialDialogResult failedDialog() { return {SocialDialogResult::Outcome::failed, kReason, {}}; }

}  // namespace

void DesktopSocialNetwork::login(const std::vector<std::string>&) {
  later_.post([this] { loginFailed.emit(kReason); });
}

void DesktopSocialNetwork::requestMyProfile() {
  later_.post([this] { profileAnswered.emit({false, kReason, {}}); });
}

void DesktopSocialNetwork::friendRequestDialog(const std::string&, const std::string&) {
  later_.post([this] { requestDialogClosed.emit(failedDialog()); });
}

void DesktopSocialNetwork::feedDialog(const SocialFeedPost&) {
  later_.post([this] { feedDialogClosed.emit(failedDialog()); });
}

}  // namespace engine
