#include "game/navigation/LoadSplash.h"

#include "game/progress/GameSettings.h"
#include "game/progress/ProgressKeys.h"
#include "platform/app/Application.h"
#include "platform/core/World.h"
#include "platform/store/PlayerPrefs.h"

namespace game {

void LoadSplash::Start() {
  GameSettings::Apply();  // the player's sound, aim and overlay choices, from the first frame on
  platform::Time::SetTimeScale(1.0f);
  if (platform::PlayerPrefs::GetInt(kConsentKey) == 1) {
    MainMenu();
    return;
  }
  // Nothing loads while the player reads the consent panel.
  SetActive(loading, false);
  // Recorded as soon as the panel is first shown, so a later launch skips it even unanswered.
  platform::PlayerPrefs::SetInt(kConsentKey, 1);
}

void LoadSplash::MainMenu() {
  if (platform::GameObject* panel = consent.Get()) panel->SetActive(false);
  SetActive(loading, true);
  Invoke("NextScene", 4.0f);
}

void LoadSplash::NextScene() { platform::SceneManager::LoadScene(1); }

void LoadSplash::PrivacyPolicy() { platform::Application::OpenURL(privacyPolicyUrl); }

void LoadSplash::Describe(platform::TypeBuilder<LoadSplash>& t) {
  t.Field<&LoadSplash::consent>("consent")
      .Field<&LoadSplash::loading>("loading")
      .Field<&LoadSplash::privacyPolicyUrl>("privacyPolicyUrl")
      .Op<&LoadSplash::MainMenu>("MainMenu")
      .Op<&LoadSplash::NextScene>("NextScene")
      .Op<&LoadSplash::PrivacyPolicy>("PrivacyPolicy");
}

}  // namespace game
