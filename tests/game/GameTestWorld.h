#pragma once
// A test world for the game's components, on the game's own runtime: the game's types registered
// with their statics reset, the game's hooks, a progress store in memory, both simulated ad networks
// in manual mode (their callbacks reach the running facade as they do in the game), the analytics
// service cleared and, on request, the silent audio device. Everything is unset again when the world
// goes.
#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "TestWorld.h"
#include "game/GameTypes.h"
#include "game/runtime/GameRuntime.h"
#include "platform/core/ContentFiles.h"
#include "game/ads/AdsManager.h"
#include "platform/ads/AdNetworks.h"
#include "platform/ads/SimulatedFallbackAdNetwork.h"
#include "platform/ads/SimulatedPrimaryAdNetwork.h"
#include "platform/analytics/Analytics.h"
#include "game/ads/FallbackListenerBridge.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSource.h"
#include "platform/store/MemoryProgressStore.h"
#include "platform/store/PlayerPrefs.h"

namespace testing_support {

namespace detail {
// Made before the test world: the game's runtime as a test wants it. Its start registers the game's
// types with their statics reset and installs the game's hooks: a fresh run of the app as far as
// the game's statics go.
struct GameRuntimeReady {
  static game::RuntimeOptions Options() {
    game::RuntimeOptions o;
    o.memoryStore = true;
    o.headless = true;
    o.ads = "manual";
    o.loadContent = false;  // each test loads the scene it needs
    o.physics = false;      // fixtures that need physics install it themselves
    o.audio = game::RuntimeOptions::Audio::None;
    return o;
  }
  GameRuntimeReady() : runtime(Options()) {
    std::vector<std::string> errors;
    const bool started = runtime.Start(errors);
    EXPECT_TRUE(started);
    for (const auto& e : errors) ADD_FAILURE() << e;
  }
  game::GameRuntime runtime;
};
}  // namespace detail

/// A progress store in memory that keeps every write, in order, as "Key=value".
class RecordingStore final : public platform::ProgressStore {
 public:
  int32_t GetInt(std::string_view key) override { return inner.GetInt(key); }
  void SetInt(std::string_view key, int32_t value) override {
    writes.push_back(std::string(key) + "=" + std::to_string(value));
    inner.SetInt(key, value);
  }
  bool HasKey(std::string_view key) override { return inner.HasKey(key); }

  platform::MemoryProgressStore inner;
  std::vector<std::string> writes;
};

class GameTestWorld : private detail::GameRuntimeReady, public TestWorld {
 public:
  GameTestWorld() : TestWorld(runtime.world(), runtime.content()) {
    // Scenes may name the game's clips.
    for (const char* ext : {".wav", ".ogg"})
      for (const std::string& clip : platform::ContentManifest::BuiltIn().Stems("sounds", ext))
        content().AddClipName(clip);
  }

  /// Opens the silent audio device on the game's sounds (or `soundsDir`) and makes it the run's device.
  platform::AudioDevice& OpenSilentAudio(const std::string& soundsDir = ARMY_SOURCE_DIR "/content/sounds") {
    runtime.SetAudio(nullptr);
    runtime.SetAudio(platform::AudioDevice::Open(soundsDir, true));
    return *runtime.audioDevice();
  }

  platform::MemoryProgressStore& store() { return *runtime.memoryStore(); }
  platform::ads::SimulatedPrimaryAdNetwork& primary() { return runtime.primaryAds(); }
  platform::ads::SimulatedFallbackAdNetwork& fallback() { return runtime.fallbackAds(); }
  platform::AudioDevice* audio() { return runtime.audioDevice(); }

  /// How many log lines read exactly `line`.
  static long Count(const std::string& line) {
    const auto lines = LogLines();
    return std::count(lines.begin(), lines.end(), line);
  }
  /// The first component of type T on the object named `name`, or nullptr.
  template <class T>
  T* Get(const std::string& name) {
    platform::GameObject* o = Find(name);
    return o != nullptr ? o->GetComponent<T>() : nullptr;
  }

};

}  // namespace testing_support
