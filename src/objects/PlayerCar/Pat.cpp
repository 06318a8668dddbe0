#include "objects/PlayerCar/Pat.h"

#include "engine/util/Clock.h"

namespace fw {

Pat::Pat(int32_t patNum) : m_patNumberIdx(patNum) {}

void Pat::setAction(int32_t action, int32_t continueTime) {
  if (!_resourceLoadComlete) return;
  m_curAction = action;
  m_continueActionTime = continueTime;
  m_startActionTime = engine::Clock::instance().nowMsInt();
}

void Pat::update() {
  if (!_resourceLoadComlete) return;
}

void Pat::destroy() { _resourceLoadComlete = false; }

}  // namespace fw
