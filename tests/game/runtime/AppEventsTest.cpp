// The back key and the app's trips to the background, on every screen of the real game, through the
// runtime's one entry for the platform's events.
#include "game/runtime/AppEvents.h"

#include <SDL.h>

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/navigation/LoadSplash.h"
#include "game/navigation/MenuController.h"
#include "game/navigation/SettingsPanel.h"
#include "game/play/UIController.h"
#include "game/runtime/GameRuntime.h"
#include "platform/analytics/Analytics.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/store/PlayerPrefs.h"

namespace {

using game::GameRuntime;
using game::UIController;

// The screens a player can be on when an event arrives.
enum class OnScreen {
  Consent, Menu, MenuExitOpen, MenuSettings, Selection, LevelCounting, LevelPaused, LevelSettings, LevelEnded, AdOverMenu
};
// Indexed by the enumerator's value when a case is traced, so the order must match OnScreen:
// LevelPaused is 6 and reads "level paused". A screen added to one list needs its name at the same
// place in the other.
const char* const kScreenNames[] = {"consent",      "menu",           "menu, exit confirmation", "menu, settings",
                                    "selection",    "level counting", "level paused",            "level paused, settings",
                                    "level ended",  "ad over the menu"};

// The event starts zeroed, so its repeat field is 0 and it counts as a fresh press. A test that
// wants a held key's repeat sets that field itself.
SDL_Event Key(SDL_Keycode code) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = code;
  return e;
}

SDL_Event App(Uint32 type) {
  SDL_Event e{};
  e.type = type;
  return e;
}

// SDL reports focus, minimise, hide and show under one event type, with the actual change in a
// one-byte field, hence the cast from the enum.
SDL_Event Window(SDL_WindowEventID id) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = static_cast<Uint8>(id);
  return e;
}

// With "manual" ads nothing arrives on its own: Reach delivers the initialisation and the loaded
// ad by hand, so the ad is up at a known moment.
game::RuntimeOptions Options() {
  game::RuntimeOptions o;
  o.memoryStore = true;
  o.headless = true;
  o.ads = "manual";
  o.audio = game::RuntimeOptions::Audio::Silent;
  return o;
}

// Time comes from the fixed step and not from a clock, so 30 frames are half a second of game time
// however fast the machine runs.
void Frames(GameRuntime& r, int n) {
  for (int i = 0; i < n; ++i) r.Frame(1.0 / 60);
}

// Brings a started runtime to the given screen through the game's own buttons where it can. The
// ASSERTs here end just this helper, so the caller has to look for a fatal failure before it goes
// on.
void Reach(GameRuntime& r, OnScreen screen) {
  Frames(r, 1);
  // The first frame already shows the consent, so this case leaves before a preference is written
  // or another scene is loaded.
  if (screen == OnScreen::Consent) return;
  // Both values are stored before the scene is loaded, so they are in place when its objects
  // start.
  platform::PlayerPrefs::SetInt("Mode", 1);
  platform::PlayerPrefs::SetInt("CurrentLevel", 1);
  const bool level = screen == OnScreen::LevelCounting || screen == OnScreen::LevelPaused ||
                     screen == OnScreen::LevelSettings || screen == OnScreen::LevelEnded;
  // Scene 3 is the level, 2 the selection and 1 the menu. The exit, settings and ad cases all
  // start from the plain menu.
  r.world().LoadScene(level ? 3 : screen == OnScreen::Selection ? 2 : 1);
  Frames(r, 3);
  if (screen == OnScreen::MenuExitOpen) {
    ASSERT_TRUE(game::TapControl(r.world(), "ExitButton"));
  }
  // A level's settings are reached from its pause, so LevelSettings takes this step and the next
  // one, in that order. That is why its rows expect the pause panel and one pause event.
  if (screen == OnScreen::LevelPaused || screen == OnScreen::LevelSettings) {
    ASSERT_TRUE(game::TapControl(r.world(), "PauseButtonPressed"));
  }
  if (screen == OnScreen::MenuSettings || screen == OnScreen::LevelSettings) {
    ASSERT_TRUE(game::TapControl(r.world(), "Open", "SettingsPanel"));
  }
  if (screen == OnScreen::LevelEnded) UIController::instance->LevelFail();
  if (screen == OnScreen::AdOverMenu) {
    // The order matters: the network is initialised, then an interstitial is loaded, and then the
    // exit button brings it up. The ASSERT below makes sure that the ad really shows before the
    // case relies on it.
    r.primaryAds().DeliverInitialization();
    r.primaryAds().DeliverLoaded(platform::ads::UnitKind::Interstitial);
    r.world().FindObjectOfType<game::MenuController>()->ExitButton();
    ASSERT_TRUE(r.primaryAds().ShowingFullscreen().has_value());
    // The exit panel is under the ad; close it so that only the ad stands between the key and the menu.
    r.world().FindObjectOfType<game::MenuController>()->exitPanel->SetActive(false);
  }
}

// What the player sees, in a few words.
std::string Seen(GameRuntime& r) {
  // The parts are added in a fixed order and compared as one exact string, so a panel that should
  // have closed fails a case just as a missing one does. New parts change the expected texts
  // wherever they show.
  platform::World& w = r.world();
  std::string s = "scene " + std::to_string(w.ActiveSceneIndex());
  if (auto* splash = w.FindObjectOfType<game::LoadSplash>(); splash && splash->consent->ActiveInHierarchy())
    s += ", consent";
  if (auto* menu = w.FindObjectOfType<game::MenuController>(); menu && menu->exitPanel->ActiveInHierarchy())
    s += ", exit confirmation";
  // The instance is empty outside a level, so menu scenes get no level state. The end is tested
  // before the pause, so a finished level reads "ended" whatever timestop holds; timestop being
  // true means that the time is counting.
  if (UIController* level = UIController::instance.Get()) {
    if (!UIController::timecheck) s += ", ended";
    else if (!UIController::timestop) s += ", paused";
    else s += ", counting";
    if (level->pauseMenuPanel->ActiveInHierarchy()) s += ", pause panel";
  }
  if (game::SettingsPanel::AnyOpen()) s += ", settings";
  if (r.primaryAds().ShowingFullscreen()) s += ", ad";
  const auto& sent = platform::Analytics::Sent();
  // rfind with position 0 can match at the start alone, so this counts the names that begin with
  // "Paused_Level".
  const auto pauses = std::count_if(sent.begin(), sent.end(), [](const std::string& e) { return e.rfind("Paused_Level", 0) == 0; });
  // Zero is left out of the text, so a row without "pause event" also states that none was sent.
  if (pauses > 0) s += ", " + std::to_string(pauses) + " pause event" + (pauses > 1 ? "s" : "");
  return s;
}

struct Case {
  OnScreen screen;
  const char* event;
  SDL_Event sdl;
  const char* seen;  // after the event and one frame
};

// Each case gets its own runtime, is led to its screen, receives one event and runs one frame.
// Then the visible state, the drawing and the sound are checked together.
TEST(AppEvents, EveryScreenAnswersTheBackKeyAndTheTripsAway) {
  const SDL_Event back = Key(SDLK_AC_BACK), escape = Key(SDLK_ESCAPE);
  const SDL_Event away = App(SDL_APP_DIDENTERBACKGROUND), focusLost = Window(SDL_WINDOWEVENT_FOCUS_LOST);
  const SDL_Event minimised = Window(SDL_WINDOWEVENT_MINIMIZED), hidden = Window(SDL_WINDOWEVENT_HIDDEN);
  // The pause count includes what Reach did. For the paused level, "back" resumes the count but
  // the text keeps "1 pause event" from the pause button; "background" leaves it at 1, so a level
  // already paused is not paused twice.
  const Case cases[] = {
      {OnScreen::Consent, "back", back, "scene 0, consent"},
      {OnScreen::Consent, "escape", escape, "scene 0, consent"},
      {OnScreen::Consent, "background", away, "scene 0, consent"},
      {OnScreen::Menu, "back", back, "scene 1, exit confirmation"},
      {OnScreen::Menu, "escape", escape, "scene 1, exit confirmation"},
      {OnScreen::Menu, "focus lost", focusLost, "scene 1"},
      {OnScreen::MenuExitOpen, "back", back, "scene 1"},
      {OnScreen::MenuExitOpen, "background", away, "scene 1, exit confirmation"},
      {OnScreen::MenuSettings, "back", back, "scene 1"},
      {OnScreen::MenuSettings, "background", away, "scene 1, settings"},
      {OnScreen::Selection, "back", back, "scene 1"},
      {OnScreen::Selection, "minimised", minimised, "scene 2"},
      {OnScreen::LevelCounting, "back", back, "scene 3, paused, pause panel, 1 pause event"},
      {OnScreen::LevelCounting, "escape", escape, "scene 3, paused, pause panel, 1 pause event"},
      {OnScreen::LevelCounting, "background", away, "scene 3, paused, pause panel, 1 pause event"},
      {OnScreen::LevelCounting, "focus lost", focusLost, "scene 3, paused, pause panel, 1 pause event"},
      {OnScreen::LevelCounting, "minimised", minimised, "scene 3, paused, pause panel, 1 pause event"},
      {OnScreen::LevelCounting, "hidden", hidden, "scene 3, paused, pause panel, 1 pause event"},
      {OnScreen::LevelPaused, "back", back, "scene 3, counting, 1 pause event"},
      {OnScreen::LevelPaused, "background", away, "scene 3, paused, pause panel, 1 pause event"},
      {OnScreen::LevelSettings, "back", back, "scene 3, paused, pause panel, 1 pause event"},
      {OnScreen::LevelSettings, "escape", escape, "scene 3, paused, pause panel, 1 pause event"},
      {OnScreen::LevelEnded, "back", back, "scene 3, ended"},
      {OnScreen::LevelEnded, "background", away, "scene 3, ended"},
      {OnScreen::AdOverMenu, "back", back, "scene 1"},
      {OnScreen::AdOverMenu, "background", away, "scene 1, ad"},
  };
  // The rows expect one pause event at most, even after many level cases, so the analytics record
  // has to start afresh with each runtime.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(kScreenNames[static_cast<int>(c.screen)]) + " x " + c.event);
    GameRuntime r(Options());
    std::vector<std::string> errors;
    ASSERT_TRUE(r.Start(errors)) << (errors.empty() ? "" : errors[0]);
    Reach(r, c.screen);
    // An ASSERT that fails inside Reach returns from Reach alone. Without this check the event
    // would go to the wrong screen and give a misleading second failure.
    if (testing::Test::HasFatalFailure()) return;
    r.HandleEvent(c.sdl);
    Frames(r, 1);
    EXPECT_EQ(Seen(r), c.seen);
    // The table holds key presses and trips away and nothing else, so the event's type is enough
    // to tell which must stop drawing and sound. A row with a returning event would need another
    // rule.
    const bool wentAway = c.sdl.type != SDL_KEYDOWN;
    EXPECT_EQ(r.ShouldDraw(), !wentAway);
    EXPECT_EQ(r.audio().IsPaused(), wentAway);
  }
}

// Returning undoes what the runtime stopped, the drawing and the sound, but not the level's pause:
// the player has to resume that.
TEST(AppEvents, ComingBackResumesSoundAndDrawingWithThePausePanelStillUp) {
  const SDL_Event comeBacks[] = {App(SDL_APP_DIDENTERFOREGROUND), App(SDL_APP_WILLENTERFOREGROUND),
                                 Window(SDL_WINDOWEVENT_FOCUS_GAINED), Window(SDL_WINDOWEVENT_RESTORED),
                                 Window(SDL_WINDOWEVENT_SHOWN)};
  for (const SDL_Event& comeBack : comeBacks) {
    // Window events share one type, so their own id is shown instead. The two arms have a common
    // unsigned type, so the one-byte id prints as a number and not as a character.
    SCOPED_TRACE(comeBack.type == SDL_WINDOWEVENT ? comeBack.window.event : comeBack.type);
    GameRuntime r(Options());
    std::vector<std::string> errors;
    ASSERT_TRUE(r.Start(errors));
    Reach(r, OnScreen::LevelCounting);
    // One trip away sends several events; the level pauses once.
    r.HandleEvent(App(SDL_APP_WILLENTERBACKGROUND));
    r.HandleEvent(App(SDL_APP_DIDENTERBACKGROUND));
    r.HandleEvent(Window(SDL_WINDOWEVENT_FOCUS_LOST));
    // Half a second passes while away, so the pause must also last through ordinary frames.
    Frames(r, 30);
    r.HandleEvent(comeBack);
    Frames(r, 1);
    EXPECT_EQ(Seen(r), "scene 3, paused, pause panel, 1 pause event");
    EXPECT_TRUE(r.ShouldDraw());
    EXPECT_FALSE(r.audio().IsPaused());
  }
}

TEST(AppEvents, KeysHoldFromTheNextFrameAndRepeatsAreIgnored) {
  GameRuntime r(Options());
  std::vector<std::string> errors;
  ASSERT_TRUE(r.Start(errors));
  SDL_Event down = Key(SDLK_w);
  r.HandleEvent(down);
  Frames(r, 1);
  EXPECT_TRUE(platform::Input::GetKey(SDLK_w));
  EXPECT_FALSE(platform::Input::GetKeyDown(SDLK_w));  // the press was the last frame's
  // Copied before the repeat flag is set below, so the release is a plain one.
  SDL_Event up = down;
  up.type = SDL_KEYUP;
  r.HandleEvent(up);
  // The repeat arrives after the release on purpose: if it were taken as a press, the key would
  // read as held after the next frame.
  down.key.repeat = 1;
  r.HandleEvent(down);  // a held key's repeat is not a new press
  Frames(r, 1);
  EXPECT_FALSE(platform::Input::GetKey(SDLK_w));
}

// The hints are set by a static call with no runtime alive. With the trap hint at "1", Android
// hands the back button to the program as the SDLK_AC_BACK key, which the cases above send.
TEST(AppEvents, PlatformHintsAskForLandscapeAndTheBackKey) {
  GameRuntime::SetPlatformHints();
  EXPECT_STREQ(SDL_GetHint(SDL_HINT_ORIENTATIONS), "LandscapeLeft LandscapeRight");
  EXPECT_STREQ(SDL_GetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON), "1");
}

}  // namespace
