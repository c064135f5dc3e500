// The pending reward kind of the last rewarded ad.
#include <gtest/gtest.h>

#include "game/GameTestWorld.h"
#include "game/progress/PreferenceManager.h"

namespace {

using game::PreferenceManager;
using game::RewardType;

TEST(PreferenceManager, RewardStatusReadsZeroBeforeAnyWrite) {
  testing_support::GameTestWorld w;
  EXPECT_EQ(PreferenceManager::GetRewardStatus(), 0);
  EXPECT_FALSE(w.store().HasKey("RewardType"));
}

struct Kind {
  RewardType reward;
  int stored;  // the integer kept in the store across runs: it must never change
};

class RewardRoundTrip : public ::testing::TestWithParam<Kind> {};

TEST_P(RewardRoundTrip, StoresTheKindAsItsIntegerAndReadsItBack) {
  testing_support::GameTestWorld w;
  // Something else first, so that the default kind is really written over another value.
  PreferenceManager::SetRewardStatus(GetParam().stored == 2 ? RewardType::STORE_COINS : RewardType::REVIVE);
  PreferenceManager::SetRewardStatus(GetParam().reward);
  EXPECT_EQ(w.store().GetInt("RewardType"), GetParam().stored);
  EXPECT_EQ(PreferenceManager::GetRewardStatus(), GetParam().stored);
}

INSTANTIATE_TEST_SUITE_P(EveryKind, RewardRoundTrip,
                         ::testing::Values(Kind{RewardType::STORE_COINS, 0}, Kind{RewardType::UNLOCK_NEXT_DAY, 1},
                                           Kind{RewardType::REVIVE, 2}, Kind{RewardType::ADD_LEVEL_TIME, 3},
                                           Kind{RewardType::LEVEL_COMPLETE_2XCOINS, 4},
                                           Kind{RewardType::CLAIM_NEXT_DAY_DAILYREWARD, 5},
                                           Kind{RewardType::UNLOCK_NEXT_LEVEL, 6}));

}  // namespace
