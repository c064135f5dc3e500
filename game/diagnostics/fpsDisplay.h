#pragma once
#include <string>

#include "platform/core/TypeRegistry.h"

namespace game {

/// A smoothed frame time and frame rate drawn in the top-left corner.
class fpsDisplay : public platform::Component {
 public:
  float deltaTime = 0.0f;
  /// The player's choice (GameSettings): false draws nothing. Shown unless the settings say otherwise.
  static bool shown;

  void Update();
  void OnGUI();
  /// "16.7 ms (60 fps)" for a smoothed frame time of 1/60 s.
  static std::string Format(float deltaTime);
  /// The same text into a buffer; returns its length.
  static std::size_t FormatInto(char* out, std::size_t size, float deltaTime);
  static void Describe(platform::TypeBuilder<fpsDisplay>& t);
};

}  // namespace game
