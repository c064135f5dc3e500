#pragma once
#include "game/progress/RewardType.h"

namespace game {

/// The pending reward kind of the rewarded ad shown last.
class PreferenceManager {
 public:
  static constexpr const char* _RewardType = "RewardType";
  /// Stores the reward kind just before a rewarded ad is shown.
  static void SetRewardStatus(RewardType reward);
  /// The stored reward kind as its integer; 0 (STORE_COINS) when never written.
  static int GetRewardStatus();
};

}  // namespace game
