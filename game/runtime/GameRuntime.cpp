/*
 * Builds the services a game run needs, drives them frame by frame and takes them down again.
 * Start sets up store, types, content, ads, audio and world in that order, because loading the
 * first scene may already use what came before. The platform's static access points receive plain
 * pointers to objects owned here, and the destructor clears them. HandleEvent queues keys for the
 * next Frame, while back presses and background trips act at once.
 */
#include "game/runtime/GameRuntime.h"

#include <filesystem>

#include <SDL.h>

#include "game/GameTypes.h"
#include "game/ads/AdsManager.h"
#include "game/ads/FallbackListenerBridge.h"
#include "game/runtime/AppEvents.h"
#include "game/runtime/DataFolder.h"
#include "game/runtime/GameHooks.h"
#include "platform/ads/AdNetworks.h"
#include "platform/ads/SimulatedFallbackAdNetwork.h"
#include "platform/ads/SimulatedPrimaryAdNetwork.h"
#include "platform/analytics/Analytics.h"
#include "platform/app/Application.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/ContentFiles.h"
#include "platform/core/ContentLibrary.h"
#include "platform/core/Random.h"
#include "platform/core/Screen.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/kits/TouchControls.h"
#include "platform/log/Log.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/store/MemoryProgressStore.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/store/SqliteProgressStore.h"

namespace game {

GameRuntime::GameRuntime(RuntimeOptions options) : options_(std::move(options)) {}

GameRuntime::~GameRuntime() {
  // A runtime that never started has changed no global state, so there is nothing to undo, and
  // another runtime's services stay untouched.
  if (!started_) return;
  // The world goes first: its components must find every service they use still in place.
  if (fallback_ && bridge_) fallback_->RemoveListener(bridge_.get());
  // Physics was installed on this world, so it is released while the world still exists.
  physics_.reset();
  world_.reset();
  // The members these static pointers refer to are destroyed after this body ends, so the pointers
  // are cleared first and none is left dangling.
  platform::ads::AdNetworks::Set(nullptr, nullptr);
  platform::Audio::SetDevice(nullptr);
  platform::PlayerPrefs::SetStore(nullptr);
  platform::Analytics::Reset();
  platform::Input::Reset();
  platform::Screen::SetSize(1920, 1080);
  UninstallGameHooks();
}

bool GameRuntime::Start(std::vector<std::string>& errors) {
  // Set before any step can fail, so that the destructor also cleans up after a Start that
  // returned false.
  started_ = true;
  platform::Application::SetHeadless(options_.headless);
  platform::Application::ResetQuit();
  platform::Analytics::Reset();
  platform::Input::Reset();
  platform::Random::InitState(options_.seed);

  // The progress store: a damaged file is kept aside by the store itself; if no file store can be
  // made at all, play goes on with a store in memory and says so.
  if (options_.memoryStore) {
    auto memory = std::make_unique<platform::MemoryProgressStore>();
    // Ownership moves to store_ on the next line; this plain pointer stays usable for as long as
    // store_ keeps the object. The fallback store made further down does not set it.
    memory_ = memory.get();
    store_ = std::move(memory);
  } else {
    const std::string dataDir = options_.dataDir.empty() ? DefaultDataDir() : options_.dataDir;
    std::string storeError;
    std::unique_ptr<platform::SqliteProgressStore> sqlite =
        platform::SqliteProgressStore::Open(std::filesystem::path(dataDir) / "progress.db", &storeError);
    if (sqlite) {
      store_ = std::move(sqlite);
    } else {
      platform::Log::Warning("progress store could not be opened (" + storeError +
                             "); progress of this run will not be kept");
      store_ = std::make_unique<platform::MemoryProgressStore>();
    }
  }
  platform::PlayerPrefs::SetStore(store_.get());

  platform::TypeRegistry& registry = platform::TypeRegistry::Global();
  RegisterGameTypes(registry);
  InstallGameHooks();
  // Follows RegisterGameTypes, so the game's own types are in the registry when the statics are
  // reset.
  registry.ResetAllStatics();

  contentRoot_ = platform::ContentFiles::FindRoot(options_.contentDir, ARMY_CONTENT_DIR);
  if (options_.loadContent) {
    const platform::ContentManifest& manifest = platform::ContentManifest::BuiltIn();
    // Assigning replaces whatever the caller's list held; the calls further down add to it or test
    // it. A failed check stops the start before anything is loaded.
    errors = manifest.Check(contentRoot_);
    if (!errors.empty()) return false;
    content_ = platform::ContentLibrary::Load(contentRoot_, manifest, errors);
    // Validation runs only on content that loaded without errors, and needs the types registered
    // above.
    if (errors.empty()) errors = content_->Validate(registry);
    if (!errors.empty()) return false;
    if (content_->SceneCount() == 0) {
      errors.push_back(contentRoot_ + "/scenes/scenes.json: the build list holds no scenes");
      return false;
    }
  } else {
    content_ = std::make_unique<platform::ContentLibrary>();
  }

  platform::ads::SimulatedAdSettings adSettings;
  // Both networks get the run's seed, cut to 32 bits, so a run with the same seed gives them the
  // same settings.
  adSettings.seed = static_cast<std::uint32_t>(options_.seed);
  primary_ = std::make_unique<platform::ads::SimulatedPrimaryAdNetwork>(adSettings);
  fallback_ = std::make_unique<platform::ads::SimulatedFallbackAdNetwork>(adSettings);
  platform::ads::AdNetworks::Set(primary_.get(), fallback_.get());
  bridge_ = std::make_unique<FallbackListenerBridge>();
  // The network holds a plain pointer to the bridge, which is why the destructor removes the
  // listener before either is destroyed.
  fallback_->AddListener(bridge_.get());

  // Headless runs use the silent device, which keeps time and records every clip played.
  if (options_.audio != RuntimeOptions::Audio::None) {
    const bool silent = options_.headless || options_.audio == RuntimeOptions::Audio::Silent;
    audio_ = platform::AudioDevice::Open(contentRoot_ + "/sounds", silent);
  }
  // With audio set to None the device is null here, and the later uses of audio_ check for that.
  platform::Audio::SetDevice(audio_.get());

  world_ = std::make_unique<platform::World>(registry);
  world_->MakeCurrent();
  world_->SetContent(content_.get());
  if (options_.physics) physics_ = platform::PhysicsSystem::Install(*world_);
  platform::Screen::SetSize(options_.screenWidth, options_.screenHeight);
  // The hook captures this runtime and uses its members. That holds because the destructor resets
  // the world, and the hook with it, before those members go.
  world_->AddFrameHook([this](double real) {
    platform::TouchControls::BeginFrame();
    primary_->Update(real);
    fallback_->Update(real);
    if (audio_) audio_->Update(real);
  });
  if (options_.loadContent) {
    // Scene 0 is loaded last, once store, ads, audio and physics are in place for its components.
    if (!world_->LoadSceneNow(0)) {
      errors.push_back(content_->SceneFile(0) + ": scene 0 could not be loaded");
      return false;
    }
    // The fallback network starts itself with the game id and test mode set on the facade's object.
    if (auto* ads = world_->FindObjectOfType<AdsManager>(true))
      fallback_->Initialize(ads->quarnAdsKeys.gameID, ads->quarnAdsKeys.testMode);
  }
  if (options_.ads == "manual") {
    primary_->SetManual(true);
    fallback_->SetManual(true);
  }
  return true;
}

// Runs one frame in a fixed order: queued keys, world, clearing of input edges, a one-time jump to
// the start scene, then the presenter. Clearing the edges before the world has run would lose the
// key presses just delivered.
void GameRuntime::Frame(double realSeconds) {
  // Keys that arrived since the last frame belong to this one, whenever the front end starts its
  // input frame.
  for (const platform::InputEvent& key : pendingKeys_) platform::Input::OnEvent(key);
  pendingKeys_.clear();
  world_->Frame(realSeconds);
  // The key and pointer edges of a frame last that frame; what arrives next belongs to the next one.
  platform::Input::BeginFrame();
  // The jump comes after the first world frame, so scene 0 has run once before it is replaced. The
  // flag is set before loading, so a load that fails is not tried again; a negative startScene
  // means no jump.
  if (!startSceneDone_ && options_.startScene >= 0) {
    startSceneDone_ = true;
    world_->LoadSceneNow(options_.startScene);
  }
  if (presenter_) presenter_();
}

bool GameRuntime::QuitRequested() const { return platform::Application::IsQuitRequested(); }

void GameRuntime::HandleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      platform::Application::Quit();
      return;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // Auto-repeat is dropped, so holding the back key acts once and not on every repeat.
      if (event.key.repeat != 0) return;
      platform::InputEvent key;
      key.kind = event.type == SDL_KEYDOWN ? platform::InputEvent::Kind::KeyDown : platform::InputEvent::Kind::KeyUp;
      key.key = event.key.keysym.sym;
      pendingKeys_.push_back(key);
      // The back key is both queued as ordinary input and acted on immediately, without waiting
      // for the next frame.
      if (event.type == SDL_KEYDOWN && (key.key == SDLK_ESCAPE || key.key == SDLK_AC_BACK)) PressBack();
      return;
    }
    case SDL_APP_WILLENTERBACKGROUND:
    case SDL_APP_DIDENTERBACKGROUND:
      GoToBackground();
      return;
    case SDL_APP_WILLENTERFOREGROUND:
    case SDL_APP_DIDENTERFOREGROUND:
      ComeToForeground();
      return;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
          GoToBackground();
          return;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
          ComeToForeground();
          return;
        default:
          return;
      }
    default:
      return;
  }
}

void GameRuntime::PressBack() {
  if (!world_) return;
  // A full-screen ad sits over every screen: the key closes it, as a phone's ad does, and nothing else.
  if (primary_ && primary_->ShowingFullscreen()) {
    primary_->CloseShowingFullscreen();
    return;
  }
  if (fallback_ && fallback_->ShowingPlacement()) {
    fallback_->CloseShowing();
    return;
  }
  game::PressBack(*world_);
}

void GameRuntime::GoToBackground() {
  // Without a world the trip is not recorded either, so the matching return does nothing.
  if (!world_) return;
  // The several events of one trip away (background, minimised, focus lost) pause once.
  if (inBackground_) return;
  inBackground_ = true;
  PauseRunningLevel(*world_);
  if (audio_) audio_->SetPaused(true);
  platform::Log::Info("app in the background: audio paused, drawing stopped");
}

// Undoes the audio pause only. A level paused on the way out stays paused until the player resumes
// it. Focus events that follow no recorded trip, such as the first one at start-up, are ignored.
void GameRuntime::ComeToForeground() {
  if (!inBackground_) return;
  inBackground_ = false;
  if (audio_) audio_->SetPaused(false);
  platform::Log::Info("app in the foreground: audio and drawing resumed");
}

void GameRuntime::SetPlatformHints() {
  SDL_SetHint(SDL_HINT_ORIENTATIONS, "LandscapeLeft LandscapeRight");
  // With this hint Android hands the back button to the game as SDLK_AC_BACK, which HandleEvent
  // expects; otherwise the system would act on it itself.
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
}

void GameRuntime::SetAudio(std::unique_ptr<platform::AudioDevice> device) {
  // The static pointer is cleared first because the assignment below destroys the old device, and
  // it must not refer to it meanwhile.
  platform::Audio::SetDevice(nullptr);
  audio_ = std::move(device);
  platform::Audio::SetDevice(audio_.get());
}

}  // namespace game
