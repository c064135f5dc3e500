#pragma once
#include <optional>
#include <string_view>

namespace platform::ads {

// The primary network's units as the game uses them; a banner's kind follows from its size and place:
// a medium rectangle is BannerMedium, a standard banner at the bottom-right BannerBottomRight, any
// other BannerTop.
enum class UnitKind { Interstitial, Rewarded, BannerTop, BannerBottomRight, BannerMedium };

// The script name of a kind: "interstitial", "rewarded", "banner-top", "banner-bottom-right", "banner-medium".
const char* UnitKindName(UnitKind kind);
// The kind with that script name, or none.
std::optional<UnitKind> ParseUnitKind(std::string_view name);
// True for the two full-screen kinds.
constexpr bool IsFullscreen(UnitKind kind) { return kind == UnitKind::Interstitial || kind == UnitKind::Rewarded; }

}  // namespace platform::ads
