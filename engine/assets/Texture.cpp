#include "engine/assets/Texture.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>

#include "engine/assets/PictureDecoder.h"
#include "engine/util/AppConfig.h"
#include "engine/util/Clock.h"

namespace engine {

namespace {

// Stored pictures whose pixels are decoded now; the stage's draws walk them to give back what
// nothing shows. One thread, like the display list. Never destroyed: pictures held by other
// statics (the fonts of the registry) still leave it while the process ends.
std::vector<TextureData*>& decodedPictures() {
  static auto* const list = new std::vector<TextureData*>();
  return *list;
}
size_t decodedTotal = 0;
uint64_t drawSerial = 0;
// When the draw in progress (or the last one) began: a use is dated by its draw, so drawing a
// picture reads no clock.
double drawBeganMs = 0;

}  // namespace

// A decode begun ahead of its first use, on a helper thread of its own. The picture owns it and
// waits for the helper whenever it lets the decode go (its first use takes the pixels, a release or
// its end drops them), so the helper ends before the stored bytes it reads, which outlive their
// picture. A helper that has not begun when its pixels are dropped decodes nothing.
//
// A picture may also outlive the process's exit (held by something never destroyed, or by static
// storage made before its bytes): every start registers a wait for the helpers still running with
// the exit, which runs it before it destroys anything made before that start, as the bytes were.
struct TextureData::Ahead {
  Ahead(std::span<const uint8_t> bytes, int width, int height);
  ~Ahead();
  Ahead(const Ahead&) = delete;
  Ahead& operator=(const Ahead&) = delete;

  // The decoded pixels (empty when they did not decode), once the helper has ended.
  std::vector<uint32_t> take();

 private:
  // Waits for the helper; nothing when it has been waited for already.
  void finish();
  // The exit's wait for the helpers still running.
  static void finishAll();
  struct Running;
  static Running& running();

  std::atomic<bool> wanted_{true};
  std::vector<uint32_t> pixels_;
  std::thread helper_;
};

// The decodes ahead whose helpers have not been waited for. Never destroyed: pictures held by
// static storage leave it while the process ends, after the exit has waited for their helpers.
struct TextureData::Ahead::Running {
  std::mutex mutex;  // also held while a helper is waited for, so no two threads wait for one
  std::vector<Ahead*> aheads;
};

TextureData::Ahead::Running& TextureData::Ahead::running() {
  static auto* const all = new Running();
  return *all;
}

TextureData::Ahead::Ahead(std::span<const uint8_t> bytes, int width, int height) {
  Running& r = running();
  const std::lock_guard lock(r.mutex);
  helper_ = std::thread([this, bytes, width, height] {
    if (wanted_.load(std::memory_order_relaxed)) pixels_ = PictureDecoder::unpackPixels(bytes, width, height);
  });
  r.aheads.push_back(this);
  // Once per start, so the wait comes after everything made before it in the exit's order.
  std::atexit(&Ahead::finishAll);
}

TextureData::Ahead::~Ahead() {
  wanted_.store(false, std::memory_order_relaxed);
  finish();
}

void TextureData::Ahead::finish() {
  Running& r = running();
  const std::lock_guard lock(r.mutex);
  if (helper_.joinable()) helper_.join();
  std::erase(r.aheads, this);
}

void TextureData::Ahead::finishAll() {
  Running& r = running();
  const std::lock_guard lock(r.mutex);
  for (Ahead* a : r.aheads) {
    a->wanted_.store(false, std::memory_order_relaxed);
    if (a->helper_.joinable()) a->helper_.join();
  }
  r.aheads.clear();
}

std::vector<uint32_t> TextureData::Ahead::take() {
  finish();
  return std::move(pixels_);
}

TextureData::TextureData() = default;

TextureData::~TextureData() {
  if (!stored.empty() && hasPixels()) {
    decodedTotal -= pixels.size() * sizeof(uint32_t);
    std::erase(decodedPictures(), this);
  }
}

bool TextureData::usePixels() {
  lastUseDraw_ = drawSerial;
  lastUseMs_ = drawBeganMs;
  if (hasPixels()) return true;
  if (stored.empty() || decodeFailed_) return false;
  if (auto ahead = std::move(ahead_)) pixels = ahead->take();
  // Pixels that did not decode ahead are decoded again here, which says why.
  if (!hasPixels() && !PictureDecoder::decodePixels(stored, *this, name)) {
    decodeFailed_ = true;  // logged once; the picture shows nothing
    return false;
  }
  ++version;  // a backend's copy from before a release is stale
  decodedTotal += pixels.size() * sizeof(uint32_t);
  decodedPictures().push_back(this);
  return true;
}

void TextureData::decodeAhead() {
  // Headless runs draw only for screenshots: there a picture is decoded when one shows it.
  if (AppConfig::instance().headless) return;
  if (hasPixels() || stored.empty() || decodeFailed_ || ahead_) return;
  ahead_ = std::make_unique<Ahead>(stored, width, height);
}

void TextureData::releasePixels() {
  ahead_.reset();
  if (stored.empty() || !hasPixels()) return;
  decodedTotal -= pixels.size() * sizeof(uint32_t);
  std::vector<uint32_t>().swap(pixels);
  backendHandle.reset();
  backendOwner = nullptr;
  backendVersion = 0;
  std::erase(decodedPictures(), this);
}

void TextureData::beginDraw(double keepMs) {
  const double now = Clock::instance().nowMs();
  std::vector<TextureData*> unused;
  for (TextureData* d : decodedPictures())
    if (d->lastUseDraw_ < drawSerial && now - d->lastUseMs_ >= keepMs) unused.push_back(d);
  for (TextureData* d : unused) d->releasePixels();
  ++drawSerial;
  drawBeganMs = now;
}

size_t TextureData::decodedBytes() { return decodedTotal; }

std::vector<const TextureData*> TextureData::decoded() { return {decodedPictures().begin(), decodedPictures().end()}; }

std::shared_ptr<Texture> Texture::fromData(std::shared_ptr<TextureData> data, std::string name) {
  auto t = std::make_shared<Texture>();
  t->region_ = Rect{0, 0, static_cast<float>(data ? data->width : 0), static_cast<float>(data ? data->height : 0)};
  t->name_ = name.empty() && data ? data->name : std::move(name);
  t->data_ = std::move(data);
  return t;
}

std::shared_ptr<Texture> Texture::fromPixels(int width, int height, std::vector<uint32_t> argb, std::string name) {
  auto d = std::make_shared<TextureData>();
  d->width = width;
  d->height = height;
  d->pixels = std::move(argb);
  d->pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
  d->name = name;
  return fromData(std::move(d), std::move(name));
}

std::shared_ptr<Texture> Texture::fromRegion(const std::shared_ptr<Texture>& parent, Rect region, Rect frame,
                                             bool rotated, std::string name) {
  auto t = std::make_shared<Texture>();
  if (parent) {
    t->data_ = parent->data_;
    region.x += parent->region_.x;
    region.y += parent->region_.y;
  }
  t->region_ = region;
  t->frame_ = frame;
  t->rotated_ = rotated;
  t->name_ = std::move(name);
  return t;
}

Rect Texture::inkFraction() const {
  const auto& d = data_;
  if (ink_ && (!d || d->version == inkVersion_)) return *ink_;
  if (d) inkVersion_ = d->version;
  if (rotated() || !d || d->width <= 0) return *(ink_ = Rect{0, 0, 1, 1});
  if (!d->usePixels()) return *(ink_ = Rect{0, 0, 0, 0});  // a first read decodes them
  inkVersion_ = d->version;
  const Rect& r = region_;
  const int rows = static_cast<int>(d->pixels.size()) / d->width;
  const int left = std::max(0, static_cast<int>(r.x)), top = std::max(0, static_cast<int>(r.y));
  const int right = std::min(d->width, static_cast<int>(r.x + r.width));
  const int bottom = std::min(rows, static_cast<int>(r.y + r.height));
  int x0 = right, y0 = bottom, x1 = left - 1, y1 = top - 1;
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x)
      if (d->pixels[static_cast<size_t>(y) * static_cast<size_t>(d->width) + static_cast<size_t>(x)] >> 24) {
        x0 = std::min(x0, x), x1 = std::max(x1, x);
        y0 = std::min(y0, y), y1 = std::max(y1, y);
      }
  const float w = width(), h = height();
  if (x1 < x0 || w <= 0 || h <= 0) return *(ink_ = Rect{0, 0, 0, 0});
  // A trimmed picture's region sits at -frame.x, -frame.y inside its untrimmed size.
  const float ox = trimmed() ? -frame_.x : 0, oy = trimmed() ? -frame_.y : 0;
  return *(ink_ = Rect{(ox + static_cast<float>(x0) - r.x) / w, (oy + static_cast<float>(y0) - r.y) / h,
                       static_cast<float>(x1 - x0 + 1) / w, static_cast<float>(y1 - y0 + 1) / h});
}

}  // namespace engine

namespace engine {

std::shared_ptr<Texture> Texture::wholeFrame() const {
  if (wholeFrame_ || !trimmed() || rotated_ || !data_ || !data_->usePixels()) return wholeFrame_;
  const int fw = static_cast<int>(std::lround(frame_.width)), fh = static_cast<int>(std::lround(frame_.height));
  const int ox = static_cast<int>(std::lround(-frame_.x)), oy = static_cast<int>(std::lround(-frame_.y));
  const int rx = static_cast<int>(std::lround(region_.x)), ry = static_cast<int>(std::lround(region_.y));
  const int rw = std::min(static_cast<int>(std::lround(region_.width)), fw - ox);
  const int rh = std::min(static_cast<int>(std::lround(region_.height)), fh - oy);
  if (fw <= 0 || fh <= 0 || ox < 0 || oy < 0 || rx < 0 || ry < 0 || rx + rw > data_->width || ry + rh > data_->height)
    return nullptr;
  std::vector<uint32_t> px(static_cast<size_t>(fw) * static_cast<size_t>(fh), 0);
  for (int y = 0; y < rh; ++y)
    std::memcpy(&px[static_cast<size_t>(oy + y) * fw + ox],
                &data_->pixels[static_cast<size_t>(ry + y) * data_->width + rx],
                static_cast<size_t>(std::max(0, rw)) * sizeof(uint32_t));
  wholeFrame_ = fromPixels(fw, fh, std::move(px), name_);
  return wholeFrame_;
}

}  // namespace engine
