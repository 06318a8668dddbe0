/*
 * Turns script text into a list of commands sorted by frame, from which the commands of a given
 * frame can be fetched. Loading reads the whole file and hands it to the parser. A faulty line is
 * logged with its number and skipped, and the lines after it still count. The lookup by frame and
 * the last frame both rely on the sorted order.
 */
#include "engine/platform/Script.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/util/Log.h"

namespace engine {

namespace {

std::vector<std::string> words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

// The whole word must be the number: "12x" fails, as do "+5", since from_chars takes no plus sign,
// and a value too large for int.
bool toInt(const std::string& s, int& out) {
  const auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// stof throws on a word that is no number or is out of range, which becomes false here. It does
// accept "nan" and "inf", so the finite check keeps those out of the coordinates.
bool toFloat(const std::string& s, float& out) {
  try {
    size_t used = 0;
    out = std::stof(s, &used);
    return used == s.size() && std::isfinite(out);
  } catch (...) {
    return false;
  }
}

}  // namespace

Script Script::parse(std::string_view text, const std::string& source) {
  Script script;
  std::istringstream in{std::string(text)};
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    // Without this, a file with Windows line endings would leave the carriage return at the end of
    // a path, since the trimming below strips only spaces and tabs.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::vector<std::string> w = words(line);
    if (w.empty() || w[0][0] == '#') continue;
    auto bad = [&](const std::string& why) {
      Log::write("script " + source + ":" + std::to_string(number) + ": " + why + " (skipped): " + line);
    };
    Command c;
    c.line = number;
    if (!toInt(w[0], c.frame) || c.frame < 0) {
      bad("the frame must be a whole number from 0");
      continue;
    }
    if (w.size() < 2) {
      bad("no command");
      continue;
    }
    const std::string& cmd = w[1];
    const size_t args = w.size() - 2;
    if (cmd == "down" || cmd == "move" || cmd == "up" || cmd == "tap") {
      if (args != 2 || !toFloat(w[2], c.x) || !toFloat(w[3], c.y)) {
        bad(cmd + " needs X and Y");
        continue;
      }
      c.kind = cmd == "down" ? Kind::Down : cmd == "move" ? Kind::Move : cmd == "up" ? Kind::Up : Kind::Tap;
    } else if (cmd == "key") {
      if (args != 1 || w[2] != "back") {
        bad("the only key is back");
        continue;
      }
      c.kind = Kind::KeyBack;
    } else if (cmd == "deactivate" || cmd == "activate" || cmd == "quit") {
      if (args != 0) {
        bad(cmd + " takes no arguments");
        continue;
      }
      c.kind = cmd == "deactivate" ? Kind::Deactivate : cmd == "activate" ? Kind::Activate : Kind::Quit;
    } else if (cmd == "harness") {
      if (args == 0) {
        bad("harness needs a command");
        continue;
      }
      // The first match is the command word itself, because the only word before it has passed
      // toInt and holds no letters. The text is cut from the line rather than joined from the
      // words, so inner spacing survives.
      const size_t at = line.find(cmd) + cmd.size();
      std::string words = line.substr(at);
      words.erase(0, words.find_first_not_of(" \t"));
      words.erase(words.find_last_not_of(" \t") + 1);
      c.kind = Kind::Harness;
      c.path = words;
    } else if (cmd == "screenshot" || cmd == "tree") {
      // The rest of the line is the path, so it may hold spaces.
      const size_t at = line.find(cmd) + cmd.size();
      std::string path = line.substr(at);
      // When nothing follows the command, find_first_not_of returns npos and so does
      // find_last_not_of; npos + 1 wraps to 0, and both erases work on an empty string.
      path.erase(0, path.find_first_not_of(" \t"));
      path.erase(path.find_last_not_of(" \t") + 1);
      if (path.empty()) {
        bad(cmd + " needs a path");
        continue;
      }
      c.kind = cmd == "screenshot" ? Kind::Screenshot : Kind::Tree;
      c.path = path;
    } else {
      bad("unknown command '" + cmd + "'");
      continue;
    }
    script.commands_.push_back(std::move(c));
  }
  // Lines may come in any frame order. The sort is stable so that commands of one frame keep their
  // order in the file, such as a down before its up.
  std::stable_sort(script.commands_.begin(), script.commands_.end(),
                   [](const Command& a, const Command& b) { return a.frame < b.frame; });
  return script;
}

bool Script::load(const std::string& path, Script& out) {
  std::error_code ec;
  // Checked first because opening a folder for reading can succeed on some systems. With the error
  // code a missing path does not throw, but goes on to fail at the open.
  if (std::filesystem::is_directory(path, ec)) {
    Log::write("script " + path + ": is a folder, not a script");
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Log::write("script " + path + ": cannot be read");
    return false;
  }
  std::ostringstream text;
  // An empty file sets the fail bit of the output stream, not of the input, so it loads as a
  // script without commands.
  text << in.rdbuf();
  if (in.bad()) {
    Log::write("script " + path + ": cannot be read");
    return false;
  }
  out = parse(text.str(), path);
  return true;
}

// With commands at frames 3, 5, 5 and 9, asking for 5 lands on the first 5 and collects two. The
// pointers refer into this script's own list, so they must not outlive it or a new load into it.
std::vector<const Script::Command*> Script::at(int frame) const {
  std::vector<const Command*> out;
  auto it =
      std::lower_bound(commands_.begin(), commands_.end(), frame, [](const Command& c, int f) { return c.frame < f; });
  for (; it != commands_.end() && it->frame == frame; ++it) out.push_back(&*it);
  return out;
}

// Frames start at 0, so -1 cannot be mistaken for a real one.
int Script::lastFrame() const { return commands_.empty() ? -1 : commands_.back().frame; }

}  // namespace engine
