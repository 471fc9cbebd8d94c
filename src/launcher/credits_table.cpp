// The credits table: text, colour, style word, spacing (tens of pixels), texture; the "xxx" row ends it.
// The described rows credit this project and the tools it is made with; row 31's 13th letter is drawn
// with the font's national glyph when the table is read.
#include "launcher/launcher.h"

namespace {

// Supplies the fixed text of the credits as a constant array, handed out through one accessor as a
// read-only view. ReadCreditsTable copies the rows in order into the launcher's state, stopping at
// "xxx", and DrawCreditsFrame walks that copy, so row order here is screen order. Each text is
// resized to 35 characters on the way in, which cuts this rule short.
constexpr const char* kUnderscores = "___________________________________________";
// Shorter than 35, so it is blank-padded when read; the padding is trimmed before the line is
// centred.
constexpr const char* kStars = "********************";

// Spacing is added before its own row is drawn: with spacings 0, 1, 2, 2 the first four rows lie
// 0, 10, 30 and 50 pixels below the scroll position. Texture 0 keeps the last one set, so row 3 is
// drawn with row 2's texture 1. At most 60 rows are stored, "xxx" included. Row 31 is recognised
// by its exact text, not its number, so rewording it loses the national glyph.
constexpr CreditsSource kCreditsSource[] = {
    {"Programing:", 50, "tt", 0, 2},  // 1
    {"The brask developers", 50, "ti", 1, 1},  // 2
    {kUnderscores, 67, "bb", 2, 0},  // 3
    {"Levels Designing:", 50, "tt", 2, 2},  // 4
    {"The brask level makers", 50, "ti", 1, 1},  // 5
    {kUnderscores, 67, "bb", 2, 0},  // 6
    {"Graphics:", 50, "tt", 2, 2},  // 7
    {"The brask-data art generators", 50, "ti", 1, 1},  // 8
    {"Pixels drawn by code, not by hand", 50, "ti", 1, 1},  // 9
    {"Various authors who I don't know", 50, "ti", 1, 1},  // 10
    {"***  Thanks to You all  ***", 50, "tt", 2, 2},  // 11
    {kUnderscores, 67, "bb", 3, 0},  // 12
    {"3D objects designing:", 50, "tt", 2, 2},  // 13
    {"The brask level compiler", 50, "ti", 1, 1},  // 14
    {"Barrel and skull: brask-data shapes", 50, "ti", 1, 1},  // 15
    {kUnderscores, 67, "bb", 2, 0},  // 16
    {"General Idea:", 50, "tt", 2, 2},  // 17
    {"The brask project", 50, "ti", 1, 1},  // 18
    {kUnderscores, 67, "bb", 2, 0},  // 19
    {"Enemy AI routines:", 50, "tt", 2, 2},  // 20
    {"The brask gameplay code", 50, "ti", 1, 1},  // 21
    {kUnderscores, 67, "bb", 2, 0},  // 22
    {"SFX effects:", 50, "tt", 2, 2},  // 23
    {"The brask-data sound synthesis", 50, "ti", 1, 1},  // 24
    {"Various authors who I don't know", 50, "ti", 1, 1},  // 25
    {"***  Thanks to You all  ***", 50, "tt", 2, 2},  // 26
    {kStars, 67, "bb", 5, 0},  // 27
    {"Testers:", 50, "tt", 5, 2},  // 28
    {"The headless harness", 50, "ti", 1, 1},  // 29
    {"GoogleTest and ctest", 50, "ti", 1, 1},  // 30
    {"Tested in Kosice, SK", 50, "ti", 1, 1},  // 31
    {kStars, 67, "bb", 5, 0},  // 32
    {"Thanks to:", 50, "tt", 5, 2},  // 33
    {"The SDL2 developers", 50, "ti", 2, 1},  // 34
    {"from", 50, "ti", 1, 1},  // 35
    {"the Simple DirectMedia Layer", 50, "ti", 1, 1},  // 36
    {"for his game kit library", 50, "ti", 1, 1},  // 37
    {kUnderscores, 67, "bb", 2, 0},  // 38
    {"The brask platform layer", 50, "ti", 2, 1},  // 39
    {"for their XMS routines", 50, "ti", 1, 1},  // 40
    {"from a DOS library", 50, "ti", 1, 1},  // 41
    {kUnderscores, 67, "bb", 2, 0},  // 42
    {"The GCC and CMake teams", 50, "ti", 2, 1},  // 43
    {"for giving me some basic", 50, "ti", 1, 1},  // 44
    {"ideas about 3D programing", 50, "ti", 1, 1},  // 45
    {kUnderscores, 67, "bb", 2, 0},  // 46
    {"The Xvfb and ImageMagick tools", 50, "ti", 2, 1},  // 47
    {"for his 3D tutorial", 50, "ti", 1, 1},  // 48
    {kStars, 67, "bb", 5, 0},  // 49
    {"The brask project, December 2026", 50, "tt", 5, 2},  // 50
    {kStars, 67, "bb", 5, 0},  // 51
    {"xxx", 50, "tt", 2, 2},  // end
};

}  // namespace

// The view covers the "xxx" row too, which the reader needs to find the end; the array is static,
// so the view stays valid.
std::span<const CreditsSource> CreditsSourceTable() { return kCreditsSource; }
