/*
 * Plays short clips on a fixed set of SDL_mixer channels, or keeps time for them without sound
 * when no output can be opened. LoadClip turns a name into an index, Start claims a channel for
 * it, and the returned voice id is later checked by Find before Stop or IsPlaying acts on it.
 * Volumes, listener and voice state meet in ApplyMix, which is run again whenever one of them
 * changes for a playing channel. Update must be called regularly: it retires ended voices, and in
 * silent mode its steps are the only clock that ends a sound.
 */
#include "platform/audio/AudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>
#include <utility>

#include "platform/audio/ClipInfo.h"
#include "platform/audio/PointSoundGain.h"
#include "platform/core/ContentFiles.h"
#include "platform/log/Log.h"

namespace platform {
namespace {

// A voice id packs the channel into its low bits and that channel's play count above them, so an id
// from an earlier play of a channel no longer matches once the channel is reused.
constexpr int kChannelBits = 6;
constexpr std::int32_t kChannelMask = (1 << kChannelBits) - 1;
// 24 bits of play count above 6 bits of channel use 30 bits, so a valid id is never negative and
// cannot be mistaken for the -1 of a failed play. The count wraps to 0 after 16777215.
constexpr std::int32_t kGenerationMask = (1 << 24) - 1;
static_assert(AudioDevice::kChannels <= (1 << kChannelBits));

constexpr int kMixerChunkFrames = 1024;
constexpr std::size_t kPlayedReserve = 4096;

// SDL_mixer has one output per process, so only one device may own it.
bool mixerOwned = false;

// NaN and infinities become full volume, since clamping would let NaN through into the mix. Finite
// values are clamped, so 1.7 gives 1 and -0.2 gives 0.
float CleanVolume(float volume) {
  if (!std::isfinite(volume)) return 1.0f;
  return std::clamp(volume, 0.0f, 1.0f);
}

// A leading slash is refused because joining an absolute path would replace the sounds folder
// instead of extending it. Only a whole part equal to ".." is refused, so "ui/click" and "a..b"
// both pass.
bool IsSafeClipName(const std::string& name) {
  if (name.empty() || name.front() == '/') return false;
  if (name.find('\\') != std::string::npos || name.find('\0') != std::string::npos) return false;
  for (const auto& part : std::filesystem::path(name)) {
    if (part == "..") return false;
  }
  return true;
}

// ClipName returns a reference, so the answer for a bad id needs a string that outlives the call.
const std::string& EmptyName() {
  static const std::string empty;
  return empty;
}

}  // namespace

// A mixer that cannot be opened yields a silent device rather than null, so callers need no
// failure path.
std::unique_ptr<AudioDevice> AudioDevice::Open(const std::string& soundsDir, bool silent) {
  std::unique_ptr<AudioDevice> device(new AudioDevice(soundsDir));
  if (!silent) device->silent = !device->OpenMixer();
#ifndef __ANDROID__  // packaged assets are no folder to look at
  std::error_code ec;
  if (!std::filesystem::is_directory(soundsDir, ec)) {
    Log::Warning("audio: the sounds folder '" + soundsDir + "' does not exist; clips will be missing");
  }
#endif
  return device;
}

AudioDevice::AudioDevice(std::string soundsDir) : soundsDir(std::move(soundsDir)) {
  played.reserve(kPlayedReserve);
}

// Channels are halted before their chunks are freed, because the mixer reads from them while
// playing. A silent device returns early: it holds no mixer, and closing it here would cut off the
// device that does.
AudioDevice::~AudioDevice() {
  if (silent) return;
  Mix_HaltChannel(-1);
  for (Clip& clip : clips) {
    if (clip.chunk) Mix_FreeChunk(clip.chunk);
  }
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  mixerOwned = false;
}

// Each failure undoes only the steps already taken, in reverse order, and leaves mixerOwned false
// so that a later device can try again.
bool AudioDevice::OpenMixer() {
  if (mixerOwned) {
    Log::Warning("audio: a sound device is already open; this one plays silently");
    return false;
  }
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Warning(std::string("audio: no sound driver (") + SDL_GetError() + "); playing silently");
    return false;
  }
  // Without Ogg support .ogg clips fail to load one by one, with their own warnings.
  Mix_Init(MIX_INIT_OGG);
  if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, kMixerChunkFrames) != 0) {
    Log::Warning(std::string("audio: cannot open the sound device (") + Mix_GetError() +
                 "); playing silently");
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  int frequency = 0;
  Uint16 format = 0;
  int outputChannels = 0;
  const int allocated = Mix_AllocateChannels(kChannels);
  if (allocated < kChannels || Mix_QuerySpec(&frequency, &format, &outputChannels) == 0 || frequency <= 0) {
    Log::Warning("audio: the sound device gave no usable output; playing silently");
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  // Uses the format the device really opened with, which can differ from the one requested. For
  // example, 44100 Hz, 2 channels and 16 bits give 176400 bytes per second.
  bytesPerSecond = frequency * outputChannels * static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8);
  mixerOwned = true;
  return true;
}

bool AudioDevice::IsSilent() const { return silent; }

ClipId AudioDevice::LoadClip(const std::string& name) {
  // Failed names are remembered too, as -1, so a missing clip is searched for and warned about
  // only once.
  if (const auto found = clipsByName.find(name); found != clipsByName.end()) return found->second;

  ClipId id = -1;
  std::string problem;
  if (!IsSafeClipName(name)) {
    problem = "not a usable clip name";
  } else {
    const std::filesystem::path base = std::filesystem::path(soundsDir) / name;
    std::filesystem::path file;
    for (const char* extension : {".wav", ".ogg"}) {
      std::filesystem::path candidate = base;
      // Appends the extension instead of replacing one, so a name like "step.1" becomes
      // "step.1.wav". When both files exist, .wav wins because it is tried first.
      candidate += extension;
      if (ContentFiles::IsRegularFile(candidate.string())) {
        file = std::move(candidate);
        break;
      }
    }
    if (file.empty()) {
      problem = "no " + name + ".wav or .ogg in " + soundsDir;
    } else {
      Clip clip;
      clip.name = name;
      // The name's prefix alone decides which volume setting applies in ApplyMix; a clip in a
      // subfolder, such as "ui/music", counts as an effect.
      clip.music = name.rfind("music", 0) == 0;
      bool loaded = false;
      if (silent) {
        if (const std::optional<ClipInfo> info = ReadClipInfo(file, problem)) {
          clip.seconds = info->seconds;
          loaded = true;
        }
      } else if (std::string bytes; !ContentFiles::Read(file.string(), bytes, &problem)) {
        problem = "the file " + problem;
      } else if (Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1)) {
        clip.chunk = chunk;
        // The chunk holds samples already converted to the output format, so its byte count gives
        // the length: 88200 bytes at 176400 per second last 0.5 seconds.
        clip.seconds = static_cast<double>(chunk->alen) / bytesPerSecond;
        loaded = true;
      } else {
        problem = Mix_GetError();
      }
      if (loaded) {
        // The id is the clip's index. Clips are only ever appended, so ids stay valid for the life
        // of the device.
        id = static_cast<ClipId>(clips.size());
        clips.push_back(std::move(clip));
      } else {
        problem = file.string() + ": " + problem;
      }
    }
  }
  if (id < 0) Log::Warning("audio: cannot load clip '" + name + "': " + problem);
  clipsByName.emplace(name, id);
  return id;
}

float AudioDevice::ClipLength(ClipId clip) const {
  if (clip < 0 || clip >= static_cast<ClipId>(clips.size())) return 0;
  return static_cast<float>(clips[static_cast<std::size_t>(clip)].seconds);
}

const std::string& AudioDevice::ClipName(ClipId clip) const {
  if (clip < 0 || clip >= static_cast<ClipId>(clips.size())) return EmptyName();
  return clips[static_cast<std::size_t>(clip)].name;
}

VoiceId AudioDevice::Play(ClipId clip, float volume, bool loop) {
  return Start(clip, volume, loop, nullptr);
}

VoiceId AudioDevice::PlayAtPoint(ClipId clip, glm::vec3 position, float volume) {
  return Start(clip, volume, false, &position);
}

// Shared by Play and PlayAtPoint; a null position means the voice is not placed in the world. When
// all channels are busy, an older voice is cut off to make room.
VoiceId AudioDevice::Start(ClipId clip, float volume, bool loop, const glm::vec3* position) {
  if (clip < 0 || clip >= static_cast<ClipId>(clips.size())) return -1;
  const int channel = PickChannel();
  Voice& voice = voices[static_cast<std::size_t>(channel)];
  // Halting must come before ApplyMix: SDL_mixer drops a channel's effects when its sound ends, so
  // replacing a sound that still plays would discard the new panning.
  if (!silent && Mix_Playing(channel)) Mix_HaltChannel(channel);

  // From here on, ids handed out for this channel's earlier play no longer match in Find.
  voice.generation = (voice.generation + 1) & kGenerationMask;
  voice.clip = clip;
  voice.active = true;
  voice.loop = loop;
  voice.positional = position != nullptr;
  voice.volume = CleanVolume(volume);
  voice.position = position ? *position : glm::vec3(0.0f);
  voice.elapsed = 0;
  voice.order = nextOrder++;

  const Clip& data = clips[static_cast<std::size_t>(clip)];
  if (!silent) {
    // Set before playback starts, so the first samples already have the right loudness and
    // balance.
    ApplyMix(channel);
    if (Mix_PlayChannel(channel, data.chunk, loop ? -1 : 0) < 0) {
      voice.active = false;
      if (!warnedPlayFailure) {
        Log::Warning("audio: cannot play clip '" + data.name + "': " + Mix_GetError());
        warnedPlayFailure = true;
      }
      return -1;
    }
    // SetPaused only reached the channels playing at that moment, so a voice started during a
    // pause has to be held back itself.
    if (paused) Mix_Pause(channel);
  }
  RecordPlayed(data.name);
  // For example, play count 3 on channel 5 gives 3 * 64 + 5 = 197; Find gets back 197 & 63 = 5 and
  // 197 >> 6 = 3.
  return (voice.generation << kChannelBits) | channel;
}

// Takes the first free channel, else the one-shot that started earliest, and only when every
// channel loops the earliest loop. Music and other loops thus survive a burst of effects.
int AudioDevice::PickChannel() const {
  int oldestOneShot = -1;
  int oldest = 0;
  for (int channel = 0; channel < kChannels; ++channel) {
    const Voice& voice = voices[static_cast<std::size_t>(channel)];
    if (!ChannelBusy(channel)) return channel;
    if (voice.order < voices[static_cast<std::size_t>(oldest)].order) oldest = channel;
    if (!voice.loop &&
        (oldestOneShot < 0 || voice.order < voices[static_cast<std::size_t>(oldestOneShot)].order)) {
      oldestOneShot = channel;
    }
  }
  return oldestOneShot >= 0 ? oldestOneShot : oldest;
}

bool AudioDevice::ChannelBusy(int channel) const {
  const Voice& voice = voices[static_cast<std::size_t>(channel)];
  if (!voice.active) return false;
  // Without a mixer, a one-shot lasts until Update has added up its clip length, while a loop
  // stays busy until it is stopped or replaced.
  if (silent) return voice.loop || voice.elapsed < clips[static_cast<std::size_t>(voice.clip)].seconds;
  return Mix_Playing(channel) != 0;
}

const AudioDevice::Voice* AudioDevice::Find(VoiceId voice) const {
  if (voice < 0) return nullptr;
  const std::int32_t channel = voice & kChannelMask;
  // The low bits can hold up to 63, so an arbitrary id could otherwise index past the voices.
  if (channel >= kChannels) return nullptr;
  const Voice& slot = voices[static_cast<std::size_t>(channel)];
  if (!slot.active || slot.generation != (voice >> kChannelBits)) return nullptr;
  return &slot;
}

void AudioDevice::ApplyMix(int channel) {
  const Voice& voice = voices[static_cast<std::size_t>(channel)];
  const Clip& clip = clips[static_cast<std::size_t>(voice.clip)];
  const float bus = masterVolume * (clip.music ? musicVolume : effectsVolume);
  StereoGain ears;
  if (voice.positional) ears = PointSoundGain(listenerPosition, listenerForward, voice.position);
  const float loudest = std::max(ears.left, ears.right);
  // With ears at 0.5 and 0.25 and all volumes at 1, the channel gets 64 of 128 and the panning
  // becomes 255 and 128. The louder ear is always at full scale.
  Mix_Volume(channel, static_cast<int>(std::lround(voice.volume * bus * loudest * MIX_MAX_VOLUME)));
  // Panning carries only the balance between the ears; the channel volume carries the loudness.
  // Full scale in both ears removes the panning effect, so a plain voice never inherits an old pan.
  Uint8 left = 255;
  Uint8 right = 255;
  // When both ears are at zero there is no balance to compute, and the check avoids dividing by
  // zero.
  if (loudest > 0) {
    left = static_cast<Uint8>(std::lround(255.0f * ears.left / loudest));
    right = static_cast<Uint8>(std::lround(255.0f * ears.right / loudest));
  }
  Mix_SetPanning(channel, left, right);
}

void AudioDevice::SetListener(glm::vec3 position, glm::vec3 forward) {
  listenerPosition = position;
  listenerForward = forward;
  if (silent) return;
  for (int channel = 0; channel < kChannels; ++channel) {
    const Voice& voice = voices[static_cast<std::size_t>(channel)];
    if (voice.active && voice.positional && Mix_Playing(channel)) ApplyMix(channel);
  }
}

void AudioDevice::Stop(VoiceId voice) {
  const Voice* found = Find(voice);
  if (!found) return;
  const int channel = voice & kChannelMask;
  // Clearing the flag makes Find reject the id at once, before the channel is reused.
  voices[static_cast<std::size_t>(channel)].active = false;
  if (!silent) Mix_HaltChannel(channel);
}

bool AudioDevice::IsPlaying(VoiceId voice) const {
  if (!Find(voice)) return false;
  return ChannelBusy(voice & kChannelMask);
}

void AudioDevice::Update(double realSeconds) {
  // An unusable step or a pause counts as zero time, but the loop still runs so that ended voices
  // are released. Paused channels still count as playing in SDL_mixer, so they are kept.
  if (!std::isfinite(realSeconds) || realSeconds < 0 || paused) realSeconds = 0;
  for (int channel = 0; channel < kChannels; ++channel) {
    Voice& voice = voices[static_cast<std::size_t>(channel)];
    if (!voice.active) continue;
    voice.elapsed += realSeconds;
    const double length = clips[static_cast<std::size_t>(voice.clip)].seconds;
    // Keeps a loop's time within one pass: 1.9 + 0.3 seconds in a 2 second clip becomes 0.2.
    if (voice.loop && length > 0) voice.elapsed = std::fmod(voice.elapsed, length);
    if (!ChannelBusy(channel)) voice.active = false;
  }
}

const std::vector<std::string>& AudioDevice::Played() const { return played; }

void AudioDevice::ClearPlayed() { played.clear(); }

void AudioDevice::RecordPlayed(const std::string& name) {
  // Dropping the older half at once, not one name per play, keeps the costly shift of the
  // remaining names rare.
  if (played.size() >= kPlayedLogLimit) {
    played.erase(played.begin(), played.begin() + static_cast<std::ptrdiff_t>(kPlayedLogLimit / 2));
  }
  played.push_back(name);
}

void AudioDevice::SetMasterVolume(float volume) {
  masterVolume = CleanVolume(volume);
  if (silent) return;
  for (int channel = 0; channel < kChannels; ++channel) {
    if (voices[static_cast<std::size_t>(channel)].active && Mix_Playing(channel)) ApplyMix(channel);
  }
}

void AudioDevice::SetMusicVolume(float volume) {
  musicVolume = CleanVolume(volume);
  // Setting the master volume to its present value changes nothing in itself but remixes the
  // playing channels with the new music volume.
  SetMasterVolume(masterVolume);
}

void AudioDevice::SetEffectsVolume(float volume) {
  effectsVolume = CleanVolume(volume);
  SetMasterVolume(masterVolume);
}

void AudioDevice::SetPaused(bool pause) {
  if (pause == paused) return;
  paused = pause;
  if (silent) return;
  if (paused) Mix_Pause(-1);
  else Mix_Resume(-1);
}

bool AudioDevice::IsPaused() const { return paused; }

}  // namespace platform
