// The menu and selection screens as drawn: the menu's soldiers stand on something, and a closed
// level's "LOCKED" reads beside its dimmed number, not over it.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/runtime/GameRuntime.h"
#include "platform/presentation/MeshRenderer.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace {

using platform::GameObject;

class Screens : public ::testing::Test {
 protected:
  // Starts a fresh headless game on an in-memory store and brings it to the given scene. Consent
  // is set before the first frame. An ASSERT failing in here leaves only this method, not the test
  // that called it.
  void Open(int scene) {
    game::RuntimeOptions options;
    options.headless = true;
    options.memoryStore = true;
    options.ads = "manual";
    options.audio = game::RuntimeOptions::Audio::None;
    runtime = std::make_unique<game::GameRuntime>(options);
    std::vector<std::string> errors;
    ASSERT_TRUE(runtime->Start(errors));
    platform::PlayerPrefs::SetInt("Consent", 1);
    runtime->Frame(1.0 / 60);
    runtime->world().LoadScene(scene);
    for (int i = 0; i < 3; ++i) runtime->Frame(1.0 / 60);
    // Makes sure the game is still on the requested scene after those frames and has not moved on
    // to another.
    ASSERT_EQ(runtime->world().ActiveSceneIndex(), scene);
  }
  // Walks the scene with an explicit stack, so parents come before their children. It does not
  // test whether an object is active; callers that care must filter.
  void All(std::vector<GameObject*>& out) {
    std::vector<GameObject*> stack;
    runtime->world().RootObjects(stack);
    while (!stack.empty()) {
      GameObject* o = stack.back();
      stack.pop_back();
      out.push_back(o);
      for (const platform::ObjectRef& c : o->transform().Children())
        if (GameObject* k = c.Get()) stack.push_back(k);
    }
  }
  // Held by the fixture so that the object pointers gathered by All stay usable after Open
  // returns.
  std::unique_ptr<game::GameRuntime> runtime;
};

TEST_F(Screens, MenuSoldiersStandOnTheGroundOrOnABoxUnderThem) {
  Open(1);
  std::vector<GameObject*> all;
  All(all);
  int soldiers = 0;
  for (GameObject* s : all) {
    const std::string& name = s->Name();
    // Only root objects count as soldiers; a child of the same name is skipped.
    if (name != "Soldier" || s->transform().Parent() != nullptr) continue;
    ++soldiers;
    const platform::Vec3 feet = s->transform().Position();
    // Starts with the distance to the ground, which each box below the feet can then only reduce.
    float best = std::fabs(feet.y);  // the ground is at 0
    for (GameObject* o : all) {
      const auto* mesh = o->GetComponent<platform::MeshRenderer>();
      // Boxes parented directly to the soldier are left out, or a part of its own body could pass
      // for the floor.
      if (mesh == nullptr || mesh->mesh != "Box" || o->transform().Parent() == s) continue;
      // A box reaches half its scale from its centre. One scaled 1 high and centred at y 0.5 has
      // its top at 1, so feet at 1 give a distance of 0.
      const platform::Vec3 c = o->transform().Position(), half = o->transform().LocalScale() * 0.5f;
      if (std::fabs(feet.x - c.x) <= half.x && std::fabs(feet.z - c.z) <= half.z)
        best = std::min(best, std::fabs(feet.y - (c.y + half.y)));
    }
    EXPECT_LT(best, 0.05f) << name << " floats " << best << " m above what is under it";
  }
  // Without this the test would pass on a menu with no soldiers at all.
  EXPECT_GE(soldiers, 1);
}

TEST_F(Screens, LockedReadsBelowTheLevelNumber) {
  platform::PlayerPrefs::SetInt("LevelLock", 1);
  Open(2);
  std::vector<GameObject*> all;
  All(all);
  int locked = 0;
  for (GameObject* icon : all) {
    const auto* text = icon->GetComponent<platform::Text>();
    if (text == nullptr || text->text != "LOCKED" || !icon->ActiveInHierarchy()) continue;
    ++locked;
    // The number is the button's own label, a sibling of the lock cover.
    GameObject* button = icon->transform().Parent()->transform().Parent();
    // If several siblings carry text, the last one found is used.
    const platform::Text* number = nullptr;
    for (const platform::ObjectRef& c : button->transform().Children())
      if (GameObject* k = c.Get(); k != nullptr && k != icon->transform().Parent())
        if (const auto* t = k->GetComponent<platform::Text>()) number = t;
    ASSERT_NE(number, nullptr) << button->Name();
    // At a height of 1080 these widths are 4:3, 16:9 and 19.5:9.
    for (float w : {1440.0f, 1920.0f, 2340.0f}) {
      const auto lockRect = icon->GetComponent<platform::RectTransform>()->ScreenRectOn(w, 1080);
      const auto numberRect = number->gameObject().GetComponent<platform::RectTransform>()->ScreenRectOn(w, 1080);
      // Pixels per reference unit: the number spans its button's width.
      const float scale = numberRect.width / button->GetComponent<platform::RectTransform>()->size.x;
      // The number's glyphs fill about its font size round the middle of its box.
      const float glyphBottom = numberRect.Center().y - 0.5f * number->fontSize * scale;
      const float lockTop = lockRect.Center().y + 0.5f * text->fontSize * scale;
      // Screen y grows upwards here, so "below" means a smaller y. With scale 1.5, a size 40
      // number centred at 600 ends at 570, and a size 20 "LOCKED" must be centred at 555 or lower.
      EXPECT_LE(lockTop, glyphBottom) << button->Name() << " at " << w << " wide";
    }
  }
  // Guards against passing with no covers found: at least nine must be showing.
  EXPECT_GE(locked, 9);
}

}  // namespace
