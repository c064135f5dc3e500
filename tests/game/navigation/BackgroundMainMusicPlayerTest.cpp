// The music object: the first one survives scene loads, later copies remove themselves unheard.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/GameTestWorld.h"
#include "game/navigation/BackgroundMainMusicPlayer.h"

namespace {

using game::BackgroundMainMusicPlayer;
using testing_support::GameTestWorld;

// A menu scene holding the music object, its source set to play on its own.
std::string Menu(const std::string& musicId) {
  return R"({"objects": [{"id": ")" + musicId + R"(", "tag": "Music", "components": [
    {"type": "BackgroundMainMusicPlayer"},
    {"type": "AudioSource", "clip": "music_menu", "loop": true, "playOnAwake": true}]}]})";
}

std::vector<std::string> Played(GameTestWorld& w) { return w.audio()->Played(); }

TEST(BackgroundMainMusicPlayer, TheFirstSurvivesASceneLoadAndTheCopyRemovesItself) {
  GameTestWorld w;
  w.OpenSilentAudio();
  w.Load(Menu("music"));
  platform::GameObject* music = w.Find("music");
  ASSERT_NE(music, nullptr);
  EXPECT_EQ(BackgroundMainMusicPlayer::instance.Get(), music->GetComponent<BackgroundMainMusicPlayer>());
  EXPECT_EQ(music->Scene(), platform::GameObject::kPersistentScene);
  w.Frames(2);
  EXPECT_EQ(Played(w), std::vector<std::string>{"music_menu"});

  // Back to the menu: a new copy of its scene comes with a second music object.
  w.Load(Menu("copy"));
  EXPECT_TRUE(w.Find("copy")->IsBeingDestroyed());
  w.Frames(1);
  EXPECT_EQ(w.Find("copy"), nullptr);
  ASSERT_EQ(w.Find("music"), music);
  EXPECT_EQ(w.world().CountWithTag("Music"), 1u);
  EXPECT_EQ(BackgroundMainMusicPlayer::instance.Get(), music->GetComponent<BackgroundMainMusicPlayer>());
  // The music goes on from where it was, never started twice.
  EXPECT_TRUE(music->GetComponent<platform::AudioSource>()->IsPlaying());
  EXPECT_EQ(Played(w), std::vector<std::string>{"music_menu"});
}

// The music object lists its player before its source, so the copy is marked for removal before
// its source wakes.
TEST(BackgroundMainMusicPlayer, ACopysOwnSourceDoesNotPlay) {
  GameTestWorld w;
  w.OpenSilentAudio();
  w.Load(Menu("music"));
  w.Frames(1);
  w.audio()->ClearPlayed();
  w.Load(Menu("copy"));
  EXPECT_FALSE(w.Get<platform::AudioSource>("copy")->IsPlaying());
  w.Frames(3);
  EXPECT_TRUE(Played(w).empty());
  EXPECT_EQ(w.world().CountWithTag("Music"), 1u);
}

TEST(BackgroundMainMusicPlayer, ADestroyedMusicObjectLetsTheNextOneStay) {
  GameTestWorld w;
  w.Load(Menu("music"));
  platform::Destroy(w.Find("music"));
  w.Frames(1);
  EXPECT_EQ(BackgroundMainMusicPlayer::instance.Get(), nullptr);
  w.Load(Menu("next"));
  w.Frames(1);
  ASSERT_NE(w.Find("next"), nullptr);
  EXPECT_EQ(w.Find("next")->Scene(), platform::GameObject::kPersistentScene);
}

}  // namespace
