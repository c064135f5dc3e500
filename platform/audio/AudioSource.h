#pragma once
#include "platform/audio/AudioDevice.h"
#include "platform/core/AssetRefs.h"
#include "platform/core/TypeRegistry.h"

namespace platform {

/// The audio device of this run (set by the app or a test); null when there is none.
class Audio {
 public:
  static void SetDevice(AudioDevice* device);
  static AudioDevice* Device();
  /// Plays a clip by name at a world position (a blast, a shot), attenuated by distance.
  static void PlayClipAtPoint(const std::string& clip, Vec3 position, float volume = 1.0f);
};

/// A sound source on an object: one clip, played, played once over it, or looped.
class AudioSource : public Component {
 public:
  AudioClipRef clip;
  bool playOnAwake = false;
  bool loop = false;
  float volume = 1.0f;

  void Start();
  void OnDisable();
  /// Plays the assigned clip from the start (a source without a clip stays silent).
  void Play();
  /// Plays a clip over whatever is playing, without changing the assigned clip.
  void PlayOneShot(const std::string& clipName, float volumeScale = 1.0f);
  void Stop();
  bool IsPlaying() const;
  /// Assigns a clip by name; a name that does not resolve leaves the source without a clip.
  void SetClip(const std::string& clipName);

  static void Describe(TypeBuilder<AudioSource>& t);

 private:
  VoiceId voice_ = -1;
};

/// Registers AudioSource.
void RegisterAudioTypes(TypeRegistry& registry);

}  // namespace platform
