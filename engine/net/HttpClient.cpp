/*
 * Runs the requests of all clients on one shared libcurl multi handle. start fills a Transfer and
 * hands it to Transfers, which stores it under a new id; a frame hook then pumps libcurl, collects
 * the finished ids and delivers each outcome to its handler. A request that cannot start is stored
 * as well, with a refusal text, so its error takes the same later route instead of arriving inside
 * the call. Nothing here locks, so calls and pumping belong on one thread.
 */
#include "engine/net/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <map>
#include <string>

#include "engine/util/FrameHooks.h"
#include "engine/util/Log.h"
#include "engine/util/SharedLibrary.h"
#include "engine/util/Text.h"

namespace engine {
namespace {

// What we use of libcurl, opened with the first transfer.
struct Curl {
  // The types come from the curl header, while the addresses are bound at run time. easy_setopt is
  // variadic and converts nothing, so callers must pass the exact type an option expects, such as
  // 1L or a curl_off_t.
  decltype(&::curl_global_init) global_init = nullptr;
  decltype(&::curl_multi_init) multi_init = nullptr;
  decltype(&::curl_multi_cleanup) multi_cleanup = nullptr;
  decltype(&::curl_multi_add_handle) multi_add_handle = nullptr;
  decltype(&::curl_multi_remove_handle) multi_remove_handle = nullptr;
  decltype(&::curl_multi_perform) multi_perform = nullptr;
  decltype(&::curl_multi_info_read) multi_info_read = nullptr;
  decltype(&::curl_easy_init) easy_init = nullptr;
  decltype(&::curl_easy_cleanup) easy_cleanup = nullptr;
  decltype(&::curl_easy_setopt) easy_setopt = nullptr;
  decltype(&::curl_easy_getinfo) easy_getinfo = nullptr;
  decltype(&::curl_easy_strerror) easy_strerror = nullptr;
  decltype(&::curl_slist_append) slist_append = nullptr;
  decltype(&::curl_slist_free_all) slist_free_all = nullptr;

  // The functions, and the library started once they are all there.
  bool bind(void* lib, std::string& error) {
    using SharedLibrary::bind;
    const bool all =
        bind(lib, "curl_global_init", global_init, error) && bind(lib, "curl_multi_init", multi_init, error) &&
        bind(lib, "curl_multi_cleanup", multi_cleanup, error) &&
        bind(lib, "curl_multi_add_handle", multi_add_handle, error) &&
        bind(lib, "curl_multi_remove_handle", multi_remove_handle, error) &&
        bind(lib, "curl_multi_perform", multi_perform, error) &&
        bind(lib, "curl_multi_info_read", multi_info_read, error) && bind(lib, "curl_easy_init", easy_init, error) &&
        bind(lib, "curl_easy_cleanup", easy_cleanup, error) && bind(lib, "curl_easy_setopt", easy_setopt, error) &&
        bind(lib, "curl_easy_getinfo", easy_getinfo, error) && bind(lib, "curl_easy_strerror", easy_strerror, error) &&
        bind(lib, "curl_slist_append", slist_append, error) && bind(lib, "curl_slist_free_all", slist_free_all, error);
    if (all) global_init(CURL_GLOBAL_DEFAULT);
    return all;
  }
};

// The pointers are null until Transfers::ready has loaded the library. The struct has no
// destructor work, so they remain usable while Transfers is torn down at exit.
Curl loadedCurl;

// The library once it has loaded, which every transfer handle implies.
const Curl& curl() { return loadedCurl; }

// One request with all it owns. libcurl holds raw pointers to the object, its body and its
// errorText, so it must stay at one address while it runs; the unique_ptr that carries it can move
// freely.
struct Transfer {
  int id = 0;
  // Used only as an identity to compare, never dereferenced.
  const HttpClient* client = nullptr;
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  std::string method;
  std::string logUrl;
  std::string body;
  std::string reply;
  // Lets deliver tell a reply over the limit from other write errors.
  bool tooLong = false;
  std::string refusal;  // set: never started; fails on the next pump
  HttpClient::CompleteHandler onComplete;
  HttpClient::ErrorHandler onError;
  HttpClient::Options options;
  char errorText[CURL_ERROR_SIZE] = {};

  // The easy handle must already be off the multi handle here. It goes before the header list,
  // because libcurl uses that list without copying it.
  ~Transfer() {
    if (easy) curl().easy_cleanup(easy);
    if (headers) curl().slist_free_all(headers);
  }
};

// libcurl's write callback, called for each piece of the reply. With a limit of 100 and 90 bytes
// stored, a piece of 20 is dropped whole and ends the transfer, while a piece of 10 still fits.
size_t onReplyBytes(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const size_t n = size * count;
  if (t->options.maxReplyBytes > 0 && t->reply.size() + n > t->options.maxReplyBytes) {
    t->tooLong = true;
    return 0;  // aborts the transfer
  }
  t->reply.append(data, n);
  return n;
}

// A plain bool needs no destruction, so clients and the frame hook can still read it after the
// Transfers singleton has been destroyed.
bool transfersGone = false;

// Every running transfer of every client, on one multi handle pumped once a frame.
class Transfers {
 public:
  Transfers() {
    Log::removeWatcher(0);  // the log must outlive us
  }
  // The flag goes up first: clearing the table destroys stored handlers, and a client captured in
  // one would otherwise call back into this object from its destructor. The easy handles are
  // detached and freed before the multi handle.
  ~Transfers() {
    transfersGone = true;
    for (auto& [id, t] : all_)
      if (t->easy) curl().multi_remove_handle(multi_, t->easy);
    all_.clear();
    if (multi_) curl().multi_cleanup(multi_);
  }

  // libcurl open and the multi handle made, at the first transfer; false with the reason.
  bool ready(std::string& error) {
    // multi_ also serves as the mark that loading succeeded. After a failure it stays null, so the
    // next request tries again.
    if (multi_) return true;
    if (!SharedLibrary::load(SharedLibrary::kCurl, loadedCurl, error)) return false;
    multi_ = curl().multi_init();
    if (!multi_) error = "libcurl has no multi handle";
    return multi_ != nullptr;
  }

  // Takes ownership and returns the id. The frame hook is registered with the first transfer and
  // stays registered, which is why it checks transfersGone before touching the singleton.
  int add(std::unique_ptr<Transfer> t) {
    if (!hook_)
      hook_ = FrameHooks::add([](double) {
        if (!transfersGone) instance().pump();
      });
    const int id = nextId_++;
    t->id = id;
    if (t->easy) {
      // The handle carries the id, not a Transfer pointer, so a finished handle leads back to the
      // table, where an entry cancelled in the meantime is simply not found.
      curl().easy_setopt(t->easy, CURLOPT_PRIVATE, reinterpret_cast<void*>(static_cast<intptr_t>(id)));
      // A transfer with an easy handle has passed ready, so multi_ is set. If libcurl rejects the
      // handle, the refusal makes the next pump report it.
      if (curl().multi_add_handle(multi_, t->easy) != CURLM_OK) t->refusal = "cannot start the transfer";
    }
    all_.emplace(id, std::move(t));
    return id;
  }

  // An unknown or already delivered id does nothing, and neither does an id of another client; a
  // null client matches any. No handler is called.
  void cancel(const HttpClient* client, int id) {
    auto it = all_.find(id);
    if (it == all_.end() || (client && it->second->client != client)) return;
    drop(it);
  }

  void cancelAll(const HttpClient* client) {
    for (auto it = all_.begin(); it != all_.end();) {
      if (it->second->client == client) {
        // Erasing invalidates the iterator, so the loop continues from the one drop returns.
        it = drop(it);
      } else {
        ++it;
      }
    }
  }

  size_t pending(const HttpClient* client) const {
    return static_cast<size_t>(
        std::count_if(all_.begin(), all_.end(), [&](const auto& e) { return e.second->client == client; }));
  }

  static Transfers& instance() {
    static Transfers t;
    return t;
  }

 private:
  std::map<int, std::unique_ptr<Transfer>>::iterator drop(std::map<int, std::unique_ptr<Transfer>>::iterator it) {
    // libcurl wants an easy handle off its multi handle before it is cleaned up, which the erase
    // below does through ~Transfer.
    if (it->second->easy) curl().multi_remove_handle(multi_, it->second->easy);
    return all_.erase(it);
  }

  // Moves the transfer out of the table before its handler runs, so pending() no longer counts it
  // and a handler that cancels its own id finds nothing.
  std::unique_ptr<Transfer> take(int id) {
    auto it = all_.find(id);
    if (it == all_.end()) return nullptr;
    std::unique_ptr<Transfer> t = std::move(it->second);
    all_.erase(it);
    if (t->easy) curl().multi_remove_handle(multi_, t->easy);
    return t;
  }

  void pump() {
    if (all_.empty()) return;
    // Collect first, deliver after: a handler may start, cancel or destroy anything.
    std::vector<std::pair<int, CURLcode>> done;
    // CURLE_OK is only a filler here, because deliver looks at the refusal before the result.
    for (const auto& [id, t] : all_)
      if (!t->refusal.empty()) done.emplace_back(id, CURLE_OK);
    int running = 0;
    if (multi_) curl().multi_perform(multi_, &running);
    int left = 0;
    while (CURLMsg* msg = multi_ ? curl().multi_info_read(multi_, &left) : nullptr) {
      if (msg->msg != CURLMSG_DONE) continue;
      void* priv = nullptr;
      curl().easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &priv);
      // The result is copied at once, since the message does not survive the handle's removal from
      // the multi handle in take.
      done.emplace_back(static_cast<int>(reinterpret_cast<intptr_t>(priv)), msg->data.result);
    }
    for (const auto& [id, result] : done) {
      std::unique_ptr<Transfer> t = take(id);
      // Null when an earlier handler in this same round cancelled the request or destroyed its
      // client.
      if (t) deliver(*t, result);
    }
  }

  static void deliver(Transfer& t, CURLcode result) {
    // A weak_ptr that was never set also counts as expired, so hasOwner is needed to tell a
    // request without an owner from one whose owner is gone.
    if (t.options.hasOwner && t.options.owner.expired()) return;
    std::string reason = t.refusal;
    // The refusal is tested first because a refused transfer may have no easy handle to ask for a
    // status, and libcurl may not even be loaded.
    if (reason.empty() && result == CURLE_OK) {
      long status = 0;
      curl().easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
      if (t.onComplete) t.onComplete(static_cast<int>(status), t.reply);
      return;
    }
    if (reason.empty()) {
      // Checked before the result code, which would only report a failed write for a transfer that
      // onReplyBytes aborted.
      if (t.tooLong) {
        reason = "reply longer than " + std::to_string(t.options.maxReplyBytes) + " bytes";
      } else if (result == CURLE_OPERATION_TIMEDOUT) {
        reason = "timed out";
      } else {
        // libcurl leaves the buffer empty when it has no details; the general text for the code
        // then stands in.
        reason = t.errorText[0] ? t.errorText : curl().easy_strerror(result);
      }
    }
    Log::write("http: " + t.method + " " + t.logUrl + " failed: " + reason);
    if (t.onError) t.onError(reason);
  }

  CURLM* multi_ = nullptr;
  std::map<int, std::unique_ptr<Transfer>> all_;
  int nextId_ = 1;
  int hook_ = 0;
};

}  // namespace

// Creating the singleton inside the constructor completes it before the client, so a client with
// static lifetime is destroyed ahead of it.
HttpClient::HttpClient() { Transfers::instance(); }

HttpClient::~HttpClient() {
  if (!transfersGone) Transfers::instance().cancelAll(this);
}

bool HttpClient::isWebUrl(std::string_view url) {
  std::string head(url.substr(0, 8));
  std::transform(head.begin(), head.end(), head.begin(), [](unsigned char c) { return std::tolower(c); });
  return head.rfind("http://", 0) == 0 || head.rfind("https://", 0) == 0;
}

std::string HttpClient::loggable(std::string_view url) {
  // The query and fragment go first, so a '/' or '@' inside them cannot mislead the searches
  // below.
  url = url.substr(0, url.find_first_of("?#"));
  std::string out(url);
  const size_t scheme = out.find("://");
  const size_t hostStart = scheme == std::string::npos ? 0 : scheme + 3;
  const size_t pathStart = out.find('/', hostStart);
  // Takes the last '@' before the path, so a password containing '@' is removed whole and one in
  // the path stays: "u:p@host/a@b" becomes "host/a@b".
  const size_t at = out.rfind('@', pathStart == std::string::npos ? std::string::npos : pathStart);
  if (at != std::string::npos && at >= hostStart) out.erase(hostStart, at + 1 - hostStart);
  return out;
}

std::string HttpClient::formEncode(const Fields& fields) {
  std::string out;
  for (const auto& [name, value] : fields) {
    // Even an empty name and value add "=", so out is empty only before the first pair. The pairs
    // a, 1 and b, empty give "a=1&b=".
    if (!out.empty()) out += '&';
    out += text::percentEncode(name);
    out += '=';
    out += text::percentEncode(value);
  }
  return out;
}

int HttpClient::get(const std::string& url, CompleteHandler onComplete, ErrorHandler onError, Options options) {
  return start("GET", url, {}, {}, std::move(onComplete), std::move(onError), std::move(options));
}

int HttpClient::post(const std::string& url, std::string body, const std::string& contentType,
                     CompleteHandler onComplete, ErrorHandler onError, Options options) {
  return start("POST", url, std::move(body), contentType, std::move(onComplete), std::move(onError),
               std::move(options));
}

int HttpClient::postForm(const std::string& url, const Fields& fields, CompleteHandler onComplete, ErrorHandler onError,
                         Options options) {
  return start("POST", url, formEncode(fields), "application/x-www-form-urlencoded", std::move(onComplete),
               std::move(onError), std::move(options));
}

// Each path ends in add, so the caller gets an id even for a request that cannot run. The strings
// move into the Transfer before libcurl is given pointers to them.
int HttpClient::start(std::string method, const std::string& url, std::string body, const std::string& contentType,
                      CompleteHandler onComplete, ErrorHandler onError, Options options) {
  auto t = std::make_unique<Transfer>();
  t->client = this;
  t->method = std::move(method);
  t->logUrl = loggable(url);
  t->body = std::move(body);
  t->onComplete = std::move(onComplete);
  t->onError = std::move(onError);
  t->options = std::move(options);
  // Tested before ready, so a refused URL does not cause libcurl to be loaded.
  if (!isWebUrl(url)) {
    t->refusal = "only http and https addresses are fetched";
    return Transfers::instance().add(std::move(t));
  }
  if (std::string why; !Transfers::instance().ready(why)) {
    t->refusal = "cannot start the transfer (" + why + ")";
    return Transfers::instance().add(std::move(t));
  }
  t->easy = curl().easy_init();
  if (!t->easy) {
    t->refusal = "cannot start the transfer";
    return Transfers::instance().add(std::move(t));
  }
  CURL* e = t->easy;
  curl().easy_setopt(e, CURLOPT_URL, url.c_str());
  curl().easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  // isWebUrl saw only the first address; this holds redirects to the same two protocols.
  curl().easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl().easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
  curl().easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
  // Keeps libcurl from using process signals for its timeouts.
  curl().easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  // Loopback hosts are reached directly, even when the environment names a proxy.
  curl().easy_setopt(e, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
  curl().easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
  curl().easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorText);
  curl().easy_setopt(e, CURLOPT_WRITEFUNCTION, &onReplyBytes);
  curl().easy_setopt(e, CURLOPT_WRITEDATA, t.get());
  // A limit of zero or less leaves libcurl's own default in force.
  if (t->options.timeoutMs > 0) curl().easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(t->options.timeoutMs));
  if (t->options.connectTimeoutMs > 0)
    curl().easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(t->options.connectTimeoutMs));
  if (t->method == "POST") {
    curl().easy_setopt(e, CURLOPT_POST, 1L);
    // The explicit size lets a body with zero bytes go out whole. libcurl does not copy
    // POSTFIELDS, so t->body must stay unchanged until the transfer ends.
    curl().easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t->body.size()));
    curl().easy_setopt(e, CURLOPT_POSTFIELDS, t->body.c_str());
    // No "Expect: 100-continue" round trip before larger bodies.
    t->headers = curl().slist_append(t->headers, "Expect:");
    if (!contentType.empty()) t->headers = curl().slist_append(t->headers, ("Content-Type: " + contentType).c_str());
    curl().easy_setopt(e, CURLOPT_HTTPHEADER, t->headers);
  }
  return Transfers::instance().add(std::move(t));
}

void HttpClient::cancel(int id) {
  if (!transfersGone) Transfers::instance().cancel(this, id);
}

void HttpClient::cancelAll() {
  if (!transfersGone) Transfers::instance().cancelAll(this);
}

size_t HttpClient::pending() const { return transfersGone ? 0 : Transfers::instance().pending(this); }

}  // namespace engine
