// The game in a 406 by 720 window under a virtual X display (Xvfb, no GPU), walked by a script
// from the title through the garage and the map into an endless run, beside an empty SDL2
// program that shows a 406 by 720 streaming texture 60 times a second in the same display and
// the same run (empty_sdl_window). Both processes are sampled from /proc every 50 ms; each
// writes the monotonic time of every present (FW_PRESENT_LOG), which places the samples on the
// game's frames.
//
// Counters: resident memory (MiB) at the title, garage, map and the run; threads; CPU as a share
// of one core and in milliseconds a frame at the idle title and over 20 s of the run; the gaps
// between presents in those 20 s (median, 99th percentile, largest, how many over 25 ms); the
// time from exec to the title's first present; whether any GL library was mapped; the headless
// game's peak memory to the settled title; and the reference's figures beside them.
//
// The walk is found first in a headless run of the same script (the buttons' places from its
// display-list dump) and checked there: the run must still be going at its end.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/store/LocalStore.h"
#include "engine/util/AppConfig.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

double monotonicMs() {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Frames of the walk: the title is idle until the tap, the garage's next button opens the map,
// its start button the endless run, which is measured for 20 s once it has settled.
constexpr int kTitleIdleFrom = 60, kTitleTap = 310;
constexpr int kGarage = 345, kNextTap = 350;
constexpr int kMap = 405, kStartTap = 410;
constexpr int kRunFrom = 840, kRunTo = kRunFrom + 20 * 60;  // the run is on the road by frame 800
constexpr int kLastFrame = kRunTo + 20;

// A child process with its environment: ours plus `extra`, output to `log` (or nowhere).
pid_t spawn(const std::vector<std::string>& args, const std::vector<std::string>& extra, const std::string& log = {}) {
  std::vector<std::string> env = extra;
  for (char** e = environ; *e; ++e) {
    const std::string v = *e;
    bool replaced = false;
    for (const auto& x : extra) replaced = replaced || v.substr(0, v.find('=') + 1) == x.substr(0, x.find('=') + 1);
    if (!replaced) env.push_back(v);
  }
  std::vector<char*> argv, envp;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  const std::string out = log.empty() ? "/dev/null" : log;
  posix_spawn_file_actions_addopen(&files, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&files, 1, 2);
  pid_t pid = -1;
  if (posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), envp.data()) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&files);
  return pid;
}

// The exit code (-1 when killed), and the peak memory.
int wait(pid_t pid, long* maxRssKiB = nullptr) {
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid) return -1;
  if (maxRssKiB) *maxRssKiB = usage.ru_maxrss;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct Xvfb {
  pid_t pid = -1;
  std::string display;
  // A display of 1280 by 800: the game's window opens at 90 % of its height, 406 by 720.
  bool start() {
    for (int n = 90 + ::getpid() % 50; n < 190; ++n) {
      const std::string number = std::to_string(n);
      const fs::path socket = fs::path("/tmp/.X11-unix") / ("X" + number);
      if (fs::exists(socket) || fs::exists(fs::path("/tmp") / (".X" + number + "-lock"))) continue;
      display = std::string(1, ':').append(number);
      pid = spawn({"/usr/bin/Xvfb", display, "-screen", "0", "1280x800x24", "-nolisten", "tcp"}, {});
      for (int i = 0; i < 100 && pid > 0 && !fs::exists(socket); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
      if (pid > 0 && fs::exists(socket)) return true;
      stop();
    }
    return false;
  }
  void stop() {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    wait(pid);
    pid = -1;
  }
  ~Xvfb() { stop(); }
};

struct Sample {
  double ms;  // monotonic
  double rssMiB;
  int threads;
  double cpuMs;  // user and system time so far
  bool glMapped;
};

std::optional<Sample> sample(pid_t pid, bool maps) {
  Sample s{monotonicMs(), 0, 0, 0, false};
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  bool any = false;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) s.rssMiB = std::stod(line.substr(6)) / 1024, any = true;
    if (line.rfind("Threads:", 0) == 0) s.threads = std::stoi(line.substr(8));
  }
  if (!any) return std::nullopt;
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  std::istringstream fields(text.substr(text.rfind(')') + 2));
  std::vector<std::string> f((std::istream_iterator<std::string>(fields)), std::istream_iterator<std::string>());
  if (f.size() > 13)
    s.cpuMs = (std::stod(f[11]) + std::stod(f[12])) * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
  if (maps) {
    std::ifstream m("/proc/" + std::to_string(pid) + "/maps");
    while (std::getline(m, line))
      if (line.find("libGL") != std::string::npos || line.find("libLLVM") != std::string::npos ||
          line.find("_dri.so") != std::string::npos)
        s.glMapped = true;
  }
  return s;
}

// Samples `pid` until it ends; returns its exit code.
int watch(pid_t pid, std::vector<Sample>& out) {
  for (;;) {
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (auto s = sample(pid, out.size() % 10 == 0)) out.push_back(*s);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

struct Present {
  int frame;
  double ms;
};

std::vector<Present> readPresents(const fs::path& file) {
  std::vector<Present> out;
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    Present p{};
    std::istringstream words(line);
    if (words >> p.frame >> p.ms) out.push_back(p);
  }
  return out;
}

// The time of the first present of frame `frame` or later.
std::optional<double> presentOf(const std::vector<Present>& log, int frame) {
  for (const Present& p : log)
    if (p.frame >= frame) return p.ms;
  return std::nullopt;
}

// The sample nearest to monotonic time `ms`.
const Sample* at(const std::vector<Sample>& samples, double ms) {
  const Sample* best = nullptr;
  for (const Sample& s : samples)
    if (!best || std::fabs(s.ms - ms) < std::fabs(best->ms - ms)) best = &s;
  return best;
}

// CPU between two times, as a share of one core (percent).
double cpuShare(const std::vector<Sample>& samples, double from, double to) {
  const Sample *a = at(samples, from), *b = at(samples, to);
  if (!a || !b || b->ms <= a->ms) return 0;
  return (b->cpuMs - a->cpuMs) / (b->ms - a->ms) * 100;
}

struct Gaps {
  double p50 = 0, p99 = 0, max = 0;
  int over25 = 0;
};

Gaps gaps(const std::vector<Present>& log, double from, double to) {
  std::vector<double> g;
  for (size_t i = 1; i < log.size(); ++i)
    if (log[i - 1].ms >= from && log[i].ms <= to) g.push_back(log[i].ms - log[i - 1].ms);
  Gaps r;
  if (g.empty()) return r;
  std::sort(g.begin(), g.end());
  r.p50 = g[g.size() / 2];
  r.p99 = g[std::min(g.size() - 1, g.size() * 99 / 100)];
  r.max = g.back();
  r.over25 = static_cast<int>(std::count_if(g.begin(), g.end(), [](double x) { return x > 25; }));
  return r;
}

// A player who has played before, with the endless building as the map's current stage.
void seed(const fs::path& dir) {
  engine::LocalStore::closeAll();
  engine::AppConfig::instance().setDataDir(dir.string());
  auto account = engine::LocalStore::open("saveQID");
  account.setText("QID", "g0123456789");
  account.setBool("g_isSaveGuestPlay", false);
  account.setInt("g_loginPlatform", 2);
  account.flush();
  auto shared = engine::LocalStore::open("fennowhirlSaveData5");
  shared.setInt("tutorialState", 1);
  shared.flush();
  auto profile = engine::LocalStore::open("localsavefennow");
  profile.setInt("g_CashMoney", 1234);
  profile.setInt("g_Diamond", 56);
  profile.setInt("g_CurStageIdx", 16);
  profile.flush();
  engine::LocalStore::closeAll();
}

struct Node {
  float x = 0, y = 0, w = 0, h = 0;
  bool visible = false;
};

std::string field(const std::string& line, const std::string& key) {
  const auto a = line.find(" " + key + "=");
  if (a == std::string::npos) return {};
  const size_t from = a + key.size() + 2;
  if (line[from] == '"') return line.substr(from + 1, line.find('"', from + 1) - from - 1);
  return line.substr(from, line.find(' ', from) - from);
}

// The first object of class `cls` named `name` in a display-list dump.
std::optional<Node> find(const fs::path& tree, const std::string& cls, const std::string& name) {
  std::ifstream in(tree);
  std::string line;
  while (std::getline(in, line)) {
    const auto text = line.substr(line.find_first_not_of(' '));
    if (text.rfind(cls + " ", 0) != 0 || field(line, "name") != name) continue;
    return Node{std::stof(field(line, "x")), std::stof(field(line, "y")), std::stof(field(line, "width")),
                std::stof(field(line, "height")), field(line, "visible") == "true"};
  }
  return std::nullopt;
}

bool contains(const fs::path& file, const std::string& text) {
  std::ifstream in(file);
  std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return all.find(text) != std::string::npos;
}

std::string tap(int frame, const Node& n) {
  return std::to_string(frame) + " tap " + std::to_string(static_cast<int>(n.x + n.w / 2)) + " " +
         std::to_string(static_cast<int>(n.y + n.h / 2));
}

std::vector<std::string> gameArgs(const fs::path& data, const fs::path& script, int frames, bool headless) {
  std::vector<std::string> a{FW_GAME_EXE,
                             "--frames",
                             std::to_string(frames),
                             "--script",
                             script.string(),
                             "--data-dir",
                             data.string(),
                             "--date",
                             "2026-05-04T18:00",
                             "--locale",
                             "en-US",
                             "--seed",
                             "7"};
  if (headless) a.insert(a.begin() + 1, "--headless");
  return a;
}

void BM_WindowAgainstEmptyProgram(benchmark::State& state) {
  if (!fs::exists("/usr/bin/Xvfb")) {
    state.SkipWithError("no Xvfb (scripts/install test installs it)");
    return;
  }
  const fs::path dir = fs::temp_directory_path() / ("fw_bench_window_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::vector<std::string> quiet = {"SDL_AUDIODRIVER=dummy", "SDL_VIDEODRIVER="};

  // 1. The walk, found and checked headless.
  seed(dir / "probe");
  {
    std::ofstream(dir / "probe.txt") << "0 tree " << (dir / "t0.txt").string() << "\n"
                                     << kTitleTap << " tap 160 400\n"
                                     << kGarage << " tree " << (dir / "garage.txt").string() << "\n";
  }
  wait(spawn(gameArgs(dir / "probe", dir / "probe.txt", kGarage + 1, true), quiet));
  const auto next = find(dir / "garage.txt", "MovieButton", "nextBt");
  const auto start = find(dir / "garage.txt", "MovieButton", "startBt");
  if (!next || !next->visible || !start) {
    state.SkipWithError("the garage's next button was not found");
    return;
  }
  // The first frame that shows the title.
  int titleFrame = -1;
  {
    std::ofstream s(dir / "title.txt");
    for (int f = 0; f < 30; ++f) s << f << " tree " << (dir / ("title" + std::to_string(f) + ".txt")).string() << "\n";
  }
  seed(dir / "title");
  wait(spawn(gameArgs(dir / "title", dir / "title.txt", 30, true), quiet));
  for (int f = 0; f < 30 && titleFrame < 0; ++f)
    if (contains(dir / ("title" + std::to_string(f) + ".txt"), "visible=true texture=\"title bank\"")) titleFrame = f;
  const fs::path end = dir / "end.txt";
  {
    std::ofstream s(dir / "walk.txt");
    s << kTitleTap << " tap 160 400\n"
      << tap(kNextTap, *next) << "\n"
      << kMap << " tree " << (dir / "map.txt").string() << "\n"
      << tap(kStartTap, *start) << "\n"
      << kLastFrame - 1 << " tree " << end.string() << "\n";
  }
  seed(dir / "check");
  long headlessRunKiB = 0;
  wait(spawn(gameArgs(dir / "check", dir / "walk.txt", kLastFrame, true), quiet), &headlessRunKiB);
  const auto startShown = find(dir / "map.txt", "MovieButton", "startBt");
  const auto running = find(end, "InGame", "");
  if (!startShown || !startShown->visible || !running || !running->visible) {
    state.SkipWithError("the walk did not reach an endless run that lasts 20 s");
    return;
  }
  // Headless, to the settled title.
  seed(dir / "headless");
  { std::ofstream(dir / "none.txt") << ""; }
  long headlessTitleKiB = 0;
  wait(spawn(gameArgs(dir / "headless", dir / "none.txt", kTitleTap, true), quiet), &headlessTitleKiB);

  Xvfb x;
  if (!x.start()) {
    state.SkipWithError("Xvfb did not start");
    return;
  }
  const std::vector<std::string> shown = {"DISPLAY=" + x.display, "SDL_AUDIODRIVER=dummy",
                                          "SDL_VIDEODRIVER=", "FW_PRESENT_LOG=" + (dir / "presents.txt").string()};
  for (auto _ : state) {
    // 2. The reference, in the same display.
    std::vector<Sample> ref;
    std::vector<std::string> refEnv = shown;
    refEnv.back() = "FW_PRESENT_LOG=" + (dir / "ref.txt").string();
    const double refExec = monotonicMs();
    const pid_t r = spawn({FW_EMPTY_SDL_WINDOW_EXE, "--seconds", "8"}, refEnv);
    watch(r, ref);
    const auto refLog = readPresents(dir / "ref.txt");

    // 3. The game, walked.
    seed(dir / "window");
    fs::remove(end);
    std::vector<Sample> game;
    const double exec = monotonicMs();
    const pid_t g =
        spawn(gameArgs(dir / "window", dir / "walk.txt", kLastFrame, false), shown, (dir / "window.log").string());
    const int code = watch(g, game);
    const auto log = readPresents(dir / "presents.txt");
    const auto ended = find(end, "InGame", "");
    if (code != 0 || log.empty() || !ended || !ended->visible) {
      state.SkipWithError("the windowed walk did not end in the run (see its log)");
      break;
    }

    auto rssAt = [&](int frame) {
      const auto t = presentOf(log, frame);
      const Sample* s = t ? at(game, *t) : nullptr;
      return s ? s->rssMiB : 0;
    };
    auto threadsAt = [&](int frame) {
      const auto t = presentOf(log, frame);
      const Sample* s = t ? at(game, *t) : nullptr;
      return s ? s->threads : 0;
    };
    const double titleFrom = presentOf(log, kTitleIdleFrom).value_or(0),
                 titleTo = presentOf(log, kTitleTap - 10).value_or(0);
    const double runFrom = presentOf(log, kRunFrom).value_or(0), runTo = presentOf(log, kRunTo).value_or(0);
    const double titleCpu = cpuShare(game, titleFrom, titleTo), runCpu = cpuShare(game, runFrom, runTo);
    const Gaps runGaps = gaps(log, runFrom, runTo);
    bool gl = false;
    for (const Sample& s : game) gl = gl || s.glMapped;

    const double refFrom = refLog.size() > 60 ? refLog[60].ms : 0, refTo = refLog.empty() ? 0 : refLog.back().ms - 500;
    const double refCpu = cpuShare(ref, refFrom, refTo);
    const Gaps refGaps = gaps(refLog, refFrom, refTo);
    double refRss = 0;
    int refThreads = 0;
    for (const Sample& s : ref) refRss = std::max(refRss, s.rssMiB), refThreads = std::max(refThreads, s.threads);

    auto& c = state.counters;
    c["title_MiB"] = rssAt(kTitleTap - 10);
    c["garage_MiB"] = rssAt(kGarage);
    c["map_MiB"] = rssAt(kMap);
    c["run_MiB"] = rssAt(kRunTo);
    c["threads_title"] = threadsAt(kTitleTap - 10);
    c["threads_run"] = threadsAt(kRunTo);
    c["title_cpu_pct"] = titleCpu;
    c["title_ms_frame"] = titleCpu / 100 * (1000.0 / 60);
    c["run_cpu_pct"] = runCpu;
    c["run_ms_frame"] = runCpu / 100 * (1000.0 / 60);
    c["run_gap_p50_ms"] = runGaps.p50;
    c["run_gap_p99_ms"] = runGaps.p99;
    c["run_gap_max_ms"] = runGaps.max;
    c["run_gaps_over_25ms"] = runGaps.over25;
    c["title_drawn_ms"] = titleFrame >= 0 ? presentOf(log, titleFrame).value_or(exec) - exec : -1;
    c["title_frame"] = titleFrame;
    c["gl_mapped"] = gl ? 1 : 0;
    c["headless_title_MiB"] = headlessTitleKiB / 1024.0;
    c["headless_run_MiB"] = headlessRunKiB / 1024.0;
    c["ref_MiB"] = refRss;
    c["ref_threads"] = refThreads;
    c["ref_cpu_pct"] = refCpu;
    c["ref_ms_frame"] = refCpu / 100 * (1000.0 / 60);
    c["ref_gap_max_ms"] = refGaps.max;
    c["ref_first_present_ms"] = refLog.empty() ? -1 : refLog.front().ms - refExec;
  }
  x.stop();
  engine::LocalStore::closeAll();
  // FW_BENCH_KEEP=1 keeps the scripts, logs and present times for a look.
  if (const char* keep = std::getenv("FW_BENCH_KEEP"); keep && *keep == '1')
    std::fprintf(stderr, "kept %s\n", dir.c_str());
  else
    fs::remove_all(dir);
}
BENCHMARK(BM_WindowAgainstEmptyProgram)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
