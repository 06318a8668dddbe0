#include "support/GameStateReset.h"

#include "Main.h"

namespace fw::test {

// The release at exit puts every manager, the registry and the fields they keep back at their
// start values; a fixture wants exactly that between tests.
void resetAllGameState() { Main::releaseRegistry(); }

}  // namespace fw::test
