// A screen's ad icons: hidden while the screen is enabled, shown again when it is disabled.
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "game/GameTestWorld.h"
#include "game/ads/HideAdIcons.h"

namespace {

using testing_support::GameTestWorld;

// The null between the two icons stands for an empty slot. It must be skipped without ending the
// pass, or icon2 would keep its old state.
constexpr const char* kScreen = R"({"objects": [
  {"id": "panel", "components": [{"type": "HideAdIcons", "adIcons": ["icon1", null, "icon2"]}]},
  {"id": "icon1"}, {"id": "icon2"}
]})";

// Both helpers need the two icons to exist, as the lookups are dereferenced unchecked. They are
// not opposites: with one icon shown and one hidden, both return false.
bool IconsActive(GameTestWorld& w) { return w.Find("icon1")->ActiveSelf() && w.Find("icon2")->ActiveSelf(); }
bool IconsHidden(GameTestWorld& w) { return !w.Find("icon1")->ActiveSelf() && !w.Find("icon2")->ActiveSelf(); }

struct Switch {
  const char* label;
  std::function<void(GameTestWorld&, bool)> set;  // enables or disables the screen
};

class HideAdIconsSwitch : public ::testing::TestWithParam<Switch> {};

// Loading alone enables the screen, so the icons are hidden before any frame runs. The rounds then
// repeat off and on, to show that the change is not limited to the first time, whether the whole
// object or just the component is switched.
TEST_P(HideAdIconsSwitch, HidesOnEnableAndShowsOnDisableEveryTime) {
  GameTestWorld w;
  w.Load(kScreen);
  EXPECT_TRUE(IconsHidden(w));
  for (int round = 0; round < 2; ++round) {
    GetParam().set(w, false);
    EXPECT_TRUE(IconsActive(w)) << "round " << round;
    GetParam().set(w, true);
    EXPECT_TRUE(IconsHidden(w)) << "round " << round;
  }
  GetParam().set(w, false);
  EXPECT_TRUE(IconsActive(w));
}

INSTANTIATE_TEST_SUITE_P(
    Ways, HideAdIconsSwitch,
    ::testing::Values(Switch{"Object", [](GameTestWorld& w, bool on) { w.Find("panel")->SetActive(on); }},
                      Switch{"Component",
                             [](GameTestWorld& w, bool on) { w.Get<game::HideAdIcons>("panel")->SetEnabled(on); }}),
    [](const auto& info) { return std::string(info.param.label); });

// The frame completes the destruction, leaving a dead reference in the list. Both passes must step
// over it and still reach icon2, which comes later.
TEST(HideAdIcons, AnIconRemovedMeanwhileIsSkipped) {
  GameTestWorld w;
  w.Load(kScreen);
  platform::Destroy(w.Find("icon1"));
  w.Frames(1);
  w.Find("panel")->SetActive(false);
  EXPECT_TRUE(w.Find("icon2")->ActiveSelf());
  w.Find("panel")->SetActive(true);
  EXPECT_FALSE(w.Find("icon2")->ActiveSelf());
}

// Loading the next scene takes the panel down, and that has to count as a disable. Otherwise
// icon2, which is kept across the load, would stay hidden with no screen left to show it again.
TEST(HideAdIcons, LeavingTheSceneShowsAnIconThatOutlivesIt) {
  GameTestWorld w;
  w.Load(kScreen);
  platform::DontDestroyOnLoad(w.Find("icon2"));
  w.Frames(1);
  w.Load(R"({"objects": [{"id": "next"}]})");
  w.Frames(1);
  EXPECT_EQ(w.Find("panel"), nullptr);
  EXPECT_EQ(w.Find("icon1"), nullptr);
  ASSERT_NE(w.Find("icon2"), nullptr);
  EXPECT_TRUE(w.Find("icon2")->ActiveSelf());
}

}  // namespace
