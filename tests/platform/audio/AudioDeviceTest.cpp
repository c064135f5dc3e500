/*
 * Checks the audio device in its two forms. The silent one moves its voices on by the time given
 * to Update, so those tests step the clock by hand and know exactly when a clip ends. The one over
 * SDL_mixer plays in real time, so its tests wait up to a deadline, and they are skipped where no
 * mixer opens. Loading gives a clip id, playing it gives a voice id, and -1 stands for none in
 * both. Warnings go to a shared record, which has to be cleared before they are counted.
 */
#include "platform/audio/AudioDevice.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "AudioTestSupport.h"
#include "platform/log/Log.h"

namespace platform {
namespace {

using testing_audio::ShippedSounds;
using testing_audio::TempDir;
using testing_audio::WarningsMentioning;

constexpr double kFrame = 1.0 / 60.0;

// Sets an environment variable for one test and puts the old value back afterwards.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name(name) {
    // The old value is copied into a string at once, because the pointer from getenv may no longer
    // hold after setenv.
    if (const char* old = std::getenv(name)) previous = old;
    ::setenv(name, value, 1);
  }
  ~ScopedEnv() {
    // A variable that was not set before is removed again; setting it to an empty string would not
    // be the same state.
    if (previous) {
      ::setenv(name, previous->c_str(), 1);
    } else {
      ::unsetenv(name);
    }
  }
  // A copy would put the old value back a second time, perhaps in the middle of another test.
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  // The pointer is kept and not the text, so the name must outlive this object; the tests pass
  // literals.
  const char* name;
  std::optional<std::string> previous;
};

// Gives each test a newly opened silent device on the game's own sounds, with no clip loaded. The
// log is cleared before opening, so a warning from the opening would be seen as well.
class SilentDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::ClearRecorded();
    device = AudioDevice::Open(ShippedSounds(), true);
  }

  std::unique_ptr<AudioDevice> device;
};

TEST_F(SilentDeviceTest, LoadsEveryShippedClipWithAPlausibleLength) {
  struct Expected {
    const char* name;
    float minSeconds;
    float maxSeconds;
  };
  // The ranges are in seconds and loose enough for a sound to be replaced by a similar one, but
  // they catch a length read in the wrong unit or from the wrong place.
  const Expected clips[] = {
      {"foot", 0.25f, 0.4f},        {"breath", 0.8f, 1.3f},      {"climb", 0.45f, 0.8f},
      {"jump", 0.3f, 0.5f},         {"click", 0.02f, 0.15f},     {"shot_rifle", 0.3f, 1.0f},
      {"shot_pistol", 0.2f, 0.8f},  {"shot_heavy", 0.5f, 1.5f},  {"reload", 0.4f, 1.2f},
      {"blast", 1.2f, 2.0f},        {"hit", 0.1f, 0.5f},         {"glass", 0.6f, 1.5f},
      {"music_menu", 16.0f, 20.0f}, {"music_level", 16.0f, 20.0f},
  };
  ASSERT_TRUE(device->IsSilent());
  for (const Expected& expected : clips) {
    const ClipId clip = device->LoadClip(expected.name);
    ASSERT_GE(clip, 0) << expected.name;
    EXPECT_EQ(device->ClipName(clip), expected.name);
    EXPECT_GE(device->ClipLength(clip), expected.minSeconds) << expected.name;
    EXPECT_LE(device->ClipLength(clip), expected.maxSeconds) << expected.name;
    // Loading again gives the same id, so callers may load by name repeatedly without adding
    // clips.
    EXPECT_EQ(device->LoadClip(expected.name), clip) << "cached by name";
  }
  EXPECT_TRUE(Log::Recorded().empty());
}

TEST_F(SilentDeviceTest, OneShotPlaysExactlyUntilItsClipHasElapsed) {
  const struct {
    const char* clip;
    // The steps run from a normal frame to a quarter of a second, so the end must fall right
    // whether or not it lands on a step.
    double step;
  } cases[] = {{"click", kFrame}, {"foot", kFrame}, {"blast", 1.0 / 30.0}, {"shot_rifle", 0.25}};
  for (const auto& c : cases) {
    const ClipId clip = device->LoadClip(c.clip);
    const double length = device->ClipLength(clip);
    const VoiceId voice = device->Play(clip);
    ASSERT_GE(voice, 0);
    EXPECT_TRUE(device->IsPlaying(voice)) << c.clip;
    // t follows the device's clock from outside, and goes on for half a second after the end to
    // see that the voice stays ended.
    for (double t = c.step; t < length + 0.5; t += c.step) {
      device->Update(c.step);
      // Both sums gather rounding errors, so within 10 microseconds of the end the two may
      // disagree without anything being wrong.
      if (std::fabs(t - length) < 1e-5) continue;  // too close to the end to call
      EXPECT_EQ(device->IsPlaying(voice), t < length) << c.clip << " at " << t << " s of " << length;
    }
  }
}

TEST_F(SilentDeviceTest, OddUpdatesNeitherAdvanceNorBreakTheClock) {
  const ClipId clip = device->LoadClip("click");
  const VoiceId voice = device->Play(clip);
  // An infinite step would end the click if it counted, and a NaN would spoil the clock for good.
  // The normal update after the loop shows that the clock still works.
  for (double bad : {-1.0, std::nan(""), std::numeric_limits<double>::infinity(), 0.0}) device->Update(bad);
  EXPECT_TRUE(device->IsPlaying(voice));
  device->Update(device->ClipLength(clip) + 0.01);
  EXPECT_FALSE(device->IsPlaying(voice));
}

TEST_F(SilentDeviceTest, PausedVoicesHoldUntilResumedAndNewOnesWaitWithThem) {
  const ClipId clip = device->LoadClip("click");
  const VoiceId before = device->Play(clip);
  device->SetPaused(true);
  // Pausing is a state and not a count: the single resume below must undo both calls.
  device->SetPaused(true);  // the several events of one trip away
  const VoiceId during = device->Play(clip);
  // Ten seconds are far more than the click's 0.15 s at most, so a voice whose clock ran on during
  // the pause would have ended.
  device->Update(10.0);
  EXPECT_TRUE(device->IsPaused());
  EXPECT_TRUE(device->IsPlaying(before));
  EXPECT_TRUE(device->IsPlaying(during));
  device->SetPaused(false);
  device->Update(device->ClipLength(clip) + 0.01);
  EXPECT_FALSE(device->IsPlaying(before));
  EXPECT_FALSE(device->IsPlaying(during));
}

TEST_F(SilentDeviceTest, LoopKeepsPlayingUntilStopped) {
  const ClipId clip = device->LoadClip("foot");
  const VoiceId loop = device->Play(clip, 0.5f, true);
  const VoiceId oneShot = device->Play(clip);
  // 600 frames are ten seconds. The clip lasts 0.4 s at most, so the loop has to start over some
  // 25 times.
  for (int frame = 0; frame < 600; ++frame) {
    device->Update(kFrame);
    ASSERT_TRUE(device->IsPlaying(loop)) << "frame " << frame;
  }
  EXPECT_FALSE(device->IsPlaying(oneShot));
  device->Stop(loop);
  EXPECT_FALSE(device->IsPlaying(loop));
  // One more update shows that a stopped loop does not start its next round.
  device->Update(kFrame);
  EXPECT_FALSE(device->IsPlaying(loop));
}

TEST_F(SilentDeviceTest, StopEndsOnlyThatVoiceAndIgnoresBadIds) {
  const ClipId clip = device->LoadClip("blast");
  const VoiceId first = device->Play(clip);
  const VoiceId second = device->Play(clip);
  ASSERT_NE(first, second);
  device->Stop(first);
  // Stopping an ended voice again must do nothing, and above all must not reach the second voice.
  device->Stop(first);
  // Small numbers such as 0 and 63 could pass for plain channel numbers. They must not read as
  // playing, or stop anything, while the second voice still sounds.
  for (VoiceId bad : {-1, 0, 63, 1 << 30, std::numeric_limits<VoiceId>::max(), std::numeric_limits<VoiceId>::min()}) {
    device->Stop(bad);
    EXPECT_FALSE(device->IsPlaying(bad)) << bad;
  }
  EXPECT_FALSE(device->IsPlaying(first));
  EXPECT_TRUE(device->IsPlaying(second));
}

TEST_F(SilentDeviceTest, PlayedRecordsEveryClipInOrder) {
  const ClipId foot = device->LoadClip("foot");
  const ClipId rifle = device->LoadClip("shot_rifle");
  const ClipId click = device->LoadClip("click");
  device->SetListener({0, 0, 0}, {0, 0, -1});
  device->Play(foot, 1, true);
  EXPECT_GE(device->PlayAtPoint(rifle, {10, 0, 0}), 0);
  // Distance affects how loud a sound is and not whether it is played, so a caller gets a voice id
  // here too.
  EXPECT_GE(device->PlayAtPoint(rifle, {500, 0, 0}), 0) << "too far to hear still plays";
  device->Play(click);
  // Playing no clip leaves no entry: six calls are made and four names are recorded.
  device->Play(-1);
  device->PlayAtPoint(-1, {0, 0, 0});
  EXPECT_EQ(device->Played(), (std::vector<std::string>{"foot", "shot_rifle", "shot_rifle", "click"}));
  device->ClearPlayed();
  EXPECT_TRUE(device->Played().empty());
}

TEST_F(SilentDeviceTest, MissingClipGivesNoneWithOneWarningAndNoneIsHarmless) {
  EXPECT_EQ(device->LoadClip("no_such_clip"), -1);
  // The failure is remembered by name, so a sound asked for on each frame gives one warning and
  // not a stream of them.
  EXPECT_EQ(device->LoadClip("no_such_clip"), -1);
  EXPECT_EQ(WarningsMentioning("no_such_clip"), 1);

  // No clip has been loaded with success in this test, so even 0 is not a valid id here.
  for (ClipId bad : {-1, 0, 999, std::numeric_limits<ClipId>::min()}) {
    EXPECT_EQ(device->Play(bad), -1) << bad;
    EXPECT_EQ(device->PlayAtPoint(bad, {1, 2, 3}), -1) << bad;
    EXPECT_EQ(device->ClipLength(bad), 0.0f) << bad;
    EXPECT_EQ(device->ClipName(bad), "") << bad;
  }
  EXPECT_TRUE(device->Played().empty());
}

TEST_F(SilentDeviceTest, NamesThatLeaveTheSoundsFolderAreRefused) {
  // The length is given for the last name because a plain C string would end at the zero byte and
  // be read as "fo". The others try an empty name, a parent folder, an absolute path and a
  // backslash.
  const std::string names[] = {"", "../sounds/foot", "/etc/passwd", "sub\\foot", std::string("fo\0ot", 5)};
  for (const std::string& name : names) EXPECT_EQ(device->LoadClip(name), -1) << name;
}

TEST_F(SilentDeviceTest, AnEndedVoiceNeverReadsAsPlayingWhenItsChannelIsReused) {
  const ClipId click = device->LoadClip("click");
  const VoiceId old = device->Play(click);
  // One second is well past the click's end, so its channel is free again.
  device->Update(1.0);
  ASSERT_FALSE(device->IsPlaying(old));
  std::vector<VoiceId> later;
  // Twice as many plays as there are channels bring the old voice's channel back into use. A voice
  // id therefore has to tell one use of a channel from the next.
  for (int i = 0; i < 2 * AudioDevice::kChannels; ++i) later.push_back(device->Play(click));
  EXPECT_FALSE(device->IsPlaying(old));
  for (VoiceId voice : later) EXPECT_NE(voice, old);
}

TEST_F(SilentDeviceTest, WhenEveryChannelIsBusyTheOldestOneShotMakesRoom) {
  const ClipId foot = device->LoadClip("foot");
  const ClipId blast = device->LoadClip("blast");
  std::vector<VoiceId> loops;
  loops.push_back(device->Play(foot, 1, true));
  const VoiceId oneShot = device->Play(blast);
  // Starts at 2 because the first loop and the one-shot hold two channels; after this every
  // channel is taken.
  for (int i = 2; i < AudioDevice::kChannels; ++i) loops.push_back(device->Play(foot, 1, true));

  // The first loop is older than the one-shot, so going by age alone would end the wrong voice
  // here.
  const VoiceId extra = device->Play(blast);
  EXPECT_TRUE(device->IsPlaying(extra));
  EXPECT_FALSE(device->IsPlaying(oneShot)) << "the one-shot gives way before any loop";
  for (VoiceId loop : loops) EXPECT_TRUE(device->IsPlaying(loop));

  // With nothing but loops left, the oldest loop gives way.
  device->Stop(extra);
  // This loop fills the channel that was just freed, so the next one finds nothing but loops and
  // must end the first of them.
  device->Play(foot, 1, true);
  const VoiceId last = device->Play(foot, 1, true);
  EXPECT_TRUE(device->IsPlaying(last));
  EXPECT_FALSE(device->IsPlaying(loops.front()));
  EXPECT_TRUE(device->IsPlaying(loops.back()));
}

TEST(AudioDeviceFilesTest, ReadsOggClipsAndRejectsBrokenOnesWithAWarning) {
  TempDir dir("files");
  // A minimal Vorbis stream header and a last page two seconds in.
  std::vector<unsigned char> ogg;
  // Writes one Ogg page: the mark, a version byte, the page type, the 64-bit position with its low
  // half first, three 32-bit fields, and a table with a single entry for the packet's length. That
  // entry is one byte and 255 would mean that the packet goes on, so packets must stay below 255
  // bytes.
  auto page = [&](std::uint64_t granule, std::uint8_t type, const std::vector<unsigned char>& packet) {
    testing_audio::AppendText(ogg, "OggS");
    ogg.push_back(0);
    ogg.push_back(type);
    testing_audio::Append32(ogg, static_cast<std::uint32_t>(granule));
    testing_audio::Append32(ogg, static_cast<std::uint32_t>(granule >> 32));
    testing_audio::Append32(ogg, 7);  // stream serial
    // The page number and the checksum are left at 0, so this stream loads just as long as the
    // reader of the headers does not verify them.
    testing_audio::Append32(ogg, 0);
    testing_audio::Append32(ogg, 0);
    ogg.push_back(1);
    ogg.push_back(static_cast<unsigned char>(packet.size()));
    ogg.insert(ogg.end(), packet.begin(), packet.end());
  };
  // A Vorbis identification header: packet type 1, the name, a four-byte version of 0 and one
  // channel. The sample rate is added next, and the zeros after it fill the header to its 30
  // bytes.
  std::vector<unsigned char> ident = {1, 'v', 'o', 'r', 'b', 'i', 's', 0, 0, 0, 0, 1};
  testing_audio::Append32(ident, 22050);
  ident.resize(30, 0);
  page(0, 2, ident);
  // The last page's position counts samples: 44100 at 22050 a second are 2.0 s, the length
  // expected below. Types 2 and 4 mark the first and the last page.
  page(44100, 4, std::vector<unsigned char>(40, 0));
  testing_audio::WriteBytes(dir.path / "march.ogg", ogg);
  // It has the right marks for a WAV file but no format or data after them, so there is nothing to
  // take a length from.
  testing_audio::WriteBytes(dir.path / "broken.wav", {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'});

  Log::ClearRecorded();
  std::unique_ptr<AudioDevice> device = AudioDevice::Open(dir.path.string(), true);
  const ClipId march = device->LoadClip("march");
  ASSERT_GE(march, 0);
  EXPECT_NEAR(device->ClipLength(march), 2.0f, 1e-6f);
  EXPECT_EQ(device->LoadClip("broken"), -1);
  EXPECT_EQ(WarningsMentioning("broken.wav"), 1);
}

TEST(AudioDeviceFallbackTest, WithoutASoundDriverTheGameGoesOnSilently) {
  // SDL takes its driver's name from this variable, and no driver has this one, so opening the
  // sound fails on any machine. It is declared before the device, so the old value comes back
  // after the device has closed.
  ScopedEnv driver("SDL_AUDIODRIVER", "army_no_such_driver");
  Log::ClearRecorded();
  std::unique_ptr<AudioDevice> device = AudioDevice::Open(ShippedSounds(), false);
  EXPECT_TRUE(device->IsSilent());
  EXPECT_EQ(WarningsMentioning("playing silently"), 1);
  const ClipId click = device->LoadClip("click");
  const VoiceId voice = device->Play(click);
  EXPECT_TRUE(device->IsPlaying(voice));
  // The fallback keeps time as the silent device does, so voices still end and code that waits for
  // a sound goes on.
  device->Update(1.0);
  EXPECT_FALSE(device->IsPlaying(voice));
}

TEST(AudioDeviceMixerTest, APausedMixerHoldsItsVoicesInRealTime) {
  // SDL's dummy driver accepts sound without any hardware, so the real mixer can run on a machine
  // without a sound card.
  ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
  std::unique_ptr<AudioDevice> device = AudioDevice::Open(ShippedSounds(), false);
  if (device->IsSilent()) GTEST_SKIP() << "no mixer on this machine";
  const ClipId click = device->LoadClip("click");
  // SDL_mixer stamps a pause with SDL's millisecond clock, and a stamp of 0 reads as not paused.
  std::this_thread::sleep_for(std::chrono::milliseconds(5));
  const VoiceId held = device->Play(click);
  device->SetPaused(true);
  const VoiceId waiting = device->Play(click);
  // Well past the click's length in real time: paused channels do not play on.
  const auto pausedUntil = std::chrono::steady_clock::now() + std::chrono::duration<double>(device->ClipLength(click) + 0.3);
  // The device is updated all the while, as the game would do it, so neither the mixer nor the
  // device's own update may end the held voices.
  while (std::chrono::steady_clock::now() < pausedUntil) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    device->Update(0.01);
  }
  EXPECT_TRUE(device->IsPlaying(held));
  EXPECT_TRUE(device->IsPlaying(waiting));
  device->SetPaused(false);
  // The deadline keeps a voice that never ends from hanging the test; the checks after the loop
  // then report it.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  while ((device->IsPlaying(held) || device->IsPlaying(waiting)) && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    device->Update(0.01);
  }
  EXPECT_FALSE(device->IsPlaying(held));
  EXPECT_FALSE(device->IsPlaying(waiting));
}

TEST(AudioDeviceMixerTest, DummyDriverOpensAndReportsWhatPlays) {
  ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
  Log::ClearRecorded();
  std::unique_ptr<AudioDevice> device = AudioDevice::Open(ShippedSounds(), false);
  if (device->IsSilent()) GTEST_SKIP() << "no mixer on this machine";

  // Every shipped clip decodes in the mixer, as long as the silent device reads it from the headers.
  std::unique_ptr<AudioDevice> silentTwin = AudioDevice::Open(ShippedSounds(), true);
  for (const std::string& name : testing_audio::ShippedClipNames()) {
    const ClipId clip = device->LoadClip(name);
    ASSERT_GE(clip, 0) << name;
    // One length comes from the decoded sound and the other from the file's headers; 2 ms are
    // allowed between them.
    EXPECT_NEAR(device->ClipLength(clip), silentTwin->ClipLength(silentTwin->LoadClip(name)), 0.002f) << name;
  }
  const ClipId click = device->LoadClip("click");
  const ClipId foot = device->LoadClip("foot");
  const ClipId rifle = device->LoadClip("shot_rifle");

  const VoiceId loop = device->Play(foot, 0.8f, true);
  device->SetListener({0, 1.7f, 0}, {0, 0, -1});
  const VoiceId shot = device->PlayAtPoint(rifle, {5, 0, -5}, 0.7f);
  const VoiceId tick = device->Play(click);
  EXPECT_TRUE(device->IsPlaying(loop));
  EXPECT_TRUE(device->IsPlaying(shot));
  EXPECT_TRUE(device->IsPlaying(tick));
  // The listener turns and the volumes change while sounds are playing, so voices already placed
  // go through these calls too.
  device->SetListener({3, 1.7f, 0}, {1, 0, 0});
  device->SetMasterVolume(0.5f);
  device->SetMusicVolume(0.2f);

  device->Stop(loop);
  EXPECT_FALSE(device->IsPlaying(loop));

  // The mixer plays in real time; the click is well under a second long.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  // The mixer ends the voice on its own time, whatever Update is given, so the test sleeps between
  // looks and gives up after three seconds.
  while (device->IsPlaying(tick) && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    device->Update(0.01);
  }
  EXPECT_FALSE(device->IsPlaying(tick));
  // Reusing the channels never revives the ended voice.
  for (int i = 0; i < 2 * AudioDevice::kChannels; ++i) device->Play(click, 0.1f);
  EXPECT_FALSE(device->IsPlaying(tick));
  // The first three entries are the order of the Play calls above; the many clicks that followed
  // come after them.
  EXPECT_EQ(device->Played().front(), "foot");
  EXPECT_EQ(device->Played()[1], "shot_rifle");
  EXPECT_EQ(device->Played()[2], "click");

  // SDL_mixer has one output: a second sounding device is refused and plays silently.
  std::unique_ptr<AudioDevice> second = AudioDevice::Open(ShippedSounds(), false);
  // The first device is still open here, which is what makes the second one fall back. The log was
  // cleared at the start, so exactly one warning belongs to this.
  EXPECT_TRUE(second->IsSilent());
  EXPECT_EQ(WarningsMentioning("already open"), 1);
}

}  // namespace
}  // namespace platform
