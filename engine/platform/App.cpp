#include "engine/platform/App.h"

#include <SDL.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <iostream>

#include "engine/anim/Juggler.h"
#include "engine/assets/SystemFont.h"
#include "engine/display/Stage.h"
#include "engine/platform/HeadlessTree.h"
#include "engine/platform/Runtime.h"
#include "engine/platform/TextInput.h"
#include "engine/render/OffscreenBackend.h"
#include "engine/render/Renderer.h"
#include "engine/render/SdlBackend.h"
#include "engine/util/AppConfig.h"
#include "engine/util/Clock.h"
#include "engine/util/FrameHooks.h"
#include "engine/util/Log.h"
#include "engine/util/Random.h"

namespace engine {

namespace {

template <class T>
bool number(const std::string& s, T& out) {
  const auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// "YYYY-MM-DDTHH:MM" in local time to seconds since the epoch.
bool parseDate(const std::string& s, std::time_t& out) {
  int y, mo, d, h, mi;
  char tail;
  if (std::sscanf(s.c_str(), "%4d-%2d-%2dT%2d:%2d%c", &y, &mo, &d, &h, &mi, &tail) != 5) return false;
  if (s.size() != 16 || mo < 1 || mo > 12 || d < 1 || d > 31 || h < 0 || h > 23 || mi < 0 || mi > 59) return false;
  std::tm tm{};
  tm.tm_year = y - 1900;
  tm.tm_mon = mo - 1;
  tm.tm_mday = d;
  tm.tm_hour = h;
  tm.tm_min = mi;
  tm.tm_isdst = -1;
  const std::time_t t = std::mktime(&tm);
  // mktime normalises 31 February into March; such a date was not a real one.
  if (t == static_cast<std::time_t>(-1) || tm.tm_mday != d || tm.tm_mon != mo - 1) return false;
  out = t;
  return true;
}

}  // namespace

std::string App::usage() {
  return "usage: fennowhirl [--headless] [--frames N] [--seed N] [--data-dir DIR] [--date YYYY-MM-DDTHH:MM]\n"
         "                  [--locale ll-CC] [--server HOST:PORT] [--script FILE] [--log FILE]";
}

bool App::parse(int argc, char** argv, Options& out, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--headless") {
      out.headless = true;
      continue;
    }
    if (arg == "--help" || arg == "-h") {
      error = usage();
      return false;
    }
    static const char* const valued[] = {"--frames", "--seed",   "--data-dir", "--date",
                                         "--locale", "--server", "--script",   "--log"};
    if (std::find(std::begin(valued), std::end(valued), arg) == std::end(valued)) {
      error = "unknown option " + arg + "\n" + usage();
      return false;
    }
    if (i + 1 >= argc) {
      error = arg + " needs a value\n" + usage();
      return false;
    }
    const std::string value = argv[++i];
    if (arg == "--frames") {
      if (!number(value, out.frames) || out.frames < 0) {
        error = "--frames needs a whole number from 0, not '" + value + "'";
        return false;
      }
    } else if (arg == "--seed") {
      uint64_t s = 0;
      if (!number(value, s)) {
        error = "--seed needs a whole number, not '" + value + "'";
        return false;
      }
      out.seed = s;
    } else if (arg == "--data-dir") {
      out.dataDir = value;
    } else if (arg == "--date") {
      std::time_t t;
      if (!parseDate(value, t)) {
        error = "--date needs YYYY-MM-DDTHH:MM, not '" + value + "'";
        return false;
      }
      out.date = value;
    } else if (arg == "--locale") {
      out.locale = value;
    } else if (arg == "--server") {
      const size_t colon = value.rfind(':');
      int port = 0;
      if (colon == std::string::npos || colon == 0 || !number(value.substr(colon + 1), port) || port < 1 ||
          port > 65535) {
        error = "--server needs HOST:PORT, not '" + value + "'";
        return false;
      }
      out.server = value;
    } else if (arg == "--script") {
      out.script = value;
    } else if (arg == "--log") {
      out.log = value;
    }
  }
  return true;
}

int App::main(int argc, char** argv, const Setup& setup) {
  Options options;
  std::string error;
  if (!parse(argc, argv, options, error)) {
    std::cerr << error << "\n";
    return 2;
  }
  App app(std::move(options));
  return app.run(setup);
}

App::App(Options options) : options_(std::move(options)) {
  stage_ = std::make_shared<Stage>();
  renderer_ = std::make_unique<Renderer>();
}

App::~App() {
  if (current_ == this) current_ = nullptr;
  offscreen_.reset();
  windowBackend_.reset();
  if (sdlRenderer_) SDL_DestroyRenderer(sdlRenderer_);
  if (window_) SDL_DestroyWindow(window_);
  if (sdlVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool App::start() {
  current_ = this;
  if (!options_.log.empty() && !Log::setFile(options_.log)) {
    std::cerr << "cannot write the log file " << options_.log << "\n";
    return false;
  }
  AppConfig& config = AppConfig::instance();
  config.headless = options_.headless;
  if (!options_.dataDir.empty()) config.setDataDir(options_.dataDir);
  if (!options_.server.empty()) {
    const size_t colon = options_.server.rfind(':');
    config.serverHost = options_.server.substr(0, colon);
    number(options_.server.substr(colon + 1), config.serverPort);
  }
  if (options_.seed) Random::instance().seed(*options_.seed);
  if (!options_.locale.empty()) Runtime::instance().setLocale(options_.locale);
  // Han characters are drawn the way the device's language writes them.
  SystemFont::setLocale(Runtime::instance().locale());
  Clock& clock = Clock::instance();
  if (options_.headless) clock.setVirtual(true);
  if (!options_.date.empty()) {
    std::time_t t;
    if (!parseDate(options_.date, t)) {
      Log::write("--date " + options_.date + " is not a date");
      return false;
    }
    clock.setWallClock(t);
  }
  if (!options_.script.empty() && !Script::load(options_.script, script_)) return false;
  if (!options_.headless && !openWindow()) return false;
  return true;
}

bool App::openWindow() {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    Log::write(std::string("cannot start video: ") + SDL_GetError());
    return false;
  }
  sdlVideo_ = true;
  // The stage fills most of the desktop's height, keeping its shape at first; resizing then
  // stretches x and y on their own.
  SDL_Rect usable{0, 0, 1280, 800};
  SDL_GetDisplayUsableBounds(0, &usable);
  const float scale = std::max(0.5f, std::min(usable.w * 0.9f / Stage::kWidth, usable.h * 0.9f / Stage::kHeight));
  const int w = static_cast<int>(Stage::kWidth * scale), h = static_cast<int>(Stage::kHeight * scale);
  window_ = SDL_CreateWindow("fennowhirl", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                             SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window_) {
    Log::write(std::string("cannot open the window: ") + SDL_GetError());
    return false;
  }
  sdlRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (!sdlRenderer_) sdlRenderer_ = SDL_CreateRenderer(window_, -1, 0);
  if (!sdlRenderer_) {
    Log::write(std::string("cannot draw in the window: ") + SDL_GetError());
    return false;
  }
  windowBackend_ = std::make_unique<SdlBackend>(sdlRenderer_);
  int pw = w, ph = h;
  SDL_GetRendererOutputSize(sdlRenderer_, &pw, &ph);
  Runtime::instance().setScreenSize(pw, ph);
  return true;
}

int App::run(const Setup& setup) {
  if (!start()) return 2;
  if (setup) setup(*stage_);
  while (!finished()) step();
  finish();
  return 0;
}

bool App::finished() const {
  return quit_ || Runtime::instance().exitRequested() || (options_.frames >= 0 && frame_ >= options_.frames);
}

void App::finish() {
  quit_ = true;
  if (exitingSent_) return;
  exitingSent_ = true;
  // Whatever ends the run, the services get their chance to save.
  Runtime::instance().notifyExiting();
}

void App::stepTime(double& passedMs) {
  if (options_.headless) {
    passedMs = kFrameMs;
    return;
  }
  const double now = Clock::instance().nowMs();
  passedMs = lastFrameMs_ < 0 ? kFrameMs : now - lastFrameMs_;
  lastFrameMs_ = now;
}

void App::step() {
  double passedMs = 0;
  stepTime(passedMs);
  const double frameStart = Clock::instance().nowMs();

  if (window_) pumpWindow();
  runScript(false);

  FrameHooks::runAll(passedMs);
  // While the app is in the background the framework is stopped: no frame events, no clocks.
  if (Runtime::instance().active()) {
    const double seconds = passedMs / 1000.0;
    stage_->advanceTime(seconds);
    Juggler::defaultJuggler()->advanceTime(seconds);
  }
  render();
  runScript(true);

  ++frame_;
  if (options_.headless) {
    Clock::instance().advance(kFrameMs);
  } else if (!finished()) {
    // Vsync usually paces us; this keeps 60 a second where it does not.
    const double spent = Clock::instance().nowMs() - frameStart;
    if (spent < kFrameMs - 1) SDL_Delay(static_cast<Uint32>(kFrameMs - spent - 0.5));
  }
}

void App::runScript(bool outputs) {
  for (const Script::Command* c : script_.at(frame_)) {
    const bool output = c->kind == Script::Kind::Screenshot || c->kind == Script::Kind::Tree;
    if (output != outputs) continue;
    switch (c->kind) {
      case Script::Kind::Down:
        touch(TouchPhase::Began, c->x, c->y);
        break;
      case Script::Kind::Move:
        touch(TouchPhase::Moved, c->x, c->y);
        break;
      case Script::Kind::Up:
        touch(TouchPhase::Ended, c->x, c->y);
        break;
      case Script::Kind::Tap:
        touch(TouchPhase::Began, c->x, c->y);
        touch(TouchPhase::Ended, c->x, c->y);
        break;
      case Script::Kind::KeyBack:
        backKey();
        break;
      case Script::Kind::Deactivate:
        deactivate();
        break;
      case Script::Kind::Activate:
        activate();
        break;
      case Script::Kind::Screenshot:
        screenshot(c->path);
        break;
      case Script::Kind::Tree:
        writeTree(c->path);
        break;
      case Script::Kind::Quit:
        quit_ = true;
        break;
      case Script::Kind::Harness:
        if (harness_)
          harness_(c->path);
        else
          Log::write("script line " + std::to_string(c->line) + ": no harness for '" + c->path + "' (skipped)");
        break;
    }
  }
}

void App::render() {
  if (windowBackend_) renderer_->renderStage(*stage_, *windowBackend_);
}

void App::touch(TouchPhase phase, float x, float y, int id) { stage_->touch(id, phase, x, y); }

void App::backKey() {
  // Unless a listener keeps it, the back key leaves the app (the loop stops on the exit request).
  Runtime::instance().dispatchBackKey();
}

void App::deactivate() {
  if (Runtime::instance().active()) Runtime::instance().notifyDeactivate();
}

void App::activate() {
  if (!Runtime::instance().active()) Runtime::instance().notifyActivate();
}

bool App::screenshot(const std::string& path) {
  if (!offscreen_)
    offscreen_ = std::make_unique<OffscreenBackend>(static_cast<int>(stage_->stageWidth()),
                                                    static_cast<int>(stage_->stageHeight()));
  if (!offscreen_->ok()) return false;
  renderer_->renderStage(*stage_, *offscreen_);
  return offscreen_->savePng(path);
}

bool App::writeTree(const std::string& path) { return HeadlessTree::write(*stage_, path); }

void App::pumpWindow() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) handleEvent(e);
}

void App::handleEvent(const SDL_Event& e) {
  if ((e.type == SDL_KEYDOWN || e.type == SDL_KEYUP || e.type == SDL_TEXTINPUT || e.type == SDL_TEXTEDITING) &&
      TextInput::handleSdlEvent(e))
    return;
  int ww = 1, wh = 1;
  if (window_) SDL_GetWindowSize(window_, &ww, &wh);
  auto toStage = [&](int x, int y, float& sx, float& sy) {
    sx = static_cast<float>(x) * stage_->stageWidth() / static_cast<float>(std::max(1, ww));
    sy = static_cast<float>(y) * stage_->stageHeight() / static_cast<float>(std::max(1, wh));
  };
  float sx, sy;
  switch (e.type) {
    case SDL_QUIT:
      finish();
      break;
    case SDL_KEYDOWN:
      if (!e.key.repeat && (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK)) backKey();
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.button == SDL_BUTTON_LEFT) {
        mouseDown_ = true;
        toStage(e.button.x, e.button.y, sx, sy);
        touch(TouchPhase::Began, sx, sy);
      }
      break;
    case SDL_MOUSEMOTION:
      if (mouseDown_) {
        toStage(e.motion.x, e.motion.y, sx, sy);
        touch(TouchPhase::Moved, sx, sy);
      }
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.button == SDL_BUTTON_LEFT && mouseDown_) {
        mouseDown_ = false;
        toStage(e.button.x, e.button.y, sx, sy);
        touch(TouchPhase::Ended, sx, sy);
      }
      break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED:
          if (mouseDown_) {
            // The release will never come to us; end the touch where it was.
            mouseDown_ = false;
            touch(TouchPhase::Ended, -1, -1);
          }
          deactivate();
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_RESTORED:
          activate();
          break;
        case SDL_WINDOWEVENT_SIZE_CHANGED: {
          int pw = e.window.data1, ph = e.window.data2;
          if (sdlRenderer_) SDL_GetRendererOutputSize(sdlRenderer_, &pw, &ph);
          Runtime::instance().setScreenSize(pw, ph);
          break;
        }
        default:
          break;
      }
      break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
      if (windowBackend_) windowBackend_->invalidateTextures();
      break;
    default:
      break;
  }
}

}  // namespace engine
