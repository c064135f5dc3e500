#pragma once
namespace platform {
class TypeRegistry;
/// Registers the retained UI's component types: Canvas, RectTransform, Image, Text, Button.
void RegisterUiTypes(TypeRegistry& registry);
}  // namespace platform
