// An HTTP client for GET and POST whose replies and failures arrive on the frame loop: transfers
// run on libcurl's multi interface, pumped once a frame through FrameHooks.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// How one request runs: its time limits, its reply limit and the object it belongs to.
struct HttpRequestOptions {
  int timeoutMs = 30000;         // the whole transfer
  int connectTimeoutMs = 10000;  // until the connection is open
  size_t maxReplyBytes = 0;      // 0: no limit; a longer reply fails
  // When set, the request delivers nothing once this object is gone.
  std::weak_ptr<const void> owner;
  bool hasOwner = false;
  template <typename T>
  HttpRequestOptions& ownedBy(const std::shared_ptr<T>& o) {
    owner = std::shared_ptr<const void>(o);
    hasOwner = true;
    return *this;
  }
};

// Every handler runs from the frame loop's service pump, never inside a call on the client. A
// request whose client was destroyed, or whose owner (when one is given) is gone, delivers
// nothing. Only http and https URLs are fetched; request bodies are never logged, and URLs are
// logged without their query.
class HttpClient {
 public:
  // Any HTTP reply, whatever its status; `body` is the reply as it came.
  using CompleteHandler = std::function<void(int status, const std::string& body)>;
  // No HTTP reply: refused, unreachable, timed out, cut off, a URL that is not http or https.
  using ErrorHandler = std::function<void(const std::string& reason)>;
  using Fields = std::vector<std::pair<std::string, std::string>>;

  using Options = HttpRequestOptions;

  HttpClient();
  ~HttpClient();  // cancels its requests
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // Each returns an id for cancel().
  int get(const std::string& url, CompleteHandler onComplete, ErrorHandler onError, Options options = {});
  // A raw body; `contentType` empty sends none of our own.
  int post(const std::string& url, std::string body, const std::string& contentType, CompleteHandler onComplete,
           ErrorHandler onError, Options options = {});
  // URL-encoded form fields (application/x-www-form-urlencoded).
  int postForm(const std::string& url, const Fields& fields, CompleteHandler onComplete, ErrorHandler onError,
               Options options = {});

  void cancel(int id);
  void cancelAll();
  // Requests started and not yet delivered or cancelled.
  size_t pending() const;

  // "name=value&..." with both sides percent-encoded.
  static std::string formEncode(const Fields& fields);
  // The URL as it may be logged: no query, no fragment, no user or password.
  static std::string loggable(std::string_view url);
  // True for http:// and https:// URLs (any letter case).
  static bool isWebUrl(std::string_view url);

 private:
  int start(std::string method, const std::string& url, std::string body, const std::string& contentType,
            CompleteHandler onComplete, ErrorHandler onError, Options options);
};

}  // namespace engine
