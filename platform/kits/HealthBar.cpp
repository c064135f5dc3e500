/*
 * Copies the target's health fraction to the fill image on every LateUpdate, and its name to the
 * label when the target changes; SetTarget runs the same Refresh at once.
 */
#include "platform/kits/HealthBar.h"

#include "platform/kits/CharacterHealth.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace platform {

void HealthBar::SetTarget(GameObject* character) {
  target = ObjectRef(character);
  Refresh();
}

void HealthBar::LateUpdate() { Refresh(); }

void HealthBar::Refresh() {
  GameObject* o = target.Get();
  const CharacterHealth* h = o != nullptr ? o->GetComponent<CharacterHealth>() : nullptr;
  if (Image* image = fill.Get()) image->fillAmount = h != nullptr ? h->Fraction() : 0.0f;
  // The name changes only with the target: no string work on a steady frame.
  const SlotHandle shown = o != nullptr ? o->Handle() : SlotHandle{};
  // A missing label leaves shownName_ as it was, so a name still due is written once a label
  // appears.
  if (Text* text = label.Get(); text != nullptr && !(shown == shownName_)) {
    text->text = o != nullptr ? o->Name() : std::string();
    shownName_ = shown;
  }
}

void HealthBar::Describe(TypeBuilder<HealthBar>& t) {
  t.Field<&HealthBar::target>("target").Field<&HealthBar::fill>("fill").Field<&HealthBar::label>("label");
}

}  // namespace platform
