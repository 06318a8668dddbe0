// The HTTP client against a server on loopback: replies with their status and body, failures
// (refused, timed out, refused schemes), owners that are gone, and what reaches the log.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>

#include "Pump.h"
#include "TinyHttpServer.h"
#include "engine/net/HttpClient.h"
#include "engine/util/Log.h"
#include "support/QuietLog.h"

namespace engine {
namespace {

using testing::pumpFor;
using testing::pumpUntil;
using testing::TinyHttpServer;

// What one request delivered.
struct Outcome {
  int completions = 0;
  int errors = 0;
  int status = 0;
  std::string body;
  std::string reason;
  bool done() const { return completions + errors > 0; }
  HttpClient::CompleteHandler onComplete() {
    return [this](int s, const std::string& b) {
      ++completions;
      status = s;
      body = b;
    };
  }
  HttpClient::ErrorHandler onError() {
    return [this](const std::string& r) {
      ++errors;
      reason = r;
    };
  }
};

class HttpClientTest : public testsupport::QuietLogTest {
 protected:
  TinyHttpServer server;
  HttpClient http;
};

TEST_F(HttpClientTest, RepliesArriveWithStatusAndBody) {
  server.route("/rank", TinyHttpServer::answer(200, R"([{"quid":"a","data":{"wave":3}}])"));
  server.route("/auth/refresh", TinyHttpServer::echoing());
  server.route("/broken", TinyHttpServer::answer(500, "server trouble"));
  server.route("/save.php", TinyHttpServer::echoing());
  struct Case {
    const char* name;
    std::function<int(Outcome&)> send;
    int status;
    std::string body;
    std::string method, target, contentType, sentBody;
  };
  const std::string json = "{\"appId\":\"7\",\"refreshToken\":\"r\"}\n";
  const Case cases[] = {
      {"GET", [&](Outcome& o) { return http.get(server.url("/rank"), o.onComplete(), o.onError()); }, 200,
       R"([{"quid":"a","data":{"wave":3}}])", "GET", "/rank", "", ""},
      {"GET with a query",
       [&](Outcome& o) { return http.get(server.url("/rank/12345?x=1"), o.onComplete(), o.onError()); }, 404,
       "no such page", "GET", "/rank/12345?x=1", "", ""},
      {"POST of a raw body",
       [&](Outcome& o) {
         return http.post(server.url("/auth/refresh"), json, "application/json", o.onComplete(), o.onError());
       },
       200, json, "POST", "/auth/refresh", "application/json", json},
      {"POST of form fields",
       [&](Outcome& o) {
         return http.postForm(server.url("/save.php"), {{"name", "퐁 a&b=c"}, {"storeLevel", "3"}, {"money", "-5"}},
                              o.onComplete(), o.onError());
       },
       200, "name=%ED%90%81%20a%26b%3Dc&storeLevel=3&money=-5", "POST", "/save.php",
       "application/x-www-form-urlencoded", "name=%ED%90%81%20a%26b%3Dc&storeLevel=3&money=-5"},
      {"an error status is still a reply",
       [&](Outcome& o) { return http.get(server.url("/broken"), o.onComplete(), o.onError()); }, 500, "server trouble",
       "GET", "/broken", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Outcome o;
    const size_t before = server.requests().size();
    c.send(o);
    ASSERT_TRUE(pumpUntil([&] { return o.done(); }));
    EXPECT_EQ(o.completions, 1);
    EXPECT_EQ(o.errors, 0);
    EXPECT_EQ(o.status, c.status);
    EXPECT_EQ(o.body, c.body);
    const auto seen = server.requests();
    ASSERT_EQ(seen.size(), before + 1);
    EXPECT_EQ(seen.back().method, c.method);
    EXPECT_EQ(seen.back().target, c.target);
    EXPECT_EQ(seen.back().body, c.sentBody);
    if (!c.contentType.empty()) {
      EXPECT_EQ(seen.back().headers.at("content-type"), c.contentType);
    }
    EXPECT_EQ(seen.back().headers.count("expect"), 0u);
  }
  pumpFor(50);
  EXPECT_EQ(http.pending(), 0u);
}

TEST_F(HttpClientTest, NothingIsDeliveredOutsideTheFramePump) {
  server.route("/now", TinyHttpServer::answer(200, "x"));
  Outcome o;
  http.get(server.url("/now"), o.onComplete(), o.onError());
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_FALSE(o.done());
  ASSERT_TRUE(pumpUntil([&] { return o.done(); }));
  EXPECT_EQ(o.completions, 1);
}

TEST_F(HttpClientTest, RefusedConnectionFailsWithoutHanging) {
  Outcome o;
  const auto t0 = std::chrono::steady_clock::now();
  http.get("http://127.0.0.1:" + std::to_string(TinyHttpServer::closedPort()) + "/rank", o.onComplete(), o.onError());
  ASSERT_TRUE(pumpUntil([&] { return o.done(); }, 3000));
  EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(2));
  EXPECT_EQ(o.completions, 0);
  EXPECT_EQ(o.errors, 1);
  EXPECT_FALSE(o.reason.empty());
  pumpFor(50);
  EXPECT_EQ(o.errors, 1);  // once only
}

TEST_F(HttpClientTest, SilentServerTimesOut) {
  server.route("/slow", TinyHttpServer::silent());
  Outcome o;
  HttpClient::Options options;
  options.timeoutMs = 300;
  const auto t0 = std::chrono::steady_clock::now();
  http.get(server.url("/slow"), o.onComplete(), o.onError(), options);
  ASSERT_TRUE(pumpUntil([&] { return o.done(); }, 4000));
  const auto took = std::chrono::steady_clock::now() - t0;
  EXPECT_GE(took, std::chrono::milliseconds(290));
  EXPECT_LT(took, std::chrono::milliseconds(2000));
  EXPECT_EQ(o.completions, 0);
  EXPECT_EQ(o.errors, 1);
  EXPECT_EQ(o.reason, "timed out");
}

TEST_F(HttpClientTest, OnlyWebAddressesAreFetched) {
  for (const std::string url : {"file:///etc/passwd", "ftp://127.0.0.1/x", "gopher://x", "javascript:alert(1)", ""}) {
    SCOPED_TRACE(url);
    Outcome o;
    http.get(url, o.onComplete(), o.onError());
    EXPECT_FALSE(o.done());  // even a refusal arrives on the frame loop
    ASSERT_TRUE(pumpUntil([&] { return o.done(); }, 1000));
    EXPECT_EQ(o.errors, 1);
  }
  EXPECT_TRUE(server.requests().empty());
  EXPECT_TRUE(HttpClient::isWebUrl("HTTPS://example.org"));
}

TEST_F(HttpClientTest, RedirectsStayOnTheWeb) {
  server.route("/moved", TinyHttpServer::answer(200, "here"));
  server.route("/hop", TinyHttpServer::redirect("/moved"));
  server.route("/escape", TinyHttpServer::redirect("file:///etc/passwd"));
  Outcome followed, refused;
  http.get(server.url("/hop"), followed.onComplete(), followed.onError());
  http.get(server.url("/escape"), refused.onComplete(), refused.onError());
  ASSERT_TRUE(pumpUntil([&] { return followed.done() && refused.done(); }));
  EXPECT_EQ(followed.body, "here");
  EXPECT_EQ(refused.errors, 1);
}

TEST_F(HttpClientTest, RequestsOfAGoneOwnerDeliverNothing) {
  server.route("/late", TinyHttpServer::answer(200, "late", 150));
  Outcome destroyedClient, goneOwner, cancelled, living;
  {
    HttpClient shortLived;
    shortLived.get(server.url("/late"), destroyedClient.onComplete(), destroyedClient.onError());
    pumpFor(30);
  }
  auto owner = std::make_shared<int>(1);
  HttpClient::Options options;
  options.ownedBy(owner);
  http.get(server.url("/late"), goneOwner.onComplete(), goneOwner.onError(), options);
  const int id = http.get(server.url("/late"), cancelled.onComplete(), cancelled.onError());
  http.get(server.url("/late"), living.onComplete(), living.onError());
  pumpFor(30);
  owner.reset();
  http.cancel(id);
  ASSERT_TRUE(pumpUntil([&] { return living.done(); }));
  pumpFor(200);
  EXPECT_FALSE(destroyedClient.done());
  EXPECT_FALSE(goneOwner.done());
  EXPECT_FALSE(cancelled.done());
  EXPECT_EQ(living.body, "late");
}

TEST_F(HttpClientTest, HandlersMayStartAndDestroyRequests) {
  server.route("/first", TinyHttpServer::answer(200, "1"));
  server.route("/second", TinyHttpServer::answer(200, "2"));
  auto client = std::make_unique<HttpClient>();
  Outcome second;
  bool firstDone = false;
  client->get(server.url("/first"),
              [&](int, const std::string&) {
                firstDone = true;
                http.get(server.url("/second"), second.onComplete(), second.onError());
                client.reset();  // the client whose reply this is
              },
              {});
  ASSERT_TRUE(pumpUntil([&] { return second.done(); }));
  EXPECT_TRUE(firstDone);
  EXPECT_EQ(second.body, "2");
}

TEST_F(HttpClientTest, SecretsStayOutOfTheLog) {
  Outcome o;
  const std::string url = "http://user:pw-secret@127.0.0.1:" + std::to_string(TinyHttpServer::closedPort()) +
                          "/auth/login?accessToken=query-secret#frag-secret";
  http.post(url, "{\"appSecret\":\"body-secret\"}\n", "application/json", o.onComplete(), o.onError());
  ASSERT_TRUE(pumpUntil([&] { return o.done(); }));
  EXPECT_EQ(Log::countContaining("/auth/login failed"), 1u);
  EXPECT_EQ(Log::countContaining("secret"), 0u);
  EXPECT_EQ(HttpClient::loggable("https://a:b@host:1/p/q?x=1#y"), "https://host:1/p/q");
}

}  // namespace
}  // namespace engine
