/*
 * Opens an SDL window with a current OpenGL context and turns SDL's event queue into InputEvents.
 * Create builds the object step by step and returns it only once video, window, context and GL
 * version have all passed; on an early return the destructor undoes just the steps that succeeded.
 * Pointer positions are reported in drawable pixels with y pointing up, whether they come from the
 * mouse through ToPixels or from a finger's normalised position. Touches also pass through a small
 * slot table that gives each tracked finger a stable id from down to up.
 */
#include "platform/render/Window.h"

#include <algorithm>

#include <SDL.h>
#include <epoxy/gl.h>

namespace platform {

namespace {

constexpr int kMaxWindowSize = 16384;
constexpr int kVideoStartAttempts = 4;

#if defined(__ANDROID__) || defined(__IPHONEOS__) || defined(__EMSCRIPTEN__)
constexpr bool kUseGles = true;
#else
constexpr bool kUseGles = false;
#endif

void SetContextAttributes(int alphaBits) {
  // Drops whatever an earlier pass or other code requested, so each attempt starts from SDL's
  // defaults.
  SDL_GL_ResetAttributes();
  if (kUseGles) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  } else {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    // macOS grants a core context of this version only when it is forward-compatible.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
  }
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, alphaBits);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  // The renderer antialiases in its own multisampled target and resolves into this framebuffer,
  // which for that must be single-sampled (and RGBA8, like the target, where the system allows).
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
}

void SetError(std::string* error, const std::string& text) {
  if (error) *error = text;
}

}  // namespace

std::unique_ptr<Window> Window::Create(const std::string& title, int width, int height, std::string* error) {
  SDL_SetMainReady();
  // An X server can refuse a connection for a moment (Xvfb does when clients come and go quickly),
  // so a failed start is tried again a few times before giving up.
  int started = -1;
  // Sleeps only between attempts, so a start that keeps failing costs three pauses of 50 ms, 150
  // ms in all, besides the attempts themselves.
  for (int attempt = 0; attempt < kVideoStartAttempts && started != 0; ++attempt) {
    if (attempt > 0) SDL_Delay(50);
    started = SDL_InitSubSystem(SDL_INIT_VIDEO);
  }
  if (started != 0) {
    SetError(error, std::string("cannot start SDL video: ") + SDL_GetError());
    return nullptr;
  }
  std::unique_ptr<Window> self(new Window());
  // Set right after the successful start, so that every later return, failed or not, ends in one
  // matching SDL_QuitSubSystem.
  self->videoStarted = true;

  width = std::clamp(width, 1, kMaxWindowSize);
  height = std::clamp(height, 1, kMaxWindowSize);
  const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;

  std::string lastError;
  // Asks for 8 alpha bits first and settles for none. The pixel format is chosen with the window,
  // so the attributes must be set before SDL_CreateWindow, and a window whose context failed is
  // destroyed, not reused. If both passes fail, the caller gets the error of the second.
  for (int alphaBits : {8, 0}) {
    SetContextAttributes(alphaBits);
    self->window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!self->window) {
      lastError = std::string("cannot open a window: ") + SDL_GetError();
      continue;
    }
    self->glContext = SDL_GL_CreateContext(self->window);
    if (self->glContext) break;
    lastError = std::string("cannot create an OpenGL context: ") + SDL_GetError();
    SDL_DestroyWindow(self->window);
    self->window = nullptr;
  }
  if (!self->glContext) {
    SetError(error, lastError);
    return nullptr;
  }
  if (SDL_GL_MakeCurrent(self->window, self->glContext) != 0) {
    SetError(error, std::string("cannot make the OpenGL context current: ") + SDL_GetError());
    return nullptr;
  }
  // Epoxy packs the version as 10 * major + minor and reads it from the current context, so this
  // must follow SDL_GL_MakeCurrent. A desktop driver reporting 21 fails the test below and is
  // shown as "2.1".
  const int version = epoxy_gl_version();
  const bool desktop = epoxy_is_desktop_gl();
  if ((desktop && version < 33) || (!desktop && version < 30)) {
    SetError(error, "OpenGL 3.3 core or OpenGL ES 3.0 is needed, the driver offers " + std::to_string(version / 10) +
                        "." + std::to_string(version % 10) + (desktop ? "" : " ES"));
    return nullptr;
  }
  // Vertical sync where offered; offscreen drivers have none, which is fine.
  if (SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
  return self;
}

Window::~Window() {
  // Teardown runs in reverse order of creation: the context is released and deleted while its
  // window still exists, and video stops last. Each step is guarded because Create may give up
  // halfway.
  if (glContext) {
    SDL_GL_MakeCurrent(window, nullptr);
    SDL_GL_DeleteContext(glContext);
  }
  if (window) SDL_DestroyWindow(window);
  if (videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

int Window::Width() const {
  // Asked of SDL on each call, not cached, so the result follows resizes and moves between
  // displays.
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window, &w, &h);
  return w;
}

int Window::Height() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window, &w, &h);
  return h;
}

void Window::Swap() { SDL_GL_SwapWindow(window); }

void Window::SetSize(int width, int height) {
  SDL_SetWindowSize(window, std::clamp(width, 1, kMaxWindowSize), std::clamp(height, 1, kMaxWindowSize));
}

void Window::ToPixels(float windowX, float windowY, float& x, float& y) const {
  int winW = 0, winH = 0, drawW = 0, drawH = 0;
  SDL_GetWindowSize(window, &winW, &winH);
  SDL_GL_GetDrawableSize(window, &drawW, &drawH);
  // The scale is drawable pixels per window unit; 1 stands in when the window reports no size,
  // which avoids dividing by zero. With an 800x600 window and a 1600x1200 drawable both scales are
  // 2, so window position (0, 0) becomes (1, 1199).
  const float sx = winW > 0 ? static_cast<float>(drawW) / static_cast<float>(winW) : 1.0f;
  const float sy = winH > 0 ? static_cast<float>(drawH) / static_cast<float>(winH) : 1.0f;
  // SDL counts whole pixels from the top; we report the pixel's centre, counted from the bottom.
  x = (windowX + 0.5f) * sx;
  y = static_cast<float>(drawH) - (windowY + 0.5f) * sy;
}

// Returns slot index + 1, so ids run from 1 to kMaxFingers and 0 means the finger is not tracked.
// Existing slots are searched first, so a finger never takes two.
int Window::PointerIdForFinger(std::int64_t fingerId, bool claim) {
  for (int i = 0; i < kMaxFingers; ++i) {
    if (fingerUsed[i] && fingerIds[i] == fingerId) return i + 1;
  }
  if (!claim) return 0;
  for (int i = 0; i < kMaxFingers; ++i) {
    if (!fingerUsed[i]) {
      fingerUsed[i] = true;
      fingerIds[i] = fingerId;
      return i + 1;
    }
  }
  return 0;  // more fingers than slots: ignored
}

void Window::ReleaseFinger(std::int64_t fingerId) {
  for (int i = 0; i < kMaxFingers; ++i) {
    // Only the used flag is cleared; the stale id left in fingerIds is harmless because each
    // lookup tests the flag first.
    if (fingerUsed[i] && fingerIds[i] == fingerId) fingerUsed[i] = false;
  }
}

void Window::PollEvents(std::vector<InputEvent>& out) {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (observer_) observer_(e);
    InputEvent ev;
    switch (e.type) {
      case SDL_QUIT:
        ev.kind = InputEvent::Kind::Quit;
        out.push_back(ev);
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        // This break leaves the switch, not the loop, so the remaining events are still read.
        if (e.key.repeat) break;
        ev.kind = e.type == SDL_KEYDOWN ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
        ev.key = e.key.keysym.sym;
        out.push_back(ev);
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        // Touches arrive as finger events; SDL's mouse copies of them would tap twice.
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
        ev.kind = e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Kind::PointerDown : InputEvent::Kind::PointerUp;
        ToPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y), ev.x, ev.y);
        out.push_back(ev);
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;
        ev.kind = InputEvent::Kind::PointerMove;
        ToPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y), ev.x, ev.y);
        out.push_back(ev);
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        // The mirror case of the touch copies above: SDL can also make finger events from the
        // mouse, which the mouse cases already report.
        if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
        const bool down = e.type == SDL_FINGERDOWN;
        // Only a finger down may claim a slot. A finger that found none stays ignored until it is
        // lifted, even if a slot frees up meanwhile, so no move or up is sent without its down.
        ev.pointerId = PointerIdForFinger(e.tfinger.fingerId, down);
        if (ev.pointerId == 0) break;
        // Released after the id was looked up, so the up event still carries it while the slot is
        // free for the next finger.
        if (e.type == SDL_FINGERUP) ReleaseFinger(e.tfinger.fingerId);
        ev.kind = down ? InputEvent::Kind::PointerDown
                       : (e.type == SDL_FINGERUP ? InputEvent::Kind::PointerUp : InputEvent::Kind::PointerMove);
        int drawW = 0, drawH = 0;
        SDL_GL_GetDrawableSize(window, &drawW, &drawH);
        // SDL gives finger positions as fractions of the window, counted from the top. At a
        // drawable height of 1200, y = 0.25 becomes 900.
        ev.x = std::clamp(e.tfinger.x, 0.0f, 1.0f) * static_cast<float>(drawW);
        ev.y = (1.0f - std::clamp(e.tfinger.y, 0.0f, 1.0f)) * static_cast<float>(drawH);
        out.push_back(ev);
        break;
      }
      case SDL_WINDOWEVENT:
        // SDL sends this for size changes made by the user and by SetSize alike. The event carries
        // the new drawable size in x and y, not a position.
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
          ev.kind = InputEvent::Kind::Resized;
          ev.x = static_cast<float>(Width());
          ev.y = static_cast<float>(Height());
          out.push_back(ev);
        }
        break;
      default:
        break;
    }
  }
}

}  // namespace platform
