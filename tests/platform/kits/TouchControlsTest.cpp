// The movement stick and the virtual buttons, driven by fingers, the mouse, keys and scripts.
#include <array>
#include <cmath>
#include <limits>
#include <string>

#include <SDL2/SDL_keycode.h>
#include <gtest/gtest.h>

#include "TouchTestScene.h"
#include "platform/ui/Image.h"

namespace platform::testing_kits {
namespace {

// Compares each component with a small tolerance, since the values come out of float division and
// normalizing; the text names the table row that failed.
void ExpectVec(Vec2 got, Vec2 want, const std::string& what) {
  EXPECT_NEAR(got.x, want.x, 1e-4f) << what;
  EXPECT_NEAR(got.y, want.y, 1e-4f) << what;
}

struct DragCase {
  const char* what;
  int screenW, screenH;
  // The offset is measured from the stick's centre, not from where the finger went down: pressed
  // at x = 120 and moved to 170 with the centre at 250 gives -80, not +50.
  Vec2 press, to;  // pixels
  // Offset divided by the radius, with y growing upwards and the length limited to 1: (300, 400)
  // is 500 long, so it reads (0.6, 0.8). Outside the dead zone the value is not rescaled: 60 of
  // 100 units reads 0.6.
  Vec2 value;      // the stick then
  // The knob follows the finger even inside the dead zone, where the value is 0. On the half-size
  // screen 30 pixels are 60 reference units.
  Vec2 knob;       // the knob's offset, reference units
};

TEST_F(TouchHud, DraggingTheStickGivesItsValueAndWalkingUntilLifted) {
  const DragCase cases[] = {
      {"right, inside the radius", 1920, 1080, {250, 250}, {310, 250}, {0.6f, 0.0f}, {60, 0}},
      {"down", 1920, 1080, {250, 250}, {250, 170}, {0.0f, -0.8f}, {0, -80}},
      {"past the rim: clamped to length 1", 1920, 1080, {250, 250}, {550, 650}, {0.6f, 0.8f}, {60, 80}},
      {"inside the dead zone: 0, still walking", 1920, 1080, {250, 250}, {255, 250}, {0, 0}, {5, 0}},
      {"pressed off centre, on the rim", 1920, 1080, {120, 250}, {170, 250}, {-0.8f, 0.0f}, {-80, 0}},
      {"half-size screen: reference units", 960, 540, {125, 125}, {155, 125}, {0.6f, 0.0f}, {60, 0}},
  };
  for (const DragCase& c : cases) {
    // The size has to be set before the press, because the press position is given in pixels of
    // this screen.
    Screen::SetSize(c.screenW, c.screenH);
    Frame({Press(1, c.press.x, c.press.y)});
    Frame({Move(1, c.to.x, c.to.y)});
    ExpectVec(stick->Value(), c.value, c.what);
    ExpectVec(TouchControls::Stick(), c.value, c.what);
    ExpectVec(Knob(), c.knob, c.what);
    EXPECT_TRUE(stick->IsDragged()) << c.what;
    EXPECT_TRUE(Joystick::playWalkingSoundCheck) << c.what;

    // Letting go must clear the value, the knob and the walking flag in the same frame. It also
    // frees finger 1 for the next row.
    Frame({Lift(1, c.to.x, c.to.y)});
    ExpectVec(TouchControls::Stick(), {0, 0}, c.what);
    ExpectVec(Knob(), {0, 0}, c.what);
    EXPECT_FALSE(stick->IsDragged()) << c.what;
    EXPECT_FALSE(Joystick::playWalkingSoundCheck) << c.what;
  }
}

// What a finger controls is settled when it goes down. Each row then moves it to (310, 250), which
// would read 0.6 if the stick had taken the finger.
TEST_F(TouchHud, APressThatDoesNotLandOnTheStickNeverDragsIt) {
  struct Case {
    const char* what;
    Vec2 press;
    bool overlay;
  };
  const Case cases[] = {
      {"beside the stick, then slid onto it", {600, 600}, false},
      {"just outside its rectangle", {405, 250}, false},
      {"on the stick, under a panel in front", {250, 250}, true},
  };
  for (const Case& c : cases) {
    // Set for every row and before the press, so the panel already covers the stick when the
    // finger lands in the last row and is out of the way in the others.
    tw.Find("overlay")->SetActive(c.overlay);
    Frame({Press(1, c.press.x, c.press.y)});
    Frame({Move(1, 310, 250)});
    EXPECT_FALSE(stick->IsDragged()) << c.what;
    ExpectVec(TouchControls::Stick(), {0, 0}, c.what);
    EXPECT_FALSE(Joystick::playWalkingSoundCheck) << c.what;
    Frame({Lift(1, 310, 250)});
  }
}

TEST_F(TouchHud, OneFingerOnTheStickAnotherOnAButton) {
  Frame({Press(1, 250, 250)});
  Frame({Move(1, 250, 330), Press(2, 1670, 250)});
  ExpectVec(TouchControls::Stick(), {0, 0.8f}, "stick");
  EXPECT_TRUE(TouchControls::Button("Jump"));
  EXPECT_TRUE(TouchControls::ButtonDown("Jump"));
  EXPECT_TRUE(jump->IsPressed());
  EXPECT_LT(tw.Find("jump")->GetComponent<Image>()->color.x, 1.0f);  // shown pressed

  // The button finger slides off and a third finger lands on the stick: neither changes hands.
  Frame({Move(2, 1000, 600), Press(3, 300, 250)});
  // The button belongs to the finger that pressed it, not to the finger's present position, so
  // sliding off keeps it held and gives no new edge.
  EXPECT_TRUE(TouchControls::Button("Jump"));
  EXPECT_FALSE(TouchControls::ButtonDown("Jump"));
  ExpectVec(TouchControls::Stick(), {0, 0.8f}, "stick kept by the first finger");

  // The lift happens far away from the button and still releases it, while the stick keeps its own
  // finger.
  Frame({Lift(2, 1000, 600)});
  EXPECT_FALSE(TouchControls::Button("Jump"));
  EXPECT_TRUE(TouchControls::ButtonUp("Jump"));
  EXPECT_FLOAT_EQ(tw.Find("jump")->GetComponent<Image>()->color.x, 1.0f);
  EXPECT_TRUE(stick->IsDragged());
  EXPECT_TRUE(Joystick::playWalkingSoundCheck);

  Frame({Lift(1, 250, 330)});
  EXPECT_FALSE(TouchControls::ButtonUp("Jump"));
  EXPECT_FALSE(Joystick::playWalkingSoundCheck);
}

// No lift event is sent here: both fingers are still down when the HUD is hidden, so the release
// has to come from the controls being inactive. Without it the character would walk on and the
// button would stay held.
TEST_F(TouchHud, HidingAHeldControlLetsGo) {
  Frame({Press(1, 250, 250), Press(2, 1670, 250)});
  Frame({Move(1, 310, 250)});
  tw.Find("hud")->SetActive(false);
  Frame();
  EXPECT_FALSE(TouchControls::Button("Jump"));
  // The forced release gives the same one-frame edge as a real lift, so code waiting for the
  // button to come up still sees it.
  EXPECT_TRUE(TouchControls::ButtonUp("Jump"));
  ExpectVec(TouchControls::Stick(), {0, 0}, "stick");
  EXPECT_FALSE(Joystick::playWalkingSoundCheck);
}

// Keys feed the same stick value as a finger, and the on-screen stick and its knob show it too.
// Opposite keys cancel to zero, and two keys for the same direction, such as W and Up, do not add
// up to more than 1.
TEST_F(TouchHud, KeysDriveTheStick) {
  struct Case {
    std::array<int, 2> keys;  // 0 for none
    Vec2 stick;
  };
  // A diagonal is scaled back to length 1, so each component is about 0.707 and walking diagonally
  // is no faster than straight on.
  const float d = std::sqrt(0.5f);
  const Case cases[] = {
      {{SDLK_w, 0}, {0, 1}},          {{SDLK_s, 0}, {0, -1}},        {{SDLK_a, 0}, {-1, 0}},
      {{SDLK_RIGHT, 0}, {1, 0}},      {{SDLK_w, SDLK_d}, {d, d}},    {{SDLK_UP, SDLK_LEFT}, {-d, d}},
      {{SDLK_a, SDLK_d}, {0, 0}},     {{SDLK_w, SDLK_UP}, {0, 1}},
  };
  for (const Case& c : cases) {
    std::vector<InputEvent> press, release;
    for (int k : c.keys)
      if (k != 0) {
        press.push_back(KeyEvent(true, k));
        release.push_back(KeyEvent(false, k));
      }
    const std::string what = "keys " + std::to_string(c.keys[0]) + " " + std::to_string(c.keys[1]);
    Frame(press);
    ExpectVec(TouchControls::Stick(), c.stick, what);
    ExpectVec(stick->Value(), c.stick, what);
    // The knob travels 100 units at full deflection, so W with D puts it at about (70.7, 70.7).
    ExpectVec(Knob(), c.stick * 100.0f, what);
    // A and D held together leave the stick at zero, and then the walking flag must stay off
    // although keys are down.
    EXPECT_EQ(Joystick::playWalkingSoundCheck, c.stick != Vec2{0.0f}) << what;
    Frame(release);
    EXPECT_FALSE(Joystick::playWalkingSoundCheck) << what;
  }
}

// Each key goes through three frames: pressed, held without any event, and released. The middle
// frame shows that holding needs no repeated key event and that the down edge is gone by then.
TEST_F(TouchHud, KeysPressTheirButtons) {
  struct Case {
    int key;
    const char* button;
  };
  const Case cases[] = {{SDLK_SPACE, "Jump"},         {SDLK_e, "Action"},      {SDLK_LCTRL, "Fire"},
                        {SDLK_q, "ChangeWeapon"},     {SDLK_LSHIFT, "Sprint"}, {SDLK_c, "Crouch"},
                        {SDLK_r, "Roll"}};
  for (const Case& c : cases) {
    Frame({KeyEvent(true, c.key)});
    EXPECT_TRUE(TouchControls::ButtonDown(c.button)) << c.button;
    Frame();
    EXPECT_TRUE(TouchControls::Button(c.button)) << c.button;
    EXPECT_FALSE(TouchControls::ButtonDown(c.button)) << c.button;
    Frame({KeyEvent(false, c.key)});
    EXPECT_TRUE(TouchControls::ButtonUp(c.button)) << c.button;
    EXPECT_FALSE(TouchControls::Button(c.button)) << c.button;
  }
}

TEST_F(TouchHud, TheScriptStickHoldsUntilLetGoAndYieldsToAFinger) {
  struct Case {
    Vec2 set, stick;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // An overlong vector is cut to length 1, so (3, 3) becomes about (0.707, 0.707). One component
  // that is not a number zeroes the whole vector, so the valid 1 in the last row is dropped as
  // well.
  const Case cases[] = {{{0.5f, 0}, {0.5f, 0}}, {{0, -1}, {0, -1}}, {{3, 3}, {std::sqrt(0.5f), std::sqrt(0.5f)}},
                        {{nan, 1}, {0, 0}}};
  for (const Case& c : cases) {
    TouchControls::SetScriptStick(c.set);
    Frame();
    // The second frame shows that the script value stays in force and is not used up by the first.
    Frame();
    ExpectVec(TouchControls::Stick(), c.stick, "script stick");
    ExpectVec(stick->Value(), c.stick, "the on-screen stick shows it");
    EXPECT_EQ(Joystick::playWalkingSoundCheck, c.stick != Vec2{0.0f});
  }

  TouchControls::SetScriptStick({1, 0});
  Frame({Press(1, 250, 250)});
  Frame({Move(1, 250, 310)});
  ExpectVec(TouchControls::Stick(), {0, 0.6f}, "the finger wins");
  // The script value was kept while the finger had the stick, so it returns in the frame of the
  // lift without being set again.
  Frame({Lift(1, 250, 310)});
  ExpectVec(TouchControls::Stick(), {1, 0}, "back to the script");
  EXPECT_TRUE(Joystick::playWalkingSoundCheck);

  // A zero vector is how a script lets go of the stick.
  TouchControls::SetScriptStick({0, 0});
  Frame();
  ExpectVec(TouchControls::Stick(), {0, 0}, "let go");
  EXPECT_FALSE(Joystick::playWalkingSoundCheck);
}

// One button's three flags in a single frame. Comparing them together means that a wrong edge
// fails a test even when the held flag is right.
struct Reading {
  bool held, down, up;
  bool operator==(const Reading&) const = default;
};

Reading Read(const char* name) {
  return {TouchControls::Button(name), TouchControls::ButtonDown(name), TouchControls::ButtonUp(name)};
}

// A press and lift between two frames is spread over two: the first reads held with the down edge,
// the second reads released with the up edge. The raw Input layer reports both edges in one frame
// with the key not held, so game code reading buttons here still sees a held frame.
TEST_F(TouchHud, AScriptTapReadsAsAFingerTap) {
  const Reading expected[] = {{true, true, false}, {false, false, true}, {false, false, false}};

  TouchControls::ScriptButton("Jump", TouchControls::Press::Tap);
  for (int frame = 0; frame < 3; ++frame) {
    Frame();
    EXPECT_EQ(Read("Jump"), expected[frame]) << "script, frame " << frame + 1;
  }
  // A finger on the Jump button pressed and lifted between two frames.
  for (int frame = 0; frame < 3; ++frame) {
    // Both events go into the same frame, and the two empty frames after it let the release play
    // out.
    if (frame == 0) Frame({Press(1, 1670, 250), Lift(1, 1670, 250)});
    else Frame();
    EXPECT_EQ(Read("Jump"), expected[frame]) << "finger, frame " << frame + 1;
  }
  // A name no on-screen button carries works the same.
  TouchControls::ScriptButton("Grenade", TouchControls::Press::Tap);
  for (int frame = 0; frame < 3; ++frame) {
    Frame();
    EXPECT_EQ(Read("Grenade"), expected[frame]) << "Grenade, frame " << frame + 1;
  }
}

TEST_F(TouchHud, ScriptDownHoldsUntilUp) {
  using P = TouchControls::Press;
  struct Step {
    // Applied in order before the frame starts, so an entry with two presses puts both into the
    // same frame.
    std::vector<P> before;  // script presses before the frame
    Reading reading;
  };
  // A second Down while held gives no new edge. With Down and Up before one frame, the release
  // waits for the next frame so that the press is not lost.
  const Step steps[] = {
      {{P::Down}, {true, true, false}},
      {{}, {true, false, false}},
      {{P::Down}, {true, false, false}},  // already held
      {{P::Up}, {false, false, true}},
      {{}, {false, false, false}},
      {{P::Down, P::Up}, {true, true, false}},  // both before one frame: still seen for a frame
      {{}, {false, false, true}},
  };
  int n = 0;
  for (const Step& s : steps) {
    for (P p : s.before) EXPECT_TRUE(TouchControls::ScriptButton("Fire", p));
    Frame();
    EXPECT_EQ(Read("Fire"), s.reading) << "step " << n++;
  }
  // An empty name is refused, while a name nobody has pressed simply reads as released.
  EXPECT_FALSE(TouchControls::ScriptButton("", P::Down));
  EXPECT_EQ(Read("NoSuchButton"), (Reading{false, false, false}));
  EXPECT_EQ(TouchControls::ParsePress("tap"), P::Tap);
  EXPECT_EQ(TouchControls::ParsePress("down"), P::Down);
  EXPECT_EQ(TouchControls::ParsePress("up"), P::Up);
  // The words are matched by exact case, and anything else gives no value instead of a default
  // press.
  EXPECT_EQ(TouchControls::ParsePress("Tap"), std::nullopt);
}

// What a game component reads in its Update, frame by frame.
class JumpProbe : public Component {
 public:
  // One reading for each Update, so the length of the list also shows how often Update ran.
  std::vector<Reading> seen;
  void Update() { seen.push_back(Read("Jump")); }
};

TEST_F(TouchHud, UpdateSeesEachEdgeInExactlyOneFrame) {
  TypeRegistry::Global().Register<JumpProbe>("JumpProbe");
  auto* probe = tw.world().CreateObject("probe")->AddComponent<JumpProbe>();
  Frame();  // the probe's first frame
  // Drops what was recorded before the press, so the list lines up with the four frames below.
  probe->seen.clear();
  Frame({Press(1, 1670, 250)});
  Frame();
  Frame({Lift(1, 1670, 250)});
  Frame();
  // Press, hold, lift and rest, one entry for each frame. An edge that reached Update a frame late
  // or lasted twice would change the list.
  const std::vector<Reading> want{{true, true, false}, {true, false, false}, {false, false, true}, {false, false, false}};
  EXPECT_EQ(probe->seen, want);
}

// Both settings are out of range, and each is reported and replaced on its own, leaving a stick
// that works.
TEST_F(TouchHud, BrokenStickSettingsFallBackToDefaults) {
  tw.Load(R"({"objects": [{"id": "ui", "components": [{"type": "Canvas"}], "children": [
      {"id": "bad", "position": [960, 540, 0], "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "size": [300, 300]},
        {"type": "Image"}, {"type": "Joystick", "radius": -5, "deadZone": 7}]}]}]})");
  EXPECT_TRUE(tw.Logged("Joystick on \"bad\": radius must be above 0, using 100"));
  EXPECT_TRUE(tw.Logged("Joystick on \"bad\": deadZone must be from 0 to below 1, using 0.1"));
  auto* bad = tw.Find("bad")->GetComponent<Joystick>();
  Frame({Press(1, 960, 540)});
  // 50 pixels to the right over the default radius of 100 gives 0.5, well above the default dead
  // zone of 0.1.
  Frame({Move(1, 1010, 540)});
  ExpectVec(bad->Value(), {0.5f, 0}, "default radius");
}

}  // namespace
}  // namespace platform::testing_kits
