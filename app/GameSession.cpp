/*
 * Builds the game's services in the order in which they need one another, steps them frame by
 * frame and takes them down again. Start() sets up the store, types, content, ads, audio and world
 * and then loads scene 0; it must succeed before Frame() is called. Many services are reached
 * through process-wide facades that hold plain pointers to objects owned here, so the destructor
 * clears those facades before its members go. World::Frame() drives input, ads and audio through a
 * hook.
 */
#include "app/GameSession.h"

#include <filesystem>

#include "game/GameTypes.h"
#include "game/ads/AdsManager.h"
#include "game/ads/FallbackListenerBridge.h"
#include "game/play/KitHooks.h"
#include "platform/ads/AdNetworks.h"
#include "platform/analytics/Analytics.h"
#include "platform/app/Application.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Random.h"
#include "platform/core/Screen.h"
#include "platform/kits/TouchControls.h"
#include "platform/core/TypeRegistry.h"
#include "platform/log/Log.h"
#include "platform/store/MemoryProgressStore.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/store/SqliteProgressStore.h"

namespace app {

GameSession::GameSession(GameOptions options) : options_(std::move(options)) {}

GameSession::~GameSession() {
  // Start() may have failed before these were made, so both are tested. The listener is removed
  // while both objects still exist.
  if (fallback_ && bridge_) fallback_->RemoveListener(bridge_.get());
  // Physics was installed on the world and goes before it. The world goes while the ad, audio and
  // store facades still point to live objects, and they are cleared only afterwards.
  physics_.reset();
  world_.reset();
  platform::ads::AdNetworks::Set(nullptr, nullptr);
  platform::Audio::SetDevice(nullptr);
  platform::PlayerPrefs::SetStore(nullptr);
}

bool GameSession::Start(std::vector<std::string>& errors) {
  // This state belongs to the process, not the session, so a quit request left by an earlier
  // session must not end this one.
  platform::Application::SetHeadless(options_.headless);
  platform::Application::ResetQuit();
  platform::Analytics::Reset();
  platform::Random::InitState(options_.seed);

  // The progress store: a damaged file is kept aside by the store itself; if no file store can be
  // made at all, play goes on with a store in memory and says so.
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
  platform::PlayerPrefs::SetStore(store_.get());

  platform::TypeRegistry& registry = platform::TypeRegistry::Global();
  game::RegisterGameTypes(registry);
  game::InstallKitHooks();  // the character kit's prompt and death reach the level controller
  // Comes after the registration so that it covers the types just registered.
  registry.ResetAllStatics();

  const std::string contentDir = options_.contentDir.empty() ? std::string(ARMY_CONTENT_DIR) : options_.contentDir;
  content_ = platform::ContentLibrary::Load(contentDir, errors);
  // Validation runs only on content that loaded without errors, and needs the game types
  // registered above.
  if (errors.empty()) errors = content_->Validate(registry);
  if (!errors.empty()) return false;
  if (content_->SceneCount() == 0) {
    errors.push_back(contentDir + "/scenes/scenes.json: the build list holds no scenes");
    return false;
  }

  platform::ads::SimulatedAdSettings adSettings;
  // Only the low 32 bits reach the ad networks, so seeds 1 and 4294967297 give them the same seed.
  adSettings.seed = static_cast<std::uint32_t>(options_.seed);
  primary_ = std::make_unique<platform::ads::SimulatedPrimaryAdNetwork>(adSettings);
  fallback_ = std::make_unique<platform::ads::SimulatedFallbackAdNetwork>(adSettings);
  platform::ads::AdNetworks::Set(primary_.get(), fallback_.get());
  bridge_ = std::make_unique<game::FallbackListenerBridge>();
  fallback_->AddListener(bridge_.get());

  // Headless runs use the silent device, which keeps time and records every clip played.
  audio_ = platform::AudioDevice::Open(contentDir + "/sounds", options_.headless);
  platform::Audio::SetDevice(audio_.get());

  world_ = std::make_unique<platform::World>(registry);
  world_->MakeCurrent();
  // Content, physics and screen size are in place before scene 0 is loaded below.
  world_->SetContent(content_.get());
  physics_ = platform::PhysicsSystem::Install(*world_);
  platform::Screen::SetSize(options_.screenWidth, options_.screenHeight);
  world_->AddFrameHook([this](double real) {
    platform::TouchControls::BeginFrame();
    primary_->Update(real);
    fallback_->Update(real);
    audio_->Update(real);
  });
  if (!world_->LoadSceneNow(0)) {
    errors.push_back(content_->SceneFile(0) + ": scene 0 could not be loaded");
    return false;
  }
  // The fallback network starts itself with the game id and test mode set on the facade's object.
  if (auto* ads = world_->FindObjectOfType<game::AdsManager>(true))
    fallback_->Initialize(ads->quarnAdsKeys.gameID, ads->quarnAdsKeys.testMode);
  // Any other value leaves the networks in the mode they start in.
  if (options_.ads == "manual") {
    primary_->SetManual(true);
    fallback_->SetManual(true);
  }
  return true;
}

void GameSession::Frame(double realSeconds) {
  world_->Frame(realSeconds);
  if (!startSceneDone_ && options_.startScene >= 0) {
    // Set before the load, so the start scene is tried once only, after the first world frame. A
    // negative startScene skips this.
    startSceneDone_ = true;
    world_->LoadSceneNow(options_.startScene);
  }
  // Runs last, so what it shows includes a scene change made just above.
  if (presenter_) presenter_();
}

bool GameSession::QuitRequested() const { return platform::Application::IsQuitRequested(); }

}  // namespace app
