/*
 * Moves a character from joystick controls to a held weapon in two steps: touching a tagged
 * trigger shows a button, and hold_weapon then switches the scene objects and equips the weapon.
 */
#include "game/missions/script.h"

#include <algorithm>

#include "platform/kits/PlayerInput.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Image.h"

namespace game {

namespace {
void HideImage(const platform::ObjectRef& ref) {
  // The image is hidden, the joystick's object stays on.
  if (platform::GameObject* o = ref.Get())
    if (auto* image = o->GetComponent<platform::Image>()) image->SetEnabled(false);
}
}  // namespace

void script::OnTriggerEnter(platform::Collider& other) {
  // Only offers the weapon; hold_weapon makes the switch and hides the button again.
  if (other.gameObject().CompareTag("hold_weapon")) SetActive(weapon_btn, true);
}

void script::hold_weapon() {
  HideImage(joy2);
  HideImage(joy1);
  SetActive(mobile_control, false);
  SetActive(main_cam, false);
  SetActive(weapon, true);
  SetActive(weapon_btn, false);
  SetActive(fire_btn, true);
  SetActive(touchpads, true);
  SetActive(officer, false);
  // A weapon from the holder's own inventory is put in hand, and the weapon button reaches it from now on.
  auto* input = gameObject().GetComponent<platform::PlayerInput>();
  platform::GameObject* taken = weapon.Get();
  // The switch above stands even when there is no input component or weapon to equip.
  if (input == nullptr || taken == nullptr) return;
  for (std::size_t i = 0; i < input->inventory.size(); ++i) {
    if (input->inventory[i].Get() != taken) continue;
    // Weapon numbers start at 1 and inventory slots at 0.
    const int number = static_cast<int>(i) + 1;
    // Only ever raises targetIndex: for weapon 3, a value of 1 becomes 3, while 4 stays 4.
    input->targetIndex = std::max(input->targetIndex, number);
    input->weaponIndex = number;
    input->EquipNumber(number);
    // The first matching slot wins; a weapon outside the inventory is shown but not equipped here.
    return;
  }
}

void script::Describe(platform::TypeBuilder<script>& t) {
  t.Field<&script::joy1>("joy1")
      .Field<&script::joy2>("joy2")
      .Field<&script::weapon>("weapon")
      .Field<&script::weapon_btn>("weapon_btn")
      .Field<&script::fire_btn>("fire_btn")
      .Field<&script::officer>("officer")
      .Field<&script::main_cam>("main_cam")
      .Field<&script::touchpads>("touchpads")
      .Field<&script::mobile_control>("mobile_control")
      .Op<&script::hold_weapon>("hold_weapon");
}

}  // namespace game
