// The maker's splash screen: the logo picture in the middle of the stage for two seconds, after which
// it frees itself and loads the title pack. The start-up chain can play one but creates none.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/display/Image.h"
#include "engine/display/Sprite.h"

namespace fw {

class Logo : public engine::Sprite {
 public:
  Logo();

  // Ends the logo after 2 seconds.
  void playLogo();
  // Frees the logo and starts the title pack's load.
  void destroy();

  std::shared_ptr<engine::Image> companyName;
  int32_t oldTime = 0;
  bool endLogo = false;

 private:
  void onAddedToStage();
};

}  // namespace fw
