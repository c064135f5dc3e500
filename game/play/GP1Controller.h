#pragma once
#include <vector>

#include "platform/core/TypeRegistry.h"

namespace game {

/// Switches on, on the course scene's first frame, the prebuilt course of the level being played
/// ("CurrentLevel": entry n - 1 of `levels` for level n) and then the player character.
class GP1Controller : public platform::Component {
 public:
  std::vector<platform::ObjectRef> levels;  // one inactive course object per level
  platform::ObjectRef player;               // the player character, inactive until its course is on

  void Start();

  static void Describe(platform::TypeBuilder<GP1Controller>& t);
};

}  // namespace game
