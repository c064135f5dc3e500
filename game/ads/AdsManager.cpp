/*
 * Puts one facade in front of two ad networks, a primary one and a fallback that can stand in for
 * it. Start publishes the facade and initialises the primary network, whose completion callback
 * loads an interstitial, a rewarded ad and three hidden banners. Show requests then use what has
 * been loaded, and closing an interstitial or rewarded ad starts the next load. The reward asked
 * for is stored through PreferenceManager before a rewarded ad is shown, and the success handlers
 * read it back for the log. The networks are looked up at each use and may be null.
 */
#include "game/ads/AdsManager.h"

#include "game/progress/PreferenceManager.h"
#include "platform/ads/AdNetworks.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"

namespace game {

using platform::Log;
using platform::ads::AdNetworks;
using platform::ads::AdPosition;
using platform::ads::AdRequest;
using platform::ads::AdSize;

// Set by Start and emptied by ResetStatics. Get() gives null before the first Start and after the
// facade is gone, which is the case Request deals with.
platform::Ref<AdsManager> AdsManager::Instance;
RewardUserDelegate AdsManager::NotifyReward;
RewardType AdsManager::rewardType = RewardType::STORE_COINS;

namespace {
// Limits the missing-facade warning to one line, since requests can come often; ResetStatics
// rearms it.
bool gWarnedMissing = false;

// Handlers hold a handle to the facade, not a pointer: a handler arriving after the facade is gone does nothing.
template <class Fn>
auto Guarded(platform::Ref<AdsManager> self, Fn fn) {
  // The generic lambda passes on whatever the event supplies, so the same wrapper fits handlers
  // without arguments and those taking a message or a reward. It holds copies of the handle and
  // the member pointer, so nothing in it refers to the binding method's locals.
  return [self, fn](auto&&... args) {
    if (AdsManager* m = self.Get()) (m->*fn)(args...);
  };
}
}  // namespace

// Returns null when no facade is alive, so callers must test the result before using it. Only the
// first miss is logged; later ones are silent until ResetStatics.
AdsManager* AdsManager::Request() {
  if (AdsManager* live = Instance.Get()) return live;
  if (!gWarnedMissing) {
    gWarnedMissing = true;
    Log::Warning("GG >> the ad facade is not running; ad requests are skipped");
  }
  return nullptr;
}

// Puts the statics back to their starting values, including the file-local warning flag, so that a
// new session in the same process does not inherit a handle, delegate or silenced warning from the
// last one.
void AdsManager::ResetStatics() {
  Instance = {};
  NotifyReward = nullptr;
  rewardType = RewardType::STORE_COINS;
  gWarnedMissing = false;
}

// ---------------------------------------------------------------- start-up and loading

void AdsManager::Start() {
  // Published before Initialize, so that code run by an early completion callback can already
  // reach the facade.
  Instance = platform::Ref<AdsManager>(this);
  Initialize();
  // Keeps the object, and with it the loaded ads and their handlers, alive across scene changes.
  platform::DontDestroyOnLoad(&gameObject());
}

void AdsManager::Initialize() {
  Log::Info("GG >> Admob:Initializing...");
  auto* primary = AdNetworks::Primary();
  // Without a primary network the completion callback is never registered, so start-up loads
  // nothing and the ad members stay empty; the show methods test for that.
  if (primary == nullptr) return;
  platform::Ref<AdsManager> self(this);
  // The answer may come after the facade is gone, hence the handle instead of a captured this. The
  // status is not looked at: loading starts whatever it reports.
  primary->Initialize([self](const platform::ads::InitializationStatus&) {
    if (AdsManager* m = self.Get()) m->InitializationComplete();
  });
}

// Preloads everything, so that a later show request has an ad at hand instead of waiting for the
// network. The sizes and positions chosen here are the ones the banners keep when shown later.
void AdsManager::InitializationComplete() {
  Log::Info("GG >> Admob:Initialized");
  LoadInterstitial();
  LoadRewardedVideo();
  LoadBanner(AdSize::Banner(), AdPosition::Top);
  LoadBannerBottomRight(AdSize::Banner(), AdPosition::BottomRight);
  LoadMediumRectangleBanner(AdSize::MediumRectangle(), AdPosition::TopRight);
}

// Makes a new ad object on each call, replacing the previous one, and gives it its own handlers.
// It runs after initialisation and again each time an interstitial closes.
void AdsManager::LoadInterstitial() {
  auto* primary = AdNetworks::Primary();
  if (primary == nullptr) return;
  interstitial = primary->CreateInterstitial(admobAdsKeys.InterstitionAdKey);
  // Handlers go on before LoadAd, so that a result reported during the call is not missed. The
  // other load methods keep the same order.
  BindInterstitialEvents();
  Log::Info("GG >> Admob:iad:LoadRequest");
  interstitial->LoadAd(AdRequest{});
}

// Besides start-up and the closing of a rewarded ad, ShowRewardedAd calls this when it finds no
// loaded ad, so a failed load gets another try on the next request.
void AdsManager::LoadRewardedVideo() {
  auto* primary = AdNetworks::Primary();
  if (primary == nullptr) return;
  rewardedAd = primary->CreateRewarded(admobAdsKeys.RewardedAdKey);
  BindRewardedEvents();
  Log::Info("GG >> Admob:rad:LoadRequest");
  rewardedAd->LoadAd(AdRequest{});
}

void AdsManager::LoadBanner(AdSize adsize, AdPosition adPos) {
  Log::Info("GG >> Admob:bad:small:request");
  auto* primary = AdNetworks::Primary();
  if (primary == nullptr) return;
  bannerView = primary->CreateBanner(admobAdsKeys.BannerAdKey, adsize, adPos);
  BindBannerEvents();
  bannerView->LoadAd(AdRequest{});
  // A banner is loaded out of sight and appears only when a show method asks for it; the other two
  // banners are treated alike.
  bannerView->Hide();
}

void AdsManager::LoadBannerBottomRight(AdSize adsize, AdPosition adPos) {
  Log::Info("GG >> Admob:bad:small:request");
  auto* primary = AdNetworks::Primary();
  if (primary == nullptr) return;
  bannerViewBottomRight = primary->CreateBanner(admobAdsKeys.BannerAdKey, adsize, adPos);
  BindBannerBottomRightEvents();
  bannerViewBottomRight->LoadAd(AdRequest{});
  bannerViewBottomRight->Hide();
}

void AdsManager::LoadMediumRectangleBanner(AdSize adSize, AdPosition adPos) {
  Log::Info("GG >> Admob:bad:medium:request");
  auto* primary = AdNetworks::Primary();
  if (primary == nullptr) return;
  bannerViewMediumRectangle = primary->CreateBanner(admobAdsKeys.BannerAdKey, adSize, adPos);
  BindMediumBannerEvents();
  bannerViewMediumRectangle->LoadAd(AdRequest{});
  bannerViewMediumRectangle->Hide();
}

void AdsManager::BindInterstitialEvents() {
  if (!interstitial) return;
  platform::Ref<AdsManager> self(this);
  interstitial->OnAdLoaded.Add(Guarded(self, &AdsManager::HandleOnIAdLoaded));
  interstitial->OnAdFailedToLoad.Add(Guarded(self, &AdsManager::HandleOnIAdFailedToLoad));
  interstitial->OnAdOpening.Add(Guarded(self, &AdsManager::HandleOnIAdOpened));
  interstitial->OnAdClosed.Add(Guarded(self, &AdsManager::HandleOnIAdClosed));
  interstitial->OnAdLeavingApplication.Add(Guarded(self, &AdsManager::HandleOnIAdLeavingApplication));
}

void AdsManager::BindRewardedEvents() {
  if (!rewardedAd) return;
  platform::Ref<AdsManager> self(this);
  rewardedAd->OnAdLoaded.Add(Guarded(self, &AdsManager::HandleRewardedAdLoaded));
  rewardedAd->OnAdFailedToLoad.Add(Guarded(self, &AdsManager::HandleRewardedAdFailedToLoad));
  rewardedAd->OnAdOpening.Add(Guarded(self, &AdsManager::HandleRewardedAdOpening));
  rewardedAd->OnAdFailedToShow.Add(Guarded(self, &AdsManager::HandleRewardedAdFailedToShow));
  rewardedAd->OnUserEarnedReward.Add(Guarded(self, &AdsManager::HandleUserEarnedReward));
  rewardedAd->OnAdClosed.Add(Guarded(self, &AdsManager::HandleRewardedAdClosed));
}

void AdsManager::BindBannerEvents() {
  if (!bannerView) return;
  platform::Ref<AdsManager> self(this);
  bannerView->OnAdLoaded.Add(Guarded(self, &AdsManager::HandleOnSmallBannerAdLoaded));
  bannerView->OnAdFailedToLoad.Add(Guarded(self, &AdsManager::HandleOnSmallBannerAdFailedToLoad));
}

void AdsManager::BindBannerBottomRightEvents() {
  if (!bannerViewBottomRight) return;
  platform::Ref<AdsManager> self(this);
  // The bottom-right banner reports through the top banner's handlers.
  bannerViewBottomRight->OnAdLoaded.Add(Guarded(self, &AdsManager::HandleOnSmallBannerAdLoaded));
  bannerViewBottomRight->OnAdFailedToLoad.Add(Guarded(self, &AdsManager::HandleOnSmallBannerAdFailedToLoad));
}

void AdsManager::BindMediumBannerEvents() {
  if (!bannerViewMediumRectangle) return;
  platform::Ref<AdsManager> self(this);
  bannerViewMediumRectangle->OnAdLoaded.Add(Guarded(self, &AdsManager::HandleOnMediumBannerAdLoaded));
  bannerViewMediumRectangle->OnAdFailedToLoad.Add(Guarded(self, &AdsManager::HandleOnMediumBannerAdFailedToLoad));
}

// Adds handlers to whichever of these four objects exist and skips the empty ones. The load
// methods bind their own object already; CreateAdsObjects does not, so its objects get their
// handlers here.
void AdsManager::BindAdsEvents() {
  BindInterstitialEvents();
  BindRewardedEvents();
  BindBannerEvents();
  BindBannerBottomRightEvents();
}

// Creates the two full-screen ads without binding handlers or requesting a load. Until LoadAd is
// called on them, they are only empty carriers for the ad keys.
void AdsManager::CreateAdsObjects() {
  auto* primary = AdNetworks::Primary();
  if (primary == nullptr) return;
  interstitial = primary->CreateInterstitial(admobAdsKeys.InterstitionAdKey);
  rewardedAd = primary->CreateRewarded(admobAdsKeys.RewardedAdKey);
}

// A missing ad object counts as not ready, so callers need no null check of their own.
bool AdsManager::IsAdmobInterstitialAdReady() { return interstitial && interstitial->IsLoaded(); }
bool AdsManager::IsAdmobRewardedAdReady() { return rewardedAd && rewardedAd->IsLoaded(); }

void AdsManager::ShowQuarnBannerAd() { StartCoroutine(ShowBannerWhenInitialized()); }

// Polls every half second until the fallback network exists and is initialised, then shows the
// banner once and ends. The network is fetched anew on each pass, so one installed while waiting
// is noticed. There is no limit on the number of passes.
platform::Routine AdsManager::ShowBannerWhenInitialized() {
  while (true) {
    auto* fallback = AdNetworks::Fallback();
    if (fallback != nullptr && fallback->IsInitialized()) {
      fallback->BannerSetPosition(platform::ads::BannerPosition::TopCenter);
      fallback->BannerShow(quarnAdsKeys.BannerAdKey);
      Log::Info("GG >> QuarnAds:Banner:ShowCall");
      co_return;
    }
    Log::Info("GG >> QuarnAds:Banner:WaitingToLoad");
    co_await platform::WaitForSeconds{0.5f};
  }
}

// ---------------------------------------------------------------- requests

void AdsManager::ShowInterstitialAd() {
  Log::Info("GG >> Admob:iad:ShowCall");
  if (IsAdmobInterstitialAdReady()) {
    ShowAdmobInterstitial();
    return;
  }
  Log::Info("GG >> Admob:iad:NotLoaded");
}

// Tries the primary network first. If its ad is not loaded, a new load is started for the next
// request, and this one goes to the fallback. With neither ready, no ad is shown and the stored
// reward stays as it was.
void AdsManager::ShowRewardedAd(RewardType reward) {
  Log::Info("GG >> Admob:rAd:ShowCall");
  if (IsAdmobRewardedAdReady()) {
    ShowAdmobRewardedVideo(reward);
    return;
  }
  Log::Info("GG >> Admob:rAd:NotLoaded:CheckQuarnRad");
  LoadRewardedVideo();
  ShowQuarnRewardedAd(reward);
}

void AdsManager::ShowBannerEvent() { ShowSmallAdmobBanner(AdSize::Banner(), AdPosition::Top); }
void AdsManager::ShowMediumBannerEvent() { ShowMediumBanner(AdSize::MediumRectangle(), AdPosition::TopRight); }
void AdsManager::ShowBannerBottomRightEvent() { ShowBannerBottomRight(AdSize::Banner(), AdPosition::BottomRight); }
void AdsManager::ShowSmallBannerTop() { ShowSmallBanner(AdSize::Banner(), AdPosition::Top); }

// Size and position are ignored, because the view received them when LoadBanner created it.
void AdsManager::ShowSmallAdmobBanner(AdSize, AdPosition) {
  // Hiding all three views first means that at most one of the primary network's banners is
  // visible, whichever was on screen before.
  HideBannerAd();
  if (bannerView) {
    bannerView->Show();
    Log::Info("GG >> Admob:Banner:Small:Show");
    return;
  }
  Log::Info("GG >> Admob:Banner:Small:NotAvalaible");
}

void AdsManager::ShowBannerBottomRight(AdSize _size, AdPosition _pos) {
  HideBannerAd();
  if (bannerViewBottomRight) {
    bannerViewBottomRight->Show();
    Log::Info("GG >> Admob:Banner:Small:Show");
    return;
  }
  Log::Info("GG >> Admob:Banner:Small:NotAvalaible");
  // Loading leaves the new view hidden, so this request shows nothing itself; a later one finds
  // the view and shows it.
  LoadBannerBottomRight(_size, _pos);
}

void AdsManager::ShowMediumBanner(AdSize, AdPosition) {
  HideBannerAd();
  if (bannerViewMediumRectangle) {
    bannerViewMediumRectangle->Show();
    Log::Info("GG >> Admob:Banner:Medium:ShowCall");
    return;
  }
  Log::Info("GG >> Admob:Banner:Medium:NotAvalaible");
  // The replacement view takes the fixed size and corner used at start-up, not the caller's
  // arguments.
  LoadMediumRectangleBanner(AdSize::MediumRectangle(), AdPosition::TopRight);
}

// Three outcomes: an existing view is shown; without one, a view is loaded for next time and the
// fallback's banner appears now if it is ready; otherwise only a log line is left. As the newly
// loaded view is hidden, it does not compete with the fallback's banner.
void AdsManager::ShowSmallBanner(AdSize _size, AdPosition _pos) {
  Log::Info("GG >> Admob:Bad:ShowCall");
  if (bannerView) {
    ShowSmallAdmobBanner(_size, _pos);
    return;
  }
  Log::Info("GG >> Admob:bad:NotLoaded:CheckQuarnbAd");
  LoadBanner(_size, _pos);
  auto* fallback = AdNetworks::Fallback();
  if (fallback != nullptr && fallback->IsReady(quarnAdsKeys.BannerAdKey)) {
    ShowQuarnBannerAd();
  } else {
    Log::Info("GG >> QuarnAds:bad:NotLoaded");
  }
}

void AdsManager::HideBannerAd() {
  if (bannerView) {
    Log::Info("GG >> Admob:Banner:Small:Hide");
    bannerView->Hide();
  }
  if (bannerViewBottomRight) {
    Log::Info("GG >> Admob:BannerBottomRight:Small:Hide");
    bannerViewBottomRight->Hide();
  }
  if (bannerViewMediumRectangle) {
    Log::Info("GG >> Admob:Banner:Medium:Hide");
    bannerViewMediumRectangle->Hide();
  }
}

void AdsManager::ShowAdmobInterstitial() {
  Log::Info("GG >> Admob:iad:WillDisplay");
  if (interstitial) interstitial->Show();
}

// ShowRewardedAd comes here once the ad reports that it is loaded. The game clock is stopped for
// the duration of the ad, and HandleUserEarnedReward starts it again.
void AdsManager::ShowAdmobRewardedVideo(RewardType _reward) {
  Log::Info("GG >> Admob:rad:WillDisplay");
  platform::Time::SetTimeScale(0.0f);
  // Stored before Show, since the earned-reward event carries no game reward and its handler reads
  // the pending one from PreferenceManager.
  PreferenceManager::SetRewardStatus(_reward);
  if (rewardedAd) rewardedAd->Show();
}

// Leaves the clock and the stored reward alone, so the earned-reward handler will log whichever
// reward was stored last.
void AdsManager::ShowAdmobRewarded() {
  if (rewardedAd) rewardedAd->Show();
}

void AdsManager::ShowQuarnInterstitialAd() {
  auto* fallback = AdNetworks::Fallback();
  // Asks for readiness without naming a placement, unlike the rewarded and banner paths, which
  // pass their key.
  if (fallback != nullptr && fallback->IsReady()) {
    fallback->Show();
    Log::Info("GG >> QuarnAds:iAd:ShowCall");
    return;
  }
  Log::Info("GG >> QuarnAds:iAd:NotAvailable");
}

// The reward is stored only once the ad is known to be ready, so a refused request does not
// overwrite the pending one. The game clock is not touched here, and the fallback's finish handler
// does not touch it either.
void AdsManager::ShowQuarnRewardedAd(RewardType reward) {
  auto* fallback = AdNetworks::Fallback();
  if (fallback != nullptr && fallback->IsReady(quarnAdsKeys.RewardedAdKey)) {
    PreferenceManager::SetRewardStatus(reward);
    Log::Info("GG >> QuarnAds:Rad:ShowCall");
    fallback->Show(quarnAdsKeys.RewardedAdKey);
    return;
  }
  Log::Info("GG >> QuarnAds:RAd:NotAvailable");
}

// ---------------------------------------------------------------- primary network events

void AdsManager::HandleOnIAdLoaded() { Log::Info("GG >> Admob:iad:Loaded"); }
void AdsManager::HandleOnIAdFailedToLoad(const std::string& message) {
  Log::Info("GG >> Admob:iad:NoInventory :: " + message);
}
void AdsManager::HandleOnIAdOpened() { Log::Info("GG >> Admob:iad:Displayed"); }
// An interstitial serves one showing. The used one is destroyed and a new one requested straight
// away, so that it has time to load before the next request.
void AdsManager::HandleOnIAdClosed() {
  if (interstitial) interstitial->Destroy();
  Log::Info("GG >> Admob:iad:Closed");
  LoadInterstitial();
}
void AdsManager::HandleOnIAdLeavingApplication() { Log::Info("GG >> Admob:iad:Clicked"); }
void AdsManager::HandleRewardedAdLoaded() { Log::Info("GG >> Admob:rad:Loaded"); }
void AdsManager::HandleRewardedAdFailedToLoad(const std::string& message) {
  Log::Info("GG >> Admob:rad:LoadError: " + message);
}
void AdsManager::HandleRewardedAdOpening() { Log::Info("GG >> Admob:rad:Displaying"); }
void AdsManager::HandleRewardedAdFailedToShow(const std::string& message) {
  Log::Info("GG >> Admob:rad:ShowError: " + message);
}
void AdsManager::HandleRewardedAdClosed() {
  Log::Info("GG >> Admob:rad:Closed");
  // A rewarded ad is also good for one showing, so the next is loaded as soon as this one closes,
  // whether or not the reward was earned.
  LoadRewardedVideo();
}
void AdsManager::HandleOnSmallBannerAdLoaded() { Log::Info("GG >> Admob:Banner:Loaded"); }
void AdsManager::HandleOnSmallBannerAdFailedToLoad(const std::string& message) {
  Log::Info("GG >> Admob:BannerLoadError: " + message);
}
void AdsManager::HandleOnMediumBannerAdLoaded() { Log::Info("GG >> Admob:MediumBanner:Loaded"); }
void AdsManager::HandleOnMediumBannerAdFailedToLoad(const std::string& message) {
  Log::Info("GG >> Admob:MediumBannerLoadError: " + message);
}

// Uses the stored reward number as an index into the table, so the order of the lines must follow
// the numbering of RewardType: a stored 2 prints the REVIVE line.
void AdsManager::LogPendingReward() {
  static constexpr const char* kLines[] = {
      "GG >> STORE_COINS has been rewarded",
      "GG >> UNLOCK_NEXT_DAY has been rewarded",
      "GG >> REVIVE has been rewarded",
      "GG >> ADD_LEVEL_TIME has been rewarded",
      "GG >> LEVEL_COMPLETE_2XCOINS has been rewarded",
      "GG >> CLAIM_NEXT_DAY_DAILYREWARD has been rewarded",
      "GG >> UNLOCK_NEXT_LEVEL has been rewarded",
  };
  const int pending = PreferenceManager::GetRewardStatus();
  // The bounds match the seven lines of the table; a number outside 0 to 6 prints nothing. Adding
  // a reward means extending both the table and this limit.
  if (pending >= 0 && pending <= 6) Log::Info(kLines[pending]);
}

// The network's own reward object is ignored; what counts is the reward stored when the ad was
// requested. Restores normal speed after ShowAdmobRewardedVideo stopped the clock.
void AdsManager::HandleUserEarnedReward(const platform::ads::Reward&) {
  LogPendingReward();
  Log::Info("GG >> Admob:rad:RewardGiven");
  platform::Time::SetTimeScale(1.0f);
}

// ---------------------------------------------------------------- fallback network listener

void AdsManager::OnUnityAdsReady(const std::string& placementId) {
  // The three tests are independent, so keys configured with the same id would each log their
  // line. OnUnityAdsDidStart chains its tests instead and logs only the first match.
  if (placementId == quarnAdsKeys.RewardedAdKey) Log::Info("GG >> QuarnAds:rAd:Loaded");
  if (placementId == quarnAdsKeys.InterstitialKey) Log::Info("GG >> QuarnAds:iAd:Loaded");
  if (placementId == quarnAdsKeys.BannerAdKey) Log::Info("GG >> QuarnAds:bAd:Loaded");
}

// Errors from the fallback network leave no log line and change no state here.
void AdsManager::OnUnityAdsDidError(const std::string&) {}

void AdsManager::OnUnityAdsDidStart(const std::string& placementId) {
  if (placementId == quarnAdsKeys.RewardedAdKey) Log::Info("GG >> QuarnAds:rAd:Displayed");
  else if (placementId == quarnAdsKeys.InterstitialKey) Log::Info("GG >> QuarnAds:iAd:Displayed");
  else if (placementId == quarnAdsKeys.BannerAdKey) Log::Info("GG >> QuarnAds:bAd:Displayed");
}

void AdsManager::OnUnityAdsDidFinish(const std::string& placementId, platform::ads::ShowResult result) {
  // Only the rewarded placement has a result that matters; the end of an interstitial or banner is
  // ignored.
  if (placementId != quarnAdsKeys.RewardedAdKey) return;
  switch (result) {
    case platform::ads::ShowResult::Failed:
      Log::Warning("GG >> QuarnAds:rAd:The ad did not finish due to an error.");
      return;
    case platform::ads::ShowResult::Skipped:
      Log::Info("GG >> QuarnAds:rAd:Skipped");
      return;
    case platform::ads::ShowResult::Finished:
      // Only a completed view counts: the failed and skipped cases above return before the reward
      // is logged.
      LogPendingReward();
      Log::Info("GG >> QuarnAds:rAd:RewardGiven");
      return;
  }
}

void AdsManager::Describe(platform::TypeBuilder<AdsManager>& t) {
  // Exposes the two key records as fields and the methods as operations callable by name. The
  // names are what callers bind to, so they must stay stable even if a method is renamed. One
  // differs already: "ShowSmallBanner" runs ShowSmallBannerTop, the form without arguments, and
  // not the C++ method of that name.
  t.Field<&AdsManager::quarnAdsKeys>("quarnAdsKeys")
      .Field<&AdsManager::admobAdsKeys>("admobAdsKeys")
      .Static<&AdsManager::Instance>("Instance")
      .Op<&AdsManager::ShowBannerEvent>("ShowBannerEvent")
      .Op<&AdsManager::ShowMediumBannerEvent>("ShowMediumBannerEvent")
      .Op<&AdsManager::ShowBannerBottomRightEvent>("ShowBannerBottomRightEvent")
      .Op<&AdsManager::HideBannerAd>("HideBannerAd")
      .Op<&AdsManager::ShowInterstitialAd>("ShowInterstitialAd")
      .Op<&AdsManager::ShowRewardedAd>("ShowRewardedAd")
      .Op<&AdsManager::ShowSmallBannerTop>("ShowSmallBanner")
      .Op<&AdsManager::ShowAdmobInterstitial>("ShowAdmobInterstitial")
      .Op<&AdsManager::ShowAdmobRewardedVideo>("ShowAdmobRewardedVideo")
      .Op<&AdsManager::ShowAdmobRewarded>("ShowAdmobRewarded")
      .Op<&AdsManager::ShowQuarnInterstitialAd>("ShowQuarnInterstitialAd")
      .Op<&AdsManager::ShowQuarnRewardedAd>("ShowQuarnRewardedAd")
      .Op<&AdsManager::ShowQuarnBannerAd>("ShowQuarnBannerAd")
      .Op<&AdsManager::LoadInterstitial>("LoadInterstitial")
      .Op<&AdsManager::LoadRewardedVideo>("LoadRewardedVideo")
      .Op<&AdsManager::BindAdsEvents>("BindAdsEvents")
      .Op<&AdsManager::CreateAdsObjects>("CreateAdsObjects");
}

}  // namespace game
