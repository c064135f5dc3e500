#pragma once
namespace platform {
class TypeRegistry;
}

namespace game {
/// Registers the course's moving hazards (spikes, pendulum, fans, poles, bottles, boxes, blades).
void RegisterHazardTypes(platform::TypeRegistry& registry);
}  // namespace game
