#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace platform {

// What a sound file's headers say about it, read without decoding its samples.
struct ClipInfo {
  double seconds = 0;   // playing length
  int sampleRate = 0;   // frames per second
  int channels = 0;     // 1 mono, 2 stereo, ...
};

// Reads the length of a WAV (PCM, float, A-law or mu-law) or an Ogg Vorbis/Opus file from its headers.
// Returns nullopt and sets `error` to a short reason when the file is missing, unreadable or malformed.
std::optional<ClipInfo> ReadClipInfo(const std::filesystem::path& path, std::string& error);

}  // namespace platform
