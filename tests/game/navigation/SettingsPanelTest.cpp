// The settings panel: each change is stored and applied at once, the labels show what is stored, and
// damaged stored values read as the nearest valid one.
#include <gtest/gtest.h>

#include "game/GameTestWorld.h"
#include "game/diagnostics/fpsDisplay.h"
#include "game/navigation/SettingsPanel.h"
#include "game/progress/GameSettings.h"
#include "platform/kits/PlayerInput.h"
#include "platform/ui/Text.h"

namespace {

using game::GameSettings;
using game::SettingsPanel;
using platform::PlayerPrefs;
using testing_support::GameTestWorld;

// Drives a settings panel built from a small JSON scene, then compares the stored integer, the
// label and the value the running game reads, such as the audio volume or the static aim
// sensitivity. Damaged integers are checked first through GameSettings alone, then through a panel
// opened on them, so that test writes its keys before the scene loads. The aim and overlay fields
// are static, so both panel tests set them back at the end.
constexpr const char* kSettingsScene = R"({"objects": [
  {"id": "ctl", "components": [{"type": "SettingsPanel", "panel": "panel", "musicLabel": "music",
    "soundLabel": "sound", "sensitivityLabel": "aim", "fpsLabel": "fps", "qualityLabel": "quality"}]},
  {"id": "panel", "active": false, "children": [
    {"id": "music", "components": [{"type": "Text"}]}, {"id": "sound", "components": [{"type": "Text"}]},
    {"id": "aim", "components": [{"type": "Text"}]}, {"id": "fps", "components": [{"type": "Text"}]},
    {"id": "quality", "components": [{"type": "Text"}]}]}]})";

std::string Label(GameTestWorld& w, const char* name) { return w.Get<platform::Text>(name)->text; }

// One integer goes under all five keys, so each row shows how the same damage reads as a flag, a
// percentage and a quality. A flag counts as set only above 0, so -3 still means music on.
// Sensitivity is held to 25..200, except that 0 reads as 100; quality is held to 0..2.
TEST(GameSettings, DamagedStoredValuesReadAsTheNearestValidOne) {
  GameTestWorld w;
  struct Case {
    int stored;
    bool on;          // as a "...Off" flag: music and sound
    int sensitivity;  // as "AimSensitivity"
    int quality;      // as "GraphicsQuality"
  };
  // The lowest int is written as a subtraction because 2147483648 by itself does not fit in an
  // int.
  const Case cases[] = {{0, true, 100, 0},    {1, false, 25, 1},     {2, false, 25, 2},
                        {7, false, 25, 2},     {-3, true, 25, 0},     {130, false, 130, 2},
                        {5000, false, 200, 2}, {-2147483647 - 1, true, 25, 0}, {2147483647, false, 200, 2}};
  for (const Case& c : cases) {
    for (const char* key : {"MusicOff", "SoundOff", "AimSensitivity", "GraphicsQuality", "FpsOverlay"})
      PlayerPrefs::SetInt(key, c.stored);
    EXPECT_EQ(GameSettings::MusicOn(), c.on) << c.stored;
    EXPECT_EQ(GameSettings::SoundOn(), c.on) << c.stored;
    EXPECT_EQ(GameSettings::FpsOverlayShown(), !c.on) << c.stored;
    EXPECT_EQ(GameSettings::AimSensitivity(), c.sensitivity) << c.stored;
    EXPECT_EQ(GameSettings::GraphicsQuality(), c.quality) << c.stored;
  }
}

TEST(SettingsPanel, EachChangeIsStoredShownAndAppliedAtOnce) {
  GameTestWorld w;
  platform::AudioDevice& audio = w.OpenSilentAudio();
  w.Load(kSettingsScene);
  auto* panel = w.Get<SettingsPanel>("ctl");
  ASSERT_NE(panel, nullptr);
  EXPECT_FALSE(SettingsPanel::AnyOpen());
  panel->Open();
  EXPECT_TRUE(SettingsPanel::AnyOpen());
  EXPECT_EQ(Label(w, "music"), "ON");
  EXPECT_EQ(Label(w, "aim"), "100%");
  EXPECT_EQ(Label(w, "quality"), "AUTO");
  EXPECT_EQ(Label(w, "fps"), "OFF");

  panel->ToggleMusic();
  EXPECT_EQ(PlayerPrefs::GetInt("MusicOff"), 1);
  EXPECT_EQ(Label(w, "music"), "OFF");
  EXPECT_EQ(audio.MusicVolume(), 0.0f);
  EXPECT_EQ(audio.EffectsVolume(), 1.0f);
  panel->ToggleSound();
  EXPECT_EQ(PlayerPrefs::GetInt("SoundOff"), 1);
  EXPECT_EQ(audio.EffectsVolume(), 0.0f);
  panel->ToggleMusic();
  panel->ToggleSound();
  EXPECT_EQ(audio.MusicVolume(), 1.0f);
  EXPECT_EQ(audio.EffectsVolume(), 1.0f);
  EXPECT_EQ(Label(w, "sound"), "ON");

  // A step is 25, so 100 reaches 200 after four presses and the other six must hold there. On the
  // way down seven presses reach 25 and three hold. The static field is the percentage divided by
  // 100.
  for (int i = 0; i < 10; ++i) panel->SensitivityUp();
  EXPECT_EQ(PlayerPrefs::GetInt("AimSensitivity"), 200);
  EXPECT_EQ(Label(w, "aim"), "200%");
  EXPECT_FLOAT_EQ(platform::PlayerInput::aimSensitivity, 2.0f);
  for (int i = 0; i < 10; ++i) panel->SensitivityDown();
  EXPECT_EQ(PlayerPrefs::GetInt("AimSensitivity"), 25);
  EXPECT_FLOAT_EQ(platform::PlayerInput::aimSensitivity, 0.25f);

  panel->ToggleFps();
  EXPECT_TRUE(game::fpsDisplay::shown);
  EXPECT_EQ(Label(w, "fps"), "ON");
  panel->ToggleFps();
  EXPECT_FALSE(game::fpsDisplay::shown);

  const char* qualities[] = {"LOW", "HIGH", "AUTO"};
  for (int i = 0; i < 3; ++i) {
    panel->NextQuality();
    // 0, 1 and 2 are stored for AUTO, LOW and HIGH; (i + 1) % 3 gives 1, 2, 0, so the third press
    // wraps round.
    EXPECT_EQ(PlayerPrefs::GetInt("GraphicsQuality"), (i + 1) % 3);
    EXPECT_EQ(Label(w, "quality"), qualities[i]);
  }

  EXPECT_TRUE(SettingsPanel::CloseOpen());
  EXPECT_FALSE(SettingsPanel::AnyOpen());
  EXPECT_FALSE(SettingsPanel::CloseOpen());
  game::fpsDisplay::shown = true;
  platform::PlayerInput::aimSensitivity = 1.0f;
}

TEST(SettingsPanel, OpensOnTheStoredValuesEvenWhenDamaged) {
  GameTestWorld w;
  PlayerPrefs::SetInt("AimSensitivity", 9999);
  PlayerPrefs::SetInt("GraphicsQuality", -4);
  PlayerPrefs::SetInt("MusicOff", 3);
  w.Load(kSettingsScene);
  w.Get<SettingsPanel>("ctl")->Open();
  EXPECT_EQ(Label(w, "aim"), "200%");
  EXPECT_EQ(Label(w, "quality"), "AUTO");
  EXPECT_EQ(Label(w, "music"), "OFF");
  // A step from a damaged value starts from what was shown.
  w.Get<SettingsPanel>("ctl")->SensitivityDown();
  // The step starts from the limited 200. Taken from the raw 9999 it would give 9974, which still
  // reads as 200.
  EXPECT_EQ(PlayerPrefs::GetInt("AimSensitivity"), 175);
  w.Get<SettingsPanel>("ctl")->ToggleMusic();
  // A stored 3 reads as off, so the toggle turns music on and leaves a plain 0.
  EXPECT_EQ(PlayerPrefs::GetInt("MusicOff"), 0);
  platform::PlayerInput::aimSensitivity = 1.0f;
  game::fpsDisplay::shown = true;
}

}  // namespace
