/*
 * Keeps the running score and turns reaching the goal into a win. Awake claims the shared instance
 * and finds the label, Collect adds points, and the delayed success passes the win to
 * UIController.
 */
#include "game/play/Game_Manager.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "game/play/UIController.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"

namespace game {

platform::Ref<Game_Manager> Game_Manager::instance;

void Game_Manager::Awake() {
  if (!instance) instance = platform::Ref<Game_Manager>(this);
  else platform::Destroy(&gameObject());
  if (platform::GameObject* o = scoreTextObject.Get())
    scoreText = platform::Ref<platform::Text>(o->GetComponent<platform::Text>());
}

void Game_Manager::Collect(int passedvalue) {
  // Clamped in 64 bits: scene values may be any int, and the score must not wrap round.
  const std::int64_t sum = static_cast<std::int64_t>(score) + passedvalue;
  // Both bounds fit an int, so the cast keeps the value: 2147483647 plus 1 stays 2147483647.
  score = static_cast<int>(std::clamp<std::int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
  if (platform::Text* label = scoreText.Get()) label->text = "Score: " + std::to_string(score);
  // With 4 points, a hit worth 1 gives 5, and 5 > 4 schedules the win.
  if (score > kGoal - 1) {
    platform::Log::Info("Game Finsihed");
    Invoke("success", kSuccessDelay);
  }
}

void Game_Manager::success() {
  if (UIController* ui = UIController::instance.Get()) ui->LevelComplete();
}

void Game_Manager::Describe(platform::TypeBuilder<Game_Manager>& t) {
  t.Field<&Game_Manager::scoreTextObject>("scoreTextObject")
      .Field<&Game_Manager::score>("score")
      .Field<&Game_Manager::scoreText>("scoreText")
      .Static<&Game_Manager::instance>("instance")
      .Op<&Game_Manager::Collect>("Collect")
      .Op<&Game_Manager::success>("success");
}

}  // namespace game
