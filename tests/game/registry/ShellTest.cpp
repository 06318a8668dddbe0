// The registry's small operations: platform, centring, and the lifecycle listeners.
#include "RegistryFixture.h"
#include "engine/display/Image.h"
#include "engine/display/TextField.h"
#include "engine/platform/Runtime.h"

namespace fw::registrytest {
namespace {

TEST_F(Registry, SetPlatformChoosesAndroid) {
  Assets::setPlatform();
  EXPECT_EQ(Assets::g_PlatformType, Assets::ANDROID);
  // The plain number is checked as well, so renumbering the constant fails here.
  EXPECT_EQ(Assets::g_PlatformType, 2);
}

// The pivot is half the size at the moment of the call, scale included: 40x20 gives (20, 10),
// while at scale 2 the size is 80x40 and gives (40, 20). A later change of scale therefore needs a
// new call.
TEST_F(Registry, CentringUsesTheSizeAsScaledWhenCalled) {
  auto image = std::make_shared<engine::Image>(engine::Texture::fromPixels(40, 20, {}));
  Assets::setCenterImage(image.get());
  EXPECT_EQ(image->pivotX(), 20);
  EXPECT_EQ(image->pivotY(), 10);
  auto scaled = std::make_shared<engine::Image>(engine::Texture::fromPixels(40, 20, {}));
  scaled->setScale(2);
  Assets::setCenterMC(scaled.get());
  EXPECT_EQ(scaled->pivotX(), 40);
  EXPECT_EQ(scaled->pivotY(), 20);
  // A null object must be accepted and ignored.
  Assets::setCenterImage(nullptr);
}

TEST_F(Registry, CentringATextFieldAlsoCentresItsTextAtTheTop) {
  auto field = std::make_shared<engine::TextField>(120, 30, "300");
  // Starts from other alignments, so that the change to centre and top is visible.
  field->setHAlign(engine::HAlign::Left);
  field->setVAlign(engine::VAlign::Bottom);
  Assets::setCenterText(field.get());
  EXPECT_EQ(field->pivotX(), field->width() / 2);
  EXPECT_EQ(field->pivotY(), field->height() / 2);
  // Without this, a field of zero size would satisfy the two equalities above.
  EXPECT_GT(field->pivotX(), 0);
  EXPECT_EQ(field->hAlign(), engine::HAlign::Center);
  EXPECT_EQ(field->vAlign(), engine::VAlign::Top);
}

TEST_F(Registry, TheBackKeyIsKeptFromTheSystemOnceTheListenersAreRegistered) {
  Assets::startListener();
  EXPECT_EQ(logged("handleDevice create!!"), 1u);
  // Before the title shows the back key does nothing, and above all does not leave the game.
  auto& runtime = engine::Runtime::instance();
  // The runtime is one shared instance, so an exit request left by an earlier test would spoil the
  // last check.
  runtime.clearExitRequest();
  Assets::curScreen = 0;
  // True means that the key was handled, which keeps it from the system.
  EXPECT_TRUE(runtime.dispatchBackKey());
  EXPECT_FALSE(runtime.exitRequested());
}

}  // namespace
}  // namespace fw::registrytest
