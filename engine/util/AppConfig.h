// What the command line and the environment decide for this run: where local stores live, which
// game server to talk to, and whether the run is headless.
#pragma once

#include <string>

namespace engine {

struct AppConfig {
  static AppConfig& instance();

  bool headless = false;
  // Folder of the local stores: --data-dir, else $XDG_DATA_HOME/fennowhirl, else
  // ~/.local/share/fennowhirl. Created on first use by whoever writes there.
  std::string dataDir() const;
  // $HOME, else the account's home from the password database.
  static std::string homeDir();
  void setDataDir(std::string dir) { dataDir_ = std::move(dir); }
  // Game-server address; empty host means the build setting.
  std::string serverHost;
  int serverPort = 0;
  // World-rank server base address; empty means the build setting.
  std::string rankServer;

 private:
  std::string dataDir_;
};

}  // namespace engine
