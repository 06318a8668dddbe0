// The garage's treasure-island backdrop: a base picture and six piles of loot that appear as the
// player's coins pass 10000, 20000, 40000 ... 320000.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "engine/display/Image.h"
#include "engine/display/Sprite.h"

namespace fw {

class storeBomulsum : public engine::Sprite {
 public:
  static constexpr int32_t MAX_BG_CNT = 7;

  // Starts loading the backdrop's pack; the pictures are built when it has loaded.
  static std::shared_ptr<storeBomulsum> create();

  // Shows the piles whose threshold the coins have passed; nothing before the pictures are built.
  void updateVisibleBgNum();
  void destroy();

  std::array<std::shared_ptr<engine::Image>, MAX_BG_CNT> vec_ImgBackGround{};
  std::array<int32_t, MAX_BG_CNT> bomulLevel{};
  bool textureLoadComplete = false;

 private:
  void buildPictures();
};

}  // namespace fw
