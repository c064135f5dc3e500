#pragma once
#include <vector>

#include "platform/core/TypeRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"

namespace game {

/// The mode and level selection screen: opens modes by the lock rule, shows the chosen mode's levels
/// with the closed ones locked, and starts a chosen level.
class LevelController : public platform::Component {
 public:
  platform::ObjectRef loadingPanel;
  std::vector<platform::Ref<platform::Button>> levelsBt1;
  std::vector<platform::Ref<platform::Button>> levelsBt2;
  std::vector<platform::Ref<platform::Button>> levelsBt3;
  std::vector<platform::ObjectRef> modesGlow;
  std::vector<platform::ObjectRef> levelsScroll;
  std::vector<platform::ObjectRef> locks1;
  std::vector<platform::ObjectRef> locks2;
  std::vector<platform::ObjectRef> locks3;
  platform::Ref<platform::RectTransform> modesContent;
  std::vector<float> y;

  void Start();
  /// Makes mode n current (stored at once) and shows its levels.
  void SelectModes(int n);
  /// Refreshes the current mode's level buttons from its lock.
  void Unlocked();
  /// Records level n of the current mode and loads its gameplay scene.
  void SelectLevel(int n);
  void BackButton();

  static void Describe(platform::TypeBuilder<LevelController>& t);
};

/// Opens levels and modes on a visit of the selection screen: "Mode" and "LevelLock" start at 1, the
/// combat mode opens once the course lock is 10, the shooting mode once the combat lock is 10.
void InitialiseProgressKeys();

}  // namespace game
