#pragma once
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/core/AssetRefs.h"
#include "platform/core/TypeRegistry.h"
#include "platform/kits/CharacterActor.h"

namespace game {

/// The enemy overlay on a screen-space layer: a health bar above every living enemy in view, an arrow at
/// the screen edge toward every living enemy out of view. The overlay sits at its canvas's bottom-left
/// corner; markers are placed by their local position in the canvas's reference units, so a point in
/// pixels is divided by the canvas scale factor (no canvas above: units are pixels). Markers are kept per enemy and only moved while the enemy stays on its side of
/// the view border; crossing it swaps the marker kind. A marker no longer needed is hidden and kept for
/// the next enemy that needs one of its kind, so that enemies moving in and out of view make nothing new.
class EnemyDisplayManager : public platform::Component {
 public:
  platform::TemplateRef HealthPrototype;
  platform::TemplateRef ArrowPrototype;
  platform::Ref<platform::CharacterActor> Player;
  platform::Vec2 Offset{0.0f, 0.1f};  // in screen heights, from the bar's point in the view
  float HeadHeight = 0.0f;  // metres above the enemy's feet of the markers' point; 0: the character's head point

  struct Marker {
    platform::ObjectRef object;
    std::uint64_t keptFrame = 0;  // the overlay pass that last kept it
  };
  std::unordered_map<std::uint64_t, Marker> _bars;  // by character object handle
  std::unordered_map<std::uint64_t, Marker> _away;
  std::vector<platform::ObjectRef> _keep;

  void Awake();
  void LateUpdate();

  /// The arrow's turn in degrees (0 up, positive counter-clockwise) for a mirrored viewport point.
  static float ArrowAngle(float x, float y);

  static void Describe(platform::TypeBuilder<EnemyDisplayManager>& t);

 private:
  bool IsEnemy(const platform::CharacterActor& actor) const;
  /// The point the bar and the arrow go by: HeadHeight above the feet, or the character's head point.
  platform::Vec3 HeadOf(const platform::CharacterActor& actor) const;
  void BarPass(float w, float h);
  void ArrowPass(float w, float h);
  using Markers = std::unordered_map<std::uint64_t, Marker>;
  void Sweep(Markers& markers, std::vector<platform::ObjectRef>& spare);
  /// The marker entry of a character, made (from a kept entry when there is one) if it has none.
  Marker& EntryOf(Markers& markers, std::uint64_t key);
  /// A hidden marker kept from before (shown again), else a new copy of the template under the overlay.
  platform::GameObject* NewMarker(const platform::TemplateRef& templ, std::vector<platform::ObjectRef>& spare);
  /// Makes hidden markers of a kind until there are `count` in all (each enemy may need one of each).
  void Reserve(const platform::TemplateRef& templ, const Markers& inUse, std::vector<platform::ObjectRef>& spare,
               std::size_t count);
  /// Room in the world's lists for showing every marker of a kind; false until it could all be made.
  bool RoomFor(const Markers& inUse, const std::vector<platform::ObjectRef>& spare) const;
  /// Pixels per reference unit of the canvas above the overlay (1 without one).
  float CanvasScale(float w, float h) const;
  /// Puts a marker's pivot at `pixels` from the screen's bottom-left corner, keeping its depth.
  static void PlaceAt(platform::GameObject& marker, platform::Vec2 pixels, float scale);

  /// A copy of the template under this manager, where the template itself stands (its own position
  /// and rotation).
  platform::GameObject* Copy(const platform::TemplateRef& templ) const;

  std::uint64_t pass_ = 0;
  std::size_t reserved_ = 0;  // characters the hidden markers were made for
  bool roomMade_ = true;      // the world has room for showing them all
  std::vector<platform::ObjectRef> spareBars_;    // hidden markers ready for reuse
  std::vector<platform::ObjectRef> spareArrows_;
  std::vector<Markers::node_type> spareEntries_;  // entries of markers let go, reused without allocating
};

}  // namespace game
