#pragma once
// A small world for unit tests: load a scene from JSON text, run frames or seconds, look at objects
// and the log.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/ContentLibrary.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"

namespace testing_support {

class TestWorld {
 public:
  explicit TestWorld(platform::TypeRegistry& registry = platform::TypeRegistry::Global())
      : ownWorld_(std::make_unique<platform::World>(registry)), world_(*ownWorld_), content_(ownContent_) {
    world_.MakeCurrent();
    world_.SetContent(&content_);
    StartLog();
  }

  platform::World& world() { return world_; }
  platform::ContentLibrary& content() { return content_; }

  /// Loads a scene from JSON text into the world; fails the test on content errors.
  void Load(const std::string& json) {
    std::vector<std::string> errors;
    const bool ok = world_.LoadSceneFromText(json, "test-scene.json", &errors);
    for (const auto& e : errors) ADD_FAILURE() << e;
    ASSERT_TRUE(ok);
  }
  /// Loads and returns the errors instead of failing.
  std::vector<std::string> LoadErrors(const std::string& json) {
    std::vector<std::string> errors;
    world_.LoadSceneFromText(json, "test-scene.json", &errors);
    return errors;
  }
  void Frames(int n, double dt = 1.0 / 60.0) {
    for (int i = 0; i < n; ++i) world_.Frame(dt);
  }
  /// Runs whole frames until `seconds` of real time have passed.
  void Seconds(double seconds, double dt = 1.0 / 60.0) {
    const int n = static_cast<int>(seconds / dt + 0.999999);
    Frames(n, dt);
  }
  platform::GameObject* Find(const std::string& name) {
    std::vector<platform::GameObject*> roots;
    world_.RootObjects(roots);
    for (auto* r : roots)
      if (auto* o = FindIn(r, name)) return o;
    return nullptr;
  }
  /// The log lines written since the world was made, in order.
  static std::vector<std::string> LogLines() {
    std::vector<std::string> out;
    for (const auto& e : platform::Log::Recorded()) out.push_back(e.text);
    return out;
  }
  static bool Logged(const std::string& line) {
    for (const auto& e : platform::Log::Recorded())
      if (e.text == line) return true;
    return false;
  }

 protected:
  /// A test world over a world someone else owns and has made current (the game runtime's).
  TestWorld(platform::World& world, platform::ContentLibrary& content) : world_(world), content_(content) { StartLog(); }

 private:
  static void StartLog() {
    platform::Log::SetRecording(true);
    platform::Log::ClearRecorded();
  }
  static platform::GameObject* FindIn(platform::GameObject* o, const std::string& name) {
    if (o->Name() == name) return o;
    for (const auto& c : o->transform().Children())
      if (auto* g = c.Get())
        if (auto* f = FindIn(g, name)) return f;
    return nullptr;
  }

  platform::ContentLibrary ownContent_;
  std::unique_ptr<platform::World> ownWorld_;
  platform::World& world_;
  platform::ContentLibrary& content_;
};

}  // namespace testing_support
