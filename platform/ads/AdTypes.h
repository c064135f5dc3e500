#pragma once
// Plain types shared by both ad network contracts: sizes and places of banners, requests, rewards,
// show results, and the multicast event that the primary network's units raise.
#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace platform::ads {

// A banner's size in the network's size units (density-independent pixels on a phone).
struct AdSize {
  int width = 0;
  int height = 0;
  // The standard banner, 320 by 50.
  static AdSize Banner() { return {320, 50}; }
  // The medium rectangle, 300 by 250.
  static AdSize MediumRectangle() { return {300, 250}; }
  bool operator==(const AdSize&) const = default;
};

// Where the primary network anchors a banner on the screen.
enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

// A default request: no targeting, keywords or test options.
struct AdRequest {};

// What the primary network reports when it has initialised; the game reads nothing from it.
struct InitializationStatus {};

// What a finished rewarded ad grants, as the network describes it.
struct Reward {
  std::string type;
  double amount = 0;
};

// A multicast event in the manner of a C# event: handlers run in the order they were added.
// Invoke works on a copy of the handler list, so a handler may add handlers, or drop or replace the
// unit that raises the event, while it runs (the network keeps the unit alive until Invoke returns).
template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  // Appends a handler; an empty function is ignored.
  void Add(Handler handler) {
    if (handler) handlers_.push_back(std::move(handler));
  }
  // Calls every handler added so far, in the order added; handlers added meanwhile wait for the next call.
  void Invoke(Args... args) {
    if (handlers_.empty()) return;
    const std::vector<Handler> snapshot = handlers_;
    for (const Handler& handler : snapshot) handler(args...);
  }
  // The number of handlers added.
  std::size_t Count() const { return handlers_.size(); }

 private:
  std::vector<Handler> handlers_;
};

// How a fallback network's full-screen ad ended.
enum class ShowResult { Failed, Skipped, Finished };

// Where the fallback network shows its banner.
enum class BannerPosition { TopCenter, BottomCenter };

}  // namespace platform::ads
