// The collision map's rules: where a world position falls on the 320 x 200 map, the box each cell of
// levelMap blocks (walls, exits and the strips of closed doors), and the mark each sprite leaves. The game
// draws its map by these and the level compiler and its start finder check their maps by them.
#pragma once

#include <cstdint>

#include "platform/arith.h"

// The colour of everything the player cannot walk through.
constexpr int16_t kMapBlocked = 201;

// World position to map pixel: 6 pixels to 100 units, real arithmetic, halves to even. Z counts up the
// world but down the map, from the part's last row.
inline int16_t MapX(int32_t x) { return static_cast<int16_t>(RoundHalfEven(x * 6 / 100.0 + 8)); }
inline int16_t MapY(int32_t z, int32_t mapRows) {
  return static_cast<int16_t>(RoundHalfEven((mapRows - z / 100.0) * 6 + 7));
}

// A box relative to the map pixel (6c, 6r) of cell (r, c), corners included.
struct CellBox {
  int16_t code;
  int16_t x1, y1, x2, y2;
};
// Whole cells are 10 by 9 pixels at a pitch of 6, so neighbouring walls overlap; a door is a strip along
// the side of its cell that it closes.
constexpr CellBox kCellBoxes[] = {
    {1, -2, 0, 7, 8},  {24, -2, 0, 7, 8}, {25, -2, 0, 7, 8}, {26, -2, 0, 7, 8}, {27, -2, 0, 7, 8},
    {20, -2, 0, 7, 3},  // top strip
    {21, -2, 0, 1, 8},  // left strip
    {22, -2, 5, 7, 8},  // bottom strip
    {23, 5, 0, 7, 8},   // right strip
};
// A wall picture is a thin mark on one side of its cell, chosen by its kind mod 4.
constexpr CellBox kPictureMarks[] = {
    {0, 2, 0, 3, 3},
    {1, -2, 4, 2, 4},
    {2, 2, 5, 3, 8},
    {3, 3, 4, 7, 4},
};
// Obstacles and pick-ups take the middle of their cell.
constexpr CellBox kMiddleMark = {0, 1, 3, 4, 5};

// A box on the map in pixels, corners included, and the colour it is drawn in.
struct MapBox {
  int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  int32_t colour = kMapBlocked;
};
constexpr MapBox PlaceBox(const CellBox& b, int32_t r, int32_t c, int32_t colour) {
  return MapBox{6 * c + b.x1, 6 * r + b.y1, 6 * c + b.x2, 6 * r + b.y2, colour};
}
constexpr bool InBox(const MapBox& b, int32_t x, int32_t y) { return x >= b.x1 && x <= b.x2 && y >= b.y1 && y <= b.y2; }

// The box that cell (r, c) holding code blocks; false for a code that blocks nothing (floor, an open door).
constexpr bool CellMapBox(int32_t code, int32_t r, int32_t c, MapBox& box) {
  for (const CellBox& b : kCellBoxes) {
    if (b.code == code) {
      box = PlaceBox(b, r, c, kMapBlocked);
      return true;
    }
  }
  return false;
}

// The mark of a sprite of this kind and state standing in cell (r, c), with the vertex of its corner 3 at
// world (cornerX, cornerZ); false when it leaves none. Wall pictures, obstacles and enemies block; a pick-up
// is drawn in its own colour (kind - 290) for the pick-up check to read.
inline bool SpriteMapBox(int32_t kind, int32_t state, int32_t r, int32_t c, int32_t cornerX, int32_t cornerZ,
                         int32_t mapRows, MapBox& box) {
  if (kind >= 50 && kind <= 58) {
    box = PlaceBox(kPictureMarks[kind % 4], r, c, kMapBlocked);
    return true;
  }
  if (kind >= 60 && kind <= 300) {
    box = PlaceBox(kMiddleMark, r, c, kMapBlocked);
    return true;
  }
  if (kind >= 321 && kind <= 323 && state < 24) {
    // An enemy walks away from its cell: it is marked where the vertex of its corner 3 stands.
    const int32_t ex = MapX(cornerX), ey = MapY(cornerZ, mapRows);
    box = MapBox{ex - 1, ey - 1, ex + 1, ey + 1, kMapBlocked};
    return true;
  }
  if (kind >= 301 && kind <= 311) {
    box = PlaceBox(kMiddleMark, r, c, kind - 290);
    return true;
  }
  return false;
}
