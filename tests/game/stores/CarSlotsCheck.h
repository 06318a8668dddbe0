// What the garage's car slots hold after a restore that named cars 100 and 103 (slots 0 and 2) and
// nothing in the others, with every slot's level and experience out of their tables.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>

#include "CarMgr.h"
#include "LevelMgr.h"
#include "objects/PlayerCar/Car1.h"

namespace fw::test {

// Every slot's progress clamped: the known cars kept, the top level, no experience to show.
inline void expectCarsKeptAndProgressClamped() {
  for (size_t i = 0; i < 13; ++i) {
    SCOPED_TRACE(i);
    const fw::Car1& car = *fw::CarMgr::vecCars[i];
    EXPECT_EQ(car.carID, i == 0 ? 100 : i == 2 ? 103 : 0);
    EXPECT_EQ(car.curCarLevel, fw::LevelMgr::MAX_CAR_LEVEL);
    EXPECT_EQ(car.inLevelUpEXP, 0);
    EXPECT_EQ(car.nextCarLevelExp, 0);
  }
}

}  // namespace fw::test
