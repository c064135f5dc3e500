/*
 * Builds one line of text describing the buttons that can be pressed now and logs it only when it
 * differs from the line logged before. Update gathers the buttons, drops those that are unusable,
 * off the screen or covered, and names the rest through ControlName. The screen size is part of
 * the line, so a resize alone also causes a new report.
 */
#include "app/ControlReport.h"

#include <algorithm>
#include <cmath>
#include <variant>
#include <vector>

#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiHitTest.h"

namespace app {

namespace {

// Only the first binding counts: SelectLevel with the integer 2 becomes "SelectLevel:2", and a
// button without bindings is plain "Button".
std::string ControlName(const platform::Button& b) {
  if (b.onClick.empty()) return "Button";
  const platform::ButtonBinding& first = b.onClick.front();
  std::string name = first.operation;
  if (const int* i = std::get_if<int>(&first.arg)) name += ":" + std::to_string(*i);
  else if (const std::string* s = std::get_if<std::string>(&first.arg)) name += ":" + *s;
  return name;
}

}  // namespace

void ControlReport::Update(platform::World& world, int screenWidth, int screenHeight) {
  std::vector<platform::Component*> buttons;
  world.FindObjectsOfType(*platform::TypeTag<platform::Button>::info, buttons);
  const float w = static_cast<float>(screenWidth);
  const float h = static_cast<float>(screenHeight);
  std::vector<std::string> entries;
  for (platform::Component* c : buttons) {
    auto* b = static_cast<platform::Button*>(c);
    const auto* rt = b->gameObject().GetComponent<platform::RectTransform>();
    if (rt == nullptr || !b->interactable || !b->IsActiveAndEnabled()) continue;
    const platform::Vec2 centre = rt->ScreenRectOn(w, h).Center();
    // Only what a tap at the centre would really press: nothing in front of it, on the screen.
    if (centre.x < 0 || centre.y < 0 || centre.x > w || centre.y > h) continue;
    if (platform::ButtonUnderPointer(world, centre.x, centre.y, w, h) != b) continue;
    entries.push_back(ControlName(*b) + " " + std::to_string(std::lround(centre.x)) + "," +
                      std::to_string(std::lround(h - centre.y)));
  }
  // Sorting keeps a mere change in the search order from looking like a change of controls.
  std::sort(entries.begin(), entries.end());
  std::string line = "controls:";
  for (std::size_t i = 0; i < entries.size(); ++i) line += (i == 0 ? " " : "; ") + entries[i];
  line += " (screen " + std::to_string(screenWidth) + "x" + std::to_string(screenHeight) + ")";
  if (line == last_) return;
  last_ = line;
  platform::Log::Info(line);
}

}  // namespace app
