/*
 * Passes each line to standard error, the optional file, a bounded list of recent lines and the
 * watchers, in that order, through one shared sink. Quiet mode stops only the standard error copy.
 */
#include "engine/util/Log.h"

#include <cstdio>
#include <deque>
#include <map>
#include <memory>

namespace engine {
namespace {

struct Sink {
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file{nullptr, &std::fclose};
  bool quiet = false;
  std::deque<std::string> recent;
  std::map<int, std::function<void(const std::string&)>> watchers;
  int nextWatcher = 1;
};

Sink& sink() {
  static Sink s;
  return s;
}

}  // namespace

void Log::write(std::string_view line) {
  Sink& s = sink();
  std::string text(line);
  if (!s.quiet) {
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fputc('\n', stderr);
  }
  if (s.file) {
    std::fwrite(text.data(), 1, text.size(), s.file.get());
    std::fputc('\n', s.file.get());
    // Flushed line by line so that the file already holds the last lines if the process dies.
    std::fflush(s.file.get());
  }
  s.recent.push_back(text);
  if (s.recent.size() > kKept) s.recent.pop_front();
  // Copy so a watcher may remove itself.
  auto watchers = s.watchers;
  // A watcher removed during this walk still gets the current line, and one added waits for the
  // next.
  for (auto& [id, w] : watchers) w(text);
}

bool Log::setFile(const std::string& path) {
  Sink& s = sink();
  // The old file closes before the new one opens, so after a failed open no file is written.
  s.file.reset();
  if (path.empty()) return true;
  s.file.reset(std::fopen(path.c_str(), "a"));
  return s.file != nullptr;
}

void Log::setQuiet(bool quiet) { sink().quiet = quiet; }

std::vector<std::string> Log::recent() {
  const auto& r = sink().recent;
  return {r.begin(), r.end()};
}

void Log::clearRecent() { sink().recent.clear(); }

size_t Log::countContaining(std::string_view needle) {
  size_t n = 0;
  for (const auto& l : sink().recent)
    if (l.find(needle) != std::string::npos) ++n;
  return n;
}

int Log::addWatcher(std::function<void(const std::string&)> watcher) {
  Sink& s = sink();
  // Ids only count up, so an old id does not remove a later watcher.
  const int id = s.nextWatcher++;
  s.watchers[id] = std::move(watcher);
  return id;
}

void Log::removeWatcher(int id) { sink().watchers.erase(id); }

}  // namespace engine
