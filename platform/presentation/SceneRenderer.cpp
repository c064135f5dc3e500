/*
 * Turns one frame of a world into renderer calls, back to front: meshes and models, hit and hurt
 * feedback, world-layer GUI, canvases, overlay GUI, and last the fade between scenes. The 3D part
 * mirrors Z on its way to the renderer, while the 2D parts work in pixels with y counted up from
 * the bottom edge. Without a main camera the 3D and feedback steps draw nothing, but canvases and
 * GUI still appear. The wrapped text, the unknown material names and the fade state carry over
 * from one frame to the next.
 */
#include "platform/presentation/SceneRenderer.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/World.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/log/Log.h"
#include "platform/presentation/Effects.h"
#include <cmath>
#include <glm/gtc/quaternion.hpp>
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
// Matching is exact and case-sensitive; an empty or unknown name falls through to Box.
MeshKind MeshKindFromName(const std::string& name) {
  if (name == "Sphere") return MeshKind::Sphere;
  if (name == "Capsule") return MeshKind::Capsule;
  if (name == "Cylinder") return MeshKind::Cylinder;
  if (name == "Plane") return MeshKind::Plane;
  return MeshKind::Box;
}

// The cast holds only while TextAnchor and TextAlign list their values in the same order.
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
  // Advanced once per frame before anything reads Effects::State(), so the gun's kick and the
  // screen markers show the same moment.
  Effects::Advance(Time::deltaTime(), Time::unscaledDeltaTime());
  DrawMeshes(world);
  DrawFeedback(widthPx, heightPx);
  DrawGui(widthPx, heightPx, GuiLayer::World);
  DrawCanvases(world, widthPx, heightPx);
  DrawGui(widthPx, heightPx, GuiLayer::Overlay);
  Dissolve(world);
}

void SceneRenderer::Dissolve(World& world) {
  // The last picture of a scene is kept when its change is due at the end of the frame; the new
  // scene then shows through it as it fades, so no blank frame is ever seen. Loads are not held up.
  const int serial = world.ActiveSceneSerial();
  // A fade needs both a changed serial and a picture kept by the previous Draw; a negative
  // lastSerial_ means no scene came before, so nothing fades.
  if (serial != lastSerial_ && lastSerial_ >= 0 && pictureKept_) fadeLeft_ = kFadeSeconds;
  lastSerial_ = serial;
  // The step is capped at 0.05 s, so one long frame, as after a load, cannot use up the whole fade
  // at once.
  if (fadeLeft_ > 0.0f) fadeLeft_ = std::max(0.0f, fadeLeft_ - std::min(Time::unscaledDeltaTime(), 0.05f));
  const float t = fadeLeft_ / kFadeSeconds;
  // Smoothstep eases both ends: t = 0.25 gives about 0.16, t = 0.5 gives 0.5, and 0 and 1 map to
  // themselves.
  renderer_.SetFade(t * t * (3.0f - 2.0f * t));
  // Updated only after the test above, which needs last frame's value. Moving it up would lose the
  // record that the old scene's picture was kept.
  pictureKept_ = world.SceneLoadPending();
  if (pictureKept_) renderer_.KeepPictureForFade();
}

void SceneRenderer::DrawFeedback(int widthPx, int heightPx) {
  // This exit also covers the Camera::main() dereferences further down.
  if (!Effects::Active() || Camera::main() == nullptr) return;
  const Effects::Feedback& f = Effects::State();
  const float w = static_cast<float>(widthPx), h = static_cast<float>(heightPx);
  // Markers scale with the shorter side, so they keep their proportions in portrait and landscape:
  // 1920 x 1080 gives 1080.
  const float unit = std::min(w, h);
  if (f.hurt > 0.0f) renderer_.DrawRect(0, 0, w, h, {1, 1, 1, std::min(1.0f, f.hurt)}, renderer_.LoadTexture("vignette"));
  if (f.hurtMarker > 0.0f) {
    // A red pip on a ring round the screen centre, towards where the hurt came from.
    const Camera* cam = Camera::main();
    const Vec3 fwd = cam->transform().Forward();
    // Yaw is measured from +Z towards +X, so a camera facing +X has yaw 90.
    const float yaw = glm::degrees(std::atan2(fwd.x, fwd.z));
    const float rel = glm::radians(f.hurtYaw - yaw);
    const float radius = unit * 0.22f, size = unit * 0.09f;
    // Since y counts up, a relative angle of 0 puts the pip above the centre and 90 degrees puts
    // it to the right. On 1920 x 1080 the ring's radius is about 238 pixels.
    const float x = w * 0.5f + std::sin(rel) * radius, y = h * 0.5f + std::cos(rel) * radius;
    renderer_.DrawRect(x - size * 0.5f, y - size * 0.5f, size, size, {1, 1, 1, std::min(1.0f, f.hurtMarker)},
                       renderer_.LoadTexture("hurtdir"));
  }
  if (f.hitMarker > 0.0f) {
    // Where the shot landed, or mid-screen when that is behind the camera.
    const Vec3 at = Camera::main()->WorldToScreenPoint(f.hitAt);
    const float x = at.z > 0.0f ? at.x : w * 0.5f, y = at.z > 0.0f ? at.y : h * 0.5f;
    const float size = unit * 0.06f;
    const glm::vec4 tint = f.kill > 0.0f ? glm::vec4(1.0f, 0.25f, 0.2f, 1.0f) : glm::vec4(1.0f);
    // The factor scales colour and alpha together; the marker stays at full strength down to
    // hitMarker = 0.2, then fades in proportion.
    renderer_.DrawRect(x - size * 0.5f, y - size * 0.5f, size, size, tint * std::min(1.0f, f.hitMarker * 5.0f),
                       renderer_.LoadTexture("hitmarker"));
  }
  if (f.kill > 0.0f) {
    // Full opacity while kill is at least one third; 0.1 gives 0.3.
    const float a = std::min(1.0f, f.kill * 3.0f);
    const float size = unit * 0.045f;
    // The dark copy goes first and 2 pixels lower, so it lies under the gold text as a shadow.
    renderer_.DrawText("ELIMINATED", 0, h * 0.5f - unit * 0.16f, w, size * 1.4f, size, {0.0f, 0.0f, 0.0f, a * 0.6f}, TextAlign::MiddleCenter);
    renderer_.DrawText("ELIMINATED", 0, h * 0.5f - unit * 0.16f + 2.0f, w, size * 1.4f, size, {1.0f, 0.85f, 0.3f, a}, TextAlign::MiddleCenter);
  }
}

void SceneRenderer::DrawMeshes(World& world) {
  Camera* cam = Camera::main();
  if (cam == nullptr) return;
  // The game's world is left-handed (+Z forward); the renderer works right-handed. Mirroring Z on
  // the way in keeps the picture the same and lets the renderer's winding rules hold.
  const glm::mat4 flip = glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f));
  Camera3D view;
  // flip is its own inverse. A world point p reaches the renderer as flip * p, so this view yields
  // flip * ViewMatrix * p: the game's camera space with Z mirrored.
  view.view = flip * cam->ViewMatrix() * flip;
  const Effects::Feedback& fb = Effects::State();
  glm::mat4 kick(1.0f);  // the first-person gun's recoil and sway, in camera space
  if (Effects::Active()) {
    // Squaring lets small shakes die away quickly: 0.5 turns the view by only a quarter of the
    // full angles. The three sine rates differ, so the axes do not swing in step.
    if (fb.shake > 0.0f) {
      // Shake turns the view a little, which reads as a jolt without moving the game's camera.
      const float s = fb.shake * fb.shake, t = fb.time;
      const glm::vec3 angles = glm::vec3(std::sin(t * 41.0f) * 1.3f, std::sin(t * 37.0f + 1.7f) * 1.3f,
                                         std::sin(t * 29.0f + 0.6f) * 0.8f) * s;
      // Multiplying on the left turns the view about the eye, after the camera transform, so
      // view.position needs no change.
      view.view = glm::mat4_cast(glm::quat(glm::radians(angles))) * view.view;
    }
    const float r = fb.recoil;
    const float swayX = std::sin(fb.time * 1.3f) * 0.004f, swayY = std::sin(fb.time * 2.6f) * 0.003f;
    // In the mirrored camera space +Z points back at the viewer, so a recoil of 1 pulls the gun
    // back 0.07, lowers it 0.01 and tips its muzzle up 5 degrees.
    kick = glm::translate(glm::mat4(1.0f), glm::vec3(swayX, swayY - r * 0.01f, r * 0.07f)) *
           glm::rotate(glm::mat4(1.0f), glm::radians(r * 5.0f), glm::vec3(1, 0, 0));
  }
  const glm::mat4 cameraWorld = flip * cam->transform().LocalToWorld() * flip;
  // Read right to left: world to camera space, apply the kick, back to world. With an identity
  // kick the product is the identity, so carried meshes stay where they are.
  const glm::mat4 gunKick = cameraWorld * kick * glm::inverse(cameraWorld);
  const GameObject* camObject = &cam->gameObject();
  // The height is raised to at least 1 to avoid dividing by zero.
  const float aspect = static_cast<float>(Screen::width()) / static_cast<float>(std::max(1, Screen::height()));
  view.projection = glm::perspectiveRH_NO(glm::radians(cam->fieldOfView), aspect, cam->nearClipPlane, cam->farClipPlane);
  view.position = glm::vec3(flip * glm::vec4(cam->transform().Position(), 1.0f));
  renderer_.SetCamera(view);
  renderer_.SetLight(glm::vec3(flip * glm::vec4(0.45f, 1.0f, -0.9f, 0.0f)), glm::vec3(1.0f, 0.97f, 0.9f), 0.35f);
  world.FindObjectsOfType(TypeOf<MeshRenderer>(), found_);
  for (Component* c : found_) {
    auto* mr = static_cast<MeshRenderer*>(c);
    const int material = MaterialIndex(mr->material.data(), mr->material.size());
    // Each unknown name is logged once, since this loop runs every frame. An empty name is a valid
    // choice of plain colour and gives no warning.
    if (material < 0 && !mr->material.empty() &&
        std::find(unknownMaterials_.begin(), unknownMaterials_.end(), mr->material) == unknownMaterials_.end()) {
      unknownMaterials_.push_back(mr->material);
      Log::Warning("MeshRenderer on '" + mr->gameObject().Name() + "': unknown material '" + mr->material + "', drawn in its plain colour");
    }
    glm::mat4 model = flip * mr->transform().LocalToWorld();
    // What the camera carries (the first-person gun) kicks and sways with it.
    bool carried = false;
    // The walk starts at the parent, so a mesh at any depth below the camera counts as carried,
    // but one on the camera object itself does not.
    for (const GameObject* p = mr->transform().Parent(); p != nullptr && !carried; p = p->transform().Parent()) carried = p == camObject;
    if (carried) model = gunKick * model;
    renderer_.DrawMesh(MeshKindFromName(mr->mesh), model, mr->color, material);
  }
  // Without the shadow map, soldiers stand on a soft dark blob so they do not float.
  if (!renderer_.ShadowsOn()) {
    for (const char* tag : {"Player", "Enemy"}) {
      world.FindAllWithTag(tag, tagged_);
      for (GameObject* o : tagged_) {
        if (!o->ActiveInHierarchy()) continue;
        const Vec3 feet = o->transform().Position() + Vec3(0.0f, 0.03f, 0.0f);
        // The sphere is flattened to a thin disc, and the feet's z is negated by hand because this
        // matrix does not go through flip.
        const glm::mat4 blob = glm::scale(glm::translate(glm::mat4(1.0f), glm::vec3(feet.x, feet.y, -feet.z)), glm::vec3(0.9f, 0.02f, 0.9f));
        renderer_.DrawMesh(MeshKind::Sphere, blob, {0.0f, 0.0f, 0.0f, 0.38f});
      }
    }
  }
  // The frustum comes from the shaken view, so culling matches what is drawn this frame.
  QueueVisibleModels(world, flip, Frustum::FromMatrix(view.projection * view.view), models_, renderer_.ModelDraws());
}

void SceneRenderer::DrawCanvases(World& world, int widthPx, int heightPx) {
  world.RootObjects(roots_);
  // The sort is stable, so canvases with equal sortOrder keep the order of the world's roots.
  // Roots without a Canvas count as 0 here and are skipped in the loop below.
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
      // Skipping before the children are pushed drops the whole subtree. An object without a
      // RectTransform draws nothing itself, but its children are still visited.
      if (!o->ActiveInHierarchy()) continue;
      if (const auto* rt = o->GetComponent<RectTransform>()) {
        const ScreenRect r = rt->ScreenRectOn(w, h);
        if (const auto* img = o->GetComponent<Image>(); img != nullptr && img->enabled()) {
          // A textured image (an arrow, an icon) keeps its texture and turns with its object.
          const TextureId texture = img->texture ? renderer_.LoadTexture(img->texture.name) : 0;
          const float turn = glm::radians(o->transform().EulerAngles().z);
          // The corner radius follows the smaller of the object's two scales, so an unevenly
          // stretched image is not rounded by its longer stretch.
          renderer_.DrawRect(r.x, r.y, r.width, r.height, Tinted(*o, img->color), texture, img->fillAmount,
                             img->cornerRadius * scale * std::min(o->transform().LocalScale().x, o->transform().LocalScale().y),
                             turn);
        }
        if (const auto* text = o->GetComponent<Text>(); text != nullptr && text->enabled() && !text->text.empty()) {
          const float size = text->fontSize * scale * o->transform().LocalScale().y;
          renderer_.DrawText(Wrapped(*text, size, r.width), r.x, r.y, r.width, r.height, size, text->color, TextAlignFromName(text->alignment));
        }
      }
      const auto& kids = o->transform().Children();
      // The stack hands back the last entry first, so pushing in reverse visits the first child
      // first and leaves later siblings on top.
      for (auto it = kids.rbegin(); it != kids.rend(); ++it)
        if (GameObject* k = it->Get()) stack.push_back(k);
    }
  }
}

// The entry is keyed by the component's address, but reused only if text, size and width all
// match. Exact float comparison suffices because the same inputs give the same values from frame
// to frame.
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
  // The bound includes s.size(), so an empty last word still gets a pass and the loop ends
  // normally after a final newline.
  while (i <= s.size()) {
    const std::size_t end = std::min(s.find_first_of(" \n", i), s.size());
    const std::string word = s.substr(i, end - i);
    const std::string candidate = line.empty() ? word : line + " " + word;
    // Only a non-empty line can be broken, which is what lets an overlong word through. If "one
    // two" fits but "one two three" does not, the result is "one two", a newline, then "three".
    if (!line.empty() && renderer_.MeasureText(candidate, sizePx).x > width) {
      e.lines += line + "\n";
      line = word;
    } else {
      line = candidate;
    }
    // A newline in the source closes the line even when it is empty, so blank lines survive.
    if (end < s.size() && s[end] == '\n') {
      e.lines += line + "\n";
      line.clear();
    }
    i = end + 1;
  }
  // The last line is still pending here, as the loop only appends a line when it is closed.
  e.lines += line;
  return e.lines;
}

void SceneRenderer::DrawGui(int widthPx, int heightPx, GuiLayer layer) {
  (void)widthPx;
  const float h = static_cast<float>(heightPx);
  for (const GuiCommand& c : GUI::Commands()) {
    if (c.layer != layer) continue;
    // For example, a rectangle at y = 10 with height 30 on a 1080-pixel screen starts at 1040 from
    // the bottom.
    const float y = h - c.rect.y - c.rect.height;  // GUI rectangles count from the top
    if (c.kind == GuiCommand::Kind::Label) {
      // A font size of 0 or less selects 24 pixels.
      const float size = c.style.fontSize > 0 ? static_cast<float>(c.style.fontSize) : 24.0f;
      renderer_.DrawText(c.Text(), c.rect.x, y, c.rect.width, c.rect.height, size, c.style.normal.textColor,
                         FromAnchor(c.style.alignment));
    } else if (c.texture != nullptr) {
      renderer_.DrawRect(c.rect.x, y, c.rect.width, c.rect.height, glm::vec4(1.0f), renderer_.LoadTexture(c.texture->name));
    }
  }
}

}  // namespace platform
