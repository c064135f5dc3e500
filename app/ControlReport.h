#pragma once
// A log line naming every control a tap would press right now, with its centre, written whenever
// that set changes (--report-controls). It lets a driver that sees only the log, such as the browser
// test, find where to tap.
#include <string>

namespace platform {
class World;
}

namespace app {

class ControlReport {
 public:
  /// Logs "controls: NAME X,Y; ..." (pixels from the top-left of a screen of the given size) when the
  /// tappable controls differ from the last report. NAME is the control's first operation, with ":ARG"
  /// for an argument ("PlayButton", "SelectLevel:2").
  void Update(platform::World& world, int screenWidth, int screenHeight);

 private:
  std::string last_;
};

}  // namespace app
