#pragma once
// One run of the game: the services it stands on, its content and its world. The headless runner,
// the window and the tests all start the game through this.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/GameOptions.h"
#include "platform/ads/SimulatedFallbackAdNetwork.h"
#include "platform/audio/AudioDevice.h"
#include "platform/ads/SimulatedPrimaryAdNetwork.h"
#include "platform/core/ContentLibrary.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/store/ProgressStore.h"

namespace game {
class FallbackListenerBridge;
}

namespace app {


class GameSession {
 public:
  explicit GameSession(GameOptions options);
  ~GameSession();

  /// Opens the store, reads and checks the content, starts the ad networks and loads scene 0.
  /// On failure returns false with the reasons (content errors name the file and the place).
  bool Start(std::vector<std::string>& errors);
  /// Runs one frame of `realSeconds`.
  void Frame(double realSeconds);
  bool QuitRequested() const;
  /// Called after every frame (a window draws and shows it there, so that anything driving the
  /// frames, such as the autoplayer, can be watched). It may ask the game to quit.
  void SetPresenter(std::function<void()> presenter) { presenter_ = std::move(presenter); }

  platform::World& world() { return *world_; }
  platform::ContentLibrary& content() { return *content_; }
  platform::ProgressStore& store() { return *store_; }
  platform::ads::SimulatedPrimaryAdNetwork& primaryAds() { return *primary_; }
  platform::ads::SimulatedFallbackAdNetwork& fallbackAds() { return *fallback_; }
  platform::AudioDevice& audio() { return *audio_; }
  const GameOptions& options() const { return options_; }

 private:
  GameOptions options_;
  std::unique_ptr<platform::ProgressStore> store_;
  std::unique_ptr<platform::ContentLibrary> content_;
  std::unique_ptr<platform::ads::SimulatedPrimaryAdNetwork> primary_;
  std::unique_ptr<platform::ads::SimulatedFallbackAdNetwork> fallback_;
  std::unique_ptr<game::FallbackListenerBridge> bridge_;
  std::unique_ptr<platform::AudioDevice> audio_;
  std::unique_ptr<platform::World> world_;
  std::unique_ptr<platform::PhysicsSystem> physics_;
  bool startSceneDone_ = false;
  std::function<void()> presenter_;
};

}  // namespace app
