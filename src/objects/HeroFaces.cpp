// The crew's faces: one emotion number shows and hides the driver's and the assistant's faces, their
// costumes and the assistant's five gun clips; every face falls back to the normal one 1500 ms later
// through the car's frame step.
#include <initializer_list>

#include "CarMgr.h"
#include "LevelMgr.h"
#include "engine/anim/Juggler.h"
#include "engine/display/Event.h"
#include "engine/display/Image.h"
#include "engine/display/MovieClip.h"
#include "engine/util/Clock.h"
#include "objects/Hero.h"
#include "objects/PlayerCar/Car1.h"

namespace fw {

namespace {

using engine::DisplayObject;
using Layers = std::initializer_list<std::shared_ptr<DisplayObject>>;

// Null layers are skipped, so a car that lacks some faces or costumes can use the same lists.
void showAll(Layers layers, bool v) {
  for (const auto& layer : layers)
    if (layer) layer->setVisible(v);
}

void restart(const std::shared_ptr<engine::MovieClip>& mc) {
  if (!mc) return;
  mc->stop();
  mc->play();
}

}  // namespace

// Filters the request, records it, then switches the layers. A refused request changes neither the
// stored face nor its time, so the current face keeps its own fallback moment.
void Hero::setCharEmotion(int32_t emotion) {
  const auto& car = CarMgr::curSelectCar;
  if (!car || !car->car_char_bright) return;
  if (LevelMgr::g_isDie) {
    // After death the damage, gun and grenade faces are refused, while normal, wink and the others
    // still pass.
    if (emotion >= 2 && emotion <= 6) return;
  } else if (m_turnel_dark) {
    // In the dark tunnel every request becomes 7, whatever was asked for.
    emotion = 7;
  } else if ((_bulletFireState || _granadeFireState || m_MissileFireState) && emotion >= 0 && emotion <= 2) {
    // While a weapon is firing, faces 0 to 2 would hide or disturb the firing pose, so they are
    // dropped. The firing faces from 3 up still get through.
    return;
  }
  _charEmotionValue = emotion;
  // The stamp is renewed even when the same face is asked for again, which prolongs it. An unknown
  // number is recorded too, though it changes no layer.
  _charEmotionKeepTime = engine::Clock::instance().nowMsInt();

  const Car1& c = *car;
  // All layers are held as DisplayObject so that still images and clips can share one list.
  const std::shared_ptr<DisplayObject> bright = c.car_char_bright, dark = c.car_char_dark, ang = c.car_char_ang,
                                       smile = c.car_char_smile, soot1 = c.car_char_blackface1,
                                       soot2 = c.car_char_blackface2, wink = c.car_char_wink,
                                       asist = c.car_char_asist_bright, asistSoot = c.car_char_asist_blackface1,
                                       mainSkin = c.cur_char_mainSkin, asistSkin = c.cur_char_asistSkin,
                                       ready = car_char_gunFireReady, firing = car_char_gunFireLeft,
                                       lowering = car_char_gunFireAfterReady, throwing = car_char_granadeFire,
                                       special = car_char_gunMissileLeftFire;
  // A layer named in neither list of a case keeps its present state, so a new layer has to be
  // added to each case that should control it.
  switch (emotion) {
    case 0:
      showAll({bright, asist, mainSkin, asistSkin}, true);
      showAll({dark, ang, smile, soot1, soot2, wink, asistSoot, ready, firing, lowering, throwing, special}, false);
      break;
    case 1:
      showAll({smile, asist, mainSkin, asistSkin}, true);
      showAll({bright, dark, ang, soot1, soot2, wink, asistSoot, ready, firing, lowering, throwing, special}, false);
      break;
    // Changes the driver alone. The assistant and the gun clips are left as they are.
    case 2:
      showAll({ang, mainSkin}, true);
      showAll({bright, dark, smile, soot1, soot2, wink, asistSoot}, false);
      break;
    // Changes the assistant alone: the driver keeps the current face while the gun is raised.
    case 3:
      showAll({ready}, true);
      restart(car_char_gunFireReady);
      showAll({soot1, soot2, wink, asistSoot, asist, asistSkin, lowering, firing, throwing, special}, false);
      break;
    case 4:
      showAll({smile, firing, mainSkin}, true);
      restart(car_char_gunFireLeft);
      showAll({bright, dark, ang, soot1, soot2, wink, asistSoot, asist, asistSkin, ready, lowering, throwing}, false);
      break;
    // The listener freezes the lowering clip on its resting frame.
    case 5:
      showAll({bright, lowering, mainSkin}, true);
      restart(car_char_gunFireAfterReady);
      if (car_char_gunFireAfterReady)
        car_char_gunFireAfterReady->addEventListener(engine::Event::ENTER_FRAME, this, &Hero::completeFireAfterReady);
      showAll({dark, ang, smile, soot1, soot2, wink, asistSoot, asist, asistSkin, ready, firing, throwing}, false);
      break;
    case 6:
      showAll({smile, throwing, mainSkin}, true);
      restart(car_char_granadeFire);
      if (car_char_granadeFire)
        car_char_granadeFire->addEventListener(engine::Event::ENTER_FRAME, this, &Hero::frameAnimCharGranadeFire);
      showAll({bright, dark, ang, soot1, soot2, wink, asistSoot, asist, asistSkin, ready, firing, lowering}, false);
      break;
    // Hides the assistant, costumes, soot and gun clips but shows nothing. The bright, dark, angry
    // and smiling driver faces are not touched here.
    case 7:
      showAll({soot1, soot2, wink, asistSoot, asist, mainSkin, asistSkin, ready, firing, lowering, throwing}, false);
      break;
    // Same as 0, except that the special gun clip is left alone.
    case 8:
      showAll({bright, asist, mainSkin, asistSkin}, true);
      showAll({dark, ang, smile, soot1, soot2, wink, asistSoot, ready, firing, lowering, throwing}, false);
      break;
    case 11:
      showAll({wink, asist, mainSkin, asistSkin}, true);
      showAll({bright, dark, ang, smile, soot1, soot2, asistSoot, ready, firing, lowering, throwing}, false);
      break;
    case 12:
    // The two soot faces exclude each other: 12 shows the first and hides the second, 13 the
    // reverse.
    case 13:
      showAll({emotion == 12 ? soot1 : soot2, asistSoot, asist, mainSkin, asistSkin}, true);
      showAll({bright, dark, ang, smile, emotion == 12 ? soot2 : soot1, wink, ready, firing, lowering, throwing},
              false);
      break;
    case 14:
      showAll({special, smile, mainSkin}, true);
      restart(car_char_gunMissileLeftFire);
      if (car_char_gunMissileLeftFire) {
        // Clears what an earlier launch left on the clip, so one end handler runs per launch.
        car_char_gunMissileLeftFire->removeEventListeners();
        car_char_gunMissileLeftFire->addEventListener(engine::Event::ENTER_FRAME, this, &Hero::endAnimCharMissileFire);
      }
      showAll({bright, dark, ang, soot1, soot2, wink, asistSoot, asist, asistSkin, ready, firing, lowering, throwing},
              false);
      break;
    default:
      break;
  }
}

// The lowered gun rests on the clip's second frame.
void Hero::completeFireAfterReady() {
  const auto& mc = car_char_gunFireAfterReady;
  if (!mc || mc->currentFrame() != 1) return;
  // Pausing holds the clip on this frame. The listener is then no longer needed until the next
  // lowering adds it again.
  mc->pause();
  mc->removeEventListener(engine::Event::ENTER_FRAME, this, &Hero::completeFireAfterReady);
}

// The face returns after 0.4 s, ahead of the general 1500 ms fallback. Both changes pass through
// setCharEmotion, so its filters can refuse or replace them.
void Hero::onCharWink() {
  setCharEmotion(11);
  engine::Juggler::defaultJuggler()->delayedCall(0.4, sharedFromThis(), [this] { onCharNormal(); });
}

// Hides the die picture even if the normal face itself was refused.
void Hero::onCharNormal() {
  setCharEmotion(0);
  if (dieTutorialImage) dieTutorialImage->setVisible(false);
}

}  // namespace fw
