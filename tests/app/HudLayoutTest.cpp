// The play HUD keeps clear of the ads on every screen shape from 4:3 to 19.5:9: nothing a player reads
// or touches sits under the top banner while a level is played, nothing on the pause, fail, success and settings
// panels sits under the medium rectangle that shows with them, and no action button lies under a
// movement button.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "LevelSession.h"
#include "platform/ads/BannerLayout.h"
#include "platform/core/World.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

using platform::GameObject;
using platform::ads::AdPosition;
using platform::ads::AdSize;
using platform::ads::BannerBox;

namespace {

struct Shape {
  const char* name;
  float w, h;
};
constexpr Shape kShapes[] = {{"4:3", 1440, 1080},   {"4:3 small", 1024, 768}, {"3:2", 1620, 1080},
                             {"16:10", 1728, 1080}, {"16:9", 1920, 1080},     {"16:9 small", 1280, 720},
                             {"2:1", 2160, 1080},   {"19.5:9", 2340, 1080},   {"19.5:9 tall", 2532, 1170}};

struct Level {
  const char* name;
  int mode, level, scene;
};
constexpr Level kLevels[] = {{"course 1", 1, 1, 3},   {"course 7", 1, 7, 3},  {"combat 1", 2, 1, 4},
                             {"shooting 1 (first-person targets)", 3, 1, 4}, {"shooting 6", 3, 6, 4}};

bool Visible(const GameObject& o) {
  if (!o.ActiveInHierarchy()) return false;
  if (const auto* img = o.GetComponent<platform::Image>(); img && img->enabled() && img->color.w > 0.01f) return true;
  const auto* text = o.GetComponent<platform::Text>();
  return text && text->enabled() && !text->text.empty();
}

bool Overlaps(const BannerBox& b, const platform::ScreenRect& r) {
  constexpr float kSlack = 0.5f;  // a shared edge is not an overlap
  return b.Overlaps(r.x + kSlack, r.y + kSlack, r.width - 2 * kSlack, r.height - 2 * kSlack);
}

// Every visible element under `root`, except full-screen backdrops and world markers (drawn where
// the world puts them, not laid out).
void Collect(GameObject& o, const Shape& s, std::vector<std::pair<GameObject*, platform::ScreenRect>>& out) {
  if (!o.ActiveInHierarchy() || o.Name() == "overlay" || o.Tag() == "WorldMarker") return;
  if (const auto* rt = o.GetComponent<platform::RectTransform>(); rt && Visible(o)) {
    const platform::ScreenRect r = rt->ScreenRectOn(s.w, s.h);
    const bool backdrop = r.width >= s.w - 1 && r.height >= s.h - 1;
    if (!backdrop) out.emplace_back(&o, r);
  }
  for (const platform::ObjectRef& c : o.transform().Children())
    if (GameObject* k = c.Get()) Collect(*k, s, out);
}

std::string Where(const GameObject& o, const platform::ScreenRect& r) {
  return "\"" + o.Name() + "\" at (" + std::to_string(int(r.x)) + ", " + std::to_string(int(r.y)) + ") size " +
         std::to_string(int(r.width)) + " x " + std::to_string(int(r.height));
}

class HudLayout : public ::testing::TestWithParam<Level> {};

TEST_P(HudLayout, KeepsClearOfTheBannersOnEveryScreenShape) {
  const Level& level = GetParam();
  testing_support::LevelSession play(level.mode, level.level);
  ASSERT_TRUE(play.Started());
  ASSERT_EQ(play.world().ActiveSceneIndex(), level.scene);
  GameObject* hud = play.Hud();
  ASSERT_NE(hud, nullptr);
  auto find = [&](const std::string& id) { return testing_support::LevelSession::Find(hud, id); };
  {
    for (const Shape& s : kShapes) {
      SCOPED_TRACE(std::string(level.name) + " on " + s.name);
      // Playing: the top banner shows.
      const BannerBox top = platform::ads::BannerBoxOn(AdSize::Banner(), AdPosition::Top, s.w, s.h);
      std::vector<std::pair<GameObject*, platform::ScreenRect>> shown;
      Collect(*hud, s, shown);
      EXPECT_GT(shown.size(), 3u);
      bool clock = false;
      for (const auto& [o, r] : shown) {
        clock = clock || o->Name() == "clock";
        EXPECT_FALSE(Overlaps(top, r)) << Where(*o, r) << " lies under the top banner";
      }
      EXPECT_TRUE(clock) << "the clock is shown";

      // No action button, shown or not, lies under a movement button or the stick.
      for (int a = 0; a < 8; ++a) {
        GameObject* action = find("action" + std::to_string(a));
        ASSERT_NE(action, nullptr);
        const auto ar = action->GetComponent<platform::RectTransform>()->ScreenRectOn(s.w, s.h);
        for (const char* other : {"hint0", "hint1", "hint2", "hint3", "stick", "fireButton", "weaponButton"}) {
          GameObject* o = find(other);
          if (o == nullptr || (!o->ActiveInHierarchy() && other[0] != 'h')) continue;
          const auto r = o->GetComponent<platform::RectTransform>()->ScreenRectOn(s.w, s.h);
          const BannerBox box{ar.x, ar.y, ar.width, ar.height};
          EXPECT_FALSE(Overlaps(box, r)) << Where(*action, ar) << " lies under " << Where(*o, r);
        }
      }

      // Each panel shows with the medium rectangle in the top-right corner.
      const BannerBox medium = platform::ads::BannerBoxOn(AdSize::MediumRectangle(), AdPosition::TopRight, s.w, s.h);
      for (const char* panelName : {"pause", "fail", "success", "settings"}) {
        GameObject* panel = find(panelName);
        ASSERT_NE(panel, nullptr) << panelName;
        const bool was = panel->ActiveSelf();
        panel->SetActive(true);
        std::vector<std::pair<GameObject*, platform::ScreenRect>> inPanel;
        Collect(*panel, s, inPanel);
        EXPECT_GT(inPanel.size(), 2u) << panelName;
        for (const auto& [o, r] : inPanel)
          EXPECT_FALSE(Overlaps(medium, r)) << Where(*o, r) << " of the " << panelName << " panel lies under the medium rectangle";
        panel->SetActive(was);
      }
    }
  }
}

std::string LevelName(const ::testing::TestParamInfo<Level>& info) {
  static const char* const kModes[] = {"course", "combat", "shooting"};
  return std::string(kModes[info.param.mode - 1]) + std::to_string(info.param.level);
}

INSTANTIATE_TEST_SUITE_P(Levels, HudLayout, ::testing::ValuesIn(kLevels), LevelName);

}  // namespace
