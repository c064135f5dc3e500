#pragma once
// Small component types for the core tests: a probe that writes every callback it receives to a
// journal, a mover with one field of each kind content files use, and types with few or no callbacks.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TestWorld.h"
#include "platform/core/Routine.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"

namespace testing_support {

using platform::Component;
using platform::GameObject;
using platform::ObjectRef;
using platform::Ref;
using platform::Routine;
using platform::TypeBuilder;
using platform::Vec3;

/// Every callback the probes received, as "Object.Callback", in order.
inline std::vector<std::string>& Journal() {
  static std::vector<std::string> lines;
  return lines;
}

inline std::size_t JournalCount(const std::string& line) {
  return static_cast<std::size_t>(std::count(Journal().begin(), Journal().end(), line));
}

/// Records every engine callback. Its fields make it destroy itself, load scene 0, or start a delayed
/// call and a routine, on the frames a test chooses.
class Probe : public Component {
 public:
  int destroyOnFrame = -1;    // Destroy(gameObject) from Update of this frame
  int loadSceneOnFrame = -1;  // SceneManager::LoadScene(0) from Update of this frame
  float pingAfter = -1.0f;    // Invoke("Ping", pingAfter) from Start when >= 0
  bool routineOnStart = false;

  void Awake() { Note("Awake"); }
  void OnEnable() { Note("OnEnable"); }
  void Start() {
    Note("Start");
    if (pingAfter >= 0.0f) Invoke("Ping", pingAfter);
    if (routineOnStart) StartCoroutine(Walk());
  }
  void FixedUpdate() { Note("FixedUpdate"); }
  void Update() {
    Note("Update");
    const auto frame = static_cast<int>(platform::Time::frameCount());
    if (frame == destroyOnFrame) platform::Destroy(&gameObject());
    if (frame == loadSceneOnFrame) platform::SceneManager::LoadScene(0);
  }
  void LateUpdate() { Note("LateUpdate"); }
  void OnGUI() { Note("OnGUI"); }
  void OnDisable() { Note("OnDisable"); }
  void OnDestroy() { Note("OnDestroy"); }
  void Ping() { Note("Ping"); }

  Routine Walk() {
    Note("routine-begin");
    co_await platform::WaitForNextFrame{};
    Note("routine-resume");
  }

  void Note(const char* what) { Journal().push_back(gameObject().Name() + "." + what); }

  static void Describe(TypeBuilder<Probe>& t) {
    t.Field<&Probe::destroyOnFrame>("destroyOnFrame")
        .Field<&Probe::loadSceneOnFrame>("loadSceneOnFrame")
        .Field<&Probe::pingAfter>("pingAfter")
        .Field<&Probe::routineOnStart>("routineOnStart")
        .Op<&Probe::Ping>("Ping");
  }
};

/// A probe of another type (its callbacks are inherited, its fields come through Base).
class Echo : public Probe {
 public:
  static void Describe(TypeBuilder<Echo>& t) { t.Base<Probe>(); }
};

/// Leaves debris behind when destroyed, as an exploding barrel does.
class Barrel : public Component {
 public:
  void OnDestroy() { gameObject().world().CreateObject("debris"); }
};

/// One field of each kind content files give: the content error cases load it.
// Destroys its object's first child at once when it is destroyed itself (as a wreck may drop a part).
class Dropper : public Component {
 public:
  void OnDestroy() {
    if (GameObject* child = gameObject().transform().Child(0)) gameObject().world().DestroyImmediate(child);
  }
  static void Describe(TypeBuilder<Dropper>&) {}
};

class Mover : public Component {
 public:
  float speed = 1.0f;
  int laps = 0;
  Vec3 direction{0.0f, 0.0f, 1.0f};
  ObjectRef target;
  Ref<Mover> follow;
  platform::TemplateRef spawn;
  std::vector<float> waypoints;

  static void Describe(TypeBuilder<Mover>& t) {
    t.Field<&Mover::speed>("speed")
        .Field<&Mover::laps>("laps")
        .Field<&Mover::direction>("direction")
        .Field<&Mover::target>("target")
        .Field<&Mover::follow>("follow")
        .Field<&Mover::spawn>("spawn")
        .Field<&Mover::waypoints>("waypoints");
  }
};

/// A type with no callbacks at all: the frame must not notice it.
/// Names a model by path, as the model renderer does.
class Figure : public Component {
 public:
  platform::ModelRef model;
  static void Describe(TypeBuilder<Figure>& t) { t.Field<&Figure::model>("model"); }
};

class Idle : public Component {
 public:
  float value = 0.0f;
  static void Describe(TypeBuilder<Idle>& t) { t.Field<&Idle::value>("value"); }
};

/// A type with one callback only.
class LateOnly : public Component {
 public:
  int lateCalls = 0;
  void LateUpdate() { ++lateCalls; }
};

/// Counts game-time work: fixed steps, a routine ticking every `tickEvery` seconds and a delayed call,
/// both begun in Awake so that their clocks start at the scene load.
class Clock : public Component {
 public:
  float tickEvery = 0.25f;
  float pingAfter = 0.75f;
  int fixedSteps = 0;
  int ticks = 0;
  int pings = 0;

  void Awake() {
    Invoke("Ping", pingAfter);
    StartCoroutine(Tick());
  }
  void FixedUpdate() { ++fixedSteps; }
  void Ping() { ++pings; }
  void Twice(int) {}
  Routine Tick() {
    while (true) {
      co_await platform::WaitForSeconds{tickEvery};
      ++ticks;
    }
  }

  static void Describe(TypeBuilder<Clock>& t) {
    t.Field<&Clock::tickEvery>("tickEvery")
        .Field<&Clock::pingAfter>("pingAfter")
        .Op<&Clock::Ping>("Ping")
        .Op<&Clock::Twice>("Twice");
  }
};

/// An operation that calls itself again with no delay: once a frame, never in a loop within one.
class Repeater : public Component {
 public:
  int calls = 0;
  void Again() {
    ++calls;
    Invoke("Again", 0.0f);
  }
  static void Describe(TypeBuilder<Repeater>& t) { t.Op<&Repeater::Again>("Again"); }
};

inline void RegisterCoreTestTypes() {
  auto& registry = platform::TypeRegistry::Global();
  registry.Register<Probe>("Probe");
  registry.Register<Mover>("Mover");
  registry.Register<Idle>("Idle");
  registry.Register<LateOnly>("LateOnly");
  registry.Register<Clock>("Clock");
  registry.Register<Repeater>("Repeater");
  registry.Register<Echo>("Echo");
  registry.Register<Barrel>("Barrel");
  registry.Register<Dropper>("Dropper");
  registry.Register<Figure>("Figure");
}

/// A test world with the core test types registered and an empty journal.
class CoreTest : public ::testing::Test {
 protected:
  struct Registration {
    Registration() {
      RegisterCoreTestTypes();
      Journal().clear();
    }
  };
  Registration registration_;
  testing_support::TestWorld tw;

  platform::World& world() { return tw.world(); }
  /// Journal lines from `from` on.
  static std::vector<std::string> JournalFrom(std::size_t from) {
    return {Journal().begin() + static_cast<std::ptrdiff_t>(std::min(from, Journal().size())), Journal().end()};
  }
};

}  // namespace testing_support
