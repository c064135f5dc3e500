/*
 * Holds a static reference to one music component whose object survives scene loads, and destroys
 * the object of any other copy that wakes while it lives.
 */
#include "game/navigation/BackgroundMainMusicPlayer.h"

#include "platform/core/World.h"

namespace game {

platform::Ref<BackgroundMainMusicPlayer> BackgroundMainMusicPlayer::instance;

void BackgroundMainMusicPlayer::Awake() {
  // Comparing with this keeps the holder from destroying itself if Awake runs on it again.
  if (BackgroundMainMusicPlayer* live = instance.Get(); live != nullptr && live != this) {
    platform::Destroy(&gameObject());
    return;
  }
  instance = platform::Ref<BackgroundMainMusicPlayer>(this);
  platform::DontDestroyOnLoad(&gameObject());
}

void BackgroundMainMusicPlayer::Describe(platform::TypeBuilder<BackgroundMainMusicPlayer>& t) {
  t.Static<&BackgroundMainMusicPlayer::instance>("instance");
}

}  // namespace game
