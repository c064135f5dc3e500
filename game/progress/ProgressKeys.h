#pragma once
// The progress keys and what belongs to each mode.
namespace game {

inline constexpr const char* kModeKey = "Mode";
inline constexpr const char* kConsentKey = "Consent";
inline constexpr const char* kCoinsKey = "Coins";
inline constexpr const char* kDiamondsKey = "Diamonds";
inline constexpr const char* kGemsKey = "Gems";
inline constexpr int kLevelsPerMode = 10;
inline constexpr int kModeCount = 3;

/// The keys, gameplay scene and analytics offset of one mode.
struct ModeInfo {
  int mode;
  const char* lockKey;          // number of open levels
  const char* currentLevelKey;  // level being played
  int gameplayScene;
  int analyticsOffset;
};

/// Mode 1 course, 2 combat, 3 shooting; nullptr for any other value.
const ModeInfo* FindMode(int mode);

}  // namespace game
