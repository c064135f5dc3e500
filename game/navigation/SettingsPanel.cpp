/*
 * Connects the settings buttons to GameSettings. Each handler changes one setting and then calls
 * Refresh, which reads all the values back and rewrites the labels, so the panel holds no copy of
 * a setting. Awake and OnDestroy keep a shared list of panels, which AnyOpen and CloseOpen search
 * without needing a reference to a particular panel.
 */
#include "game/navigation/SettingsPanel.h"

#include <algorithm>
#include <string>
#include <vector>

#include "game/progress/GameSettings.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"

namespace game {

namespace {
// The panels of the loaded scenes; a scene holds one or two (menu, pause).
std::vector<platform::Ref<SettingsPanel>>& Panels() {
  // Built on the first call, so its use does not depend on the order in which static objects are
  // initialised.
  static std::vector<platform::Ref<SettingsPanel>> panels;
  return panels;
}

// An unset object, or one with no Text on it or below it, is passed over.
void ShowOnLabel(const platform::ObjectRef& object, const std::string& text) {
  if (platform::GameObject* o = object.Get())
    if (auto* label = o->GetComponentInChildren<platform::Text>(true)) label->text = text;
}

const char* OnOff(bool on) { return on ? "ON" : "OFF"; }
}  // namespace

void SettingsPanel::Awake() {
  auto& panels = Panels();
  // Drops references whose panel is gone before adding this one, so the list does not grow over
  // scene loads.
  std::erase_if(panels, [](const platform::Ref<SettingsPanel>& p) { return !p; });
  panels.emplace_back(this);
  Refresh();
}

void SettingsPanel::OnDestroy() {
  const SettingsPanel* self = this;
  std::erase_if(Panels(), [self](const platform::Ref<SettingsPanel>& p) { return !p || p.Get() == self; });
}

bool SettingsPanel::IsOpen() const {
  const platform::GameObject* o = panel.Get();
  // A panel also counts as closed while one of its parents is inactive, even if its own switch is
  // on.
  return o != nullptr && o->ActiveInHierarchy();
}

void SettingsPanel::Open() {
  // The labels are updated before the panel appears, so it never shows old values.
  Refresh();
  SetActive(panel, true);
}

void SettingsPanel::Close() { SetActive(panel, false); }

void SettingsPanel::ToggleMusic() {
  GameSettings::SetMusicOn(!GameSettings::MusicOn());
  Refresh();
}

void SettingsPanel::ToggleSound() {
  GameSettings::SetSoundOn(!GameSettings::SoundOn());
  Refresh();
}

void SettingsPanel::SensitivityUp() {
  GameSettings::SetAimSensitivity(GameSettings::AimSensitivity() + GameSettings::kSensitivityStep);
  // The label is filled from GameSettings and not from the sum above, so it shows the value that
  // was actually kept.
  Refresh();
}

void SettingsPanel::SensitivityDown() {
  GameSettings::SetAimSensitivity(GameSettings::AimSensitivity() - GameSettings::kSensitivityStep);
  Refresh();
}

void SettingsPanel::ToggleFps() {
  GameSettings::SetFpsOverlayShown(!GameSettings::FpsOverlayShown());
  Refresh();
}

void SettingsPanel::NextQuality() {
  // The remainder wraps the value after kQualityHigh back to 0.
  GameSettings::SetGraphicsQuality((GameSettings::GraphicsQuality() + 1) % (GameSettings::kQualityHigh + 1));
  Refresh();
}

void SettingsPanel::Refresh() {
  ShowOnLabel(musicLabel, OnOff(GameSettings::MusicOn()));
  ShowOnLabel(soundLabel, OnOff(GameSettings::SoundOn()));
  ShowOnLabel(sensitivityLabel, std::to_string(GameSettings::AimSensitivity()) + "%");
  ShowOnLabel(fpsLabel, OnOff(GameSettings::FpsOverlayShown()));
  ShowOnLabel(qualityLabel, GameSettings::QualityName(GameSettings::GraphicsQuality()));
}

bool SettingsPanel::AnyOpen() {
  for (const auto& p : Panels())
    if (const SettingsPanel* s = p.Get(); s != nullptr && s->IsOpen()) return true;
  return false;
}

bool SettingsPanel::CloseOpen() {
  bool closed = false;
  // The loop goes on after the first match, so if two panels are open, one call closes both.
  for (const auto& p : Panels())
    if (SettingsPanel* s = p.Get(); s != nullptr && s->IsOpen()) {
      s->Close();
      closed = true;
    }
  return closed;
}

void SettingsPanel::Describe(platform::TypeBuilder<SettingsPanel>& t) {
  t.Field<&SettingsPanel::panel>("panel")
      .Field<&SettingsPanel::musicLabel>("musicLabel")
      .Field<&SettingsPanel::soundLabel>("soundLabel")
      .Field<&SettingsPanel::sensitivityLabel>("sensitivityLabel")
      .Field<&SettingsPanel::fpsLabel>("fpsLabel")
      .Field<&SettingsPanel::qualityLabel>("qualityLabel")
      .Op<&SettingsPanel::Open>("Open")
      .Op<&SettingsPanel::Close>("Close")
      .Op<&SettingsPanel::ToggleMusic>("ToggleMusic")
      .Op<&SettingsPanel::ToggleSound>("ToggleSound")
      .Op<&SettingsPanel::SensitivityUp>("SensitivityUp")
      .Op<&SettingsPanel::SensitivityDown>("SensitivityDown")
      .Op<&SettingsPanel::ToggleFps>("ToggleFps")
      .Op<&SettingsPanel::NextQuality>("NextQuality");
}

}  // namespace game
