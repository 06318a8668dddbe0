#include "engine/render/OffscreenBackend.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/util/Log.h"

namespace engine {

namespace {

// Pixels blended for each band beyond the first: about two and a half milliseconds of one core's
// drawing on a machine whose caches other programs share, against the wake-up, the hand-over and
// the caches a thread costs, and the chance on a busy machine that one of them starts late. The
// title and most screens stay on one thread; a busy run frame or a large window gets more.
constexpr double kPixelsPerBand = 1.1e6;

// The area of a triangle in target pixels.
double area(const RenderVertex& a, const RenderVertex& b, const RenderVertex& c, float sx, float sy) {
  return std::fabs((double(b.x) - a.x) * (double(c.y) - a.y) - (double(b.y) - a.y) * (double(c.x) - a.x)) * 0.5 * sx *
         sy;
}

}  // namespace

OffscreenBackend::OffscreenBackend(int width, int height, int threads) : width_(width), height_(height) {
  surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!surface_) Log::write(std::string("render: cannot make an offscreen picture: ") + SDL_GetError());
  fixedBands_ = threads > 0;
  if (threads <= 0) threads = static_cast<int>(std::min(8u, std::max(1u, std::thread::hardware_concurrency())));
  // Bands of fewer than 16 rows are not worth a thread.
  workers_ = std::make_unique<BandWorkers>(std::max(1, std::min(threads, height / 16)));
}

OffscreenBackend::~OffscreenBackend() {
  if (surface_) SDL_FreeSurface(surface_);
}

uint32_t* OffscreenBackend::row(int y) const {
  return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface_->pixels) +
                                     static_cast<size_t>(y) * surface_->pitch);
}

const uint32_t* OffscreenBackend::frame() const { return surface_ ? row(0) : nullptr; }

int OffscreenBackend::pitch() const { return surface_ ? surface_->pitch / 4 : 0; }

void OffscreenBackend::beginFrame(float stageWidth, float stageHeight, uint32_t rgb) {
  scaleX_ = stageWidth > 0 ? static_cast<float>(width_) / stageWidth : 1;
  scaleY_ = stageHeight > 0 ? static_cast<float>(height_) / stageHeight : 1;
  pending_.clear();
  vertices_.clear();
  indices_.clear();
  pictures_.clear();
  work_ = 0;
  if (!surface_) return;
  const uint32_t fill = 0xFF000000u | (rgb & 0xFFFFFF);
  for (int y = 0; y < height_; ++y) std::fill(row(y), row(y) + width_, fill);
}

void OffscreenBackend::draw(const RenderBatch& batch) {
  if (!surface_ || batch.indices.empty()) return;
  int x0 = 0, y0 = 0, x1 = width_, y1 = height_;
  if (batch.clipped) {
    x0 = std::max(x0, static_cast<int>(std::floor(batch.clip.x * scaleX_ + 0.5f)));
    y0 = std::max(y0, static_cast<int>(std::floor(batch.clip.y * scaleY_ + 0.5f)));
    x1 = std::min(x1, static_cast<int>(std::floor((batch.clip.x + batch.clip.width) * scaleX_ + 0.5f)));
    y1 = std::min(y1, static_cast<int>(std::floor((batch.clip.y + batch.clip.height) * scaleY_ + 0.5f)));
  }
  if (x0 >= x1 || y0 >= y1) return;
  const TextureData* tex = batch.texture;
  if (tex && (tex->width <= 0 || tex->height <= 0 ||
              tex->pixels.size() < static_cast<size_t>(tex->width) * static_cast<size_t>(tex->height)))
    return;
  pending_.push_back({tex, batch.blend, x0, y0, x1, y1, vertices_.size(), indices_.size(), batch.indices.size(),
                      pictures_.size(), tex ? batch.pictures.size() : 0});
  if (!fixedBands_) {
    // What the batch's triangles cover, each at most its clip: the measure of the frame's work.
    const double clipArea = double(x1 - x0) * double(y1 - y0);
    const auto& v = batch.vertices;
    const auto& ix = batch.indices;
    for (size_t i = 0; i + 3 <= ix.size(); i += 3)
      work_ += std::min(clipArea, area(v[ix[i]], v[ix[i + 1]], v[ix[i + 2]], scaleX_, scaleY_));
  }
  vertices_.insert(vertices_.end(), batch.vertices.begin(), batch.vertices.end());
  indices_.insert(indices_.end(), batch.indices.begin(), batch.indices.end());
  if (tex) pictures_.insert(pictures_.end(), batch.pictures.begin(), batch.pictures.end());
}

void OffscreenBackend::endFrame() {
  if (!surface_ || pending_.empty()) return;
  const int bands = fixedBands_ ? workers_->maxBands() : 1 + static_cast<int>(work_ / kPixelsPerBand);
  lastBands_ = std::clamp(bands, 1, workers_->maxBands());
  workers_->run([this](int band) { drawBand(band); }, lastBands_);
  pending_.clear();
}

void OffscreenBackend::drawBand(int band) {
  const int bands = lastBands_;
  const int top = height_ * band / bands, bottom = height_ * (band + 1) / bands;
  Rasteriser raster;
  raster.setTarget(row(0), surface_->pitch / 4, width_, height_);
  raster.setReference(reference_);
  for (const Pending& p : pending_) {
    raster.setClip(p.x0, std::max(p.y0, top), p.x1, std::min(p.y1, bottom));
    const int* ix = indices_.data() + p.firstIndex;
    const RenderVertex* v = vertices_.data() + p.firstVertex;
    const size_t n = p.indices;
    const PictureQuad* picture = pictures_.data() + p.firstPicture;
    const PictureQuad* const lastPicture = picture + p.pictures;
    size_t i = 0;
    while (i + 3 <= n) {
      // A picture drawn over its whole frame, exactly.
      while (picture != lastPicture && picture->index < i) ++picture;
      if (picture != lastPicture && picture->index == i && i + 6 <= n) {
        const int k = ix[i];
        raster.picture(*picture, v[k], v[ix[i + 1]], v[ix[i + 2]], v[ix[i + 4]], scaleX_, scaleY_, *p.texture, p.blend);
        ++picture;
        i += 6;
        continue;
      }
      // An image's two triangles, as the display list lays them out, go as one quad where they can.
      if (i + 6 <= n && ix[i + 1] == ix[i] + 1 && ix[i + 2] == ix[i] + 2 && ix[i + 3] == ix[i] + 1 &&
          ix[i + 4] == ix[i] + 3 && ix[i + 5] == ix[i] + 2 &&
          raster.quad(v[ix[i]], v[ix[i] + 1], v[ix[i] + 2], v[ix[i] + 3], scaleX_, scaleY_, p.texture, p.blend)) {
        i += 6;
        continue;
      }
      raster.triangle(v[ix[i]], v[ix[i + 1]], v[ix[i + 2]], scaleX_, scaleY_, p.texture, p.blend);
      i += 3;
    }
  }
}

uint32_t OffscreenBackend::pixel(int x, int y) const {
  if (!surface_ || x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  const auto* row = static_cast<const uint8_t*>(surface_->pixels) + static_cast<size_t>(y) * surface_->pitch;
  uint32_t p;
  std::memcpy(&p, row + static_cast<size_t>(x) * 4, 4);
  return p;
}

std::vector<uint32_t> OffscreenBackend::pixels() const {
  std::vector<uint32_t> out(static_cast<size_t>(width_) * height_);
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) out[static_cast<size_t>(y) * width_ + x] = pixel(x, y);
  return out;
}

bool OffscreenBackend::savePng(const std::string& path) const {
  if (!surface_ || IMG_SavePNG(surface_, path.c_str()) != 0) {
    Log::write("render: cannot write screenshot " + path + ": " + IMG_GetError());
    return false;
  }
  return true;
}

}  // namespace engine
