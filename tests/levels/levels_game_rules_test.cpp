// The level compiler checks by the game's own rules: every shipped part, loaded into the game, has the
// collision map the compiler pictures, and from places all over it the renderer keeps as many faces as the
// compiler counts in view.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/game_test_support.h"
#include "e2e/e2e_support.h"
#include "game/collision_map.h"
#include "platform/kit.h"
#include "render/camera.h"
#include "render/projection.h"
#include "state/game_state.h"
#include "tools/levels/level_compiler.h"
#include "tools/levels/level_geometry.h"
#include "world/level_loader.h"

namespace {

namespace fs = std::filesystem;

int GameFacesInView(int x, int z, int yaw) {
  game.cameraX = static_cast<int16_t>(x);
  game.cameraY = 50;
  game.cameraZ = static_cast<int16_t>(z);
  game.cameraYaw = static_cast<int16_t>(yaw);
  game.cameraPitch = 0;
  game.cameraRoll = 0;
  TransformVertices(game.xmsWorldVertices, game.xmsWorldView, game.worldVertexCount);
  TransformVertices(game.xmsDoorVertices, game.xmsDoorView, game.doorVertexCount);
  TransformVertices(game.xmsSpriteVertices, game.xmsSpriteView, game.spriteVertexCount);
  game.faceCount = 0;
  ProjectFaces(game.xmsWorldView, game.xmsWorldTriangles, game.worldTriangleCount);
  ProjectFaces(game.xmsDoorView, game.xmsDoorTriangles, game.doorTriangleCount);
  ProjectFaces(game.xmsSpriteView, game.xmsSprites, game.spriteCount);
  return game.faceCount;
}

class CompilerAndGame : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!e2e::GameDirReady()) GTEST_SKIP() << "no game directory yet at " << e2e::GameDir();
    std::string error;
    ASSERT_TRUE(CompileDirectory(std::string(BRASK_SOURCE_DIR) + "/content/levels", parts_, error)) << error;
    ASSERT_FALSE(parts_.empty());
    sandbox_ = std::make_unique<e2e::Sandbox>();
    home_ = fs::current_path();
    fs::current_path(sandbox_->Dir());
    gameplay_test::StartKitOnce();
    gameplay_test::FreshState(1, 1);
  }
  void TearDown() override {
    if (!home_.empty()) fs::current_path(home_);
  }
  // The part loaded as a new level is entered: its own start, its sprites as compiled.
  void Load(const CompiledPart& p) {
    game.currentLevel = 0;
    game.currentPart = 0;
    LoadLevelPart(p.source.level, p.source.part);
  }

  std::vector<CompiledPart> parts_;
  std::unique_ptr<e2e::Sandbox> sandbox_;
  fs::path home_;
};

// The same boxes, strips and marks, pixel for pixel: a door strip or a box changed on one side only shows.
TEST_F(CompilerAndGame, TheCollisionMapIsTheOneTheCompilerPictures) {
  for (const CompiledPart& p : parts_) {
    SCOPED_TRACE(p.source.file);
    Load(p);
    const std::vector<uint8_t> picture = CollisionPicture(p);
    const uint8_t* layer = LayerPixels(2);
    int differ = 0;
    for (int i = 0; i < kLayerBytes; ++i) {
      if (layer[i] != picture[static_cast<size_t>(i)] && ++differ <= 3) {
        ADD_FAILURE() << "map pixel " << i % 320 << "," << i / 320 << ": game " << int{layer[i]} << ", compiler "
                      << int{picture[static_cast<size_t>(i)]};
      }
    }
    EXPECT_EQ(differ, 0);
  }
}

// Every closed door's strip on its own, in a small map, as each side draws it.
TEST_F(CompilerAndGame, EachDoorStripIsTheGamesStrip) {
  for (int16_t code = 20; code <= 23; ++code) {
    SCOPED_TRACE(code);
    gameplay_test::FreshState(5, 5);
    game.levelMap[3][3] = code;
    DrawCollisionMap(0, 0, 2);
    CompiledPart part;
    part.header.rows = 5;
    part.header.cols = 5;
    part.cells.assign(5, std::vector<int16_t>(5, 0));
    part.cells[2][2] = code;
    const std::vector<uint8_t> picture = CollisionPicture(part);
    int blocked = 0;
    for (int y = 0; y < 40; ++y) {
      for (int x = 0; x < 40; ++x) {
        const bool gameBlocked = GetPixel(2, static_cast<int16_t>(x), static_cast<int16_t>(y)) == kBlocked;
        EXPECT_EQ(PixelAt(picture, x, y) == kBlocked, gameBlocked) << "pixel " << x << "," << y;
        blocked += gameBlocked;
      }
    }
    EXPECT_GT(blocked, 0);
  }
}

// From the middle and the corners of open cells, at headings all round, the renderer keeps exactly the faces
// the compiler's in-view count finds (below the face limit, where the renderer stops counting).
TEST_F(CompilerAndGame, FacesInViewAreTheFacesTheRendererKeeps) {
  for (const CompiledPart& p : parts_) {
    SCOPED_TRACE(p.source.file);
    Load(p);
    const std::vector<uint8_t> map = CollisionPicture(p);
    int views = 0, mismatches = 0;
    for (int x = 0; x < 100 * p.header.cols; x += 70) {
      for (int z = 0; z < 100 * p.header.rows; z += 70) {
        if (PixelAt(map, MapX(x), MapY(z, p.header.rows)) != 0) continue;
        for (int yaw = 0; yaw < 360; yaw += 13) {
          const int compiler = std::min(FacesInView(p, x, z, yaw), kMaxFaces);
          const int renderer = GameFacesInView(x, z, yaw);
          ++views;
          if (compiler != renderer && ++mismatches <= 3) {
            ADD_FAILURE() << "from " << x << "," << z << " heading " << yaw << ": compiler " << compiler
                          << " faces, renderer " << renderer;
          }
        }
      }
    }
    EXPECT_GT(views, 100);
    EXPECT_EQ(mismatches, 0);
  }
}

}  // namespace
