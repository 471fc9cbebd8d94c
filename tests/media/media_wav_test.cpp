// WAV headers walked field by field in file order, and the samples copied into a 64 KB slot.
#include <gtest/gtest.h>

#include <algorithm>

#include "media/media.h"
#include "media/wav_codec.h"
#include "media_test_files.h"

using namespace media_test;

// The file is a 44-byte header and 4 samples, 48 bytes. The data id sits at 36, its length at 40
// and the samples begin at 44.
TEST(WavWriter, MakesTheHeaderTheReaderWalks) {
  const std::vector<uint8_t> samples{1, 2, 3, 250};
  const auto file = EncodeWav(samples, 11025);
  ASSERT_EQ(file.size(), 48u);
  EXPECT_EQ(std::string(file.begin(), file.begin() + 4), "RIFF");
  EXPECT_EQ(std::string(file.begin() + 36, file.begin() + 40), "data");
  EXPECT_TRUE(std::equal(samples.begin(), samples.end(), file.begin() + 44));
  uint32_t length = 0;
  EXPECT_EQ(media::CheckWavHeader(file, length), 0);
  EXPECT_EQ(length, 4u);
}

TEST(WavReader, HeaderChecksInFileOrder) {
  const auto good = EncodeWav(std::vector<uint8_t>(10, 0x40), 22050);
  struct Case { const char* name; size_t at; uint32_t value; int bytes; int16_t code; };
  // Each case overwrites one field of a good file, low byte first, at its offset in the header.
  // The rate limit is inclusive: 23000 passes and 23001 does not.
  const Case cases[] = {
      {"not RIFF", 0, 'X', 1, 3},
      {"not WAVE", 8, 'X', 1, 3},
      {"fmt id and size ignored", 12, 0x12345678, 4, 0},
      {"format tag 3", 20, 3, 2, 4},
      {"stereo", 22, 2, 2, 4},
      {"44100 a second", 24, 44100, 4, 4},
      {"23000 a second", 24, 23000, 4, 0},
      {"23001 a second", 24, 23001, 4, 4},
      {"11025 a second", 24, 11025, 4, 0},
      {"16 bits ignored", 34, 16, 2, 0},
      {"data id ignored", 36, 0x74736166, 4, 0},
      {"65536 bytes", 40, 65536, 4, 5},
      {"bad tag before a bad length", 20, 2, 2, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto file = good;
    for (int i = 0; i < c.bytes; ++i) file[c.at + i] = static_cast<uint8_t>(c.value >> (8 * i));
    // Adds a length that alone would give 5; the expected 4 shows that the tag at 20 is judged
    // before the length at 40.
    if (std::string(c.name) == "bad tag before a bad length") Set32(file, 40, 70000);
    uint32_t length = 0;
    EXPECT_EQ(media::CheckWavHeader(file, length), c.code);
  }
}

TEST(WavReader, HeaderEndingEarlyIsAReadError) {
  const auto good = EncodeWav(std::vector<uint8_t>(10, 0x40), 22050);
  // The cuts fall at the very start and inside RIFF, WAVE, the format tag, the rate and the data
  // length. Every field before the cut is good, so only the missing bytes can cause the 2.
  for (size_t size : {0u, 3u, 11u, 21u, 27u, 43u}) {
    uint32_t length = 0;
    EXPECT_EQ(media::CheckWavHeader(std::vector<uint8_t>(good.begin(), good.begin() + size), length), 2) << size;
  }
}

TEST(WavReader, SamplesFillTheSlotFromItsStartOverSilence) {
  struct Case { size_t samples; size_t present; int16_t code; };
  // The last case promises 100 samples but holds 40: the result is 2, yet those 40 are kept, the
  // length says 40 and silence follows. With 65535 samples just one silent byte remains.
  for (const Case c : {Case{65535, 65535, 0}, Case{0, 0, 0}, Case{100, 100, 0}, Case{100, 40, 2}}) {
    SCOPED_TRACE(c.samples);
    std::vector<uint8_t> samples(c.samples);
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<uint8_t>(i * 7 + 1);
    auto file = EncodeWav(samples, 22050);
    file.resize(44 + c.present);
    std::vector<uint8_t> slot(65536, 0x11);
    // Starts at -1 so that the empty sound's length of 0 has to be written by the reader.
    int32_t length = -1;
    EXPECT_EQ(media::ReadWavIntoSlot(file, slot.data(), length), c.code);
    EXPECT_EQ(length, static_cast<int32_t>(c.present));
    EXPECT_TRUE(std::equal(samples.begin(), samples.begin() + c.present, slot.begin()));
    EXPECT_TRUE(std::all_of(slot.begin() + c.present, slot.end(), [](uint8_t b) { return b == 0x80; }));
  }
  // A refused header leaves the slot as it was.
  std::vector<uint8_t> slot(65536, 0x11);
  int32_t length = -1;
  EXPECT_EQ(media::ReadWavIntoSlot(EncodeWav(std::vector<uint8_t>(65536), 22050), slot.data(), length), 5);
  // 65536 samples is one over the limit, and the refusal leaves the length untouched as well.
  EXPECT_EQ(length, -1);
  EXPECT_EQ(slot[0], 0x11);
}
