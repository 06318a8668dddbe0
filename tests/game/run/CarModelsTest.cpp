// Every car model on the road: its nine body pictures come from its own pack under its own number
// (no leading zero), and the flash light from its pack or from the shared player-car atlas.
#include <string>

#include "RunFixture.h"
#include "engine/display/Image.h"
#include "engine/display/MovieClip.h"
#include "objects/PlayerCar/Car1.h"

namespace fw {
namespace {

TEST_F(RunTest, EachModelWearsItsOwnNineBodyPicturesAndItsFlashLightFromItsSource) {
  struct Layer {
    const char* suffix;
    std::shared_ptr<engine::Image> Car1::*field;
  };
  const Layer layers[] = {
      {" 본네트", &Car1::car_bonnet_bright},       {" 본네트(터널)", &Car1::car_bonnet_dark},
      {" 본네트(파손)", &Car1::car_bonnet_broken}, {" 안", &Car1::car_in_bright},
      {" 안(터널)", &Car1::car_in_dark},           {" 안(파손)", &Car1::car_in_broken},
      {" 라이트", &Car1::car_light_bright},        {" 라이트(터널)", &Car1::car_light_dark},
      {" 라이트(파손)", &Car1::car_light_broken},
  };
  for (int32_t model = 1; model <= 15; ++model) {
    SCOPED_TRACE(model);
    startRun(100 + model - 1);
    Car1& c = car();
    ASSERT_EQ(c._nType, model);
    const std::string key = "내차" + std::to_string(model);
    for (const Layer& l : layers) {
      SCOPED_TRACE(l.suffix);
      const auto& image = c.*(l.field);
      ASSERT_TRUE(image);
      const auto expected = Assets::mAssetCarMgr->getTexture(key + l.suffix);
      ASSERT_TRUE(expected);
      EXPECT_EQ(image->texture(), expected);
    }
    const bool own = model == 2 || model == 3 || model >= 9;
    const auto frames =
        own ? Assets::mAssetCarMgr->getTextures(key + " 빛") : Assets::getAtlasPlayerCar()->getTextures("내차1 빛");
    ASSERT_FALSE(frames.empty());
    ASSERT_TRUE(c.mv_car_bonnet_flash_light);
    EXPECT_EQ(c.mv_car_bonnet_flash_light->numFrames(), static_cast<int>(frames.size()));
    EXPECT_EQ(c.mv_car_bonnet_flash_light->frameTexture(0), frames.front());
    EXPECT_EQ(c.mv_car_bonnet_flash_light->currentFrame(), 0);
  }
}

}  // namespace
}  // namespace fw
