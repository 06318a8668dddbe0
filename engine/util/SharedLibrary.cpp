#include "engine/util/SharedLibrary.h"

#include <dlfcn.h>

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

namespace engine::SharedLibrary {

namespace {

struct Library {
  bool done = false;
  void* handle = nullptr;
  std::string error;
};

// Libraries are kept for the process: their code may run until its very end. Never destroyed,
// like what a preload's thread tells its end through: a preload may still be opening its library
// while the process exits.
struct Libraries {
  std::mutex mutex;
  std::condition_variable opened;
  std::map<std::string, std::shared_ptr<Library>, std::less<>> all;
};
Libraries& libraries() {
  static auto* const libs = new Libraries();
  return *libs;
}

void load(Library& lib, const std::string& file) {
  // Bound now and kept to itself: its symbols resolve once, on the thread that opens it.
  void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  std::string error;
  if (!handle) {
    const char* why = dlerror();
    error = why ? why : "cannot open " + file;
  }
  Libraries& libs = libraries();
  const std::lock_guard lock(libs.mutex);
  lib.handle = handle;
  lib.error = std::move(error);
  lib.done = true;
  libs.opened.notify_all();
}

}  // namespace

void preload(const char* file) {
  Libraries& libs = libraries();
  std::shared_ptr<Library> lib;
  {
    const std::lock_guard lock(libs.mutex);
    auto& slot = libs.all[file];
    if (slot) return;
    lib = slot = std::make_shared<Library>();
  }
  std::thread([lib, name = std::string(file)] { load(*lib, name); }).detach();
}

void* open(const char* file, std::string& error) {
  Libraries& libs = libraries();
  std::shared_ptr<Library> lib;
  bool mine = false;
  {
    const std::lock_guard lock(libs.mutex);
    auto& slot = libs.all[file];
    if (!slot) {
      slot = std::make_shared<Library>();
      mine = true;
    }
    lib = slot;
  }
  if (mine) load(*lib, file);
  std::unique_lock lock(libs.mutex);
  libs.opened.wait(lock, [&] { return lib->done; });
  if (!lib->handle) error = lib->error;
  return lib->handle;
}

void* find(void* library, const char* symbol, std::string& error) {
  void* address = library ? dlsym(library, symbol) : nullptr;
  if (!address) error = std::string("no ") + symbol + " in the library";
  return address;
}

}  // namespace engine::SharedLibrary
