// The first-run tutorial overlay; it exists only while the tutorial is not cleared. For now it holds
// the flags and pictures the run reads; its lessons come with the tutorial itself.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/display/Image.h"
#include "engine/display/Sprite.h"

namespace fw {

class tutorialScreen : public engine::Sprite {
 public:
  tutorialScreen() = default;

  int32_t getTutorialLv() const { return m_tutorialLv; }
  int32_t getTutorialLvByLv() const { return m_tutorialLvByLv; }

  bool GranadeStopState = false;
  bool GetEnergyStopState = false;
  bool visibleItemBoxTag = false;
  std::shared_ptr<engine::Image> m_tagItemBox;
  std::shared_ptr<engine::Image> m_getEnergy;

 private:
  int32_t m_tutorialLv = 0;
  int32_t m_tutorialLvByLv = 0;
};

}  // namespace fw
