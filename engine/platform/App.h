// The frame loop: one thread, 60 frames a second. Each frame pumps input into touch and key
// events, runs the services' frame hooks, sends enter-frame over the stage, advances the default
// animation clock and draws. Headless runs use virtual time, take their input from a script and
// draw only for screenshots.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/display/Touch.h"
#include "engine/platform/Script.h"
#include "engine/render/DrawingPath.h"
#include "engine/render/Letterbox.h"

struct SDL_Window;
struct SDL_Renderer;
union SDL_Event;

namespace engine {

class Stage;
class RenderBackend;
class OffscreenBackend;
class Renderer;

class App {
 public:
  struct Options {
    bool headless = false;
    int frames = -1;  // stop after this many frames; -1 runs until exit
    std::optional<uint64_t> seed;
    std::string dataDir;
    std::string date;  // YYYY-MM-DDTHH:MM, local time
    std::string locale;
    std::string server;  // HOST:PORT
    std::string script;
    std::string log;
    // Headless: at least this many real milliseconds a frame, so that servers outside the
    // process keep up with virtual time (0: as fast as the machine goes).
    int frameMs = 0;
    std::string rankServer;  // http:// or https:// base address
  };
  // Builds the game's content on the fresh stage, before the first frame.
  using Setup = std::function<void(Stage&)>;

  static constexpr double kFrameMs = 1000.0 / 60.0;

  enum class Parsed { Run, Help, Version, Bad };
  // Reads the command line (getopt_long: "--flag value" or "--flag=value"). Bad comes with the
  // message and the usage for the player in `error`.
  static Parsed parse(int argc, char** argv, Options& out, std::string& error);
  // The one-paragraph synopsis, the full --help text and the --version line.
  static std::string usage();
  static std::string help();
  static std::string version();
  // F11, or Alt+Enter: the keys that switch the window between windowed and full screen.
  static bool isFullscreenKey(int32_t key, uint16_t modifiers);
  // Why the saves in a data folder cannot be written (empty when they can).
  using FolderCheck = std::function<std::string(const std::string& dataDir)>;
  // parse + run: the whole program. Returns the process's exit code. A data folder that another
  // copy holds, whose lock cannot be taken, or that `checkFolder` finds unwritable is refused
  // before the run starts: exit 2.
  static int main(int argc, char** argv, const Setup& setup, const FolderCheck& checkFolder = {});

  explicit App(Options options);
  ~App();
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  // Applies the options (seed, clock, locale, data folder, server, log) and opens the window
  // unless headless. False when the run cannot start.
  bool start();
  // start(), setup, then frames until the end; returns the exit code (1 when a script's
  // screenshot or tree could not be written).
  int run(const Setup& setup);
  // One frame, drawn.
  void step();
  bool finished() const;
  // Ends the loop the way a closing window does (exiting listeners run once).
  void finish();

  Stage& stage() { return *stage_; }
  const std::shared_ptr<Stage>& stagePtr() const { return stage_; }
  int frame() const { return frame_; }
  const Options& options() const { return options_; }
  // The desktop window (null when headless).
  SDL_Window* window() const { return window_; }
  // The running app, if any.
  static App* current() { return current_; }
  // Frames the window has been shown (drawn, or shown again unchanged) and those drawn.
  int64_t presents() const { return presents_; }
  int64_t drawnFrames() const { return drawnFrames_; }
  // How the window's frames are drawn (chosen when it opens).
  DrawingPath drawingPath() const { return path_; }

  // Input as the window or a script delivers it (stage coordinates).
  void touch(TouchPhase phase, float x, float y, int id = 0);
  void backKey();
  void deactivate();
  void activate();
  bool screenshot(const std::string& path);
  bool writeTree(const std::string& path);
  // Receives the words of a script's "harness" lines; test harnesses only, never normal play.
  void setHarnessHandler(std::function<void(const std::string&)> handler) { harness_ = std::move(handler); }

 private:
  bool openWindow();
  void setWindowIcon();
  void toggleFullscreen();
  // The windowed run: 60 steps a second on the monotonic clock, drawn at the display's pace.
  void windowLoop();
  void headlessLoop();
  void frame(bool draw);
  void pumpWindow();
  void handleEvent(const SDL_Event& e);
  // The stage point under a window point; nothing on the letterbox bars.
  std::optional<StagePoint> windowToStage(int x, int y) const;
  void runScript(bool outputs);
  // Draws the window's frame, or shows the last one again when nothing changed.
  void render();
  void outputSize(int& w, int& h) const;
  // Whether presents wait for the display, so that the loop may present without sleeping.
  bool presentsWait() const;
  void notePresent();
  // With FW_PRESENT_LOG=FILE in the environment (the window benchmark), each present's frame,
  // monotonic time in milliseconds, whether it was drawn and the milliseconds of work before it
  // (the step and the drawing), one a line, written at the end.
  void writePresentLog();

  Options options_;
  std::shared_ptr<Stage> stage_;
  std::unique_ptr<Renderer> renderer_;
  std::unique_ptr<RenderBackend> windowBackend_;
  std::unique_ptr<OffscreenBackend> offscreen_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* sdlRenderer_ = nullptr;
  bool sdlVideo_ = false;
  Script script_;
  std::function<void(const std::string&)> harness_;
  int frame_ = 0;
  bool quit_ = false;
  bool exitingSent_ = false;
  bool mouseDown_ = false;
  // The renderer was asked to wait for vsync and says it does.
  bool vsync_ = false;
  // Presents closer than this wait for no display (240 Hz is 4.2 ms).
  static constexpr double kFastestRefreshMs = 3.5;
  // How long presents found not waiting leave the pacing to the clock before they are tried again.
  static constexpr double kClockPacedMs = 1000;
  double lastPresentMs_ = -1;
  int fastPresents_ = 0;
  double clockPacedUntilMs_ = 0;
  int64_t presents_ = 0, drawnFrames_ = 0;
  DrawingPath path_ = DrawingPath::Gpu;
  bool lastDrawn_ = false;
  struct Present {
    int frame;
    double monotonicMs, workMs;
    bool drawn;
  };
  double workFromMs_ = 0;
  bool inFrame_ = false;
  std::unique_ptr<std::vector<Present>> presentLog_;
  std::string presentLogPath_;
  bool outputFailed_ = false;
  static inline App* current_ = nullptr;
};

}  // namespace engine
