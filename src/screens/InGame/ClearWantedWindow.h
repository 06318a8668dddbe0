// The wanted poster: counts the running bounty total up by a cleared stage's money and shows one
// star per 10000 of it (20 at most). The play screen's onWantedInfo would open it; nothing does.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "engine/display/Sprite.h"

namespace engine {
class Image;
class TextField;
}  // namespace engine

namespace fw {

class ClearWantedWindow : public engine::Sprite {
 public:
  static constexpr int32_t MAX_STAR_CNT = 20;
  static inline ClearWantedWindow* g_pClearWantedWin = nullptr;

  ClearWantedWindow();
  ~ClearWantedWindow() override;
  // The counter starts at the running total and counts up to it plus addMoney, one step a frame.
  void start(int32_t addMoney = 0);
  void destroy();

  int32_t counter() const { return m_counter; }
  int32_t shownStars() const;
  std::shared_ptr<engine::TextField> text_money;

 private:
  void onAddedToStage();
  void frameCountUp();

  std::shared_ptr<engine::Image> img_poster;
  std::array<std::shared_ptr<engine::Image>, MAX_STAR_CNT> img_stars{};
  int32_t m_counter = 0;
  int32_t m_lastStarCnt = 0;
  int32_t m_addMoney = 0;
};

}  // namespace fw
