// Golden frames: fixed views of the shipped levels rendered by the game headless and compared byte for
// byte with the approved pictures beside this file. BRASK_APPROVE_GOLDEN=1 writes the new pictures as the
// approved ones instead (tests/golden/approve.sh).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "e2e/e2e_support.h"

namespace {

struct View {
  const char* name;
  const char* warp;    // level,part
  const char* script;  // ends with the shot and a quit
};

// Each view starts where the part puts the player; the keys walk and turn to it (12 units a frame
// forward, 5 degrees a frame turning). Up is forward, Left and Right turn, W the wireframe, Space uses.
constexpr View kViews[] = {
    {"corridor", "1,1", "f3 shot corridor\nf4 quit\n"},
    {"room_with_sprites", "1,1", "f2 down Up\nf30 up Up\nf45 shot room_with_sprites\nf46 quit\n"},
    {"door", "1,1", "f2 down Right\nf20 up Right\nf22 tap Space\nf34 shot door\nf35 quit\n"},
    {"see_through_grille", "1,2", "f2 down Left\nf20 up Left\nf24 shot see_through_grille\nf25 quit\n"},
    {"wireframe", "1,1", "f2 tap W\nf6 shot wireframe\nf7 quit\n"},
    {"against_a_wall", "1,1", "f2 down Up\nf150 up Up\nf175 shot against_a_wall\nf176 quit\n"},
};

void PrintTo(const View& view, std::ostream* os) { *os << view.name; }

std::string ApprovedPath(const std::string& name) {
  return std::string(BRASK_SOURCE_DIR) + "/tests/golden/" + name + ".bmp";
}

class GoldenFrames : public ::testing::TestWithParam<View> {};

TEST_P(GoldenFrames, MatchesTheApprovedPicture) {
  if (!e2e::GameDirReady()) GTEST_SKIP() << "no game directory with shipped levels at " << e2e::GameDir();
  const View& view = GetParam();
  e2e::Sandbox sandbox;
  e2e::Run run;
  run.args = {"NOSFX"};
  run.env = {{"BRASK_WARP", view.warp}, {"BRASK_CLOCK", "36000"}};
  run.script = view.script;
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
  if (frame == expected) return;

  // Keep the new picture where approve.sh --diff finds it, to show what moved.
  const std::string kept = std::string(BRASK_BINARY_DIR) + "/golden-new/" + view.name + ".bmp";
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
