// Where every picture of the sprite sheets lies and how the renderer places it: the static objects and
// pick-ups, the explosive object and the three enemies by state, and the status bar's pictures. The renderer
// cuts by this table and brask-data paints the sheets by it, so the two cannot drift apart. No layer below.
#pragma once

#include <cstdint>

struct SheetRect {
  int16_t x1, y1, x2, y2;  // inclusive
  constexpr int Width() const { return x2 - x1 + 1; }
  constexpr int Height() const { return y2 - y1 + 1; }
};

// Destination x of a static picture, from X3 and the projected height h (\ truncates toward zero).
enum class PlaceX : uint8_t {
  kAtX3,           // X3
  kLessHalf,       // X3 - h \ 2
  kLessQuarter,    // X3 - h \ 4
  kLessEighth,     // X3 - h \ 8
  kLessH,          // X3 - h
  kLessTwoH,       // X3 - 2h
  kRoundLessHalf,  // round(X3 - h / 2)
};

// Destination width of a static picture.
enum class Width : uint8_t {
  kBottomSpan,   // |X2 - X1| + 1: stretched between the two bottom corners
  kFifthPlusOne, // h \ 5 + 1
  kFraction,     // round(h * num / den), exact, halves to even
  kTimes,        // num * h
};

struct StaticSprite {
  int16_t firstKind, lastKind;
  int16_t layer;
  SheetRect rect;
  PlaceX placeX;
  Width width;
  int16_t num, den;
};

constexpr StaticSprite kStaticSprites[] = {
    {50, 53, 10, {0, 0, 31, 64}, PlaceX::kAtX3, Width::kBottomSpan, 0, 1},        // wall pictures
    {54, 57, 10, {32, 0, 55, 48}, PlaceX::kAtX3, Width::kFifthPlusOne, 0, 1},     // wall pictures
    {60, 60, 10, {190, 0, 230, 56}, PlaceX::kLessHalf, Width::kFraction, 5, 7},   // obstacles
    {61, 61, 10, {20, 100, 84, 164}, PlaceX::kLessHalf, Width::kTimes, 1, 1},
    {62, 62, 11, {60, 0, 100, 72}, PlaceX::kLessHalf, Width::kFraction, 5, 9},
    {63, 63, 10, {0, 100, 16, 164}, PlaceX::kLessEighth, Width::kFraction, 1, 4},
    {64, 64, 11, {20, 0, 52, 72}, PlaceX::kAtX3, Width::kFraction, 4, 9},
    {65, 65, 10, {90, 100, 120, 164}, PlaceX::kLessQuarter, Width::kFraction, 15, 31},
    {66, 66, 10, {140, 0, 180, 72}, PlaceX::kLessQuarter, Width::kFraction, 5, 9},
    {67, 67, 10, {170, 100, 194, 132}, PlaceX::kLessHalf, Width::kFraction, 3, 4},
    {68, 68, 10, {130, 100, 162, 140}, PlaceX::kLessHalf, Width::kFraction, 4, 5},
    {69, 69, 10, {56, 0, 88, 40}, PlaceX::kLessHalf, Width::kFraction, 4, 5},
    {301, 301, 11, {60, 100, 92, 124}, PlaceX::kLessH, Width::kTimes, 2, 1},      // large health
    {302, 302, 11, {60, 150, 76, 166}, PlaceX::kRoundLessHalf, Width::kTimes, 1, 1},   // small health
    {303, 303, 11, {100, 140, 124, 172}, PlaceX::kRoundLessHalf, Width::kTimes, 1, 1}, // supply pack
    {304, 304, 11, {60, 170, 92, 186}, PlaceX::kLessH, Width::kTimes, 2, 1},      // pistol rounds
    {305, 305, 11, {100, 100, 116, 108}, PlaceX::kRoundLessHalf, Width::kTimes, 1, 1}, // rifle rounds
    {306, 306, 11, {100, 110, 156, 134}, PlaceX::kLessTwoH, Width::kTimes, 3, 1}, // machine-gun rounds
    {307, 307, 11, {100, 40, 163, 56}, PlaceX::kLessTwoH, Width::kTimes, 3, 1},   // rifle
    {308, 308, 11, {260, 60, 316, 76}, PlaceX::kLessTwoH, Width::kTimes, 4, 1},   // machine gun
    {309, 309, 11, {100, 180, 116, 196}, PlaceX::kRoundLessHalf, Width::kTimes, 1, 1}, // key 1
    {310, 310, 11, {120, 180, 136, 196}, PlaceX::kRoundLessHalf, Width::kTimes, 1, 1}, // key 2
    {311, 311, 11, {140, 180, 156, 196}, PlaceX::kRoundLessHalf, Width::kTimes, 1, 1}, // key 3
};

// The explosive object (kind 300) on layer 11, at X3 - h \ 2, square, h + grow on a side.
struct ExplosionFrame {
  int16_t firstState, lastState;
  SheetRect rect;
  int16_t grow;
};

constexpr int16_t kExplosiveKind = 300;
constexpr int16_t kExplosiveLayer = 11;
constexpr ExplosionFrame kExplosionFrames[] = {
    {10, 10, {110, 0, 134, 32}, 0},   // standing
    {8, 9, {150, 0, 190, 40}, 2},     // bursting
    {5, 7, {200, 0, 256, 56}, 4},
    {2, 4, {260, 0, 319, 56}, 5},
};

// One enemy picture: the sheet (0 for the enemy's own, kind - 314), the rectangle and the width factor
// num / den of h (den 0: square, width h).
struct EnemyPicture {
  int16_t layer;
  SheetRect rect;
  int16_t num, den;
};

struct EnemyFrame {
  int16_t firstState, lastState;
  EnemyPicture kind[3];  // 321, 322, 323
};

constexpr int16_t kFirstEnemyKind = 321;
constexpr int16_t kLastEnemyKind = 323;
constexpr EnemyFrame kEnemyFrames[] = {
    {1, 2, {{0, {0, 0, 48, 56}, 6, 7}, {0, {0, 0, 48, 56}, 6, 7}, {0, {0, 0, 48, 56}, 6, 7}}},
    {3, 4, {{0, {50, 0, 90, 56}, 5, 7}, {0, {50, 0, 90, 56}, 5, 7}, {0, {50, 0, 90, 56}, 5, 7}}},
    {5, 6, {{0, {100, 0, 140, 56}, 5, 7}, {8, {100, 0, 132, 56}, 4, 7}, {0, {100, 0, 140, 56}, 5, 7}}},
    {7, 8, {{0, {150, 0, 190, 56}, 5, 7}, {0, {150, 0, 190, 56}, 5, 7}, {0, {150, 0, 190, 56}, 5, 7}}},
    {9, 10, {{0, {200, 0, 232, 56}, 4, 7}, {0, {200, 0, 232, 56}, 4, 7}, {0, {200, 0, 232, 56}, 4, 7}}},
    {11, 12, {{0, {240, 0, 272, 56}, 4, 7}, {0, {240, 0, 272, 56}, 4, 7}, {0, {240, 0, 272, 56}, 4, 7}}},
    {14, 15, {{0, {280, 0, 319, 56}, 5, 7}, {8, {280, 0, 319, 56}, 4, 7}, {0, {280, 0, 319, 56}, 5, 7}}},
    {16, 17, {{7, {0, 100, 40, 156}, 5, 7}, {8, {0, 100, 40, 164}, 5, 7}, {9, {0, 100, 40, 156}, 6, 7}}},
    {18, 19, {{7, {50, 92, 90, 148}, 5, 7}, {8, {50, 100, 90, 156}, 5, 7}, {9, {50, 92, 98, 148}, 5, 7}}},
    {20, 21, {{0, {100, 84, 148, 140}, 6, 7}, {0, {100, 84, 148, 140}, 6, 7}, {9, {100, 92, 140, 148}, 5, 7}}},
    {22, 23, {{0, {150, 76, 198, 132}, 6, 7}, {0, {150, 76, 198, 132}, 6, 7}, {9, {150, 84, 198, 140}, 6, 7}}},
    {24, 24, {{0, {200, 68, 248, 124}, 1, 0}, {0, {200, 68, 248, 124}, 1, 0}, {0, {200, 68, 248, 124}, 1, 0}}},
};

// The static picture of a kind code, from the first row that holds it (nullptr: the kind draws nothing).
constexpr const StaticSprite* FindStaticSprite(int16_t kind) {
  for (const StaticSprite& s : kStaticSprites) {
    if (kind >= s.firstKind && kind <= s.lastKind) return &s;
  }
  return nullptr;
}

// The explosive object's picture for a state (nullptr: nothing is drawn).
constexpr const ExplosionFrame* FindExplosionFrame(int16_t state) {
  for (const ExplosionFrame& f : kExplosionFrames) {
    if (state >= f.firstState && state <= f.lastState) return &f;
  }
  return nullptr;
}

// The enemy pictures for a state (nullptr: 0, 13 and above 24, neither drawn nor advanced).
constexpr const EnemyFrame* FindEnemyFrame(int16_t state) {
  for (const EnemyFrame& f : kEnemyFrames) {
    if (state >= f.firstState && state <= f.lastState) return &f;
  }
  return nullptr;
}

// The sheet an enemy picture is cut from: the one it names, else the enemy's own (321 -> 7, 322 -> 8, 323 -> 9).
constexpr int16_t EnemySheetLayer(const EnemyPicture& picture, int16_t kind) {
  return picture.layer != 0 ? picture.layer : static_cast<int16_t>(kind - 314);
}

// The status bar's pictures, all on spr2 (layer 11): the tile, the health icon (the large health pick-up cut
// a second time), the faces from the healthiest down, and the three key icons.
constexpr int16_t kStatusBarSheet = 11;
constexpr SheetRect kBarTile{260, 141, 319, 199};
constexpr SheetRect kHealthIcon{60, 100, 92, 124};
constexpr SheetRect kFacePictures[5] = {
    {170, 120, 194, 152}, {130, 140, 154, 172}, {170, 160, 194, 192}, {200, 60, 224, 92}, {230, 60, 254, 92}};
constexpr SheetRect kKeyPictures[3] = {{100, 180, 116, 196}, {120, 180, 136, 196}, {140, 180, 156, 196}};
