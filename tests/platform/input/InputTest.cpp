// Keys and pointers as the window feeds them, frame by frame: what is held, and the edges that last
// exactly one frame.
#include <cmath>
#include <limits>
#include <vector>

#include <SDL2/SDL_keycode.h>
#include <gtest/gtest.h>

#include "platform/input/Input.h"

namespace platform {
namespace {

InputEvent Key(InputEvent::Kind kind, int key) {
  InputEvent e;
  e.kind = kind;
  e.key = key;
  return e;
}

InputEvent At(InputEvent::Kind kind, int id, float x, float y) {
  InputEvent e;
  e.kind = kind;
  e.pointerId = id;
  e.x = x;
  e.y = y;
  return e;
}

constexpr auto kDown = InputEvent::Kind::KeyDown;
constexpr auto kUp = InputEvent::Kind::KeyUp;
constexpr auto kPress = InputEvent::Kind::PointerDown;
constexpr auto kMove = InputEvent::Kind::PointerMove;
constexpr auto kLift = InputEvent::Kind::PointerUp;

class InputTest : public ::testing::Test {
 protected:
  void SetUp() override { Input::Reset(); }
  void TearDown() override { Input::Reset(); }
  // One frame of the window's loop.
  static void Frame(const std::vector<InputEvent>& events = {}) {
    Input::BeginFrame();
    for (const InputEvent& e : events) Input::OnEvent(e);
  }
};

struct KeyFrame {
  std::vector<InputEvent> events;
  bool held, down, up;
};

TEST_F(InputTest, KeyEdgesLastOneFrame) {
  const KeyFrame frames[] = {
      {{Key(kDown, SDLK_w)}, true, true, false},
      {{}, true, false, false},
      {{Key(kDown, SDLK_w)}, true, false, false},  // a second down while held is no new press
      {{Key(kUp, SDLK_w)}, false, false, true},
      {{}, false, false, false},
      {{Key(kDown, SDLK_w), Key(kUp, SDLK_w)}, false, true, true},  // tapped within one frame
      {{}, false, false, false},
      {{Key(kUp, SDLK_w)}, false, false, false},  // released without a press seen: nothing to report
  };
  int n = 0;
  for (const KeyFrame& f : frames) {
    Frame(f.events);
    EXPECT_EQ(Input::GetKey(SDLK_w), f.held) << "frame " << n;
    EXPECT_EQ(Input::GetKeyDown(SDLK_w), f.down) << "frame " << n;
    EXPECT_EQ(Input::GetKeyUp(SDLK_w), f.up) << "frame " << n;
    ++n;
  }
}

TEST_F(InputTest, KeysOutsideTheCharacterRangeDoNotAliasCharacterKeys) {
  // SDLK_UP is scancode 82 with bit 30 set; 82 on its own is 'R'.
  Frame({Key(kDown, SDLK_UP), Key(kDown, SDLK_LSHIFT)});
  EXPECT_TRUE(Input::GetKey(SDLK_UP));
  EXPECT_TRUE(Input::GetKey(SDLK_LSHIFT));
  EXPECT_FALSE(Input::GetKey('R'));
  EXPECT_FALSE(Input::GetKey(SDL_SCANCODE_UP));
  // Codes no key has are ignored and read released.
  for (int bad : {-1, 0x7fffffff, (1 << 30) | 4000, 100000}) {
    Frame({Key(kDown, bad)});
    EXPECT_FALSE(Input::GetKey(bad)) << bad;
  }
}

TEST_F(InputTest, APointerBeginsMovesEndsAndLeaves) {
  Frame({At(kPress, 1, 100, 200)});
  ASSERT_EQ(Input::Pointers().size(), 1u);
  Pointer p = Input::Pointers()[0];
  EXPECT_EQ(p.id, 1);
  EXPECT_TRUE(p.down && p.began && !p.ended);
  EXPECT_EQ(p.startPosition, Vec2(100, 200));

  Frame({At(kMove, 1, 150, 260)});
  p = *Input::FindPointer(1);
  EXPECT_TRUE(p.down && !p.began && !p.ended);
  EXPECT_EQ(p.position, Vec2(150, 260));
  EXPECT_EQ(p.startPosition, Vec2(100, 200));

  Frame({At(kLift, 1, 160, 270)});
  p = *Input::FindPointer(1);
  EXPECT_TRUE(!p.down && !p.began && p.ended);
  EXPECT_EQ(p.position, Vec2(160, 270));

  Frame();
  EXPECT_TRUE(Input::Pointers().empty());
}

TEST_F(InputTest, QuickTouchesKeepEveryEdgeVisibleForOneFrame) {
  // Pressed and lifted within one frame.
  Frame({At(kPress, 2, 10, 10), At(kLift, 2, 12, 10)});
  const Pointer* p = Input::FindPointer(2);
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(p->began && p->ended && !p->down);

  // Held, then lifted and pressed again within one frame: the old press ends, a new one begins.
  Frame({At(kPress, 3, 10, 10)});
  Frame({At(kLift, 3, 10, 10), At(kPress, 3, 500, 400)});
  p = Input::FindPointer(3);
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(p->began && p->ended && p->down);
  EXPECT_EQ(p->startPosition, Vec2(500, 400));
  Frame();
  p = Input::FindPointer(3);
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(!p->began && !p->ended && p->down);
  EXPECT_EQ(Input::FindPointer(2), nullptr);
}

TEST_F(InputTest, MouseIsPointerZeroAndHoverIsNotAPointer) {
  Frame({At(kMove, 0, 300, 300)});  // the mouse moving with its button up
  EXPECT_TRUE(Input::Pointers().empty());
  EXPECT_FALSE(Input::GetMouseButton(0));

  Frame({At(kPress, 0, 300, 300)});
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_FALSE(Input::GetMouseButton(1));
  Frame({At(kLift, 0, 300, 300)});
  EXPECT_FALSE(Input::GetMouseButton(0));
}

TEST_F(InputTest, BadPointerEventsAreContained) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  Frame({At(kPress, 1, 40, 50), At(kMove, 1, nan, 7), At(kLift, 5, 1, 1)});  // 5 never went down
  ASSERT_EQ(Input::Pointers().size(), 1u);
  EXPECT_EQ(Input::FindPointer(1)->position, Vec2(40, 50));

  // More fingers than tracked: the extra ones are ignored until a slot frees.
  Input::Reset();
  Input::BeginFrame();
  for (int id = 1; id <= Input::kMaxPointers + 8; ++id) Input::OnEvent(At(kPress, id, 1, 1));
  EXPECT_EQ(Input::Pointers().size(), static_cast<std::size_t>(Input::kMaxPointers));
  EXPECT_EQ(Input::FindPointer(Input::kMaxPointers + 1), nullptr);
}

}  // namespace
}  // namespace platform
