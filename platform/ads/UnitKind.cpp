/*
 * Translates ad unit kinds to script names and back by scanning one shared table, so the two
 * directions agree while each kind and name has a single row there.
 */
#include "platform/ads/UnitKind.h"

#include <array>
#include <utility>

namespace platform::ads {

namespace {
constexpr std::array<std::pair<UnitKind, const char*>, 5> kNames{{
    {UnitKind::Interstitial, "interstitial"},
    {UnitKind::Rewarded, "rewarded"},
    {UnitKind::BannerTop, "banner-top"},
    {UnitKind::BannerBottomRight, "banner-bottom-right"},
    {UnitKind::BannerMedium, "banner-medium"},
}};
}  // namespace

const char* UnitKindName(UnitKind kind) {
  for (const auto& [k, name] : kNames)
    if (k == kind) return name;
  // Reached for a value without a table row.
  return "unknown";
}

std::optional<UnitKind> ParseUnitKind(std::string_view name) {
  for (const auto& [k, n] : kNames)
    if (name == n) return k;
  return std::nullopt;
}

}  // namespace platform::ads
