#pragma once

namespace game {

/// Installs every handler the game puts at the engine kits' hook points: the third-person kit's
/// action prompt and player death, the cover-shooter kit's deaths, pointer lock and starting weapon.
/// The game runtime calls it at start and UninstallGameHooks when it ends.
void InstallGameHooks();
void UninstallGameHooks();

}  // namespace game
