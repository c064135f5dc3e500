/*
 * Lets game objects play clips by name on one shared device, held in a global pointer that may be
 * null, in which case calls do nothing or report false. A source keeps the id of its latest main
 * voice and replaces that voice on each Play, while one-shots run untracked.
 */
#include "platform/audio/AudioSource.h"

#include "platform/core/GameObject.h"

namespace platform {

namespace {
// Not owned here: whoever sets it must clear it before destroying the device.
AudioDevice* gDevice = nullptr;
}

void Audio::SetDevice(AudioDevice* device) { gDevice = device; }
AudioDevice* Audio::Device() { return gDevice; }

void Audio::PlayClipAtPoint(const std::string& clip, Vec3 position, float volume) {
  if (gDevice == nullptr || clip.empty()) return;
  const ClipId id = gDevice->LoadClip(clip);
  if (id >= 0) gDevice->PlayAtPoint(id, position, volume);
}

void AudioSource::Start() {
  // On the first frame, once every component of the object has woken: a copy that removed itself
  // on waking (a second music object) never gets here, so it never sounds.
  if (playOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::Play() {
  AudioDevice* device = Audio::Device();
  if (device == nullptr || !clip) return;
  const ClipId id = device->LoadClip(clip.name);
  if (id < 0) return;
  // The old voice stops only after the clip has loaded, so a failed load leaves it playing.
  device->Stop(voice_);
  voice_ = device->Play(id, volume, loop);
}

// The voice id is dropped, so Stop, OnDisable and IsPlaying do not reach this sound.
void AudioSource::PlayOneShot(const std::string& clipName, float volumeScale) {
  AudioDevice* device = Audio::Device();
  if (device == nullptr || clipName.empty()) return;
  const ClipId id = device->LoadClip(clipName);
  if (id >= 0) device->Play(id, volume * volumeScale, false);
}

void AudioSource::Stop() {
  if (AudioDevice* device = Audio::Device()) device->Stop(voice_);
  voice_ = -1;
}

bool AudioSource::IsPlaying() const {
  AudioDevice* device = Audio::Device();
  return device != nullptr && voice_ >= 0 && device->IsPlaying(voice_);
}

// Loading now checks the name and caches the clip for Play. Without a device the clip is cleared,
// even for a good name.
void AudioSource::SetClip(const std::string& clipName) {
  AudioDevice* device = Audio::Device();
  if (device != nullptr && !clipName.empty() && device->LoadClip(clipName) >= 0) clip.name = clipName;
  else clip.name.clear();
}

void AudioSource::Describe(TypeBuilder<AudioSource>& t) {
  t.Field<&AudioSource::clip>("clip")
      .Field<&AudioSource::playOnAwake>("playOnAwake")
      .Field<&AudioSource::loop>("loop")
      .Field<&AudioSource::volume>("volume")
      .Op<&AudioSource::Play>("Play")
      .Op<&AudioSource::Stop>("Stop");
}

void RegisterAudioTypes(TypeRegistry& registry) { registry.Register<AudioSource>("AudioSource"); }

}  // namespace platform
