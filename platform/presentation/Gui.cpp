#include "platform/presentation/Gui.h"

#include <algorithm>
#include <cstring>

#include "platform/core/World.h"

namespace platform {

namespace {
// The frame the kept commands belong to: a new frame starts an empty list, so nothing that drives the
// world has to remember to clear it, and a frame without GUI calls draws nothing old.
std::uint64_t gFrame = 0;
GuiLayer gLayer = GuiLayer::Overlay;

std::vector<GuiCommand>& Raw() {
  static std::vector<GuiCommand> commands = [] {
    std::vector<GuiCommand> v;
    v.reserve(64);
    return v;
  }();
  return commands;
}

std::vector<GuiCommand>& List() {
  std::vector<GuiCommand>& commands = Raw();
  const World* world = World::Current();
  const std::uint64_t frame = world != nullptr ? world->time().frameCount : 0;
  if (frame != gFrame) {
    commands.clear();
    gFrame = frame;
    gLayer = GuiLayer::Overlay;
  }
  return commands;
}
}  // namespace

void GUI::Label(GuiRect rect, std::string_view text, const GUIStyle& style) {
  GuiCommand c;
  c.kind = GuiCommand::Kind::Label;
  c.rect = rect;
  c.style = style;
  const std::size_t n = std::min(text.size(), c.text.size());
  std::memcpy(c.text.data(), text.data(), n);
  c.textLength = static_cast<std::uint16_t>(n);
  std::vector<GuiCommand>& list = List();
  c.layer = gLayer;
  list.push_back(c);
}

void GUI::DrawTexture(GuiRect rect, const TextureRef& texture) {
  GuiCommand c;
  c.kind = GuiCommand::Kind::Texture;
  c.rect = rect;
  c.texture = &texture;
  std::vector<GuiCommand>& list = List();
  c.layer = gLayer;
  list.push_back(c);
}

void GUI::SetLayer(GuiLayer layer) {
  List();  // a new frame resets the layer first
  gLayer = layer;
}

const std::vector<GuiCommand>& GUI::Commands() { return List(); }
void GUI::BeginFrame() {
  List().clear();
  gLayer = GuiLayer::Overlay;
}

}  // namespace platform
