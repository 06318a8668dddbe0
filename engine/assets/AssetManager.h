// An asset manager: queues named picture packs, loads them over later frames with progress, and
// hands out their pictures and atlas sub-images by name or name prefix.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/Texture.h"
#include "engine/assets/TextureAtlas.h"

namespace engine {

class AssetManager {
 public:
  using Progress = std::function<void(double ratio)>;

  // `name` only labels log lines.
  explicit AssetManager(std::string name = {});
  ~AssetManager();
  AssetManager(const AssetManager&) = delete;
  AssetManager& operator=(const AssetManager&) = delete;

  // Queues the embedded pack: the picture "art/packs/<name>.pix" (or .png), with
  // "art/packs/<name>.xml" when it is an atlas. A pack whose picture is not embedded is logged once and not queued.
  void enqueuePack(std::string_view name);
  // The same from the files of `fileStem` ("art/packs/<fileStem>.pix", ".xml"), held under `name`:
  // one of a pack's language variants.
  void enqueuePack(std::string_view name, std::string_view fileStem);
  // Queues a picture (and its atlas description) from memory; the bytes are copied.
  void enqueue(std::string_view name, std::span<const uint8_t> png, std::span<const uint8_t> xml = {});
  void enqueue(std::string_view name, std::span<const uint8_t> png, std::string_view xml);

  // Starts loading everything queued so far: one pack decodes per frame (frame hooks), and after
  // each `onProgress` gets the share done; the call with 1 comes exactly once. An empty queue
  // reports 1 at once.
  void loadQueue(Progress onProgress);
  // Packs queued and not yet taken by a load.
  size_t numQueuedAssets() const;
  bool isLoading() const;

  // A sub-image of any of this manager's atlases, or a whole single-picture pack, by name; logs
  // "missing texture NAME" and returns null when there is none.
  std::shared_ptr<Texture> getTexture(std::string_view name) const;
  bool hasTexture(std::string_view name) const;
  // Every picture and sub-image whose name starts with `prefix`, sorted by name; logs when none.
  std::vector<std::shared_ptr<Texture>> getTextures(std::string_view prefix = {}) const;
  std::vector<std::string> getTextureNames(std::string_view prefix = {}) const;
  std::shared_ptr<TextureAtlas> getTextureAtlas(std::string_view name) const;

  // The picture of pack `name`, loaded or still queued, starts decoding now off the frame (see
  // TextureData::decodeAhead), for a screen that shows it as soon as it is loaded; the load keeps
  // its turn and its progress. Nothing when this manager neither holds nor queues the pack.
  void decodeAhead(std::string_view name);

  void addTexture(const std::string& name, std::shared_ptr<Texture> texture);
  void addTextureAtlas(const std::string& name, std::shared_ptr<TextureAtlas> atlas);
  // The manager lets go of them and their decoded pixels are freed now; an image that still
  // shows one decodes them again when it draws. `dispose` is kept for callers that choose.
  void removeTextureAtlas(std::string_view name, bool dispose = true);
  void removeTexture(std::string_view name, bool dispose = true);

  // Frees every picture the manager holds, pixels included; the queue and a running load are left as they are.
  void dispose();
  // Drops everything and empties the queue; a running load is abandoned and reports no more.
  void purge();

  const std::string& name() const;

 private:
  struct State;
  // One frame of every running load: one pack each, then its progress.
  static void pump(const std::weak_ptr<State>& weak, const std::shared_ptr<int>& hookId);
  std::shared_ptr<State> state_;
};

}  // namespace engine
