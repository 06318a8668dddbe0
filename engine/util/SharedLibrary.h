// Libraries opened when the game first needs them rather than when it starts. Each linked library
// costs every start its mapping and symbol binding before the window can show anything; SDL_mixer
// and libcurl, with the dozens of libraries they bring, cost more than a third of that, for sound
// that starts with the title and transfers that may never come. A library is opened once and
// kept; `preload` opens it on a helper thread while the start goes on.
#pragma once

#include <string>

namespace engine::SharedLibrary {

// The libraries opened this way, by the names their ABI gives them.
inline constexpr const char* kMixer = "libSDL2_mixer-2.0.so.0";
inline constexpr const char* kCurl = "libcurl.so.4";

// Starts opening `file` (a library's name, as the loader finds it) on a helper thread, unless it
// is open, opening or has failed.
void preload(const char* file);

// The handle of `file`, opened now or taken from its preload (waiting for the rest); null, with
// the loader's reason in `error`, when it cannot be opened. Later calls give the same answer.
void* open(const char* file, std::string& error);

// The address of `symbol` in an open library; null (and the symbol named in `error`) when absent.
void* find(void* library, const char* symbol, std::string& error);

// Fills `out` with `symbol` of `library`, as the function type it is declared with.
template <class F>
bool bind(void* library, const char* symbol, F& out, std::string& error) {
  out = reinterpret_cast<F>(find(library, symbol, error));
  return out != nullptr;
}

// Fills `api`, a table of a library's functions with `bool bind(void* library, std::string& error)`,
// from `file` on the first call; every later call gives the first one's answer.
template <class Api>
bool load(const char* file, Api& api, std::string& error) {
  static std::string failure;
  static const bool ready = [&] {
    void* library = open(file, failure);
    return library && api.bind(library, failure);
  }();
  if (!ready) error = failure;
  return ready;
}

}  // namespace engine::SharedLibrary
