#pragma once
// Waiting routines: C++20 coroutines that the engine resumes on later frames.
//   Routine Blink() { while (true) { Toggle(); co_await WaitForSeconds{0.5f}; } }
//   StartCoroutine(Blink());
#include <exception>
#include <utility>
#if __has_include(<coroutine>)
#include <coroutine>
namespace platform::co {
using std::coroutine_handle;
using std::suspend_always;
}  // namespace platform::co
#else
// The browser build's standard library still keeps coroutines under <experimental/coroutine>.
#include <experimental/coroutine>
namespace platform::co {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
}  // namespace platform::co
#endif

namespace platform {

class Routine {
 public:
  struct promise_type {
    double resumeAt = 0.0;   // game time at which the routine is due again
    bool nextFrame = false;  // due on the next frame whatever the time
    Routine get_return_object() { return Routine{co::coroutine_handle<promise_type>::from_promise(*this)}; }
    co::suspend_always initial_suspend() noexcept { return {}; }
    co::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { std::terminate(); }
  };
  using Handle = co::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();
  }
  /// Gives up ownership of the coroutine frame (the engine takes it).
  Handle Release() { return std::exchange(handle_, {}); }

 private:
  Handle handle_;
};

/// Game-time now, read by waits when they suspend (kept apart so that this header needs no world).
double RoutineClockNow();

/// Waits `seconds` of game time; stands still while the time scale is 0.
struct WaitForSeconds {
  float seconds = 0.0f;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept {
    h.promise().resumeAt = RoutineClockNow() + static_cast<double>(seconds);
    h.promise().nextFrame = false;
  }
  void await_resume() const noexcept {}
};

/// Waits until the next frame.
struct WaitForNextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept { h.promise().nextFrame = true; }
  void await_resume() const noexcept {}
};

}  // namespace platform
