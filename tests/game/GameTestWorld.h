#pragma once
// A test world for the game's components: the game's types registered with their statics reset, a
// progress store in memory, both simulated ad networks in manual mode (their callbacks reach the
// running facade as they do in the game), the analytics service cleared and, on request, the silent
// audio device. Everything is unset again when the world goes.
#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "TestWorld.h"
#include "game/GameTypes.h"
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
// Runs before the world is made: a fresh run of the app as far as the game's statics go.
struct GameTypesReady {
  GameTypesReady() {
    game::RegisterGameTypes(platform::TypeRegistry::Global());
    platform::TypeRegistry::Global().ResetAllStatics();
  }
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

class GameTestWorld : private detail::GameTypesReady, public TestWorld {
 public:
  GameTestWorld() {
    platform::PlayerPrefs::SetStore(&store_);
    platform::Analytics::Reset();
    primary_.SetManual(true);
    fallback_.SetManual(true);
    fallback_.AddListener(&listener_);
    platform::ads::AdNetworks::Set(&primary_, &fallback_);
    // Scenes may name the game's clips.
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(ARMY_SOURCE_DIR "/content/sounds", ec))
      content().AddClipName(entry.path().stem().string());
    world().AddFrameHook([this](double real) {
      primary_.Update(real);
      fallback_.Update(real);
      if (audio_) audio_->Update(real);
    });
  }
  ~GameTestWorld() {
    // The world (in the base) goes last: its components must find no service that is already gone.
    fallback_.RemoveListener(&listener_);
    platform::ads::AdNetworks::Set(nullptr, nullptr);
    platform::Audio::SetDevice(nullptr);
    platform::PlayerPrefs::SetStore(nullptr);
    platform::Analytics::Reset();
  }

  /// Opens the silent audio device on the game's sounds (or `soundsDir`) and makes it the run's device.
  platform::AudioDevice& OpenSilentAudio(const std::string& soundsDir = ARMY_SOURCE_DIR "/content/sounds") {
    platform::Audio::SetDevice(nullptr);
    audio_ = platform::AudioDevice::Open(soundsDir, true);
    platform::Audio::SetDevice(audio_.get());
    return *audio_;
  }

  platform::MemoryProgressStore& store() { return store_; }
  platform::ads::SimulatedPrimaryAdNetwork& primary() { return primary_; }
  platform::ads::SimulatedFallbackAdNetwork& fallback() { return fallback_; }
  platform::AudioDevice* audio() { return audio_.get(); }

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

 private:
  platform::MemoryProgressStore store_;
  platform::ads::SimulatedPrimaryAdNetwork primary_;
  platform::ads::SimulatedFallbackAdNetwork fallback_;
  game::FallbackListenerBridge listener_;  // as the game session routes them
  std::unique_ptr<platform::AudioDevice> audio_;
};

}  // namespace testing_support
