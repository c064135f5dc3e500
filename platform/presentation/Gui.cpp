#include "platform/presentation/Gui.h"

#include <algorithm>
#include <cstring>

namespace platform {

namespace {
std::vector<GuiCommand>& List() {
  static std::vector<GuiCommand> commands = [] {
    std::vector<GuiCommand> v;
    v.reserve(64);
    return v;
  }();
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
  List().push_back(c);
}

void GUI::DrawTexture(GuiRect rect, const TextureRef& texture) {
  GuiCommand c;
  c.kind = GuiCommand::Kind::Texture;
  c.rect = rect;
  c.texture = &texture;
  List().push_back(c);
}

const std::vector<GuiCommand>& GUI::Commands() { return List(); }
void GUI::BeginFrame() { List().clear(); }

}  // namespace platform
