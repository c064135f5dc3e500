// The level controller's clock label, the pulse of the prompt and hint buttons frame by frame, the
// shared prompt fields across controllers, and the footsteps.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/GameTestWorld.h"
#include "game/play/UIController.h"
#include "platform/kits/Joystick.h"

namespace {

using game::UIController;
using testing_support::GameTestWorld;

// Runs a UIController in scenes built from JSON and watches it from outside: a test writes the
// static prompt fields or the joystick's walking flag, advances frames, then reads which buttons
// are active, their scale, or the names of the clips played. Prompts are written after the scene
// loads, because a new controller clears the prompt texts. The clock label needs no scene, since
// its formatter is a static function of the seconds alone.
constexpr double kFrame = 1.0 / 60.0;
const float kPerSecond = 1.0f / std::sqrt(3.0f);  // per component, for a uniform scale

struct ClockCase {
  float seconds;
  const char* label;
};

class ClockLabel : public ::testing::TestWithParam<ClockCase> {};

TEST_P(ClockLabel, RoundsToWholeSecondsWithNoDigitsForZero) {
  EXPECT_EQ(UIController::FormatClock(GetParam().seconds), GetParam().label);
}

// Halves round away from zero: 2.5 gives 3 and -0.5 gives -1, where rounding to even would give 2
// and 0. 3e9 is above the largest 32-bit int, so the digits cannot come through an int. Values
// that are not finite get no digits, like zero.
INSTANTIATE_TEST_SUITE_P(
    Values, ClockLabel,
    ::testing::Values(ClockCase{149.6f, "150 Sec"}, ClockCase{0.4f, " Sec"}, ClockCase{-0.4f, " Sec"},
                      ClockCase{0.0f, " Sec"}, ClockCase{-0.0f, " Sec"}, ClockCase{75.0f, "75 Sec"},
                      ClockCase{-1.6f, "-2 Sec"}, ClockCase{0.5f, "1 Sec"}, ClockCase{-0.5f, "-1 Sec"},
                      ClockCase{2.5f, "3 Sec"}, ClockCase{3e9f, "3000000000 Sec"},
                      // A limit from the scene may be any float; its label is still its digits.
                      ClockCase{1e30f, "1000000015047466219876688855040 Sec"},
                      ClockCase{-FLT_MAX, "-340282346638528859811704183484516925440 Sec"},
                      ClockCase{NAN, " Sec"}, ClockCase{INFINITY, " Sec"}));

// A level scene with eight action buttons, four hint buttons (hint 0 starts enlarged), the fail panel
// and the clock label. "Mode" is not written, so the limit stays 300 s.
constexpr const char* kLevel = R"({"objects": [
  {"id": "controller", "components": [{"type": "UIController",
    "actionButtons": ["a0", "a1", "a2", "a3", "a4", "a5", "a6", "a7"],
    "simpleActionButton": ["h0", "h1", "h2", "h3"], "MissionFail": "fail", "timeText": "clock"}]},
  {"id": "a0", "components": [{"type": "RectTransform"}, {"type": "Button"}]},
  {"id": "a1", "components": [{"type": "RectTransform"}, {"type": "Button"}]},
  {"id": "a2", "components": [{"type": "RectTransform"}, {"type": "Button"}]},
  {"id": "a3", "components": [{"type": "RectTransform"}, {"type": "Button"}]},
  {"id": "a4", "components": [{"type": "RectTransform"}, {"type": "Button"}]},
  {"id": "a5", "components": [{"type": "RectTransform"}, {"type": "Button"}]},
  {"id": "a6", "components": [{"type": "RectTransform"}, {"type": "Button"}]},
  {"id": "a7", "components": [{"type": "RectTransform"}, {"type": "Button"}]},
  {"id": "h0", "scale": [1.2, 1.2, 1.2], "components": [{"type": "RectTransform"}, {"type": "Button"}]},
  {"id": "h1", "components": [{"type": "RectTransform"}, {"type": "Button"}]},
  {"id": "h2", "components": [{"type": "RectTransform"}, {"type": "Button"}]},
  {"id": "h3", "components": [{"type": "RectTransform"}, {"type": "Button"}]},
  {"id": "fail", "active": false},
  {"id": "clock", "components": [{"type": "Text"}]}
]})";

std::string Name(char kind, int i) { return std::string(1, kind) + std::to_string(i); }
platform::Vec3 ScaleOf(GameTestWorld& w, const std::string& name) { return w.Find(name)->transform().LocalScale(); }
// Lists the indexes in ascending order, so a test can compare the whole set and also catch a
// second button that should be hidden. It needs all eight buttons of kLevel.
std::vector<int> ActiveActions(GameTestWorld& w) {
  std::vector<int> out;
  for (int i = 0; i < 8; ++i)
    if (w.Find(Name('a', i))->ActiveSelf()) out.push_back(i);
  return out;
}

// Call this after Load, which clears the text but keeps the flag. The buttons change only when the
// next frame runs.
void Prompt(const std::string& text, bool check) {
  UIController::buttonToShow = text;
  UIController::buttonToShowcheck = check;
}

TEST(UIController, APromptWithoutItsFlagShowsNoActionButton) {
  GameTestWorld w;
  w.Load(kLevel);
  Prompt("Climb Up", false);
  w.Frames(10);
  // The scene marks none of these buttons inactive, so an empty list means the controller has
  // hidden them.
  EXPECT_TRUE(ActiveActions(w).empty());
  EXPECT_EQ(ScaleOf(w, "a0"), platform::Vec3{1.0f});
}

struct PromptCase {
  const char* text;
  int shown;  // -1: none
};

class PromptTable : public ::testing::TestWithParam<PromptCase> {};

TEST_P(PromptTable, ShowsTheButtonOfExactlyThatText) {
  GameTestWorld w;
  w.Load(kLevel);
  Prompt(GetParam().text, true);
  w.Frames(2);
  const std::vector<int> expected = GetParam().shown < 0 ? std::vector<int>{} : std::vector<int>{GetParam().shown};
  EXPECT_EQ(ActiveActions(w), expected);
}

// The number is the position in the scene's actionButtons array, so the order there matters. Texts
// match whole and by case: "climb up" and "Climb Up " with a trailing space show nothing, and
// "Climb up Rope" must not be taken for "Climb Up".
INSTANTIATE_TEST_SUITE_P(Texts, PromptTable,
                         ::testing::Values(PromptCase{"Climb Up", 0}, PromptCase{"Step Up", 1}, PromptCase{"JumpOver", 2},
                                           PromptCase{"Climb up Ladder", 3}, PromptCase{"Climb down Ladder", 4},
                                           PromptCase{"AutoCrouch", 5}, PromptCase{"Weapon", 6},
                                           PromptCase{"Climb up Rope", 7}, PromptCase{"climb up", -1},
                                           PromptCase{"Climb Up ", -1}, PromptCase{"", -1}));

TEST(UIController, ANewPromptLeavesTheOtherShownButtonUntilThePromptEnds) {
  GameTestWorld w;
  w.Load(kLevel);
  Prompt("Climb Up", true);
  w.Frames(1);
  Prompt("Step Up", true);
  w.Frames(1);
  EXPECT_EQ(ActiveActions(w), (std::vector<int>{0, 1}));
  // The text stays the same and only the flag drops, which must hide both buttons, not just the
  // one the text names.
  Prompt("Step Up", false);
  w.Frames(1);
  EXPECT_TRUE(ActiveActions(w).empty());
}

TEST(UIController, APromptBeyondTheScenesButtonsShowsNothing) {
  GameTestWorld w;
  w.Load(R"({"objects": [{"id": "controller", "components": [{"type": "UIController", "actionButtons": ["a0", null]}]},
                         {"id": "a0"}]})");
  // "Weapon" is index 6, past the end of a two-entry array, and "Step Up" is index 1, a null
  // entry. "Climb Up" comes last to show that the controller still works after both.
  for (const char* text : {"Weapon", "Step Up", "Climb Up"}) {
    Prompt(text, true);
    w.Frames(2);
  }
  EXPECT_TRUE(w.Find("a0")->ActiveSelf());
  EXPECT_GT(ScaleOf(w, "a0").x, 1.0f);
}

TEST(UIController, ThePulseGrowsTowardItsPeakThenTurnsBackOncePerSecond) {
  GameTestWorld w;
  w.Load(kLevel);
  auto* controller = w.Get<UIController>("controller");
  Prompt("Climb Up", true);

  // Growing: each component by 1/sqrt(3) per second of game time.
  w.Frames(15, kFrame);
  const platform::Vec3 grown = ScaleOf(w, "a0");
  // 15 frames are 0.25 s, so about 1 + 0.25 * 0.577 = 1.144.
  const float expected = 1.0f + 15.0f * static_cast<float>(kFrame) * kPerSecond;
  EXPECT_NEAR(grown.x, expected, 1e-4f);
  EXPECT_NEAR(grown.y, expected, 1e-4f);
  EXPECT_NEAR(grown.z, expected, 1e-4f);

  // Frame by frame: where the direction flag turns, and how far the scale goes.
  std::vector<int> turns;
  float peak = 0.0f;
  bool shrinking = controller->lerpcheck;
  // Numbering carries on from the 15 frames already run. With a turn about every 30 frames, 125 is
  // just enough for the fourth, near frame 121.
  for (int frame = 16; frame <= 125; ++frame) {
    w.Frames(1, kFrame);
    peak = std::max(peak, ScaleOf(w, "a0").x);
    if (controller->lerpcheck != shrinking) {
      turns.push_back(frame);
      shrinking = controller->lerpcheck;
    }
  }
  // It passes 1.29 about 0.5 s in and turns back in that same frame, so it never shows above 1.3;
  // below 1.01 it grows again: one pulse in about one second.
  ASSERT_GE(turns.size(), 4u);
  // After 30 frames the scale is about 1.2887, still under 1.29; frame 31 brings 1.2983 and the
  // first turn. Thirty frames of shrinking then give about 1.0096, under 1.01, so the second turn
  // falls near frame 61. The tolerance of one frame absorbs float rounding at these limits.
  EXPECT_NEAR(turns[0], 31, 1);
  EXPECT_NEAR(turns[1], 60, 1);
  EXPECT_NEAR(turns[2] - turns[0], 60, 1);
  EXPECT_LT(peak, 1.3f);
  EXPECT_GT(peak, 1.28f);
  EXPECT_TRUE(w.Find("a0")->ActiveSelf());
}

TEST(UIController, ThePulseStandsStillAtTimeScaleZero) {
  GameTestWorld w;
  w.Load(kLevel);
  auto* controller = w.Get<UIController>("controller");
  Prompt("Climb Up", true);
  UIController::simpleShowButton = "Jump";
  w.Frames(10);
  // A counting clock puts the time scale back to 1 every frame; once the level has ended it does not.
  controller->LevelFail();
  platform::Time::SetTimeScale(0.0f);
  const platform::Vec3 action = ScaleOf(w, "a0");
  const platform::Vec3 hint = ScaleOf(w, "h1");
  // Both buttons must have grown before the freeze, or standing still would prove nothing.
  ASSERT_GT(action.x, 1.0f);
  ASSERT_GT(hint.x, 1.0f);
  w.Frames(60);
  EXPECT_EQ(platform::Time::timeScale(), 0.0f);
  EXPECT_EQ(ScaleOf(w, "a0"), action);
  EXPECT_EQ(ScaleOf(w, "h1"), hint);
  EXPECT_TRUE(w.Find("a0")->ActiveSelf());
}

struct HintCase {
  const char* name;
  int pulsing;  // -1: none
};

class HintTable : public ::testing::TestWithParam<HintCase> {};

// Hint 0 starts at 1.2 to tell the two outcomes apart: with no matching name it is put back to 1,
// while a match on another hint leaves it at 1.2.
TEST_P(HintTable, PulsesOnlyTheNamedHintAndOtherwiseRestsThemAll) {
  GameTestWorld w;
  w.Load(kLevel);
  UIController::simpleShowButton = GetParam().name;
  w.Frames(10);
  for (int i = 0; i < 4; ++i) {
    const float x = ScaleOf(w, Name('h', i)).x;
    if (i == GetParam().pulsing) EXPECT_GT(x, 1.05f) << i;
    else if (GetParam().pulsing < 0) EXPECT_EQ(ScaleOf(w, Name('h', i)), platform::Vec3{1.0f}) << i;
    else EXPECT_FLOAT_EQ(x, i == 0 ? 1.2f : 1.0f) << i;  // a match leaves the others as they were
  }
}

INSTANTIATE_TEST_SUITE_P(Names, HintTable,
                         ::testing::Values(HintCase{"Drag", -1}, HintCase{"sprint", -1}, HintCase{"", -1},
                                           HintCase{"Sprint", 0}, HintCase{"Jump", 1}, HintCase{"Crouch", 2},
                                           HintCase{"Roll", 3}),
                         [](const auto& info) {
                           // Test names must be unique and may not be empty, so "" becomes
                           // "EmptyRests". The suffix separates "sprintRests" from "SprintPulses"
                           // by more than case.
                           return std::string(info.param.name[0] ? info.param.name : "Empty") +
                                  (info.param.pulsing < 0 ? "Rests" : "Pulses");
                         });

TEST(UIController, ANewControllerKeepsThePromptFlagButClearsTheTexts) {
  GameTestWorld w;
  w.Load(kLevel);
  Prompt("Climb Up", true);
  UIController::simpleShowButton = "Roll";
  w.Frames(2);
  w.Load(kLevel);  // the scene again, as restart or next level do
  // The fields are static and outlive the old scene. The flag is still set, but the empty text
  // matches no button.
  EXPECT_TRUE(UIController::buttonToShowcheck);
  EXPECT_EQ(UIController::buttonToShow, "");
  EXPECT_EQ(UIController::simpleShowButton, "");
  EXPECT_EQ(UIController::instance.Get(), w.Get<UIController>("controller"));
  w.Frames(2);
  EXPECT_TRUE(ActiveActions(w).empty());  // nothing shows until the kit offers an action again
  Prompt("Step Up", true);
  w.Frames(1);
  EXPECT_EQ(ActiveActions(w), std::vector<int>{1});

  // The same load with the flag down shows that a new controller does not raise it either.
  UIController::buttonToShowcheck = false;
  w.Load(kLevel);
  EXPECT_FALSE(UIController::buttonToShowcheck);
}

// Needs OpenSilentAudio first. The list is the history of clips started, so it keeps those that
// have ended.
std::vector<std::string> Played(GameTestWorld& w) { return w.audio()->Played(); }

TEST(UIController, FootstepsPlayWhileTheStickIsDraggedOneStepAtATime) {
  GameTestWorld w;
  platform::AudioDevice& audio = w.OpenSilentAudio();
  const float step = audio.ClipLength(audio.LoadClip("foot"));
  // Later waits are fractions of the clip's length, so a missing or nearly empty clip must stop
  // the test here.
  ASSERT_GT(step, 0.05f);
  w.Load(kLevel);
  w.Frames(3);
  EXPECT_TRUE(Played(w).empty());

  platform::Joystick::playWalkingSoundCheck = true;
  w.Frames(1);
  EXPECT_EQ(Played(w), std::vector<std::string>{"foot"});
  // A step that is still sounding is not cut off or doubled.
  w.Seconds(step * 0.5);
  EXPECT_EQ(Played(w), std::vector<std::string>{"foot"});
  // Once it has ended the breath follows, then the next step.
  w.Seconds(step * 0.6);
  EXPECT_EQ(Played(w), (std::vector<std::string>{"foot", "breath"}));
  const float breath = audio.ClipLength(audio.LoadClip("breath"));
  // The extra two frames leave room for the end of a clip to be noticed, as the controller acts
  // once per frame.
  w.Seconds(breath + kFrame * 2);
  EXPECT_EQ(Played(w), (std::vector<std::string>{"foot", "breath", "foot"}));

  platform::Joystick::playWalkingSoundCheck = false;
  w.Seconds(std::max(step, breath) * 3);
  EXPECT_EQ(Played(w).size(), 3u);
  // A new walk starts with a step.
  platform::Joystick::playWalkingSoundCheck = true;
  w.Frames(1);
  EXPECT_EQ(Played(w).back(), "foot");
}

TEST(UIController, WithoutAFootstepClipTheBreathPlaysInstead) {
  // mkdtemp writes the final name over the X's, so this must be a writable array.
  char pattern[] = "/tmp/army-sounds-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::filesystem::path dir = pattern;
  std::filesystem::copy_file(ARMY_SOURCE_DIR "/content/sounds/breath.wav", dir / "breath.wav");
  {
    // The inner scope destroys the world, and the audio device it opened on this folder, before
    // the folder is removed.
    GameTestWorld w;
    platform::AudioDevice& audio = w.OpenSilentAudio(dir.string());
    const float breath = audio.ClipLength(audio.LoadClip("breath"));
    ASSERT_GT(breath, 0.05f);
    w.Load(kLevel);
    platform::Joystick::playWalkingSoundCheck = true;
    w.Frames(1);
    EXPECT_EQ(Played(w), std::vector<std::string>{"breath"});
    w.Seconds(breath * 0.5);
    EXPECT_EQ(Played(w).size(), 1u);
    w.Seconds(breath * 0.6);
    EXPECT_EQ(Played(w), (std::vector<std::string>{"breath", "breath"}));
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
