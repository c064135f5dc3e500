/*
 * Pins the inputs that the simulated networks run on. The first test passes good and bad settings
 * through Checked and compares the result field by field. The others fix the exact output of the
 * random generator and check that unit kind names parse back to their kinds.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/ads/SimulatedAdRandom.h"
#include "platform/ads/SimulatedAdSettings.h"
#include "platform/ads/UnitKind.h"

namespace platform::ads {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Sets the timing fields, the fail share and the placement. Fields not named here, such as
// failMessage, keep their defaults.
SimulatedAdSettings Make(double init, double load, double show, double reward, double failShare,
                         const char* placement = "video") {
  SimulatedAdSettings s;
  s.initDelay = init;
  s.loadDelay = load;
  s.showSeconds = show;
  s.rewardAfterSeconds = reward;
  s.failShare = failShare;
  s.defaultPlacement = placement;
  return s;
}

TEST(SimulatedAdSettingsTest, CheckedReplacesValuesTheNetworksCannotRunOn) {
  struct Case {
    const char* what;
    SimulatedAdSettings in;
    SimulatedAdSettings expected;
  };
  const SimulatedAdSettings defaults;
  // A rejected value falls back to its own default, while a fail share outside 0 to 1 is clamped
  // to the nearer end. The reward time is capped by the show: a reward at 5 in a show of 2 seconds
  // moves to 2. Infinity is kept, unlike NaN.
  const Case cases[] = {
      {"defaults stay", defaults, defaults},
      {"negative delays become defaults", Make(-1, -2, -3, -4, 0.2), defaults},
      {"NaN values become defaults", Make(kNaN, kNaN, kNaN, kNaN, kNaN), defaults},
      {"zero delays stay", Make(0, 0, 0, 0, 0.2), Make(0, 0, 0, 0, 0.2)},
      {"an infinite delay means never", Make(0.5, kInf, 3, 2.5, 0.2), Make(0.5, kInf, 3, 2.5, 0.2)},
      {"the reward comes by the end of the show", Make(0.5, 1, 2, 5, 0.2), Make(0.5, 1, 2, 2, 0.2)},
      {"fail share below 0", Make(0.5, 1, 3, 2.5, -0.5), Make(0.5, 1, 3, 2.5, 0)},
      {"fail share above 1", Make(0.5, 1, 3, 2.5, 7), Make(0.5, 1, 3, 2.5, 1)},
      {"empty default placement", Make(0.5, 1, 3, 2.5, 0.2, ""), defaults},
  };
  for (const Case& c : cases) {
    const SimulatedAdSettings out = c.in.Checked();
    SCOPED_TRACE(c.what);
    // Exact comparison is fine because the expected values are copied or clamped, not computed. A
    // NaN that slipped through would fail, since NaN equals nothing.
    EXPECT_EQ(out.initDelay, c.expected.initDelay);
    EXPECT_EQ(out.loadDelay, c.expected.loadDelay);
    EXPECT_EQ(out.showSeconds, c.expected.showSeconds);
    EXPECT_EQ(out.rewardAfterSeconds, c.expected.rewardAfterSeconds);
    EXPECT_EQ(out.failShare, c.expected.failShare);
    EXPECT_EQ(out.defaultPlacement, c.expected.defaultPlacement);
    EXPECT_EQ(out.failMessage, c.expected.failMessage);
  }
}

// The outcome of every simulated load hangs on these bits; they must match splitmix64 everywhere.
TEST(SimulatedAdRandomTest, MatchesTheSplitmix64ReferenceSequence) {
  SimulatedAdRandom zero(0);
  // Seed 0 must work like any other seed and not produce a stuck or zero sequence.
  EXPECT_EQ(zero.NextBits(), 0xE220A8397B1DCDAFull);
  EXPECT_EQ(zero.NextBits(), 0x6E789E6AA1B965F4ull);
  EXPECT_EQ(zero.NextBits(), 0x06C45D188009454Full);
  SimulatedAdRandom one(1);
  EXPECT_EQ(one.NextBits(), 0x910A2DEC89025CC1ull);

  // The range is half open: 0.0 may be drawn, 1.0 may not. ASSERT stops at the first bad value
  // instead of reporting up to 10000 of them.
  SimulatedAdRandom unit(7);
  for (int i = 0; i < 10000; ++i) {
    const double u = unit.NextUnit();
    ASSERT_GE(u, 0.0);
    ASSERT_LT(u, 1.0);
  }
}

TEST(UnitKindTest, ScriptNamesReadBack) {
  for (UnitKind kind : {UnitKind::Interstitial, UnitKind::Rewarded, UnitKind::BannerTop, UnitKind::BannerBottomRight,
                        UnitKind::BannerMedium})
    EXPECT_EQ(ParseUnitKind(UnitKindName(kind)), kind) << UnitKindName(kind);
  // A bare "banner" is refused because it does not say which of the three banner kinds is meant.
  EXPECT_EQ(ParseUnitKind("banner"), std::nullopt);
  EXPECT_EQ(ParseUnitKind(""), std::nullopt);
}

}  // namespace
}  // namespace platform::ads
