#pragma once
#include <vector>

#include "platform/core/AssetRefs.h"
#include "platform/core/TypeRegistry.h"
#include "platform/kits/CharacterHealth.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace game {

/// The director of a combat or shooting level: switches on the level's environment, chooses third- or
/// first-person play, places enemies at the level's spawn points, keeps the kill and total counters and
/// the player's health bar, and completes the level two seconds after the last enemy has died.
class ArmyGamePlay : public platform::Component {
 public:
  static platform::Ref<ArmyGamePlay> instance;

  platform::ObjectRef ground;
  std::vector<platform::ObjectRef> tpsThings;
  std::vector<platform::ObjectRef> fpsThings;
  std::vector<platform::ObjectRef> combatLevels;
  std::vector<platform::ObjectRef> shootLevels;
  std::vector<platform::TemplateRef> combatEnemies;
  std::vector<platform::TemplateRef> shootEnemies;
  std::vector<platform::ObjectRef> enemyPos;
  int currentLevel = 0;
  platform::Ref<platform::Image> healthBar;
  platform::Ref<platform::Text> killedText;
  platform::Ref<platform::Text> totalText;
  int killedEnemy = 0;
  int totalEnemy = 0;
  platform::Ref<platform::CharacterHealth> charHealth;

  void Awake();
  void Start();
  void Update();

  /// Sets the level up from the stored mode and level (first frame).
  void CheckForControlles();
  void GenerateCombatEnemies();
  void GenerateShootEnemies();
  void OnTPSMan();
  void OnFPSMan();
  /// Writes killedEnemy and totalEnemy into the two counters.
  void SetText();
  /// Counts one enemy death; once the total is reached, completes the level 2 s (game time) later.
  void CheckForComplete();
  void CallLevelComplete();

  static void Describe(platform::TypeBuilder<ArmyGamePlay>& t);
  static void ResetStatics() { instance = {}; }

 private:
  /// The stored level of a mode's key, brought into 1..kLevelsPerMode with a warning when outside.
  static int StoredLevel(const char* key);
  /// Spawns one enemy per spawn point of group currentLevel, leaving `keepEmpty` last points empty.
  void Spawn(const std::vector<platform::TemplateRef>& templates, int keepEmpty, const char* what);
};

}  // namespace game
