// What the shop's rows, purchase window and details pop-up build alike: pictures placed by their
// centre, and the live car model of a car item, built from the art the shop page has loaded and
// idling while the shop is in front.
#pragma once

#include <cstdint>
#include <memory>

#include <string>

namespace engine {
class DisplayObjectContainer;
class Image;
class Texture;
}  // namespace engine

namespace fw {

class Car1;

class ShopParts {
 public:
  ShopParts() = delete;

  // A picture of the title-menu pack by name.
  static std::shared_ptr<engine::Texture> title(const std::string& name);
  // A picture whose position names its centre.
  static std::shared_ptr<engine::Image> centred(const std::shared_ptr<engine::Texture>& texture, float x, float y);

  // The model of the catalogue item, built on the shared car record with its layers and garage
  // look, at (0, y) in `host` and drawn at `scale`, idling each frame unless the shop is hidden;
  // with `shadow` it also gets its ground shadow. Null for an item without a catalogue record.
  static std::shared_ptr<Car1> buildLiveCar(engine::DisplayObjectContainer& host, int32_t itemID, float y, bool shadow,
                                            float scale = 1);
  // Hides, frees and removes the model; the pointer is cleared.
  static void releaseLiveCar(std::shared_ptr<Car1>& car);
};

}  // namespace fw
