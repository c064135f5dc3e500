/*
 * Drives the game one frame at a time as a state machine. OnFrame picks a handler from the active
 * scene: Startup, Menu and Selection tap bound buttons through Click, while Play follows the
 * waypoint route with the script stick and buttons. After a win with levels left, Play hands over
 * to Leave, which goes home so that the same screens lead to the next level. No handler blocks;
 * each returns and looks again on a later frame. The run ends when done_ is set, by Fail or by the
 * last win.
 */
#include "app/Autoplayer.h"

#include "platform/log/Log.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iostream>

#include "game/runtime/GameRuntime.h"
#include "game/play/UIController.h"
#include "platform/core/World.h"
#include "platform/kits/AutoplayWaypoint.h"
#include "platform/kits/ThirdPersonCharacter.h"
#include "platform/kits/TouchControls.h"
#include "platform/ui/Button.h"

namespace app {

namespace {

using platform::Vec3;

constexpr int kCourseScene = 3;
constexpr double kWaypointPatience = 30.0;  // seconds of game time on one waypoint before giving up
constexpr double kPromptPatience = 5.0;     // seconds walking toward an action before giving up

Vec3 Flat(Vec3 v) { return Vec3{v.x, 0.0f, v.z}; }

// The extra "+" added to the text flushes the last word, so "A+B" gives A and B. Empty words are
// dropped, so an empty text gives an empty list.
std::vector<std::string> SplitButtons(const std::string& spec) {
  std::vector<std::string> out;
  std::string word;
  for (char ch : spec + "+") {
    if (ch == '+' || ch == ',' || ch == ' ') {
      if (!word.empty()) out.push_back(word);
      word.clear();
    } else {
      word += ch;
    }
  }
  return out;
}

bool ActiveObject(const platform::ObjectRef& ref) {
  platform::GameObject* o = ref.Get();
  return o != nullptr && o->ActiveInHierarchy();
}

}  // namespace

// A level of 0 or less starts at level 1 with all_ set; Attach then refuses the negative ones.
Autoplayer::Autoplayer(game::GameRuntime& session, int mode, int level)
    : session_(session), mode_(mode), level_(level), current_(level > 0 ? level : 1), all_(level <= 0) {}

void Autoplayer::Attach() {
  if (mode_ != 1) {
    Fail("the autoplayer plays the course levels of mode 1 only, not mode " + std::to_string(mode_));
    return;
  }
  if (level_ < 0 || level_ > 10) {
    Fail("there is no level " + std::to_string(level_) + " in mode 1 (levels are 1 to 10)");
    return;
  }
  // The hook captures this, so the autoplayer must stay alive and at the same address for as long
  // as the world runs frames. When a check above fails, no hook is added and done_ is already set,
  // so RunHeadless skips its loop.
  session_.world().AddFrameHook([this](double) { OnFrame(); });
}

int Autoplayer::RunHeadless(int fps) {
  Attach();
  const double dt = 1.0 / std::max(fps, 1);
  // Virtual time is the frame number times dt, not a running sum, so rounding errors do not pile
  // up. At 60 fps the hour limit falls at about 216,000 frames.
  for (long long frame = 0; !done_; ++frame) {
    if (session_.QuitRequested()) Fail("the game quit before the levels were played");
    else if (static_cast<double>(frame) * dt > 3600.0) Fail("an hour of play went by without the levels ending");
    else session_.Frame(dt);
  }
  return status_;
}

void Autoplayer::Fail(const std::string& why) {
  // The first failure wins: later calls neither print again nor change the status.
  if (done_) return;
  std::cerr << "autoplay: " << why << "\n";
  ReleaseAll();
  done_ = true;
  status_ = 1;
}

// Asks the same question as Click without pressing anything. Buttons outside the active scene are
// passed over, so a control that belongs to another scene cannot answer for this one.
bool Autoplayer::ControlReady(const std::string& operation, int arg) const {
  platform::World& world = session_.world();
  std::vector<platform::Component*> buttons;
  world.FindObjectsOfType(platform::TypeOf<platform::Button>(), buttons, true);
  const platform::OpArg opArg = arg;
  for (platform::Component* c : buttons) {
    auto* b = static_cast<platform::Button*>(c);
    if (b->gameObject().Scene() != world.ActiveSceneSerial()) continue;
    if (b->Binds(operation, &opArg) && b->interactable && b->IsActiveAndEnabled()) return true;
  }
  return false;
}

bool Autoplayer::Click(const std::string& operation, int arg, bool withArg, std::string* why) {
  platform::World& world = session_.world();
  std::vector<platform::Component*> buttons;
  world.FindObjectsOfType(platform::TypeOf<platform::Button>(), buttons, true);
  platform::OpArg opArg;
  if (withArg) opArg = arg;
  // Remembers whether any button of this scene carried the operation, so that the reason can tell
  // a missing control from one that is there but cannot be pressed. The search goes on past an
  // unusable match, since another button may have the same binding.
  bool bound = false;
  for (platform::Component* c : buttons) {
    auto* b = static_cast<platform::Button*>(c);
    if (b->gameObject().Scene() != world.ActiveSceneSerial()) continue;
    if (!b->Binds(operation, &opArg)) continue;
    bound = true;
    if (b->interactable && b->IsActiveAndEnabled()) {
      b->Click();
      return true;
    }
  }
  if (why != nullptr) *why = bound ? "its control is not active or not interactable" : "no control is bound to it";
  return false;
}

void Autoplayer::OnFrame() {
  if (done_) return;
  platform::World& world = session_.world();
  // A new serial means a new scene, even when the same scene index is loaded again. Held buttons
  // are let go here so that they do not carry over into the next screen.
  if (world.ActiveSceneSerial() != sceneSerial_) {
    sceneSerial_ = world.ActiveSceneSerial();
    settleFrames_ = 0;
    ReleaseAll();
  }
  ++settleFrames_;
  // The counter goes from 0 to 1 on the frame that sees the change, so a handler first runs on the
  // fifth frame, and later if a load is still pending.
  if (world.SceneLoadPending() || settleFrames_ < 5) return;  // let a new screen set itself up
  switch (world.ActiveSceneIndex()) {
    case 0:
      Startup();
      break;
    case 1:
      Menu();
      break;
    case 2:
      Selection();
      break;
    case kCourseScene:
      // The success panel may still be up in this scene after a win. Without the Leaving phase,
      // Play would find it again, record the same level twice and advance current_ once more.
      if (phase_ == Phase::Leaving) Leave();
      else Play();
      break;
    default:
      Fail("the game went to scene " + std::to_string(world.ActiveSceneIndex()) + " while playing mode 1");
  }
}

// The result of Click is ignored, so a start-up screen with no usable control is not a failure,
// unlike on the two screens that follow.
void Autoplayer::Startup() {
  // The consent panel of a first launch; otherwise the start-up screen moves on by itself.
  if (ControlReady("MainMenu", 0) || settleFrames_ == 5) Click("MainMenu", 0, false);
  phase_ = Phase::Startup;
}

void Autoplayer::Menu() {
  phase_ = Phase::Menu;
  std::string why;
  if (!Click("PlayButton", 0, false, &why)) Fail("the main menu's play button cannot be tapped: " + why);
}

void Autoplayer::Selection() {
  // Menu and Leave both set another phase, so each new visit to this screen chooses the mode again
  // before the level.
  if (phase_ != Phase::Selection) {
    phase_ = Phase::Selection;
    modeChosen_ = false;
  }
  if (!modeChosen_) {
    std::string why;
    if (!Click("SelectModes", mode_, true, &why)) {
      Fail("mode " + std::to_string(mode_) + " is closed on the selection screen (" + why + ")");
      return;
    }
    modeChosen_ = true;
    // The level is tapped on a later frame, which gives the screen time to react to the mode.
    return;
  }
  std::string why;
  if (!Click("SelectLevel", current_, true, &why))
    Fail("level " + std::to_string(current_) + " of mode " + std::to_string(mode_) +
         " is closed on the selection screen (" + why + ")");
}

void Autoplayer::BuildRoute() {
  platform::World& world = session_.world();
  route_ = Route{};
  // The serial marks which scene load the route belongs to; Play rebuilds the route when it
  // differs.
  route_.serial = world.ActiveSceneSerial();
  std::vector<platform::Component*> found;
  world.FindObjectsOfType(platform::TypeOf<platform::AutoplayWaypoint>(), found, false);
  // The stable sort keeps waypoints with an equal order in the sequence in which they were found.
  std::stable_sort(found.begin(), found.end(), [](platform::Component* a, platform::Component* b) {
    return static_cast<platform::AutoplayWaypoint*>(a)->order < static_cast<platform::AutoplayWaypoint*>(b)->order;
  });
  for (platform::Component* c : found) route_.points.emplace_back(c);
  step_ = Step::Travel;
  waypointStarted_ = world.time().timeSinceLevelLoad;
}

// Turns a world direction into stick axes relative to the camera; height is ignored. With +y up
// and the camera facing +x, right is -z, so a goal towards -z gives a stick of (1, 0) times
// strength.
void Autoplayer::Drive(Vec3 toward, float strength) {
  Vec3 d = Flat(toward);
  const float len = glm::length(d);
  // A direction this short cannot be normalised without dividing by almost zero, so the stick is
  // centred instead.
  if (len < 1e-4f) {
    platform::TouchControls::SetScriptStick(platform::Vec2{0.0f});
    return;
  }
  d /= len;
  Vec3 forward = platform::kForward;
  if (platform::GameObject* cam = platform::FindWithTag("MainCamera")) {
    const Vec3 f = Flat(cam->transform().Forward());
    // A camera looking straight up or down has no usable flat direction; the world's forward stays
    // in place then.
    if (glm::length(f) > 1e-3f) forward = glm::normalize(f);
  }
  const Vec3 right = glm::cross(platform::kUp, forward);
  // The stick as a thumb would hold it: the wanted way seen from the camera.
  platform::TouchControls::SetScriptStick(platform::Vec2{glm::dot(d, right), glm::dot(d, forward)} * strength);
}

// Sends only the differences: going from "A" to "A+B" presses B and leaves A down. Play calls this
// every frame, and the early return keeps an unchanged text from sending anything.
void Autoplayer::SetHeld(const std::string& buttons) {
  if (buttons == heldSpec_) return;
  heldSpec_ = buttons;
  const std::vector<std::string> wanted = SplitButtons(buttons);
  for (const std::string& b : held_)
    if (std::find(wanted.begin(), wanted.end(), b) == wanted.end())
      platform::TouchControls::ScriptButton(b, platform::TouchControls::Press::Up);
  for (const std::string& b : wanted)
    if (std::find(held_.begin(), held_.end(), b) == held_.end())
      platform::TouchControls::ScriptButton(b, platform::TouchControls::Press::Down);
  held_ = wanted;
}

void Autoplayer::ReleaseAll() {
  SetHeld("");
  platform::TouchControls::SetScriptStick(platform::Vec2{0.0f});
}

void Autoplayer::NoteMove(const platform::ThirdPersonCharacter& character, double now) {
  // Lines that say when each timed move (rope, ladder, wall, step, hurdle) starts and ends, in seconds
  // of the run, so that a picture can be taken mid-move of the same run in a window.
  using Kind = platform::ThirdPersonCharacter::MoveKind;
  const Kind kind = character.CurrentMove();
  if (kind == lastMove_) return;
  // Indexed by the numeric value of MoveKind, so the names must stay in the order of that enum.
  static constexpr const char* kNames[] = {"", "rope climb", "ladder climb", "ladder descent", "wall climb",
                                           "step up", "hurdle vault"};
  auto note = [now](Kind k, const char* what) {
    char line[96];
    std::snprintf(line, sizeof line, "autoplay: a %s %s at %.4f s of the run", kNames[static_cast<int>(k)], what, now);
    platform::Log::Info(line);
  };
  // A direct change from one move to another logs the end of the old one before the start of the
  // new one.
  if (lastMove_ != Kind::None) note(lastMove_, "ends");
  if (kind != Kind::None) note(kind, "starts");
  lastMove_ = kind;
}

void Autoplayer::Play() {
  platform::World& world = session_.world();
  phase_ = Phase::Playing;
  game::UIController* ui = game::UIController::instance.Get();
  if (ui == nullptr) return;
  const double now = world.time().timeSinceLevelLoad;
  if (ActiveObject(ui->sucess)) {
    char line[96];
    // The time used is the limit less what remains. With a limit of 60 and 12.5 remaining it
    // prints 47.5; a remainder below zero counts as zero, so the time never exceeds the limit.
    std::snprintf(line, sizeof line, "level %d: %.1f s of %.0f s", current_, ui->minMax - std::max(0.0f, ui->totalTime),
                  ui->minMax);
    std::cout << line << std::endl;
    // When the panel came up in the run, for a screenshot of it (--autoplay --screenshot --at).
    platform::Log::Info("autoplay: the success panel is up at " + std::to_string(world.time().realtimeSinceStartup) + " s of the run");
    results_.emplace_back(line);
    ReleaseAll();
    if (!all_ || current_ >= 10) {
      done_ = true;
      return;
    }
    ++current_;
    phase_ = Phase::Leaving;
    // Leave measures its delay on the realtime clock, so this must be stored from the same clock,
    // although the steps of the route use the time since level load.
    stepStarted_ = world.time().realtimeSinceStartup;
    return;
  }
  if (ActiveObject(ui->MissionFail)) {
    Fail("level " + std::to_string(current_) + " was lost after " + std::to_string(static_cast<int>(now)) +
         " s, before waypoint " + std::to_string(route_.next + 1) + " of " + std::to_string(route_.points.size()));
    return;
  }
  platform::GameObject* player = platform::FindWithTag("Player");
  auto* character = player != nullptr ? player->GetComponent<platform::ThirdPersonCharacter>() : nullptr;
  if (character == nullptr) return;  // the course controller switches the player on at its first frame
  NoteMove(*character, world.time().realtimeSinceStartup);
  // Built only once the player exists, so the patience for the first waypoint does not run while
  // the course is still setting up.
  if (route_.serial != world.ActiveSceneSerial()) BuildRoute();
  if (route_.points.empty()) {
    Fail("course " + std::to_string(current_) + " has no autoplay route (no active AutoplayWaypoint)");
    return;
  }
  if (route_.next >= route_.points.size()) {
    // Past the last waypoint and the level is not won yet: run on the way the route went.
    Drive(character->Facing(), 1.0f);
    if (now - waypointStarted_ > 10.0) Fail("course " + std::to_string(current_) + " did not end after its route");
    return;
  }
  auto* wp = static_cast<platform::AutoplayWaypoint*>(route_.points[route_.next].Get());
  // A waypoint whose object is gone is skipped.
  if (wp == nullptr) {
    ++route_.next;
    return;
  }
  if (now - waypointStarted_ > kWaypointPatience) {
    Fail("level " + std::to_string(current_) + ": stuck before waypoint " + std::to_string(route_.next + 1) + " (" +
         wp->gameObject().Name() + ")");
    return;
  }
  const Vec3 pos = player->transform().Position();
  const Vec3 goal = wp->transform().Position();
  // For the first waypoint the leg starts at the player, so it always points from the player to
  // the goal and the "passed" test below cannot be true; that waypoint must be reached within its
  // radius.
  const Vec3 previous = route_.next > 0 ? route_.points[route_.next - 1].Get()->transform().Position() : pos;
  auto advance = [&]() {
    ++route_.next;
    step_ = Step::Travel;
    waypointStarted_ = now;
    lastClear_ = 1.0e9f;
  };
  // Where to look while waiting or acting: the waypoint's own target, else the next waypoint, else
  // a point ahead of the goal in the direction the character faces.
  auto lookPoint = [&]() {
    if (platform::GameObject* t = wp->target.Get()) return t->transform().Position();
    if (route_.next + 1 < route_.points.size())
      if (platform::Component* n = route_.points[route_.next + 1].Get()) return n->transform().Position();
    return goal + character->Facing();
  };

  if (character->IsPerformingMove()) {
    platform::TouchControls::SetScriptStick(platform::Vec2{0.0f});
    // A move can begin while the prompt is still awaited; changing step here prevents a second tap
    // after it ends.
    if (step_ == Step::ActionWait) step_ = Step::ActionMove;
    return;
  }
  switch (step_) {
    case Step::Travel: {
      SetHeld(wp->hold);
      const Vec3 d = Flat(goal - pos);
      const float dist = glm::length(d);
      const Vec3 leg = Flat(goal - previous);
      // True once the player has crossed the line through the goal at right angles to the leg.
      // With a leg from (0,0,0) to (10,0,0), a player at (10.2,0,3) gives 0.2 * 10 = 2, which is
      // above zero, so the route goes on instead of turning back.
      const bool passed = glm::length(leg) > 0.5f && glm::dot(Flat(pos - goal), leg) > 0.0f;
      if (dist > wp->radius && !passed) {
        const bool halt = wp->stop || wp->action || wp->waitUntilClear;
        // Slows down near a waypoint where the player must stop: 0.75 units away gives half stick,
        // and the floor of 0.3 keeps the player moving to the end.
        Drive(d, halt ? std::clamp(dist / 1.5f, 0.3f, 1.0f) : 1.0f);
        return;
      }
      for (const std::string& b : SplitButtons(wp->press))
        platform::TouchControls::ScriptButton(b, platform::TouchControls::Press::Tap);
      // An action takes precedence: a pause or hazard wait on the same waypoint is not used.
      if (wp->action) {
        step_ = Step::ActionWait;
        stepStarted_ = now;
      } else if (wp->waitUntilClear || wp->pause > 0.0f || wp->stop) {
        step_ = Step::Wait;
        stepStarted_ = now;
        // The huge start value means the first distance measured can never count as moving away.
        lastClear_ = 1.0e9f;
      } else {
        advance();
      }
      return;
    }
    case Step::Wait: {
      SetHeld("");
      platform::TouchControls::SetScriptStick(platform::Vec2{0.0f});
      if (now - stepStarted_ < wp->pause) return;
      if (platform::GameObject* hazard = wp->waitUntilClear.Get()) {
        const float dist = glm::length(hazard->transform().Position() - lookPoint());
        const bool away = dist > lastClear_;
        lastClear_ = dist;
        // Goes only when the hazard is beyond the clear distance and receding. With a clear
        // distance of 3, readings of 3.4, 3.2, 2.5 and 3.1 release the player at 3.1, not at the
        // first two, when it was still approaching.
        if (!(dist > wp->clearDistance && away)) return;
      }
      advance();
      return;
    }
    case Step::ActionWait: {
      SetHeld("");
      // Creeps towards the look point at half stick until the action is offered.
      Drive(lookPoint() - pos, 0.5f);
      if (game::UIController::buttonToShowcheck) {
        platform::TouchControls::ScriptButton("Action", platform::TouchControls::Press::Tap);
        step_ = Step::ActionMove;
        stepStarted_ = now;
      } else if (now - stepStarted_ > kPromptPatience) {
        Fail("level " + std::to_string(current_) + ": no action offered at waypoint " + std::to_string(route_.next + 1) +
             " (" + wp->gameObject().Name() + ")");
      }
      return;
    }
    case Step::ActionMove: {
      platform::TouchControls::SetScriptStick(platform::Vec2{0.0f});
      // The move starts a frame after the tap and ends on its own; a tap that found nothing tries again.
      if (now - stepStarted_ > 0.15) {
        // Having left the goal by more than the radius plus 0.5 is taken as proof that the move
        // happened. Otherwise, after 0.6 s, the step goes back to ActionWait without resetting
        // stepStarted_, so the prompt patience counts from the last tap.
        if (glm::length(Flat(pos - goal)) > wp->radius + 0.5f) advance();
        else if (now - stepStarted_ > 0.6) step_ = Step::ActionWait;
      }
      return;
    }
  }
}

void Autoplayer::Leave() {
  // A moment on the success panel, as a player would look at it, then home and on through the screens.
  if (session_.world().time().realtimeSinceStartup - stepStarted_ < 0.5) return;
  std::string why;
  if (!Click("HomeButtonPressed", 0, false, &why)) Fail("the success panel's home button cannot be tapped: " + why);
  phase_ = Phase::Menu;
}

}  // namespace app
