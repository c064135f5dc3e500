#pragma once
// A small combat and shooting scene for the mission tests: the director with ten level objects per
// mode, ten spawn-point groups of chosen sizes, third- and first-person sets, the counters and health
// bar, the level controller with its panels, a player and an enemy template.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/GameTestWorld.h"
#include "platform/ui/Text.h"

namespace testing_support {

inline nlohmann::json EnemyTemplate() {
  return nlohmann::json::parse(R"({"object": {"name": "Sniper", "tag": "Enemy", "components": [
    {"type": "CharacterHealth", "health": 100, "maxHealth": 100},
    {"type": "CharacterActor", "side": 1}]}})");
}

/// The scene with `groupSizes[L - 1]` spawn points in the group of level L (missing groups get 4).
inline std::string MissionScene(const std::vector<int>& groupSizes, bool withTemplates = true) {
  using nlohmann::json;
  json objects = json::array();
  json director = {{"type", "ArmyGamePlay"},
                   {"ground", "ground"},
                   {"tpsThings", {"tps"}},
                   {"fpsThings", {"fps"}},
                   {"healthBar", "bar"},
                   {"killedText", "killed"},
                   {"totalText", "total"},
                   {"charHealth", "player"}};
  json combat = json::array(), shoot = json::array(), groups = json::array();
  for (int l = 1; l <= 10; ++l) {
    const std::string c = "combat" + std::to_string(l), s = "shoot" + std::to_string(l),
                      g = "group" + std::to_string(l);
    combat.push_back(c);
    shoot.push_back(s);
    groups.push_back(g);
    objects.push_back({{"id", c}, {"active", false}});
    objects.push_back({{"id", s}, {"active", false}});
    const int n = l <= static_cast<int>(groupSizes.size()) ? groupSizes[static_cast<std::size_t>(l - 1)] : 4;
    json children = json::array();
    for (int i = 0; i < n; ++i)
      children.push_back({{"id", g + "p" + std::to_string(i)},
                          {"position", {10.0 * l, 0.0, 3.0 * i}},
                          {"rotation", {0.0, 15.0 * i, 0.0}}});
    objects.push_back({{"id", g}, {"children", children}});
  }
  director["combatLevels"] = combat;
  director["shootLevels"] = shoot;
  director["enemyPos"] = groups;
  if (withTemplates) {
    director["combatEnemies"] = {"Enemy"};
    director["shootEnemies"] = {"Enemy"};
  }
  objects.push_back({{"id", "director"}, {"components", {director}}});
  objects.push_back({{"id", "ui"}, {"components", {{{"type", "UIController"}, {"sucess", "success"}, {"MissionFail", "fail"}}}}});
  objects.push_back({{"id", "success"}, {"active", false}});
  objects.push_back({{"id", "fail"}, {"active", false}});
  objects.push_back({{"id", "ground"}});
  objects.push_back({{"id", "tps"}, {"active", false}});
  objects.push_back({{"id", "fps"}});
  objects.push_back({{"id", "bar"}, {"components", {{{"type", "Image"}}}}});
  objects.push_back({{"id", "killed"}, {"components", {{{"type", "Text"}}}}});
  objects.push_back({{"id", "total"}, {"components", {{{"type", "Text"}}}}});
  objects.push_back({{"id", "player"},
                     {"tag", "Player"},
                     {"components", {{{"type", "CharacterHealth"}}, {{"type", "CharacterActor"}, {"side", 0}}}}});
  return json{{"objects", objects}}.dump();
}

/// A game test world with the enemy template and the mode and level stored.
class MissionWorld : public GameTestWorld {
 public:
  MissionWorld(int mode, int level) {
    content().AddTemplate("Enemy", "templates/Enemy.json", EnemyTemplate());
    store().SetInt("Mode", mode);
    store().SetInt(mode == 2 ? "CCurrentLevel" : "SCurrentLevel", level);
  }
  /// Active objects tagged "Enemy".
  std::size_t Enemies() { return world().CountWithTag("Enemy"); }
  std::string TextOf(const std::string& name) { return Get<platform::Text>(name)->text; }
  bool Active(const std::string& name) { return Find(name)->ActiveSelf(); }
};

}  // namespace testing_support
