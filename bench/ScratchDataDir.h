// A throw-away data folder for the local stores of one benchmark run.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/store/LocalStore.h"
#include "engine/util/AppConfig.h"

struct ScratchDataDir {
  std::string dir;
  explicit ScratchDataDir(const char* name) {
    std::string tmpl = std::string("/tmp/fw-bench-") + name + "-XXXXXX";
    dir = mkdtemp(tmpl.data());
    engine::AppConfig::instance().setDataDir(dir);
    engine::LocalStore::closeAll();
  }
  ~ScratchDataDir() {
    engine::LocalStore::closeAll();
    std::filesystem::remove_all(dir);
  }
};
