/*
 * Keeps the coin, diamond and gem balances directly in PlayerPrefs, so no instance holds a balance
 * of its own. Despite their names, the setters read the stored number, add their argument and
 * write the sum back. Callers reach the object through Instance(), while Awake keeps one component
 * registered.
 */
#include "game/progress/PlayerPrefManager.h"

#include <exception>

#include "game/progress/ProgressKeys.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/store/PlayerPrefs.h"

namespace game {

using platform::PlayerPrefs;

platform::Ref<PlayerPrefManager> PlayerPrefManager::registered_;
std::unique_ptr<PlayerPrefManager> PlayerPrefManager::bare_;

namespace {
// Balances wrap like the 32-bit integers they are; the addition itself must not overflow in C++.
int AddWrapping(int a, int b) {
  // Unsigned addition wraps by definition, where signed overflow would be undefined: 2147483647 +
  // 1 gives -2147483648.
  return static_cast<int>(static_cast<unsigned>(a) + static_cast<unsigned>(b));
}
}  // namespace

PlayerPrefManager* PlayerPrefManager::Instance() {
  if (PlayerPrefManager* live = registered_.Get()) return live;
  if (bare_) return bare_.get();
  try {
    registered_ = platform::Ref<PlayerPrefManager>(platform::FindObjectOfType<PlayerPrefManager>());
    return registered_.Get();
  } catch (const std::exception& e) {
    platform::Log::Info(e.what());
    bare_ = std::make_unique<PlayerPrefManager>();
    return bare_.get();
  }
}

void PlayerPrefManager::Awake() {
  PlayerPrefManager* live = registered_.Get();
  // A second component destroys its whole game object, not just itself, and the first one stays
  // registered.
  if (live != nullptr && live != this) {
    platform::Destroy(&gameObject());
    return;
  }
  registered_ = platform::Ref<PlayerPrefManager>(this);
}

void PlayerPrefManager::Start() { platform::Log::Info("initialized PlayerPrefManager"); }

// A negative amount lowers the balance.
void PlayerPrefManager::SetGameCoins(int coins) {
  PlayerPrefs::SetInt(kCoinsKey, AddWrapping(PlayerPrefs::GetInt(kCoinsKey), coins));
}
void PlayerPrefManager::SetGameDiamonds(int diamond) {
  PlayerPrefs::SetInt(kDiamondsKey, AddWrapping(PlayerPrefs::GetInt(kDiamondsKey), diamond));
}
void PlayerPrefManager::SetGameGems(int Gems) {
  PlayerPrefs::SetInt(kGemsKey, AddWrapping(PlayerPrefs::GetInt(kGemsKey), Gems));
}
void PlayerPrefManager::SetGameReward(int coins, int diamond, int Gems) {
  SetGameCoins(coins);
  SetGameDiamonds(diamond);
  SetGameGems(Gems);
}
int PlayerPrefManager::GetGameCoins() { return PlayerPrefs::GetInt(kCoinsKey); }
int PlayerPrefManager::GetGameDiamonds() { return PlayerPrefs::GetInt(kDiamondsKey); }
int PlayerPrefManager::GetGameGems() { return PlayerPrefs::GetInt(kGemsKey); }

void PlayerPrefManager::Describe(platform::TypeBuilder<PlayerPrefManager>& t) {
  t.Op<&PlayerPrefManager::SetGameCoins>("SetGameCoins")
      .Op<&PlayerPrefManager::SetGameDiamonds>("SetGameDiamonds")
      .Op<&PlayerPrefManager::SetGameGems>("SetGameGems");
}

void PlayerPrefManager::ResetStatics() {
  registered_ = {};
  bare_.reset();
}

}  // namespace game
