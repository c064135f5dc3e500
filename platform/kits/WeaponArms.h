#pragma once
#include "platform/core/TypeRegistry.h"

namespace platform {

class ModelRenderer;

/// First-person arms holding a weapon: idle sway, with the recoil and the reload played on demand and
/// the sway back after them.
class WeaponArms : public Component {
 public:
  float fadeTime = 0.06f;  // seconds a change of clip crossfades

  void Start();
  void Update();
  /// One shot's recoil.
  void PlayFire();
  /// The reload over `seconds` (0: at the clip's own speed).
  void PlayReload(float seconds);

  static void Describe(TypeBuilder<WeaponArms>& t);

 private:
  ModelRenderer* renderer_ = nullptr;
  int idle_ = -1, fire_ = -1, reload_ = -1;
  float busy_ = 0.0f;
};

}  // namespace platform
