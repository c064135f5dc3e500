#pragma once
#include <cstdint>

namespace platform::ads {

// One pending happening of a simulated network, due at a time on that network's own clock.
// Something armed with no delay from inside an Update waits for the next Update, so that a handler
// which answers a failure with a new request cannot keep one Update busy forever.
struct SimulatedAdTimer {
  bool armed = false;
  double due = 0.0;       // network clock seconds
  uint64_t heldPass = 0;  // the Update pass in which it may not fire; 0 for none

  // Arms for `due`; `pass` is the Update pass under way (0 outside Update), `now` the clock.
  void ArmAt(double dueTime, double now, uint64_t pass) {
    armed = true;
    due = dueTime;
    heldPass = (pass != 0 && dueTime <= now) ? pass : 0;
  }
  // Disarms.
  void Cancel() { armed = false; }
  // True when armed and allowed to fire by `time` during Update pass `pass`.
  bool DueBy(double time, uint64_t pass) const { return armed && due <= time && heldPass != pass; }
};

// Sets the Update pass for the length of one Update, and clears it even if a handler throws.
class PassScope {
 public:
  PassScope(uint64_t& pass, uint64_t value) : pass_(pass) { pass_ = value; }
  ~PassScope() { pass_ = 0; }
  PassScope(const PassScope&) = delete;
  PassScope& operator=(const PassScope&) = delete;

 private:
  uint64_t& pass_;
};

}  // namespace platform::ads
