#pragma once
#include <memory>

#include "platform/core/TypeRegistry.h"

namespace game {

/// The currency balances (coins, diamonds, gems). One instance is registered at a time.
class PlayerPrefManager : public platform::Component {
 public:
  /// The registered instance; searched for among the active objects when none is registered.
  static PlayerPrefManager* Instance();

  void Awake();
  void Start();
  /// Adds `coins` to the stored balance (plain 32-bit addition).
  void SetGameCoins(int coins);
  void SetGameDiamonds(int diamond);
  void SetGameGems(int Gems);
  void SetGameReward(int coins, int diamond, int Gems);
  int GetGameCoins();
  int GetGameDiamonds();
  int GetGameGems();

  static void Describe(platform::TypeBuilder<PlayerPrefManager>& t);
  static void ResetStatics();

 private:
  static platform::Ref<PlayerPrefManager> registered_;
  static std::unique_ptr<PlayerPrefManager> bare_;  // stands in when the search itself failed
};

}  // namespace game
