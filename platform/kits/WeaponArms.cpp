/*
 * Plays idle, fire and reload clips on the arms model. Start finds the model and its clips and
 * loops idle; PlayFire and PlayReload then start a one-shot clip and set busy_ to its playing
 * time. Update counts busy_ down, fades back to idle when it runs out, and advances the animation.
 */
#include "platform/kits/WeaponArms.h"

#include "platform/core/Time.h"
#include "platform/presentation/ModelRenderer.h"

namespace platform {

namespace {

ModelRenderer* FindArmsModel(GameObject& from) {
  if (auto* m = from.GetComponent<ModelRenderer>()) return m;
  return from.GetComponentInChildren<ModelRenderer>();
}

float ArmsClipLength(const ModelRenderer& r, int clip) {
  const ModelAsset* a = r.Asset();
  return a != nullptr && clip >= 0 ? a->clips[static_cast<std::size_t>(clip)].duration : 0.0f;
}

}  // namespace

void WeaponArms::Start() {
  renderer_ = FindArmsModel(gameObject());
  if (renderer_ == nullptr || renderer_->Asset() == nullptr) return;
  renderer_->SetDriven(true);
  idle_ = renderer_->Asset()->FindClip("idle");
  fire_ = renderer_->Asset()->FindClip("fire");
  reload_ = renderer_->Asset()->FindClip("reload");
  renderer_->Animation().Play(idle_, true, 0.0f);
}

void WeaponArms::Update() {
  if (renderer_ == nullptr || renderer_->Asset() == nullptr) return;
  const float dt = Time::deltaTime();
  if (busy_ > 0.0f) {
    busy_ -= dt;
    // Reached once per shot or reload, since busy_ is then no longer positive and the outer test
    // fails.
    if (busy_ <= 0.0f) renderer_->Animation().Play(idle_, true, fadeTime * 2.0f);
  }
  renderer_->Animation().Advance(dt);
}

void WeaponArms::PlayFire() {
  if (renderer_ == nullptr || fire_ < 0) return;
  ClipBlender& b = renderer_->Animation();
  b.Play(fire_, false, fadeTime * 0.5f);
  b.Restart();
  busy_ = ArmsClipLength(*renderer_, fire_);
}

void WeaponArms::PlayReload(float seconds) {
  if (renderer_ == nullptr || reload_ < 0) return;
  const float length = ArmsClipLength(*renderer_, reload_);
  ClipBlender& b = renderer_->Animation();
  // Speed fits the clip to the requested time: a 3 second clip asked to last 2 plays at 1.5.
  // Without a positive time or length it plays at 1.
  b.Play(reload_, false, fadeTime, seconds > 0.0f && length > 0.0f ? length / seconds : 1.0f);
  b.Restart();
  busy_ = seconds > 0.0f ? seconds : length;
}

void WeaponArms::Describe(TypeBuilder<WeaponArms>& t) { t.Field<&WeaponArms::fadeTime>("fadeTime"); }

}  // namespace platform
