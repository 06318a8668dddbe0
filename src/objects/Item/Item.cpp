/*
 * Holds the position, animation state and drift of a pickup whose clip is supplied by a derived
 * class. Without a clip the methods do nothing visible and the getters return 0.
 */
#include "objects/Item/Item.h"

#include <algorithm>
#include <cmath>

#include "Assets.h"
#include "LevelMgr.h"
#include "engine/anim/Juggler.h"
#include "engine/display/MovieClip.h"

namespace fw {

void Item::setPos(double x, double y) {
  if (!_clip) return;
  _clip->setX(static_cast<float>(x));
  _clip->setY(static_cast<float>(y));
}

double Item::getPosX() const { return _clip ? _clip->x() : 0; }

void Item::reset() {
  _createState = true;
  _moveOffset = 0;
  if (!_clip) return;
  _clip->setVisible(true);
  _clip->stop();
  _clip->play();
}

int32_t Item::getCurrentFrame() const { return _clip ? _clip->currentFrame() : 0; }
// The second to last frame: 38 for a clip of 40.
int32_t Item::getCollFrame() const { return _clip ? _clip->numFrames() - 2 : 0; }

// Start 100, car 300 and 40 frames give a step of 5; x moves right until it passes 260, 40 px
// short of the car. Position is rebuilt from _startX plus the offset, so setStarting() must match
// setPos().
void Item::update(double carX) {
  if (!_clip) return;
  const double d = std::clamp(std::trunc(carX - _startX), -200.0, 200.0);
  const bool clockStopped = Assets::itemJuggler && Assets::itemJuggler->isStop();
  const double step = clockStopped || _clip->numFrames() == 0 ? 0 : d / _clip->numFrames();
  if (LevelMgr::m_turnelIn) return;
  const double x = _clip->x();
  if (_startX < carX - 40) {
    if (x <= carX - 40) {
      _moveOffset += step;
      _clip->setX(static_cast<float>(_startX + _moveOffset));
    }
  } else if (_startX > carX + 40) {
    if (x >= carX + 40) {
      _moveOffset += step;
      _clip->setX(static_cast<float>(_startX + _moveOffset));
    }
  } else if (x < carX + 40) {
    // A start within 40 px of the car moves a fixed 10 px a frame, even when the clock is stopped.
    _moveOffset += 10;
    _clip->setX(static_cast<float>(_startX + _moveOffset));
  }
}

void Item::stopAndShow() {
  if (!_clip) return;
  _clip->stop();
  _clip->setVisible(true);
}

void Item::stopAndHide() {
  if (!_clip) return;
  _clip->stop();
  _clip->setVisible(false);
}

}  // namespace fw
