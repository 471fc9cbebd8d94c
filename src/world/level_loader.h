// Replacing the loaded level part: its eight files into extended memory and the shared state, its
// textures, backgrounds and sprite sheets into layers, and the sprite state of every visited part kept.
#pragma once

#include <cstdint>
#include <string>

void LoadLevelPart(int16_t level, int16_t part);
void LoadTextures(const std::string& name1, const std::string& name2, const std::string& name3,
                  const std::string& name4, const std::string& name5);
void SaveSpriteState(int16_t level, int16_t part);
// The two credit values of the loading screen (BRASK_AUTHOR, BRASK_CONTACT, else [credits] of the settings file).
std::string LoadingScreenAuthor();
std::string LoadingScreenContact();

// The loader draws with three operations of the game above it: the collision map of the new part
// (DrawCollisionMap(0, 0, 2)), the sky for the current heading (ScrollPanorama(1, 0)) and the status bar
// (DrawStatusBar). The game hands them down once at start-up (InstallGameHooks); a loader that is asked to
// load a part before that stops the program with a line saying so.
struct LoaderDrawing {
  void (*drawCollisionMap)();
  void (*scrollPanorama)();
  void (*drawStatusBar)();
};
void SetLoaderDrawing(const LoaderDrawing& drawing);
// DrawStatusBar through the operation handed down, for the restore of a saved game.
void LoaderDrawStatusBar();
