/*
 * Every write keeps a process-local copy even when SDL gets the text too, so a read after video
 * shuts down returns the last text set here, not text copied elsewhere.
 */
#include "engine/platform/Clipboard.h"

#include <SDL.h>

namespace engine {
namespace {

bool sdlClipboard() { return SDL_WasInit(SDL_INIT_VIDEO) != 0; }

}  // namespace

Clipboard& Clipboard::instance() {
  static Clipboard c;
  return c;
}

void Clipboard::clear() { setText(""); }

void Clipboard::setText(const std::string& text) {
  local_ = text;
  if (sdlClipboard()) SDL_SetClipboardText(text.c_str());
}

std::string Clipboard::text() const {
  if (!sdlClipboard()) return local_;
  char* t = SDL_GetClipboardText();
  std::string out = t ? t : "";
  SDL_free(t);
  return out;
}

}  // namespace engine
