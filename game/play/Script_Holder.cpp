/*
 * Swaps the playable character for an animated double and later brings the character back. The
 * trigger events show and hide the hang-hop button, animated_Button makes the swap and schedules
 * anim, and anim offers the exit button that leads to leafanim. The three steps share the same
 * object references and rely on running in that order.
 */
#include "game/play/Script_Holder.h"

#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Image.h"

namespace game {

namespace {
constexpr const char* kHangHopTag = "Free_Hang_Hop";
// The character kit's animation component, by the name it is registered under.
constexpr const char* kAnimatorType = "Animator";

// The stick objects stay active: only their images are shown or hidden.
void ShowImage(const platform::ObjectRef& ref, bool shown) {
  if (platform::GameObject* o = ref.Get())
    if (auto* image = o->GetComponent<platform::Image>()) image->SetEnabled(shown);
}
}  // namespace

void Script_Holder::OnTriggerEnter(platform::Collider& other) {
  platform::Log::Info("Enable Button");
  if (other.gameObject().CompareTag(kHangHopTag)) SetActive(Hanp_Hop_Btn, true);
}

void Script_Holder::OnTriggerExit(platform::Collider& other) {
  platform::Log::Info("Enable Button");
  if (other.gameObject().CompareTag(kHangHopTag)) SetActive(Hanp_Hop_Btn, false);
}

void Script_Holder::animated_Button() {
  ShowImage(joys2, false);
  ShowImage(joys1, false);
  SetActive(mobile_control, false);
  SetActive(cop_cam, false);
  SetActive(cop, false);
  SetActive(animated_cop, true);
  SetActive(animated_cop_cam, true);
  // Hiding the button at once keeps a second press from scheduling anim again during the sequence.
  SetActive(Hanp_Hop_Btn, false);
  // Delayed calls run on inactive objects too, so this holder may ride on the character it hides.
  Invoke("anim", kHangHopSeconds);
}

void Script_Holder::anim() {
  // The animator type is looked up by its registered name, so no header of the kit is needed. If
  // the double, the type or the component is missing, the exit button still appears.
  if (platform::GameObject* dbl = animated_cop.Get())
    if (const platform::TypeInfo* animator = gameObject().world().Registry().Find(kAnimatorType))
      if (platform::Component* c = dbl->GetComponent(*animator)) c->SetEnabled(false);
  SetActive(exit_Hand_Hop_Btn, true);
}

void Script_Holder::leafanim() {
  ShowImage(joys2, true);
  ShowImage(joys1, true);
  // The character is moved while it is still inactive, so it reappears at the exit point and not
  // where the sequence began. Without an exit point it returns where it was.
  if (platform::GameObject* character = cop.Get())
    if (platform::GameObject* exit = exitpos.Get())
      character->transform().SetPosition(exit->transform().Position());
  SetActive(cop_cam, true);
  SetActive(cop, true);
  SetActive(exit_Hand_Hop_Btn, false);
  SetActive(animated_cop, false);
  SetActive(mobile_control, true);
}

void Script_Holder::Describe(platform::TypeBuilder<Script_Holder>& t) {
  t.Field<&Script_Holder::joys1>("joys1")
      .Field<&Script_Holder::joys2>("joys2")
      .Field<&Script_Holder::exitpos>("exitpos")
      .Field<&Script_Holder::cop>("cop")
      .Field<&Script_Holder::animated_cop>("animated_cop")
      .Field<&Script_Holder::cop_cam>("cop_cam")
      .Field<&Script_Holder::animated_cop_cam>("animated_cop_cam")
      .Field<&Script_Holder::Hanp_Hop_Btn>("Hanp_Hop_Btn")
      .Field<&Script_Holder::exit_Hand_Hop_Btn>("exit_Hand_Hop_Btn")
      .Field<&Script_Holder::mobile_control>("mobile_control")
      .Op<&Script_Holder::animated_Button>("animated_Button")
      .Op<&Script_Holder::anim>("anim")
      .Op<&Script_Holder::leafanim>("leafanim");
}

}  // namespace game
