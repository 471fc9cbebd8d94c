// Golden frames of the launcher: the first menu frame, the menu with CREDITS selected and a credits frame,
// rendered headless and compared byte for byte with the approved pictures beside this file.
// BRASK_APPROVE_GOLDEN=1 writes the new pictures as the approved ones instead (tests/golden/approve.sh).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "e2e/e2e_support.h"

namespace {

struct View {
  const char* name;
  const char* script;  // takes the shot `name` and ends the run
};

// A held A skips both animations and is let go as the menu begins; a key down at the start of menu frame N
// and up at N + 1 is read by frame N.
constexpr View kViews[] = {
    {"launcher_menu", "0ms down A\nf1 up A\nf2 shot launcher_menu\nf2 quit\n"},
    {"launcher_menu_credits", "0ms down A\nf1 up A\nf1 down Down\nf2 up Down\nf9 shot launcher_menu_credits\nf9 quit\n"},
    // Enter chooses CREDITS in frame 3 and is let go at 10 s: the credits begin then, some 610 frames before
    // the shot, which finds the testers with the national letter of row 31 near the middle.
    {"launcher_credits",
     "0ms down A\nf1 up A\nf1 down Down\nf2 up Down\nf3 down Enter\n10000ms up Enter\n44850ms shot launcher_credits\n"
     "44851ms quit\n"},
};

void PrintTo(const View& view, std::ostream* os) { *os << view.name; }

class GoldenLauncher : public ::testing::TestWithParam<View> {};

TEST_P(GoldenLauncher, MatchesTheApprovedPicture) {
  if (!e2e::GameDirReady() || e2e::ProgramPath("launcher").empty()) {
    GTEST_SKIP() << "no game directory with the launcher at " << e2e::GameDir();
  }
  const View& view = GetParam();
  e2e::Sandbox sandbox;
  e2e::Run run;
  run.program = "launcher";
  run.args = {"NOSFX"};
  run.script = view.script;
  const e2e::Result result = e2e::RunProgram(sandbox, run);
  ASSERT_EQ(result.exitCode, 0) << result.output;
  const std::string shot = result.Dump(std::string(view.name) + ".bmp");
  ASSERT_TRUE(e2e::FileExists(shot)) << "the run wrote no " << shot << "\n" << result.output;
  const std::vector<unsigned char> frame = e2e::ReadBytes(shot);

  const std::string approved = std::string(BRASK_SOURCE_DIR) + "/tests/golden/" + view.name + ".bmp";
  if (const char* approve = std::getenv("BRASK_APPROVE_GOLDEN"); approve != nullptr && std::string(approve) == "1") {
    std::filesystem::copy_file(shot, approved, std::filesystem::copy_options::overwrite_existing);
    std::printf("approved %s\n", approved.c_str());
    return;
  }
  ASSERT_TRUE(e2e::FileExists(approved)) << "no approved picture " << approved << ": run tests/golden/approve.sh";
  const std::vector<unsigned char> expected = e2e::ReadBytes(approved);
  const std::string kept = std::string(BRASK_BINARY_DIR) + "/golden-new/" + view.name + ".bmp";
  if (frame == expected) {
    std::error_code ignored;
    std::filesystem::remove(kept, ignored);
    return;
  }
  std::filesystem::create_directories(std::string(BRASK_BINARY_DIR) + "/golden-new");
  std::filesystem::copy_file(shot, kept, std::filesystem::copy_options::overwrite_existing);
  size_t differing = frame.size() > expected.size() ? frame.size() - expected.size() : expected.size() - frame.size();
  for (size_t i = 0; i < std::min(frame.size(), expected.size()); ++i) differing += frame[i] != expected[i];
  ADD_FAILURE() << view.name << ": " << differing << " bytes differ from " << approved << "; the new frame is "
                << kept << " (tests/golden/approve.sh --diff makes the difference pictures)";
}

INSTANTIATE_TEST_SUITE_P(Views, GoldenLauncher, ::testing::ValuesIn(kViews),
                         [](const ::testing::TestParamInfo<View>& p) { return std::string(p.param.name); });

}  // namespace
