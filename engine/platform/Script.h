// A headless run's script: one command a line, "FRAME COMMAND ARGS", run at that frame (counted
// from 0) in the order written. Lines that cannot be read are logged with their number and skipped.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Script {
 public:
  // Harness hands the rest of its line to the game's test harness (App::setHarnessHandler).
  enum class Kind { Down, Move, Up, Tap, KeyBack, Deactivate, Activate, Screenshot, Tree, Quit, Harness };
  struct Command {
    int frame = 0;
    int line = 0;
    Kind kind = Kind::Quit;
    float x = 0, y = 0;
    std::string path;
  };

  // `source` names the script in log lines.
  static Script parse(std::string_view text, const std::string& source);
  // Reads and parses a file; false (and a log line) when it cannot be read.
  static bool load(const std::string& path, Script& out);

  const std::vector<Command>& commands() const { return commands_; }
  // The commands of `frame`, in script order.
  std::vector<const Command*> at(int frame) const;
  int lastFrame() const;

 private:
  std::vector<Command> commands_;  // sorted by frame, stable
};

}  // namespace engine
