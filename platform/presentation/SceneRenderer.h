#pragma once
#include <string_view>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/presentation/ModelQueue.h"
#include "platform/presentation/Gui.h"
#include "platform/render/Renderer.h"

namespace platform {

class World;
class Component;
class GameObject;
class Text;

/// Draws a world with the renderer: the main camera's view of every MeshRenderer, then each UI
/// canvas (images and text, parents before children), then the immediate-mode GUI of the frame.
class SceneRenderer {
 public:
  explicit SceneRenderer(Renderer& renderer) : renderer_(renderer) {}
  /// Queues the whole frame on a screen of widthPx x heightPx; call between BeginFrame and EndFrame.
  void Draw(World& world, int widthPx, int heightPx);
  /// The clear colour for this frame (the main camera's background, or the menus' olive).
  static glm::vec4 ClearColor();

 private:
  void DrawMeshes(World& world);
  void DrawCanvases(World& world, int widthPx, int heightPx);
  // The GUI commands of one layer: World beneath the canvases, Overlay above them.
  void DrawGui(int widthPx, int heightPx, GuiLayer layer);

  /// The label's text broken into lines that fit `width` pixels (kept until the text or size changes).
  const std::string& Wrapped(const Text& text, float sizePx, float width);

  struct WrapEntry {
    std::string source;
    float size = 0;
    float width = 0;
    std::string lines;
  };
  Renderer& renderer_;
  std::unordered_map<const Text*, WrapEntry> wrapped_;
  std::vector<Component*> found_;      // reused each frame
  std::vector<GameObject*> roots_;
  ModelQueueScratch models_;
};

/// Maps an alignment name ("MiddleCenter") to the renderer's alignment; MiddleCenter for others.
TextAlign TextAlignFromName(std::string_view name);

}  // namespace platform
