#pragma once
// The game as the player gets it, headless, with one level of a mode opened and loaded: for tests that
// look at whole scenes (layout, bindings) rather than one component.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/runtime/GameRuntime.h"
#include "platform/core/World.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/Canvas.h"

namespace testing_support {

class LevelSession {
 public:
  /// Starts the game on a fresh store and loads `level` of `mode` (1 course, 2 combat, 3 shooting).
  LevelSession(int mode, int level) {
    game::RuntimeOptions options;
    options.headless = true;
    options.memoryStore = true;
    options.ads = "manual";
    options.audio = game::RuntimeOptions::Audio::Silent;
    session_ = std::make_unique<game::GameRuntime>(options);
    std::vector<std::string> errors;
    started_ = session_->Start(errors);
    if (!started_) return;
    const char* lockKeys[] = {"LevelLock", "LevelLock2", "LevelLock3"};
    const char* levelKeys[] = {"CurrentLevel", "CCurrentLevel", "SCurrentLevel"};
    platform::PlayerPrefs::SetInt("Consent", 1);
    platform::PlayerPrefs::SetInt("Mode", mode);
    platform::PlayerPrefs::SetInt(lockKeys[mode - 1], 10);
    platform::PlayerPrefs::SetInt(levelKeys[mode - 1], level);
    Frames(1);
    session_->world().LoadScene(mode == 1 ? 3 : 4);
    Frames(5);
  }
  ~LevelSession() { session_.reset(); }

  bool Started() const { return started_; }
  game::GameRuntime& session() { return *session_; }
  platform::World& world() { return session_->world(); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) session_->Frame(1.0 / 60);
  }

  /// The play HUD's canvas ("hud").
  platform::GameObject* Hud() {
    std::vector<platform::GameObject*> roots;
    world().RootObjects(roots);
    for (platform::GameObject* r : roots)
      if (r->GetComponent<platform::Canvas>() != nullptr && r->Name() == "hud") return r;
    return nullptr;
  }
  /// The object named `name` anywhere under `root` (active or not), or nullptr.
  static platform::GameObject* Find(platform::GameObject* root, const std::string& name) {
    if (root == nullptr) return nullptr;
    std::vector<platform::GameObject*> stack{root};
    while (!stack.empty()) {
      platform::GameObject* o = stack.back();
      stack.pop_back();
      if (o->Name() == name) return o;
      for (const platform::ObjectRef& c : o->transform().Children())
        if (platform::GameObject* k = c.Get()) stack.push_back(k);
    }
    return nullptr;
  }

 private:
  std::unique_ptr<game::GameRuntime> session_;
  bool started_ = false;
};

}  // namespace testing_support
