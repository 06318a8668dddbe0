// The fixed object pool: take by kind in slot order, return by slot, and the teardown of a car pool.
#include <gtest/gtest.h>

#include <memory>

#include "objects/SpritePool.h"

namespace fw {
namespace {

// Checks the slot rules of SpritePool with two small element types. getSprite() takes a family, 0
// for pickups and 1 for cars, and a kind; returnSprite() takes the object, its family and its
// slot. An object carries its slot in poolIndex, which the caller hands back on return.
struct Pickup {
  int32_t poolIndex = 0;
  bool poolEmpty = false;
};

// destroy() just sets a flag, so the teardown can be seen on a car the test still holds.
struct Car {
  int32_t poolIndex = 0;
  bool poolEmpty = false;
  int32_t type = 0;
  bool destroyed = false;
  int32_t getMonType() const { return type; }
  void dellInstanceGranade() {}
  void destroy() { destroyed = true; }
  void setVisible(bool) {}
  void removeFromParent() {}
};

TEST(SpritePool, AOneSlotPoolGivesNothingMoreUntilItsObjectIsReturned) {
  SpritePool<Pickup> pool(1);
  const auto box = pool.getSprite(0, -1);
  ASSERT_TRUE(box);
  EXPECT_EQ(box->poolIndex, 0);
  EXPECT_FALSE(pool.getSprite(0, 1));
  EXPECT_TRUE(pool.returnSprite(box, 0, box->poolIndex));
  EXPECT_FALSE(pool.returnSprite(box, 0, box->poolIndex)) << "a second return finds the slot free";
  EXPECT_EQ(pool.getSprite(0, 1), box);
}

TEST(SpritePool, KindsAndFamiliesOutsideTheRulesGiveNothing) {
  SpritePool<Pickup> pool(3);
  EXPECT_FALSE(pool.getSprite(0, 7)) << "pickups are taken with kind -1 or 1 only";
  EXPECT_FALSE(pool.getSprite(2, -1));
  EXPECT_FALSE(pool.returnSprite(nullptr, 2, 0));
  EXPECT_THROW(pool.returnSprite(nullptr, 0, -1), std::out_of_range);
}

TEST(SpritePool, ACarPoolHandsOutOnlyTheTypeAskedForAndNothingAfterItsTeardown) {
  SpritePool<Car> pool(4);
  // Kind -1 takes a free slot whatever its type, so slots 0 and 1 become type 5 and slots 2 and 3
  // type 7. The type stays on a returned car and is what later requests match.
  for (int32_t s = 0; s < 4; ++s) pool.getSprite(1, -1)->type = s < 2 ? 5 : 7;
  for (int32_t s = 0; s < 4; ++s) pool.returnSprite(pool.at(s), 1, s);

  const auto first = pool.getSprite(1, 7);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->poolIndex, 2) << "the first free slot of the type, in slot order";
  EXPECT_EQ(pool.getSprite(1, 7)->poolIndex, 3);
  EXPECT_FALSE(pool.getSprite(1, 7)) << "both cars of the type are out";
  EXPECT_FALSE(pool.getSprite(1, 9)) << "no slot holds the type, although two are free";

  pool.allDestroy();
  EXPECT_TRUE(first->destroyed);
  // Both cars of type 5 were free before the teardown, so it is the teardown that empties the
  // pool.
  EXPECT_FALSE(pool.getSprite(1, 5));
  EXPECT_FALSE(pool.getSprite(1, -1));
}

}  // namespace
}  // namespace fw
