#pragma once
#include "platform/core/TypeRegistry.h"
#include "platform/ui/Text.h"

namespace game {

/// The score goal of a course: hits on glass targets add points, shown as "Score: N"; from 5 points on
/// every hit wins the level 2 s of game time later. One keeper per scene: a later one removes its object.
class Game_Manager : public platform::Component {
 public:
  static constexpr int kGoal = 5;               // points that win the level
  static constexpr float kSuccessDelay = 2.0f;  // game seconds from the goal to the win

  static platform::Ref<Game_Manager> instance;  // the registered keeper; none once its object is gone

  platform::ObjectRef scoreTextObject;     // the object whose label shows the score
  int score = 0;                           // points this level
  platform::Ref<platform::Text> scoreText;  // the label of scoreTextObject, taken at creation

  void Awake();
  /// Adds `passedvalue` points, shows the score and, at the goal or beyond, schedules success().
  void Collect(int passedvalue);
  /// Wins the level.
  void success();

  static void Describe(platform::TypeBuilder<Game_Manager>& t);
  static void ResetStatics() { instance = {}; }
};

}  // namespace game
