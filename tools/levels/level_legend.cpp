// The cell letters, the default sprite letters and the sprites' heights.
#include "tools/levels/level_legend.h"

namespace {

// Ties a grid letter to the kind its faces are drawn with. A letter listed here is solid; doors 0
// to 3 are absent, so LookOf reports them as not solid.
struct Look {
  char cell;
  int16_t kind;
};
// Texture 1 draws kind 11, texture 2 kind 12, texture 4 kinds 14..27, texture 5 kind 10 and the
// see-through 400; texture 3 is loaded but drawn by no kind.
constexpr Look kLooks[] = {{'#', 11}, {'%', 12}, {'&', 14}, {':', 10}, {'+', 0}, {'~', 1}, {'G', 400},
                           {'4', 24}, {'5', 25}, {'6', 26}, {'7', 27}};

// One height for the kinds from..to, both ends included: {309, 311, 14} gives 14 for kind 310.
struct Height {
  int from, to, height;
};
constexpr Height kHeights[] = {
    {60, 60, 80},   {61, 61, 60},   {62, 62, 90},   {63, 63, 100},  {64, 64, 90},   {65, 65, 90},
    {66, 66, 90},   {67, 67, 50},   {68, 68, 60},   {69, 69, 50},   {300, 300, 40}, {301, 301, 15},
    {302, 302, 15}, {303, 303, 20}, {304, 304, 12}, {305, 305, 10}, {306, 306, 12}, {307, 307, 12},
    {308, 308, 12}, {309, 311, 14}, {321, 323, 70}};

}  // namespace

CellLook LookOf(char cell) {
  for (const Look& l : kLooks) {
    if (l.cell == cell) return CellLook{true, l.kind};
  }
  return CellLook{};
}

// Exits need no test of their own, since 4 to 7 are in kLooks and so count as solid.
bool StructuralCell(char cell) {
  return cell == '.' || cell == '@' || LookOf(cell).solid || DoorCode(cell) != 0;
}

// Digits split between the two functions: '2' gives door 22 and exit 0, '6' gives door 0 and exit
// 26.
int DoorCode(char cell) { return cell >= '0' && cell <= '3' ? 20 + (cell - '0') : 0; }
int ExitCode(char cell) { return cell >= '4' && cell <= '7' ? 24 + (cell - '4') : 0; }

bool KnownCell(char cell, const std::map<char, Placement>& legend) {
  return StructuralCell(cell) || legend.count(cell) != 0;
}

bool PlaceableKind(int kind) {
  return (kind >= 50 && kind <= 57) || (kind >= 60 && kind <= 69) || (kind >= 300 && kind <= 311) ||
         (kind >= 321 && kind <= 323);
}

// Letters are case-sensitive: 'm' is kind 302 and 'M' 308. Only kinds 321 to 323 start with
// health. Each call returns a fresh map, so changing one part's legend leaves others alone.
std::map<char, Placement> DefaultLegend() {
  return {{'h', {301, 0}}, {'m', {302, 0}}, {'p', {303, 0}}, {'a', {304, 0}}, {'b', {305, 0}},
          {'c', {306, 0}}, {'R', {307, 0}}, {'M', {308, 0}}, {'x', {309, 0}}, {'y', {310, 0}},
          {'z', {311, 0}}, {'*', {300, 0}}, {'e', {321, 60}}, {'f', {322, 100}}, {'g', {323, 150}}};
}

int SpriteHeight(int kind) {
  for (const Height& h : kHeights) {
    if (kind >= h.from && kind <= h.to) return h.height;
  }
  // Of the placeable kinds, only 50 to 57 are missing from the table and get this height.
  return 50;
}
