#pragma once
#include "platform/core/TypeRegistry.h"

namespace game {

/// On an object that can hit the course's glass targets: each contact with an object tagged
/// "BreakableGlass" adds `value` points to the score keeper.
class Count_Score : public platform::Component {
 public:
  int value = 0;  // points per hit

  void OnCollisionEnter(const platform::Collision& collision);

  static void Describe(platform::TypeBuilder<Count_Score>& t);
};

}  // namespace game
