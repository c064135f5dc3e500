#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/vec3.hpp>

struct Mix_Chunk;

namespace platform {

using ClipId = std::int32_t;   // -1 none
using VoiceId = std::int32_t;  // -1 none

// The game's sound output over SDL2_mixer, or a silent stand-in for headless runs and machines without
// a sound device. The silent device mixes nothing but keeps each voice's clock through Update, so the
// game and its tests see the same voices start, play and end as they would with sound.
// Clips whose name starts with "music" play on the music bus (SetMusicVolume); all others are effects.
// Single-threaded: call from the game loop only.
class AudioDevice {
 public:
  // Voices that can sound at once; a Play beyond this replaces the oldest voice, preferring one-shots.
  static constexpr int kChannels = 32;
  // Most names kept by Played before the oldest half is dropped.
  static constexpr std::size_t kPlayedLogLimit = 65536;

  // Opens the sound device, clips coming from `soundsDir`. With `silent` (headless runs), or when the
  // device cannot open (a warning is logged), the device is silent. Only one sounding device may be
  // open at a time; later ones are silent.
  static std::unique_ptr<AudioDevice> Open(const std::string& soundsDir, bool silent);
  ~AudioDevice();
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  // True when nothing is sent to a sound device.
  bool IsSilent() const;

  // The clip soundsDir/<name>.wav (or .ogg), loaded once and cached by name; -1 when it is missing or
  // unreadable (one warning per name). Names may use sub-folders but not "..", "\" or a leading "/".
  ClipId LoadClip(const std::string& name);
  // The clip's playing length in seconds; 0 for a bad id.
  float ClipLength(ClipId clip) const;
  // The name the clip was loaded by; empty for a bad id.
  const std::string& ClipName(ClipId clip) const;

  // Starts a new voice of `clip` at `volume` (0..1); -1 (and nothing played) for a bad clip id.
  VoiceId Play(ClipId clip, float volume = 1, bool loop = false);
  // Starts a one-shot voice at a world position (metres), faded and panned for the listener.
  VoiceId PlayAtPoint(ClipId clip, glm::vec3 position, float volume = 1);
  // Moves the ear: its world position (metres) and the direction it looks along (y is up).
  void SetListener(glm::vec3 position, glm::vec3 forward);
  // Stops the voice; stale and bad ids are ignored.
  void Stop(VoiceId voice);
  // True while the voice sounds: a one-shot until its clip has played through, a loop until stopped.
  // A voice that ended never reads as playing again, even once its channel plays something else.
  bool IsPlaying(VoiceId voice) const;
  // Advances the voices by `realSeconds` (>= 0) of real time; call once a frame. The silent device's
  // voices keep time by this alone, so a virtual clock drives them exactly.
  void Update(double realSeconds);

  // Every clip name played since opening (or ClearPlayed), oldest first; Play and PlayAtPoint alike.
  const std::vector<std::string>& Played() const;
  // Forgets the names recorded so far.
  void ClearPlayed();

  // Scales every voice, 0..1 (1 by default).
  void SetMasterVolume(float volume);
  // Scales the voices of music clips, 0..1 (1 by default).
  void SetMusicVolume(float volume);
  // Scales the voices of every other clip (sound effects), 0..1 (1 by default).
  void SetEffectsVolume(float volume);
  float MusicVolume() const { return musicVolume; }
  float EffectsVolume() const { return effectsVolume; }

  // Holds every voice where it is (the app went to the background) or lets them all go on again.
  // Voices started while paused wait with the others; the silent device's voices keep no time.
  void SetPaused(bool paused);
  bool IsPaused() const;

 private:
  struct Clip {
    std::string name;
    double seconds = 0;
    bool music = false;
    Mix_Chunk* chunk = nullptr;  // null on the silent device
  };
  struct Voice {
    std::int32_t generation = 0;
    ClipId clip = -1;
    bool active = false;
    bool loop = false;
    bool positional = false;
    float volume = 1;
    glm::vec3 position{0.0f};
    double elapsed = 0;
    std::uint64_t order = 0;  // when it started, to pick which voice to replace
  };

  explicit AudioDevice(std::string soundsDir);
  bool OpenMixer();
  VoiceId Start(ClipId clip, float volume, bool loop, const glm::vec3* position);
  int PickChannel() const;
  const Voice* Find(VoiceId voice) const;
  bool ChannelBusy(int channel) const;
  void ApplyMix(int channel);
  void RecordPlayed(const std::string& name);

  std::string soundsDir;
  bool silent = true;
  int bytesPerSecond = 0;
  std::vector<Clip> clips;
  std::unordered_map<std::string, ClipId> clipsByName;  // -1 for names that failed to load
  std::array<Voice, kChannels> voices{};
  std::uint64_t nextOrder = 1;
  std::vector<std::string> played;
  glm::vec3 listenerPosition{0.0f};
  glm::vec3 listenerForward{0.0f, 0.0f, -1.0f};
  float masterVolume = 1;
  float musicVolume = 1;
  float effectsVolume = 1;
  bool warnedPlayFailure = false;
  bool paused = false;
};

}  // namespace platform
