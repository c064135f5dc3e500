#pragma once
// What the phone's back key (Escape on a desktop) and the app's trips to the background do to the
// screen in front of the player. Each action goes through the screen's own on-screen control, so a
// key press clicks, reports and requests ads exactly as a tap on that control does.
#include <string_view>

namespace platform {
class World;
}

namespace game {

/// What one press of the back key did.
enum class BackAction {
  None,       // the start-up screen, an ended level, or no screen that knows the key
  CloseSettings,  // a settings panel was open over the screen: closed
  ShowExit,   // main menu: the exit confirmation opened
  CloseExit,  // main menu: the exit confirmation closed again
  ToMenu,     // selection screen: back to the main menu
  Pause,      // a level whose clock counts: paused
  Resume,     // a paused level: resumed
};

/// Name of the action for the log and for test messages ("none", "pause", ...).
const char* BackActionName(BackAction action);

/// Acts on the back key for the active scene (a full-screen ad is the runtime's to close first): an
/// open settings panel closes before anything else.
BackAction PressBack(platform::World& world);

/// Pauses the level when its clock counts, through its pause control; returns whether it did. A level
/// that is paused already, has ended, or no level at all is left as it is.
bool PauseRunningLevel(platform::World& world);

/// Taps the first active, interactable control of the active scene bound to `operation` (of
/// `component`, when given), as a finger would; returns false when there is none.
bool TapControl(platform::World& world, std::string_view operation, std::string_view component = {});

}  // namespace game
