// The game's runtime: what it sets up, what it clears, where its data lives by default, and a content
// folder that lacks a listed file.
#include "game/runtime/GameRuntime.h"

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/runtime/DataFolder.h"
#include "platform/ads/AdNetworks.h"
#include "platform/audio/AudioSource.h"
#include "platform/kits/CharacterHealth.h"
#include "platform/kits/PlayerInput.h"
#include "platform/kits/PointerLock.h"
#include "platform/store/PlayerPrefs.h"

namespace fs = std::filesystem;
using ::testing::HasSubstr;

namespace {

// The folder is chosen in three steps: an absolute XDG path, then the home folder, then a folder
// beside the program's working directory. An empty variable counts the same as one that is not
// set.
TEST(DataFolder, TheDesktopKeepsTheXdgFolderSoExistingProgressIsFound) {
  struct Case {
    const char* xdg;
    const char* home;
    const char* expected;
  };
  const Case cases[] = {
      {"/data/xdg", "/home/p", "/data/xdg/army-training"},
      {nullptr, "/home/p", "/home/p/.local/share/army-training"},
      {"", "/home/p", "/home/p/.local/share/army-training"},
      {"relative/xdg", "/home/p", "/home/p/.local/share/army-training"},  // not absolute: ignored
      {nullptr, nullptr, "./army-training-data"},
      {nullptr, "", "./army-training-data"},
  };
  // The null case is replaced by a word because streaming a null C string is not allowed.
  for (const Case& c : cases) EXPECT_EQ(game::DesktopDataDir(c.xdg, c.home), c.expected) << (c.xdg ? c.xdg : "(unset)");
}

game::RuntimeOptions InMemory() {
  game::RuntimeOptions o;
  o.memoryStore = true;
  o.headless = true;
  return o;
}

// The services are reached through process-wide statics, so the inner block ends the runtime
// before they are looked at again. One left set would point into a destroyed runtime and reach the
// next test.
TEST(GameRuntime, StartSetsEveryServiceAndTheEndClearsThemAll) {
  {
    game::GameRuntime runtime(InMemory());
    std::vector<std::string> errors;
    ASSERT_TRUE(runtime.Start(errors)) << (errors.empty() ? "" : errors[0]);
    EXPECT_EQ(platform::PlayerPrefs::Store(), &runtime.store());
    EXPECT_NE(runtime.memoryStore(), nullptr);
    EXPECT_EQ(platform::ads::AdNetworks::Primary(), &runtime.primaryAds());
    EXPECT_EQ(platform::Audio::Device(), runtime.audioDevice());
    EXPECT_EQ(platform::World::Current(), &runtime.world());
    EXPECT_NE(platform::CharacterHealth::deathHook, nullptr);
    EXPECT_NE(platform::PlayerInput::startHook, nullptr);
    EXPECT_NE(platform::PointerLock::allowHook, nullptr);
    // No content folder was given in the options, so this is the default, inside the source tree.
    EXPECT_EQ(runtime.contentRoot(), ARMY_SOURCE_DIR "/content");
    // A frame runs first, so the clearing is checked after use and not just after Start.
    runtime.Frame(1.0 / 60);
  }
  EXPECT_EQ(platform::PlayerPrefs::Store(), nullptr);
  EXPECT_EQ(platform::ads::AdNetworks::Primary(), nullptr);
  EXPECT_EQ(platform::Audio::Device(), nullptr);
  EXPECT_EQ(platform::World::Current(), nullptr);
  EXPECT_EQ(platform::CharacterHealth::deathHook, nullptr);
  EXPECT_EQ(platform::PlayerInput::startHook, nullptr);
  EXPECT_EQ(platform::PointerLock::allowHook, nullptr);
}

TEST(GameRuntime, AContentFolderMissingAListedFileStopsStartNamingIt) {
  // mkdtemp replaces the six X's in place, so this has to be a writable array and not a pointer to
  // a literal.
  char pattern[] = "/tmp/army-runtime-XXXXXX";
  const fs::path dir = mkdtemp(pattern);
  // The whole folder is copied and then loses one file, so that file is the one thing Start can
  // complain about.
  fs::copy(ARMY_SOURCE_DIR "/content", dir / "content", fs::copy_options::recursive);
  fs::remove(dir / "content" / "sounds" / "click.wav");
  game::RuntimeOptions o = InMemory();
  o.contentDir = (dir / "content").string();
  // Declared outside the block because the messages are read after the runtime is gone.
  std::vector<std::string> errors;
  {
    game::GameRuntime runtime(o);
    EXPECT_FALSE(runtime.Start(errors));
  }
  // The copy goes before the checks, since a failing ASSERT would return and leave it behind.
  fs::remove_all(dir);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_THAT(errors[0], HasSubstr("content/sounds/click.wav: a listed content file is missing"));
  // A start that failed must leave nothing registered either, once its runtime has ended.
  EXPECT_EQ(platform::PlayerPrefs::Store(), nullptr);
}

}  // namespace
