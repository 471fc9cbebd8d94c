// Golden frames: fixed views of the shipped levels rendered by the game headless and compared byte for
// byte with the approved pictures beside this file. BRASK_APPROVE_GOLDEN=1 writes the new pictures as the
// approved ones instead (tests/golden/approve.sh).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <ostream>
#include <string>
#include <system_error>
#include <vector>

#include "e2e/e2e_support.h"

namespace {

struct View {
  const char* name;
  const char* warp;    // level,part
  const char* script;  // ends with the shot and a quit
  const char* set;     // a starting state (BRASK_SET), or empty
};

// Each view starts where level L puts the player (part 1: the other parts are entered through exits) and
// walks there through open floor only, past no door or pick-up. A held Up walks 12 units a frame and the
// player glides 66 units on after it is released; Left and Right turn 3 degrees a frame (yaw 0 faces north,
// 90 east); W switches the wireframe. Each walk is let settle before the next turn.
constexpr View kViews[] = {
    // Level 3: from the courtyard east and south through the gap in its south wall into the long corridor,
    // then west down its length to the far end: the wall pictures on both sides, a soldier far down it.
    {"corridor", "3,1",
     "f2 down Right\nf32 up Right\nf33 down Up\nf40 up Up\nf52 down Right\nf82 up Right\nf83 down Up\n"
     "f111 up Up\nf123 down Right\nf153 up Right\nf160 shot corridor\nf161 quit\n", ""},
    // Level 3: west along the north side of the courtyard, a step south, then turned south-east: the machine
    // gun on the floor close by, the soldier and the barrel beyond it, the shaded block on the south wall.
    {"room_with_sprites", "3,1",
     "f2 down Left\nf32 up Left\nf33 down Up\nf99 up Up\nf114 down Left\nf144 up Left\nf145 down Up\n"
     "f146 up Up\nf161 down Left\nf179 up Left\nf183 shot room_with_sprites\nf184 quit\n", ""},
    // Level 1: turned round in the first room and a few steps on, the closed door in its gap in the south wall.
    {"door", "1,1", "f2 down Right\nf62 up Right\nf63 down Up\nf85 up Up\nf103 shot door\nf104 quit\n", ""},
    // Level 3: a step west, then south out of the courtyard, across the corridor and into the guard room, to
    // the grille in its south wall: the works behind it through the holes, an obstacle and the striped block.
    {"see_through_grille", "3,1",
     "f2 down Left\nf32 up Left\nf33 down Up\nf34 up Up\nf49 down Left\nf79 up Left\nf80 down Up\nf127 up Up\n"
     "f145 shot see_through_grille\nf146 quit\n", ""},
    // The same place as room_with_sprites with the wireframe on.
    {"wireframe", "3,1",
     "f2 down Left\nf32 up Left\nf33 down Up\nf99 up Up\nf114 down Left\nf144 up Left\nf145 down Up\n"
     "f146 up Up\nf161 down Left\nf179 up Left\nf180 tap W\nf186 shot wireframe\nf187 quit\n", ""},
    // Level 1: straight north from the start into the wall and still pressing on when the shot is taken.
    {"against_a_wall", "1,1", "f2 down Up\nf40 shot against_a_wall\nf41 up Up\nf42 quit\n", ""},
    // The weapons firing: the frame each one shows at a moment of its sequence, over the views above.
    // The corridor, the pistol's first frame: the gun and its muzzle flash.
    {"pistol_fires", "3,1",
     "f2 down Right\nf32 up Right\nf33 down Up\nf40 up Up\nf52 down Right\nf82 up Right\nf83 down Up\n"
     "f111 up Up\nf123 down Right\nf153 up Right\nf160 down Ctrl\nf161 up Ctrl\nf161 shot pistol_fires\n"
     "f162 quit\n",
     ""},
    // The room with sprites, the rifle's fifth frame: swung up to the left and cocked.
    {"rifle_pumps", "3,1",
     "f2 down Left\nf32 up Left\nf33 down Up\nf99 up Up\nf114 down Left\nf144 up Left\nf145 down Up\n"
     "f146 up Up\nf161 down Left\nf179 up Left\nf180 down 2\nf181 up 2\nf185 down Ctrl\nf186 up Ctrl\n"
     "f190 shot rifle_pumps\nf191 quit\n",
     "weaponOwned.2=1 ammo.2=10"},
    // The same place, the machine gun's second frame: the barrels turned on, the second flash.
    {"machine_gun_fires", "3,1",
     "f2 down Left\nf32 up Left\nf33 down Up\nf99 up Up\nf114 down Left\nf144 up Left\nf145 down Up\n"
     "f146 up Up\nf161 down Left\nf179 up Left\nf180 down 3\nf181 up 3\nf185 down Ctrl\nf186 up Ctrl\n"
     "f187 shot machine_gun_fires\nf188 quit\n",
     "weaponOwned.3=1 ammo.3=50"},
    // The views the truth measure (bench/render/render_truth_bench) found worst before the walls were cut
    // into strips: the grille of level 3 at a slant from the courtyard, most pixels on the wrong surface ...
    {"grille_at_a_slant", "3,1", "f2 shot grille_at_a_slant\nf3 quit\n", "cameraX=3417 cameraZ=1367 cameraYaw=135"},
    // ... the brick wall of level 1, part 2 close by on the left, the texture furthest from where it belongs ...
    {"along_a_brick_wall", "1,2", "f2 shot along_a_brick_wall\nf3 quit\n", "cameraX=1467 cameraZ=467 cameraYaw=270"},
    // ... and, as a player finds them, the wall beside the first room's picture, which smeared a dark wedge
    // under it.
    {"beside_a_wall_picture", "1,1", "f2 shot beside_a_wall_picture\nf3 quit\n",
     "cameraX=250 cameraZ=2275 cameraYaw=270"},
    // The map overlay over the room with sprites: walls, the door strips, pick-ups, enemies and the player.
    {"map_overlay", "3,1",
     "f2 down Left\nf32 up Left\nf33 down Up\nf99 up Up\nf114 down Left\nf144 up Left\nf145 down Up\n"
     "f146 up Up\nf161 down Left\nf179 up Left\nf180 tap Tab\nf183 shot map_overlay\nf184 quit\n",
     ""},
    // The frame rate over the clouds of level 1's day sky (looking up, turned a little left), once it has
    // counted a second.
    {"frame_rate_over_clouds", "1,1",
     "f2 tap F\nf3 down PgUp\nf13 up PgUp\nf14 down Left\nf24 up Left\nf75 shot frame_rate_over_clouds\nf76 quit\n",
     ""},
};

void PrintTo(const View& view, std::ostream* os) { *os << view.name; }

std::string ApprovedPath(const std::string& name) {
  return std::string(BRASK_SOURCE_DIR) + "/tests/golden/" + name + ".bmp";
}

class GoldenFrames : public ::testing::TestWithParam<View> {};

TEST_P(GoldenFrames, MatchesTheApprovedPicture) {
  if (!e2e::GameDirReady()) GTEST_SKIP() << "no game directory with shipped levels at " << e2e::GameDir();
  const View& view = GetParam();
  const std::string level(view.warp, std::strchr(view.warp, ',')), part(std::strchr(view.warp, ',') + 1);
  if (!e2e::FileExistsAnyCase(e2e::GameDir(), "DATA/LEVELS/LEVEL" + level + "/ver" + level + "_" + part + ".dat")) {
    GTEST_SKIP() << "the game directory " << e2e::GameDir() << " has no level " << level << ", part " << part;
  }
  e2e::Sandbox sandbox;
  e2e::Run run;
  run.args = {"NOSFX"};
  run.env = {{"BRASK_WARP", view.warp}, {"BRASK_CLOCK", "36000"}};
  run.script = view.script;
  if (view.set[0] != '\0') run.env["BRASK_SET"] = view.set;
  const e2e::Result result = e2e::RunProgram(sandbox, run);
  ASSERT_EQ(result.exitCode, 0) << result.output;
  const std::string shot = result.Dump(std::string(view.name) + ".bmp");
  ASSERT_TRUE(e2e::FileExists(shot)) << "the run wrote no " << shot << "\n" << result.output;
  const std::vector<unsigned char> frame = e2e::ReadBytes(shot);

  const std::string approved = ApprovedPath(view.name);
  if (const char* approve = std::getenv("BRASK_APPROVE_GOLDEN"); approve != nullptr && std::string(approve) == "1") {
    std::filesystem::copy_file(shot, approved, std::filesystem::copy_options::overwrite_existing);
    std::printf("approved %s\n", approved.c_str());
    return;
  }
  ASSERT_TRUE(e2e::FileExists(approved)) << "no approved picture " << approved << ": run tests/golden/approve.sh";
  const std::vector<unsigned char> expected = e2e::ReadBytes(approved);
  // A new picture kept from an earlier failure is stale once the frame matches again.
  const std::string kept = std::string(BRASK_BINARY_DIR) + "/golden-new/" + view.name + ".bmp";
  if (frame == expected) {
    std::error_code ignored;
    std::filesystem::remove(kept, ignored);
    return;
  }

  // Keep the new picture where approve.sh --diff finds it, to show what moved.
  std::filesystem::create_directories(std::string(BRASK_BINARY_DIR) + "/golden-new");
  std::filesystem::copy_file(shot, kept, std::filesystem::copy_options::overwrite_existing);
  size_t differing = frame.size() > expected.size() ? frame.size() - expected.size() : expected.size() - frame.size();
  for (size_t i = 0; i < std::min(frame.size(), expected.size()); ++i) differing += frame[i] != expected[i];
  ADD_FAILURE() << view.name << ": " << differing << " bytes differ from " << approved << "; the new frame is "
                << kept << " (tests/golden/approve.sh --diff makes the difference pictures)";
}

INSTANTIATE_TEST_SUITE_P(Views, GoldenFrames, ::testing::ValuesIn(kViews),
                         [](const ::testing::TestParamInfo<View>& p) { return std::string(p.param.name); });

}  // namespace
