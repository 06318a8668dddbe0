// The windowed loop on SDL's dummy video driver: the mouse is the finger, Escape the back key,
// focus and closing drive the runtime's events.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/display/Quad.h"
#include "engine/display/Stage.h"
#include "engine/display/TouchEvent.h"
#include "engine/platform/App.h"
#include "engine/platform/Runtime.h"

namespace engine {
namespace {

void push(const SDL_Event& e) {
  SDL_Event copy = e;
  SDL_PushEvent(&copy);
}

SDL_Event mouse(Uint32 type, int x, int y) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    e.motion.x = x, e.motion.y = y;
  } else {
    e.button.button = SDL_BUTTON_LEFT, e.button.x = x, e.button.y = y;
  }
  return e;
}

SDL_Event window(Uint8 what) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = what;
  return e;
}

TEST(WindowLoop, MouseKeysFocusAndClosing) {
  App::Options o;  // not headless
  App app(o);
  ASSERT_TRUE(app.start()) << SDL_GetError();
  ASSERT_NE(app.window(), nullptr);
  int w = 0, h = 0;
  SDL_GetWindowSize(app.window(), &w, &h);
  ASSERT_GT(w, 0);

  std::vector<std::string> log;
  auto pad = std::make_shared<Quad>(320, 568);
  app.stage().addChild(pad);
  pad->addEventListener(Event::TOUCH, [&](Event& e) {
    const Touch& t = e.as<TouchEvent>()->touches().front();
    const char* phase = t.phase == TouchPhase::Began ? "began" : t.phase == TouchPhase::Moved ? "moved" : "ended";
    log.push_back(std::string(phase) + " " + std::to_string(static_cast<int>(std::lround(t.globalX))) + "," +
                  std::to_string(static_cast<int>(std::lround(t.globalY))));
  });
  int frames = 0;
  pad->addEventListener(Event::ENTER_FRAME, [&](Event&) { ++frames; });
  std::vector<int> ids;
  int backs = 0, deactivations = 0, activations = 0, exits = 0;
  Runtime& rt = Runtime::instance();
  ids.push_back(rt.onBackKey([&] {
    ++backs;
    return true;  // keep the app
  }));
  ids.push_back(rt.onDeactivate([&] { ++deactivations; }));
  ids.push_back(rt.onActivate([&] { ++activations; }));
  ids.push_back(rt.onExiting([&] { ++exits; }));
  app.step();  // let the driver settle its own window events
  log.clear();
  activations = 0;

  // A press at a quarter of the width and half the height is stage (80, 284).
  push(mouse(SDL_MOUSEMOTION, 1, 1));  // moving without a press touches nothing
  push(mouse(SDL_MOUSEBUTTONDOWN, w / 4, h / 2));
  push(mouse(SDL_MOUSEMOTION, w / 2, h / 2));
  push(mouse(SDL_MOUSEBUTTONUP, w / 2, h / 4));
  app.step();
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[0].substr(0, 6), "began ");
  EXPECT_NEAR(std::stoi(log[0].substr(6)), 80, 1);
  EXPECT_EQ(log[1].substr(0, 6), "moved ");
  EXPECT_NEAR(std::stoi(log[1].substr(6)), 160, 1);
  EXPECT_EQ(log[2].substr(0, 6), "ended ");
  EXPECT_NEAR(std::stoi(log[2].substr(log[2].find(',') + 1)), 142, 1);

  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_ESCAPE;
  push(key);
  app.step();
  EXPECT_EQ(backs, 1);
  EXPECT_FALSE(app.finished()) << "a listener kept the app";

  const int before = frames;
  push(window(SDL_WINDOWEVENT_FOCUS_LOST));
  app.step();
  app.step();
  EXPECT_EQ(deactivations, 1);
  EXPECT_EQ(frames, before) << "no frame events while in the background";
  push(window(SDL_WINDOWEVENT_FOCUS_GAINED));
  app.step();
  EXPECT_EQ(activations, 1);
  EXPECT_EQ(frames, before + 1);

  SDL_Event quit{};
  quit.type = SDL_QUIT;
  push(quit);
  app.step();
  EXPECT_TRUE(app.finished());
  EXPECT_EQ(exits, 1);
  app.finish();
  EXPECT_EQ(exits, 1);
  for (int id : ids) rt.removeListener(id);
}

}  // namespace
}  // namespace engine
