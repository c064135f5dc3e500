#pragma once
#include <string>
#include <vector>

#include "platform/core/AssetRefs.h"
#include "platform/core/TypeRegistry.h"

namespace platform {

/// The weapon kit's base of everything that deals damage (projectiles, blasts, fused charges): the
/// effect it leaves, who fired it, how much it hurts and which tags it is meant for. The base itself
/// does nothing; the game's damage components build on its fields.
class DamageBase : public Component {
 public:
  /// How the spawned effect is turned: as its template is, or as the damaging object is.
  enum class RotationOf : int { Effect = 0, Self = 1 };

  TemplateRef Effect;                          // effect template spawned where the damage happens
  float EffectDisappearDelay = 0.0f;           // seconds (game time) until the effect copy goes
  RotationOf UseRotationOf = RotationOf::Effect;
  ObjectRef Owner;                             // who fired it; set by the weapon that spawned it
  int Damage = 20;                             // hit points taken from each health it reaches
  std::vector<std::string> TargetTag{"Enemy"};  // tags it is aimed at; set by the weapon
  std::vector<std::string> IgnoreTag;          // tags that its subclasses treat as a stop

  static void Describe(TypeBuilder<DamageBase>& t);
};

}  // namespace platform
