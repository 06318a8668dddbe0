// What the map asks of the bottom bar and of the message windows, in one place: each call names the
// neighbour's operation it stands for. Where that neighbour is not part of the game yet, the call
// logs that it was asked for and does nothing else.
#pragma once

namespace fw::mapHandOff {

// The bar's init() with the map in front: prev, Start and key "+" shown, the garage's buttons hidden.
void barToMapMode();
// The bar's updatePriceText(): Start enabled by the stage rule.
void refreshBarStart();
// The root controller's stage-unlock message (message window type 3).
void openStageLockWindow();
// Closes and frees the window in the root controller's stage-lock slot when it shows.
void closeShownStageLockWindow();
// The endless run's start wait on the bar, without a car key (the shop's exit button disabled).
void startEndlessWait();

}  // namespace fw::mapHandOff
