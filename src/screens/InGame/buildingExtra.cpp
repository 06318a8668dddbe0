/*
 * Keeps six clips, three per side, built when the sprite first joins the stage and from then on
 * only moved, shown and played. create() records a side's kind and shows its clip, and update()
 * shifts that clip from a recorded start position. The clips are put on Assets::backgroundJuggler,
 * the clock that also drives their frames, while updatePause() pauses and resumes them one by one.
 */
#include "screens/InGame/buildingExtra.h"

#include <numbers>

#include "AssetResource/RegistryAtlas.h"
#include "Assets.h"
#include "LevelMgr.h"
#include "engine/anim/Juggler.h"
#include "engine/display/Event.h"
#include "engine/display/MovieClip.h"

namespace fw {

namespace {

// Indexed by the slot that slotOf() returns, so the two must keep the same order.
constexpr std::array<const char*, 3> kFrames = {"가로등", "지나가는 나무", "지나가는 숲"};

// The slot of a kind in the clip arrays; -1 for the kinds that show nothing.
int slotOf(int32_t kind) {
  switch (kind) {
    case 0:
      return 0;
    case 2:
      return 1;
    case 3:
      return 2;
    default:
      return -1;
  }
}

}  // namespace

buildingExtra::buildingExtra() {
  addEventListener(engine::Event::ADDED_TO_STAGE, this, &buildingExtra::onAddedToStage);
}

void buildingExtra::onAddedToStage() {
  // Without this, joining the stage again would add a second set of clips.
  removeEventListener(engine::Event::ADDED_TO_STAGE, this, &buildingExtra::onAddedToStage);
  const auto atlas = Assets::getAtlasBgBuilding();
  for (size_t i = 0; i < kFrames.size(); ++i) {
    for (const bool right : {false, true}) {
      auto mc = std::make_shared<engine::MovieClip>(
          atlas ? atlas->getTextures(kFrames[i]) : decltype(atlas->getTextures(""))(), 30.f);
      Assets::setCenterImage(mc.get());
      // Half a turn of skew mirrors the left clip, so both sides share one set of textures.
      if (!right) mc->setSkewY(std::numbers::pi_v<float>);
      mc->setVisible(false);
      if (Assets::backgroundJuggler) Assets::backgroundJuggler->add(mc);
      if (i == 0)
        mc->play();
      else
        mc->stop();
      addChild(mc);
      (right ? m_right : m_left)[i] = mc;
    }
  }
  placeAtStart();
}

void buildingExtra::placeAtStart() {
  // A stageRightMax of 160, for instance, puts the right clips 120 px beyond the stage width: 20 +
  // 160 / 1.6.
  const double leftX = -20 + Assets::stageLeftMax / 1.6;
  const double rightX = Assets::stageWidth + 20 + Assets::stageRightMax / 1.6;
  for (size_t i = 0; i < kFrames.size(); ++i) {
    const double y = i == 0 ? Assets::stageHeight / 2.8 : Assets::stageHeight / 4.0;
    m_leftStartX[i] = leftX;
    m_rightStartX[i] = rightX;
    for (const auto& [mc, x] : {std::pair{m_left[i], leftX}, std::pair{m_right[i], rightX}}) {
      if (!mc) continue;
      mc->setX(static_cast<float>(x));
      mc->setY(static_cast<float>(y));
    }
  }
}

std::shared_ptr<engine::MovieClip> buildingExtra::clipOf(int32_t kind, bool leftOrRight) const {
  const int slot = slotOf(kind);
  if (slot < 0) return nullptr;
  return (leftOrRight ? m_right : m_left)[static_cast<size_t>(slot)];
}

void buildingExtra::create(int32_t _num, bool leftOrRight) {
  // The road's half-width can change from wave to wave.
  placeAtStart();
  (leftOrRight ? m_rightKind : m_leftKind) = _num;
  const int slot = slotOf(_num);
  const auto& side = leftOrRight ? m_right : m_left;
  for (size_t i = 0; i < side.size(); ++i) {
    const auto& mc = side[i];
    if (!mc) continue;
    // Slot -1 matches no index, so a kind without a clip hides the whole side.
    if (static_cast<int>(i) == slot) {
      mc->stop();
      mc->play();
      mc->setVisible(true);
    } else {
      mc->setVisible(false);
    }
  }
}

void buildingExtra::update(double _x) {
  updatePause();
  for (const bool right : {false, true}) {
    const int slot = slotOf(kindOf(right));
    if (slot < 0) continue;
    const auto i = static_cast<size_t>(slot);
    // Counted from the recorded start, not from the current x, so the shifts of successive frames
    // do not add up.
    if (const auto& mc = (right ? m_right : m_left)[i])
      mc->setX(static_cast<float>((right ? m_rightStartX : m_leftStartX)[i] - _x));
  }
}

void buildingExtra::updatePause() {
  const bool paused = Assets::getPauseState();
  // After a death the clips can still be paused here, but they are not resumed.
  if (!paused && LevelMgr::g_isDie) return;
  for (const auto* side : {&m_left, &m_right})
    for (const auto& mc : *side) {
      if (!mc) continue;
      if (paused && mc->isPlaying())
        mc->pause();
      else if (!paused && !mc->isPlaying())
        mc->play();
    }
}

void buildingExtra::setVisible(bool val) {
  for (const bool right : {false, true})
    if (const auto mc = clipOf(kindOf(right), right)) mc->setVisible(val);
}

void buildingExtra::setFPS(int32_t fps) {
  for (const auto* side : {&m_left, &m_right})
    for (const auto& mc : *side) {
      if (!mc) continue;
      // A rate of 0 or less is not passed on: the clip stops and keeps its earlier rate, while 1
      // sets the rate and stops it too.
      if (fps > 0) mc->setFps(static_cast<float>(fps));
      if (fps <= 1) mc->stop();
    }
}

}  // namespace fw
