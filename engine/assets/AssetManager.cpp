#include "engine/assets/AssetManager.h"

#include <algorithm>

#include "engine/assets/PictureDecoder.h"
#include "engine/util/Embedded.h"
#include "engine/util/FrameHooks.h"
#include "engine/util/Log.h"

namespace engine {

namespace {

// One queued pack. Embedded packs are read when they decode, so the queue holds no copies.
struct Pending {
  std::string name;
  std::string file;  // the embedded files' stem, for embedded packs
  bool embedded = false;
  std::vector<uint8_t> png;
  std::vector<uint8_t> xml;
  // An embedded pack's picture made before its turn, to decode ahead (AssetManager::decodeAhead).
  std::shared_ptr<TextureData> early;
};

struct Load {
  std::vector<Pending> items;
  size_t done = 0;
  AssetManager::Progress onProgress;
  bool abandoned = false;
};

std::string packPath(std::string_view pack, std::string_view ext) {
  return "art/packs/" + std::string(pack) + std::string(ext);
}

}  // namespace

// Everything a pending frame hook may touch; the hook holds it weakly so a manager destroyed
// mid-load leaves the hook with nothing to do.
struct AssetManager::State {
  std::string name;
  std::map<std::string, std::shared_ptr<Texture>, std::less<>> textures;
  std::map<std::string, std::shared_ptr<TextureAtlas>, std::less<>> atlases;
  std::vector<Pending> queue;
  std::vector<std::shared_ptr<Load>> loads;
  int hookId = -1;

  // The picture or atlas sub-image of that name, without a log line.
  std::shared_ptr<Texture> find(std::string_view n) const {
    auto it = textures.find(n);
    if (it != textures.end()) return it->second;
    for (const auto& [atlasName, atlas] : atlases)
      if (auto t = atlas->findTexture(n)) return t;
    return nullptr;
  }

  std::string label() const { return name.empty() ? std::string() : " (" + name + ")"; }

  void install(const Pending& p) {
    std::span<const uint8_t> png = p.png;
    std::string xml(p.xml.begin(), p.xml.end());
    if (p.embedded) {
      png = PictureDecoder::findEmbedded(packPath(p.file, ""));
      xml = Embedded::text(packPath(p.file, ".xml"));
      if (png.empty()) {
        Log::write("asset pack " + p.name + label() + ": " + PictureDecoder::embeddedName(packPath(p.file, "")) +
                   " is not embedded");
        return;
      }
    }
    // Embedded bytes stay for the process, so their pixels can wait for the first draw; bytes
    // handed over from memory go with the queue entry and decode now.
    const std::string what = "asset pack " + p.name + label();
    auto data = p.early      ? p.early
                : p.embedded ? PictureDecoder::decodeOnUse(png, what)
                             : PictureDecoder::decode(png, what);
    if (!data) return;
    data->name = p.name;
    auto texture = Texture::fromData(std::move(data), p.name);
    if (xml.empty()) {
      textures[p.name] = std::move(texture);
      return;
    }
    auto atlas = TextureAtlas::fromXml(xml, texture, "asset pack " + p.name + label());
    if (!atlas) {
      // The picture still shows as a whole rather than not at all.
      textures[p.name] = std::move(texture);
      return;
    }
    textures.erase(p.name);
    atlases[p.name] = std::move(atlas);
  }
};

AssetManager::AssetManager(std::string name) : state_(std::make_shared<State>()) { state_->name = std::move(name); }

AssetManager::~AssetManager() {
  // A pending hook finds the state gone and removes itself; loads report nothing more.
  for (auto& l : state_->loads) l->abandoned = true;
}

const std::string& AssetManager::name() const { return state_->name; }

void AssetManager::enqueuePack(std::string_view name) { enqueuePack(name, name); }

void AssetManager::enqueuePack(std::string_view name, std::string_view fileStem) {
  if (!PictureDecoder::hasEmbedded(packPath(fileStem, ""))) {
    Log::write("asset pack " + std::string(name) + state_->label() + ": " +
               PictureDecoder::embeddedName(packPath(fileStem, "")) + " is not embedded");
    return;
  }
  Pending p;
  p.name = std::string(name);
  p.file = std::string(fileStem);
  p.embedded = true;
  state_->queue.push_back(std::move(p));
}

void AssetManager::enqueue(std::string_view name, std::span<const uint8_t> png, std::span<const uint8_t> xml) {
  Pending p;
  p.name = std::string(name);
  p.png.assign(png.begin(), png.end());
  p.xml.assign(xml.begin(), xml.end());
  state_->queue.push_back(std::move(p));
}

void AssetManager::enqueue(std::string_view name, std::span<const uint8_t> png, std::string_view xml) {
  enqueue(name, png, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(xml.data()), xml.size()));
}

void AssetManager::loadQueue(Progress onProgress) {
  if (state_->queue.empty()) {
    if (onProgress) onProgress(1.0);
    return;
  }
  auto load = std::make_shared<Load>();
  load->items = std::move(state_->queue);
  state_->queue.clear();
  load->onProgress = std::move(onProgress);
  state_->loads.push_back(std::move(load));
  if (state_->hookId < 0) {
    auto id = std::make_shared<int>(-1);
    std::weak_ptr<State> weak = state_;
    *id = FrameHooks::add([weak, id](double) { pump(weak, id); });
    state_->hookId = *id;
  }
}

void AssetManager::decodeAhead(std::string_view name) {
  State& s = *state_;
  std::shared_ptr<Texture> picture;
  if (auto a = s.atlases.find(name); a != s.atlases.end()) picture = a->second->texture();
  if (auto t = s.textures.find(name); t != s.textures.end()) picture = t->second;
  if (picture && picture->data()) {
    picture->data()->decodeAhead();
    return;
  }
  // Still to load: the picture is made now from its embedded bytes and waits in the queue.
  auto ahead = [&](Pending& p) {
    if (p.name != name || !p.embedded) return;
    if (!p.early) {
      const auto png = PictureDecoder::findEmbedded(packPath(p.file, ""));
      if (png.empty()) return;  // its turn says so
      p.early = PictureDecoder::decodeOnUse(png, "asset pack " + p.name + s.label());
    }
    if (p.early) p.early->decodeAhead();
  };
  for (Pending& p : s.queue) ahead(p);
  for (const auto& load : s.loads)
    for (size_t i = load->done; i < load->items.size(); ++i) ahead(load->items[i]);
}

void AssetManager::pump(const std::weak_ptr<State>& weak, const std::shared_ptr<int>& hookId) {
  auto state = weak.lock();
  if (!state) {
    FrameHooks::remove(*hookId);
    return;
  }
  // A progress callback may start, purge or add loads, or destroy the manager; work on a copy
  // and keep the state alive until the walk is over.
  const auto loads = state->loads;
  for (const auto& load : loads) {
    if (load->abandoned) continue;
    state->install(load->items[load->done]);
    ++load->done;
    const bool finished = load->done >= load->items.size();
    if (finished) {
      load->abandoned = true;  // reports nothing after its 1
      auto& v = state->loads;
      v.erase(std::remove(v.begin(), v.end(), load), v.end());
    }
    const double ratio = finished ? 1.0 : static_cast<double>(load->done) / static_cast<double>(load->items.size());
    if (load->onProgress) {
      auto cb = load->onProgress;  // the callback may drop the load
      cb(ratio);
    }
  }
  if (state->loads.empty() && state->hookId == *hookId) {
    FrameHooks::remove(*hookId);
    state->hookId = -1;
  }
}

size_t AssetManager::numQueuedAssets() const { return state_->queue.size(); }

bool AssetManager::isLoading() const { return !state_->loads.empty(); }

bool AssetManager::hasTexture(std::string_view name) const { return state_->find(name) != nullptr; }

std::shared_ptr<Texture> AssetManager::getTexture(std::string_view name) const {
  auto t = state_->find(name);
  if (!t) Log::write("missing texture " + std::string(name));
  return t;
}

std::vector<std::string> AssetManager::getTextureNames(std::string_view prefix) const {
  std::vector<std::string> names;
  const auto& tex = state_->textures;
  for (auto it = tex.lower_bound(prefix); it != tex.end() && it->first.starts_with(prefix); ++it)
    names.push_back(it->first);
  for (const auto& [n, atlas] : state_->atlases) {
    auto more = atlas->getNames(prefix);
    names.insert(names.end(), more.begin(), more.end());
  }
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  return names;
}

std::vector<std::shared_ptr<Texture>> AssetManager::getTextures(std::string_view prefix) const {
  std::vector<std::shared_ptr<Texture>> out;
  for (const std::string& n : getTextureNames(prefix)) out.push_back(state_->find(n));
  if (out.empty()) Log::write("missing texture " + std::string(prefix));
  return out;
}

std::shared_ptr<TextureAtlas> AssetManager::getTextureAtlas(std::string_view name) const {
  auto it = state_->atlases.find(name);
  return it == state_->atlases.end() ? nullptr : it->second;
}

void AssetManager::addTexture(const std::string& name, std::shared_ptr<Texture> texture) {
  if (texture) state_->textures[name] = std::move(texture);
}

void AssetManager::addTextureAtlas(const std::string& name, std::shared_ptr<TextureAtlas> atlas) {
  if (atlas) state_->atlases[name] = std::move(atlas);
}

namespace {

// What a manager lets go of frees its pixels at once, whoever still holds the picture: an image
// left on screen decodes them again when it next draws.
void releasePicture(const std::shared_ptr<Texture>& texture) {
  if (texture && texture->data()) texture->data()->releasePixels();
}

}  // namespace

void AssetManager::removeTextureAtlas(std::string_view name, bool /*dispose*/) {
  auto it = state_->atlases.find(name);
  if (it == state_->atlases.end()) return;
  releasePicture(it->second->texture());
  state_->atlases.erase(it);
}

void AssetManager::removeTexture(std::string_view name, bool /*dispose*/) {
  auto it = state_->textures.find(name);
  if (it == state_->textures.end()) return;
  releasePicture(it->second);
  state_->textures.erase(it);
}

void AssetManager::dispose() {
  for (const auto& [n, texture] : state_->textures) releasePicture(texture);
  for (const auto& [n, atlas] : state_->atlases) releasePicture(atlas->texture());
  state_->textures.clear();
  state_->atlases.clear();
}

void AssetManager::purge() {
  dispose();
  state_->queue.clear();
  for (auto& l : state_->loads) l->abandoned = true;
  state_->loads.clear();
}

}  // namespace engine
