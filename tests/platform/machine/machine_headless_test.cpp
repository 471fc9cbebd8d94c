// The headless machine: its virtual clock, its EMS, the bound on a run's time, the never-hang rule and the
// recording of the mixer.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "machine_fixture.h"
#include "platform/kit.h"

namespace {

using MachineHeadlessTest = HeadlessRun;

TEST_F(MachineHeadlessTest, VirtualTimeMovesOnlyWhenTheProgramWaits) {
  ASSERT_TRUE(MachineOpen());
  EXPECT_TRUE(MachineHeadless());
  EXPECT_EQ(MachineNow(), 0);
  EXPECT_EQ(MachineNow(), 0);
  MachineWaitUntil(Ms(5));
  EXPECT_EQ(MachineNow(), Ms(5));
  MachineWaitUntil(Ms(2));  // a moment already gone: no time passes
  EXPECT_EQ(MachineNow(), Ms(5));
  MachineWaitUntil(Tick(1));
  EXPECT_EQ(MachineNow(), Tick(1));
  MachineClose();
  Script("900ms up Up\n");  // the clock starts again; something is left, so idle turns may run
  ASSERT_TRUE(MachineOpen());
  EXPECT_EQ(MachineNow(), 0);
  MachineIdleTurn();
  MachineIdleTurn();
  EXPECT_EQ(MachineNow(), Ms(2));
}

TEST_F(MachineHeadlessTest, EmsPagesFollowTheVariables) {
  struct Case {
    const char* ems;
    const char* pages;
    int expected;
  };
  const Case cases[] = {
      {nullptr, nullptr, 2048}, {nullptr, "12", 12}, {nullptr, "0", 0},
      {"0", nullptr, -1},       {"0", "500", -1},    {"1", "40", 40},
  };
  for (const Case& c : cases) {
    if (c.ems != nullptr) setenv("BRASK_EMS", c.ems, 1); else unsetenv("BRASK_EMS");
    if (c.pages != nullptr) setenv("BRASK_EMS_PAGES", c.pages, 1); else unsetenv("BRASK_EMS_PAGES");
    EXPECT_EQ(MachineEmsPages(), c.expected) << (c.ems ? c.ems : "-") << " " << (c.pages ? c.pages : "-");
  }
}

TEST_F(MachineHeadlessTest, TheKitSeesTheMachinesEms) {
  setenv("BRASK_EMS", "0", 1);
  EXPECT_EQ(InitKit(13, 31, 0), 2);
  EXPECT_EQ(KitErrorText(), "No EMM driver detected          ");
  unsetenv("BRASK_EMS");
  setenv("BRASK_EMS_PAGES", "55", 1);  // 13 layers need 52 pages, a sound slot 4 more
  EXPECT_EQ(InitKit(13, 1, 0), 3);
  EXPECT_EQ(KitErrorText(), "Not enough free EMS memory      ");
  EXPECT_EQ(InitKit(13, 0, 0), 0);
  CloseKit();
}

TEST_F(MachineHeadlessTest, AKeyWaitThatTheScriptEndsRunsToItsEnd) {
  Script("0ms down R\n10ms up R\nf9 down Up\n");
  MachineWaitUntil(0);
  ASSERT_EQ(recordedKeys.size(), 1u);
  while (recordedKeys.size() < 2) MachineIdleTurn();
  EXPECT_EQ(MachineNow(), Ms(10));
}

TEST_F(MachineHeadlessTest, TheRecordingHoldsEverySampleOfTheTimeGoneBy) {
  const std::string wav = (dir_ / "sound.wav").string();
  setenv("BRASK_AUDIO", wav.c_str(), 1);
  ASSERT_TRUE(MachineOpen());
  MachineWaitUntil(Ms(500));
  ASSERT_TRUE(MachineOpenAudio(22050));
  MachineWaitUntil(Ms(1000));
  MachineWaitUntil(Ms(1500) + 1);
  MachineCloseAudio();
  std::ifstream in(wav, std::ios::binary);
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_EQ(bytes.size(), 44u + 22050u);  // one second of sound at 22050 a second
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "RIFF");
  EXPECT_EQ(std::string(bytes.begin() + 8, bytes.begin() + 12), "WAVE");
  EXPECT_EQ(bytes[24] | bytes[25] << 8 | bytes[26] << 16, 22050);
}

uint32_t Le32(const std::vector<uint8_t>& b, size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}

std::vector<uint8_t> ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {(std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()};
}

TEST_F(MachineHeadlessTest, TheRecordingGoesToItsFileAsItIsMade) {
  const std::string wav = (dir_ / "sound.wav").string();
  setenv("BRASK_AUDIO", wav.c_str(), 1);
  ASSERT_TRUE(MachineOpen());
  EXPECT_EQ(ReadAll(wav).size(), 44u);  // made at start: an empty sound until the mixer opens
  ASSERT_TRUE(MachineOpenAudio(22050));
  MachineWaitUntil(60 * kNsPerSecond);
  // A minute of sound is on disk before the end (less what the file's buffer still holds).
  EXPECT_GT(std::filesystem::file_size(wav), 44u + 60u * 22050u - 65536u);
  MachineClose();
  const std::vector<uint8_t> bytes = ReadAll(wav);
  ASSERT_EQ(bytes.size(), 44u + 60u * 22050u);
  EXPECT_EQ(Le32(bytes, 4), 36u + 60u * 22050u);
  EXPECT_EQ(Le32(bytes, 40), 60u * 22050u);
}

using MachineHeadlessDeathTest = HeadlessRun;

TEST_F(MachineHeadlessDeathTest, ARunStoppedOnTheWayStillLeavesACompleteSound) {
  const std::string wav = (dir_ / "sound.wav").string();
  setenv("BRASK_AUDIO", wav.c_str(), 1);
  setenv("BRASK_LIMIT_S", "2", 1);
  Restart();
  EXPECT_EXIT(
      {
        MachineOpen();
        MachineOpenAudio(22050);
        MachineWaitUntil(3 * kNsPerSecond);
      },
      testing::ExitedWithCode(2), "limit of 2 s");
  const std::vector<uint8_t> bytes = ReadAll(wav);
  ASSERT_EQ(bytes.size(), 44u + 2u * 22050u);
  EXPECT_EQ(Le32(bytes, 40), 2u * 22050u);
}

TEST_F(MachineHeadlessDeathTest, ARunPastItsTimeLimitStopsWithCodeTwo) {
  ASSERT_TRUE(MachineOpen());
  MachineWaitUntil(600 * kNsPerSecond);  // exactly ten minutes is still allowed
  EXPECT_EQ(MachineNow(), 600 * kNsPerSecond);
  EXPECT_EXIT(MachineWaitUntil(600 * kNsPerSecond + 1), testing::ExitedWithCode(2), "limit of 600 s");
  setenv("BRASK_LIMIT_S", "5", 1);
  Restart();
  ASSERT_TRUE(MachineOpen());
  MachineWaitUntil(5 * kNsPerSecond);
  EXPECT_EXIT(MachineWaitUntil(6 * kNsPerSecond), testing::ExitedWithCode(2), "limit of 5 s");
}

TEST_F(MachineHeadlessDeathTest, AKeyWaitNothingCanEndStopsWithCodeTwo) {
  // Nothing left at all; only a frame event left (no frame begins inside a wait); a later shot but no up.
  for (const char* script : {"0ms down R\n", "0ms down R\nf5 up R\n", "0ms down R\n3ms shot s\n"}) {
    Script(script);
    MachineWaitUntil(0);
    EXPECT_EXIT(
        {
          for (;;) MachineIdleTurn();
        },
        testing::ExitedWithCode(2), "a key is held at [0-9]+ ms and nothing left in the script can release it")
        << script;
  }
}

TEST_F(MachineHeadlessDeathTest, TheKitsKeyReleaseWaitCannotHang) {
  Script("0ms down R\n");
  SetHarnessKeySink(nullptr);  // the kit's own handler
  ASSERT_EQ(InitKit(1, 0, 0), 0);
  InstallKeyboard();
  MachineWaitUntil(0);
  ASSERT_EQ(KeyDown(19), -1);
  EXPECT_EXIT(WaitKeyReleased(19), testing::ExitedWithCode(2), "nothing left in the script");
  CloseKit();
}

}  // namespace
