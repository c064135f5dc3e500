// Counts heap allocations around the audio calls the game makes every frame; they must make none.

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "AllocationCounter.h"
#include "AudioTestSupport.h"
#include "platform/audio/AudioDevice.h"


namespace platform {
namespace {

TEST(AudioDeviceAllocationTest, SteadyFramesAllocateNothing) {
  std::unique_ptr<AudioDevice> device = AudioDevice::Open(testing_audio::ShippedSounds(), true);
  const ClipId foot = device->LoadClip("foot");
  const ClipId rifle = device->LoadClip("shot_rifle");
  const ClipId music = device->LoadClip("music_level");
  ASSERT_GE(foot, 0);
  ASSERT_GE(rifle, 0);
  ASSERT_GE(music, 0);
  device->Play(music, 0.6f, true);

  // Counting starts only after the clips are loaded and the music is running, so the cost of
  // setting up is left out.
  const testing_support::AllocationScope allocations;
  VoiceId steps = -1;
  int playing = 0;
  for (int frame = 0; frame < 1200; ++frame) {
    device->SetListener({frame * 0.05f, 1.7f, 0}, {1, 0, 0});
    // Each second starts a looping step sound and stops it half a second later, giving 20 starts
    // in 1200 frames.
    if (frame % 60 == 0) steps = device->Play(foot, 0.8f, true);
    if (frame % 60 == 30) device->Stop(steps);
    if (frame % 7 == 0) device->PlayAtPoint(rifle, {20, 0, frame % 13 * 1.0f}, 0.9f);
    if (device->IsPlaying(steps)) ++playing;
    device->Update(1.0 / 60.0);
  }
  EXPECT_EQ(allocations.Count(), 0u);
  EXPECT_GT(playing, 0);
  // One music start, 20 step loops and 172 rifle shots make 193 recorded plays, so the record
  // itself has to grow without allocating.
  EXPECT_GT(device->Played().size(), 150u);
}

}  // namespace
}  // namespace platform
