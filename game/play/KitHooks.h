#pragma once

namespace game {

/// Installs the game's handlers at the third-person character kit's hook points: the action on offer
/// goes to UIController's prompt fields, and the player's health reaching 0 fails the level. Call
/// once at start-up, before the first scene loads.
void InstallKitHooks();

}  // namespace game
