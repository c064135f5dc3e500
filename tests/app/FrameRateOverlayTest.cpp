// The frame-rate overlay lives with the services that outlast scenes and shows on every screen while
// the player's setting asks for it.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/progress/GameSettings.h"
#include "game/runtime/GameRuntime.h"
#include "platform/presentation/Gui.h"
#include "platform/store/PlayerPrefs.h"

namespace {

// Recognises the overlay by its text alone: a label containing " fps)" among the commands the GUI
// holds at the time of the call. A change to the overlay's wording has to be made here too.
bool OverlayDrawn() {
  for (const platform::GuiCommand& c : platform::GUI::Commands())
    if (c.kind == platform::GuiCommand::Kind::Label && c.Text().find(" fps)") != std::string::npos) return true;
  return false;
}

TEST(FrameRateOverlay, FollowsTheSettingOnEveryScreen) {
  for (const bool shown : {false, true}) {
    SCOPED_TRACE(shown ? "shown" : "hidden");
    game::RuntimeOptions options;
    options.headless = true;
    options.memoryStore = true;
    options.ads = "manual";
    options.audio = game::RuntimeOptions::Audio::None;
    game::GameRuntime runtime(options);
    std::vector<std::string> errors;
    ASSERT_TRUE(runtime.Start(errors));
    platform::PlayerPrefs::SetInt("Consent", 1);
    game::GameSettings::SetFpsOverlayShown(shown);
    for (int scene : {0, 1, 2, 3}) {
      // Scene 0 is checked as Start leaves it; the others are loaded first. The frames that follow
      // let the scene run and draw before the commands are read.
      if (scene > 0) runtime.world().LoadScene(scene);
      for (int i = 0; i < 3; ++i) runtime.Frame(1.0 / 60);
      EXPECT_EQ(OverlayDrawn(), shown) << "scene " << scene;
    }
    // Puts the setting back to shown before this pass's runtime goes, whichever value was tested.
    game::GameSettings::SetFpsOverlayShown(true);
  }
}

}  // namespace
