#pragma once
#include <string>

#include "platform/core/TypeRegistry.h"

namespace game {

/// Keeps the first music object of a run alive across scene loads; later copies remove themselves.
/// It plays the menu music on the menus and the level music once a level's scene is on, switching
/// on the object's AudioSource when the scene changes.
class BackgroundMainMusicPlayer : public platform::Component {
 public:
  static platform::Ref<BackgroundMainMusicPlayer> instance;
  std::string menuClip = "music_menu";
  std::string levelClip = "music_level";
  int firstLevelScene = 3;  // build indices from here on are levels

  void Awake();
  void Update();
  static void Describe(platform::TypeBuilder<BackgroundMainMusicPlayer>& t);
  static void ResetStatics() { instance = {}; }

 private:
  int scene_ = -1;
};

}  // namespace game
