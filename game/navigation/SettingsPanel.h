#pragma once
#include "platform/core/TypeRegistry.h"

namespace game {

/// The settings panel of the main menu and the pause panel: music and sound effects on or off, aim
/// sensitivity, the frame-rate overlay and the graphics quality. Each change is kept in the progress
/// store and applied at once (GameSettings); the labels show the stored values whenever the panel opens.
class SettingsPanel : public platform::Component {
 public:
  platform::ObjectRef panel;             // shown by Open, hidden by Close (scene)
  platform::ObjectRef musicLabel;        // "ON" / "OFF" (scene; each label may be left unset)
  platform::ObjectRef soundLabel;
  platform::ObjectRef sensitivityLabel;  // "100%"
  platform::ObjectRef fpsLabel;
  platform::ObjectRef qualityLabel;      // "AUTO" / "LOW" / "HIGH"

  void Awake();
  void OnDestroy();

  void Open();
  void Close();
  void ToggleMusic();
  void ToggleSound();
  void SensitivityUp();
  void SensitivityDown();
  void ToggleFps();
  /// Automatic, low, high, then automatic again.
  void NextQuality();
  /// Shows the stored values on the labels.
  void Refresh();

  /// True while a settings panel of the loaded scenes is open (the back key closes it first).
  static bool AnyOpen();
  /// Closes the open settings panel; returns whether one was open.
  static bool CloseOpen();

  static void Describe(platform::TypeBuilder<SettingsPanel>& t);

 private:
  bool IsOpen() const;
};

}  // namespace game
