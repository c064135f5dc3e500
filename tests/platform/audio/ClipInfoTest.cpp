/*
 * Builds small WAV and Ogg files in memory, writes them to a temporary folder and checks the
 * length, sample rate and channel count that ReadClipInfo gets from their headers. WAV bytes come
 * from PcmWav; Ogg files are put together from an identification packet and three pages whose
 * granule positions set the expected length. A second table damages good files at fixed byte
 * offsets and expects no result and a reason in the error text. Those offsets depend on the exact
 * layout the builders write, so a change to a builder must be carried over to them.
 */
#include "platform/audio/ClipInfo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AudioTestSupport.h"

namespace platform {
namespace {

using testing_audio::Append16;
using testing_audio::Append32;
using testing_audio::AppendText;
using testing_audio::PcmWav;
using testing_audio::TempDir;
using testing_audio::WriteBytes;

using Bytes = std::vector<unsigned char>;

// One Ogg page holding one small packet.
void AppendOggPage(Bytes& out, std::uint32_t serial, std::int64_t granule, std::uint8_t type, const Bytes& packet) {
  AppendText(out, "OggS");
  out.push_back(0);
  out.push_back(type);
  // The 64-bit granule goes out low half first, filling bytes 6 to 13 of the page; the unsigned
  // cast keeps the bit pattern of a negative value.
  const auto g = static_cast<std::uint64_t>(granule);
  Append32(out, static_cast<std::uint32_t>(g));
  Append32(out, static_cast<std::uint32_t>(g >> 32));
  Append32(out, serial);
  // Page sequence number and checksum stay zero, so the good cases pass only while the reader
  // accepts pages without a valid checksum.
  Append32(out, 0);
  Append32(out, 0);
  // One lacing value describes the whole packet, so it must be shorter than 255 bytes; 255 would
  // mean that the packet goes on.
  out.push_back(1);
  out.push_back(static_cast<unsigned char>(packet.size()));
  out.insert(out.end(), packet.begin(), packet.end());
}

// The 16 bytes written here run from the packet type to the sample rate; zeros fill the rest of
// the 30-byte header.
Bytes VorbisIdent(std::uint32_t rate, std::uint8_t channels) {
  Bytes ident = {1, 'v', 'o', 'r', 'b', 'i', 's', 0, 0, 0, 0, channels};
  Append32(ident, rate);
  ident.resize(30, 0);
  return ident;
}

// The 44100 written here is just the input rate. Opus positions count at 48 kHz, so a last granule
// of 48312 with a pre-skip of 312 gives 48000 samples, or 1.0 second.
Bytes OpusHead(std::uint16_t preSkip) {
  Bytes head;
  AppendText(head, "OpusHead");
  head.push_back(1);  // version
  head.push_back(2);  // channels
  Append16(head, preSkip);
  Append32(head, 44100);
  Append16(head, 0);
  head.push_back(0);
  return head;
}

// Page types 2 and 4 mark the beginning and end of a stream. With another lastSerial the last page
// belongs to a different stream, which leaves granule 1000 as the final position of stream 9.
Bytes Ogg(const Bytes& ident, std::int64_t lastGranule, std::uint32_t lastSerial = 9) {
  Bytes out;
  AppendOggPage(out, 9, 0, 2, ident);
  AppendOggPage(out, 9, 1000, 0, Bytes(50, 0));
  AppendOggPage(out, lastSerial, lastGranule, 4, Bytes(50, 0));
  return out;
}

TEST(ClipInfoTest, ReadsTheLengthOfGoodFiles) {
  // A WAV with an odd-sized block before its format block, which is padded to an even size.
  Bytes withList = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0};
  const Bytes tone = PcmWav(11025, 22050, 1);
  // Skipping 12 bytes drops the tone's own RIFF/WAVE header, so its format block follows the
  // padding byte.
  withList.insert(withList.end(), tone.begin() + 12, tone.end());

  const struct {
    const char* file;
    Bytes bytes;
    double seconds;
    int rate;
    int channels;
  } cases[] = {
      {"mono.wav", PcmWav(11025, 22050, 1), 0.5, 22050, 1},
      {"stereo.wav", PcmWav(44100, 44100, 2), 1.0, 44100, 2},
      {"empty.wav", PcmWav(0, 22050, 1), 0.0, 22050, 1},
      {"list.wav", withList, 0.5, 22050, 1},
      // A file cut short plays only the frames it holds.
      {"short.wav", PcmWav(2205, 22050, 1, 1000000), 0.1, 22050, 1},
      {"vorbis.ogg", Ogg(VorbisIdent(22050, 1), 44100), 2.0, 22050, 1},
      {"opus.ogg", Ogg(OpusHead(312), 48000 + 312), 1.0, 48000, 2},
      // The final position is taken from this stream's own last page.
      {"chained.ogg", Ogg(VorbisIdent(22050, 1), 99999999, 1234), 1000.0 / 22050.0, 22050, 1},
  };
  TempDir dir("clipinfo_good");
  for (const auto& c : cases) {
    WriteBytes(dir.path / c.file, c.bytes);
    std::string error;
    const std::optional<ClipInfo> info = ReadClipInfo(dir.path / c.file, error);
    // Stops before info is dereferenced below.
    ASSERT_TRUE(info) << c.file << ": " << error;
    EXPECT_NEAR(info->seconds, c.seconds, 1e-9) << c.file;
    EXPECT_EQ(info->sampleRate, c.rate) << c.file;
    EXPECT_EQ(info->channels, c.channels) << c.file;
  }
}

TEST(ClipInfoTest, RefusesBrokenFilesWithAReason) {
  Bytes noData = PcmWav(100, 22050, 1);
  noData.resize(36);  // RIFF header and format block only
  Bytes zeroRate = PcmWav(100, 22050, 1);
  // The sample rate sits at bytes 24 to 27: 12 of RIFF header, 8 of block header, then 2 each for
  // format tag and channels.
  zeroRate[24] = zeroRate[25] = zeroRate[26] = zeroRate[27] = 0;
  Bytes adpcm = PcmWav(100, 22050, 1);
  // Byte 20 is the low byte of the format tag, where 1 means PCM.
  adpcm[20] = 2;
  Bytes cutFormat = PcmWav(100, 22050, 1);
  // Keeps 8 of the 16 bytes that the format block's header still claims.
  cutFormat.resize(28);
  Bytes unknownCodec;
  AppendOggPage(unknownCodec, 1, 0, 2, Bytes(30, 'z'));
  Bytes noFinalPosition;
  AppendOggPage(noFinalPosition, 1, 0, 2, VorbisIdent(22050, 1));
  noFinalPosition[6] = 0xFF;  // granule -1: no packet ends on the only page
  // Bytes 6 to 13 hold the granule; byte 14 already belongs to the serial number.
  for (int i = 7; i < 14; ++i) noFinalPosition[static_cast<std::size_t>(i)] = 0xFF;

  const struct {
    const char* file;
    Bytes bytes;
  } cases[] = {
      {"empty.wav", {}},
      {"text.wav", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!', '!'}},
      {"riff_only.wav", {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}},
      {"no_data.wav", noData},
      {"zero_rate.wav", zeroRate},
      {"adpcm.wav", adpcm},
      {"cut_format.wav", cutFormat},
      {"capture_only.ogg", {'O', 'g', 'g', 'S', 0, 0, 0, 0, 0, 0, 0, 0}},
      {"unknown_codec.ogg", unknownCodec},
      {"no_final_position.ogg", noFinalPosition},
  };
  TempDir dir("clipinfo_bad");
  for (const auto& c : cases) {
    WriteBytes(dir.path / c.file, c.bytes);
    std::string error;
    EXPECT_FALSE(ReadClipInfo(dir.path / c.file, error)) << c.file;
    EXPECT_FALSE(error.empty()) << c.file;
  }
  std::string error;
  EXPECT_FALSE(ReadClipInfo(dir.path / "absent.wav", error));
  EXPECT_FALSE(ReadClipInfo(dir.path, error)) << "a folder is not a sound";
}

}  // namespace
}  // namespace platform
