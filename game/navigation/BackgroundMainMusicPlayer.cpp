/*
 * Registers the first live copy as the one music player and keeps its object across scene loads.
 * Update polls the active scene index and touches the AudioSource only when that index crosses
 * firstLevelScene, comparing it with the one remembered in scene_.
 */
#include "game/navigation/BackgroundMainMusicPlayer.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/World.h"

namespace game {

platform::Ref<BackgroundMainMusicPlayer> BackgroundMainMusicPlayer::instance;

void BackgroundMainMusicPlayer::Awake() {
  if (BackgroundMainMusicPlayer* live = instance.Get(); live != nullptr && live != this) {
    // Returning before the assignment below leaves the surviving player registered.
    platform::Destroy(&gameObject());
    return;
  }
  instance = platform::Ref<BackgroundMainMusicPlayer>(this);
  platform::DontDestroyOnLoad(&gameObject());
}

void BackgroundMainMusicPlayer::Update() {
  const int scene = platform::SceneManager::ActiveSceneIndex();
  if (scene == scene_) return;
  const bool wasLevel = scene_ >= firstLevelScene;
  const bool isLevel = scene >= firstLevelScene;
  const bool first = scene_ < 0;
  scene_ = scene;
  // Only a change between menus and levels changes the tune; the first look just notes where we are,
  // so the music the object started with plays on.
  if (first && !isLevel) return;
  // With firstLevelScene at 3, going from scene 1 to 2 or from 3 to 4 ends here, and the tune
  // plays on without a restart.
  if (!first && wasLevel == isLevel) return;
  auto* source = gameObject().GetComponent<platform::AudioSource>();
  if (source == nullptr) return;
  const std::string& want = isLevel ? levelClip : menuClip;
  // Setting the clip that is already loaded would start it over.
  if (want.empty() || source->clip.name == want) return;
  source->SetClip(want);
  if (source->clip) source->Play();
}

void BackgroundMainMusicPlayer::Describe(platform::TypeBuilder<BackgroundMainMusicPlayer>& t) {
  t.Static<&BackgroundMainMusicPlayer::instance>("instance")
      .Field<&BackgroundMainMusicPlayer::menuClip>("menuClip")
      .Field<&BackgroundMainMusicPlayer::levelClip>("levelClip")
      .Field<&BackgroundMainMusicPlayer::firstLevelScene>("firstLevelScene");
}

}  // namespace game
