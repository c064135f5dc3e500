#pragma once
// The player's settings, kept in the progress store under keys of their own and applied at once:
// music and sound effects on or off, the aim sensitivity, the frame-rate overlay and the graphics
// quality. A key never written reads as the default; a damaged value reads as the nearest valid one.
#include <string>

namespace game {

class GameSettings {
 public:
  static constexpr const char* kMusicOffKey = "MusicOff";          // 1: music muted
  static constexpr const char* kSoundOffKey = "SoundOff";          // 1: sound effects muted
  static constexpr const char* kAimSensitivityKey = "AimSensitivity";  // percent, 25..200; 0: 100
  static constexpr const char* kFpsOverlayKey = "FpsOverlay";      // 1: the frame-rate overlay shows
  static constexpr const char* kGraphicsQualityKey = "GraphicsQuality";  // 0 automatic, 1 low, 2 high
  static constexpr int kMinSensitivity = 25;
  static constexpr int kMaxSensitivity = 200;
  static constexpr int kSensitivityStep = 25;
  static constexpr int kQualityAutomatic = 0;
  static constexpr int kQualityLow = 1;
  static constexpr int kQualityHigh = 2;

  static bool MusicOn();
  static bool SoundOn();
  /// Percent of the normal aim turn, 25..200.
  static int AimSensitivity();
  static bool FpsOverlayShown();
  /// 0 automatic, 1 low, 2 high.
  static int GraphicsQuality();

  static void SetMusicOn(bool on);
  static void SetSoundOn(bool on);
  /// Clamped to 25..200 and kept on a step of 25.
  static void SetAimSensitivity(int percent);
  static void SetFpsOverlayShown(bool shown);
  /// Values outside 0..2 are clamped.
  static void SetGraphicsQuality(int quality);

  /// Pushes the stored settings to the audio device and the kits (after start-up, after any change).
  static void Apply();

  /// "ON" / "OFF", "100%", "AUTO" / "LOW" / "HIGH": the labels of the settings panel.
  static std::string QualityName(int quality);
};

}  // namespace game
