// The currency balances and the one registered PlayerPrefManager.
#include <climits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/GameTestWorld.h"
#include "game/progress/PlayerPrefManager.h"

namespace {

using game::PlayerPrefManager;
using testing_support::GameTestWorld;

// Array order matters here: the manager on the object listed first becomes the instance, and the
// second finds the place taken.
constexpr const char* kTwoManagers = R"({"objects": [
  {"id": "first", "components": [{"type": "PlayerPrefManager"}]},
  {"id": "second", "components": [{"type": "PlayerPrefManager"}]}
]})";

TEST(PlayerPrefManager, TheFirstRegistersAndALaterOneRemovesItsObjectAtTheEndOfTheFrame) {
  GameTestWorld w;
  w.Load(kTwoManagers);
  PlayerPrefManager* first = w.Get<PlayerPrefManager>("first");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(PlayerPrefManager::Instance(), first);
  // Still there until the frame ends.
  ASSERT_NE(w.Find("second"), nullptr);
  // The duplicate is only marked during Load. It stays findable until the frame ends, so code
  // running in that frame can still meet it.
  EXPECT_TRUE(w.Find("second")->IsBeingDestroyed());
  EXPECT_FALSE(w.Find("first")->IsBeingDestroyed());
  w.Frames(1);
  EXPECT_EQ(w.Find("second"), nullptr);
  EXPECT_EQ(PlayerPrefManager::Instance(), first);
}

TEST(PlayerPrefManager, ADestroyedInstanceCountsAsNoneSoTheNextOneRegisters) {
  GameTestWorld w;
  w.Load(R"({"objects": [{"id": "first", "components": [{"type": "PlayerPrefManager"}]}]})");
  // Destroy alone does not finish the removal, so the frame that follows is needed before the
  // instance is expected to read as null.
  platform::Destroy(w.Find("first"));
  w.Frames(1);
  EXPECT_EQ(PlayerPrefManager::Instance(), nullptr);

  platform::GameObject* later = w.world().CreateObject("later");
  auto* next = later->AddComponent<PlayerPrefManager>();
  // No frame runs between AddComponent and these checks, so the newcomer must neither mark its
  // object for removal nor wait for an update to become the instance.
  EXPECT_FALSE(later->IsBeingDestroyed());
  EXPECT_EQ(PlayerPrefManager::Instance(), next);
}

TEST(PlayerPrefManager, WithNoneRegisteredInstanceSearchesTheActiveObjects) {
  GameTestWorld w;
  w.Load(R"({"objects": [{"id": "asleep", "active": false, "components": [{"type": "PlayerPrefManager"}]}]})");
  // An inactive object has not woken, and the search skips it.
  EXPECT_EQ(PlayerPrefManager::Instance(), nullptr);
  w.Find("asleep")->SetActive(true);
  auto* manager = w.Get<PlayerPrefManager>("asleep");
  EXPECT_EQ(PlayerPrefManager::Instance(), manager);

  // Forget the registration: the search finds the live one and registers it again.
  PlayerPrefManager::ResetStatics();
  EXPECT_EQ(PlayerPrefManager::Instance(), manager);
  // A search skips inactive objects and would give null here. Getting the manager back therefore
  // proves that the answer came from the registration.
  w.Find("asleep")->SetActive(false);
  EXPECT_EQ(PlayerPrefManager::Instance(), manager);  // registered, not searched again
}

TEST(PlayerPrefManager, LogsItsStartOnTheFirstFrameOnly) {
  GameTestWorld w;
  w.Load(R"({"objects": [{"id": "prefs", "components": [{"type": "PlayerPrefManager"}]}]})");
  // Loading alone logs nothing. The line comes with the first frame, and five further frames leave
  // the count at 1.
  EXPECT_EQ(GameTestWorld::Count("initialized PlayerPrefManager"), 0);
  w.Frames(1);
  EXPECT_EQ(GameTestWorld::Count("initialized PlayerPrefManager"), 1);
  w.Frames(5);
  EXPECT_EQ(GameTestWorld::Count("initialized PlayerPrefManager"), 1);
}

// The member pointers let one test body run against coins, gems and diamonds. Each case pairs the
// adding call with the getter of the same currency.
struct AddCase {
  const char* name;
  // Despite their Set names, these methods add to the balance: 5 followed by 5 reads back as 10.
  void (PlayerPrefManager::*add)(int);
  int (PlayerPrefManager::*get)();
  int start;  // written first; 0 leaves the key absent
  std::vector<int> amounts;
  int expected;
};

class CurrencyAdd : public ::testing::TestWithParam<AddCase> {};

TEST_P(CurrencyAdd, AddsToTheStoredBalance) {
  const AddCase& c = GetParam();
  GameTestWorld w;
  PlayerPrefManager manager;  // the operations go straight to the store
  // The start value goes in through the same adding call, which works because an absent balance
  // counts as 0: INT_MAX is stored first, then adding 1 wraps to INT_MIN.
  if (c.start != 0) (manager.*c.add)(c.start);
  for (int amount : c.amounts) (manager.*c.add)(amount);
  EXPECT_EQ((manager.*c.get)(), c.expected);
}

// The last case adds INT_MAX to itself: 2147483647 + 2147483647 = 4294967294, which is -2 once
// reduced to 32 bits.
INSTANTIATE_TEST_SUITE_P(
    Balances, CurrencyAdd,
    ::testing::Values(
        AddCase{"CoinsTwiceFive", &PlayerPrefManager::SetGameCoins, &PlayerPrefManager::GetGameCoins, 0, {5, 5}, 10},
        AddCase{"GemsThreeThenMinusOne", &PlayerPrefManager::SetGameGems, &PlayerPrefManager::GetGameGems, 0, {3, -1}, 2},
        AddCase{"DiamondsNegative", &PlayerPrefManager::SetGameDiamonds, &PlayerPrefManager::GetGameDiamonds, 0, {-7}, -7},
        // 32-bit balances wrap round at the ends instead of overflowing.
        AddCase{"CoinsPastTheTop", &PlayerPrefManager::SetGameCoins, &PlayerPrefManager::GetGameCoins, INT_MAX, {1}, INT_MIN},
        AddCase{"GemsPastTheBottom", &PlayerPrefManager::SetGameGems, &PlayerPrefManager::GetGameGems, INT_MIN, {-1}, INT_MAX},
        AddCase{"DiamondsTopPlusTop", &PlayerPrefManager::SetGameDiamonds, &PlayerPrefManager::GetGameDiamonds, INT_MAX, {INT_MAX}, -2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PlayerPrefManager, BalancesReadZeroBeforeAnyWrite) {
  GameTestWorld w;
  PlayerPrefManager manager;
  EXPECT_EQ(manager.GetGameCoins(), 0);
  EXPECT_EQ(manager.GetGameDiamonds(), 0);
  EXPECT_EQ(manager.GetGameGems(), 0);
}

TEST(PlayerPrefManager, SetGameRewardAddsCoinsThenDiamondsThenGems) {
  GameTestWorld w;
  testing_support::RecordingStore log;
  // From here on writes go to the recording store, which keeps each one as a "key=value" line in
  // the order made.
  platform::PlayerPrefs::SetStore(&log);
  PlayerPrefManager manager;
  manager.SetGameCoins(4);
  // Drops the write of the opening 4 coins, so that the list holds only what SetGameReward does.
  log.writes.clear();
  manager.SetGameReward(1, 2, 3);
  // The lines show new totals and not the amounts added: 4 + 1 coins gives "Coins=5", while
  // diamonds and gems start from nothing. Comparing the whole list also pins the order and rules
  // out extra writes.
  EXPECT_EQ(log.writes, (std::vector<std::string>{"Coins=5", "Diamonds=2", "Gems=3"}));
}

}  // namespace
