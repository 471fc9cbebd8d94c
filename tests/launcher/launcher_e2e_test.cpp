// The launcher program through the harness: its command line and what it starts, sound and its failures,
// the intro animations, the title menu's keys and ways out, the visit to the credits, and NEW GAME into
// the game itself.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "e2e/e2e_support.h"

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

const char* const kBlaster = "A220 I5 D1";

#define REQUIRE_LAUNCHER()                                                                         \
  do {                                                                                             \
    if (!e2e::GameDirReady() || e2e::ProgramPath("launcher").empty()) {                            \
      GTEST_SKIP() << "no game directory with the launcher yet at " << e2e::GameDir();             \
    }                                                                                              \
  } while (0)

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string Padded(const std::string& text) { return text + std::string(32 - text.size(), ' '); }

// The launcher with BRASK_EXEC: what it would start is written to a file instead.
e2e::Run LauncherRun(const e2e::Sandbox& sandbox, std::vector<std::string> args, const std::string& script) {
  e2e::Run run;
  run.program = "launcher";
  run.args = std::move(args);
  run.script = script;
  run.env = {{"BLASTER", kBlaster}, {"BRASK_EXEC", sandbox.Path("exec.txt")}};
  return run;
}

// The retraces one animation lasts: frames times the delay of its header.
int FliRetraces(const std::string& path) {
  const std::vector<unsigned char> h = e2e::ReadBytes(path);
  if (h.size() < 18) return 0;
  return (h[6] | h[7] << 8) * (h[16] | h[17] << 8);
}

// The palette of a dumped BMP: entry i as (R, G, B) in 8 bits.
std::array<int, 3> BmpColour(const std::vector<unsigned char>& bmp, int i) {
  const size_t at = 54 + static_cast<size_t>(i) * 4;
  return {bmp[at + 2], bmp[at + 1], bmp[at]};
}

// Held from the start, A skips both animations; it is let go when the menu begins.
const char* const kSkipIntro = "0ms down A\nf1 up A\n";

TEST(LauncherE2e, TheCommandLineDecidesSoundAndWhatIsStarted) {
  REQUIRE_LAUNCHER();
  const struct {
    std::vector<std::string> args;
    const char* started;
    int soundOn;
  } cases[] = {
      {{"nosfx"}, "brask.exe NOSFX", 0},
      {{"  NOSFX"}, "brask.exe NOSFX", 0},  // leading blanks are skipped
      {{"NOSFX "}, "brask.exe", 1},         // a trailing blank is kept
      {{"-NOSFX"}, "brask.exe", 1},
      {{"NOSFX", "NOW"}, "brask.exe", 1},
      {{}, "brask.exe", 1},
  };
  for (const auto& c : cases) {
    e2e::Sandbox sandbox;
    // Enter held from the start skips both animations and chooses NEW GAME in the first menu frame.
    const e2e::Result r = e2e::RunProgram(sandbox, LauncherRun(sandbox, c.args, "0ms down Enter\n"));
    const std::string what = c.args.empty() ? "(none)" : c.args[0];
    ASSERT_EQ(r.exitCode, 0) << what << "\n" << r.output;
    EXPECT_EQ(ReadText(sandbox.Path("exec.txt")), std::string(c.started) + "\n") << what;
    const json s = e2e::ReadStateJson(r.Dump("state.json"));
    ASSERT_TRUE(s.is_object());
    EXPECT_EQ(s.at("launcherSoundOn"), c.soundOn) << what;
    EXPECT_EQ(s.at("menuItem"), 1);
  }
}

TEST(LauncherE2e, SoundWithoutBlasterEndsBeforeAnyAnimation) {
  REQUIRE_LAUNCHER();
  e2e::Sandbox sandbox;
  e2e::Run run = LauncherRun(sandbox, {}, "1ms shot early\n");
  run.unset = {"BLASTER"};
  const e2e::Result r = e2e::RunProgram(sandbox, run);
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(e2e::LastLine(r.output), Padded("BLASTER variable not set"));
  EXPECT_FALSE(e2e::FileExists(r.Dump("early.bmp"))) << "time passed: something was shown";
  EXPECT_FALSE(e2e::FileExists(sandbox.Path("exec.txt")));
}

TEST(LauncherE2e, AMissingPaletteOrGameEndsWithOneLineNamingIt) {
  REQUIRE_LAUNCHER();
  {
    e2e::Sandbox sandbox;
    fs::remove(sandbox.Path("DATA/mainpal.dat"));
    const e2e::Result r = e2e::RunProgram(sandbox, LauncherRun(sandbox, {"NOSFX"}, kSkipIntro));
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(e2e::LastLine(r.output), "DATA\\mainpal.dat: File not found");
  }
  {
    // No game beside the launcher: NEW GAME cannot start it.
    e2e::Sandbox sandbox;
    fs::remove(sandbox.Path("brask"));
    e2e::Run run = LauncherRun(sandbox, {"NOSFX"}, "0ms down Enter\n");
    run.env.erase("BRASK_EXEC");
    const e2e::Result r = e2e::RunProgram(sandbox, run);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(e2e::LastLine(r.output), "brask.exe: the game could not be started (No such file or directory)");
  }
}

TEST(LauncherE2e, WithSoundOffNoSoundFileIsOpened) {
  REQUIRE_LAUNCHER();
  e2e::Sandbox sandbox;
  fs::remove_all(sandbox.Path("DATA/SFX"));
  e2e::Run quiet = LauncherRun(sandbox, {"NOSFX"}, kSkipIntro);
  quiet.unset = {"BLASTER"};
  quiet.frames = 1;
  const e2e::Result r = e2e::RunProgram(sandbox, quiet);
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(e2e::ReadStateJson(r.Dump("state.json")).at("menuZoom"), 99);
  // With sound on the same tree fails on the first sound.
  e2e::Run loud = LauncherRun(sandbox, {}, kSkipIntro);
  loud.frames = 1;
  const e2e::Result l = e2e::RunProgram(sandbox, loud);
  EXPECT_EQ(l.exitCode, 1);
  // The line names the file, then the kit's own text.
  EXPECT_EQ(e2e::LastLine(l.output), "DATA\\SFX\\logo.wav: " + Padded("Unable to open file"));
}

TEST(LauncherE2e, AMissingSecondAnimationEndsAfterTheFirstAndItsFade) {
  REQUIRE_LAUNCHER();
  e2e::Sandbox sandbox;
  const int logo = FliRetraces(sandbox.Path("DATA/FLIS/logo.fli"));
  ASSERT_GT(logo, 0);
  fs::remove(sandbox.Path("DATA/FLIS/3d.fli"));
  const int64_t logoMs = logo * 1000 / 70;
  const std::string script = std::to_string(logoMs - 30) + "ms shot playing\n" + std::to_string(logoMs + 5) +
                             "ms shot fading\n";
  const e2e::Result r = e2e::RunProgram(sandbox, LauncherRun(sandbox, {"NOSFX"}, script));
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(e2e::LastLine(r.output), "DATA\\FLIS\\3d.fli: " + Padded("Unable to open file"));
  // The logo played to its end, and the fade that follows it ran before the failure.
  ASSERT_TRUE(e2e::FileExists(r.Dump("playing.bmp")));
  ASSERT_TRUE(e2e::FileExists(r.Dump("fading.bmp"))) << "the launcher was gone when the fade should run";
}

TEST(LauncherE2e, AHeldKeyEndsEachAnimationAfterItsFirstFrame) {
  REQUIRE_LAUNCHER();
  e2e::Sandbox sandbox;
  const int logo = FliRetraces(sandbox.Path("DATA/FLIS/logo.fli"));
  const int titles = FliRetraces(sandbox.Path("DATA/FLIS/3d.fli"));
  const std::vector<unsigned char> h = e2e::ReadBytes(sandbox.Path("DATA/FLIS/logo.fli"));
  const int firstFrame = h[16] | h[17] << 8;
  ASSERT_GT(logo, 0);
  // One frame of each and two fades of at most 65 retraces come well before the logo alone would end.
  const int64_t menuBy = (2 * firstFrame + 2 * 65) * 1000 / 70 + 300;
  ASSERT_LT(menuBy, std::min(logo, titles) * 1000 / 70);
  const std::string states = std::to_string(firstFrame * 1000 / 70 + 5) + "ms shot firstFrame\n" +
                             std::to_string(menuBy) + "ms state by\n";
  e2e::Run held = LauncherRun(sandbox, {"NOSFX"}, "0ms down A\n" + states + std::to_string(menuBy + 1) + "ms quit\n");
  const e2e::Result r = e2e::RunProgram(sandbox, held);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(e2e::ReadStateJson(r.Dump("by.json")).at("menuPictureItem"), 1) << "the menu had not begun";
  // The first frame was shown before the animation stopped.
  const std::vector<unsigned char> shot = e2e::ReadBytes(r.Dump("firstFrame.bmp"));
  ASSERT_GT(shot.size(), 1078u);
  EXPECT_NE(std::count(shot.begin() + 1078, shot.end(), 0), static_cast<long>(shot.size() - 1078));
  // Without the key the menu has not begun by then.
  const e2e::Result w = e2e::RunProgram(sandbox, LauncherRun(sandbox, {"NOSFX"}, states + std::to_string(menuBy + 1) + "ms quit\n"));
  EXPECT_EQ(e2e::ReadStateJson(w.Dump("by.json")).at("menuPictureItem"), 0);
}

// A quick press of Space ends the logo, and that is all it does: the titles still play and the menu waits,
// nothing is chosen for the player (the launcher paces itself with retrace waits, which end the press).
TEST(LauncherE2e, ATapThatEndsTheLogoChoosesNothing) {
  REQUIRE_LAUNCHER();
  e2e::Sandbox sandbox;
  e2e::Run run = LauncherRun(sandbox, {"NOSFX"}, "300ms tap Space\n20000ms state menu\n20001ms quit\n");
  const e2e::Result r = e2e::RunProgram(sandbox, run);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_FALSE(e2e::FileExists(sandbox.Path("exec.txt"))) << "the game was started";
  const json s = e2e::ReadStateJson(r.Dump("menu.json"));
  EXPECT_EQ(s.at("menuItem"), 1);
  EXPECT_EQ(s.at("menuPictureItem"), 1);
}

TEST(LauncherE2e, TheFirstMenuFrameIsZoomNinetyNineAngleFourWithItsPicture) {
  REQUIRE_LAUNCHER();
  e2e::Sandbox sandbox;
  e2e::Run run = LauncherRun(sandbox, {"NOSFX"}, kSkipIntro);
  run.frames = 1;
  const e2e::Result r = e2e::RunProgram(sandbox, run);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const json s = e2e::ReadStateJson(r.Dump("state.json"));
  EXPECT_EQ(s.at("menuZoom"), 99);
  EXPECT_EQ(s.at("menuZoomStep"), -1);
  EXPECT_EQ(s.at("menuAngle"), 4);
  EXPECT_EQ(s.at("menuItem"), 1);
  EXPECT_EQ(s.at("menuPictureItem"), 1);
  EXPECT_EQ(s.at("menuPictureLoads"), 1);
  EXPECT_EQ(s.at("creditsRowCount"), 51);
}

TEST(LauncherE2e, TheArrowsMoveTheSelectionRoundAndBothTogetherCancel) {
  REQUIRE_LAUNCHER();
  e2e::Sandbox sandbox;
  // A key down at the start of frame N and up at the start of N + 1 is read by frame N only.
  const struct {
    const char* name;
    const char* keys;
    std::vector<int> items;  // menuItem after frames 1, 3, 5
  } cases[] = {
      {"down three times", "f1 down Down\nf2 up Down\nf3 down Down\nf4 up Down\nf5 down Down\nf6 up Down\n",
       {2, 3, 1}},
      {"up from NEW GAME", "f1 down Up\nf2 up Up\n", {3, 3, 3}},
      {"both at once", "f1 down Up\nf1 down Down\nf2 up Up\nf2 up Down\n", {1, 1, 1}},
  };
  for (const auto& c : cases) {
    e2e::Run run = LauncherRun(sandbox, {"NOSFX"}, std::string(kSkipIntro) + c.keys + "f2 state a\nf4 state b\nf6 state c\n");
    run.frames = 6;
    const e2e::Result r = e2e::RunProgram(sandbox, run);
    ASSERT_EQ(r.exitCode, 0) << c.name << "\n" << r.output;
    EXPECT_EQ(e2e::ReadStateJson(r.Dump("a.json")).at("menuItem"), c.items[0]) << c.name;
    EXPECT_EQ(e2e::ReadStateJson(r.Dump("b.json")).at("menuItem"), c.items[1]) << c.name;
    EXPECT_EQ(e2e::ReadStateJson(r.Dump("c.json")).at("menuItem"), c.items[2]) << c.name;
  }
}

TEST(LauncherE2e, EscEndsTheMenuAtOnce) {
  REQUIRE_LAUNCHER();
  e2e::Sandbox sandbox;
  const e2e::Result r = e2e::RunProgram(sandbox, LauncherRun(sandbox, {"NOSFX"}, std::string(kSkipIntro) + "f2 down Esc\n"));
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(e2e::ReadStateJson(r.Dump("state.json")).at("menuAngle"), 8);
  EXPECT_FALSE(e2e::FileExists(sandbox.Path("exec.txt")));
  // No fade: the menu's palette is still on screen.
  const std::vector<unsigned char> bmp = e2e::ReadBytes(r.Dump("final.bmp"));
  ASSERT_GT(bmp.size(), 1078u);
  EXPECT_NE(BmpColour(bmp, 208), (std::array<int, 3>{252, 0, 0}));
}

// True when the recording holds a stretch of the sound's samples as they are (one voice alone).
bool Heard(const std::vector<unsigned char>& recording, const std::vector<unsigned char>& wav) {
  if (wav.size() < 44 + 3000 || recording.size() < 44) return false;
  const auto piece = wav.begin() + 44 + 2000;
  return std::search(recording.begin() + 44, recording.end(), piece, piece + 400) != recording.end();
}

TEST(LauncherE2e, QuitScreamsWithSoundAndFadesToRedWhateverEscDoes) {
  REQUIRE_LAUNCHER();
  e2e::Sandbox sandbox;
  const std::vector<unsigned char> scream = e2e::ReadBytes(sandbox.Path("DATA/SFX/scream.wav"));
  const std::vector<unsigned char> click = e2e::ReadBytes(sandbox.Path("DATA/SFX/srlaunch.wav"));
  // Up to QUIT once the logo's sound is over, then Enter and Esc together: Esc is not looked at during
  // the 65 steps.
  const std::string script = std::string(kSkipIntro) + "f20 down Up\nf21 up Up\nf23 down Enter\nf23 down Esc\n";
  for (const bool soundOn : {true, false}) {
    e2e::Run run = LauncherRun(sandbox, soundOn ? std::vector<std::string>{} : std::vector<std::string>{"NOSFX"}, script);
    const std::string audio = sandbox.Path(soundOn ? "loud.wav" : "quiet.wav");
    run.env["BRASK_AUDIO"] = audio;
    const e2e::Result r = e2e::RunProgram(sandbox, run);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_FALSE(e2e::FileExists(sandbox.Path("exec.txt")));
    const std::vector<unsigned char> bmp = e2e::ReadBytes(r.Dump("final.bmp"));
    ASSERT_GT(bmp.size(), 1078u);
    for (int i : {0, 1, 90, 208, 255}) EXPECT_EQ(BmpColour(bmp, i), (std::array<int, 3>{252, 0, 0})) << "entry " << i;
    if (soundOn) {
      const std::vector<unsigned char> heard = e2e::ReadBytes(audio);
      EXPECT_TRUE(Heard(heard, scream)) << "no scream";
      EXPECT_TRUE(Heard(heard, click)) << "no click";
    } else {
      // The capture is made at start; with NOSFX nothing is ever mixed into it: a header and no samples.
      EXPECT_EQ(e2e::ReadBytes(audio).size(), 44u) << "sound was started with NOSFX";
    }
  }
}

TEST(LauncherE2e, CreditsChosenWithEnterHeldWaitForItsRelease) {
  REQUIRE_LAUNCHER();
  e2e::Sandbox sandbox;
  // CREDITS after frame 1; Enter from frame 3 held until 20 s; then Space ends the credits at 25 s.
  const std::string script = std::string(kSkipIntro) +
                             "f1 down Down\nf2 up Down\nf3 down Enter\n19000ms state held\n20000ms up Enter\n"
                             "21000ms state running\n25000ms down Space\n25100ms up Space\n26000ms state back\n"
                             "26001ms quit\n";
  const e2e::Result r = e2e::RunProgram(sandbox, LauncherRun(sandbox, {"NOSFX"}, script));
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const json held = e2e::ReadStateJson(r.Dump("held.json"));
  EXPECT_EQ(held.at("creditsRunning"), 0) << "the credits began before Enter was let go";
  const json running = e2e::ReadStateJson(r.Dump("running.json"));
  EXPECT_EQ(running.at("creditsRunning"), 1);
  // One pixel a frame, four retraces a frame: about 17 frames in the second after the release.
  EXPECT_GE(running.at("creditsScroll").get<int>(), 180 - 19);
  EXPECT_LE(running.at("creditsScroll").get<int>(), 180 - 15);
  // Back in the menu: still CREDITS, its picture not loaded again.
  const json back = e2e::ReadStateJson(r.Dump("back.json"));
  EXPECT_EQ(back.at("creditsRunning"), 0);
  EXPECT_EQ(back.at("menuItem"), 2);
  EXPECT_EQ(back.at("menuPictureItem"), 2);
  EXPECT_EQ(back.at("menuPictureLoads"), 2);
  EXPECT_GT(back.at("menuAngle").get<int>(), running.at("menuAngle").get<int>()) << "the menu did not go on";
}

TEST(LauncherE2e, NewGameStartsTheGameInTheLaunchersPlace) {
  REQUIRE_LAUNCHER();
  e2e::Sandbox sandbox;
  e2e::Run run;
  run.program = "launcher";
  run.args = {"nosfx"};
  // The game reads the same harness settings afresh: its own frames from 1, its own dumps at the end.
  run.script = "0ms down Enter\nf2 up Enter\nf3 state gameFrame3\n";
  run.frames = 3;
  const e2e::Result r = e2e::RunProgram(sandbox, run);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const json game = e2e::ReadStateJson(r.Dump("gameFrame3.json"));
  ASSERT_TRUE(game.is_object());
  EXPECT_TRUE(game.contains("health")) << "not the game's state";
  EXPECT_EQ(game.at("soundOn"), 0);
  EXPECT_EQ(game.at("commandLine"), "NOSFX");
  const json last = e2e::ReadStateJson(r.Dump("state.json"));
  EXPECT_TRUE(last.contains("cameraYaw"));
  EXPECT_FALSE(last.contains("menuItem"));
  // The game's frame, not the faded menu: the screen shows the level in the game's palette.
  const std::vector<unsigned char> bmp = e2e::ReadBytes(r.Dump("final.bmp"));
  ASSERT_GT(bmp.size(), 1078u);
  EXPECT_GT(std::count_if(bmp.begin() + 1078, bmp.end(), [](unsigned char c) { return c != 0; }), 10000);
}

}  // namespace
