#include "platform/presentation/SceneRenderer.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/World.h"
#include "platform/core/Screen.h"
#include "platform/presentation/Camera.h"
#include "platform/presentation/Gui.h"
#include "platform/presentation/MeshRenderer.h"
#include "platform/presentation/ModelQueue.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace platform {

namespace {
MeshKind MeshKindFromName(const std::string& name) {
  if (name == "Sphere") return MeshKind::Sphere;
  if (name == "Capsule") return MeshKind::Capsule;
  if (name == "Cylinder") return MeshKind::Cylinder;
  if (name == "Plane") return MeshKind::Plane;
  return MeshKind::Box;
}

TextAlign FromAnchor(TextAnchor a) { return static_cast<TextAlign>(static_cast<int>(a)); }

// A disabled button's image is tinted, so a locked level reads as locked.
Vec4 Tinted(const GameObject& o, Vec4 color) {
  if (const auto* b = o.GetComponent<Button>(); b != nullptr && !b->interactable) return color * b->disabledTint;
  return color;
}
}  // namespace

TextAlign TextAlignFromName(std::string_view name) {
  static constexpr std::pair<std::string_view, TextAlign> kNames[] = {
      {"UpperLeft", TextAlign::UpperLeft},     {"UpperCenter", TextAlign::UpperCenter}, {"UpperRight", TextAlign::UpperRight},
      {"MiddleLeft", TextAlign::MiddleLeft},   {"MiddleCenter", TextAlign::MiddleCenter}, {"MiddleRight", TextAlign::MiddleRight},
      {"LowerLeft", TextAlign::LowerLeft},     {"LowerCenter", TextAlign::LowerCenter}, {"LowerRight", TextAlign::LowerRight}};
  for (const auto& [n, a] : kNames)
    if (n == name) return a;
  return TextAlign::MiddleCenter;
}

glm::vec4 SceneRenderer::ClearColor() {
  if (Camera* cam = Camera::main()) return cam->backgroundColor;
  return {0.12f, 0.16f, 0.10f, 1.0f};
}

void SceneRenderer::Draw(World& world, int widthPx, int heightPx) {
  DrawMeshes(world);
  DrawGui(widthPx, heightPx, GuiLayer::World);
  DrawCanvases(world, widthPx, heightPx);
  DrawGui(widthPx, heightPx, GuiLayer::Overlay);
}

void SceneRenderer::DrawMeshes(World& world) {
  Camera* cam = Camera::main();
  if (cam == nullptr) return;
  // The game's world is left-handed (+Z forward); the renderer works right-handed. Mirroring Z on
  // the way in keeps the picture the same and lets the renderer's winding rules hold.
  const glm::mat4 flip = glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f));
  Camera3D view;
  view.view = flip * cam->ViewMatrix() * flip;
  const float aspect = static_cast<float>(Screen::width()) / static_cast<float>(std::max(1, Screen::height()));
  view.projection = glm::perspectiveRH_NO(glm::radians(cam->fieldOfView), aspect, cam->nearClipPlane, cam->farClipPlane);
  view.position = glm::vec3(flip * glm::vec4(cam->transform().Position(), 1.0f));
  renderer_.SetCamera(view);
  renderer_.SetLight(glm::vec3(flip * glm::vec4(0.45f, 1.0f, -0.9f, 0.0f)), glm::vec3(1.0f, 0.97f, 0.9f), 0.35f);
  world.FindObjectsOfType(TypeOf<MeshRenderer>(), found_);
  for (Component* c : found_) {
    auto* mr = static_cast<MeshRenderer*>(c);
    renderer_.DrawMesh(MeshKindFromName(mr->mesh), flip * mr->transform().LocalToWorld(), mr->color);
  }
  QueueVisibleModels(world, flip, Frustum::FromMatrix(view.projection * view.view), models_, renderer_.ModelDraws());
}

void SceneRenderer::DrawCanvases(World& world, int widthPx, int heightPx) {
  world.RootObjects(roots_);
  std::stable_sort(roots_.begin(), roots_.end(), [](GameObject* a, GameObject* b) {
    const auto* ca = a->GetComponent<Canvas>();
    const auto* cb = b->GetComponent<Canvas>();
    return (ca ? ca->sortOrder : 0) < (cb ? cb->sortOrder : 0);
  });
  const float w = static_cast<float>(widthPx);
  const float h = static_cast<float>(heightPx);
  // Depth-first, parents before children: later siblings draw on top, as on a phone's UI.
  std::vector<GameObject*> stack;
  for (GameObject* root : roots_) {
    const Canvas* canvas = root->GetComponent<Canvas>();
    if (canvas == nullptr || !root->ActiveInHierarchy()) continue;
    const float scale = canvas->ScaleFactor(w, h);
    stack.assign(1, root);
    while (!stack.empty()) {
      GameObject* o = stack.back();
      stack.pop_back();
      if (!o->ActiveInHierarchy()) continue;
      if (const auto* rt = o->GetComponent<RectTransform>()) {
        const ScreenRect r = rt->ScreenRectOn(w, h);
        if (const auto* img = o->GetComponent<Image>(); img != nullptr && img->enabled()) {
          // A textured image (an arrow, an icon) keeps its texture and turns with its object.
          const TextureId texture = img->texture ? renderer_.LoadTexture(img->texture.name) : 0;
          const float turn = glm::radians(o->transform().EulerAngles().z);
          renderer_.DrawRect(r.x, r.y, r.width, r.height, Tinted(*o, img->color), texture, img->fillAmount,
                             img->cornerRadius * scale * std::min(o->transform().localScale.x, o->transform().localScale.y),
                             turn);
        }
        if (const auto* text = o->GetComponent<Text>(); text != nullptr && text->enabled() && !text->text.empty()) {
          const float size = text->fontSize * scale * o->transform().localScale.y;
          renderer_.DrawText(Wrapped(*text, size, r.width), r.x, r.y, r.width, r.height, size, text->color, TextAlignFromName(text->alignment));
        }
      }
      const auto& kids = o->transform().Children();
      for (auto it = kids.rbegin(); it != kids.rend(); ++it)
        if (GameObject* k = it->Get()) stack.push_back(k);
    }
  }
}

const std::string& SceneRenderer::Wrapped(const Text& text, float sizePx, float width) {
  WrapEntry& e = wrapped_[&text];
  if (e.source == text.text && e.size == sizePx && e.width == width) return e.lines;
  e.source = text.text;
  e.size = sizePx;
  e.width = width;
  e.lines.clear();
  // Greedy word wrap; a single word wider than the box stays on its own line.
  std::string line;
  std::size_t i = 0;
  const std::string& s = text.text;
  while (i <= s.size()) {
    const std::size_t end = std::min(s.find_first_of(" \n", i), s.size());
    const std::string word = s.substr(i, end - i);
    const std::string candidate = line.empty() ? word : line + " " + word;
    if (!line.empty() && renderer_.MeasureText(candidate, sizePx).x > width) {
      e.lines += line + "\n";
      line = word;
    } else {
      line = candidate;
    }
    if (end < s.size() && s[end] == '\n') {
      e.lines += line + "\n";
      line.clear();
    }
    i = end + 1;
  }
  e.lines += line;
  return e.lines;
}

void SceneRenderer::DrawGui(int widthPx, int heightPx, GuiLayer layer) {
  (void)widthPx;
  const float h = static_cast<float>(heightPx);
  for (const GuiCommand& c : GUI::Commands()) {
    if (c.layer != layer) continue;
    const float y = h - c.rect.y - c.rect.height;  // GUI rectangles count from the top
    if (c.kind == GuiCommand::Kind::Label) {
      const float size = c.style.fontSize > 0 ? static_cast<float>(c.style.fontSize) : 24.0f;
      renderer_.DrawText(c.Text(), c.rect.x, y, c.rect.width, c.rect.height, size, c.style.normal.textColor,
                         FromAnchor(c.style.alignment));
    } else if (c.texture != nullptr) {
      renderer_.DrawRect(c.rect.x, y, c.rect.width, c.rect.height, glm::vec4(1.0f), renderer_.LoadTexture(c.texture->name));
    }
  }
}

}  // namespace platform
