/*
 * Picks one course from the stored level number and activates it before the player. The number is
 * clamped for this run, and the stored value stays as it was.
 */
#include "game/play/GP1Controller.h"

#include <string>

#include "game/progress/ProgressKeys.h"
#include "platform/log/Log.h"
#include "platform/store/PlayerPrefs.h"

namespace game {

void GP1Controller::Start() {
  // Reads mode 1's level key, whatever mode is current.
  const char* key = FindMode(1)->currentLevelKey;
  const int stored = platform::PlayerPrefs::GetInt(key);
  const int count = static_cast<int>(levels.size());
  if (count == 0) {
    platform::Log::Warning("GP1Controller: no course objects in \"levels\"; switching on the player only");
  } else {
    int level = stored;
    // The selection screen writes 1 to 10; anything else plays the nearest course there is.
    if (level < 1 || level > count) {
      // With 8 courses, a stored 0 plays course 1 and a stored 10 plays course 8.
      level = level < 1 ? 1 : count;
      platform::Log::Warning("GP1Controller: \"" + std::string(key) + "\" holds " + std::to_string(stored) +
                             ", outside 1 to " + std::to_string(count) + "; switching on course " +
                             std::to_string(level));
    }
    // Levels count from 1 and the list from 0.
    if (platform::GameObject* course = levels[static_cast<std::size_t>(level - 1)].Get()) course->SetActive(true);
  }
  if (platform::GameObject* p = player.Get()) p->SetActive(true);
}

void GP1Controller::Describe(platform::TypeBuilder<GP1Controller>& t) {
  t.Field<&GP1Controller::levels>("levels").Field<&GP1Controller::player>("player");
}

}  // namespace game
