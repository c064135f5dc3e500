/*
 * Drives the selection screen from values kept in PlayerPrefs. Start fills in missing progress
 * keys, scrolls to the stored mode and passes it to SelectModes, which stores the mode before
 * Unlocked reads it back to set the buttons. SelectLevel then stores the level under the mode's
 * own key and loads that mode's scene.
 */
#include "game/navigation/LevelController.h"

#include "game/ads/AdsManager.h"
#include "game/progress/ProgressKeys.h"
#include "platform/core/World.h"
#include "platform/store/PlayerPrefs.h"

namespace game {

using platform::PlayerPrefs;


void InitialiseProgressKeys() {
  // A stored 0 counts as not set yet, so existing progress is never overwritten here.
  if (PlayerPrefs::GetInt(kModeKey) == 0) PlayerPrefs::SetInt(kModeKey, 1);
  if (PlayerPrefs::GetInt("LevelLock") == 0) {
    PlayerPrefs::SetInt("LevelLock", 1);
  } else if (PlayerPrefs::GetInt("LevelLock") == 10 && PlayerPrefs::GetInt("LevelLock2") == 0) {
    PlayerPrefs::SetInt("LevelLock2", 1);
  }
  if (PlayerPrefs::GetInt("LevelLock2") == 10 && PlayerPrefs::GetInt("LevelLock3") == 0)
    PlayerPrefs::SetInt("LevelLock3", 1);
}

void LevelController::Start() {
  platform::Time::SetTimeScale(1.0f);
  InitialiseProgressKeys();
  const int mode = PlayerPrefs::GetInt(kModeKey);
  if (FindMode(mode) != nullptr) {
    // Modes count from 1 and the offsets from 0: mode 2 scrolls the list to y[1]. A mode without
    // an entry leaves the list where it is.
    const auto index = static_cast<std::size_t>(mode - 1);
    if (platform::RectTransform* content = modesContent.Get(); content != nullptr && index < y.size()) {
      platform::Transform& t = content->transform();
      t.SetLocalPosition(platform::Vec3{t.LocalPosition().x, y[index], 0.0f});
    }
  }
  SelectModes(mode);
  if (AdsManager* ads = AdsManager::Request()) ads->ShowBannerEvent();
}

void LevelController::SelectModes(int n) {
  PlayerPrefs::SetInt(kModeKey, n);
  for (std::size_t i = 0; i < modesGlow.size(); ++i) {
    // Entry i belongs to mode i + 1, so n = 2 switches on index 1 and switches the others off.
    const bool chosen = static_cast<int>(i) + 1 == n;
    SetActive(modesGlow[i], chosen);
    if (i < levelsScroll.size()) SetActive(levelsScroll[i], chosen);
  }
  Unlocked();
}

void LevelController::Unlocked() {
  const ModeInfo* mode = FindMode(PlayerPrefs::GetInt(kModeKey));
  if (mode == nullptr) return;
  const auto& buttons = mode->mode == 1 ? levelsBt1 : mode->mode == 2 ? levelsBt2 : levelsBt3;
  const auto& locks = mode->mode == 1 ? locks1 : mode->mode == 2 ? locks2 : locks3;
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    // The lock value is the number of open levels: 3 opens indices 0 to 2, which are levels 1 to
    // 3. The comparison is signed, so a negative value opens none.
    const bool open = static_cast<long long>(i) < PlayerPrefs::GetInt(mode->lockKey);
    if (platform::Button* b = buttons[i].Get()) b->SetInteractable(open);
    if (i < locks.size()) SetActive(locks[i], !open);
  }
}

void LevelController::SelectLevel(int n) {
  SetActive(loadingPanel, true);
  if (const ModeInfo* mode = FindMode(PlayerPrefs::GetInt(kModeKey))) {
    // Stored before the load because UIController::Awake reads the level in the new scene.
    PlayerPrefs::SetInt(mode->currentLevelKey, n);
    platform::SceneManager::LoadScene(mode->gameplayScene);
  }
  if (AdsManager* ads = AdsManager::Request()) ads->ShowMediumBannerEvent();
}

void LevelController::BackButton() { platform::SceneManager::LoadScene(1); }

void LevelController::Describe(platform::TypeBuilder<LevelController>& t) {
  t.Field<&LevelController::loadingPanel>("loadingPanel")
      .Field<&LevelController::levelsBt1>("levelsBt1")
      .Field<&LevelController::levelsBt2>("levelsBt2")
      .Field<&LevelController::levelsBt3>("levelsBt3")
      .Field<&LevelController::modesGlow>("modesGlow")
      .Field<&LevelController::levelsScroll>("levelsScroll")
      .Field<&LevelController::locks1>("locks1")
      .Field<&LevelController::locks2>("locks2")
      .Field<&LevelController::locks3>("locks3")
      .Field<&LevelController::modesContent>("modesContent")
      .Field<&LevelController::y>("y")
      .Op<&LevelController::SelectModes>("SelectModes")
      .Op<&LevelController::Unlocked>("Unlocked")
      .Op<&LevelController::SelectLevel>("SelectLevel")
      .Op<&LevelController::BackButton>("BackButton");
}

}  // namespace game
