/*
 * Shows one of three notices over a shared window and turns one that lasts too long into a restart
 * or a reconnect. onVisible picks the image and registers a per-frame step, which shows and hides
 * it by the global timer and counts its appearances. Past a limit the step closes the server
 * socket and hands over to the socket manager, while offVisible removes the step and clears the
 * count.
 */
#include "LoadingInfo.h"

#include "AssetResource/RegistryAtlas.h"
#include "Assets.h"
#include "engine/util/Clock.h"
#include "socketNetwork/SocketMgr.h"

namespace fw {

namespace {

int32_t globalTimer() { return engine::Clock::instance().nowMsInt(); }

std::shared_ptr<engine::Image> hiddenCentred(const char* name) {
  auto image = std::make_shared<engine::Image>(Assets::getAtlasEffectSpark()->getTexture(name));
  Assets::setCenterImage(image.get());
  image->setVisible(false);
  return image;
}

}  // namespace

LoadingInfo::LoadingInfo() { addEventListener(engine::Event::ADDED_TO_STAGE, this, &LoadingInfo::onAddedToStage); }

void LoadingInfo::onAddedToStage() {
  // Removed at once, so the images are built a single time. shared_from_this() needs an owning
  // shared_ptr, which the constructor does not have yet.
  removeEventListener(engine::Event::ADDED_TO_STAGE, this, &LoadingInfo::onAddedToStage);
  Assets::loadingInfo = std::static_pointer_cast<LoadingInfo>(shared_from_this());
  baseWindow = hiddenCentred("안내창");
  connectClose = hiddenCentred("안내문구-연결이 끊어졌어요");
  connectTry = hiddenCentred("안내문구-연결중");
  resourceLoad = hiddenCentred("안내문구-준비중");
  for (const auto& image : {baseWindow, connectClose, connectTry, resourceLoad}) addChild(image);
}

void LoadingInfo::onVisible(int32_t type) {
  offVisible();
  curStateNum = type;
  addEventListener(engine::Event::ENTER_FRAME, this, &LoadingInfo::onBlink);
  switch (type) {
    case CONNECT_CLOSE:
      currentImage = connectClose;
      break;
    case CONNECT_TRY:
      currentImage = connectTry;
      break;
    case RESOURCE_LOAD:
      currentImage = resourceLoad;
      break;
    default:
      currentImage = nullptr;
      break;
  }
  timer = globalTimer();
}

void LoadingInfo::offVisible() {
  // The blink step is the only listener the overlay keeps once it is on the stage.
  removeEventListeners(engine::Event::ENTER_FRAME);
  curStateNum = -1;
  aliveCheckCnt = 0;
  currentImage = nullptr;
  for (const auto& image : {baseWindow, connectClose, connectTry, resourceLoad})
    if (image) image->setVisible(false);
}

void LoadingInfo::onBlink() {
  const int32_t now = globalTimer();
  if (now - timer <= BLINK_MS) return;
  timer = now;
  // A kind without an image stops here, so it is never counted and never closes the socket.
  if (!currentImage) return;
  if (currentImage->visible()) {
    currentImage->setVisible(false);
    return;
  }
  if (baseWindow) baseWindow->setVisible(true);
  currentImage->setVisible(true);
  ++aliveCheckCnt;
  // The image appears at about 1, 3, 5 and 7 s, so a lost connection restarts at the fourth
  // showing; the other notices end at the fifth, at about 9 s.
  if (curStateNum == CONNECT_CLOSE && aliveCheckCnt > 3) {
    closeServerSocket();
    if (Assets::g_pSocketMgr) Assets::g_pSocketMgr->checkRestartGame();
    offVisible();
  } else if (curStateNum != CONNECT_CLOSE && aliveCheckCnt > 4) {
    // Hidden first, so that a notice started during checkReconnectLogin() would stay up.
    offVisible();
    closeServerSocket();
    if (Assets::g_pSocketMgr) Assets::g_pSocketMgr->checkReconnectLogin();
  }
}

void LoadingInfo::closeServerSocket() {
  if (Assets::g_pSocketMgr && Assets::g_pSocketMgr->m_socket) Assets::g_pSocketMgr->m_socket->close();
}

}  // namespace fw
