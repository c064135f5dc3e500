#pragma once
#include "platform/core/TypeRegistry.h"

namespace game {

/// Flags shared across the game. Registered as a type only so that scripts can read its statics.
class ArmyGlobal : public platform::Component {
 public:
  /// Whether the cover-shooter kit's pointer lock may capture the pointer.
  inline static bool cursorLock = false;

  static void Describe(platform::TypeBuilder<ArmyGlobal>& t) { t.Static<&ArmyGlobal::cursorLock>("cursorLock"); }
  static void ResetStatics() { cursorLock = false; }
};

}  // namespace game
