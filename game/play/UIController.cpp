/*
 * Runs a level from scene load to result. Awake picks the level and its time limit from
 * PlayerPrefs, Update drives the step sounds, the countdown and the pulsing buttons, and LevelFail
 * or LevelComplete stops the clock and shows the outcome. The clock runs only while both timecheck
 * and timestop are true: a result clears the first, a pause the second. Prompts arrive through
 * static fields that other code fills, such as the handler in KitHooks, and Update reads them on
 * every frame.
 */
#include "game/play/UIController.h"

#include <cmath>
#include <cstdio>

#include <fmt/format.h>

#include "game/ads/AdsManager.h"
#include "game/analytics/CustomAnalytics.h"
#include "game/play/ArmyGlobal.h"
#include "game/progress/LevelRecords.h"
#include "game/progress/ProgressKeys.h"
#include "platform/core/World.h"
#include "platform/kits/Joystick.h"
#include "platform/log/Log.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/Text.h"

namespace game {

using platform::Log;
using platform::PlayerPrefs;

platform::Ref<UIController> UIController::instance;
bool UIController::timecheck = false;
// True lets the clock run, whatever the name suggests; the pause button clears it and the resume
// button sets it again.
bool UIController::timestop = false;
std::string UIController::buttonToShow;
bool UIController::buttonToShowcheck = false;
std::string UIController::simpleShowButton;

namespace {
// A text's position here is the index of its button in actionButtons, so the two orders must
// agree. Texts are compared exactly, including upper and lower case.
constexpr const char* kPromptTexts[] = {"Climb Up",        "Step Up",          "JumpOver", "Climb up Ladder",
                                        "Climb down Ladder", "AutoCrouch", "Weapon",   "Climb up Rope"};
// Positions match simpleActionButton in the same way.
constexpr const char* kHintNames[] = {"Sprint", "Jump", "Crouch", "Roll"};

std::string FormatNumber(float v) {
  // The shortest text that reads back as the same number ("1", "0.5").
  // fmt's "{}" is the shortest round trip too, and it builds where the library lacks to_chars for floats.
  return fmt::format("{}", v);
}

AdsManager* Ads() { return AdsManager::Request(); }
}  // namespace

void UIController::ResetStatics() {
  instance = {};
  timecheck = false;
  timestop = false;
  buttonToShow.clear();
  buttonToShowcheck = false;
  simpleShowButton.clear();
}

// 59.5 gives "60 Sec". Anything that rounds to zero, such as 0.4 or -0.2, gives " Sec" with no
// digit, as do infinity and NaN.
std::string UIController::FormatClock(float seconds) {
  if (!std::isfinite(seconds)) return " Sec";
  const double rounded = std::round(static_cast<double>(seconds));  // halves away from zero
  if (rounded == 0.0) return " Sec";
  // Printed from the double: a limit set in the scene may be any float, far past what an integer holds.
  char digits[64];
  // The largest float has 39 digits before the point, so with a sign and the terminator it still
  // fits in 64 characters.
  std::snprintf(digits, sizeof digits, "%.0f", rounded);
  return std::string(digits) + " Sec";
}

void UIController::Awake() {
  instance = platform::Ref<UIController>(this);
  ArmyGlobal::cursorLock = true;
  buttonToShow.clear();
  simpleShowButton.clear();
  timecheck = true;
  timestop = true;
  for (const auto& b : actionButtons) SetActive(b, false);

  // This one source plays the steps, breaths, button clicks and action sounds, so each new sound
  // replaces the one before it.
  auto* source = gameObject().AddComponent<platform::AudioSource>();
  source->playOnAwake = false;
  audioSource = platform::Ref<platform::AudioSource>(source);

  const int mode = PlayerPrefs::GetInt(kModeKey);
  if (const ModeInfo* info = FindMode(mode)) {
    int level = PlayerPrefs::GetInt(info->currentLevelKey);
    // A stored 0 is played as level 1, and a value above the range as the last level. Only the
    // local copy is corrected; the stored key keeps its value.
    if (level < 1 || level > kLevelsPerMode) {
      const int nearest = level < 1 ? 1 : kLevelsPerMode;
      Log::Warning(std::string("UIController: \"") + info->currentLevelKey + "\" holds " + std::to_string(level) +
                   ", outside 1 to 10; playing level " + std::to_string(nearest));
      level = nearest;
    }
    const auto& table = mode == 1 ? TimeArray : mode == 2 ? TimeArray2 : TimeArray3;
    const auto index = static_cast<std::size_t>(level - 1);
    // Level 1 uses entry 0. If the table is too short, minMax keeps the limit it already had.
    if (index < table.size()) minMax = table[index];
    else Log::Warning("UIController: the time table has no limit for level " + std::to_string(level) + "; keeping " + FormatNumber(minMax) + " s");
    // tempLevel is the number reported to analytics, while playedLevel_ stays the level within its
    // mode, as the records need it.
    tempLevel = level + info->analyticsOffset;
    playedMode_ = mode;
    playedLevel_ = level;
  }
  CustomAnalytics::LevelStarted(tempLevel);
}

void UIController::Start() {
  platform::Time::SetTimeScale(1.0f);
  Log::Info("Time Scale: " + FormatNumber(platform::Time::timeScale()));
  StartGameAfterText();
  // cur is the resting scale and to the peak of the button pulse. Setting them here replaces any
  // scene values, and the limits 1.01 and 1.29 in Pulse depend on these two numbers.
  cur = platform::Vec3{1.0f};
  to = platform::Vec3{1.3f};
  if (AdsManager* ads = Ads()) ads->ShowBannerEvent();
}

void UIController::StartGameAfterText() { Log::Info(FormatNumber(platform::Time::timeScale())); }

void UIController::Update() {
  // Footsteps while the stick is dragged, each step followed by a breath once it has ended; a step
  // that cannot sound (no clip) is breathed at once.
  if (platform::AudioSource* source = audioSource.Get()) {
    if (!platform::Joystick::playWalkingSoundCheck) {
      // Forgetting the last step makes the next drag begin with a footstep and not a breath.
      stepSounded_ = false;
    } else if (!source->IsPlaying()) {
      if (!stepSounded_) {
        source->SetClip("foot");
        source->Play();
        // Without a playable clip this stays false, and the check below plays the breath in the
        // same frame.
        stepSounded_ = source->IsPlaying();
      } else {
        // The step has ended: clearing the flag lets the breath start below, and once that ends
        // the next pass plays a step again.
        stepSounded_ = false;
      }
      if (!source->IsPlaying()) {
        source->SetClip("breath");
        source->Play();
      }
    }
  }

  // The clock counts from the scene's load; the time-out test uses the previous frame's value.
  if (timecheck && timestop) {
    // With a limit of 60, a frame at 60.2 s sets totalTime to about -0.2 and shows " Sec"; the
    // next frame takes the other branch and fails the level.
    if (totalTime > 0.0f) {
      // Written on every frame while the clock runs, so a time scale of 0 set elsewhere lasts only
      // if timecheck or timestop is cleared too. LevelComplete clears timecheck, which lets the
      // finish line's freeze hold.
      platform::Time::SetTimeScale(1.0f);
      // Worked out afresh from the time since loading, so frame errors do not add up.
      totalTime = minMax - static_cast<float>(platform::Time::timeSinceLevelLoad());
      SetClockText(FormatClock(totalTime));
    } else {
      totalTime = 0.0f;
      SetClockText("0 Sec");
      LevelFail();
      timecheck = false;
    }
  }

  int hint = -1;
  for (int i = 0; i < 4; ++i)
    if (simpleShowButton == kHintNames[i]) {
      hint = i;
      break;
    }
  if (hint >= 0) {
    lerpSimpleButtonScale(hint);
  } else {
    // With no hint named, the buttons go straight back to the resting scale. They are not hidden,
    // unlike the action buttons below.
    for (const auto& b : simpleActionButton)
      if (platform::GameObject* o = b.Get()) o->transform().SetLocalScale(cur);
  }

  int prompt = -1;
  if (buttonToShowcheck)
    for (int i = 0; i < 8; ++i)
      if (buttonToShow == kPromptTexts[i]) {
        prompt = i;
        break;
      }
  // A text that matches nothing, a prompt not on offer or a list without that index all lead to
  // hiding every action button.
  if (prompt >= 0 && static_cast<std::size_t>(prompt) < actionButtons.size()) {
    SetActive(actionButtons[static_cast<std::size_t>(prompt)], true);
    lerpButtonScale(prompt);
  } else {
    for (const auto& b : actionButtons) SetActive(b, false);
  }
}

namespace {
void SetLabelText(const platform::ObjectRef& object, const std::string& text) {
  if (platform::GameObject* o = object.Get())
    if (auto* label = o->GetComponentInChildren<platform::Text>(true)) label->text = text;
}
}  // namespace

void UIController::SetClockText(const std::string& text) { SetLabelText(timeText, text); }

// Moves one button a step along its grow-and-shrink cycle. `shrinking` belongs to the caller and
// is shared by the whole list, so the direction carries over when another button of that list
// takes its turn.
void UIController::Pulse(std::vector<platform::ObjectRef>& buttons, int pos, bool& shrinking) {
  if (pos < 0 || static_cast<std::size_t>(pos) >= buttons.size()) return;
  platform::GameObject* o = buttons[static_cast<std::size_t>(pos)].Get();
  if (o == nullptr) return;
  platform::Transform& t = o->transform();
  const float step = platform::Time::deltaTime();
  if (!shrinking) {
    t.SetLocalScale(platform::MoveTowards(t.LocalScale(), to, step));
    // Turning just short of the peak avoids relying on an exact float match. At x = 1.295 the flag
    // flips and the first shrinking step follows in the same call.
    if (t.LocalScale().x > 1.29f) shrinking = true;
    else return;
  }
  t.SetLocalScale(platform::MoveTowards(t.LocalScale(), cur, step));
  if (t.LocalScale().x < 1.01f) shrinking = false;
}

void UIController::lerpButtonScale(int pos) { Pulse(actionButtons, pos, lerpcheck); }
void UIController::lerpSimpleButtonScale(int pos) { Pulse(simpleActionButton, pos, simpleLerpCheck); }

// Reached from the clock in Update and from the health handler in KitHooks. Clearing timecheck
// keeps the clock from running out afterwards and failing the level a second time.
void UIController::LevelFail() {
  SetActive(MissionFail, true);
  timecheck = false;
  ShowResult(false);
  CustomAnalytics::LevelFail(tempLevel);
  if (AdsManager* ads = Ads()) {
    ads->ShowMediumBannerEvent();
    ads->ShowInterstitialAd();
  }
}

void UIController::LevelComplete() {
  if (const ModeInfo* info = FindMode(PlayerPrefs::GetInt(kModeKey))) {
    const int current = PlayerPrefs::GetInt(info->currentLevelKey);
    const int lock = PlayerPrefs::GetInt(info->lockKey);
    // Only winning the newest open level opens another: with the lock at 3, winning level 3 makes
    // it 4, while replaying level 2 changes nothing. The lock stops at 10, the value
    // InitialiseProgressKeys looks for before opening a further mode.
    if (current == lock && lock <= 9) PlayerPrefs::SetInt(info->lockKey, lock + 1);
  }
  SetActive(sucess, true);
  timecheck = false;
  ShowResult(true);
  CustomAnalytics::LevelComplete(tempLevel);
  if (AdsManager* ads = Ads()) {
    ads->ShowMediumBannerEvent();
    ads->ShowInterstitialAd();
  }
}

// The time taken is counted from the scene's load, like the clock. A loss shows only that time; a
// win also gets stars measured against minMax.
void UIController::ShowResult(bool won) {
  const auto taken = static_cast<float>(platform::Time::timeSinceLevelLoad());
  SetLabelText(won ? successTimeText : failTimeText, LevelRecords::TimeLabel(taken));
  if (!won) return;
  const int stars = LevelRecords::StarsFor(taken, minMax);
  // A playedMode_ of 0 means Awake found no known mode, so there is nothing to file the win under.
  // Recording comes before the BestTime lookup, so a new best is shown at once.
  if (playedMode_ != 0) LevelRecords::RecordWin(playedMode_, playedLevel_, taken, stars);
  SetLabelText(starsText, LevelRecords::StarsLabel(stars));
  const int best = playedMode_ != 0 ? LevelRecords::BestTime(playedMode_, playedLevel_) : 0;
  // An empty string clears the label when there is no best time.
  SetLabelText(bestTimeText, best > 0 ? "Best: " + std::to_string(best) + " s" : std::string());
}

void UIController::Click() {
  if (platform::AudioSource* source = audioSource.Get()) {
    source->clip = buttonClickClip;
    source->Play();
  }
}

void UIController::LogTimeScale() { Log::Info(FormatNumber(platform::Time::timeScale())); }

void UIController::PauseButtonPressed() {
  Click();
  // Besides halting the countdown, this stops Update from setting the time scale back to 1 on each
  // frame.
  timestop = false;
  SetActive(pauseMenuPanel, true);
  CustomAnalytics::LevelPause(tempLevel);
  if (AdsManager* ads = Ads()) {
    ads->ShowMediumBannerEvent();
    ads->ShowInterstitialAd();
  }
}

void UIController::ResumeButtonPressed() {
  Click();
  timestop = true;
  platform::Time::SetTimeScale(1.0f);
  LogTimeScale();
  SetActive(pauseMenuPanel, false);
  if (AdsManager* ads = Ads()) ads->ShowBannerEvent();
}

void UIController::RestartButtonPressed() {
  Click();
  platform::Time::SetTimeScale(1.0f);
  LogTimeScale();
  platform::SceneManager::LoadScene(platform::SceneManager::ActiveSceneIndex());
}

void UIController::HomeButtonPressed() {
  // Gives up the pointer lock on the way to another scene; the next level's Awake sets the flag
  // again.
  ArmyGlobal::cursorLock = false;
  Click();
  platform::Time::SetTimeScale(1.0f);
  LogTimeScale();
  platform::SceneManager::LoadScene(1);
}

void UIController::NestButtonPressed() {
  ArmyGlobal::cursorLock = false;
  if (const ModeInfo* info = FindMode(PlayerPrefs::GetInt(kModeKey))) {
    const int current = PlayerPrefs::GetInt(info->currentLevelKey);
    // From level 4 the key becomes 5 and the same scene reloads, where Awake picks up the new
    // number. From level 10 there is no next one, so scene 2 is loaded and the key stays as it is.
    if (current <= 9) {
      PlayerPrefs::SetInt(info->currentLevelKey, current + 1);
      platform::SceneManager::LoadScene(platform::SceneManager::ActiveSceneIndex());
    } else {
      platform::SceneManager::LoadScene(2);
    }
  }
  Click();
}

void UIController::PlaySound(const char* clip) {
  if (platform::AudioSource* source = audioSource.Get()) {
    source->SetClip(clip);
    source->Play();
  }
}

void UIController::ClimbupButtonSound() { PlaySound("climb"); }
void UIController::FootStepButtonSound() { PlaySound("foot"); }
void UIController::JumpButtonSound() { PlaySound("jump"); }
// Does nothing, yet it is registered below like the other sound handlers, so a button bound to
// that name still finds it.
void UIController::SprintButtonSound() {}

void UIController::Describe(platform::TypeBuilder<UIController>& t) {
  // audioSource, stepSounded_, playedMode_ and playedLevel_ are not registered: Awake and Update
  // set them while the level runs.
  t.Field<&UIController::lerpcheck>("lerpcheck")
      .Field<&UIController::simpleLerpCheck>("simpleLerpCheck")
      .Field<&UIController::minMax>("minMax")
      .Field<&UIController::totalTime>("totalTime")
      .Field<&UIController::TimeArray>("TimeArray")
      .Field<&UIController::TimeArray2>("TimeArray2")
      .Field<&UIController::TimeArray3>("TimeArray3")
      .Field<&UIController::sucess>("sucess")
      .Field<&UIController::MissionFail>("MissionFail")
      .Field<&UIController::pauseMenuPanel>("pauseMenuPanel")
      .Field<&UIController::timeText>("timeText")
      .Field<&UIController::actionButtons>("actionButtons")
      .Field<&UIController::simpleActionButton>("simpleActionButton")
      .Field<&UIController::cur>("cur")
      .Field<&UIController::to>("to")
      .Field<&UIController::buttonClickClip>("buttonClickClip")
      .Field<&UIController::tempLevel>("tempLevel")
      .Field<&UIController::successTimeText>("successTimeText")
      .Field<&UIController::failTimeText>("failTimeText")
      .Field<&UIController::starsText>("starsText")
      .Field<&UIController::bestTimeText>("bestTimeText")
      .Static<&UIController::instance>("instance")
      .Static<&UIController::timecheck>("timecheck")
      .Static<&UIController::timestop>("timestop")
      .Static<&UIController::buttonToShow>("buttonToShow")
      .Static<&UIController::buttonToShowcheck>("buttonToShowcheck")
      .Static<&UIController::simpleShowButton>("simpleShowButton")
      .Op<&UIController::LevelFail>("LevelFail")
      .Op<&UIController::LevelComplete>("LevelComplete")
      .Op<&UIController::PauseButtonPressed>("PauseButtonPressed")
      .Op<&UIController::ResumeButtonPressed>("ResumeButtonPressed")
      .Op<&UIController::RestartButtonPressed>("RestartButtonPressed")
      .Op<&UIController::HomeButtonPressed>("HomeButtonPressed")
      .Op<&UIController::NestButtonPressed>("NestButtonPressed")
      .Op<&UIController::ClimbupButtonSound>("ClimbupButtonSound")
      .Op<&UIController::FootStepButtonSound>("FootStepButtonSound")
      .Op<&UIController::JumpButtonSound>("JumpButtonSound")
      .Op<&UIController::SprintButtonSound>("SprintButtonSound")
      .Op<&UIController::lerpButtonScale>("lerpButtonScale")
      .Op<&UIController::lerpSimpleButtonScale>("lerpSimpleButtonScale")
      .Op<&UIController::StartGameAfterText>("StartGameAfterText");
}

}  // namespace game
