// The openers of the numbered message windows, in the order of their numbers.
#pragma once

#include <array>

#include "Game.h"

namespace fw::test {

using MessageWindowOpener = void (fw::Game::*)();

// Lets a test open a message window by number: the number indexes the table and the member pointer
// found is called on a live Game, so 3 runs button_stageLockWindowTrigger. Position is the only
// link between number and opener, so inserting or reordering entries silently opens other windows.
// A thirteenth entry won't compile until the size grows, while a missing one leaves a null pointer
// that must not be called.
inline constexpr std::array<MessageWindowOpener, 12> kMessageWindowOpeners = {
    &fw::Game::button_ExitWindowTrigger,
    &fw::Game::button_NeedtoUpdateVersionWindowTrigger,
    &fw::Game::button_TutorialRewardWindowTrigger,
    &fw::Game::button_stageLockWindowTrigger,
    &fw::Game::button_firstLoginInviteChanceWindowTrigger,
    &fw::Game::button_appExitWindowTrigger,
    &fw::Game::button_BuytoKeyWindowTrigger,
    &fw::Game::button_BuytoCoinWindowTrigger,
    &fw::Game::button_ReviewRequestWindowTrigger,
    &fw::Game::button_InviteResultWindowTrigger,
    &fw::Game::button_DiamondInfoWindowTrigger,
    &fw::Game::button_ServerisDownWindowTrigger};

}  // namespace fw::test
