/*
 * Two of these calls refresh the bar's price text when the bar exists; the others log or do
 * nothing, so a caller needs no check of its own before making them.
 */
#include "screens/Map/MapHandOffs.h"

#include "Assets.h"
#include "log.h"
#include "screens/store/CashWindowScreen.h"

namespace fw::mapHandOff {

void barToMapMode() {
  if (!Assets::inCashWindow) return;
  log("map: the bottom bar has no map mode yet");
  Assets::inCashWindow->updatePriceText();
}

void refreshBarStart() {
  if (Assets::inCashWindow) Assets::inCashWindow->updatePriceText();
}

void openStageLockWindow() { log("map: the stage-unlock message is not built yet"); }

void closeShownStageLockWindow() {}

void startEndlessWait() { log("map: the bottom bar has no endless start yet"); }

}  // namespace fw::mapHandOff
