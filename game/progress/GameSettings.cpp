/*
 * Translates between the integers kept in PlayerPrefs and the settings the game runs with. The
 * getters read the store on each call and cache nothing, so a damaged value is repaired on reading
 * and never written back here. Each setter writes its one key and then calls Apply, which reads
 * the settings back through the getters and pushes music, effects, aim and the overlay out. The
 * graphics quality is stored but takes no part in Apply.
 */
#include "game/progress/GameSettings.h"

#include <algorithm>

#include "game/diagnostics/fpsDisplay.h"
#include "platform/audio/AudioSource.h"
#include "platform/kits/PlayerInput.h"
#include "platform/store/PlayerPrefs.h"

namespace game {

using platform::PlayerPrefs;

namespace {
// A flag stored as an integer: 0 and below read as off, anything above as on.
bool StoredFlag(const char* key) { return PlayerPrefs::GetInt(key) > 0; }

// Clamps, then rounds to the nearest step: 112 gives (112 + 12) / 25 * 25 = 100, while 113 gives
// 125. Both bounds are multiples of the step, so rounding cannot leave the range.
int SnapSensitivity(int percent) {
  const int clamped = std::clamp(percent, GameSettings::kMinSensitivity, GameSettings::kMaxSensitivity);
  const int step = GameSettings::kSensitivityStep;
  return (clamped + step / 2) / step * step;
}
}  // namespace

bool GameSettings::MusicOn() { return !StoredFlag(kMusicOffKey); }
bool GameSettings::SoundOn() { return !StoredFlag(kSoundOffKey); }
bool GameSettings::FpsOverlayShown() { return StoredFlag(kFpsOverlayKey); }

int GameSettings::AimSensitivity() {
  const int stored = PlayerPrefs::GetInt(kAimSensitivityKey);
  // The test for 0 has to come before the clamp, which would turn a key never written into 25
  // percent.
  return stored == 0 ? 100 : std::clamp(stored, kMinSensitivity, kMaxSensitivity);
}

int GameSettings::GraphicsQuality() {
  return std::clamp(PlayerPrefs::GetInt(kGraphicsQualityKey), kQualityAutomatic, kQualityHigh);
}

void GameSettings::SetMusicOn(bool on) {
  PlayerPrefs::SetInt(kMusicOffKey, on ? 0 : 1);
  Apply();
}

void GameSettings::SetSoundOn(bool on) {
  PlayerPrefs::SetInt(kSoundOffKey, on ? 0 : 1);
  Apply();
}

void GameSettings::SetAimSensitivity(int percent) {
  PlayerPrefs::SetInt(kAimSensitivityKey, SnapSensitivity(percent));
  Apply();
}

void GameSettings::SetFpsOverlayShown(bool shown) {
  PlayerPrefs::SetInt(kFpsOverlayKey, shown ? 1 : 0);
  Apply();
}

void GameSettings::SetGraphicsQuality(int quality) {
  PlayerPrefs::SetInt(kGraphicsQualityKey, std::clamp(quality, kQualityAutomatic, kQualityHigh));
  Apply();
}

void GameSettings::Apply() {
  if (platform::AudioDevice* audio = platform::Audio::Device()) {
    audio->SetMusicVolume(MusicOn() ? 1.0f : 0.0f);
    audio->SetEffectsVolume(SoundOn() ? 1.0f : 0.0f);
  }
  platform::PlayerInput::aimSensitivity = static_cast<float>(AimSensitivity()) / 100.0f;
  fpsDisplay::shown = FpsOverlayShown();
}

std::string GameSettings::QualityName(int quality) {
  switch (quality) {
    case kQualityLow: return "LOW";
    case kQualityHigh: return "HIGH";
    default: return "AUTO";
  }
}

}  // namespace game
