/*
 * Filters typed text into one UTF-8 line and keeps a single shared pointer to the field that has
 * focus. SDL events reach that field through handleSdlEvent, while inject writes to its own object
 * whether or not it has focus. Both edit through append and then emit the whole text, so listeners
 * get the state and not the keystroke. setText uses the same filter but emits nothing.
 */
#include "engine/platform/TextInput.h"

#include <SDL.h>

#include "engine/util/Text.h"

namespace engine {
namespace {

void startSdlTextInput(const TextInput::Rect& r) {
  // Without SDL video no session starts, yet focus() has already recorded the field as focused.
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
  SDL_Rect rect{r.x, r.y, r.width, r.height};
  SDL_SetTextInputRect(&rect);
  SDL_StartTextInput();
}

void stopSdlTextInput() {
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_StopTextInput();
}

}  // namespace

TextInput::TextInput() = default;

// The static focus pointer would otherwise outlive the field and receive the next event.
TextInput::~TextInput() { blur(); }

void TextInput::setVisible(bool v) {
  visible_ = v;
  if (!v) blur();
}

void TextInput::setText(std::string text) {
  text_.clear();
  append(text);
}

void TextInput::focus() {
  if (!visible_ || focused()) return;
  // The old field must go first: its blur() clears focused_ and stops the SDL session, which would
  // undo the new focus if run later.
  if (focused_) focused_->blur();
  focused_ = this;
  startSdlTextInput(viewport_);
}

void TextInput::blur() {
  if (!focused()) return;
  focused_ = nullptr;
  stopSdlTextInput();
}

void TextInput::append(const std::string& typed) {
  // Keep valid UTF-8 only, without line breaks or control characters: the field is one line.
  std::u32string kept;
  size_t count = text::codePoints(text_);
  for (char32_t c : text::utf8ToUtf32(typed)) {
    if (c < 0x20 || c == 0x7f || c == 0xFFFD) continue;
    // The limit counts code points already held plus those kept, so overlong input is cut and not
    // refused.
    if (maxChars_ && count >= maxChars_) break;
    kept += c;
    ++count;
  }
  std::u16string units;
  for (char32_t c : kept) {
    if (c > 0xFFFF) {
      // Above U+FFFF a surrogate pair is needed: U+1F600 leaves 0xF600, giving 0xD83D and 0xDE00.
      units += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
      units += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
    } else {
      units += static_cast<char16_t>(c);
    }
  }
  text_ += text::utf16ToUtf8(units);
}

void TextInput::backspace() {
  if (text_.empty()) return;
  // Steps back over UTF-8 continuation bytes to remove one whole code point: for C3 A9 it moves
  // from A9 to C3 and erases both.
  size_t i = text_.size() - 1;
  while (i > 0 && (static_cast<unsigned char>(text_[i]) & 0xC0) == 0x80) --i;
  text_.erase(i);
}

void TextInput::inject(const std::string& typed, bool commit) {
  append(typed);
  changed.emit(text_);
  if (commit) committed.emit(text_);
}

bool TextInput::handleSdlEvent(const SDL_Event& event) {
  TextInput* f = focused_;
  if (!f) return false;
  switch (event.type) {
    case SDL_TEXTINPUT:
      f->append(event.text.text);
      f->changed.emit(f->text_);
      return true;
    case SDL_KEYDOWN:
      if (event.key.keysym.sym == SDLK_BACKSPACE) {
        f->backspace();
        f->changed.emit(f->text_);
      } else if (event.key.keysym.sym == SDLK_RETURN || event.key.keysym.sym == SDLK_KP_ENTER) {
        f->committed.emit(f->text_);
      } else if (event.key.keysym.sym == SDLK_ESCAPE) {
        f->blur();
      }
      // Keys without an action here are consumed too, so typing does not trigger game keys.
      return true;
    case SDL_KEYUP:
      return true;
    default:
      return false;
  }
}

}  // namespace engine
