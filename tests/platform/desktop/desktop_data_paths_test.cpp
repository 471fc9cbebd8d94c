// The files the game writes when its game directory is read-only (an installed game): saves, sprite
// state and screenshots land under the XDG data directory in the DATA layout, reading finds them there
// and falls back to the installed tree; a writable game directory keeps everything as before.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/data_paths.h"
#include "platform/dos_file.h"

namespace {

namespace fs = std::filesystem;

class ReadOnlyGame : public testing::Test {
 protected:
  void SetUp() override {
    root = fs::temp_directory_path() / ("brask_paths_" + std::to_string(::getpid()));
    fs::remove_all(root);
    for (const char* d : {"game/DATA/SAVES", "game/DATA/TEMP", "game/DATA/SCREENS", "xdg"}) {
      fs::create_directories(root / d);
    }
    std::ofstream(root / "game/DATA/SAVES/save2.dat") << "installed";
    std::ofstream(root / "game/DATA/mainpal.dat") << "palette";
    old = fs::current_path();
    fs::current_path(root / "game");
    setenv("XDG_DATA_HOME", (root / "xdg").c_str(), 1);
    ResetDataPaths();
  }
  void TearDown() override {
    fs::current_path(old);
    MakeWritable(true);
    fs::remove_all(root);
    unsetenv("XDG_DATA_HOME");
    ResetDataPaths();
  }
  // The game tree without any write permission, as an installed game is (or with it again).
  void MakeWritable(bool writable) {
    const auto write = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    const auto how = writable ? fs::perm_options::add : fs::perm_options::remove;
    for (const auto& e : fs::recursive_directory_iterator(root / "game")) fs::permissions(e.path(), write, how);
    fs::permissions(root / "game", write, how);
    ResetDataPaths();
  }
  static std::string Text(const std::vector<uint8_t>& v) { return std::string(v.begin(), v.end()); }

  fs::path root, old;
};

TEST_F(ReadOnlyGame, AWritableGameDirectoryKeepsEverything) {
  EXPECT_FALSE(GameDirectoryReadOnly());
  ASSERT_TRUE(WriteFileAtomic("DATA\\SAVES\\save1.dat", std::vector<uint8_t>{'o', 'k'}));
  EXPECT_TRUE(fs::exists(root / "game/DATA/SAVES/save1.dat"));
  EXPECT_TRUE(fs::is_empty(root / "xdg"));
}

TEST_F(ReadOnlyGame, SavesGoUnderXdgAndReadBackWithTheInstalledTreeBehind) {
  MakeWritable(false);
  ASSERT_TRUE(GameDirectoryReadOnly());
  // F1's save: under XDG in the same layout, read back from there (F5).
  ASSERT_TRUE(WriteFileAtomic("DATA\\SAVES\\save1.dat", std::vector<uint8_t>{'m', 'i', 'n', 'e'}));
  EXPECT_TRUE(fs::exists(root / "xdg/brask/DATA/SAVES/save1.dat"));
  EXPECT_FALSE(fs::exists(root / "game/DATA/SAVES/save1.dat"));
  std::vector<uint8_t> data;
  ASSERT_EQ(ReadFileLimited("DATA\\SAVES\\save1.dat", kBsaveFileLimit, data), ReadResult::kOk);
  EXPECT_EQ(Text(data), "mine");
  ASSERT_EQ(ReadFileLimited("data\\saves\\SAVE1.DAT", kBsaveFileLimit, data), ReadResult::kOk);  // DOS paths without regard to case
  EXPECT_EQ(Text(data), "mine");
  // What only the installed tree holds is read from it; the rest of DATA is never redirected.
  ASSERT_EQ(ReadFileLimited("DATA\\SAVES\\save2.dat", kBsaveFileLimit, data), ReadResult::kOk);
  EXPECT_EQ(Text(data), "installed");
  ASSERT_EQ(ReadFileLimited("DATA\\mainpal.dat", kBsaveFileLimit, data), ReadResult::kOk);
  EXPECT_EQ(Text(data), "palette");
  // Sprite state and screenshots alike; a later write replaces the redirected copy, not the installed one.
  ASSERT_TRUE(WriteFileAtomic("DATA\\TEMP\\sprv1_1.dat", std::vector<uint8_t>{'0'}));
  ASSERT_TRUE(WriteFileAtomic("DATA\\SCREENS\\shot0.bmp", std::vector<uint8_t>{'B', 'M'}));
  ASSERT_TRUE(WriteFileAtomic("DATA\\SAVES\\save2.dat", std::vector<uint8_t>{'n', 'e', 'w'}));
  EXPECT_TRUE(fs::exists(root / "xdg/brask/DATA/TEMP/sprv1_1.dat"));
  EXPECT_TRUE(fs::exists(root / "xdg/brask/DATA/SCREENS/shot0.bmp"));
  ASSERT_EQ(ReadFileLimited("DATA\\SAVES\\save2.dat", kBsaveFileLimit, data), ReadResult::kOk);
  EXPECT_EQ(Text(data), "new");
  std::ifstream installed(root / "game/DATA/SAVES/save2.dat");
  std::string kept;
  installed >> kept;
  EXPECT_EQ(kept, "installed");
}

}  // namespace
