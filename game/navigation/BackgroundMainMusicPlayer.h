#pragma once
#include "platform/core/TypeRegistry.h"

namespace game {

/// Keeps the first music object of a run alive across scene loads; later copies remove themselves.
class BackgroundMainMusicPlayer : public platform::Component {
 public:
  static platform::Ref<BackgroundMainMusicPlayer> instance;

  void Awake();
  static void Describe(platform::TypeBuilder<BackgroundMainMusicPlayer>& t);
  static void ResetStatics() { instance = {}; }
};

}  // namespace game
