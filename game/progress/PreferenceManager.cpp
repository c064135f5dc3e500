/*
 * Keeps the reward kind as an integer under one PlayerPrefs key, so each write replaces the last.
 */
#include "game/progress/PreferenceManager.h"

#include "platform/store/PlayerPrefs.h"

namespace game {

void PreferenceManager::SetRewardStatus(RewardType reward) {
  platform::PlayerPrefs::SetInt(_RewardType, static_cast<int>(reward));
}

int PreferenceManager::GetRewardStatus() { return platform::PlayerPrefs::GetInt(_RewardType); }

}  // namespace game
