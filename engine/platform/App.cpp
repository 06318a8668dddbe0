#include "engine/platform/App.h"

#include <SDL.h>
#include <SDL_image.h>
#include <getopt.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iostream>
#include <thread>
#include <vector>

#include "engine/anim/Juggler.h"
#include "engine/assets/SystemFont.h"
#include "engine/display/Stage.h"
#include "engine/platform/FrameTimer.h"
#include "engine/platform/HeadlessTree.h"
#include "engine/platform/Runtime.h"
#include "engine/platform/TextInput.h"
#include "engine/render/DrawingPath.h"
#include "engine/render/FramebufferBackend.h"
#include "engine/render/Letterbox.h"
#include "engine/render/OffscreenBackend.h"
#include "engine/render/Renderer.h"
#include "engine/render/SdlBackend.h"
#include "engine/util/AppConfig.h"
#include "engine/util/Clock.h"
#include "engine/util/DataFolderLock.h"
#include "engine/util/Embedded.h"
#include "engine/util/FrameHooks.h"
#include "engine/util/Log.h"
#include "engine/util/Random.h"
#include "engine/util/SharedLibrary.h"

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

double monotonicMs() {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// A termination signal (SIGTERM from the session, Ctrl+C in a terminal) ends the loop like a
// closed window, so the services still save on the way out.
volatile std::sig_atomic_t terminationSignal = 0;

void onTerminationSignal(int sig) { terminationSignal = sig; }

void catchTerminationSignals() {
  struct sigaction action {};
  action.sa_handler = onTerminationSignal;
  sigemptyset(&action.sa_mask);
  for (int sig : {SIGTERM, SIGINT, SIGHUP}) sigaction(sig, &action, nullptr);
}

}  // namespace

std::string App::usage() {
  return "usage: fennowhirl [--headless] [--frames N] [--seed N] [--data-dir DIR] [--date YYYY-MM-DDTHH:MM]\n"
         "                  [--locale ll-CC] [--server HOST:PORT] [--script FILE] [--log FILE]\n"
         "                  [--frame-ms N] [--rank-server URL]\n"
         "                  [--help] [--version]";
}

std::string App::help() {
  return usage() +
         "\n\n"
         "An arcade driving-and-shooting game. It opens a window: the mouse is the finger, Escape is\n"
         "the back key, F11 or Alt+Enter switches between window and full screen.\n"
         "\n"
         "  --headless               run without a window or sound, on virtual time (tests)\n"
         "  --frames N               stop after N frames (default: run until the game ends)\n"
         "  --seed N                 seed of the game's random source (default: a fresh one)\n"
         "  --data-dir DIR           folder of the saves (default: see below)\n"
         "  --date YYYY-MM-DDTHH:MM  the local date and time the game's clock shows at the start\n"
         "  --locale ll-CC           the system language for this run, e.g. ko-KR (see below)\n"
         "  --server HOST:PORT       the game server (default: the one this build was made for)\n"
         "  --script FILE            input and outputs by frame, one \"FRAME COMMAND ARGS\" a line:\n"
         "                           down X Y, move X Y, up X Y, tap X Y, key back, deactivate,\n"
         "                           activate, screenshot PATH.png, tree PATH.txt, quit\n"
         "                           (X and Y in stage points, 320 by 568)\n"
         "  --log FILE               also write the log to FILE (it always goes to standard error)\n"
         "  --frame-ms N             with --headless: at least N real milliseconds a frame, for runs\n"
         "                           against a server that answers in real time\n"
         "  --rank-server URL        the world-rank server, an http:// or https:// address\n"
         "                           (default: the one this build was made for)\n"
         "  -h, --help               show this help and exit\n"
         "  --version                show the version and exit\n"
         "A value may follow its flag as the next word or after '=' (--frames=300).\n"
         "\n"
         "Saves: the folder given by --data-dir, else $XDG_DATA_HOME/fennowhirl, else\n"
         "~/.local/share/fennowhirl; here that is " +
         AppConfig::instance().dataDir() +
         ".\n"
         "\n"
         "Language: once saved, the game keeps its language. On the first start it takes --locale,\n"
         "else the system locale (LC_ALL, LC_MESSAGES, LANG), else en-US, and saves it; so --locale\n"
         "and the system locale only count while the data folder holds no language yet.\n"
         "\n"
         "Exit status: 0 when the run ends normally, 1 when a screenshot or tree could not be\n"
         "written, 2 when the run cannot start (a bad command line or script, no display).\n";
}

std::string App::version() { return std::string("fennowhirl ") + FW_VERSION; }

App::Parsed App::parse(int argc, char** argv, Options& out, std::string& error) {
  enum : int {
    kHeadless = 256,
    kFrames,
    kSeed,
    kDataDir,
    kDate,
    kLocale,
    kServer,
    kScript,
    kLog,
    kVersion,
    kFrameMs,
    kRankServer
  };
  static const option longOptions[] = {
      {"headless", no_argument, nullptr, kHeadless},
      {"frames", required_argument, nullptr, kFrames},
      {"seed", required_argument, nullptr, kSeed},
      {"data-dir", required_argument, nullptr, kDataDir},
      {"date", required_argument, nullptr, kDate},
      {"locale", required_argument, nullptr, kLocale},
      {"server", required_argument, nullptr, kServer},
      {"script", required_argument, nullptr, kScript},
      {"log", required_argument, nullptr, kLog},
      {"help", no_argument, nullptr, 'h'},
      {"version", no_argument, nullptr, kVersion},
      {"frame-ms", required_argument, nullptr, kFrameMs},
      {"rank-server", required_argument, nullptr, kRankServer},
      {nullptr, 0, nullptr, 0},
  };
  auto bad = [&](const std::string& why) {
    error = why + "\n" + usage() + "\nTry 'fennowhirl --help' for more.";
    return Parsed::Bad;
  };
  // getopt keeps its place in globals: start over on every call, and report errors ourselves.
  optind = 0;
  opterr = 0;
  bool wantHelp = false, wantVersion = false;
  for (;;) {
    const int prev = optind == 0 ? 1 : optind;
    const int c = getopt_long(argc, argv, "+:h", longOptions, nullptr);
    if (c == -1) break;
    const std::string flag = prev < argc ? argv[prev] : "";
    const std::string value = optarg ? optarg : "";
    switch (c) {
      case kHeadless:
        out.headless = true;
        break;
      case 'h':
        wantHelp = true;
        break;
      case kVersion:
        wantVersion = true;
        break;
      case kFrames:
        if (!number(value, out.frames) || out.frames < 0)
          return bad("--frames needs a whole number from 0, not '" + value + "'");
        break;
      case kSeed: {
        uint64_t s = 0;
        if (!number(value, s)) return bad("--seed needs a whole number, not '" + value + "'");
        out.seed = s;
        break;
      }
      case kDataDir:
        if (value.empty()) return bad("--data-dir needs a folder");
        out.dataDir = value;
        break;
      case kDate: {
        std::time_t t;
        if (!parseDate(value, t)) return bad("--date needs YYYY-MM-DDTHH:MM, not '" + value + "'");
        out.date = value;
        break;
      }
      case kLocale:
        out.locale = value;
        break;
      case kServer: {
        const size_t colon = value.rfind(':');
        int port = 0;
        if (colon == std::string::npos || colon == 0 || !number(value.substr(colon + 1), port) || port < 1 ||
            port > 65535)
          return bad("--server needs HOST:PORT, not '" + value + "'");
        out.server = value;
        break;
      }
      case kScript:
        if (value.empty()) return bad("--script needs a file");
        out.script = value;
        break;
      case kLog:
        if (value.empty()) return bad("--log needs a file");
        out.log = value;
        break;
      case kFrameMs:
        if (!number(value, out.frameMs) || out.frameMs < 0 || out.frameMs > 1000)
          return bad("--frame-ms needs a number of milliseconds from 0 to 1000, not '" + value + "'");
        break;
      case kRankServer:
        if (value.rfind("http://", 0) != 0 && value.rfind("https://", 0) != 0)
          return bad("--rank-server needs an http:// or https:// address, not '" + value + "'");
        out.rankServer = value;
        break;
      case ':':
        return bad(flag.substr(0, flag.find('=')) + " needs a value");
      default:
        // An unknown flag, or a value given to one that takes none (--headless=1).
        if (flag.find('=') != std::string::npos && flag.rfind("--", 0) == 0)
          for (const option& o : longOptions)
            if (o.name && o.has_arg == no_argument && flag.substr(2, flag.find('=') - 2) == o.name)
              return bad("--" + std::string(o.name) + " takes no value");
        return bad("unknown option " + flag);
    }
  }
  if (optind < argc) return bad(std::string("unexpected argument ") + argv[optind]);
  if (wantHelp) return Parsed::Help;
  if (wantVersion) return Parsed::Version;
  return Parsed::Run;
}

namespace {

// A start refused for its data folder: said on standard error and, for a game started from the
// desktop's menu with no terminal to read, in a message box while a display is there.
int refuseStart(const std::string& why, bool headless) {
  std::cerr << "fennowhirl: " << why << "\n";
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  if (!headless && ((x11 && *x11) || (wayland && *wayland)))
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Fennowhirl cannot start", why.c_str(), nullptr);
  return 2;
}

}  // namespace

int App::main(int argc, char** argv, const Setup& setup, const FolderCheck& checkFolder) {
  Options options;
  std::string error;
  switch (parse(argc, argv, options, error)) {
    case Parsed::Bad:
      std::cerr << error << "\n";
      return 2;
    case Parsed::Help:
      std::cout << help();
      return 0;
    case Parsed::Version:
      std::cout << version() << "\n";
      return 0;
    case Parsed::Run:
      break;
  }
  // One copy of the game to a data folder, locked before anything in it is read or written.
  const std::string dataDir = options.dataDir.empty() ? AppConfig::instance().dataDir() : options.dataDir;
  std::string why;
  switch (DataFolderLock::acquire(dataDir, why)) {
    case DataFolderLock::Result::Held:
      break;
    case DataFolderLock::Result::Busy:
      return refuseStart(why, options.headless);
    case DataFolderLock::Result::Failed:
      // Unguarded, a second copy could commit its wallet over this one's purchases.
      return refuseStart("the data folder " + dataDir + " cannot be locked for this copy of the game (" + why + ")",
                         options.headless);
  }
  if (checkFolder) {
    // The check opens the saves: what it finds (a damaged file set aside) belongs in the log.
    if (!options.log.empty()) Log::setFile(options.log);
    why = checkFolder(dataDir);
    // Progress that cannot be saved would be lost at the close without a word.
    if (!why.empty())
      return refuseStart("the saves in the data folder " + dataDir + " cannot be written (" + why + ")",
                         options.headless);
  }
  catchTerminationSignals();
  App app(std::move(options));
  // The lock stays until the process ends: the game's own shutdown still saves after this.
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
  if (!options_.rankServer.empty()) config.rankServer = options_.rankServer;
  if (options_.seed) Random::instance().seed(*options_.seed);
  if (!options_.locale.empty()) Runtime::instance().setLocale(options_.locale);
  // Han characters are drawn the way the device's language writes them.
  SystemFont::setLocale(Runtime::instance().locale());
  Clock& clock = Clock::instance();
  // A headless run's game clock starts at 0 and moves only by its frames: what it does follows
  // from its seed, date and script, whatever the machine's speed.
  if (options_.headless) clock.startVirtualAt(0);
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
  if (const char* log = std::getenv("FW_PRESENT_LOG"); log && *log && window_) {
    presentLogPath_ = log;
    presentLog_ = std::make_unique<std::vector<Present>>();
    presentLog_->reserve(1 << 16);
  }
  return true;
}

void App::writePresentLog() {
  if (!presentLog_) return;
  std::FILE* out = std::fopen(presentLogPath_.c_str(), "w");
  if (!out) {
    Log::write("run: cannot write the present log " + presentLogPath_);
    return;
  }
  for (const Present& p : *presentLog_)
    std::fprintf(out, "%d %.3f %d %.3f\n", p.frame, p.monotonicMs, p.drawn ? 1 : 0, p.workMs);
  std::fclose(out);
  presentLog_.reset();
}

bool App::openWindow() {
  // SDL falls back on drivers that show nothing; a player starting the game without a display
  // must hear so rather than have it run unseen. Tests choose such a driver by name.
  const char* chosen = std::getenv("SDL_VIDEODRIVER");
  const bool driverChosen = chosen && *chosen;
  const char* display = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  if (!driverChosen && !(display && *display) && !(wayland && *wayland)) {
    Log::write(
        "no display to open the window on (DISPLAY and WAYLAND_DISPLAY are unset); "
        "start the game from a desktop session, or use --headless");
    return false;
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    Log::write(std::string("cannot start video: ") + SDL_GetError());
    return false;
  }
  sdlVideo_ = true;
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driverChosen && driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
    Log::write(std::string("no display to open the window on (SDL found only its '") + driver +
               "' driver); check DISPLAY or WAYLAND_DISPLAY, or use --headless");
    return false;
  }
  // The window opens at most of the desktop's height in the stage's shape; resized to another
  // shape, the stage is letterboxed, never stretched.
  SDL_Rect usable{0, 0, 1280, 800};
  SDL_GetDisplayUsableBounds(0, &usable);
  const float scale = std::max(0.5f, std::min(usable.w * 0.9f / Stage::kWidth, usable.h * 0.9f / Stage::kHeight));
  const int w = static_cast<int>(std::lround(Stage::kWidth * scale));
  const int h = static_cast<int>(std::lround(Stage::kHeight * scale));
  window_ = SDL_CreateWindow("fennowhirl", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                             SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window_) {
    Log::write(std::string("cannot open the window: ") + SDL_GetError());
    return false;
  }
  // Chosen before any GL exists: where GL could only be drawn in software, none is opened.
  path_ = DrawingPaths::choose(DrawingPaths::gather(window_));
  if (path_ == DrawingPath::WindowSurface) {
    // SDL would otherwise open a GL context to find out whether a texture beats the surface.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_GetWindowSurface(window_)) {
      windowBackend_ = std::make_unique<FramebufferBackend>(window_);
    } else {
      Log::write(std::string("render: the window has no surface (") + SDL_GetError() + "); trying SDL's renderers");
      path_ = DrawingPath::Gpu;
    }
  }
  if (!windowBackend_) {
    const Uint32 flags = path_ == DrawingPath::SoftwareRenderer ? SDL_RENDERER_SOFTWARE | SDL_RENDERER_PRESENTVSYNC
                                                                : SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC;
    sdlRenderer_ = SDL_CreateRenderer(window_, -1, flags);
    if (!sdlRenderer_) sdlRenderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (!sdlRenderer_) {
      Log::write(std::string("cannot draw in the window: ") + SDL_GetError());
      return false;
    }
    // Without a GPU after all, our own drawing beats SDL's software renderer and GL on llvmpipe alike.
    if (FramebufferBackend::drawsOnCpu(sdlRenderer_)) {
      windowBackend_ = std::make_unique<FramebufferBackend>(sdlRenderer_);
      if (path_ == DrawingPath::Gpu)
        Log::write("render: the GPU renderer draws in software; frames are drawn on the CPU");
    } else {
      windowBackend_ = std::make_unique<SdlBackend>(sdlRenderer_);
    }
    SDL_RendererInfo info{};
    // SDL's software renderer says it waits for vsync and never does.
    vsync_ = SDL_GetRendererInfo(sdlRenderer_, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC) &&
             !(info.flags & SDL_RENDERER_SOFTWARE) && std::strcmp(info.name, "software") != 0;
  }
  Log::write(std::string("render: frames are drawn on ") + DrawingPaths::name(path_));
  // Set once the renderer exists: an OpenGL renderer may create the window anew.
  // Half the stage: smaller, its buttons are too small to hit.
  SDL_SetWindowMinimumSize(window_, Stage::kWidth / 2, Stage::kHeight / 2);
  setWindowIcon();
  int pw = w, ph = h;
  outputSize(pw, ph);
  Runtime::instance().setScreenSize(pw, ph);
  // Sound starts with the title and transfers with the game's first requests: their libraries
  // open on helper threads while the game sets up and waits for its first frames. Not earlier:
  // SDL opens libraries of its own while it connects to the display, and would wait for these.
  SharedLibrary::preload(SharedLibrary::kMixer);
  SharedLibrary::preload(SharedLibrary::kCurl);
  return true;
}

void App::outputSize(int& w, int& h) const {
  if (sdlRenderer_) {
    SDL_GetRendererOutputSize(sdlRenderer_, &w, &h);
  } else if (window_) {
    SDL_GetWindowSizeInPixels(window_, &w, &h);
  }
}

void App::setWindowIcon() {
  const auto png = Embedded::find("art/desktop/icon.png");
  if (png.empty()) return;  // a build without the game's art
  SDL_Surface* icon = IMG_Load_RW(SDL_RWFromConstMem(png.data(), static_cast<int>(png.size())), 1);
  if (!icon) {
    Log::write(std::string("window: cannot read the icon: ") + IMG_GetError());
    return;
  }
  SDL_SetWindowIcon(window_, icon);
  SDL_FreeSurface(icon);
}

void App::toggleFullscreen() {
  if (!window_) return;
  const bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
  if (SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
    Log::write(std::string("window: cannot switch full screen: ") + SDL_GetError());
}

int App::run(const Setup& setup) {
  if (!start()) return 2;
  if (setup) setup(*stage_);
  if (window_)
    windowLoop();
  else
    headlessLoop();
  if (terminationSignal) Log::write("run: stopped by signal " + std::to_string(terminationSignal) + ", saving");
  finish();
  writePresentLog();
  if (outputFailed_) {
    Log::write("run: a screenshot or tree of the script could not be written (see above)");
    return 1;
  }
  return 0;
}

void App::headlessLoop() {
  while (!finished()) {
    const auto start = std::chrono::steady_clock::now();
    step();
    if (options_.frameMs > 0) std::this_thread::sleep_until(start + std::chrono::milliseconds(options_.frameMs));
  }
}

void App::windowLoop() {
  FrameTimer timer;
  while (!finished()) {
    const int due = timer.due(Clock::instance().nowMs());
    // Catching up, only the last step is drawn.
    for (int i = 0; i < due && !finished(); ++i) frame(i + 1 == due);
    if (finished()) break;
    if (due == 0) {
      pumpWindow();
      if (presentsWait()) {
        // A display faster than 60 Hz: the same frame again, its present waiting for the display.
        // No sleep on top of vsync, so steps stay on the display's beat.
        render();
      } else {
        // Nothing paces the loop: sleep until the next step.
        // Not rounded to whole milliseconds: a step late by one is a frame shown late by one.
        std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(timer.untilNext()));
      }
    }
  }
}

bool App::presentsWait() const { return vsync_ && Clock::instance().nowMs() >= clockPacedUntilMs_; }

void App::notePresent() {
  ++presents_;
  const double now = Clock::instance().nowMs();
  if (presentLog_) {
    const double at = monotonicMs();
    presentLog_->push_back({frame_, at, at - workFromMs_, lastDrawn_});
  }
  if (vsync_ && lastPresentMs_ >= 0) {
    // A present that waits for the display comes back a refresh after the one before; a few in
    // a row much sooner (a hidden window, a driver that ignores the wish) wait for nothing, and
    // the clock paces the loop until the next look.
    fastPresents_ = now - lastPresentMs_ < kFastestRefreshMs ? fastPresents_ + 1 : 0;
    if (fastPresents_ >= 3) {
      fastPresents_ = 0;
      clockPacedUntilMs_ = now + kClockPacedMs;
    }
  }
  lastPresentMs_ = now;
}

bool App::finished() const {
  return quit_ || terminationSignal != 0 || Runtime::instance().exitRequested() ||
         (options_.frames >= 0 && frame_ >= options_.frames);
}

void App::finish() {
  quit_ = true;
  if (exitingSent_) return;
  exitingSent_ = true;
  // Whatever ends the run, the services get their chance to save.
  Runtime::instance().notifyExiting();
}

void App::step() { frame(true); }

void App::frame(bool draw) {
  if (presentLog_) workFromMs_ = monotonicMs();
  if (window_) pumpWindow();
  runScript(false);

  // Every frame is one sixtieth of a second of game time; the window loop runs them at that rate.
  const double passedMs = kFrameMs;
  FrameHooks::runAll(passedMs);
  // While the app is in the background the framework is stopped: no frame events, no clocks.
  if (Runtime::instance().active()) {
    const double seconds = passedMs / 1000.0;
    stage_->advanceTime(seconds);
    Juggler::defaultJuggler()->advanceTime(seconds);
  }
  inFrame_ = true;
  if (draw) render();
  inFrame_ = false;
  runScript(true);

  ++frame_;
  if (options_.headless) Clock::instance().advance(kFrameMs);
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
        if (!screenshot(c->path)) outputFailed_ = true;
        break;
      case Script::Kind::Tree:
        if (!writeTree(c->path)) outputFailed_ = true;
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
  if (!windowBackend_) return;
  if (presentLog_ && !inFrame_) workFromMs_ = monotonicMs();
  lastDrawn_ = renderer_->presentStage(*stage_, *windowBackend_);
  if (lastDrawn_) ++drawnFrames_;
  notePresent();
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
  if (!offscreen_->ok()) {
    Log::write("render: no offscreen picture to take the screenshot " + path + " in");
    return false;
  }
  renderer_->renderStage(*stage_, *offscreen_);
  return offscreen_->savePng(path);
}

bool App::writeTree(const std::string& path) { return HeadlessTree::write(*stage_, path); }

void App::pumpWindow() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) handleEvent(e);
}

bool App::isFullscreenKey(int32_t key, uint16_t modifiers) {
  if (key == SDLK_F11) return (modifiers & (KMOD_CTRL | KMOD_ALT | KMOD_SHIFT | KMOD_GUI)) == 0;
  return (key == SDLK_RETURN || key == SDLK_KP_ENTER) && (modifiers & KMOD_ALT) &&
         !(modifiers & (KMOD_CTRL | KMOD_SHIFT | KMOD_GUI));
}

std::optional<StagePoint> App::windowToStage(int x, int y) const {
  int ww = 0, wh = 0;
  if (window_) SDL_GetWindowSize(window_, &ww, &wh);
  return outputToStage(fitStage(ww, wh, stage_->stageWidth(), stage_->stageHeight()), static_cast<float>(x) + 0.5f,
                       static_cast<float>(y) + 0.5f);
}

void App::handleEvent(const SDL_Event& e) {
  // Full screen is the window's own business; it comes before any text field sees the key.
  if (e.type == SDL_KEYDOWN && !e.key.repeat && isFullscreenKey(e.key.keysym.sym, e.key.keysym.mod)) {
    toggleFullscreen();
    return;
  }
  if ((e.type == SDL_KEYDOWN || e.type == SDL_KEYUP || e.type == SDL_TEXTINPUT || e.type == SDL_TEXTEDITING) &&
      TextInput::handleSdlEvent(e))
    return;
  switch (e.type) {
    case SDL_QUIT:
      finish();
      break;
    case SDL_KEYDOWN:
      if (!e.key.repeat && (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK)) backKey();
      break;
    // The mouse is the finger on the stage; the letterbox bars are no part of it. A press there
    // starts nothing and a drag over them moves nothing; a release there ends the touch off the
    // stage, as when the window loses the mouse.
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.button == SDL_BUTTON_LEFT && !mouseDown_) {
        if (const auto p = windowToStage(e.button.x, e.button.y)) {
          mouseDown_ = true;
          touch(TouchPhase::Began, p->x, p->y);
        }
      }
      break;
    case SDL_MOUSEMOTION:
      if (mouseDown_) {
        if (const auto p = windowToStage(e.motion.x, e.motion.y)) touch(TouchPhase::Moved, p->x, p->y);
      }
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.button == SDL_BUTTON_LEFT && mouseDown_) {
        mouseDown_ = false;
        const auto p = windowToStage(e.button.x, e.button.y);
        touch(TouchPhase::Ended, p ? p->x : -1, p ? p->y : -1);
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
          outputSize(pw, ph);
          Runtime::instance().setScreenSize(pw, ph);
          break;
        }
        case SDL_WINDOWEVENT_EXPOSED:
          if (windowBackend_) windowBackend_->exposed();
          break;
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
