#pragma once
// A test world for the course's hazards: the game's and the hazards' types registered, scenes of a
// few objects, and frames at a chosen frame rate and time scale.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "TestWorld.h"
#include "game/GameTypes.h"
#include "game/hazards/HazardTypes.h"
#include "platform/core/Time.h"
#include "platform/math/MathUtil.h"

namespace testing_support {

namespace detail {
struct HazardTypesReady {
  HazardTypesReady() {
    game::RegisterGameTypes(platform::TypeRegistry::Global());
    game::RegisterHazardTypes(platform::TypeRegistry::Global());
  }
};
}  // namespace detail

class HazardTestWorld : private detail::HazardTypesReady, public TestWorld {
 public:
  /// Loads a scene of the given objects (a JSON array's contents) and returns the one named `name`.
  platform::GameObject& LoadObjects(const std::string& objects, const std::string& name) {
    Load(R"({"objects": [)" + objects + "]}");
    platform::GameObject* o = Find(name);
    if (o == nullptr) ADD_FAILURE() << "no object " << name;
    return *o;
  }
  /// Runs `seconds` of real time in frames of 1/fps at the given time scale.
  void Run(double seconds, double fps, float timeScale = 1.0f) {
    platform::Time::SetTimeScale(timeScale);
    Frames(static_cast<int>(std::lround(seconds * fps)), 1.0 / fps);
  }
};

/// Degrees between two rotations, exact near zero (the sign of a quaternion does not matter).
inline double DegreesApart(platform::Quat a, platform::Quat b) {
  const platform::Quat d = glm::conjugate(glm::normalize(a)) * glm::normalize(b);
  const double vec = std::sqrt(double(d.x) * d.x + double(d.y) * d.y + double(d.z) * d.z);
  return 2.0 * std::atan2(vec, std::abs(double(d.w))) * 180.0 / 3.14159265358979323846;
}

}  // namespace testing_support
