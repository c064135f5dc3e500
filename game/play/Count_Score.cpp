/*
 * Passes `value` to the registered Game_Manager when this object hits something tagged
 * "BreakableGlass"; with no live keeper the hit is logged but scores nothing.
 */
#include "game/play/Count_Score.h"

#include "game/play/Game_Manager.h"
#include "platform/core/Collision.h"
#include "platform/log/Log.h"

namespace game {

void Count_Score::OnCollisionEnter(const platform::Collision& collision) {
  if (collision.gameObject == nullptr || !collision.gameObject->CompareTag("BreakableGlass")) return;
  platform::Log::Info("Count Score");
  if (Game_Manager* keeper = Game_Manager::instance.Get()) keeper->Collect(value);
}

void Count_Score::Describe(platform::TypeBuilder<Count_Score>& t) { t.Field<&Count_Score::value>("value").Reusable(); }

}  // namespace game
