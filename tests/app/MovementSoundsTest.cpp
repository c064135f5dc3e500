// The course's movement controls sound as the level controller means them to: a climb climbs, a step
// steps, a jump and a hurdle jump, whether pressed by finger, key or script.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "LevelSession.h"
#include "game/play/UIController.h"
#include "platform/kits/TouchControls.h"

namespace {

using game::UIController;
using platform::TouchControls;

std::vector<std::string> PlayedAfter(testing_support::LevelSession& play, std::size_t from) {
  const auto& all = play.session().audio().Played();
  return {all.begin() + static_cast<std::ptrdiff_t>(std::min(from, all.size())), all.end()};
}

TEST(MovementSounds, EachCourseControlPlaysItsClip) {
  struct Case {
    int action;  // the action button on offer (as the kit would show it); -1 for a movement button
    const char* button;
    const char* clip;  // empty: silent
  };
  const Case cases[] = {
      {0, "Action", "climb"},  // climb up
      {1, "Action", "foot"},   // step up
      {2, "Action", "jump"},   // hurdle
      {3, "Action", "climb"},  // ladder up
      {4, "Action", "climb"},  // ladder down
      {7, "Action", "climb"},  // rope
      {-1, "Jump", "jump"},
      {-1, "Sprint", ""},
      {-1, "Action", ""},  // no action on offer
  };
  testing_support::LevelSession play(1, 1);
  ASSERT_TRUE(play.Started());
  UIController* ui = UIController::instance.Get();
  ASSERT_NE(ui, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.button) + " with action button " + std::to_string(c.action));
    play.Frames(2);
    const std::size_t before = play.session().audio().Played().size();
    ASSERT_TRUE(TouchControls::ScriptButton(c.button, TouchControls::Press::Tap));
    // The press is read at the start of the next frame, with the button the kit offered last frame.
    if (c.action >= 0) SetActive(ui->actionButtons[static_cast<std::size_t>(c.action)], true);
    play.Frames(2);
    const auto played = PlayedAfter(play, before);
    if (c.clip[0] == '\0') EXPECT_TRUE(played.empty()) << played.front();
    else EXPECT_EQ(played, std::vector<std::string>{c.clip});
  }
}

}  // namespace
