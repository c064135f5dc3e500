/*
 * Keeps a health bar over enemies in view and an edge arrow for the others, updated in LateUpdate.
 * Each frame runs the bar pass, then the arrow pass, which skips characters holding a bar; a sweep
 * after each pass hides the markers it did not stamp. Markers and their table entries are pooled,
 * so an enemy crossing the view edge swaps one kind for the other without new objects. Both passes
 * share the pass counter, the spare entries and the registry of living characters.
 */
#include "game/missions/EnemyDisplayManager.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/core/ContentLibrary.h"
#include "platform/core/Screen.h"
#include "platform/core/World.h"
#include "platform/kits/CharacterRegistry.h"
#include "platform/kits/HealthBar.h"
#include "platform/presentation/Camera.h"
#include "platform/ui/Canvas.h"

namespace game {

using platform::CharacterActor;
using platform::CharacterRegistry;
using platform::GameObject;
using platform::Vec3;

namespace {
// Viewport fractions. They limit where an arrow may sit and also decide which edge or corner it
// points to.
constexpr float kArrowLow = 0.05f;
constexpr float kArrowHigh = 0.95f;

// With the generation in the high half, a reused slot gives a new key: generation 2, index 5
// becomes 0x200000005, so a newcomer cannot inherit a marker.
std::uint64_t KeyOf(const GameObject& o) {
  const platform::SlotHandle h = o.Handle();
  return (static_cast<std::uint64_t>(h.generation) << 32) | h.index;
}
}  // namespace

// Reads the placement from the template's own document; a missing or malformed triple leaves
// zeros. Parenting with false keeps those numbers as local values under this object.
GameObject* EnemyDisplayManager::Copy(const platform::TemplateRef& templ) const {
  Vec3 position{0.0f};
  Vec3 euler{0.0f};
  const platform::ContentLibrary* content = gameObject().world().Content();
  if (const nlohmann::json* doc = content != nullptr ? content->Template(templ.name) : nullptr) {
    const nlohmann::json& o = doc->contains("object") ? (*doc)["object"] : *doc;
    auto read = [&o](const char* key, Vec3& out) {
      if (auto it = o.find(key); it != o.end() && it->is_array() && it->size() == 3 && (*it)[0].is_number())
        out = {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>()};
    };
    if (o.is_object()) {
      read("position", position);
      read("rotation", euler);
    }
  }
  GameObject* made = platform::Instantiate(templ, position, platform::Euler(euler));
  if (made != nullptr) made->transform().SetParent(&gameObject(), false);
  return made;
}

void EnemyDisplayManager::Awake() {
  _keep.reserve(64);
  _bars.reserve(64);
  _away.reserve(64);
  spareBars_.reserve(64);
  spareArrows_.reserve(64);
  spareEntries_.reserve(128);
}

// Returns the character's entry, or re-keys a spare node for it. The mapped value is reset first,
// so a null object tells the caller that a marker must still be assigned.
EnemyDisplayManager::Marker& EnemyDisplayManager::EntryOf(Markers& markers, std::uint64_t key) {
  if (auto it = markers.find(key); it != markers.end()) return it->second;
  if (spareEntries_.empty()) return markers[key];
  Markers::node_type node = std::move(spareEntries_.back());
  spareEntries_.pop_back();
  node.key() = key;
  node.mapped() = Marker{};
  return markers.insert(std::move(node)).position->second;
}

// Spares may have been destroyed while pooled, so dead ones are dropped until a live one turns up.
// A reused marker comes back inactive; the caller switches it on.
GameObject* EnemyDisplayManager::NewMarker(const platform::TemplateRef& templ, std::vector<platform::ObjectRef>& spare) {
  while (!spare.empty()) {
    GameObject* kept = spare.back().Get();
    spare.pop_back();
    if (kept != nullptr && !kept->IsBeingDestroyed()) return kept;
  }
  return Copy(templ);
}

// With no player set, every character counts as an enemy.
bool EnemyDisplayManager::IsEnemy(const CharacterActor& actor) const {
  const CharacterActor* player = Player.Get();
  return player == nullptr || actor.side != player->side;
}

// Gives the Z angle in degrees for a 3 by 3 grid of view regions: x 0.02, y 0.5 is left middle, so
// 90. It needs unclamped coordinates, because a value clamped to exactly 0.05 or 0.95 falls in the
// middle band.
float EnemyDisplayManager::ArrowAngle(float x, float y) {
  const int col = x < kArrowLow ? 0 : (x > kArrowHigh ? 2 : 1);
  if (y > kArrowHigh) {
    static constexpr float kTop[] = {45.0f, 0.0f, -45.0f};
    return kTop[col];
  }
  if (y < kArrowLow) {
    static constexpr float kBottom[] = {135.0f, 180.0f, -135.0f};
    return kBottom[col];
  }
  static constexpr float kMiddle[] = {90.0f, 0.0f, -90.0f};
  return kMiddle[col];
}

Vec3 EnemyDisplayManager::HeadOf(const CharacterActor& actor) const {
  if (HeadHeight > 0.0f && std::isfinite(HeadHeight)) return actor.transform().Position() + platform::kUp * HeadHeight;
  return actor.HeadPoint();
}

// The nearest canvas up the parent chain decides. Falling back to 1 for a zero, negative or
// non-finite scale keeps PlaceAt's division valid.
float EnemyDisplayManager::CanvasScale(float w, float h) const {
  for (const GameObject* o = &gameObject(); o != nullptr; o = o->transform().Parent())
    if (const auto* canvas = o->GetComponent<platform::Canvas>()) {
      const float scale = canvas->ScaleFactor(w, h);
      return std::isfinite(scale) && scale > 0.0f ? scale : 1.0f;
    }
  return 1.0f;
}

void EnemyDisplayManager::PlaceAt(GameObject& marker, platform::Vec2 pixels, float scale) {
  platform::Transform& t = marker.transform();
  t.SetLocalPosition({pixels.x / scale, pixels.y / scale, t.LocalPosition().z});
}

// Shown and spare markers count together towards the target. A failed copy ends the loop, which
// could otherwise never reach it.
void EnemyDisplayManager::Reserve(const platform::TemplateRef& templ, const Markers& inUse,
                                  std::vector<platform::ObjectRef>& spare, std::size_t count) {
  if (!templ) return;
  while (inUse.size() + spare.size() < count) {
    GameObject* made = Copy(templ);
    if (made == nullptr) return;
    made->SetActive(false);
    spare.emplace_back(made);
  }
}

// Uses any existing marker as the sample. With none there is nothing to make room for, so it
// reports success; false makes LateUpdate try again next frame.
bool EnemyDisplayManager::RoomFor(const Markers& inUse, const std::vector<platform::ObjectRef>& spare) const {
  const GameObject* marker = !spare.empty() ? spare.front().Get() : nullptr;
  if (marker == nullptr && !inUse.empty()) marker = inUse.begin()->second.object.Get();
  return marker == nullptr || gameObject().world().ReserveRoomFor(*marker, reserved_);
}

void EnemyDisplayManager::LateUpdate() {
  const auto w = static_cast<float>(platform::Screen::width());
  const auto h = static_cast<float>(platform::Screen::height());
  // A marker of each kind for every character there is (the player's side too, at most a few more
  // than needed), made when the level starts or characters arrive, not as enemies cross the view.
  const std::size_t characters = CharacterRegistry::Living().size();
  // reserved_ is a high-water mark: this block runs only when the living count exceeds its earlier
  // peak.
  if (characters > reserved_) {
    reserved_ = characters;
    Reserve(HealthPrototype, _bars, spareBars_, characters);
    Reserve(ArrowPrototype, _away, spareArrows_, characters);
    // Entries too: a bar and an arrow entry for each, made once and moved between the two tables.
    Markers made;
    // Ten characters need 20 entries. Each node is extracted at once, leaving the scratch table
    // empty, so the provisional keys cannot clash.
    while (spareEntries_.size() + _bars.size() + _away.size() < 2 * characters)
      spareEntries_.push_back(made.extract(made.emplace(spareEntries_.size(), Marker{}).first));
    _bars.reserve(characters);
    _away.reserve(characters);
    _keep.reserve(characters);
    roomMade_ = false;
  }
  // Shown markers join the frame lists; those lists exist once the first marker of each kind has had
  // its first frame, so the room is made then.
  if (!roomMade_) roomMade_ = RoomFor(_bars, spareBars_) && RoomFor(_away, spareArrows_);
  _keep.clear();
  // A new number per pass makes older stamps stale. When a prototype is unset its pass is skipped,
  // and the sweep then hides whatever markers of that kind remain.
  ++pass_;
  if (HealthPrototype) BarPass(w, h);
  Sweep(_bars, spareBars_);
  _keep.clear();
  ++pass_;
  if (ArrowPrototype) ArrowPass(w, h);
  Sweep(_away, spareArrows_);
}

void EnemyDisplayManager::BarPass(float w, float h) {
  // One percent of the height as a fraction of the width: at 1920 by 1080 it is 0.005625, or 10.8
  // pixels, matching the vertical margin.
  const float marginX = w > 0.0f ? 0.01f * h / w : 0.0f;
  const float scale = CanvasScale(w, h);
  const platform::Camera* camera = platform::Camera::main();
  for (const platform::Ref<CharacterActor>& ref : CharacterRegistry::Living()) {
    CharacterActor* actor = ref.Get();
    if (!IsEnemy(*actor)) continue;
    const Vec3 head = HeadOf(*actor);
    // Without a camera the zero vector fails the depth test below, so no bar is shown.
    const Vec3 v = camera != nullptr ? camera->WorldToViewportPoint(head) : Vec3(0.0f);
    const bool inView = v.x >= marginX && v.x <= 1.0f - marginX && v.y >= 0.01f && v.y <= 0.99f && v.z > 0.0f;
    if (!inView) continue;
    GameObject& character = actor->gameObject();
    _keep.emplace_back(&character);
    Marker& m = EntryOf(_bars, KeyOf(character));
    GameObject* bar = m.object.Get();
    if (bar == nullptr) {
      bar = NewMarker(HealthPrototype, spareBars_);
      if (bar == nullptr) {
        // Drops the entry just made, since ArrowPass would take it as a visible bar and give this
        // enemy no arrow.
        _bars.erase(KeyOf(character));
        continue;
      }
      // A pooled bar may still follow its previous character, so it is retargeted when assigned.
      if (auto* hb = bar->GetComponentInChildren<platform::HealthBar>(true)) hb->SetTarget(&character);
      m.object = platform::ObjectRef(bar);
    }
    m.keptFrame = pass_;
    bar->SetActive(true);
    // Both offsets scale with the height: 0.1 is 108 pixels at height 1080, whatever the width.
    PlaceAt(*bar, {v.x * w + Offset.x * h, v.y * h + Offset.y * h}, scale);
  }
}

void EnemyDisplayManager::ArrowPass(float w, float h) {
  const float scale = CanvasScale(w, h);
  for (const platform::Ref<CharacterActor>& ref : CharacterRegistry::Living()) {
    CharacterActor* actor = ref.Get();
    if (!IsEnemy(*actor)) continue;
    GameObject& character = actor->gameObject();
    if (_bars.count(KeyOf(character)) != 0) continue;
    const platform::Camera* camera = platform::Camera::main();
    const Vec3 v = camera != nullptr ? camera->WorldToViewportPoint(HeadOf(*actor)) : Vec3(0.0f);
    float x = v.x;
    float y = v.y;
    // Points behind the camera project mirrored, so both coordinates are flipped about the centre:
    // 0.3 becomes 0.7.
    if (v.z < 0.0f) {
      x = 1.0f - v.x;
      y = 1.0f - v.y;
    }
    const float angle = ArrowAngle(x, y);
    x = std::clamp(x, kArrowLow, kArrowHigh);
    y = std::clamp(y, kArrowLow, kArrowHigh);
    _keep.emplace_back(&character);
    Marker& m = EntryOf(_away, KeyOf(character));
    GameObject* arrow = m.object.Get();
    if (arrow == nullptr) {
      arrow = NewMarker(ArrowPrototype, spareArrows_);
      if (arrow == nullptr) {
        _away.erase(KeyOf(character));
        continue;
      }
      m.object = platform::ObjectRef(arrow);
    }
    m.keptFrame = pass_;
    arrow->SetActive(true);
    PlaceAt(*arrow, {x * w, y * h}, scale);
    Vec3 euler = arrow->transform().EulerAngles();
    euler.z = angle;
    arrow->transform().SetEulerAngles(euler);
  }
}

// Must run right after its own pass, while pass_ still matches the fresh stamps. An entry whose
// object is gone is recycled too, but adds no spare marker.
void EnemyDisplayManager::Sweep(Markers& markers, std::vector<platform::ObjectRef>& spare) {
  for (auto it = markers.begin(); it != markers.end();) {
    if (it->second.keptFrame == pass_) {
      ++it;
      continue;
    }
    // Hidden and kept: the next enemy that needs this kind of marker takes it.
    if (GameObject* o = it->second.object.Get()) {
      o->SetActive(false);
      spare.emplace_back(o);
    }
    // The iterator steps on before its node is extracted, so the loop continues from a valid
    // position.
    spareEntries_.push_back(markers.extract(it++));
  }
}

void EnemyDisplayManager::Describe(platform::TypeBuilder<EnemyDisplayManager>& t) {
  t.Field<&EnemyDisplayManager::HealthPrototype>("HealthPrototype")
      .Field<&EnemyDisplayManager::ArrowPrototype>("ArrowPrototype")
      .Field<&EnemyDisplayManager::Player>("Player")
      .Field<&EnemyDisplayManager::Offset>("Offset")
      .Field<&EnemyDisplayManager::HeadHeight>("HeadHeight");
}

}  // namespace game
