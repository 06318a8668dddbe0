// Fetches a picture by http or https URL and hands it over as a texture, on the frame loop.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/assets/Texture.h"
#include "engine/net/HttpClient.h"

namespace engine {

class PictureLoader {
 public:
  using LoadedHandler = std::function<void(std::shared_ptr<Texture>)>;
  using FailedHandler = std::function<void(const std::string& reason)>;

  // Pictures larger than this are refused unread.
  static constexpr size_t kMaxPictureBytes = 8 * 1024 * 1024;

  // Starts loading; returns an id for cancel(). Any URL that is not http or https is refused with
  // a log line and fails on the next frame. Options carry timeouts and an owner: a load whose
  // owner is gone, or whose loader was destroyed, delivers nothing.
  int load(const std::string& url, LoadedHandler onLoaded, FailedHandler onFailed = {},
           HttpClient::Options options = {});
  void cancel(int id) { http_.cancel(id); }
  void cancelAll() { http_.cancelAll(); }
  size_t pending() const { return http_.pending(); }

 private:
  HttpClient http_;
};

}  // namespace engine
