/*
 * Runs one mission from the stored choice of level to its completion. Start reads the mode, then
 * the level under that mode's own key, switches on the matching scene objects and, where the level
 * spawns enemies, sets totalEnemy before SetText shows it. After that each CheckForComplete call
 * counts a kill, and the delayed CallLevelComplete hands over to UIController. currentLevel is a
 * zero-based index shared by the level lists and enemyPos, so it must be set before either
 * Generate method runs.
 */
#include "game/missions/ArmyGamePlay.h"

#include <algorithm>
#include <string>

#include "game/play/UIController.h"
#include "game/progress/ProgressKeys.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/store/PlayerPrefs.h"

namespace game {

using platform::GameObject;
using platform::Log;
using platform::ObjectRef;

platform::Ref<ArmyGamePlay> ArmyGamePlay::instance;

namespace {
constexpr float kCompleteDelay = 2.0f;  // seconds of game time after the last enemy's death

// An index outside the list gives a warning and leaves the scene as it is. The message counts from
// one: index 5 in a list of 5 is reported as level 6.
void SwitchOnEntry(const std::vector<ObjectRef>& list, int index, const char* what) {
  if (index >= 0 && index < static_cast<int>(list.size())) {
    SetActive(list[static_cast<std::size_t>(index)], true);
    return;
  }
  Log::Warning(std::string("ArmyGamePlay: no ") + what + " entry for level " + std::to_string(index + 1) +
               " (the list has " + std::to_string(list.size()) + "); nothing switched on");
}

void ShowNumber(const platform::Ref<platform::Text>& label, int value) {
  if (platform::Text* t = label.Get()) t->text = std::to_string(value);
}
}  // namespace

void ArmyGamePlay::Awake() { instance = platform::Ref<ArmyGamePlay>(this); }

void ArmyGamePlay::Start() { CheckForControlles(); }

void ArmyGamePlay::Update() {
  platform::Image* bar = healthBar.Get();
  const platform::CharacterHealth* h = charHealth.Get();
  // With either reference gone the bar keeps its last fill. A health of 30 out of 120 fills a
  // quarter of it.
  if (bar != nullptr && h != nullptr) bar->fillAmount = h->health / h->maxHealth;
}

int ArmyGamePlay::StoredLevel(const char* key) {
  const int stored = platform::PlayerPrefs::GetInt(key);
  // A stored 0 or negative number plays level 1, and one above the limit plays the last level. The
  // stored value itself is not corrected.
  const int level = std::clamp(stored, 1, kLevelsPerMode);
  if (level != stored)
    Log::Warning(std::string("ArmyGamePlay: \"") + key + "\" holds level " + std::to_string(stored) +
                 ", outside 1 to " + std::to_string(kLevelsPerMode) + "; playing level " + std::to_string(level));
  return level;
}

// Also registered as an operation, so the kill count is reset here and not only by its
// initialiser. A mode other than 2 or 3 switches nothing on and spawns nothing; only the counters
// are refreshed.
void ArmyGamePlay::CheckForControlles() {
  killedEnemy = 0;
  const int mode = platform::PlayerPrefs::GetInt(kModeKey);
  if (mode == 2) {
    const int level = StoredLevel("CCurrentLevel");
    currentLevel = level - 1;
    SwitchOnEntry(combatLevels, currentLevel, "combatLevels");
    SetActive(ground, true);
    GenerateCombatEnemies();
    OnTPSMan();
  } else if (mode == 3) {
    const int level = StoredLevel("SCurrentLevel");
    currentLevel = level - 1;
    SwitchOnEntry(shootLevels, currentLevel, "shootLevels");
    // This test uses the one-based level: 1 to 4 are first-person and never reach Spawn, so
    // totalEnemy keeps the value it had. Level 5, index 4, is the first to spawn enemies.
    if (level > 4) {
      SetActive(ground, true);
      GenerateShootEnemies();
      OnTPSMan();
    } else {
      SetActive(ground, false);
      OnFPSMan();
    }
  }
  SetText();
}

void ArmyGamePlay::Spawn(const std::vector<platform::TemplateRef>& templates, int keepEmpty, const char* what) {
  // Cleared first, so that each early return below leaves a total of 0 and not that of an earlier
  // call.
  totalEnemy = 0;
  if (currentLevel < 0 || currentLevel >= static_cast<int>(enemyPos.size())) {
    Log::Warning("ArmyGamePlay: no spawn-point group for level " + std::to_string(currentLevel + 1) +
                 "; no enemies spawned");
    return;
  }
  GameObject* group = enemyPos[static_cast<std::size_t>(currentLevel)].Get();
  // A null group counts as 0 points. With keepEmpty 0 it passes the next check, but the loop then
  // runs zero times and never dereferences it.
  const int points = group != nullptr ? static_cast<int>(group->transform().ChildCount()) : 0;
  if (points < keepEmpty) {
    Log::Warning("ArmyGamePlay: spawn-point group " + std::to_string(currentLevel + 1) + " has " +
                 std::to_string(points) + " points, fewer than the " + std::to_string(keepEmpty) +
                 " a shooting level keeps empty; no enemies spawned");
    return;
  }
  if (templates.empty()) {
    Log::Warning(std::string("ArmyGamePlay: ") + what + " holds no enemy template; no enemies spawned");
    return;
  }
  // The points left empty are the last children: a group of 8 with keepEmpty 2 fills children 0 to
  // 5. Child order in the scene therefore matters.
  const int n = points - keepEmpty;
  for (int i = 0; i < n; ++i) {
    // Each point draws its own template, so one kind of enemy can appear several times and another
    // not at all.
    const auto& templ = templates[static_cast<std::size_t>(platform::Random::Range(0, static_cast<int>(templates.size())))];
    const GameObject* point = group->transform().Child(static_cast<std::size_t>(i));
    if (point == nullptr || !templ) continue;
    platform::Instantiate(templ, point->transform().Position(), point->transform().Rotation());
  }
  totalEnemy = n;
}

void ArmyGamePlay::GenerateCombatEnemies() { Spawn(combatEnemies, 0, "combatEnemies"); }

void ArmyGamePlay::GenerateShootEnemies() { Spawn(shootEnemies, 2, "shootEnemies"); }

// Both view switches handle fpsThings last, so an object in both lists is off in third person and
// on in first person.
void ArmyGamePlay::OnTPSMan() {
  for (const ObjectRef& o : tpsThings) SetActive(o, true);
  for (const ObjectRef& o : fpsThings) SetActive(o, false);
}

void ArmyGamePlay::OnFPSMan() {
  for (const ObjectRef& o : tpsThings) SetActive(o, false);
  for (const ObjectRef& o : fpsThings) SetActive(o, true);
}

void ArmyGamePlay::SetText() {
  ShowNumber(killedText, killedEnemy);
  ShowNumber(totalText, totalEnemy);
}

void ArmyGamePlay::CheckForComplete() {
  ++killedEnemy;
  SetText();
  // With a total of 6 the sixth call starts the delay. The method is given by name, so renaming it
  // means changing this string too.
  if (killedEnemy >= totalEnemy) Invoke("CallLevelComplete", kCompleteDelay);
}

void ArmyGamePlay::CallLevelComplete() {
  if (UIController* ui = UIController::instance.Get()) ui->LevelComplete();
}

void ArmyGamePlay::Describe(platform::TypeBuilder<ArmyGamePlay>& t) {
  t.Field<&ArmyGamePlay::ground>("ground")
      .Field<&ArmyGamePlay::tpsThings>("tpsThings")
      .Field<&ArmyGamePlay::fpsThings>("fpsThings")
      .Field<&ArmyGamePlay::combatLevels>("combatLevels")
      .Field<&ArmyGamePlay::shootLevels>("shootLevels")
      .Field<&ArmyGamePlay::combatEnemies>("combatEnemies")
      .Field<&ArmyGamePlay::shootEnemies>("shootEnemies")
      .Field<&ArmyGamePlay::enemyPos>("enemyPos")
      .Field<&ArmyGamePlay::currentLevel>("currentLevel")
      .Field<&ArmyGamePlay::healthBar>("healthBar")
      .Field<&ArmyGamePlay::killedText>("killedText")
      .Field<&ArmyGamePlay::totalText>("totalText")
      .Field<&ArmyGamePlay::killedEnemy>("killedEnemy")
      .Field<&ArmyGamePlay::totalEnemy>("totalEnemy")
      .Field<&ArmyGamePlay::charHealth>("charHealth")
      .Static<&ArmyGamePlay::instance>("instance")
      .Op<&ArmyGamePlay::CheckForControlles>("CheckForControlles")
      .Op<&ArmyGamePlay::GenerateCombatEnemies>("GenerateCombatEnemies")
      .Op<&ArmyGamePlay::GenerateShootEnemies>("GenerateShootEnemies")
      .Op<&ArmyGamePlay::OnTPSMan>("OnTPSMan")
      .Op<&ArmyGamePlay::OnFPSMan>("OnFPSMan")
      .Op<&ArmyGamePlay::SetText>("SetText")
      .Op<&ArmyGamePlay::CheckForComplete>("CheckForComplete")
      .Op<&ArmyGamePlay::CallLevelComplete>("CallLevelComplete");
}

}  // namespace game
