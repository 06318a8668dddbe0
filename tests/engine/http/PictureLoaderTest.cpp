// Pictures fetched by URL: decoded into textures, and refused or failed for anything else.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include "Pump.h"
#include "TinyHttpServer.h"
#include "engine/net/PictureLoader.h"
#include "engine/util/Log.h"
#include "support/Pictures.h"
#include "support/QuietLog.h"

namespace engine {
namespace {

using testing::pumpUntil;
using testing::TinyHttpServer;

// A 3x2 PNG whose pixels are known: opaque red, half-transparent green, clear, and so on.
std::string pngBytes() {
  const std::vector<uint8_t> png =
      testsupport::png(3, 2, {0xFFFF0000, 0x8000FF00, 0x00000000, 0xFF0000FF, 0xFFFFFFFF, 0x40102030});
  return std::string(png.begin(), png.end());
}

class PictureLoaderTest : public testsupport::QuietLogTest {
 protected:
  TinyHttpServer server;
  PictureLoader loader;
};

TEST_F(PictureLoaderTest, PictureBecomesATexture) {
  server.route("/face.png", TinyHttpServer::answer(200, pngBytes()));
  std::shared_ptr<Texture> got;
  loader.load(
      server.url("/face.png?size=big"), [&](std::shared_ptr<Texture> t) { got = std::move(t); },
      [](const std::string& r) { ADD_FAILURE() << r; });
  ASSERT_TRUE(pumpUntil([&] { return got != nullptr; }));
  EXPECT_EQ(got->width(), 3);
  EXPECT_EQ(got->height(), 2);
  ASSERT_EQ(got->data()->pixels.size(), 6u);
  EXPECT_EQ(got->data()->pixels[0], 0xFFFF0000u);
  EXPECT_EQ(got->data()->pixels[1] >> 24, 0x80u);
  EXPECT_EQ(got->data()->pixels[1] & 0x00FFFFFFu, 0x0000FF00u);  // straight alpha
  EXPECT_EQ(got->data()->pixels[3], 0xFF0000FFu);
  EXPECT_EQ(got->name().find("size=big"), std::string::npos);
}

TEST_F(PictureLoaderTest, WhatIsNoPictureFails) {
  server.route("/text", TinyHttpServer::answer(200, "<html>not a picture</html>"));
  server.route("/gone.png", TinyHttpServer::answer(404, pngBytes()));
  struct Case {
    std::string url;
    bool reachesServer;
  };
  const Case cases[] = {
      {server.url("/text"), true},
      {server.url("/gone.png"), true},
      {"file:///etc/passwd", false},
      {"data:image/png;base64,AAAA", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    const size_t before = server.requests().size();
    int loaded = 0, failed = 0;
    loader.load(
        c.url, [&](std::shared_ptr<Texture>) { ++loaded; }, [&](const std::string&) { ++failed; });
    ASSERT_TRUE(pumpUntil([&] { return loaded + failed > 0; }));
    EXPECT_EQ(loaded, 0);
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(server.requests().size(), before + (c.reachesServer ? 1 : 0));
  }
  EXPECT_EQ(Log::countContaining("only http and https pictures"), 2u);
}

TEST_F(PictureLoaderTest, LoadForAGoneRowDeliversNothing) {
  server.route("/face.png", TinyHttpServer::answer(200, pngBytes(), 100));
  auto row = std::make_shared<int>(0);
  HttpClient::Options options;
  options.ownedBy(row);
  int calls = 0;
  loader.load(
      server.url("/face.png"), [&](std::shared_ptr<Texture>) { ++calls; }, [&](const std::string&) { ++calls; },
      options);
  row.reset();
  testing::pumpFor(400);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(loader.pending(), 0u);
}

}  // namespace
}  // namespace engine
