#include "platform/input/Input.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace platform {

namespace {

// SDL keycodes are either the character a key types (below 512 for every key SDL names that way) or a
// scancode with bit 30 set; both ranges fold into one table.
constexpr int kScancodeBit = 1 << 30;
constexpr int kRange = 512;
constexpr std::uint8_t kHeld = 1;
constexpr std::uint8_t kPressed = 2;
constexpr std::uint8_t kReleased = 4;

struct State {
  std::array<std::uint8_t, 2 * kRange> keys{};
  std::vector<Pointer> pointers;
  State() { pointers.reserve(Input::kMaxPointers); }
};

State& S() {
  static State state;
  return state;
}

int KeyIndex(int key) {
  if (key >= 0 && key < kRange) return key;
  if (key > 0 && (key & kScancodeBit) != 0) {
    const int scancode = key & ~kScancodeBit;
    if (scancode < kRange) return kRange + scancode;
  }
  return -1;
}

std::uint8_t KeyBits(int key) {
  const int i = KeyIndex(key);
  return i < 0 ? 0 : S().keys[static_cast<std::size_t>(i)];
}

Pointer* Find(int id) {
  for (Pointer& p : S().pointers)
    if (p.id == id) return &p;
  return nullptr;
}

// A broken event must not poison the stick maths downstream.
Vec2 PositionOf(const InputEvent& e, Vec2 fallback) {
  if (!std::isfinite(e.x) || !std::isfinite(e.y)) return fallback;
  return Vec2{e.x, e.y};
}

}  // namespace

void Input::BeginFrame() {
  State& s = S();
  for (std::uint8_t& k : s.keys) k &= kHeld;
  std::erase_if(s.pointers, [](const Pointer& p) { return !p.down; });
  for (Pointer& p : s.pointers) p.began = p.ended = false;
}

void Input::OnEvent(const InputEvent& e) {
  State& s = S();
  switch (e.kind) {
    case InputEvent::Kind::KeyDown: {
      const int i = KeyIndex(e.key);
      if (i < 0) return;
      std::uint8_t& k = s.keys[static_cast<std::size_t>(i)];
      if ((k & kHeld) == 0) k |= kHeld | kPressed;
      return;
    }
    case InputEvent::Kind::KeyUp: {
      const int i = KeyIndex(e.key);
      if (i < 0) return;
      std::uint8_t& k = s.keys[static_cast<std::size_t>(i)];
      // A key held before the window had focus sends only its release: nothing to let go.
      if ((k & kHeld) != 0) k = static_cast<std::uint8_t>((k & ~kHeld) | kReleased);
      return;
    }
    case InputEvent::Kind::PointerDown: {
      const Vec2 at = PositionOf(e, Vec2{0.0f});
      if (Pointer* p = Find(e.pointerId)) {
        if (p->down) return;  // a repeated down changes nothing
        // Lifted and pressed again within one frame: the release stays visible (ended) beside the
        // new press (began, down).
        p->position = p->startPosition = at;
        p->down = p->began = true;
        return;
      }
      if (s.pointers.size() >= static_cast<std::size_t>(kMaxPointers)) return;
      s.pointers.push_back(Pointer{e.pointerId, at, at, true, true, false});
      return;
    }
    case InputEvent::Kind::PointerMove:
      // The mouse moves without its button held too; only pressed pointers are tracked.
      if (Pointer* p = Find(e.pointerId); p && p->down) p->position = PositionOf(e, p->position);
      return;
    case InputEvent::Kind::PointerUp:
      if (Pointer* p = Find(e.pointerId); p && p->down) {
        p->position = PositionOf(e, p->position);
        p->down = false;
        p->ended = true;
      }
      return;
    default:
      return;
  }
}

bool Input::GetKey(int key) { return (KeyBits(key) & kHeld) != 0; }
bool Input::GetKeyDown(int key) { return (KeyBits(key) & kPressed) != 0; }
bool Input::GetKeyUp(int key) { return (KeyBits(key) & kReleased) != 0; }

const std::vector<Pointer>& Input::Pointers() { return S().pointers; }

const Pointer* Input::FindPointer(int id) { return Find(id); }

bool Input::GetMouseButton(int button) {
  if (button != 0) return false;
  const Pointer* p = Find(0);
  return p != nullptr && p->down;
}

void Input::Reset() {
  State& s = S();
  s.keys.fill(0);
  s.pointers.clear();
}

}  // namespace platform
