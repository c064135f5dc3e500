#pragma once
#include <string>

#include "platform/core/FieldTraits.h"

namespace game {

/// Ad unit ids of the primary network, set on the facade's scene object.
struct AdmobAdsIDs {
  std::string InterstitionAdKey;
  std::string RewardedAdKey;
  std::string BannerAdKey;  // shared by the three banner views

  static void Describe(platform::RecordBuilder<AdmobAdsIDs>& r) {
    r.Field<&AdmobAdsIDs::InterstitionAdKey>("InterstitionAdKey")
        .Field<&AdmobAdsIDs::RewardedAdKey>("RewardedAdKey")
        .Field<&AdmobAdsIDs::BannerAdKey>("BannerAdKey");
  }
};

/// Settings of the fallback network, set on the facade's scene object.
struct QuarnAdsIDs {
  bool testMode = false;
  std::string gameID;
  std::string InterstitialKey;
  std::string RewardedAdKey;
  std::string BannerAdKey;

  static void Describe(platform::RecordBuilder<QuarnAdsIDs>& r) {
    r.Field<&QuarnAdsIDs::testMode>("testMode")
        .Field<&QuarnAdsIDs::gameID>("gameID")
        .Field<&QuarnAdsIDs::InterstitialKey>("InterstitialKey")
        .Field<&QuarnAdsIDs::RewardedAdKey>("RewardedAdKey")
        .Field<&QuarnAdsIDs::BannerAdKey>("BannerAdKey");
  }
};

}  // namespace game
