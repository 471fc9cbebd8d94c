// The launcher: its start-up and intro, the title menu and the credits, over one launcher-wide state.
// It reaches the machine only through the kit (src/platform) and the file formats (src/media).
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

// One row of the credits table as the launcher keeps it (43 bytes on the original machine).
struct CreditsRow {
  std::string text;       // exactly 35 characters, blank padded
  int16_t colour = 0;     // palette index (seen only without texture)
  int16_t style = 0;      // PrintTextStyled style bits, from the style word
  int16_t spacing = 0;    // distance from the previous line, in tens of pixels
  int16_t texture = 0;    // 0 keep, 1 textureTex8, 2 textureD2
};

// A row of the table as it is written down, before it is read into creditsTable.
struct CreditsSource {
  const char* text;
  int16_t colour;
  const char* styleWord;  // "tt", "ti", "bb", "tu", "uu", "ii", "nn"; anything else is plain
  int16_t spacing;
  int16_t texture;
};

constexpr int kCreditsRows = 60;
constexpr int kCreditsTextLength = 35;

struct LauncherState {
  int16_t launcherSoundOn = 1;
  // Block buffers as arrays of 16-bit words up to BlockSize (twice the bytes the blocks need), viewed as bytes.
  std::vector<uint16_t> tileH1;       // the 64x64 credits tile, later the menu's 63x63 scratch
  std::vector<uint16_t> textureD2;    // 13x13, text texture 2
  std::vector<uint16_t> textureTex8;  // 13x13, text texture 1
  std::array<CreditsRow, kCreditsRows + 1> creditsTable{};  // rows 1..60
  int16_t creditsRowCount = 0;
  std::array<uint8_t, 768> palette{};
  // The title menu.
  int16_t menuItem = 1;
  int16_t menuPictureItem = 0;
  int16_t menuAngle = 0;
  int16_t menuZoom = 100;
  int16_t menuZoomStep = -1;
  // The credits screen, while it runs (for the harness): its scroll and whether it is on screen.
  int16_t creditsScroll = 180;
  int16_t creditsRunning = 0;
  int32_t menuPictureLoads = 0;       // pictures loaded by the menu so far (the harness sees reloads)
};

extern LauncherState launcher;

// The byte view of one of the block arrays.
std::span<uint8_t> BlockBytes(std::vector<uint16_t>& words);

// ---- Start-up and intro ----
[[noreturn]] void LauncherMain();
// Step 1 of LauncherMain: the three block arrays, 0 .. BlockSize words each.
void CreateLauncherArrays();
// CloseKit, the lent memory back, the kit's 32-character text as one line, the end of the program.
[[noreturn]] void LauncherExitWithError();
// The command line as the launcher reads it: leading blanks skipped, a-z upper-cased, trailing blanks kept.
std::string LauncherCommandLine(const std::string& tail);
// The heap memory the launcher lends DOS for the animation player, and takes back on every way out.
void LendHeapToDos();
void TakeHeapBack();
// The normal ends of the launcher (QUIT, Esc, the harness): dumps, CloseKit, memory back, exit code 0.
[[noreturn]] void LauncherEnd();

// ---- Title menu ----
void RunTitleMenu();
// The highlight square's place and size for a zoom and an entry's base y (single-precision constants,
// extended precision, halves to even).
int16_t HighlightX(int16_t zoom);
int16_t HighlightY(int16_t zoom, int16_t baseY);
int16_t HighlightZoom(int16_t zoom);

// ---- Credits ----
void PrepareCredits();
void RunCredits();
// The table of the program, ending with the "xxx" row.
std::span<const CreditsSource> CreditsSourceTable();
// Reads a table into creditsTable until the "xxx" row (stored, not counted); sets creditsRowCount.
void ReadCreditsTable(std::span<const CreditsSource> table);
int16_t CreditsStyle(const std::string& word);
// One credits frame composed in layer 1 for a scroll value (the lines, their shadows and textures).
void DrawCreditsFrame(int16_t scroll);

// ---- The harness ----
std::string LauncherStateJson();
void InstallLauncherHooks();
// True when the harness wants the launcher to end at the end of this frame.
bool LauncherFrameEnd();
