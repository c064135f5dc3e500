/*
 * Carries out a parsed scenario script against a running game and checks what the game did. Run
 * hands the commands one by one to Execute, which acts on the session, steps frames or compares
 * state; time passes only in commands that run frames, such as frames, wait and until. Two kinds
 * of failure are kept apart: Fail (status 1) means the game did not do what was expected,
 * Unrunnable (status 2) means the script itself is wrong. Checks on the log, analytics and sounds
 * each keep a mark that moves past every match, so they are met in order.
 */
#include "app/ScriptRunner.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <iostream>

#include <SDL.h>

#include "game/ads/AdsManager.h"
#include "platform/analytics/Analytics.h"
#include "platform/kits/CharacterRegistry.h"
#include "platform/kits/ThirdPersonHealth.h"
#include "platform/core/TypeRegistry.h"
#include "platform/kits/TouchControls.h"
#include "platform/physics/Rigidbody.h"
#include "platform/log/Log.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace app {

using platform::Log;

namespace {
std::string Quote(const std::string& s) { return "\"" + s + "\""; }

// Six significant digits, so 0.5 stays 0.5 and 1234567 becomes 1.23457e+06.
std::string FormatNumber(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.6g", v);
  return buf;
}

// Words a field's value for the "found" part of a message. Null reads as none, which expect-field
// also accepts.
std::string JsonForMessage(const nlohmann::json& j) {
  if (j.is_string()) return Quote(j.get<std::string>());
  if (j.is_number()) return FormatNumber(j.get<double>());
  if (j.is_null()) return "none";
  return j.dump();
}
}  // namespace

// Owns the commands, because current_ points into this list while they run.
ScriptRunner::ScriptRunner(game::GameRuntime& session, std::string file, std::vector<ScriptCommand> commands)
    : session_(session), file_(std::move(file)), commands_(std::move(commands)) {}

// Returns 0 when the script came to its end or quit, otherwise the status carried by Stop.
int ScriptRunner::Run() {
  // From 0, so lines and events recorded before the first command, during start-up for instance,
  // can be matched too.
  logMark_ = 0;
  analyticsMark_ = 0;
  try {
    for (const ScriptCommand& cmd : commands_) {
      // A quit, whether from the script or from the game, drops the remaining commands without
      // counting as a failure.
      if (quit_) break;
      current_ = &cmd;
      Execute(cmd);
    }
  } catch (const Stop& stop) {
    std::cerr << stop.message << "\n";
    return stop.status;
  }
  return 0;
}

// Throws, so code after a call may rely on the tested condition. current_ must be set, as it gives
// the line number.
void ScriptRunner::Fail(const std::string& what, const std::string& found) {
  throw Stop{1, file_ + ":" + std::to_string(current_->line) + ": expected " + what + ", found " + found};
}

// For mistakes in the script, as opposed to a game that behaves differently than expected.
void ScriptRunner::Unrunnable(const std::string& why) {
  throw Stop{2, file_ + ":" + std::to_string(current_->line) + ": " + why};
}

void ScriptRunner::Expect(bool holds, const std::string& what, const std::string& found) {
  if (!holds) Fail(what, found);
}

// The whole word has to be a decimal integer: an empty word, 12x, +5 and a number too big for 64
// bits are all refused.
long long ScriptRunner::ParseInt(const std::string& word, const char* what) {
  long long v = 0;
  const char* end = word.data() + word.size();
  auto [p, ec] = std::from_chars(word.data(), end, v);
  if (ec != std::errc() || p != end) Unrunnable(std::string(what) + " must be an integer, found " + Quote(word));
  return v;
}

// Accepts forms such as -0.5 and 1e3. The test for a finite value refuses nan, inf and numbers
// that overflow, such as 1e999.
double ScriptRunner::ParseNumber(const std::string& word, const char* what) {
  char* end = nullptr;
  const double v = std::strtod(word.c_str(), &end);
  if (word.empty() || end != word.c_str() + word.size() || !std::isfinite(v))
    Unrunnable(std::string(what) + " must be a number, found " + Quote(word));
  return v;
}

// Accepts just these two spellings; for anything else Unrunnable throws, so no value is needed
// after it.
bool ScriptRunner::ParseBool(const std::string& word) {
  if (word == "true") return true;
  if (word == "false") return false;
  Unrunnable("expected true or false, found " + Quote(word));
}

// The key is released after the session's frame, so the game sees it held for that whole frame.
void ScriptRunner::Frame() {
  session_.Frame(1.0 / session_.options().fps);
  ReleasePendingKey();
  if (session_.QuitRequested()) quit_ = true;
}

// Stops early once the game or the script has quit.
void ScriptRunner::RunFrames(long long n) {
  for (long long i = 0; i < n && !quit_; ++i) Frame();
}

// ---------------------------------------------------------------- commands

void ScriptRunner::Execute(const ScriptCommand& cmd) {
  // ParseScript has checked the argument counts, so the required words are read directly; only the
  // optional ones need a size test.
  const auto& a = cmd.args;
  const std::string& v = cmd.verb;
  if (v == "frames") {
    const long long n = ParseInt(a[0], "the frame count");
    if (n < 0 || n > 100000000) Unrunnable("the frame count must be from 0 to 100000000");
    RunFrames(n);
  } else if (v == "wait") {
    const double s = ParseNumber(a[0], "the number of seconds");
    if (s < 0 || s > 1.0e6) Unrunnable("the number of seconds must be from 0 to 1000000");
    // Rounds up to whole frames: at 30 frames a second 0.5 s is 15 frames and 0.51 s is 16. The
    // small subtraction keeps a product that lands a hair above a whole number from costing an
    // extra frame.
    RunFrames(static_cast<long long>(std::ceil(s * session_.options().fps - 1e-9)));
  } else if (v == "until") {
    const double s = a.size() > 1 ? ParseNumber(a[1], "the time limit") : 60.0;
    if (s < 0 || s > 1.0e6) Unrunnable("the time limit must be from 0 to 1000000 seconds");
    Until(a[0], s);
  } else if (v == "load") {
    const long long n = ParseInt(a[0], "the build index");
    if (n < 0 || n >= session_.content().SceneCount())
      Unrunnable("no scene with build index " + a[0] + " (scenes 0 to " +
                 std::to_string(session_.content().SceneCount() - 1) + ")");
    session_.world().LoadScene(static_cast<int>(n));
  } else if (v == "click") {
    Click(cmd);
  } else if (v == "call") {
    Call(cmd);
  } else if (v == "prefs") {
    const long long value = ParseInt(a[1], "the value");
    // Checked before the cast, which would otherwise change the value.
    if (value < INT32_MIN || value > INT32_MAX) Unrunnable("the value must fit in 32 bits");
    platform::PlayerPrefs::SetInt(a[0], static_cast<std::int32_t>(value));
  } else if (v == "timescale") {
    const double s = ParseNumber(a[0], "the time scale");
    if (s < 0 || s > 100) Unrunnable("the time scale must be from 0 to 100");
    platform::Time::SetTimeScale(static_cast<float>(s));
  } else if (v == "key") {
    Key(a[0]);
  } else if (v == "app") {
    App(a[0]);
  } else if (v == "analytics") {
    if (a[0] != "throw-next") Unrunnable("expected analytics throw-next");
    platform::Analytics::ThrowNext();
  } else if (v == "ads") {
    Ads(cmd);
  } else if (v == "quit") {
    quit_ = true;
  } else if (v == "kill") {
    // -1 stands for no count given, which is why a written count may not be negative.
    const long long n = a.size() > 1 ? ParseInt(a[1], "the number of characters") : -1;
    if (a.size() > 1 && (n < 0 || n > INT32_MAX)) Unrunnable("the number of characters must be from 0 to 2147483647");
    // Every character kit's health answers: the cover-shooter characters, then the third-person ones.
    const int killed = platform::CharacterRegistry::KillTagged(a[0], static_cast<int>(n));
    // The second kit gets what is left of the count: kill TAG 3 with one killed above passes on 2.
    // Without a count -1 is passed unchanged, since subtracting from it would turn it into a
    // different number.
    platform::ThirdPersonHealth::KillTagged(a[0], n < 0 ? -1 : static_cast<int>(n) - killed);
  } else if (v == "stick") {
    const double x = ParseNumber(a[0], "X"), y = ParseNumber(a[1], "Y");
    if (x < -1 || x > 1 || y < -1 || y > 1) Unrunnable("the stick's X and Y must be from -1 to 1");
    platform::TouchControls::SetScriptStick({static_cast<float>(x), static_cast<float>(y)});
  } else if (v == "button") {
    // ParsePress gives nothing for an unknown word, so it must be tested before it is read.
    const auto press = platform::TouchControls::ParsePress(a[1]);
    if (!press) Unrunnable("expected button NAME tap|down|up");
    if (!platform::TouchControls::ScriptButton(a[0], *press)) Unrunnable("the button needs a name");
  } else if (v == "teleport") {
    Teleport(cmd);
  } else if (v == "expect-sound") {
    ExpectSound(a[0]);
  } else if (v == "expect-log") {
    ExpectLog(a[0], true);
  } else if (v == "expect-no-log") {
    ExpectLog(a[0], false);
  } else if (v == "expect-analytics") {
    ExpectAnalytics(a[0], true);
  } else if (v == "expect-no-analytics") {
    ExpectAnalytics(a[0], false);
  } else if (v == "expect-scene") {
    const long long n = ParseInt(a[0], "the build index");
    const int active = session_.world().ActiveSceneIndex();
    Expect(active == n, "scene " + a[0], "scene " + std::to_string(active));
  } else if (v == "expect-prefs") {
    const long long want = ParseInt(a[1], "the value");
    const int got = platform::PlayerPrefs::GetInt(a[0]);
    Expect(got == want, Quote(a[0]) + " = " + a[1], Quote(a[0]) + " = " + std::to_string(got));
  } else if (v == "expect-timescale") {
    const double want = ParseNumber(a[0], "the time scale");
    const float got = platform::Time::timeScale();
    // The game keeps a float and the script gives a double, so 0.1 would not compare equal without
    // the tolerance.
    Expect(std::abs(got - want) <= 1e-4, "time scale " + a[0], "time scale " + FormatNumber(got));
  } else if (v == "expect-active") {
    const bool want = ParseBool(a[1]);
    platform::GameObject* o = ResolveObjectField(a[0]);
    // A field that refers to nothing counts as inactive, so expecting false passes in that case.
    const bool got = o != nullptr && o->ActiveInHierarchy();
    Expect(got == want, a[0] + (want ? " active" : " inactive"),
           o == nullptr ? "no object" : (got ? "it active" : "it inactive"));
  } else if (v == "expect-text") {
    platform::GameObject* o = ResolveObjectField(a[0]);
    // The label may sit on a child, so the field can name the panel or button around it.
    auto* text = o ? o->GetComponentInChildren<platform::Text>(true) : nullptr;
    if (text == nullptr) Fail("a text label on " + a[0], o ? "an object without one" : "no object");
    Expect(text->text == a[1], a[0] + " reading " + Quote(a[1]), Quote(text->text));
  } else if (v == "expect-interactable") {
    const bool want = ParseBool(a[1]);
    platform::GameObject* o = ResolveObjectField(a[0]);
    auto* button = o ? o->GetComponent<platform::Button>() : nullptr;
    if (button == nullptr) Fail("a button on " + a[0], o ? "an object without one" : "no object");
    Expect(button->interactable == want, a[0] + (want ? " interactable" : " not interactable"),
           button->interactable ? "it interactable" : "it not interactable");
  } else if (v == "expect-field") {
    FieldValue f = ResolveField(a[0]);
    const nlohmann::json got = f.ops->toJson(f.address);
    bool holds = false;
    // The kind of the field decides how the expected word is read. A boolean field needs true or
    // false, so 1 stops the script as a mistake; numbers may differ by 0.0001; strings must match
    // exactly; an empty reference is none or null; arrays and records are compared with their
    // compact JSON text.
    if (got.is_boolean()) {
      holds = got.get<bool>() == ParseBool(a[1]);
    } else if (got.is_number()) {
      holds = std::abs(got.get<double>() - ParseNumber(a[1], "the value")) <= 1e-4;
    } else if (got.is_string()) {
      holds = got.get<std::string>() == a[1];
    } else if (got.is_null()) {
      holds = a[1] == "none" || a[1] == "null";
    } else {
      holds = got.dump() == a[1];
    }
    Expect(holds, a[0] + " = " + a[1], JsonForMessage(got));
  } else if (v == "expect-count") {
    const long long want = ParseInt(a[1], "the count");
    const std::size_t got = session_.world().CountWithTag(a[0]);
    Expect(static_cast<long long>(got) == want, a[1] + " active objects tagged " + Quote(a[0]), std::to_string(got));
  } else if (v == "expect-banner") {
    ExpectBanner(a[0]);
  } else {
    // Reached only when a verb has no branch above, for instance one added to the parser's table
    // alone.
    Unrunnable("unknown verb \"" + v + "\"");
  }
}

// Compares whole lines, starting at the mark. A match moves the mark behind it, so one line cannot
// satisfy two checks and repeated checks must succeed in log order. With lines A, B, A, expecting
// B puts the mark at 2; after that expecting no A fails on the third line. A check for absence
// never moves the mark.
void ScriptRunner::ExpectLog(const std::string& text, bool present) {
  const auto& lines = Log::Recorded();
  for (std::size_t i = logMark_; i < lines.size(); ++i) {
    if (lines[i].text != text) continue;
    if (!present) Fail("no log line " + Quote(text), "one");
    logMark_ = i + 1;
    return;
  }
  if (present) Fail("a log line " + Quote(text), "none");
}

// Works as ExpectLog does, with a mark of its own, so checks on events and on log lines do not
// disturb each other.
void ScriptRunner::ExpectAnalytics(const std::string& name, bool present) {
  const auto& sent = platform::Analytics::Sent();
  for (std::size_t i = analyticsMark_; i < sent.size(); ++i) {
    if (sent[i] != name) continue;
    if (!present) Fail("no analytics event " + Quote(name), "one");
    analyticsMark_ = i + 1;
    return;
  }
  if (present) {
    std::string found = "none";
    // Lists the events sent since the last match, to show what came instead.
    if (analyticsMark_ < sent.size()) {
      found = "";
      for (std::size_t i = analyticsMark_; i < sent.size(); ++i) found += (found.empty() ? "" : ", ") + Quote(sent[i]);
    }
    Fail("an analytics event " + Quote(name), found);
  }
}

// Puts the first object found with the tag at the position of a component of the given type. Index
// 0 is the first such component and the default.
void ScriptRunner::Teleport(const ScriptCommand& cmd) {
  const auto& a = cmd.args;
  const platform::TypeInfo* type = session_.world().Registry().Find(a[1]);
  // A misspelt type is a mistake in the script; an object or component that is not there is a
  // failure of the game.
  if (type == nullptr) Unrunnable("unknown component type " + Quote(a[1]));
  long long index = 0;
  if (a.size() > 2) {
    index = ParseInt(a[2], "the index");
    if (index < 0) Unrunnable("the index must be 0 or more");
  }
  platform::GameObject* who = session_.world().FindWithTag(a[0]);
  if (who == nullptr) Fail("an active object tagged " + Quote(a[0]), "none");
  std::vector<platform::Component*> targets;
  session_.world().FindObjectsOfType(*type, targets, false);
  // The index must be below the count: with two components, 0 and 1 are valid and 2 fails.
  if (static_cast<std::size_t>(index) >= targets.size())
    Fail("an active " + a[1] + " number " + std::to_string(index), std::to_string(targets.size()) + " of them");
  // Placed as a script would place it: the physics step sees the move and reports the trigger entered.
  who->transform().SetPosition(targets[static_cast<std::size_t>(index)]->transform().Position());
  // Without this the body would carry its old speed, such as that of a fall, into the new place.
  if (auto* body = who->GetComponent<platform::Rigidbody>()) body->SetVelocity(platform::Vec3{0.0f});
}

// Looks for the clip after the last one matched, so sounds are checked in the order they played
// and others in between are allowed.
void ScriptRunner::ExpectSound(const std::string& clip) {
  const auto& played = session_.audio().Played();
  for (std::size_t i = soundMark_; i < played.size(); ++i)
    if (played[i] == clip) {
      soundMark_ = i + 1;
      return;
    }
  Fail("a clip " + Quote(clip) + " played", soundMark_ < played.size() ? Quote(played.back()) + " last" : "none");
}

// Runs frames until the line shows up in the log, with the limit turned into frames as wait does.
// The log is searched before the first frame, so a line already recorded after the mark is enough,
// and a limit of 0 searches once without running a frame.
void ScriptRunner::Until(const std::string& text, double seconds) {
  const auto frames = static_cast<long long>(std::ceil(seconds * session_.options().fps - 1e-9));
  for (long long f = 0;; ++f) {
    const auto& lines = Log::Recorded();
    for (std::size_t i = logMark_; i < lines.size(); ++i)
      if (lines[i].text == text) {
        // Moves the mark shared with ExpectLog, so a later expect-log starts behind this line.
        logMark_ = i + 1;
        return;
      }
    // Tested after the search, so lines logged in the last frame, or in the one that quit, still
    // count. Quitting without the line is a failure here.
    if (f >= frames || quit_) break;
    Frame();
  }
  Fail("a log line " + Quote(text) + " within " + FormatNumber(seconds) + " s", "none");
}

// Presses a button of the active scene by the operation bound to it. The word's form picks the
// argument's type: 3 is an int, 3.5 a float and anything else a string; with no word, an empty
// argument is compared.
void ScriptRunner::Click(const ScriptCommand& cmd) {
  platform::OpArg arg;
  if (cmd.args.size() > 1) {
    const std::string& w = cmd.args[1];
    long long i = 0;
    const char* end = w.data() + w.size();
    // Integers are tried first, because strtod would accept them too and make them floats.
    if (auto [p, ec] = std::from_chars(w.data(), end, i); ec == std::errc() && p == end) arg = static_cast<int>(i);
    else {
      char* e = nullptr;
      const double d = std::strtod(w.c_str(), &e);
      if (!w.empty() && e == w.c_str() + w.size() && std::isfinite(d)) arg = static_cast<float>(d);
      else arg = w;
    }
  }
  platform::World& world = session_.world();
  std::vector<platform::Component*> buttons;
  world.FindObjectsOfType(platform::TypeOf<platform::Button>(), buttons, true);
  platform::Button* unusable = nullptr;
  for (platform::Component* c : buttons) {
    auto* b = static_cast<platform::Button*>(c);
    if (b->gameObject().Scene() != world.ActiveSceneSerial()) continue;
    if (!b->Binds(cmd.args[0], &arg)) continue;
    // The first button that can be pressed wins, even after one that could not.
    if (b->interactable && b->IsActiveAndEnabled()) {
      b->Click();
      return;
    }
    // Remembered only for the message, which can then say that the control exists but is inactive
    // or not interactable.
    if (unusable == nullptr) unusable = b;
  }
  const std::string what = "an active, interactable control bound to " + cmd.args[0] +
                           (cmd.args.size() > 1 ? " " + cmd.args[1] : "");
  if (unusable == nullptr) Fail(what, "no control bound to it in the active scene");
  Fail(what, Quote(unusable->gameObject().Name()) +
                 (unusable->IsActiveAndEnabled() ? " not interactable" : " not active in the hierarchy"));
}

// A key goes down now and comes up after the next frame, through the session's one entry for the
// platform's events, as the window delivers a key press.
void ScriptRunner::Key(const std::string& name) {
  // SDLK_UNKNOWN marks a name that was not recognised; it is also what SDL returns for one.
  SDL_Keycode code = SDLK_UNKNOWN;
  // SDL's own name for this key is AC Back, so the short form is mapped by hand.
  if (name == "Back") code = SDLK_AC_BACK;
  else if (name == "Escape") code = SDLK_ESCAPE;
  else if (!name.empty()) code = SDL_GetKeyFromName(name.c_str());
  if (code == SDLK_UNKNOWN)
    Unrunnable("unknown key " + Quote(name) + " (Escape, Back, or an SDL key name such as W or Space)");
  // Only one key can be pending. Two key commands without a frame between them send down and up
  // for the first before the second goes down.
  ReleasePendingKey();
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.type = SDL_KEYDOWN;
  e.key.state = SDL_PRESSED;
  e.key.keysym.sym = code;
  session_.HandleEvent(e);
  // Frame sends the matching release after the next frame.
  pendingKeyUp_ = code;
}

// 0 means that no key is held. It equals SDLK_UNKNOWN, which Key refuses, so it cannot be mistaken
// for a real key.
void ScriptRunner::ReleasePendingKey() {
  if (pendingKeyUp_ == 0) return;
  SDL_Event e{};
  e.type = SDL_KEYUP;
  e.key.type = SDL_KEYUP;
  e.key.state = SDL_RELEASED;
  e.key.keysym.sym = pendingKeyUp_;
  // Cleared before the event goes out, so a call made while it is being handled would not send the
  // release twice.
  pendingKeyUp_ = 0;
  session_.HandleEvent(e);
}

// The events a phone (or a desktop window) sends when the app leaves the screen or comes back.
void ScriptRunner::App(const std::string& what) {
  auto appEvent = [this](Uint32 type) {
    SDL_Event e{};
    e.type = type;
    session_.HandleEvent(e);
  };
  // Focus changes arrive as window events with their own id inside, unlike the application events
  // above, whose type alone says what happened.
  auto windowEvent = [this](SDL_WindowEventID id) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.type = SDL_WINDOWEVENT;
    e.window.event = static_cast<Uint8>(id);
    session_.HandleEvent(e);
  };
  if (what == "background") {
    // SDL reports the move in two steps, first that it will happen and then that it did; both are
    // sent in that order, and likewise for the return.
    appEvent(SDL_APP_WILLENTERBACKGROUND);
    appEvent(SDL_APP_DIDENTERBACKGROUND);
  } else if (what == "foreground") {
    appEvent(SDL_APP_WILLENTERFOREGROUND);
    appEvent(SDL_APP_DIDENTERFOREGROUND);
  } else if (what == "focus-lost") {
    windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  } else if (what == "focus-gained") {
    windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  } else {
    Unrunnable("expected app background|foreground|focus-lost|focus-gained, found " + Quote(what));
  }
}

// Runs an operation directly on a component, without a button, so unlike click it does not depend
// on a control being bound or interactable.
void ScriptRunner::Call(const ScriptCommand& cmd) {
  const std::string& target = cmd.args[0];
  const auto dot = target.find('.');
  // Refuses a target without a dot and one with nothing before or after it.
  if (dot == std::string::npos || dot == 0 || dot + 1 == target.size())
    Unrunnable("expected Component.OPERATION, found " + Quote(target));
  const std::string typeName = target.substr(0, dot);
  const std::string opName = target.substr(dot + 1);
  const platform::TypeInfo* type = session_.world().Registry().Find(typeName);
  if (type == nullptr) Unrunnable("unknown component type " + Quote(typeName));
  const platform::OperationInfo* op = type->FindOperation(opName);
  if (op == nullptr) Unrunnable(typeName + " has no operation " + Quote(opName));
  platform::OpArg given;
  if (cmd.args.size() > 1) {
    const std::string& w = cmd.args[1];
    // The operation's declared parameter decides how the word is read, so 5 stays text for a
    // string parameter. Booleans travel as 1 or 0, and every remaining kind is read as a 32-bit
    // integer.
    if (op->param == platform::ParamKind::String) given = w;
    else if (op->param == platform::ParamKind::Float) given = static_cast<float>(ParseNumber(w, "the argument"));
    else if (op->param == platform::ParamKind::Bool) given = ParseBool(w) ? 1 : 0;
    else {
      const long long i = ParseInt(w, "the argument");
      if (i < INT32_MIN || i > INT32_MAX) Unrunnable("the argument must fit in 32 bits");
      given = static_cast<int>(i);
    }
  }
  platform::OpArg arg;
  // Also the check for a missing or unneeded word: whatever was given, even nothing, must convert
  // to the declared kind.
  if (!platform::ConvertArg(given, op->param, arg))
    Unrunnable(typeName + "." + opName + " takes " + platform::ParamKindName(op->param));
  // Looked up last, so that mistakes in the script are reported before the state of the game
  // matters.
  platform::Component* c = session_.world().FindObjectOfType(*type, false);
  if (c == nullptr) Fail("an active " + typeName + " in the loaded scenes", "none");
  op->call(c, arg);
}

// Lets scripts name a placement by its role: @rewarded and the others are read from the ad
// facade's own keys, so a script need not repeat the ids. A word without '@' is returned
// unchanged.
std::string ScriptRunner::Placement(const std::string& word) {
  if (word.empty() || word[0] != '@') return word;
  auto* ads = session_.world().FindObjectOfType<game::AdsManager>(true);
  if (ads == nullptr) Fail("the ad facade for " + word, "none");
  if (word == "@rewarded") return ads->quarnAdsKeys.RewardedAdKey;
  if (word == "@interstitial") return ads->quarnAdsKeys.InterstitialKey;
  if (word == "@banner") return ads->quarnAdsKeys.BannerAdKey;
  Unrunnable("unknown placement " + Quote(word) + " (use @rewarded, @interstitial, @banner, default or an id)");
}

// Raises the simulated networks' events on command, so a script decides when a load, a close or a
// reward arrives. The first word chooses the network, the second the event.
void ScriptRunner::Ads(const ScriptCommand& cmd) {
  using platform::ads::UnitKind;
  const auto& a = cmd.args;
  auto& primary = session_.primaryAds();
  auto& fallback = session_.fallbackAds();
  // Counts all words after ads, the network's name included: ads primary loaded rewarded has 3.
  auto need = [&](std::size_t n) {
    if (a.size() != n) Unrunnable("wrong number of words for ads " + a[0] + (a.size() > 1 ? " " + a[1] : ""));
  };
  auto unit = [&](const std::string& w) -> UnitKind {
    if (w == "interstitial") return UnitKind::Interstitial;
    if (w == "rewarded") return UnitKind::Rewarded;
    if (w == "banner-top") return UnitKind::BannerTop;
    if (w == "banner-bottom-right") return UnitKind::BannerBottomRight;
    if (w == "banner-medium") return UnitKind::BannerMedium;
    Unrunnable("unknown ad unit " + Quote(w) + " (interstitial, rewarded, banner-top, banner-bottom-right, banner-medium)");
  };
  // The networks answer with an empty string when the event could be delivered, otherwise with the
  // reason, which becomes the "found" part of the failure.
  auto delivered = [&](const std::string& error, const std::string& what) {
    if (!error.empty()) Fail(what, error);
  };
  // Switches both networks together; no ads command switches them back.
  if (a[0] == "manual") {
    need(1);
    primary.SetManual(true);
    fallback.SetManual(true);
    return;
  }
  // Needed before a[1] is read, since the parser lets ads through with a single word.
  if (a.size() < 2) Unrunnable("expected ads primary ... or ads fallback ...");
  const std::string& what = a[1];
  if (a[0] == "primary") {
    if (what == "initialize") {
      need(2);
      delivered(primary.DeliverInitialization(), "the primary network to be initialising");
    } else if (what == "loaded") {
      need(3);
      delivered(primary.DeliverLoaded(unit(a[2])), "a pending load of " + a[2]);
    } else if (what == "failed") {
      need(4);
      // The fourth word is handed on as the error; it needs quotes if it contains blanks.
      delivered(primary.DeliverLoadFailed(unit(a[2]), a[3]), "a pending load of " + a[2]);
    } else if (what == "close") {
      need(3);
      // Needed because unit also accepts the banner names.
      if (a[2] != "interstitial" && a[2] != "rewarded") Unrunnable("expected ads primary close interstitial|rewarded");
      delivered(primary.DeliverClosed(unit(a[2])), "a shown " + a[2] + " ad");
    } else if (what == "earn-reward") {
      need(2);
      delivered(primary.DeliverEarnedReward(), "a shown rewarded ad");
    } else if (what == "show-failed") {
      need(3);
      delivered(primary.DeliverShowFailed(a[2]), "a rewarded ad");
    } else {
      Unrunnable("unknown primary network event " + Quote(what));
    }
    return;
  }
  if (a[0] == "fallback") {
    if (what == "initialize") {
      need(2);
      delivered(fallback.DeliverInitialized(), "the fallback network");
    } else if (what == "ready") {
      need(4);
      delivered(fallback.SetReady(Placement(a[2]), ParseBool(a[3])), "placement " + a[2]);
    } else if (what == "callback") {
      need(4);
      if (a[2] == "ready") delivered(fallback.RaiseReady(Placement(a[3])), "placement " + a[3]);
      else if (a[2] == "started") delivered(fallback.RaiseStarted(Placement(a[3])), "placement " + a[3]);
      else Unrunnable("expected ads fallback callback ready|started PLACEMENT");
    } else if (what == "finish") {
      need(4);
      // Set on every path that goes on, since the last branch throws.
      platform::ads::ShowResult r;
      if (a[3] == "failed") r = platform::ads::ShowResult::Failed;
      else if (a[3] == "skipped") r = platform::ads::ShowResult::Skipped;
      else if (a[3] == "finished") r = platform::ads::ShowResult::Finished;
      else Unrunnable("expected failed, skipped or finished");
      delivered(fallback.RaiseFinished(Placement(a[2]), r), "placement " + a[2]);
    } else {
      Unrunnable("unknown fallback network event " + Quote(what));
    }
    return;
  }
  Unrunnable("expected ads manual, ads primary ... or ads fallback ...");
}

// Passes when the named banner is the only one shown, or with none when no banner is. If top and
// medium are both up, expecting top fails with "found top and medium".
void ScriptRunner::ExpectBanner(const std::string& which) {
  using platform::ads::UnitKind;
  if (which != "top" && which != "bottom-right" && which != "medium" && which != "none")
    Unrunnable("expected expect-banner top|bottom-right|medium|none");
  std::vector<std::string> shown;
  for (const auto& b : session_.primaryAds().Banners()) {
    if (!b.shown) continue;
    // Any kind other than the two tested is reported as top.
    shown.push_back(b.kind == UnitKind::BannerMedium ? "medium" : b.kind == UnitKind::BannerBottomRight ? "bottom-right" : "top");
  }
  std::string found = "none";
  if (!shown.empty()) {
    found = "";
    for (const auto& s : shown) found += (found.empty() ? "" : " and ") + s;
  }
  const bool holds = which == "none" ? shown.empty() : (shown.size() == 1 && shown[0] == which);
  Expect(holds, "banner " + which + " shown", found);
}

// ---------------------------------------------------------------- fields

ScriptRunner::FieldValue ScriptRunner::ResolveField(const std::string& path) {
  const auto dot = path.find('.');
  if (dot == std::string::npos || dot == 0) Unrunnable("expected Component.field, found " + Quote(path));
  const std::string typeName = path.substr(0, dot);
  const platform::TypeInfo* type = session_.world().Registry().Find(typeName);
  if (type == nullptr) Unrunnable("unknown component type " + Quote(typeName));
  std::size_t i = dot + 1;
  // Reads up to the next '.' or '[' and leaves i on it, which the loop below depends on.
  auto readName = [&]() {
    std::string name;
    while (i < path.size() && path[i] != '.' && path[i] != '[') name.push_back(path[i++]);
    if (name.empty()) Unrunnable("a field name is missing in " + Quote(path));
    return name;
  };
  const std::string first = readName();
  FieldValue v;
  // Static fields are tried first and need no component in the scene.
  if (const platform::StaticFieldInfo* sf = type->FindStaticField(first)) {
    v.address = sf->address();
    v.ops = sf->ops;
  } else {
    const platform::FieldInfo* f = type->FindField(first);
    if (f == nullptr) Unrunnable(typeName + " has no field " + Quote(first));
    // Call passes false here and wants an active component.
    platform::Component* c = session_.world().FindObjectOfType(*type, true);
    if (c == nullptr) Fail("a " + typeName + " in the loaded scenes", "none");
    v.address = f->address(c);
    v.ops = f->ops;
  }
  // The part of the path resolved so far, kept for the messages.
  std::string sofar = typeName + "." + first;
  while (i < path.size()) {
    if (path[i] == '[') {
      const auto close = path.find(']', i);
      if (close == std::string::npos) Unrunnable("an index is not closed in " + Quote(path));
      const long long index = ParseInt(path.substr(i + 1, close - i - 1), "an index");
      i = close + 1;
      if (v.ops->size == nullptr) Unrunnable(sofar + " is not an array");
      const std::size_t n = v.ops->size(v.address);
      // The length is part of the game's state, so an index outside it is a failed expectation,
      // while a malformed path is a mistake in the script. With 3 entries, 0 to 2 are valid.
      if (index < 0 || static_cast<std::size_t>(index) >= n)
        Fail(sofar + "[" + std::to_string(index) + "] within its " + std::to_string(n) + " entries", "no such entry");
      v.address = v.ops->at(v.address, static_cast<std::size_t>(index));
      v.ops = v.ops->element;
      sofar += "[" + std::to_string(index) + "]";
    } else if (path[i] == '.') {
      ++i;
      const std::string name = readName();
      if (v.ops->record == nullptr) Unrunnable(sofar + " has no fields");
      const platform::FieldInfo* f = v.ops->record->FindField(name);
      if (f == nullptr) Unrunnable(sofar + " has no field " + Quote(name));
      // The field accessor takes a pointer that is not const; the value is only read here.
      v.address = f->address(const_cast<void*>(v.address));
      v.ops = f->ops;
      sofar += "." + name;
    } else {
      // Reached when something other than '.' or '[' follows a closing bracket, as in items[0]x.
      Unrunnable("cannot read " + Quote(path));
    }
  }
  return v;
}

// May return null when the field refers to nothing, and the callers decide what that means. A
// field of another kind, such as a number, is a mistake in the script.
platform::GameObject* ScriptRunner::ResolveObjectField(const std::string& path) {
  FieldValue v = ResolveField(path);
  if (v.ops->object == nullptr) Unrunnable(path + " does not refer to an object");
  return v.ops->object(v.address);
}

}  // namespace app
