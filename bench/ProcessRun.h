// Runs a program as a child process, headless, and reports its wall time, peak memory and exit.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

struct ProcessRun {
  double seconds = 0;
  long maxRssKiB = 0;  // the child's peak resident memory
  int status = -1;     // its exit code, or -1 when it did not exit normally
};

// `args` starts with the program's path. The child gets the dummy SDL drivers and no output; it is
// started and measured by the launcher `measure_process` (FW_MEASURE_EXE), whose own start is not
// counted.
inline ProcessRun runProcess(const std::vector<std::string>& args) {
  const std::string report =
      std::filesystem::temp_directory_path() / ("fw_measure_" + std::to_string(::getpid()) + ".txt");
  std::vector<char*> argv{const_cast<char*>(FW_MEASURE_EXE), const_cast<char*>(report.c_str())};
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  std::vector<std::string> env = {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"};
  for (char** e = environ; *e; ++e) {
    const std::string v = *e;
    if (!v.starts_with("SDL_VIDEODRIVER=") && !v.starts_with("SDL_AUDIODRIVER=")) env.push_back(v);
  }
  std::vector<char*> envp;
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
  ProcessRun r;
  pid_t pid = 0;
  int status = 0;
  std::filesystem::remove(report);
  if (posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), envp.data()) == 0 && waitpid(pid, &status, 0) == pid &&
      WIFEXITED(status) && WEXITSTATUS(status) == 0) {
    std::ifstream in(report);
    if (!(in >> r.seconds >> r.maxRssKiB >> r.status)) r = ProcessRun{};
  }
  posix_spawn_file_actions_destroy(&files);
  std::filesystem::remove(report);
  return r;
}

inline double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}
