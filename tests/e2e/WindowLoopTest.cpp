// The windowed loop on SDL's dummy video driver: the mouse is the finger, Escape the back key,
// focus and closing drive the runtime's events.
#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/display/Quad.h"
#include "engine/display/Stage.h"
#include "engine/display/TouchEvent.h"
#include "engine/platform/App.h"
#include "engine/platform/FrameTimer.h"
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

// A quad over the whole stage that logs each touch as "phase x,y" in stage points.
std::shared_ptr<Quad> touchPad(App& app, std::vector<std::string>& log) {
  auto pad = std::make_shared<Quad>(320, 568);
  app.stage().addChild(pad);
  pad->addEventListener(Event::TOUCH, [&log](Event& e) {
    const Touch& t = e.as<TouchEvent>()->touches().front();
    const char* phase = t.phase == TouchPhase::Began ? "began" : t.phase == TouchPhase::Moved ? "moved" : "ended";
    log.push_back(std::string(phase) + " " + std::to_string(static_cast<int>(std::lround(t.globalX))) + "," +
                  std::to_string(static_cast<int>(std::lround(t.globalY))));
  });
  return pad;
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
  auto pad = touchPad(app, log);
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

TEST(WindowLoop, AWindowOfAnotherShapeLetterboxesTheStageForTheMouseToo) {
  App::Options o;
  App app(o);
  ASSERT_TRUE(app.start()) << SDL_GetError();
  SDL_SetWindowSize(app.window(), 900, 600);
  int w = 0, h = 0;
  SDL_GetWindowSize(app.window(), &w, &h);
  ASSERT_EQ(w, 900);
  ASSERT_EQ(h, 600);
  std::vector<std::string> log;
  auto pad = touchPad(app, log);
  app.step();
  log.clear();

  // The stage is 338 by 600 pixels from x 281; its centre (160, 284) is the window's centre.
  push(mouse(SDL_MOUSEBUTTONDOWN, 100, 300));  // the left bar: no touch
  push(mouse(SDL_MOUSEMOTION, 450, 300));
  push(mouse(SDL_MOUSEBUTTONUP, 450, 300));
  app.step();
  EXPECT_TRUE(log.empty()) << log.front();

  push(mouse(SDL_MOUSEBUTTONDOWN, 449, 299));
  push(mouse(SDL_MOUSEMOTION, 800, 300));    // onto the right bar: no move
  push(mouse(SDL_MOUSEMOTION, 281, 0));      // the stage's top-left corner
  push(mouse(SDL_MOUSEBUTTONUP, 850, 300));  // released on the bar: ended off the stage
  app.step();
  EXPECT_EQ(log, (std::vector<std::string>{"began 160,284", "moved 0,0", "ended -1,-1"}));

  // F11 and Alt+Enter switch full screen on the desktop and back; Enter alone does not.
  struct Key {
    SDL_Keycode sym;
    Uint16 mod;
    bool toggles;
  };
  for (const Key& k : {Key{SDLK_F11, KMOD_NONE, true}, Key{SDLK_RETURN, KMOD_LALT, true},
                       Key{SDLK_RETURN, KMOD_NONE, false}, Key{SDLK_F11, KMOD_LCTRL, false}}) {
    SCOPED_TRACE(SDL_GetKeyName(k.sym));
    const Uint32 before = SDL_GetWindowFlags(app.window()) & SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = k.sym;
    key.key.keysym.mod = k.mod;
    push(key);
    app.step();
    const Uint32 after = SDL_GetWindowFlags(app.window()) & SDL_WINDOW_FULLSCREEN_DESKTOP;
    EXPECT_EQ(before != after, k.toggles);
  }
  int minW = 0, minH = 0;
  SDL_GetWindowMinimumSize(app.window(), &minW, &minH);
  EXPECT_EQ(minW, 160);
  EXPECT_EQ(minH, 284);
  app.finish();
}

TEST(WindowLoop, PresentsNoFasterThanTheStepsWhereTheRendererDoesNotWait) {
  // Neither waits for the display: the window surface has no vsync, and SDL's software renderer
  // says it waits and never does. The loop must sleep to the next step all the same.
  const struct {
    const char* renderDriver;
    DrawingPath path;
  } cases[] = {{"", DrawingPath::WindowSurface}, {"software", DrawingPath::SoftwareRenderer}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.renderDriver);
    if (*c.renderDriver)
      setenv("SDL_RENDER_DRIVER", c.renderDriver, 1);
    else
      unsetenv("SDL_RENDER_DRIVER");
    App::Options o;
    o.frames = 24;
    App app(o);
    auto q = std::make_shared<Quad>(10, 10);
    int stepped = 0;
    const auto begin = std::chrono::steady_clock::now();
    const int code = app.run([&](Stage& stage) {
      stage.addChild(q);
      // Half the frames move the quad, half leave the stage as it was.
      q->addEventListener(Event::ENTER_FRAME, [&](Event&) { q->setX(static_cast<float>(++stepped / 2)); });
    });
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
    unsetenv("SDL_RENDER_DRIVER");
    EXPECT_EQ(code, 0);
    EXPECT_EQ(app.drawingPath(), c.path);
    EXPECT_EQ(stepped, 24);
    EXPECT_LE(app.presents(), 24) << "one present a step at most";
    // A loaded machine may run late steps together, never more than the catch-up allows.
    EXPECT_GE(app.presents(), 24 / FrameTimer::kMaxCatchUp);
    EXPECT_LT(app.drawnFrames(), app.presents()) << "unchanged frames are shown again, not drawn";
    EXPECT_GE(app.drawnFrames(), 1);
    EXPECT_GE(ms, 23 * App::kFrameMs - 10) << "24 steps take their 24 sixtieths of a second";
  }
}

TEST(WindowLoop, NoDisplayIsAClearErrorNotAnInvisibleRun) {
  const char* bin = std::getenv("FW_BINARY_DIR");
  const std::string out = "/tmp/fw_nodisplay_" + std::to_string(::getpid()) + ".txt";
  const std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " + std::string(bin ? bin : "../..") +
                          "/src/fennowhirl --frames 5 2>" + out;
  const int status = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 2);
  std::ifstream in(out);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("no display to open the window on"), std::string::npos) << text;
  std::remove(out.c_str());
}

}  // namespace
}  // namespace engine
