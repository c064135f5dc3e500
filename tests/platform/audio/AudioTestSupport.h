#pragma once

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/log/Log.h"

namespace testing_audio {

// The clips the game ships, as written by make_sounds.
inline std::string ShippedSounds() { return ARMY_SOURCE_DIR "/content/sounds"; }

// Every clip make_sounds writes.
inline const std::vector<std::string>& ShippedClipNames() {
  static const std::vector<std::string> names = {"foot",        "breath",     "climb",      "jump",  "click",
                                                 "shot_rifle",  "shot_pistol", "shot_heavy", "reload", "blast",
                                                 "hit",         "glass",      "music_menu", "music_level"};
  return names;
}

// A fresh folder under the system's temporary folder, removed again with the fixture.
class TempDir {
 public:
  explicit TempDir(std::string_view name)
      : path(std::filesystem::temp_directory_path() /
             ("army_audio_" + std::string(name) + "_" + std::to_string(::getpid()))) {
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  std::filesystem::path path;
};

inline void WriteBytes(const std::filesystem::path& file, const std::vector<unsigned char>& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline void Append16(std::vector<unsigned char>& out, std::uint32_t v) {
  out.push_back(static_cast<unsigned char>(v & 0xFF));
  out.push_back(static_cast<unsigned char>((v >> 8) & 0xFF));
}

inline void Append32(std::vector<unsigned char>& out, std::uint32_t v) {
  Append16(out, v & 0xFFFF);
  Append16(out, v >> 16);
}

inline void AppendText(std::vector<unsigned char>& out, std::string_view text) {
  out.insert(out.end(), text.begin(), text.end());
}

// A silent 16-bit PCM WAV of `frames` frames; `declaredData` overrides the size written in the data
// block's header (to make a file that claims more than it holds).
inline std::vector<unsigned char> PcmWav(std::uint32_t frames, std::uint32_t rate, std::uint16_t channels,
                                         std::int64_t declaredData = -1) {
  const std::uint32_t blockAlign = 2u * channels;
  const std::uint32_t dataBytes = frames * blockAlign;
  std::vector<unsigned char> out;
  AppendText(out, "RIFF");
  Append32(out, 36 + dataBytes);
  AppendText(out, "WAVEfmt ");
  Append32(out, 16);
  Append16(out, 1);
  Append16(out, channels);
  Append32(out, rate);
  Append32(out, rate * blockAlign);
  Append16(out, blockAlign);
  Append16(out, 16);
  AppendText(out, "data");
  Append32(out, declaredData >= 0 ? static_cast<std::uint32_t>(declaredData) : dataBytes);
  out.resize(out.size() + dataBytes, 0);
  return out;
}

// How many warnings recorded since the last ClearRecorded mention `text`.
inline int WarningsMentioning(std::string_view text) {
  int count = 0;
  for (const platform::LogEntry& entry : platform::Log::Recorded()) {
    if (entry.level == platform::LogLevel::Warning && entry.text.find(text) != std::string::npos) ++count;
  }
  return count;
}

}  // namespace testing_audio
