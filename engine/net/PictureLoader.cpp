/*
 * Fetches a picture through HttpClient, decodes the reply and passes it on as a texture. A bad
 * status, an unreadable picture and a failed request all end in the same fail handler.
 */
#include "engine/net/PictureLoader.h"

#include <span>

#include "engine/assets/PictureDecoder.h"
#include "engine/util/Log.h"

namespace engine {

int PictureLoader::load(const std::string& url, LoadedHandler onLoaded, FailedHandler onFailed,
                        HttpClient::Options options) {
  const std::string name = HttpClient::loggable(url);
  // This only logs; the request still goes to get, which refuses it and reports the failure from a
  // later pump.
  if (!HttpClient::isWebUrl(url)) Log::write("picture: refused " + name + ": only http and https pictures are loaded");
  // Zero means no limit to HttpClient, so it is replaced too; a smaller limit from the caller
  // stands.
  if (options.maxReplyBytes == 0 || options.maxReplyBytes > kMaxPictureBytes) options.maxReplyBytes = kMaxPictureBytes;
  auto fail = [onFailed](const std::string& reason) {
    if (onFailed) onFailed(reason);
  };
  return http_.get(
      url,
      [name, onLoaded = std::move(onLoaded), fail](int status, const std::string& body) {
        if (status < 200 || status > 299) {
          Log::write("picture: " + name + " answered HTTP " + std::to_string(status));
          fail("HTTP " + std::to_string(status));
          return;
        }
        const auto* bytes = reinterpret_cast<const uint8_t*>(body.data());
        auto data = PictureDecoder::decode(std::span<const uint8_t>(bytes, body.size()), name);
        if (!data) {
          fail("not a readable picture");
          return;
        }
        if (onLoaded) onLoaded(Texture::fromData(std::move(data), name));
      },
      fail, std::move(options));
}

}  // namespace engine
