// A native one-line text field laid over the game's display. On the desktop it runs an SDL
// text-input session while it has focus; in headless runs a test types into it with inject().
#pragma once

#include <cstdint>
#include <string>

#include "engine/platform/native/NativeEvent.h"

union SDL_Event;

namespace engine {

class TextInput {
 public:
  TextInput();
  ~TextInput();
  TextInput(const TextInput&) = delete;
  TextInput& operator=(const TextInput&) = delete;

  struct Rect {
    int x = 0, y = 0, width = 0, height = 0;
  };
  // Where the field sits, in device pixels, and how its text looks (for the layer that draws it).
  void setViewport(Rect r) { viewport_ = r; }
  Rect viewport() const { return viewport_; }
  void setFont(std::string family, int size, uint32_t color) {
    fontFamily_ = std::move(family);
    fontSize_ = size;
    color_ = color;
  }
  const std::string& fontFamily() const { return fontFamily_; }
  int fontSize() const { return fontSize_; }
  uint32_t color() const { return color_; }
  // Longest text in code points; 0 means no limit.
  void setMaxChars(size_t n) { maxChars_ = n; }

  void setVisible(bool v);
  bool visible() const { return visible_; }
  const std::string& text() const { return text_; }
  void setText(std::string text);

  // Keyboard focus: at most one field has it; a hidden field cannot take it.
  void focus();
  void blur();
  bool focused() const { return focused_ == this; }
  static TextInput* focusedInput() { return focused_; }

  NativeEvent<std::string> changed;    // the text after each edit
  NativeEvent<std::string> committed;  // the text when Return is pressed

  // The frame loop offers SDL keyboard and text events here first; true when the focused field
  // used the event (so Backspace edits text instead of acting as the back key).
  static bool handleSdlEvent(const SDL_Event& event);
  // Types `typed` at the end as the player would, then presses Return when `commit` is set.
  void inject(const std::string& typed, bool commit = true);

 private:
  void append(const std::string& typed);
  void backspace();

  Rect viewport_;
  std::string fontFamily_ = "Arial";
  int fontSize_ = 19;
  uint32_t color_ = 0x000000;
  size_t maxChars_ = 0;
  bool visible_ = false;
  std::string text_;
  static inline TextInput* focused_ = nullptr;
};

}  // namespace engine
