// The game in a real window (under Xvfb when it is installed, else the offscreen video driver):
// screenshots of the start-up scene, the main menu and the selection screen are not blank, and the
// main menu's play control is drawn where the UI lays it out.
#include <stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <unistd.h>

#include <gtest/gtest.h>

#include "game/runtime/GameRuntime.h"
#include "platform/core/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"

namespace fs = std::filesystem;

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

bool HaveXvfb() { return std::system("command -v xvfb-run > /dev/null 2>&1") == 0; }

int Screenshot(int scene, const fs::path& png, const fs::path& data) {
  const std::string game = std::string(ARMY_GAME_BINARY) + " --screenshot " + png.string() + " --at 1.5 --scene " +
                           std::to_string(scene) + " --screen " + std::to_string(kWidth) + "x" + std::to_string(kHeight) +
                           " --data-dir " + data.string() + " > " + (data / "window.log").string() + " 2>&1";
  const std::string cmd = HaveXvfb() ? "xvfb-run -a -s '-screen 0 1280x720x24' " + game
                                     : "SDL_VIDEODRIVER=offscreen " + game;
  return std::system(cmd.c_str());
}

struct Image {
  int w = 0, h = 0;
  unsigned char* px = nullptr;
  ~Image() { stbi_image_free(px); }
  const unsigned char* At(int x, int yFromTop) const { return px + (static_cast<std::size_t>(yFromTop) * w + x) * 4; }
};

}  // namespace

TEST(WindowSmoke, ScenesDrawAndThePlayControlIsWhereTheUiSays) {
  const fs::path dir = fs::temp_directory_path() / ("army-window-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  for (int scene = 0; scene <= 2; ++scene) {
    SCOPED_TRACE("scene " + std::to_string(scene));
    const fs::path png = dir / ("scene" + std::to_string(scene) + ".png");
    ASSERT_EQ(Screenshot(scene, png, dir), 0) << "see " << (dir / "window.log");
    Image img;
    int channels = 0;
    img.px = stbi_load(png.string().c_str(), &img.w, &img.h, &channels, 4);
    ASSERT_NE(img.px, nullptr);
    EXPECT_EQ(img.w, kWidth);
    EXPECT_EQ(img.h, kHeight);
    // Not blank: many different colours across a coarse grid.
    std::set<int> colours;
    for (int y = 0; y < img.h; y += 8)
      for (int x = 0; x < img.w; x += 8) {
        const unsigned char* p = img.At(x, y);
        colours.insert((p[0] >> 3) << 10 | (p[1] >> 3) << 5 | (p[2] >> 3));
      }
    EXPECT_GT(colours.size(), 8u);

    if (scene == 1) {
      // Where the main menu lays out its play control on this screen.
      game::RuntimeOptions options;
      options.headless = true;
      options.dataDir = (dir / "layout").string();
      options.screenWidth = kWidth;
      options.screenHeight = kHeight;
      options.startScene = 1;
      game::GameRuntime session(options);
      std::vector<std::string> errors;
      ASSERT_TRUE(session.Start(errors));
      session.Frame(1.0 / 60);
      std::vector<platform::Component*> buttons;
      session.world().FindObjectsOfType(platform::TypeOf<platform::Button>(), buttons);
      const platform::Button* play = nullptr;
      for (auto* c : buttons)
        if (static_cast<platform::Button*>(c)->Binds("PlayButton", nullptr)) play = static_cast<platform::Button*>(c);
      ASSERT_NE(play, nullptr);
      const auto rect = play->gameObject().GetComponent<platform::RectTransform>()->ScreenRectOn(kWidth, kHeight);
      const platform::Vec2 c = rect.Center();
      // The PNG's rows run top-down; the UI's y runs up from the bottom. Sample beside the label.
      const unsigned char* p = img.At(static_cast<int>(rect.x + rect.width * 0.1f), kHeight - 1 - static_cast<int>(c.y));
      EXPECT_NEAR(p[0], 0.85 * 255, 25);  // the play control's orange
      EXPECT_NEAR(p[1], 0.55 * 255, 25);
      EXPECT_NEAR(p[2], 0.10 * 255, 25);
    }
  }
  std::error_code ec;
  fs::remove_all(dir, ec);
}
