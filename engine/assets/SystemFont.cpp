/*
 * Draws a text with SDL_ttf and copies the result into a texture of the requested box size. One
 * process-wide record holds the current face and the fonts opened so far; the locale sets the
 * face, and each render looks its font up by size, face and weight. SDL_ttf wraps the text and
 * aligns its lines with each other, then the drawn block is placed in the box and cropped to it.
 * When no font can be had, the caller gets a blank texture instead of null.
 */
#include "engine/assets/SystemFont.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <tuple>

#include "engine/assets/PictureDecoder.h"
#include "engine/util/Log.h"

namespace engine {
namespace {

// One font file covers Korean, Japanese, Chinese and Latin; the face decides how Han characters look.
constexpr const char* kRegularPath = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
constexpr const char* kBoldPath = "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc";
constexpr int kFaceKorean = 1;

// The face is part of the key, so a change of locale leaves the fonts already open valid and
// merely selects other entries.
struct Fonts {
  bool triedInit = false;
  bool ttfReady = false;
  bool warned = false;
  int face = kFaceKorean;
  // (point size, face, bold) -> open font
  std::map<std::tuple<int, int, bool>, TTF_Font*> open;

  ~Fonts() {
    // Fonts have to be closed before TTF_Quit shuts the library down; failed opens sit in the map
    // as null.
    for (auto& [key, f] : open)
      if (f) TTF_CloseFont(f);
    if (ttfReady) TTF_Quit();
  }

  void warnOnce(const std::string& why) {
    if (warned) return;
    warned = true;
    Log::write("system font unavailable, text is left blank: " + why);
  }

  bool init() {
    if (!triedInit) {
      triedInit = true;
      ttfReady = TTF_Init() == 0;
      if (!ttfReady) warnOnce(std::string("SDL_ttf: ") + TTF_GetError());
    }
    return ttfReady;
  }

  // Null when the font cannot be opened (logged once).
  TTF_Font* get(int pointSize, bool bold) {
    if (!init()) return nullptr;
    const auto key = std::make_tuple(pointSize, face, bold);
    auto it = open.find(key);
    if (it != open.end()) return it->second;
    // A missing bold file is not logged: the regular file is opened under the bold key and
    // thickened by style. That is a separate handle, so the regular entry of the same size stays
    // unstyled.
    TTF_Font* f = nullptr;
    if (bold) f = TTF_OpenFontIndex(kBoldPath, pointSize, face);
    const bool synthetic = bold && !f;
    if (!f) f = TTF_OpenFontIndex(kRegularPath, pointSize, face);
    if (!f) {
      warnOnce(std::string(kRegularPath) + ": " + TTF_GetError());
    } else if (synthetic) {
      TTF_SetFontStyle(f, TTF_STYLE_BOLD);
    }
    // Null is stored too, so a failed open is not tried again for the same key.
    open[key] = f;
    return f;
  }
};

Fonts& fonts() {
  static Fonts f;
  return f;
}

// Rounds up, so 100.2 gives 101; 0 means the side has no limit and follows the drawn text.
int boxSide(float v) { return v > 0 ? static_cast<int>(std::ceil(v)) : 0; }

std::shared_ptr<Texture> blank(int w, int h) {
  return Texture::fromPixels(std::max(w, 1), std::max(h, 1), std::vector<uint32_t>(), "system text");
}

}  // namespace

int SystemFont::faceForLocale(std::string_view locale) {
  std::string l(locale);
  std::replace(l.begin(), l.end(), '_', '-');
  std::transform(l.begin(), l.end(), l.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (l.starts_with("ja")) return 0;
  if (l.starts_with("ko")) return 1;
  // Simplified Chinese must be tested before the general "zh" case: "zh_Hans_CN" becomes
  // "zh-hans-cn" and gives 2, while "zh-TW" falls through to 3.
  if (l == "zh-cn" || l == "zh-sg" || l == "zh-hans" || l.starts_with("zh-hans-")) return 2;
  if (l.starts_with("zh")) return 3;
  return kFaceKorean;
}

// Affects later renders only; textures already made keep their glyphs.
void SystemFont::setLocale(std::string_view locale) { fonts().face = faceForLocale(locale); }

bool SystemFont::available() { return fonts().get(16, false) != nullptr; }

std::shared_ptr<Texture> SystemFont::render(std::string_view utf8, float fontSize, uint32_t rgb, float boxWidth,
                                            float boxHeight, HAlign hAlign, VAlign vAlign, bool bold) {
  const int boxW = boxSide(boxWidth), boxH = boxSide(boxHeight);
  // A size of 0 or less becomes 12, while 0.3 rounds to 0 and is raised to 1.
  const int pointSize = std::clamp(static_cast<int>(std::lround(fontSize > 0 ? fontSize : 12.0f)), 1, 400);
  TTF_Font* font = fonts().get(pointSize, bold);
  if (!font || utf8.empty()) return blank(boxW, boxH);

  const std::string text(utf8);
  // Set on every call, because the cached font still carries the alignment of its previous text.
  TTF_SetFontWrappedAlign(font, hAlign == HAlign::Left     ? TTF_WRAPPED_ALIGN_LEFT
                                : hAlign == HAlign::Center ? TTF_WRAPPED_ALIGN_CENTER
                                                           : TTF_WRAPPED_ALIGN_RIGHT);
  const SDL_Color color{static_cast<Uint8>((rgb >> 16) & 0xFF), static_cast<Uint8>((rgb >> 8) & 0xFF),
                        static_cast<Uint8>(rgb & 0xFF), 255};
  // Wrap length 0 breaks at line feeds only.
  SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), color, static_cast<Uint32>(boxW));
  if (!surface) {
    Log::write(std::string("system font cannot draw a text: ") + TTF_GetError());
    return blank(boxW, boxH);
  }
  auto drawn = PictureDecoder::fromSurface(surface);
  SDL_FreeSurface(surface);
  if (!drawn) return blank(boxW, boxH);

  const int outW = boxW > 0 ? boxW : drawn->width;
  const int outH = boxH > 0 ? boxH : drawn->height;
  std::vector<uint32_t> pixels(static_cast<size_t>(outW) * static_cast<size_t>(outH), 0);
  const int dx = hAlign == HAlign::Left     ? 0
                 : hAlign == HAlign::Center ? (outW - drawn->width) / 2
                                            : outW - drawn->width;
  // Offsets go negative when the text exceeds the box: 80 rows centred in 50 give -15, so the loop
  // drops 15 rows at the top and 15 at the bottom.
  const int dy = vAlign == VAlign::Top      ? 0
                 : vAlign == VAlign::Center ? (outH - drawn->height) / 2
                                            : outH - drawn->height;
  for (int y = 0; y < drawn->height; ++y) {
    const int ty = y + dy;
    if (ty < 0 || ty >= outH) continue;
    for (int x = 0; x < drawn->width; ++x) {
      const int tx = x + dx;
      if (tx < 0 || tx >= outW) continue;
      pixels[static_cast<size_t>(ty) * outW + tx] = drawn->pixels[static_cast<size_t>(y) * drawn->width + x];
    }
  }
  return Texture::fromPixels(outW, outH, std::move(pixels), "system text");
}

}  // namespace engine
