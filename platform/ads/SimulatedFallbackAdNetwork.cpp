/*
 * Simulates the fallback network on its own clock, which only Update advances. Initialisation, the
 * filling of each placement and the end of a full-screen ad are timers in one shared State; Update
 * fires those that are due in time order, and the state is changed before listeners are told. In
 * manual mode no timer is armed, and the caller drives the same steps through calls such as
 * DeliverInitialized, SetReady and CloseShowing. Placements fill by themselves only after
 * initialisation, and showing one uses up its readiness.
 */
#include "platform/ads/SimulatedFallbackAdNetwork.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "platform/ads/SimulatedAdTimer.h"

namespace platform::ads {

namespace {

const char* const kNotReady = "placement not ready";
const char* const kAlreadyShowing = "an ad is already showing";

// A placement is never ready with its fill timer armed: ArmFill refuses a ready one, and becoming
// ready cancels the timer.
struct Placement {
  explicit Placement(std::string placementId) : id(std::move(placementId)) {}
  std::string id;
  bool ready = false;
  SimulatedAdTimer fillTimer;
};

}  // namespace

struct SimulatedFallbackAdNetwork::State {
  // The default placement is known from the start, so it begins to fill at initialisation without
  // anyone asking about it.
  explicit State(SimulatedAdSettings s) : settings(std::move(s)) { placements.emplace_back(settings.defaultPlacement); }

  SimulatedAdSettings settings;
  bool manual = false;
  double now = 0.0;   // real seconds passed to Update
  uint64_t pass = 0;  // the Update pass under way, 0 outside Update
  // Numbers the passes from 1, so a timer held back in one Update is free in the next, and 0 can
  // mean "outside Update".
  uint64_t passCount = 0;

  bool initRequested = false;
  bool initialized = false;
  std::string gameId;
  bool testMode = false;
  SimulatedAdTimer initTimer;

  std::vector<Placement> placements;  // the default first, then in the order first asked about
  std::vector<FallbackAdListener*> listeners;

  // The id of the one ad on screen, or nothing.
  std::optional<std::string> showing;
  double showStart = 0.0;
  SimulatedAdTimer finishTimer;

  BannerPosition bannerPosition = BannerPosition::BottomCenter;
  bool bannerShown = false;
  std::string bannerPlacement;

  // Only the manual calls accept the word "default" this way; IsReady and Show take the id as
  // given.
  const std::string& Resolve(const std::string& placementId) const {
    return placementId == "default" ? settings.defaultPlacement : placementId;
  }

  void ArmFill(Placement& placement) {
    // A running timer is left alone, so a repeated request does not postpone the fill. Nothing is
    // lost before initialisation, because CompleteInit arms each known placement.
    if (manual || !initialized || placement.ready || placement.fillTimer.armed) return;
    // The placement on screen starts to refill only when EndShow has cleared `showing`.
    if (showing && *showing == placement.id) return;
    placement.fillTimer.ArmAt(now + settings.loadDelay, now, pass);
  }

  // The index of `placementId`, which becomes known to the network (and starts to fill) if it was not.
  std::size_t Touch(const std::string& placementId) {
    for (std::size_t i = 0; i < placements.size(); ++i)
      if (placements[i].id == placementId) return i;
    // Growing the vector may move its elements, so references to placements taken earlier must not
    // be used after this; callers get an index instead.
    placements.emplace_back(placementId);
    ArmFill(placements.back());
    return placements.size() - 1;
  }

  // Unlike Touch, this does not make an unknown id known.
  Placement* Find(const std::string& placementId) {
    for (Placement& placement : placements)
      if (placement.id == placementId) return &placement;
    return nullptr;
  }

  // Calls `fn` on each listener registered now and still registered when its turn comes.
  template <class Fn>
  void Dispatch(const Fn& fn) {
    if (listeners.empty()) return;
    // A callback may add or remove listeners, which would upset a loop over the live list.
    const std::vector<FallbackAdListener*> snapshot = listeners;
    for (FallbackAdListener* listener : snapshot)
      if (std::find(listeners.begin(), listeners.end(), listener) != listeners.end()) fn(*listener);
  }

  void RaiseError(const std::string& message) {
    Dispatch([&](FallbackAdListener& l) { l.OnUnityAdsDidError(message); });
  }

  void CompleteInit() {
    initTimer.Cancel();
    // Must be set before the loop, since ArmFill does nothing until the network is initialised.
    initialized = true;
    for (Placement& placement : placements) ArmFill(placement);
  }

  // Takes the placement off the screen; in automatic mode it refills.
  void EndShow() {
    if (!showing) return;
    // Copied because `showing` is cleared next, and it must be cleared before ArmFill, which
    // refuses the placement still on screen.
    const std::string id = *showing;
    showing.reset();
    finishTimer.Cancel();
    if (Placement* placement = Find(id)) ArmFill(*placement);
  }

  void Fill(std::size_t index) {
    Placement& placement = placements[index];
    placement.fillTimer.Cancel();
    placement.ready = true;
    const std::string id = placement.id;  // a listener may ask about new placements meanwhile
    Dispatch([&](FallbackAdListener& l) { l.OnUnityAdsReady(id); });
  }

  // Needs an ad on screen, since it reads *showing unchecked. The screen is freed before listeners
  // are told, so one of them can show another ready placement from inside the callback.
  void Finish(ShowResult result) {
    const std::string id = *showing;
    EndShow();
    Dispatch([&](FallbackAdListener& l) { l.OnUnityAdsDidFinish(id, result); });
  }

  void Show(const std::string& placementId) {
    if (placementId.empty()) {
      RaiseError(kNotReady);
      return;
    }
    // An id not seen before becomes known here even if the show is then refused, so after
    // initialisation in automatic mode the failed attempt starts its fill.
    Placement& placement = placements[Touch(placementId)];
    if (showing) {
      RaiseError(kAlreadyShowing);
      return;
    }
    if (!placement.ready) {
      RaiseError(kNotReady);
      return;
    }
    // The refill waits for the end of the show: with the default times, 3 seconds on screen plus 1
    // of loading make the placement ready again 4 seconds from now.
    placement.ready = false;
    placement.fillTimer.Cancel();
    const std::string id = placement.id;
    showing = id;
    showStart = now;
    if (!manual) finishTimer.ArmAt(now + settings.showSeconds, now, pass);
    Dispatch([&](FallbackAdListener& l) { l.OnUnityAdsDidStart(id); });
  }

  void SetManual(bool on) {
    // Setting the current mode again must not restart timers that are already running.
    if (on == manual) return;
    manual = on;
    if (on) {
      initTimer.Cancel();
      finishTimer.Cancel();
      for (Placement& placement : placements) placement.fillTimer.Cancel();
      return;
    }
    // Initialisation and fills start their full delay anew, but the ad on screen keeps its
    // original start. Shown at 10 for 3 seconds, it ends at 13 if automatic mode returns at 12; if
    // it returns at 20, the ad is due at once.
    if (initRequested && !initialized) initTimer.ArmAt(now + settings.initDelay, now, pass);
    for (Placement& placement : placements) ArmFill(placement);
    if (showing) finishTimer.ArmAt(std::max(now, showStart + settings.showSeconds), now, pass);
  }

  // Raises the earliest happening due by `target`; false when none is. Ties go in the order initialisation,
  // placements (default first), finish.
  bool FireNext(double target) {
    enum class What { None, Init, Fill, Finish };
    What what = What::None;
    double best = 0.0;
    std::size_t index = 0;
    auto consider = [&](const SimulatedAdTimer& timer, What kind, std::size_t i) {
      if (!timer.DueBy(target, pass)) return;
      // Only a strictly earlier time replaces the current choice, so on a tie the timer considered
      // first wins.
      if (what != What::None && !(timer.due < best)) return;
      what = kind;
      best = timer.due;
      index = i;
    };
    consider(initTimer, What::Init, 0);
    for (std::size_t i = 0; i < placements.size(); ++i) consider(placements[i].fillTimer, What::Fill, i);
    if (showing) consider(finishTimer, What::Finish, 0);
    if (what == What::None) return false;

    // The clock moves to the happening's own time, not to `target`, so delays armed by it count
    // from there. The max keeps an overdue timer from turning the clock back.
    now = std::max(now, best);
    switch (what) {
      case What::Init: CompleteInit(); break;
      case What::Fill: Fill(index); break;
      case What::Finish: Finish(ShowResult::Finished); break;
      case What::None: break;
    }
    return true;
  }
};

namespace {
std::string EmptyPlacement() { return "the placement id is empty"; }
}  // namespace

SimulatedFallbackAdNetwork::SimulatedFallbackAdNetwork(SimulatedAdSettings settings)
    : state_(std::make_shared<State>(settings.Checked())) {}

SimulatedFallbackAdNetwork::~SimulatedFallbackAdNetwork() = default;

void SimulatedFallbackAdNetwork::Initialize(const std::string& gameId, bool testMode) {
  State& s = *state_;
  // Later calls are ignored and the first game id and test mode stay.
  if (s.initRequested) return;
  s.initRequested = true;
  s.gameId = gameId;
  s.testMode = testMode;
  if (!s.manual) s.initTimer.ArmAt(s.now + s.settings.initDelay, s.now, s.pass);
}

bool SimulatedFallbackAdNetwork::IsInitialized() const { return state_->initialized; }

bool SimulatedFallbackAdNetwork::IsReady() const { return IsReady(state_->settings.defaultPlacement); }

bool SimulatedFallbackAdNetwork::IsReady(const std::string& placementId) const {
  if (placementId.empty()) return false;
  State& s = *state_;
  // Asking about an unknown id registers it, so after initialisation in automatic mode a first
  // query also starts the fill. This works in a const method because the state lies behind a
  // pointer.
  return s.placements[s.Touch(placementId)].ready;
}

void SimulatedFallbackAdNetwork::Show() {
  const std::shared_ptr<State> s = state_;
  const std::string id = s->settings.defaultPlacement;
  s->Show(id);
}

void SimulatedFallbackAdNetwork::Show(const std::string& placementId) {
  // A listener may destroy this network or the caller's string; both outlive the call this way.
  const std::shared_ptr<State> s = state_;
  const std::string id = placementId;
  s->Show(id);
}

void SimulatedFallbackAdNetwork::BannerSetPosition(BannerPosition position) { state_->bannerPosition = position; }

// The banner waits for neither initialisation nor a fill. An empty id raises an error and leaves
// an earlier banner as it was.
void SimulatedFallbackAdNetwork::BannerShow(const std::string& placementId) {
  const std::shared_ptr<State> s = state_;
  if (placementId.empty()) {
    s->RaiseError("banner placement id is empty");
    return;
  }
  s->Touch(placementId);
  s->bannerShown = true;
  s->bannerPlacement = placementId;
}

void SimulatedFallbackAdNetwork::AddListener(FallbackAdListener* listener) {
  std::vector<FallbackAdListener*>& listeners = state_->listeners;
  if (listener == nullptr || std::find(listeners.begin(), listeners.end(), listener) != listeners.end()) return;
  listeners.push_back(listener);
}

void SimulatedFallbackAdNetwork::RemoveListener(FallbackAdListener* listener) {
  std::erase(state_->listeners, listener);
}

void SimulatedFallbackAdNetwork::Update(double realSeconds) {
  // A listener may destroy this network; the state lives on until the Update is over.
  const std::shared_ptr<State> s = state_;
  // The nested call's seconds are not added to the clock.
  if (s->pass != 0) return;  // called again from inside one of its own callbacks
  // An unusable step counts as 0, yet timers already due still fire.
  const double step = (std::isfinite(realSeconds) && realSeconds > 0.0) ? realSeconds : 0.0;
  const PassScope scope(s->pass, ++s->passCount);
  const double target = s->now + step;
  // Searches anew after each happening, because one can arm another within the same step. With
  // default times and Initialize called at 0, a single Update(5) initialises at 0.5 and fills the
  // default placement at 1.5.
  while (s->FireNext(target)) {
  }
  s->now = target;
}

void SimulatedFallbackAdNetwork::SetManual(bool manual) { state_->SetManual(manual); }

bool SimulatedFallbackAdNetwork::IsManual() const { return state_->manual; }

std::string SimulatedFallbackAdNetwork::DeliverInitialized() {
  State& s = *state_;
  if (!s.initRequested) return "Initialize was never called on the fallback network";
  if (s.initialized) return "the fallback network is already initialised";
  // Also works in automatic mode, where it cancels the pending timer so that initialisation does
  // not happen twice.
  s.CompleteInit();
  return {};
}

std::string SimulatedFallbackAdNetwork::SetReady(const std::string& placementId, bool ready) {
  State& s = *state_;
  const std::string& id = s.Resolve(placementId);
  if (id.empty()) return EmptyPlacement();
  Placement& placement = s.placements[s.Touch(id)];
  // Listeners are not told here; RaiseReady sends that callback separately. In automatic mode,
  // taking readiness away starts a new fill.
  placement.ready = ready;
  if (ready)
    placement.fillTimer.Cancel();
  else
    s.ArmFill(placement);
  return {};
}

// Sends the callback only; whether the placement is ready does not change.
std::string SimulatedFallbackAdNetwork::RaiseReady(const std::string& placementId) {
  const std::shared_ptr<State> s = state_;
  const std::string id = s->Resolve(placementId);
  if (id.empty()) return EmptyPlacement();
  s->Dispatch([&](FallbackAdListener& l) { l.OnUnityAdsReady(id); });
  return {};
}

// Sends the callback only; nothing is put on screen and no finish is scheduled.
std::string SimulatedFallbackAdNetwork::RaiseStarted(const std::string& placementId) {
  const std::shared_ptr<State> s = state_;
  const std::string id = s->Resolve(placementId);
  if (id.empty()) return EmptyPlacement();
  s->Dispatch([&](FallbackAdListener& l) { l.OnUnityAdsDidStart(id); });
  return {};
}

std::string SimulatedFallbackAdNetwork::RaiseFinished(const std::string& placementId, ShowResult result) {
  const std::shared_ptr<State> s = state_;
  const std::string id = s->Resolve(placementId);
  if (id.empty()) return EmptyPlacement();
  // The screen is cleared only if this placement is on it, but the callback goes out either way.
  if (s->showing && *s->showing == id) s->EndShow();
  s->Dispatch([&](FallbackAdListener& l) { l.OnUnityAdsDidFinish(id, result); });
  return {};
}

bool SimulatedFallbackAdNetwork::BannerShown() const { return state_->bannerShown; }

std::string SimulatedFallbackAdNetwork::BannerPlacement() const { return state_->bannerPlacement; }

BannerPosition SimulatedFallbackAdNetwork::BannerPos() const { return state_->bannerPosition; }

std::optional<std::string> SimulatedFallbackAdNetwork::ShowingPlacement() const { return state_->showing; }

void SimulatedFallbackAdNetwork::CloseShowing() {
  const std::shared_ptr<State> s = state_;
  if (!s->showing) return;
  // Time on screen decides the result: for an ad shown at 10 with showSeconds 3, closing at 12
  // gives Skipped, and closing at 13 in manual mode gives Finished.
  s->Finish(s->now - s->showStart >= s->settings.showSeconds ? ShowResult::Finished : ShowResult::Skipped);
}

std::string SimulatedFallbackAdNetwork::GameId() const { return state_->gameId; }

bool SimulatedFallbackAdNetwork::TestMode() const { return state_->testMode; }

double SimulatedFallbackAdNetwork::Now() const { return state_->now; }

}  // namespace platform::ads
