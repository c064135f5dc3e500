#pragma once
// A flat ground with the third-person character standing on it, run the way the app runs it: the
// touch controls start each frame, physics steps at the engine's fixed step. Scripts drive the stick
// and buttons. Optional extra objects go into the scene after the ground and the character.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TestWorld.h"
#include "platform/kits/KitTypes.h"
#include "platform/kits/ThirdPersonCharacter.h"
#include "platform/kits/ThirdPersonHealth.h"
#include "platform/kits/ThirdPersonHooks.h"
#include "platform/kits/TouchControls.h"
#include "platform/physics/PhysicsComponentTypes.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/ui/UiTypes.h"

namespace platform::testing_kits {

// The player's feet at the origin, facing +Z; a 40 m ground whose top is at y = 0; a prompt label.
inline std::string CharacterScene(const std::string& extraObjects = "") {
  return R"({"objects": [
  {"id": "ground", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [40, 1, 40]}]},
  {"id": "prompt", "components": [{"type": "Text", "text": ""}]},
  {"id": "player", "name": "player", "tag": "Player", "layer": 8, "components": [
    {"type": "CapsuleCollider", "radius": 0.3, "height": 1.8, "center": [0, 0.9, 0]},
    {"type": "Rigidbody", "mass": 70, "freezeRotation": true},
    {"type": "ThirdPersonHealth"},
    {"type": "ThirdPersonCharacter", "promptLabel": "prompt"}],
   "children": [{"id": "figure", "name": "figure"}]})" +
         (extraObjects.empty() ? std::string() : ",\n" + extraObjects) + "]}";
}

/// What the prompt hook was given, frame by frame.
struct PromptRecord {
  static inline std::string text;
  static inline bool offered = false;
  static inline int calls = 0;
  static void Handler(const std::string& t, bool o) {
    text = t;
    offered = o;
    ++calls;
  }
  static void Reset() {
    text = "unset";
    offered = false;
    calls = 0;
  }
};

class CharacterTest : public ::testing::Test {
 protected:
  struct Registration {
    Registration() {
      RegisterUiTypes(TypeRegistry::Global());
      RegisterPhysicsTypes(TypeRegistry::Global());
      RegisterKitTypes(TypeRegistry::Global());
    }
  };
  Registration registration_;
  testing_support::TestWorld tw;
  std::unique_ptr<PhysicsSystem> physics;
  ThirdPersonCharacter* character = nullptr;
  ThirdPersonHealth* health = nullptr;

  void Start(const std::string& extraObjects = "") {
    TouchControls::Reset();
    PromptRecord::Reset();
    ThirdPersonHooks::InstallPromptHandler(&PromptRecord::Handler);
    ThirdPersonHooks::InstallHealthZeroHandler(nullptr);
    tw.world().AddFrameHook([](double) { TouchControls::BeginFrame(); });
    physics = PhysicsSystem::Install(tw.world());
    tw.Load(CharacterScene(extraObjects));
    GameObject* player = tw.Find("player");
    ASSERT_NE(player, nullptr);
    character = player->GetComponent<ThirdPersonCharacter>();
    health = player->GetComponent<ThirdPersonHealth>();
    tw.Seconds(0.5);  // settle on the ground
  }
  void TearDown() override {
    TouchControls::Reset();
    ThirdPersonHooks::InstallPromptHandler(nullptr);
    ThirdPersonHooks::InstallHealthZeroHandler(nullptr);
  }
  Vec3 Feet() { return character->transform().Position(); }
  void Tap(const char* button) {
    TouchControls::ScriptButton(button, TouchControls::Press::Tap);
  }
};

}  // namespace platform::testing_kits
