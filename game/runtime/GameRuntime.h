#pragma once
// One run of the game: every process-wide service it stands on (progress store, both simulated ad
// networks and the bridge between them, audio, analytics, random seed, screen, input, the kits'
// hooks, the current world with its physics and frame hook), its content and its world. Start sets
// them all; the destructor clears them all, so that nothing outlives the run. The window, the
// headless runner, the autoplayers, the benchmarks and the test fixtures all run the game on this.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/runtime/RuntimeOptions.h"

#include "platform/ads/SimulatedFallbackAdNetwork.h"
#include "platform/ads/SimulatedPrimaryAdNetwork.h"
#include "platform/audio/AudioDevice.h"
#include "platform/core/ContentLibrary.h"
#include "platform/core/World.h"
#include "platform/render/InputEvent.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/store/MemoryProgressStore.h"
#include "platform/store/ProgressStore.h"

union SDL_Event;

namespace game {

class FallbackListenerBridge;

class GameRuntime {
 public:
  explicit GameRuntime(RuntimeOptions options);
  ~GameRuntime();
  GameRuntime(const GameRuntime&) = delete;
  GameRuntime& operator=(const GameRuntime&) = delete;

  /// Sets the services, opens the store, finds, reads and checks the content (every file the content
  /// list names must be there), starts the ad networks and loads scene 0. On failure returns false
  /// with the reasons (content errors name the file and the place).
  bool Start(std::vector<std::string>& errors);
  /// Runs one frame of `realSeconds`, then the presenter.
  void Frame(double realSeconds);
  bool QuitRequested() const;
  /// The one entry for the platform's events (the window passes each one here as it arrives; scripts
  /// make the same events). Keys reach the input state at the start of the next frame; Escape and the phone's back key act on the
  /// screen (PressBack); going to the background, minimising, hiding or losing focus pauses a level
  /// that counts (through its pause control), pauses audio and stops drawing; coming back, restoring,
  /// showing or regaining focus resumes audio and drawing, leaving the pause panel up.
  void HandleEvent(const SDL_Event& event);
  /// The back key: closes a full-screen ad first, else acts on the screen (see AppEvents.h).
  void PressBack();
  /// The app is away (background, minimised, hidden, unfocused).
  void GoToBackground();
  /// The app is in front again.
  void ComeToForeground();
  /// False while the app is away: the front end draws nothing then.
  bool ShouldDraw() const { return !inBackground_; }
  /// Hints the platform must have before the window opens: landscape only, and the phone's back key
  /// delivered to the game instead of closing the app.
  static void SetPlatformHints();
  /// Called after every frame (a window draws and shows it there, so that anything driving the
  /// frames, such as the autoplayer, can be watched). It may ask the game to quit.
  void SetPresenter(std::function<void()> presenter) { presenter_ = std::move(presenter); }
  /// Replaces the audio device (tests open the silent device on sounds of their own).
  void SetAudio(std::unique_ptr<platform::AudioDevice> device);

  platform::World& world() { return *world_; }
  platform::ContentLibrary& content() { return *content_; }
  platform::ProgressStore& store() { return *store_; }
  /// The store when the options asked for one in memory, else nullptr.
  platform::MemoryProgressStore* memoryStore() { return memory_; }
  platform::ads::SimulatedPrimaryAdNetwork& primaryAds() { return *primary_; }
  platform::ads::SimulatedFallbackAdNetwork& fallbackAds() { return *fallback_; }
  /// The audio device (the options must not have asked for none).
  platform::AudioDevice& audio() { return *audio_; }
  /// The audio device, or nullptr when there is none.
  platform::AudioDevice* audioDevice() { return audio_.get(); }
  const RuntimeOptions& options() const { return options_; }
  /// The content root in use (found at start when the options named none).
  const std::string& contentRoot() const { return contentRoot_; }

 private:
  RuntimeOptions options_;
  std::string contentRoot_;
  std::unique_ptr<platform::ProgressStore> store_;
  platform::MemoryProgressStore* memory_ = nullptr;
  std::unique_ptr<platform::ContentLibrary> content_;
  std::unique_ptr<platform::ads::SimulatedPrimaryAdNetwork> primary_;
  std::unique_ptr<platform::ads::SimulatedFallbackAdNetwork> fallback_;
  std::unique_ptr<FallbackListenerBridge> bridge_;
  std::unique_ptr<platform::AudioDevice> audio_;
  std::unique_ptr<platform::World> world_;
  std::unique_ptr<platform::PhysicsSystem> physics_;
  bool started_ = false;
  bool startSceneDone_ = false;
  bool inBackground_ = false;
  std::vector<platform::InputEvent> pendingKeys_;  // keys for the next frame's input state
  std::function<void()> presenter_;
};

}  // namespace game
