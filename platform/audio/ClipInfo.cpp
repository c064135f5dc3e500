/*
 * Works out how long a WAV or Ogg sound plays, with its rate and channel count, from header fields
 * alone. ReadClipInfo loads the whole file into memory and picks a parser by the first bytes.
 * ReadWav divides the size of the sample data by the frame size; ReadOgg takes the rate from the
 * first page and the length from the last. Both fetch bytes by absolute offset through ReadAt, and
 * a failure comes back as nullopt with a reason in error.
 */
#include "platform/audio/ClipInfo.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <sstream>
#include <system_error>
#include <vector>

#include "platform/core/ContentFiles.h"

namespace platform {
namespace {

constexpr std::uint64_t kOggTailBytes = 65536;  // an Ogg page is at most 65307 bytes
constexpr int kMaxChannels = 8;
constexpr std::uint32_t kMaxSampleRate = 384000;

// Builds the value from little-endian bytes, so neither the host's byte order nor the pointer's
// alignment matters: 0x44 0xAC gives 0xAC44, which is 44100.
std::uint16_t Read16(const unsigned char* p) {
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

std::uint32_t Read32(const unsigned char* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

std::int64_t Read64(const unsigned char* p) {
  std::uint64_t value = 0;
  for (int i = 7; i >= 0; --i) value = (value << 8) | p[i];
  return static_cast<std::int64_t>(value);
}

bool ReadAt(std::istream& file, std::uint64_t offset, unsigned char* out, std::size_t count) {
  // A short read leaves the fail bit set, and the next seek and read would then do nothing.
  file.clear();
  file.seekg(static_cast<std::streamoff>(offset));
  file.read(reinterpret_cast<char*>(out), static_cast<std::streamsize>(count));
  return static_cast<std::size_t>(file.gcount()) == count;
}

std::optional<ClipInfo> ReadWav(std::istream& file, std::uint64_t fileSize, std::string& error) {
  bool haveFormat = false;
  std::uint16_t formatTag = 0;
  std::uint16_t channels = 0;
  std::uint32_t sampleRate = 0;
  std::uint16_t blockAlign = 0;
  std::optional<std::uint64_t> dataBytes;

  std::uint64_t pos = 12;
  while (pos + 8 <= fileSize && !(haveFormat && dataBytes)) {
    unsigned char header[8];
    if (!ReadAt(file, pos, header, sizeof header)) break;
    // Held in 64 bits so that adding a 32-bit size near its maximum to the position cannot wrap
    // round and send the walk backwards.
    const std::uint64_t size = Read32(header + 4);
    const std::uint64_t body = pos + 8;
    if (std::memcmp(header, "fmt ", 4) == 0) {
      unsigned char fmt[16];
      if (size < sizeof fmt || !ReadAt(file, body, fmt, sizeof fmt)) {
        error = "WAV format block is cut short";
        return std::nullopt;
      }
      formatTag = Read16(fmt);
      channels = Read16(fmt + 2);
      sampleRate = Read32(fmt + 4);
      blockAlign = Read16(fmt + 12);
      haveFormat = true;
    } else if (std::memcmp(header, "data", 4) == 0) {
      // A file cut short (or written with a placeholder size) plays only what is there.
      dataBytes = std::min(size, fileSize - body);
    }
    // A 5-byte chunk at 36 has its body at 44 and ends at 49, so the next header is at 50.
    pos = body + size + (size & 1);  // chunks are padded to an even size
  }

  if (!haveFormat) {
    error = "WAV file has no format block";
    return std::nullopt;
  }
  if (!dataBytes) {
    error = "WAV file has no sample data block";
    return std::nullopt;
  }
  // Compressed encodings pack frames into blocks, so the byte count would not give the length.
  const bool plainFrames = formatTag == 1 || formatTag == 3 || formatTag == 6 || formatTag == 7 ||
                           formatTag == 0xFFFE;
  if (!plainFrames) {
    error = "WAV encoding " + std::to_string(formatTag) + " is not supported (use 16-bit PCM)";
    return std::nullopt;
  }
  if (channels == 0 || channels > kMaxChannels || sampleRate == 0 || sampleRate > kMaxSampleRate ||
      blockAlign == 0) {
    error = "WAV format block has impossible values";
    return std::nullopt;
  }
  ClipInfo info;
  info.sampleRate = static_cast<int>(sampleRate);
  info.channels = channels;
  // Whole frames only, by integer division: 176402 bytes at 4 per frame are 44100 frames, or 1
  // second at 44100 Hz. The check above keeps blockAlign from being zero here.
  info.seconds = static_cast<double>(*dataBytes / blockAlign) / sampleRate;
  return info;
}

std::optional<ClipInfo> ReadOgg(std::istream& file, std::uint64_t fileSize, std::string& error) {
  // The first page holds the codec's identification packet.
  unsigned char page[27 + 255];
  if (!ReadAt(file, 0, page, 27)) {
    error = "Ogg page header is cut short";
    return std::nullopt;
  }
  const std::uint32_t serial = Read32(page + 14);
  // Byte 26 counts the entries of the segment table, one byte each; the first packet starts right
  // after them. The limit of 255 entries is what sizes the page buffer.
  const int segments = page[26];
  if (!ReadAt(file, 27, page + 27, static_cast<std::size_t>(segments))) {
    error = "Ogg page header is cut short";
    return std::nullopt;
  }
  const std::uint64_t packetStart = 27 + static_cast<std::uint64_t>(segments);
  unsigned char ident[19] = {};
  const std::size_t identBytes =
      static_cast<std::size_t>(std::min<std::uint64_t>(sizeof ident, fileSize - std::min(fileSize, packetStart)));
  if (identBytes < 16 || !ReadAt(file, packetStart, ident, identBytes)) {
    error = "Ogg stream has no codec header";
    return std::nullopt;
  }

  std::uint32_t granuleRate = 0;
  std::int64_t preSkip = 0;
  int channels = 0;
  if (ident[0] == 1 && std::memcmp(ident + 1, "vorbis", 6) == 0) {
    channels = ident[11];
    granuleRate = Read32(ident + 12);
  } else if (identBytes >= 12 && std::memcmp(ident, "OpusHead", 8) == 0) {
    channels = ident[9];
    preSkip = Read16(ident + 10);
    granuleRate = 48000;  // Opus positions always count 48 kHz frames
  } else {
    error = "Ogg stream is neither Vorbis nor Opus";
    return std::nullopt;
  }
  if (channels == 0 || channels > kMaxChannels || granuleRate == 0 || granuleRate > kMaxSampleRate) {
    error = "Ogg codec header has impossible values";
    return std::nullopt;
  }

  // The last page of the stream carries the position of its last frame.
  const std::uint64_t tailStart = fileSize > kOggTailBytes ? fileSize - kOggTailBytes : 0;
  std::vector<unsigned char> tail(static_cast<std::size_t>(fileSize - tailStart));
  if (!ReadAt(file, tailStart, tail.data(), tail.size())) {
    error = "Ogg file could not be read";
    return std::nullopt;
  }
  std::optional<std::int64_t> lastGranule;
  // Goes down from the last offset where a whole 27-byte header fits, so the first match is the
  // last page. For a 100-byte tail i starts at 74 and the first offset tried is 73.
  for (std::size_t i = tail.size() >= 27 ? tail.size() - 27 + 1 : 0; i-- > 0;) {
    const unsigned char* p = tail.data() + i;
    // The version byte and serial number must match too, which weeds out chance "OggS" bytes in
    // the sound data and pages of other streams.
    if (std::memcmp(p, "OggS", 4) != 0 || p[4] != 0 || Read32(p + 14) != serial) continue;
    const std::int64_t granule = Read64(p + 6);
    if (granule >= 0) {  // -1 marks a page on which no packet ends
      lastGranule = granule;
      break;
    }
  }
  if (!lastGranule) {
    error = "Ogg stream has no final position";
    return std::nullopt;
  }
  ClipInfo info;
  info.channels = channels;
  info.sampleRate = static_cast<int>(granuleRate);
  // Opus pre-skip frames are decoded but not played, so a last position of 96312 with 312 skipped
  // gives 96000 / 48000 = 2 seconds. The floor of 0 covers a stream that ends within the skip.
  info.seconds = static_cast<double>(std::max<std::int64_t>(0, *lastGranule - preSkip)) / granuleRate;
  return info;
}

}  // namespace

std::optional<ClipInfo> ReadClipInfo(const std::filesystem::path& path, std::string& error) {
  std::string bytes;
  if (!ContentFiles::Read(path.string(), bytes, &error)) {
    // Compared by text with the reason ContentFiles::Read gives, so the two must change together.
    // The other reasons start with a verb and read on from "the file".
    if (error == "no such file") return std::nullopt;
    error = "the file " + error;
    return std::nullopt;
  }
  const std::uint64_t fileSize = bytes.size();
  std::istringstream file(std::move(bytes));
  unsigned char magic[12];
  if (!ReadAt(file, 0, magic, sizeof magic)) {
    error = "file is too short to be a sound";
    return std::nullopt;
  }
  if (std::memcmp(magic, "RIFF", 4) == 0 && std::memcmp(magic + 8, "WAVE", 4) == 0) {
    return ReadWav(file, fileSize, error);
  }
  if (std::memcmp(magic, "OggS", 4) == 0) return ReadOgg(file, fileSize, error);
  error = "not a WAV or Ogg file";
  return std::nullopt;
}

}  // namespace platform
