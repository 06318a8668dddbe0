#include "objects/PlayerCar/Car1.h"

#include <string>

#include "AssetResource/RegistryAtlas.h"
#include "Assets.h"
#include "engine/display/Image.h"
#include "engine/display/MovieClip.h"

namespace fw {

void Car1::initSprite(const std::shared_ptr<CommonChar>& Ref) {
  initSpriteParent(Ref);
  initCarSprite();
}

void Car1::initCarSprite() {
  const std::string N = "내차" + std::to_string(_nType);
  const auto& source = bodyTextures ? bodyTextures : Assets::mAssetCarMgr;
  auto body = [&](const char* suffix) {
    auto image = std::make_shared<engine::Image>(source->getTexture(N + suffix));
    Assets::setCenterImage(image.get());
    return image;
  };
  car_bonnet_bright = body(" 본네트");
  car_bonnet_dark = body(" 본네트(터널)");
  car_bonnet_broken = body(" 본네트(파손)");
  car_in_bright = body(" 안");
  car_in_dark = body(" 안(터널)");
  car_in_broken = body(" 안(파손)");
  car_light_bright = body(" 라이트");
  car_light_dark = body(" 라이트(터널)");
  car_light_broken = body(" 라이트(파손)");
  // Models with a flash light of their own carry it in their pack; the others share the common one.
  // On no clock, so it shows its first frame.
  const bool own = _nType == 2 || _nType == 3 || (_nType >= 9 && _nType <= 15);
  mv_car_bonnet_flash_light = std::make_shared<engine::MovieClip>(
      own ? source->getTextures(N + " 빛") : Assets::getAtlasPlayerCar()->getTextures("내차1 빛"));
  Assets::setCenterImage(mv_car_bonnet_flash_light.get());
}

}  // namespace fw
