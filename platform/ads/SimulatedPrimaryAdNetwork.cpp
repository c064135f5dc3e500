/*
 * Plays the part of an ad network on a clock that moves only when Update is called. Unit objects
 * forward LoadAd, Show and Destroy to one shared State, which holds the clock, the timers, the
 * list of units and the one full-screen slot. In automatic mode those calls arm timers, and Update
 * fires the due ones one at a time; in manual mode the Deliver calls reach the same State methods
 * instead. State and units point at each other weakly, so neither keeps the other alive. Events
 * run game code that may call straight back in, so State settles its own fields before raising
 * one.
 */
#include "platform/ads/SimulatedPrimaryAdNetwork.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/ads/SimulatedAdRandom.h"
#include "platform/ads/SimulatedAdTimer.h"

namespace platform::ads {

using State = SimulatedPrimaryAdNetwork::State;

namespace {

Reward SimulatedReward() { return Reward{"coins", 1}; }

// What the network keeps of each unit. The unit objects handed to the game derive from their public
// interface and from this, so one weak pointer reaches both.
class SimulatedUnit : public std::enable_shared_from_this<SimulatedUnit> {
 public:
  SimulatedUnit(std::weak_ptr<State> owner, UnitKind unitKind) : state(std::move(owner)), kind(unitKind) {}
  virtual ~SimulatedUnit() = default;
  SimulatedUnit(const SimulatedUnit&) = delete;
  SimulatedUnit& operator=(const SimulatedUnit&) = delete;

  // Weak, so a unit kept by the game does not hold the network's state; once lock fails, loads and
  // shows do nothing.
  std::weak_ptr<State> state;
  UnitKind kind;
  bool destroyed = false;
  // Kept apart from loadTimer.armed because in manual mode a load is pending with no timer
  // running, and leaving manual mode uses this flag to find what to re-arm.
  bool loadPending = false;
  bool loadFails = false;  // the outcome drawn for the pending load
  bool loaded = false;
  SimulatedAdTimer loadTimer;
  AdSize size;                            // banners only
  AdPosition position = AdPosition::Top;  // banners only
  bool shown = true;                      // banners only: a new banner appears when its ad arrives

  void MarkDestroyed() {
    destroyed = true;
    loadPending = false;
    loaded = false;
    loadTimer.Cancel();
  }

  // Each kind of unit connects these to its own public events. The ones with an empty body are
  // events that some kinds lack, so State can raise them without checking the kind.
  virtual void RaiseLoaded() = 0;
  virtual void RaiseFailedToLoad(const std::string& message) = 0;
  virtual void RaiseOpening() {}
  virtual void RaiseClosed() {}
  virtual void RaiseEarnedReward(const Reward&) {}
  virtual void RaiseFailedToShow(const std::string&) {}
  virtual void RaiseLeavingApplication() {}
};

}  // namespace

struct SimulatedPrimaryAdNetwork::State {
  // random is seeded from the settings member, since the parameter has been moved from by then;
  // settings must therefore stay declared before random.
  explicit State(SimulatedAdSettings s) : settings(std::move(s)), random(settings.seed) {}

  SimulatedAdSettings settings;
  SimulatedAdRandom random;
  bool manual = false;
  double now = 0.0;   // real seconds passed to Update
  uint64_t pass = 0;  // the Update pass under way, 0 outside Update
  // Raised before each pass and used as its number, so a running pass is never numbered 0, the
  // value that means no Update is under way.
  uint64_t passCount = 0;

  bool initRequested = false;
  bool initialized = false;
  std::vector<std::function<void(const InitializationStatus&)>> initCallbacks;  // not yet called
  SimulatedAdTimer initTimer;

  // The order carries meaning: Current searches from the back for the newest unit, and loads due
  // at the same moment are answered from the front.
  std::vector<std::weak_ptr<SimulatedUnit>> units;  // creation order

  std::weak_ptr<SimulatedUnit> showing;  // the full-screen ad on screen
  double showStart = 0.0;
  bool rewardGiven = false;
  SimulatedAdTimer rewardTimer;
  SimulatedAdTimer closeTimer;

  // During an Update, now is the due time of the event being raised, so a delay started by a
  // handler counts from that event and not from the end of the frame.
  void Arm(SimulatedAdTimer& timer, double delay) { timer.ArmAt(now + delay, now, pass); }

  // Once the network is initialised the delay is 0, but the answer still goes through the timer,
  // so Initialize never calls its callback from inside itself.
  void ArmInit() { Arm(initTimer, initialized ? 0.0 : settings.initDelay); }

  // Draws the outcome as well as setting the time. With failShare 0.25, a draw of 0.1 fails and a
  // draw of 0.25 loads. Each call takes one number from the random source, so an extra call shifts
  // the outcomes of all later loads.
  void ArmLoad(SimulatedUnit& unit) {
    unit.loadFails = random.NextUnit() < settings.failShare;
    Arm(unit.loadTimer, settings.loadDelay);
  }

  // Times count from showStart, not from now, so a spell in manual mode does not lengthen the ad.
  // An ad shown at 10 with showSeconds 5 gets a close time of 15 even when it is re-armed at 20. A
  // reward already given is not armed again.
  void ArmShowing(const SimulatedUnit& unit) {
    if (unit.kind == UnitKind::Rewarded && !rewardGiven)
      rewardTimer.ArmAt(showStart + settings.rewardAfterSeconds, now, pass);
    closeTimer.ArmAt(showStart + settings.showSeconds, now, pass);
  }

  // Runs when a unit is registered and at the start of Update, so between those the list can hold
  // expired or destroyed entries; every loop over units has to skip them.
  void Prune() {
    std::erase_if(units, [](const std::weak_ptr<SimulatedUnit>& w) {
      const std::shared_ptr<SimulatedUnit> unit = w.lock();
      return !unit || unit->destroyed;
    });
  }

  void Register(const std::shared_ptr<SimulatedUnit>& unit) {
    Prune();
    units.push_back(unit);
  }

  // The newest live unit of `kind`.
  std::shared_ptr<SimulatedUnit> Current(UnitKind kind) const {
    for (auto it = units.rbegin(); it != units.rend(); ++it) {
      std::shared_ptr<SimulatedUnit> unit = it->lock();
      if (unit && !unit->destroyed && unit->kind == kind) return unit;
    }
    return nullptr;
  }

  // Frees the slot and stops both timers without raising an event; the caller decides whether one
  // follows.
  void EndShow() {
    showing.reset();
    rewardTimer.Cancel();
    closeTimer.Cancel();
  }

  // The full-screen ad on screen; one whose unit has gone leaves the screen silently.
  std::shared_ptr<SimulatedUnit> LiveShowing() {
    std::shared_ptr<SimulatedUnit> unit = showing.lock();
    if (unit && !unit->destroyed) return unit;
    // Timers left armed by a vanished unit would otherwise go on running and could act on the next
    // ad shown.
    if (closeTimer.armed || rewardTimer.armed || unit) EndShow();
    return nullptr;
  }

  void CompleteInit() {
    initTimer.Cancel();
    initialized = true;
    // The list is emptied before any callback runs, because a callback may call Initialize again.
    // That request then lands in the fresh list with a timer of its own, and the loop below is not
    // disturbed by the push.
    std::vector<std::function<void(const InitializationStatus&)>> callbacks = std::move(initCallbacks);
    initCallbacks.clear();
    for (const auto& callback : callbacks)
      if (callback) callback(InitializationStatus{});
  }

  // The pending flag is cleared before the event, so a handler may call LoadAd again at once, for
  // example to retry a failure. The message is taken by value, so it stays intact whatever the
  // handlers change.
  void FinishLoad(const std::shared_ptr<SimulatedUnit>& unit, bool success, std::string message) {
    unit->loadPending = false;
    unit->loadTimer.Cancel();
    if (success) {
      unit->loaded = true;
      unit->RaiseLoaded();
    } else {
      unit->RaiseFailedToLoad(message);
    }
  }

  // The slot is freed first, so a closed handler can show the next ad straight away.
  void CloseShowing(const std::shared_ptr<SimulatedUnit>& unit) {
    EndShow();
    unit->RaiseClosed();
  }

  void GrantReward(const std::shared_ptr<SimulatedUnit>& unit) {
    rewardGiven = true;
    rewardTimer.Cancel();
    unit->RaiseEarnedReward(SimulatedReward());
  }

  // Raises no event itself; the answer comes later through FinishLoad. Initialisation is not
  // required first. A reload drops the loaded state immediately, so the unit cannot be shown until
  // the new answer arrives.
  void Load(SimulatedUnit& unit) {
    if (unit.destroyed || unit.loadPending) return;
    if (showing.lock().get() == &unit) return;  // busy on screen
    unit.loaded = false;
    unit.loadPending = true;
    if (!manual) ArmLoad(unit);
  }

  void Show(const std::shared_ptr<SimulatedUnit>& unit) {
    if (unit->destroyed || !unit->loaded) return;
    // This check comes before loaded is cleared, so a refused ad can be shown later without a new
    // load.
    if (LiveShowing()) {
      const std::string reason = "another ad is already showing";
      unit->RaiseFailedToShow(reason);
      return;
    }
    unit->loaded = false;
    showing = unit;
    showStart = now;
    rewardGiven = false;
    // Timers are armed before the opening event. If a handler closes or destroys the ad, EndShow
    // then cancels them; armed afterwards, they would outlast the ad.
    if (!manual) ArmShowing(*unit);
    unit->RaiseOpening();
  }

  // A unit on screen leaves it with no closed event, and its timers stop before the unit is
  // marked.
  void Destroy(SimulatedUnit& unit) {
    if (showing.lock().get() == &unit) EndShow();
    unit.MarkDestroyed();
  }

  void SetManual(bool on) {
    // Setting the mode already in force must change nothing; otherwise pending loads would restart
    // their delay and draw a new outcome.
    if (on == manual) return;
    manual = on;
    if (on) {
      initTimer.Cancel();
      for (const auto& w : units)
        if (const std::shared_ptr<SimulatedUnit> unit = w.lock()) unit->loadTimer.Cancel();
      rewardTimer.Cancel();
      closeTimer.Cancel();
      return;
    }
    // Callbacks still waiting are the sign that initialisation is unanswered. Like the loads
    // below, it gets its whole delay again, whatever had passed before manual mode.
    if (!initCallbacks.empty()) ArmInit();
    for (const auto& w : units) {
      const std::shared_ptr<SimulatedUnit> unit = w.lock();
      if (unit && !unit->destroyed && unit->loadPending) ArmLoad(*unit);
    }
    if (const std::shared_ptr<SimulatedUnit> unit = LiveShowing()) ArmShowing(*unit);
  }

  // Raises the earliest happening due by `target`; false when none is. Ties go in the order initialisation,
  // loads in unit creation order, reward, close.
  bool FireNext(double target) {
    enum class What { None, Init, Load, Reward, Close };
    What what = What::None;
    double best = 0.0;
    std::shared_ptr<SimulatedUnit> chosen;
    auto consider = [&](const SimulatedAdTimer& timer, What kind, const std::shared_ptr<SimulatedUnit>& unit) {
      if (!timer.DueBy(target, pass)) return;
      // Only a strictly earlier time replaces the choice, so in a tie the first one considered
      // wins. A reward and a close both due at 5 give the reward first, and the close cannot
      // cancel it.
      if (what != What::None && !(timer.due < best)) return;
      what = kind;
      best = timer.due;
      chosen = unit;
    };
    consider(initTimer, What::Init, nullptr);
    for (const auto& w : units) {
      std::shared_ptr<SimulatedUnit> unit = w.lock();
      if (unit && !unit->destroyed) consider(unit->loadTimer, What::Load, unit);
    }
    if (std::shared_ptr<SimulatedUnit> unit = LiveShowing()) {
      consider(rewardTimer, What::Reward, unit);
      consider(closeTimer, What::Close, unit);
    }
    if (what == What::None) return false;

    // The clock steps to the moment of the event, so handlers see that time. A happening already
    // overdue, such as a close re-armed after manual mode, must not turn the clock back.
    now = std::max(now, best);
    switch (what) {
      case What::Init: CompleteInit(); break;
      case What::Load: FinishLoad(chosen, !chosen->loadFails, settings.failMessage); break;
      case What::Reward: GrantReward(chosen); break;
      case What::Close: CloseShowing(chosen); break;
      case What::None: break;
    }
    return true;
  }
};

namespace {

// Has no failed-to-show event, so a Show refused because another ad is on screen passes silently.
class SimulatedInterstitialAd final : public InterstitialAd, public SimulatedUnit {
 public:
  using SimulatedUnit::SimulatedUnit;

  void LoadAd(const AdRequest&) override {
    if (const std::shared_ptr<State> s = state.lock()) s->Load(*this);
  }
  bool IsLoaded() const override { return loaded && !destroyed; }
  void Show() override {
    // The shared pointer keeps the unit alive until its handlers have run, even if one drops the
    // game's last reference. It works only for units owned by a shared_ptr, as those from
    // CreateInterstitial are.
    if (const std::shared_ptr<State> s = state.lock()) s->Show(shared_from_this());
  }
  void Destroy() override {
    // With the network gone there is no slot to free, so marking the unit is enough.
    if (const std::shared_ptr<State> s = state.lock())
      s->Destroy(*this);
    else
      MarkDestroyed();
  }

  void RaiseLoaded() override { OnAdLoaded.Invoke(); }
  void RaiseFailedToLoad(const std::string& message) override { OnAdFailedToLoad.Invoke(message); }
  void RaiseOpening() override { OnAdOpening.Invoke(); }
  void RaiseClosed() override { OnAdClosed.Invoke(); }
  void RaiseLeavingApplication() override { OnAdLeavingApplication.Invoke(); }
};

// Has no Destroy of its own: the unit ends when the game drops its last pointer, after which the
// network's weak pointers find nothing.
class SimulatedRewardedAd final : public RewardedAd, public SimulatedUnit {
 public:
  using SimulatedUnit::SimulatedUnit;

  void LoadAd(const AdRequest&) override {
    if (const std::shared_ptr<State> s = state.lock()) s->Load(*this);
  }
  bool IsLoaded() const override { return loaded && !destroyed; }
  void Show() override {
    if (const std::shared_ptr<State> s = state.lock()) s->Show(shared_from_this());
  }

  void RaiseLoaded() override { OnAdLoaded.Invoke(); }
  void RaiseFailedToLoad(const std::string& message) override { OnAdFailedToLoad.Invoke(message); }
  void RaiseOpening() override { OnAdOpening.Invoke(); }
  void RaiseClosed() override { OnAdClosed.Invoke(); }
  void RaiseEarnedReward(const Reward& reward) override { OnUserEarnedReward.Invoke(reward); }
  void RaiseFailedToShow(const std::string& message) override { OnAdFailedToShow.Invoke(message); }
};

// Shown and loaded are independent here: Show and Hide only flip a flag, raise no event and never
// take the full-screen slot. A reload leaves the shown flag as it was.
class SimulatedBannerView final : public BannerView, public SimulatedUnit {
 public:
  SimulatedBannerView(std::weak_ptr<State> owner, UnitKind unitKind, AdSize bannerSize, AdPosition bannerPosition)
      : SimulatedUnit(std::move(owner), unitKind) {
    size = bannerSize;
    position = bannerPosition;
  }

  void LoadAd(const AdRequest&) override {
    if (const std::shared_ptr<State> s = state.lock()) s->Load(*this);
  }
  void Show() override {
    if (!destroyed) shown = true;
  }
  void Hide() override { shown = false; }
  void Destroy() override {
    shown = false;
    if (const std::shared_ptr<State> s = state.lock())
      s->Destroy(*this);
    else
      MarkDestroyed();
  }
  AdSize Size() const override { return size; }
  AdPosition Position() const override { return position; }
  bool IsShown() const override { return shown && !destroyed; }
  bool IsLoaded() const override { return loaded && !destroyed; }

  void RaiseLoaded() override { OnAdLoaded.Invoke(); }
  void RaiseFailedToLoad(const std::string& message) override { OnAdFailedToLoad.Invoke(message); }
};

// Size is tested before position, so a medium rectangle at BottomRight is BannerMedium. Every
// other size and position, not just Top, ends as BannerTop.
UnitKind BannerKind(AdSize size, AdPosition position) {
  if (size == AdSize::MediumRectangle()) return UnitKind::BannerMedium;
  if (position == AdPosition::BottomRight) return UnitKind::BannerBottomRight;
  return UnitKind::BannerTop;
}

std::string NoLiveUnit(UnitKind kind) { return std::string("no live ") + UnitKindName(kind) + " unit exists"; }

// Takes the state by value: a handler may destroy the network.
std::string DeliverLoad(std::shared_ptr<State> s, UnitKind kind, bool success, const std::string& message) {
  // Only the newest live unit of the kind is looked at. If an older one is loading and the newest
  // is not, the call reports no pending load and leaves the older one waiting.
  const std::shared_ptr<SimulatedUnit> unit = s->Current(kind);
  if (!unit) return NoLiveUnit(kind);
  if (!unit->loadPending) return std::string("the current ") + UnitKindName(kind) + " unit has no load pending";
  s->FinishLoad(unit, success, message);
  return {};
}

}  // namespace

SimulatedPrimaryAdNetwork::SimulatedPrimaryAdNetwork(SimulatedAdSettings settings)
    : state_(std::make_shared<State>(settings.Checked())) {}

SimulatedPrimaryAdNetwork::~SimulatedPrimaryAdNetwork() = default;

void SimulatedPrimaryAdNetwork::Initialize(std::function<void(const InitializationStatus&)> onComplete) {
  State& s = *state_;
  s.initRequested = true;
  s.initCallbacks.push_back(std::move(onComplete));
  // A call made while the timer runs joins the same answer: with initDelay 2, calls at 0 and 1.5
  // are both answered at 2. In manual mode the callback just waits in the list.
  if (!s.manual && !s.initTimer.armed) s.ArmInit();
}

// The ad unit id is not used; units are told apart by kind and age. The caller holds the only
// owning pointer, so a result that is not kept is gone at once.
std::shared_ptr<InterstitialAd> SimulatedPrimaryAdNetwork::CreateInterstitial(const std::string&) {
  auto unit = std::make_shared<SimulatedInterstitialAd>(state_, UnitKind::Interstitial);
  state_->Register(unit);
  return unit;
}

std::shared_ptr<RewardedAd> SimulatedPrimaryAdNetwork::CreateRewarded(const std::string&) {
  auto unit = std::make_shared<SimulatedRewardedAd>(state_, UnitKind::Rewarded);
  state_->Register(unit);
  return unit;
}

std::shared_ptr<BannerView> SimulatedPrimaryAdNetwork::CreateBanner(const std::string&, AdSize size,
                                                                    AdPosition position) {
  auto unit = std::make_shared<SimulatedBannerView>(state_, BannerKind(size, position), size, position);
  state_->Register(unit);
  return unit;
}

void SimulatedPrimaryAdNetwork::Update(double realSeconds) {
  // A handler may destroy this network; the state lives on until the Update is over.
  const std::shared_ptr<State> s = state_;
  // The time passed to such a nested call is dropped, not added to the outer step.
  if (s->pass != 0) return;  // called again from inside one of its own events
  // Infinity counts as 0 too, since adding it would leave the clock infinite for good.
  const double step = (std::isfinite(realSeconds) && realSeconds > 0.0) ? realSeconds : 0.0;
  const PassScope scope(s->pass, ++s->passCount);
  s->Prune();
  const double target = s->now + step;
  while (s->FireNext(target)) {
  }
  // Events stop the clock at their own times, so the rest of the step is added here. From 10 with
  // a step of 0.5, a load due at 10.2 is raised at 10.2 and the clock ends at 10.5.
  s->now = target;
}

void SimulatedPrimaryAdNetwork::SetManual(bool manual) { state_->SetManual(manual); }

bool SimulatedPrimaryAdNetwork::IsManual() const { return state_->manual; }

std::string SimulatedPrimaryAdNetwork::DeliverInitialization() {
  const std::shared_ptr<State> s = state_;
  if (!s->initRequested) return "Initialize was never called on the primary network";
  if (s->initCallbacks.empty()) return "the primary network has already completed its initialisation";
  s->CompleteInit();
  return {};
}

std::string SimulatedPrimaryAdNetwork::DeliverLoaded(UnitKind kind) { return DeliverLoad(state_, kind, true, {}); }

std::string SimulatedPrimaryAdNetwork::DeliverLoadFailed(UnitKind kind, const std::string& message) {
  return DeliverLoad(state_, kind, false, message);
}

// Takes the same path as a timed close, so closing a rewarded ad this way also cancels a reward
// still to come.
std::string SimulatedPrimaryAdNetwork::DeliverClosed(UnitKind kind) {
  const std::shared_ptr<State> s = state_;
  if (!IsFullscreen(kind))
    return std::string(UnitKindName(kind)) + " has no closed event; only interstitial and rewarded ads close";
  const std::shared_ptr<SimulatedUnit> unit = s->LiveShowing();
  if (!unit || unit->kind != kind) return std::string("no ") + UnitKindName(kind) + " ad is being shown";
  s->CloseShowing(unit);
  return {};
}

std::string SimulatedPrimaryAdNetwork::DeliverEarnedReward() {
  const std::shared_ptr<State> s = state_;
  const std::shared_ptr<SimulatedUnit> unit = s->LiveShowing();
  if (!unit || unit->kind != UnitKind::Rewarded) return "no rewarded ad is being shown";
  // Granting now cancels the reward timer, so automatic mode does not give the same reward a
  // second time.
  s->GrantReward(unit);
  return {};
}

std::string SimulatedPrimaryAdNetwork::DeliverShowFailed(const std::string& message) {
  const std::shared_ptr<State> s = state_;
  // Copied so the text stays the same for all handlers, even if one changes the string the caller
  // passed.
  const std::string reason = message;
  if (const std::shared_ptr<SimulatedUnit> unit = s->LiveShowing(); unit && unit->kind == UnitKind::Rewarded) {
    s->EndShow();
    unit->RaiseFailedToShow(reason);
    return {};
  }
  // Also reached while an interstitial is on screen; that ad keeps its slot and its timers.
  const std::shared_ptr<SimulatedUnit> unit = s->Current(UnitKind::Rewarded);
  if (!unit) return NoLiveUnit(UnitKind::Rewarded);
  unit->RaiseFailedToShow(reason);
  return {};
}

std::string SimulatedPrimaryAdNetwork::DeliverLeavingApplication() {
  const std::shared_ptr<State> s = state_;
  const std::shared_ptr<SimulatedUnit> unit = s->LiveShowing();
  if (!unit || unit->kind != UnitKind::Interstitial) return "no interstitial ad is being shown";
  // The ad stays on screen and its close timer keeps running.
  unit->RaiseLeavingApplication();
  return {};
}

std::vector<BannerInfo> SimulatedPrimaryAdNetwork::Banners() const {
  std::vector<BannerInfo> out;
  Banners(out);
  return out;
}

void SimulatedPrimaryAdNetwork::Banners(std::vector<BannerInfo>& out) const {
  out.clear();
  for (const auto& w : state_->units) {
    const std::shared_ptr<SimulatedUnit> unit = w.lock();
    if (!unit || unit->destroyed || IsFullscreen(unit->kind)) continue;
    out.push_back(BannerInfo{unit->size, unit->position, unit->shown, unit->loaded, unit->kind});
  }
}

std::optional<UnitKind> SimulatedPrimaryAdNetwork::ShowingFullscreen() const {
  // Reads the slot directly because LiveShowing may clear it, which a const query must not do; a
  // unit that has gone still gives no value.
  const std::shared_ptr<SimulatedUnit> unit = state_->showing.lock();
  if (!unit || unit->destroyed) return std::nullopt;
  return unit->kind;
}

void SimulatedPrimaryAdNetwork::CloseShowingFullscreen() {
  const std::shared_ptr<State> s = state_;
  if (const std::shared_ptr<SimulatedUnit> unit = s->LiveShowing()) s->CloseShowing(unit);
}

bool SimulatedPrimaryAdNetwork::IsInitialized() const { return state_->initialized; }

double SimulatedPrimaryAdNetwork::Now() const { return state_->now; }

}  // namespace platform::ads
