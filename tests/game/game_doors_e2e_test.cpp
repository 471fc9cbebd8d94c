// Doors, exits and the level end in the real game, run headless with key scripts and a starting state:
// the sounds of a door in the sound log, its closing after eight seconds and at midnight, Insert with
// the three keys, the ending after the last level, and an exit to a part that is not there.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/e2e_support.h"

namespace {

using nlohmann::json;

#define REQUIRE_GAME()                                                                       \
  do {                                                                                       \
    if (!e2e::GameDirReady()) GTEST_SKIP() << "no game directory yet at " << e2e::GameDir(); \
  } while (0)

// Level 1, part 1: the player in front of door 22 (row 8, column 4), inside its zone and facing it.
constexpr const char* kBeforeDoor22 = "cameraX=308 cameraZ=1665 cameraYaw=180";
constexpr const char* kThreeKeys = "keyHeld.1=1 keyHeld.2=1 keyHeld.3=1";

struct Sound {
  long frame = 0;
  long ms = 0;
  std::string call;  // "PLAY slot voice" or "STOP voice"
};

std::vector<Sound> ReadSoundLog(const std::string& path) {
  std::vector<Sound> sounds;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    Sound s;
    fields >> s.frame >> s.ms;
    std::getline(fields, s.call);
    s.call = s.call.substr(1);
    sounds.push_back(s);
  }
  return sounds;
}

e2e::Result RunWithSound(const e2e::Sandbox& sandbox, const std::string& set, const std::string& script, int frames,
                         std::vector<Sound>& sounds, const std::string& clock = "") {
  e2e::Run run;
  const std::string log = sandbox.Path("sound.log");
  run.env = {{"BRASK_WARP", "1,1"}, {"BRASK_SET", set}, {"BLASTER", "A220 I5 D1"}, {"BRASK_SOUNDLOG", log}};
  if (!clock.empty()) run.env["BRASK_CLOCK"] = clock;
  run.script = script;
  run.frames = frames;
  e2e::Result r = e2e::RunProgram(sandbox, run);
  sounds = ReadSoundLog(log);
  return r;
}

// The frames of each call in the log, in order.
std::vector<long> FramesOf(const std::vector<Sound>& sounds, const std::string& call) {
  std::vector<long> frames;
  for (const Sound& s : sounds) {
    if (s.call == call) frames.push_back(s.frame);
  }
  return frames;
}

long MsOf(const std::vector<Sound>& sounds, const std::string& call, size_t nth) {
  size_t seen = 0;
  for (const Sound& s : sounds) {
    if (s.call == call && seen++ == nth) return s.ms;
  }
  return -1;
}

std::vector<long> Range(long first, long last) {
  std::vector<long> v;
  for (long f = first; f <= last; ++f) v.push_back(f);
  return v;
}

// The kit's NearestColour over the game palette (DATA\mainpal.dat, a BSAVE file of 768 six-bit values):
// an entry wins when none of its differences is larger than the best so far, a later entry winning ties.
int NearestColour(const e2e::Sandbox& sandbox, int r, int g, int b) {
  const std::vector<unsigned char> file = e2e::ReadBytes(sandbox.Path("DATA/mainpal.dat"));
  EXPECT_GE(file.size(), 7u + 768u);
  if (file.size() < 7u + 768u) return -1;
  int best = 0, dr = 64, dg = 64, db = 64;
  for (int i = 0; i < 256; ++i) {
    const int er = std::abs(file[7 + 3 * static_cast<size_t>(i)] - r);
    const int eg = std::abs(file[8 + 3 * static_cast<size_t>(i)] - g);
    const int eb = std::abs(file[9 + 3 * static_cast<size_t>(i)] - b);
    if (er <= dr && eg <= dg && eb <= db) best = i, dr = er, dg = eg, db = eb;
  }
  return best;
}

TEST(DoorsE2e, ADoorSoundsOnItsSlotsAndClosesEightSecondsAfterOpening) {
  REQUIRE_GAME();
  e2e::Sandbox sandbox;
  std::vector<Sound> sounds;
  const e2e::Result r = RunWithSound(sandbox, kBeforeDoor22, "f3 down Space\nf4 up Space\n", 320, sounds);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  // The use in frame 3, the door moving in that frame's step and the 21 after it, the stop in the last.
  EXPECT_EQ(FramesOf(sounds, "PLAY 8 3"), (std::vector<long>{3}));
  const std::vector<long> stops = FramesOf(sounds, "PLAY 11 3");
  const std::vector<long> closes = FramesOf(sounds, "PLAY 9 3");
  ASSERT_EQ(stops.size(), 2u);
  ASSERT_EQ(closes.size(), 1u);
  EXPECT_EQ(stops[0], 24);
  std::vector<long> moving = Range(3, 24);
  const std::vector<long> closing = Range(closes[0], closes[0] + 21);
  moving.insert(moving.end(), closing.begin(), closing.end());
  EXPECT_EQ(FramesOf(sounds, "PLAY 21 2"), moving);
  EXPECT_EQ(stops[1], closes[0] + 21);
  // Eight seconds, give or take the rounding of the moment it opened to a whole second.
  const long open = MsOf(sounds, "PLAY 9 3", 0) - MsOf(sounds, "PLAY 11 3", 0);
  EXPECT_GE(open, 7500);
  EXPECT_LE(open, 8540);

  const json s = e2e::ReadStateJson(r.Dump("state.json"));
  ASSERT_TRUE(s.is_object());
  EXPECT_EQ(s["doorOpen"]["22"], 0);
  EXPECT_EQ(s["doorCounter"]["22"], 0);
  EXPECT_EQ(s["levelMap"][7][3], 22);
}

TEST(DoorsE2e, AcrossMidnightTheDoorClosesAtOnce) {
  REQUIRE_GAME();
  e2e::Sandbox sandbox;
  std::vector<Sound> sounds;
  // The clock starts at 86395: the door is open at about 86397.4 and the day turns 2.6 seconds later.
  const e2e::Result r =
      RunWithSound(sandbox, kBeforeDoor22, "f3 down Space\nf4 up Space\n", 200, sounds, "86395");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  ASSERT_EQ(FramesOf(sounds, "PLAY 9 3").size(), 1u);
  const long open = MsOf(sounds, "PLAY 9 3", 0) - MsOf(sounds, "PLAY 11 3", 0);
  EXPECT_GT(open, 2000);
  EXPECT_LT(open, 3300);
}

TEST(DoorsE2e, InsertWithTheThreeKeysEndsTheLevelAndOnlyThen) {
  REQUIRE_GAME();
  struct Case {
    const char* keys;
    bool ends;
  } cases[] = {{kThreeKeys, true}, {"keyHeld.1=1 keyHeld.3=1", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    e2e::Sandbox sandbox;
    std::vector<Sound> sounds;
    const std::string set = std::string(c.keys) + " forwardSpeed=9 wireframeOn=1";
    const e2e::Result r = RunWithSound(sandbox, set, "f3 shot prompt\nf5 down Insert\nf6 up Insert\n", 8, sounds);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const json s = e2e::ReadStateJson(r.Dump("state.json"));
    ASSERT_TRUE(s.is_object());
    if (c.ends) {
      EXPECT_EQ(s["currentLevel"], 2);
      EXPECT_EQ(s["currentPart"], 1);
      EXPECT_EQ(s["keyHeld"], json({{"1", 0}, {"2", 0}, {"3", 0}}));
      EXPECT_EQ(s["wireframeOn"], 0);
      std::vector<std::string> atInsert;
      for (const Sound& snd : sounds) {
        if (snd.frame == 5) atInsert.push_back(snd.call);
      }
      EXPECT_EQ(atInsert, (std::vector<std::string>{"STOP 1", "STOP 2", "STOP 3", "STOP 4", "STOP 5", "STOP 6",
                                                    "PLAY 20 1"}));
    } else {
      EXPECT_EQ(s["currentLevel"], 1);
      EXPECT_EQ(s["wireframeOn"], 1);
      EXPECT_TRUE(sounds.empty());
    }
    // The prompt, in the second frame, over the top rows of the view.
    const std::vector<unsigned char> shot = e2e::ReadBytes(r.Dump("prompt.bmp"));
    ASSERT_GE(shot.size(), 1078u + 64000u);
    // Rows 2..9 from the top are the BMP's rows 190..197 from the bottom.
    const int prompt = NearestColour(sandbox, 0, 10, 40);
    int letters = 0;
    for (int y = 2; y <= 9; ++y) {
      for (int x = 0; x < 320; ++x) letters += shot[1078 + static_cast<size_t>((199 - y) * 320 + x)] == prompt;
    }
    if (c.ends) EXPECT_GT(letters, 200) << "the prompt's letters, colour " << prompt;
    else EXPECT_EQ(letters, 0);
  }
}

// Pixels of a BMP screen (rows stored bottom up) that are not colour 0 within a rectangle.
int Lit(const std::vector<unsigned char>& bmp, int x1, int y1, int x2, int y2) {
  int n = 0;
  for (int y = y1; y <= y2; ++y) {
    for (int x = x1; x <= x2; ++x) n += bmp[1078 + static_cast<size_t>((199 - y) * 320 + x)] != 0;
  }
  return n;
}

// The end of level 3, the last one: the keys from the starting state, Insert, and the ending screen until
// a key is pressed; the game then shuts down normally. Without its picture the ending still comes.
TEST(DoorsE2e, AfterTheLastLevelTheGameEndsOnItsOwnScreen) {
  REQUIRE_GAME();
  for (const bool picture : {true, false}) {
    SCOPED_TRACE(picture ? "with the picture" : "without the picture");
    e2e::Sandbox sandbox;
    if (!picture) std::remove(sandbox.Path("DATA/LOADS/end.bsv").c_str());
    e2e::Run run;
    run.args = {"NOSFX"};
    run.env = {{"BRASK_WARP", "3,1"}, {"BRASK_SET", kThreeKeys}};
    // Insert is held into the ending: it waits for its release, then for a press of its own.
    run.script = "f5 down Insert\n20000ms shot waiting\n25000ms up Insert\n30000ms shot still\n31000ms tap Space\n";
    const e2e::Result r = e2e::RunProgram(sandbox, run);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(r.output.find("File not found"), std::string::npos) << r.output;
    const json s = e2e::ReadStateJson(r.Dump("state.json"));
    ASSERT_TRUE(s.is_object());
    EXPECT_EQ(s["currentLevel"], 3);
    const std::vector<unsigned char> waiting = e2e::ReadBytes(r.Dump("waiting.bmp"));
    const std::vector<unsigned char> still = e2e::ReadBytes(r.Dump("still.bmp"));
    const std::vector<unsigned char> last = e2e::ReadBytes(r.Dump("final.bmp"));
    ASSERT_GE(waiting.size(), 1078u + 64000u);
    EXPECT_EQ(waiting, still) << "the ending stays until a key is pressed";
    EXPECT_EQ(last, waiting) << "and is the screen the game ends on";
    // The three lines in the rows of the loading screen's, the picture above them.
    EXPECT_GT(Lit(last, 0, 150, 319, 157), 100);
    EXPECT_GT(Lit(last, 0, 170, 319, 177), 100);
    EXPECT_GT(Lit(last, 0, 190, 319, 197), 40);
    if (picture) EXPECT_GT(Lit(last, 32, 0, 287, 147), 30000);
    else EXPECT_EQ(Lit(last, 0, 0, 319, 147), 0);
  }
}

// An exit whose target part has no files ends the game with the one line naming the missing file.
TEST(DoorsE2e, AnExitToAPartThatIsNotThereEndsNamingTheFile) {
  REQUIRE_GAME();
  e2e::Sandbox sandbox;
  // Level 2, part 1: exit 25 (across Z 1800..1900, used at X > 1805) now leads to part 7.
  const std::string ini = sandbox.Path("DATA/LEVELS/LEVEL2/ini2_1.dat");
  std::ifstream in(ini, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  std::string body = text.str();
  const std::string exit25 = "1800,1900,1805,2,2";
  const size_t at = body.find(exit25);
  ASSERT_NE(at, std::string::npos) << body;
  body.replace(at, exit25.size(), "1800,1900,1805,2,7");
  std::ofstream(ini, std::ios::binary | std::ios::trunc) << body;

  e2e::Run run;
  run.args = {"NOSFX"};
  run.env = {{"BRASK_WARP", "2,1"}, {"BRASK_SET", "cameraX=1815 cameraZ=1850 cameraYaw=90"}};
  run.script = "f3 down Space\nf4 up Space\n";
  run.frames = 10;
  const e2e::Result r = e2e::RunProgram(sandbox, run);
  EXPECT_EQ(r.exitCode, 1) << r.output;
  EXPECT_NE(e2e::LastLine(r.output).find("LEVEL2\\ver2_7.dat"), std::string::npos) << r.output;
}

}  // namespace
