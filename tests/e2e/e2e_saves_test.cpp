// Saves, restores and screenshots end to end: brask run headless with key scripts on the shipped levels,
// its states, screens and files read back; the game going on after an empty slot, a damaged file or a
// write that fails, and whole files whatever moment a kill -9 comes at.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <regex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "e2e/e2e_support.h"
#include "media/media.h"
#include "platform/kit.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using Bytes = std::vector<unsigned char>;

#define REQUIRE_GAME()                                                                       \
  do {                                                                                       \
    if (!e2e::GameDirReady()) GTEST_SKIP() << "no game directory yet at " << e2e::GameDir(); \
  } while (0)

e2e::Result Play(const e2e::Sandbox& sandbox, const std::string& script, int frames,
                 std::map<std::string, std::string> env = {}) {
  e2e::Run run;
  run.args = {"NOSFX"};
  run.frames = frames;
  run.script = script;
  run.env = std::move(env);
  return e2e::RunProgram(sandbox, run);
}

// A key held for exactly the frames first..last.
std::string Hold(const std::string& key, int first, int last) {
  return "f" + std::to_string(first) + " down " + key + "\nf" + std::to_string(last + 1) + " up " + key + "\n";
}

Picture ReadShot(const std::string& path) {
  Picture p;
  std::string reason;
  const Bytes file = e2e::ReadBytes(path);
  EXPECT_TRUE(DecodePicture(file, p, reason)) << path << ": " << reason;
  return p;
}

// The kit's rule for the palette entry nearest (r, g, b).
int Nearest(const Picture& p, int r, int g, int b) {
  int best = 0, dr = 64, dg = 64, db = 64;
  for (int i = 0; i < 256; ++i) {
    const int er = std::abs(p.palette[3 * i] - r), eg = std::abs(p.palette[3 * i + 1] - g),
              eb = std::abs(p.palette[3 * i + 2] - b);
    if (er <= dr && eg <= dg && eb <= db) {
      best = i;
      dr = er;
      dg = eg;
      db = eb;
    }
  }
  return best;
}

// True when every set pixel of the text's glyphs, centred at row 100, has the colour nearest dark red.
bool ShowsMessage(const Picture& shot, const std::string& text) {
  const int colour = Nearest(shot, 40, 0, 0);
  const int x0 = (320 - 8 * static_cast<int>(text.size())) / 2;
  const uint8_t* font = KitFont();
  for (size_t i = 0; i < text.size(); ++i) {
    for (int row = 0; row < 8; ++row) {
      const uint8_t bits = font[static_cast<uint8_t>(text[i]) * 8 + row];
      for (int col = 0; col < 8; ++col) {
        if ((bits & (0x80 >> col)) == 0) continue;
        const int x = x0 + 8 * static_cast<int>(i) + col, y = 100 + row;
        if (shot.pixels[static_cast<size_t>(y * 320 + x)] != colour) return false;
      }
    }
  }
  return true;
}

// The fields of the state a save keeps.
json Kept(const json& s) {
  json k;
  for (const char* name : {"cameraX", "cameraY", "cameraZ", "cameraYaw", "cameraRoll", "currentWeapon", "weaponOwned",
                           "health", "ammo", "keyHeld", "currentLevel", "currentPart", "partVisited"}) {
    k[name] = s.at(name);
  }
  return k;
}

std::set<std::string> Files(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.insert(e.path().filename().string());
  return names;
}

TEST(SavesE2e, SaveInSlotThreeWalkAndF7BringsTheSaveBackLookingAhead) {
  REQUIRE_GAME();
  e2e::Sandbox sandbox;
  const std::string script = Hold("PgUp", 5, 6) + Hold("F3", 10, 10) + "f12 state saved\n" + Hold("Up", 12, 40) +
                             Hold("Left", 41, 49) + Hold("PgDn", 50, 50) + "f55 state walked\n" + Hold("F7", 60, 60) +
                             "f62 state restored\n";
  const e2e::Result r = Play(sandbox, script, 65);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const json saved = e2e::ReadStateJson(r.Dump("saved.json"));
  const json walked = e2e::ReadStateJson(r.Dump("walked.json"));
  const json restored = e2e::ReadStateJson(r.Dump("restored.json"));
  EXPECT_EQ(saved.at("cameraPitch"), 10);
  EXPECT_EQ(saved.at("horizonRow"), 120);
  EXPECT_NE(walked.at("cameraZ"), saved.at("cameraZ"));
  EXPECT_NE(walked.at("cameraYaw"), saved.at("cameraYaw"));
  EXPECT_EQ(Kept(restored), Kept(saved));
  EXPECT_EQ(restored.at("cameraPitch"), 0);
  EXPECT_EQ(restored.at("horizonRow"), 100);
  EXPECT_EQ(restored.at("restoreSlot"), 3);
  EXPECT_EQ(e2e::ReadBytes(sandbox.Path("DATA/SAVES/save3.dat")).size(), 87u);
}

// The messages, taken off the screen during their 50-retrace wait (key pressed at 5 s, screen at 5.4 s).
TEST(SavesE2e, AnEmptySlotADamagedFileAndAMissingFolderOnlySaySoAndPlayGoesOn) {
  REQUIRE_GAME();
  struct Case {
    const char* what;
    const char* key;
    std::string prepare;   // "damaged": a save2.dat that is not a saved game; "nosaves": no DATA/SAVES
    const char* message;
  };
  const Case cases[] = {
      {"save", "F2", "", "Game saved successfully in slot 2"},
      {"empty slot", "F6", "", "No game saved in slot 2"},
      {"damaged file", "F6", "damaged", "Slot 2 does not hold a saved game"},
      {"no folder", "F2", "nosaves", "Game not saved: folder missing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    e2e::Sandbox sandbox;
    if (c.prepare == "damaged") {
      std::ofstream(sandbox.Path("DATA/SAVES/save2.dat"), std::ios::binary) << std::string(87, '\xFD');
    }
    if (c.prepare == "nosaves") fs::remove_all(sandbox.Path("DATA/SAVES"));
    const std::string script = "4900ms state before\n5000ms down " + std::string(c.key) +
                               "\n5040ms up " + c.key + "\n5400ms shot message\n6000ms state after\n";
    const e2e::Result r = Play(sandbox, script, 250);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_TRUE(ShowsMessage(ReadShot(r.Dump("message.bmp")), c.message));
    const json before = e2e::ReadStateJson(r.Dump("before.json"));
    const json after = e2e::ReadStateJson(r.Dump("after.json"));
    EXPECT_EQ(Kept(after), Kept(before));
    EXPECT_EQ(after.at("restoreSlot"), std::string(c.what) == "save" ? 2 : 1);
    const json last = e2e::ReadStateJson(r.Dump("state.json"));
    EXPECT_EQ(Kept(last), Kept(before)) << "the game went on to its last frame";
  }
}

// A full disk for real: a small filesystem mounted over the sandbox's DATA\SAVES (skipped without the
// right to mount). The old save stays byte for byte and the game goes on.
TEST(SavesE2e, ASaveOnAFullDiskSaysSoAndKeepsTheOldSave) {
  REQUIRE_GAME();
  e2e::Sandbox sandbox;
  const e2e::Result first = Play(sandbox, Hold("F1", 5, 5), 8);
  ASSERT_EQ(first.exitCode, 0) << first.output;
  const Bytes old = e2e::ReadBytes(sandbox.Path("DATA/SAVES/save1.dat"));
  ASSERT_EQ(old.size(), 87u);
  const std::string saves = sandbox.Path("DATA/SAVES");
  if (::mount("tmpfs", saves.c_str(), "tmpfs", 0, "size=16k") != 0) GTEST_SKIP() << "cannot mount a tmpfs here";
  {
    std::ofstream(saves + "/save1.dat", std::ios::binary).write(reinterpret_cast<const char*>(old.data()), 87);
    std::ofstream filler(saves + "/filler", std::ios::binary);
    const std::string block(1024, 'x');
    for (int i = 0; i < 64 && filler; ++i) filler.write(block.data(), 1024);
  }
  const e2e::Result r = Play(sandbox, Hold("Up", 5, 20) + "5000ms down F1\n5040ms up F1\n5400ms shot message\n", 250);
  const Bytes after = e2e::ReadBytes(saves + "/save1.dat");
  const std::set<std::string> left = Files(saves);
  ::umount(saves.c_str());
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_TRUE(ShowsMessage(ReadShot(r.Dump("message.bmp")), "Game not saved: disk full"));
  EXPECT_EQ(after, old);
  EXPECT_EQ(left, (std::set<std::string>{"filler", "save1.dat"}));
}

// F9 writes the frame shown last with the game palette, under a name of eight letters a-x; held, it takes
// one a frame.
TEST(SavesE2e, F9WritesTheFrameShownLastAndOneAFrameWhileHeld) {
  REQUIRE_GAME();
  e2e::Sandbox sandbox;
  // Turning all along, so that every frame differs from the one before.
  const e2e::Result r = Play(sandbox, Hold("Left", 10, 39) + "f20 shot before\n" + Hold("F9", 20, 20) + Hold("F10", 30, 32), 40);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const std::set<std::string> names = Files(sandbox.Path("DATA/SCREENS"));
  ASSERT_EQ(names.size(), 4u);
  const std::regex pattern("[a-x]{8}\\.bmp");
  for (const std::string& n : names) EXPECT_TRUE(std::regex_match(n, pattern)) << n;
  // One of them is the frame before frame 20 exactly (the harness writes the DAC, which holds the palette).
  const Bytes before = e2e::ReadBytes(r.Dump("before.bmp"));
  int same = 0;
  for (const std::string& n : names) {
    const Bytes file = e2e::ReadBytes(sandbox.Path("DATA/SCREENS/" + n));
    EXPECT_EQ(file.size(), 65078u);
    if (file == before) ++same;
  }
  EXPECT_EQ(same, 1);
  const Picture shot = ReadShot(sandbox.Path("DATA/SCREENS/" + *names.begin()));
  EXPECT_EQ(shot.width, 320);
  EXPECT_EQ(shot.height, 200);
  const Bytes pal = e2e::ReadBytes(sandbox.Path("DATA/mainpal.dat"));
  EXPECT_TRUE(std::equal(shot.palette.begin(), shot.palette.end(), pal.begin() + 7));
}

// A screenshot that cannot be written says why and the game plays on.
TEST(SavesE2e, AScreenshotWithoutItsFolderSaysSoAndPlayGoesOn) {
  REQUIRE_GAME();
  e2e::Sandbox sandbox;
  fs::remove_all(sandbox.Path("DATA/SCREENS"));
  const e2e::Result r = Play(sandbox, "5000ms down F9\n5040ms up F9\n5400ms shot message\n", 250);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_TRUE(ShowsMessage(ReadShot(r.Dump("message.bmp")), "Screen not saved: folder missing"));
}

// A file-size limit of the host smaller than a screenshot: the write fails with its reason instead of
// SIGXFSZ ending the program, and the game goes on to its last frame. (The harness's own shots cannot
// be written under the limit either, nor its state dumps: the message is checked in the world tests.)
TEST(SavesE2e, AFileSizeLimitFailsTheScreenshotButNotTheGame) {
  REQUIRE_GAME();
  e2e::Sandbox sandbox;
  rlimit old{};
  ::getrlimit(RLIMIT_FSIZE, &old);
  rlimit limited = old;
  limited.rlim_cur = 32768;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);   // handed down to the program
  const e2e::Result r = Play(sandbox, Hold("F9", 20, 22) + Hold("F1", 30, 30), 60);
  ::setrlimit(RLIMIT_FSIZE, &old);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_TRUE(Files(sandbox.Path("DATA/SCREENS")).empty());
  EXPECT_EQ(e2e::ReadBytes(sandbox.Path("DATA/SAVES/save1.dat")).size(), 87u) << "the game went on and saved";
}

// ---- Kills at random moments -------------------------------------------------------------------------

pid_t Start(const e2e::Sandbox& sandbox, const std::string& scriptPath, int frames) {
  const std::string program = sandbox.Path("brask");
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (::chdir(sandbox.Dir().c_str()) != 0) ::_exit(126);
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, 1);
    ::dup2(null, 2);
    const std::string frameText = "BRASK_FRAMES=" + std::to_string(frames), scriptText = "BRASK_SCRIPT=" + scriptPath;
    char* const argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>("NOSFX"), nullptr};
    char* const envp[] = {const_cast<char*>("BRASK_VIDEO=headless"), const_cast<char*>("BRASK_SEED=1"),
                          const_cast<char*>(frameText.c_str()), const_cast<char*>(scriptText.c_str()), nullptr};
    ::execve(program.c_str(), argv, envp);
    ::_exit(127);
  }
  return pid;
}

// A temporary sprite file as the game writes it: the count line, then that many lines of n fields, CR LF.
bool WholeSpriteFile(const std::string& path, int fields) {
  std::ifstream in(path, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = text.find("\r\n", start);
    if (end == std::string::npos) return false;
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  if (lines.empty()) return false;
  const int count = std::stoi(lines[0]);
  if (static_cast<int>(lines.size()) != count + 1) return false;
  for (size_t i = 1; i < lines.size(); ++i) {
    if (std::count(lines[i].begin(), lines[i].end(), ',') != fields - 1) return false;
  }
  return true;
}

// Saves in two parts, then a hundred runs that restore one part and the other and save in between, each
// killed at a random moment. Every file is whole after each kill, and the next start-up leaves nothing
// of the killed writes behind.
TEST(SavesE2e, KillsAtRandomMomentsNeverLeaveAPartialFile) {
  REQUIRE_GAME();
  // A kill -9 ends the program, not the machine: what it leaves is the same in memory-backed folders, where
  // the hundred runs go faster (the syncs to disk cost nothing there).
  const char* tmp = std::getenv("TMPDIR");
  const std::string oldTmp = tmp != nullptr ? tmp : "";
  if (::access("/dev/shm", W_OK) == 0) ::setenv("TMPDIR", "/dev/shm", 1);
  e2e::Sandbox sandbox;
  if (tmp != nullptr) {
    ::setenv("TMPDIR", oldTmp.c_str(), 1);
  } else {
    ::unsetenv("TMPDIR");
  }
  ASSERT_EQ(Play(sandbox, Hold("F2", 3, 3), 5, {{"BRASK_WARP", "1,2"}}).exitCode, 0);
  ASSERT_EQ(Play(sandbox, Hold("F1", 3, 3), 5).exitCode, 0);
  std::string script;
  for (int k = 5; k < 100; k += 4) {
    script += Hold("F5", k, k) + Hold("F3", k + 1, k + 1) + Hold("F6", k + 2, k + 2) + Hold("F4", k + 3, k + 3);
  }
  const std::string scriptPath = sandbox.Path("kills.script");
  std::ofstream(scriptPath) << script;

  // How long a whole run takes here, to spread the kills over it.
  const auto t0 = std::chrono::steady_clock::now();
  int status = 0;
  ::waitpid(Start(sandbox, scriptPath, 100), &status, 0);
  const auto whole = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - t0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

  std::mt19937 random(20261221);
  std::uniform_int_distribution<long> moment(0, whole.count());
  int leftoversSeen = 0;
  for (int kill = 0; kill < 100; ++kill) {
    SCOPED_TRACE(kill);
    const pid_t pid = Start(sandbox, scriptPath, 100);
    std::this_thread::sleep_for(std::chrono::microseconds(moment(random)));
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    for (int slot = 1; slot <= 4; ++slot) {
      const std::string save = sandbox.Path("DATA/SAVES/save" + std::to_string(slot) + ".dat");
      if (e2e::FileExists(save)) {
        ASSERT_EQ(e2e::ReadBytes(save).size(), 87u) << save;
      }
    }
    for (const char* part : {"1_1", "1_2"}) {
      ASSERT_TRUE(WholeSpriteFile(sandbox.Path(std::string("DATA/TEMP/sprv") + part + ".dat"), 3)) << part;
      ASSERT_TRUE(WholeSpriteFile(sandbox.Path(std::string("DATA/TEMP/sprt") + part + ".dat"), 7)) << part;
    }
    if (Files(sandbox.Path("DATA/TEMP")).size() > 4 || Files(sandbox.Path("DATA/SAVES")).size() > 4) ++leftoversSeen;
  }
  // A start-up clears what the killed writes left (finishing a commit whose note was written).
  ASSERT_EQ(Play(sandbox, "", 1).exitCode, 0);
  EXPECT_EQ(Files(sandbox.Path("DATA/TEMP")),
            (std::set<std::string>{"sprv1_1.dat", "sprt1_1.dat", "sprv1_2.dat", "sprt1_2.dat"}));
  EXPECT_EQ(Files(sandbox.Path("DATA/SAVES")),
            (std::set<std::string>{"save1.dat", "save2.dat", "save3.dat", "save4.dat"}));
  std::printf("kills that left the remains of a write: %d of 100\n", leftoversSeen);
}

}  // namespace

namespace {

// ---- Death ----------------------------------------------------------------------------------------------

// The state after a run whose starting state (BRASK_SET) kills the player at the end of frame 1.
json DieAtOnce(const e2e::Sandbox& sandbox, const std::string& set, const std::string& script = "",
               std::map<std::string, std::string> env = {}) {
  env["BRASK_SET"] = set;
  const e2e::Result r = Play(sandbox, "f1 state first\n" + script, 10, env);
  EXPECT_EQ(r.exitCode, 0) << r.output;
  return r.exitCode == 0 ? e2e::ReadStateJson(r.Dump("state.json")) : json();
}

TEST(SavesE2e, DeathRestoresTheSlotSavedLastEvenFromAnEarlierRun) {
  REQUIRE_GAME();
  e2e::Sandbox sandbox;
  // An earlier run saves in slot 1, walks on and saves in slot 4.
  const e2e::Result first =
      Play(sandbox, Hold("F1", 5, 5) + "f6 state one\n" + Hold("Up", 6, 30) + Hold("Right", 31, 40) +
                        Hold("F4", 45, 45) + "f46 state four\n", 50);
  ASSERT_EQ(first.exitCode, 0) << first.output;
  const json one = e2e::ReadStateJson(first.Dump("one.json"));
  const json four = e2e::ReadStateJson(first.Dump("four.json"));
  ASSERT_NE(Kept(one), Kept(four));

  // This run dies at once: slot 1 is the slot of a fresh run, and its file from the earlier run stands.
  json s = DieAtOnce(sandbox, "health=0");
  EXPECT_EQ(Kept(s), Kept(one));
  // Saved last in slot 4 (as restoreSlot says), the death brings slot 4 back.
  s = DieAtOnce(sandbox, "health=-5 restoreSlot=4");
  EXPECT_EQ(Kept(s), Kept(four));
  EXPECT_EQ(s.at("cameraPitch"), 0);
  EXPECT_EQ(s.at("horizonRow"), 100);
}

// Esc held in the frame in which the player dies ends the game, but after the restore.
TEST(SavesE2e, EscHeldWhileDyingEndsTheGameAfterTheRestore) {
  REQUIRE_GAME();
  e2e::Sandbox sandbox;
  const e2e::Result first = Play(sandbox, Hold("Up", 3, 20) + Hold("F1", 25, 25) + "f26 state saved\n", 30);
  ASSERT_EQ(first.exitCode, 0) << first.output;
  const json saved = e2e::ReadStateJson(first.Dump("saved.json"));
  e2e::Run run;
  run.args = {"NOSFX"};
  run.frames = 100;
  run.script = "f1 down Esc\n";
  run.env = {{"BRASK_SET", "health=0"}};
  const e2e::Result r = e2e::RunProgram(sandbox, run);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const json last = e2e::ReadStateJson(r.Dump("state.json"));
  EXPECT_EQ(Kept(last), Kept(saved));
}

// A death in a fresh game directory, before anything was saved: the level starts again from its part 1
// at its start, with the health, weapons and ammunition brought into it, and the game goes on.
TEST(SavesE2e, DeathBeforeAnySaveStartsTheLevelAgain) {
  REQUIRE_GAME();
  e2e::Sandbox sandbox;
  const e2e::Result fresh = Play(sandbox, "f1 state start\n", 2);
  ASSERT_EQ(fresh.exitCode, 0) << fresh.output;
  const json start = e2e::ReadStateJson(fresh.Dump("start.json"));
  // The part 2 of level 1 entered at start-up, the player hurt, a key taken and rounds spent, then dead.
  const json s = DieAtOnce(sandbox, "health=0 keyHeld.2=1 ammo.1=3 cameraX=777", Hold("Up", 3, 6),
                           {{"BRASK_WARP", "1,2"}});
  ASSERT_TRUE(s.is_object());
  EXPECT_EQ(s.at("currentLevel"), 1);
  EXPECT_EQ(s.at("currentPart"), 1);
  EXPECT_EQ(s.at("health"), 100);
  EXPECT_EQ(s.at("ammo"), start.at("ammo"));
  EXPECT_EQ(s.at("keyHeld"), start.at("keyHeld"));
  EXPECT_EQ(s.at("weaponOwned"), start.at("weaponOwned"));
  EXPECT_EQ(s.at("cameraX"), start.at("cameraX"));
  EXPECT_NE(s.at("cameraZ"), start.at("cameraZ")) << "walked on after the restart";
  EXPECT_EQ(s.at("sprites"), start.at("sprites"));
  EXPECT_TRUE(Files(sandbox.Path("DATA/SAVES")).empty());
}

}  // namespace

namespace {

// With sound, the death starts with the scream on voice 6, in the frame the player dies in.
TEST(SavesE2e, TheDeathScreamPlaysOnVoiceSix) {
  REQUIRE_GAME();
  e2e::Sandbox sandbox;
  const std::string log = sandbox.Path("sounds.log");
  e2e::Run run;
  run.frames = 5;
  run.env = {{"BRASK_SET", "health=0"}, {"BLASTER", "A220 I5 D1"}, {"BRASK_SOUNDLOG", log}};
  const e2e::Result r = e2e::RunProgram(sandbox, run);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  std::ifstream in(log);
  std::vector<std::string> plays;
  for (std::string line; std::getline(in, line);) {
    if (line.find("PLAY") != std::string::npos) plays.push_back(line);
  }
  ASSERT_EQ(plays.size(), 1u);
  EXPECT_EQ(plays[0].substr(0, 2), "1 ");
  EXPECT_NE(plays[0].find("PLAY 7 6"), std::string::npos) << plays[0];
}

}  // namespace
