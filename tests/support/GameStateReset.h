// Puts the game's whole static state back to where a fresh process starts, as the release at exit
// does: every manager, the registry and the few screen and object fields the managers work with.
// Fixtures call it instead of listing fields; the start-up inits (tables, rosters, inventories)
// stay the fixture's choice.
#pragma once

namespace fw::test {

void resetAllGameState();

// A fresh process after the start-up's inits on the shipped tables (level, driver, sub-weapon,
// stage, car, achievement and box managers), with the random source seeded with 1.
void resetGameState();

}  // namespace fw::test
