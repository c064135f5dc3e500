#pragma once
#include <string>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/core/TypeRegistry.h"

namespace game {

/// Runs one played level: the clock against the level's limit, pause and resume, fail and complete
/// (with the lock rule), next, restart and home, the footsteps, and the pulse of the action and hint
/// buttons that other components ask for through the static prompt fields.
class UIController : public platform::Component {
 public:
  bool lerpcheck = false;
  bool simpleLerpCheck = false;
  float minMax = 300.0f;
  float totalTime = 1.0f;
  std::vector<float> TimeArray{150, 160, 140, 150, 180, 150, 150, 150, 160, 160};
  std::vector<float> TimeArray2{150, 160, 180, 240, 300, 340, 380, 400, 400, 400};
  std::vector<float> TimeArray3{120, 120, 120, 150, 200, 220, 260, 300, 320, 360};
  platform::ObjectRef sucess;
  platform::ObjectRef MissionFail;
  platform::ObjectRef pauseMenuPanel;
  platform::ObjectRef timeText;
  std::vector<platform::ObjectRef> actionButtons;
  std::vector<platform::ObjectRef> simpleActionButton;
  platform::Vec3 cur{1.0f};
  platform::Vec3 to{1.3f};
  platform::Ref<platform::AudioSource> audioSource;
  platform::AudioClipRef buttonClickClip;
  int tempLevel = 0;
  // The result panels' labels (scene; each may be left unset): the time taken on the success and
  // fail panels, the stars of a win and the level's best time.
  platform::ObjectRef successTimeText;
  platform::ObjectRef failTimeText;
  platform::ObjectRef starsText;
  platform::ObjectRef bestTimeText;

  static platform::Ref<UIController> instance;
  static bool timecheck;
  static bool timestop;
  static std::string buttonToShow;
  static bool buttonToShowcheck;
  static std::string simpleShowButton;

  void Awake();
  void Start();
  void Update();

  void LevelFail();
  void LevelComplete();
  void PauseButtonPressed();
  void ResumeButtonPressed();
  void RestartButtonPressed();
  void HomeButtonPressed();
  void NestButtonPressed();
  void ClimbupButtonSound();
  void FootStepButtonSound();
  void JumpButtonSound();
  void SprintButtonSound();
  void lerpButtonScale(int pos);
  void lerpSimpleButtonScale(int pos);
  void StartGameAfterText();

  /// The clock's label: the seconds rounded to a whole number ("####": no digits for 0) and " Sec".
  static std::string FormatClock(float seconds);

  static void Describe(platform::TypeBuilder<UIController>& t);
  static void ResetStatics();

 private:
  void Click();
  void PlaySound(const char* clip);
  void LogTimeScale();
  /// One pulse step of the button object at `pos` of `buttons`, flipping `growing` at the ends.
  void Pulse(std::vector<platform::ObjectRef>& buttons, int pos, bool& shrinking);
  void SetClockText(const std::string& text);
  /// Fills the result panel's labels and, on a win, keeps the level's best result.
  void ShowResult(bool won);

  int playedMode_ = 0;   // 1..3 while a level of a mode is played
  int playedLevel_ = 0;

  bool stepSounded_ = false;  // the last walking sound was a footstep: a breath comes next
};

}  // namespace game
