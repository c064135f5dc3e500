#pragma once
namespace platform {

class Button;
class World;

/// The button a tap at (x, y) pixels from the bottom-left would press: the topmost visible image under
/// the point decides (a panel in front blocks what is behind it), and the button is on that image's
/// object or an ancestor. Returns nullptr when the tap lands on no usable button.
Button* ButtonUnderPointer(World& world, float x, float y, float screenWidth, float screenHeight);

}  // namespace platform
