#pragma once
#include <vector>

#include "platform/core/AssetRefs.h"
#include "platform/core/TypeRegistry.h"

namespace game {

/// A blast effect: on its object's first frame it plays one of its sounds at full volume where it is
/// and pushes every rigid body within `Radius` away. It deals no damage and acts once per object.
class Explosion1 : public platform::Component {
 public:
  static constexpr float kUpwardsModifier = 3.0f;  // metres below the centre the push comes from

  int Force = 0;   // newtons at the centre, falling to 0 at the radius
  int Radius = 0;  // metres
  std::vector<platform::AudioClipRef> Sounds;  // one is picked at random; none: silent

  void Start();

  static void Describe(platform::TypeBuilder<Explosion1>& t);
};

}  // namespace game
