/*
 * Plays missions through the same controls a player has: it presses the game's own buttons to open
 * a level, then steers, aims and fires until a success or fail panel shows. Run loops over the
 * levels, ReachLevel brings up the mission scene, and PlayLevel steps the frames, letting Drive
 * pick a target and TurnAndFire turn and hold the trigger. Time moves on only when Frame steps the
 * session by the fixed dt_, so waits are counted in frames and not by the clock. Any dead end
 * throws Stop through Fail, which Run turns into a message and an exit status.
 */
#include "app/MissionAutoplayer.h"

#include "platform/log/Log.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <vector>

#include "game/missions/WeaponLauncher1.h"
#include "game/play/UIController.h"
#include "platform/core/OpArg.h"
#include "platform/core/World.h"
#include "platform/core/Time.h"
#include "platform/kits/CharacterActor.h"
#include "platform/kits/CharacterHealth.h"
#include "platform/kits/CharacterRegistry.h"
#include "platform/kits/PlayerInput.h"
#include "platform/kits/TouchControls.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RaycastHit.h"
#include "platform/ui/Button.h"

namespace app {

namespace {
// Scene indexes as ActiveSceneIndex reports them. ReachLevel passes through them in this order and
// skips the first two when they are not showing.
constexpr int kStartupScene = 0;
constexpr int kMenuScene = 1;
constexpr int kSelectionScene = 2;
constexpr int kMissionScene = 4;
// At 30 m the cone is about 0.8 m to either side of the target, at 42 m about 1.1 m.
constexpr float kFireCone = 1.5f;        // degrees off the target within which it pulls the trigger
// Metres to the nearest enemy that it keeps: beyond the enemies' firing range, within its own shots'.
constexpr float kKeepNear = 30.0f;
// Beyond this distance Drive walks in; from kKeepNear up to and including it, Drive steps
// sideways.
constexpr float kKeepFar = 42.0f;
constexpr double kStrafeTurn = 5.0;      // seconds between changes of the sideways step
constexpr double kOverLimit = 5.0;       // seconds past the limit before it gives a level up

using platform::GameObject;
using platform::Vec3;

// Climbs from the struck object through its parents, so a ray that meets a child of a character
// counts as meeting the character. A null hit gives false.
bool BelongsTo(const GameObject* hit, const GameObject& owner) {
  for (const GameObject* o = hit; o != nullptr; o = o->transform().Parent())
    if (o == &owner) return true;
  return false;
}

// Heading in radians, measured from +z toward +x: (0,0,1) gives 0 and (1,0,0) gives a quarter
// turn. Height plays no part.
float Yaw(Vec3 v) { return std::atan2(v.x, v.z); }

// Brings a difference of headings into -180..180 so that the turn goes the short way: from 170 to
// -170 the raw difference is -340, which becomes 20.
float WrapDegrees(float d) {
  while (d > 180.0f) d -= 360.0f;
  while (d < -180.0f) d += 360.0f;
  return d;
}

// The format must take exactly one double; text beyond 63 characters is cut.
std::string Seconds(double s, const char* format) {
  char text[64];
  std::snprintf(text, sizeof text, format, s);
  return text;
}
}  // namespace

// The floor of 1 keeps a frame rate of 0 from dividing by zero; 50 frames a second gives steps of
// 0.02 s.
MissionAutoplayer::MissionAutoplayer(game::GameRuntime& session, int mode, int firstLevel, int lastLevel)
    : session_(session), mode_(mode), firstLevel_(firstLevel), lastLevel_(lastLevel),
      dt_(1.0 / std::max(1, session.options().fps)) {}

// Every step of the game goes through here, so a quit is noticed right after the frame that caused
// it and ends the run as a failure.
void MissionAutoplayer::Frame() {
  session_.Frame(dt_);
  if (session_.QuitRequested()) Fail("the game quit");
}

// Never returns: the throw unwinds to Run. Callers rely on that when they use a pointer straight
// after checking it, as PlayLevel does with ui.
void MissionAutoplayer::Fail(const std::string& why) { throw Stop{why}; }

// Looks before it steps, so no frame runs when the scene is already showing. The limit is game
// time: 10 s at steps of 0.02 s is about 500 frames.
void MissionAutoplayer::WaitForScene(int index, double seconds) {
  for (double t = 0.0; t <= seconds; t += dt_) {
    if (session_.world().ActiveSceneIndex() == index) return;
    Frame();
  }
  Fail("scene " + std::to_string(index) + " did not come within " + Seconds(seconds, "%g") + " s (scene " +
       std::to_string(session_.world().ActiveSceneIndex()) + " is showing)");
}

// The result says whether an active button bound to the operation exists; interactable, when
// given, says whether one of them takes a press. A button that is shown but locked therefore gives
// true with interactable false, and callers that care must look at both.
bool MissionAutoplayer::CanTap(const std::string& operation, int arg, bool withArg, bool* interactable) {
  platform::World& world = session_.world();
  std::vector<platform::Component*> buttons;
  world.FindObjectsOfType(platform::TypeOf<platform::Button>(), buttons, true);
  platform::OpArg argument;
  if (withArg) argument = arg;
  bool seen = false;
  for (platform::Component* c : buttons) {
    auto* b = static_cast<platform::Button*>(c);
    // The search covers the whole world, so buttons of other scenes and inactive ones are dropped
    // here.
    if (b->gameObject().Scene() != world.ActiveSceneSerial() || !b->IsActiveAndEnabled()) continue;
    if (!b->Binds(operation, withArg ? &argument : nullptr)) continue;
    seen = true;
    if (b->interactable) {
      if (interactable != nullptr) *interactable = true;
      return true;
    }
  }
  if (interactable != nullptr) *interactable = false;
  return seen;
}

// Presses the first button that is active, interactable and bound to the operation, and fails if
// there is none. It runs no frame itself, so callers step the game afterwards.
void MissionAutoplayer::Tap(const std::string& operation, int arg, bool withArg) {
  platform::World& world = session_.world();
  std::vector<platform::Component*> buttons;
  world.FindObjectsOfType(platform::TypeOf<platform::Button>(), buttons, true);
  platform::OpArg argument;
  if (withArg) argument = arg;
  for (platform::Component* c : buttons) {
    auto* b = static_cast<platform::Button*>(c);
    if (b->gameObject().Scene() != world.ActiveSceneSerial() || !b->IsActiveAndEnabled() || !b->interactable) continue;
    if (!b->Binds(operation, withArg ? &argument : nullptr)) continue;
    b->Click();
    return;
  }
  Fail("no active control for " + operation + (withArg ? " " + std::to_string(arg) : std::string()) + " in scene " +
       std::to_string(world.ActiveSceneIndex()));
}

// Can begin from the start-up, menu or selection scene and returns once the mission scene is
// active. The mode has to be chosen before the level, with a frame between the two presses.
void MissionAutoplayer::ReachLevel(int level) {
  // Start-up: accept the consent panel when it asks, then the menu comes by itself.
  for (double t = 0.0; session_.world().ActiveSceneIndex() == kStartupScene; t += dt_) {
    // Counted in game seconds, so a start-up that never moves on ends the run instead of looping
    // for ever.
    if (t > 30.0) Fail("the start-up screen did not lead to the main menu");
    if (CanTap("MainMenu", 0, false, nullptr)) Tap("MainMenu", 0, false);
    Frame();
  }
  if (session_.world().ActiveSceneIndex() == kMenuScene) {
    Frame();
    Tap("PlayButton", 0, false);
    Frame();
  }
  WaitForScene(kSelectionScene, 10.0);
  Frame();
  bool open = false;
  // A missing button and a locked one are both reported as closed: the first makes CanTap false,
  // the second leaves open false.
  if (!CanTap("SelectModes", mode_, true, &open) || !open) Fail("mode " + std::to_string(mode_) + " is closed");
  Tap("SelectModes", mode_, true);
  Frame();
  if (!CanTap("SelectLevel", level, true, &open) || !open)
    Fail("level " + std::to_string(level) + " of mode " + std::to_string(mode_) + " is locked");
  Tap("SelectLevel", level, true);
  WaitForScene(kMissionScene, 10.0);
}

// Turns toward the target for one frame and holds Fire while the aim is within the cone. Returns
// whether it was on target before this frame's turn.
bool MissionAutoplayer::TurnAndFire(platform::PlayerInput& input, GameObject& weapon, const GameObject& target) {
  const Vec3 from = weapon.transform().Position();
  Vec3 to = target.transform().Position() - from;
  // Only the heading is steered, so the height difference is dropped.
  to.y = 0.0f;
  const float wanted = glm::degrees(Yaw(to));
  const float current = glm::degrees(Yaw(input.transform().Forward()));
  const float delta = WrapDegrees(wanted - current);
  // Degrees that a full input turns in one frame. With turnSpeed 180 and steps of 0.02 s it is
  // 3.6: a target 9 degrees off gets input 1, one 1.8 degrees off gets 0.5 and is met exactly. The
  // floor avoids dividing by zero when turnSpeed is 0.
  const float reach = std::max(1e-3f, input.turnSpeed * static_cast<float>(dt_));
  float aim = std::clamp(delta / reach, -1.0f, 1.0f);
  // Exactly 0 would hand the facing back to the aim assist for a frame.
  if (aim == 0.0f) aim = 1e-6f;
  input.SetAimInput(aim);
  const bool onTarget = std::abs(delta) < kFireCone;
  // The button is sent only on a change, so fireHeld_ has to match what was last sent; whoever
  // releases Fire elsewhere must clear it too.
  if (onTarget != fireHeld_) {
    platform::TouchControls::ScriptButton("Fire", onTarget ? platform::TouchControls::Press::Down
                                                           : platform::TouchControls::Press::Up);
    fireHeld_ = onTarget;
  }
  return onTarget;
}

// Makes one frame's decisions. A player object without a CharacterActor is treated as first person
// and shoots glass; one with it fights the characters of other sides.
void MissionAutoplayer::Drive(platform::PlayerInput& input, GameObject& weapon) {
  const Vec3 muzzle = weapon.transform().Position();
  if (input.gameObject().GetComponent<platform::CharacterActor>() == nullptr) {
    // First person: the glass target nearest to the current aim.
    std::vector<GameObject*> glass;
    session_.world().FindAllWithTag("BreakableGlass", glass);
    const float current = glm::degrees(Yaw(input.transform().Forward()));
    GameObject* best = nullptr;
    float bestTurn = 1e9f;
    for (GameObject* g : glass) {
      if (g == nullptr || !g->ActiveInHierarchy()) continue;
      const Vec3 to = g->transform().Position() - muzzle;
      const float turn = std::abs(WrapDegrees(glm::degrees(Yaw(to)) - current));
      if (turn < bestTurn) {
        bestTurn = turn;
        best = g;
      }
    }
    // In this branch the player stands still and only turns.
    platform::TouchControls::SetScriptStick({0.0f, 0.0f});
    if (best != nullptr) TurnAndFire(input, weapon, *best);
    return;
  }

  // Third person: the nearest enemy that a level shot would reach, else walk toward the nearest one.
  const auto* self = input.gameObject().GetComponent<platform::CharacterActor>();
  const int side = self != nullptr ? self->side : 0;
  platform::CharacterActor* shootable = nullptr;
  platform::CharacterActor* nearest = nullptr;
  float shootableDistance = 1e9f;
  float nearestDistance = 1e9f;
  for (const auto& ref : platform::CharacterRegistry::Living()) {
    platform::CharacterActor* a = ref.Get();
    if (a == nullptr || a->side == side) continue;
    Vec3 to = a->transform().Position() - muzzle;
    // The ray is cast level from the muzzle, because the aim cannot tilt.
    to.y = 0.0f;
    const float distance = glm::length(to);
    if (distance < nearestDistance) {
      nearestDistance = distance;
      nearest = a;
    }
    platform::RaycastHit hit;
    // The ray runs 1 m past the enemy's position. If cover is struck first, the hit belongs to
    // something else and the enemy is not shootable. The lower bound rules out a ray without a
    // direction.
    if (distance > 1e-3f && platform::Physics::Raycast(muzzle, to, hit, distance + 1.0f) &&
        BelongsTo(hit.gameObject(), a->gameObject()) && distance < shootableDistance) {
      shootableDistance = distance;
      shootable = a;
    }
  }
  // A clear shot beats a shorter distance: with one enemy behind a wall at 20 m and another in
  // view at 35 m, it stands and fires at the second.
  if (shootable != nullptr) {
    platform::TouchControls::SetScriptStick({0.0f, 0.0f});
    TurnAndFire(input, weapon, shootable->gameObject());
    return;
  }
  // With nothing to shoot at, exactly 0 is wanted here, and the trigger must come up before
  // walking.
  input.SetAimInput(0.0f);
  if (fireHeld_) {
    platform::TouchControls::ScriptButton("Fire", platform::TouchControls::Press::Up);
    fireHeld_ = false;
  }
  if (nearest == nullptr) {
    platform::TouchControls::SetScriptStick({0.0f, 0.0f});
    return;
  }
  // The stick is read against the view camera's heading, as a thumb on the screen would push it.
  Vec3 forward = platform::kForward;
  if (GameObject* cam = input.viewCamera.Get()) forward = cam->transform().Forward();
  forward.y = 0.0f;
  // A camera looking straight down leaves almost no level part, and normalizing that would divide
  // by zero.
  forward = glm::dot(forward, forward) > 1e-6f ? glm::normalize(forward) : platform::kForward;
  // A quarter turn of forward: (0,0,1) gives (1,0,0).
  const Vec3 right{forward.z, 0.0f, -forward.x};
  Vec3 to = nearest->transform().Position() - input.transform().Position();
  to.y = 0.0f;
  to = glm::dot(to, to) > 1e-6f ? glm::normalize(to) : forward;
  // Out of reach it closes in; too near it backs off; in between it steps sideways round the cover.
  Vec3 walk = to;
  // At 25 m it backs off, at 35 m it steps sideways, at 50 m it closes in. The distance was
  // measured from the muzzle.
  if (nearestDistance < kKeepNear) walk = -to;
  else if (nearestDistance <= kKeepFar) {
    // Whole periods of level time choose the side: 0 to 5 s goes right as seen facing the enemy, 5
    // to 10 s left, and so on.
    const bool leftward = static_cast<long long>(platform::Time::timeSinceLevelLoad() / kStrafeTurn) % 2 == 1;
    walk = leftward ? Vec3{-to.z, 0.0f, to.x} : Vec3{to.z, 0.0f, -to.x};
  }
  // walk has length 1, so both parts stay within -1..1; an enemy straight to the camera's right
  // that should be approached gives (1, 0).
  platform::TouchControls::SetScriptStick({glm::dot(walk, right), glm::dot(walk, forward)});
}

// Needs the mission scene to be active. It returns only when the level is won; every other ending
// throws.
void MissionAutoplayer::PlayLevel(int level) {
  // Cleared for each level, so that NoteMoments does not compare the new level's first frame with
  // the last one's counts.
  fireHeld_ = false;
  moments_ = Moments{};
  platform::World& world = session_.world();
  Frame();
  auto* ui = world.FindObjectOfType<game::UIController>();
  if (ui == nullptr) Fail("the mission scene has no play controller");
  const double limit = ui->minMax;
  // Starting at -1 lets the first weapon change go out at time 0.
  double lastChange = -1.0;
  for (;;) {
    const double t = platform::Time::timeSinceLevelLoad();
    // Success is tested before the fail panel and the time limit, so a win that shows late still
    // counts.
    if (GameObject* won = ui->sucess.Get(); won != nullptr && won->ActiveInHierarchy()) {
      platform::TouchControls::SetScriptStick({0.0f, 0.0f});
      // Lets go of the trigger before the result screens and the next level.
      if (fireHeld_) platform::TouchControls::ScriptButton("Fire", platform::TouchControls::Press::Up);
      fireHeld_ = false;
      std::cout << "level " << level << ": " << Seconds(t, "%.1f") << " s of " << Seconds(limit, "%g") << " s"
                << std::endl;
      platform::Log::Info("autoplay: the success panel is up at " + std::to_string(platform::Time::realtimeSinceStartup()) +
                          " s of the run");
      return;
    }
    if (GameObject* lost = ui->MissionFail.Get(); lost != nullptr && lost->ActiveInHierarchy())
      Fail("level " + std::to_string(level) + " was lost after " + Seconds(t, "%.1f") + " s of " + Seconds(limit, "%g") + " s");
    if (t > limit + kOverLimit) Fail("level " + std::to_string(level) + " ran past its limit");
    platform::PlayerInput* input = world.FindObjectOfType<platform::PlayerInput>();
    if (input != nullptr) {
      GameObject* weapon = input->EquippedObject();
      if (weapon == nullptr) {
        // Unarmed: cycle to a weapon, one press at a time.
        if (t - lastChange > 0.25) {
          platform::TouchControls::ScriptButton("ChangeWeapon", platform::TouchControls::Press::Tap);
          lastChange = t;
        }
      } else {
        Drive(*input, *weapon);
      }
    }
    Frame();
    NoteMoments(input);
  }
}

void MissionAutoplayer::NoteMoments(platform::PlayerInput* input) {
  // Lines that say when a shot left the gun, a shot hit an enemy and a glass target broke, in seconds
  // of the run, so that a picture can be taken at such a moment of the same run in a window.
  const double now = platform::Time::realtimeSinceStartup();
  auto note = [now](const char* what) {
    char line[96];
    std::snprintf(line, sizeof line, "autoplay: %s at %.4f s of the run", what, now);
    platform::Log::Info(line);
  };
  int ammo = -1;
  if (GameObject* weapon = input != nullptr ? input->EquippedObject() : nullptr)
    if (auto* launcher = weapon->GetComponent<game::WeaponLauncher1>()) ammo = launcher->Ammo;
  // -1 stands for no launcher in hand, so picking up the first one is not taken for a shot, and
  // neither is a rising count.
  if (ammo >= 0 && moments_.ammo >= 0 && ammo < moments_.ammo) note("the player fired");
  moments_.ammo = ammo;

  const auto* self = input != nullptr ? input->gameObject().GetComponent<platform::CharacterActor>() : nullptr;
  const int side = self != nullptr ? self->side : 0;
  float enemyHealth = 0.0f;
  for (const auto& ref : platform::CharacterRegistry::Living()) {
    platform::CharacterActor* a = ref.Get();
    if (a == nullptr || a->side == side) continue;
    if (const platform::CharacterHealth* h = a->Health()) enemyHealth += h->health;
  }
  // The sum covers living enemies, so a death lowers it as well as a wound does: 200 falling to
  // 175 is noted. The margin ignores rounding.
  if (moments_.enemyHealth >= 0.0f && enemyHealth < moments_.enemyHealth - 1e-3f) note("an enemy was hit");
  moments_.enemyHealth = enemyHealth;

  glass_.clear();
  session_.world().FindAllWithTag("BreakableGlass", glass_);
  int standing = 0;
  for (GameObject* g : glass_)
    if (g != nullptr && g->ActiveInHierarchy()) ++standing;
  if (moments_.glass >= 0 && standing < moments_.glass) note("a glass target broke");
  moments_.glass = standing;
}

// Returns 2 for a mode it cannot play, 1 when a level or screen stopped it, 0 when all levels were
// won.
int MissionAutoplayer::Run() {
  if (mode_ != 2 && mode_ != 3) {
    std::cerr << "army-training: --autoplay plays modes 2 and 3 here; found mode " << mode_ << "\n";
    return 2;
  }
  try {
    for (int level = firstLevel_; level <= lastLevel_; ++level) {
      ReachLevel(level);
      PlayLevel(level);
      // After the last level it stays where it is; otherwise ReachLevel goes on from the menu.
      if (level < lastLevel_) {
        // Back to the selection screen the way a player goes: home, then play.
        Frame();
        Tap("HomeButtonPressed", 0, false);
        WaitForScene(kMenuScene, 10.0);
      }
    }
  } catch (const Stop& stop) {
    platform::TouchControls::Reset();
    std::cerr << "army-training: autoplay: " << stop.why << "\n";
    return 1;
  }
  platform::TouchControls::Reset();
  return 0;
}

}  // namespace app
