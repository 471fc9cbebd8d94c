// Objects of the sheets spr1 and spr2: wall pictures, obstacles, the explosive barrel and its blast,
// pick-ups, and the status bar's tile, faces and key icons.
#include <algorithm>
#include <cmath>

#include "tools/data/sprites.h"

namespace art {
namespace {

Material Mat(int ramp, double bright = 1.0, double glow = 0.0, double shine = 0.25) {
  Material m;
  m.ramp = ramp;
  m.bright = bright;
  m.glow = glow;
  m.shine = shine;
  return m;
}

// The function gets the surface point and its normal, and may change the colour ramp and the
// lightness through the two references. It is stored in the material and runs later, during
// rendering, so a lambda must capture the locals of its scene function by value.
Material Pattern(int ramp, double bright, double shine,
                 std::function<void(const Vec&, const Vec&, int&, double&)> f) {
  Material m = Mat(ramp, bright, 0, shine);
  m.pattern = std::move(f);
  return m;
}

// Puts a sculpted object into its rectangle by the put rule of its kind code.
void Put(SheetBuilder& sheet, Rect r, const Scene& scene, double worldHeight, double widthFactor, double centre,
         double halfWidth, const std::string& label, double elevation = 10, bool outline = true) {
  // The put's values are in world units or in multiples of its height, not in pixels; RenderSprite
  // takes the pixel size from r. The picture therefore always fits its rectangle, and Place can
  // only object to an overlap.
  SpritePut put;
  put.worldHeight = worldHeight;
  put.widthFactor = widthFactor;
  put.centre = centre;
  put.halfWidth = halfWidth;
  put.elevation = elevation;
  RenderOptions opt;
  opt.outline = outline;
  sheet.Place(r, RenderSprite(scene, r, put, opt), label);
}

// ---- Obstacles --------------------------------------------------------------------------------------------
Scene Brazier() {
  Scene s;
  const int steel = s.AddMaterial(Mat(kSteel, 0.8, 0, 0.6));
  const int fire = s.AddMaterial(Mat(kFire, 0.3, 0.8, 0));
  const int core = s.AddMaterial(Mat(kFire, 0.3, 1.2, 0));
  s.Cylinder({0, 0, 0}, {0, 2, 0}, 8, steel);
  s.Cylinder({0, 2, 0}, {0, 40, 0}, 2.0, steel);
  s.Ellipsoid({0, 42, 0}, {9, 4, 9}, steel);
  s.Ellipsoid({0, 48, 1}, {6, 8, 5}, fire);
  // This tongue peaks at 53 + 4 = 57, the world height DrawObjectSheets puts the brazier with, so
  // a higher flame needs a larger put as well.
  s.Ellipsoid({-2, 53, 1}, {2.5, 4, 2}, fire);
  s.Ellipsoid({0, 47, 3}, {3.5, 5, 3}, core);
  return s;
}

Scene Crate() {
  Scene s;
  const int wood = s.AddMaterial(Pattern(kWood, 1.0, 0.1, [](const Vec& p, const Vec& n, int&, double& l) {
    // The normal picks the two axes that lie in the face: z and y on a side facing x, x and z on
    // the top, x and y on the front. Without this the seams and the brace would smear along the
    // faces that are seen edge-on to x or y.
    const double u = std::fabs(n.x) > 0.5 ? p.z : p.x;
    const double v = std::fabs(n.y) > 0.5 ? p.z : p.y;
    // A seam is the first 0.9 of every 10 units: v = 10.5 gives fmod(110.5, 10) = 0.5 and is
    // darkened, v = 12 gives 2 and is not.
    const double plank = std::fmod(std::fabs(v) + 100, 10.0);
    if (plank < 0.9) l -= 0.25;
    l += 0.08 * std::sin(u * 1.3 + std::sin(v * 0.7) * 2);
    if (std::fabs(std::fabs(u) - std::fabs(v)) < 1.3 && std::fabs(u) < 24) l -= 0.12;  // diagonal brace
  }));
  const int steel = s.AddMaterial(Mat(kSteel, 0.9, 0, 0.7));
  s.Box({0, 22, 0}, {21, 22, 21}, wood, 30);
  // Steel posts on the four upright edges. They sit at the half diagonal, 21 x sqrt(2) = 29.7, and
  // 45 degrees on from the box's turn of 30: for i = 0 that is 75 degrees, x = 28.7 and z = 7.7.
  // The 30 in the angle and in both Box calls must change together, or the posts leave the
  // corners. Their half height of 22.3 lets them stand 0.3 proud of the wood.
  for (int i = 0; i < 4; ++i) {
    const double a = (30 + 90 * i) * 3.14159265358979 / 180;
    const Vec c = {21 * std::sqrt(2.0) * std::sin(a + 0.7853981), 0, 21 * std::sqrt(2.0) * std::cos(a + 0.7853981)};
    s.Box({c.x, 22, c.z}, {2.2, 22.3, 2.2}, steel, 30);
  }
  return s;
}

Scene Column() {
  Scene s;
  const int stone = s.AddMaterial(Pattern(kStone, 1.0, 0.15, [](const Vec& p, const Vec&, int&, double& l) {
    l += 0.1 * std::sin(std::atan2(p.z, p.x) * 12);  // fluting
    // Grain in cells half a unit high and a twentieth of a radian wide: p.y = 10.3 falls in row 20
    // and p.y = 10.6 in row 21. Subtracting 0.5 lets it lighten as well as darken.
    l += 0.08 * (Hash(int(p.y * 2), int(std::atan2(p.z, p.x) * 20), 5) - 0.5);
  }));
  // Box takes a centre and half sizes, Cylinder the two ends of its axis. The parts meet without
  // gaps: foot 0 to 6, ring to 8, shaft to 64, ring to 66, head to 72, just under the put's world
  // height of 73.
  s.Box({0, 3, 0}, {11, 3, 11}, stone);
  s.Cylinder({0, 6, 0}, {0, 8, 0}, 9.5, stone);
  s.Cylinder({0, 8, 0}, {0, 64, 0}, 7.5, stone);
  s.Cylinder({0, 64, 0}, {0, 66, 0}, 9.5, stone);
  s.Box({0, 69, 0}, {11, 3, 11}, stone);
  return s;
}

Scene Bollard() {
  Scene s;
  const int stripe = s.AddMaterial(Pattern(kAmber, 1.0, 0.4, [](const Vec& p, const Vec&, int& ramp, double& l) {
    // Bands of 5 units: p.y = 12 gives fmod(112, 10) = 2 and turns dark, p.y = 17 gives 7 and
    // stays amber. The lightness is scaled rather than set, so the round shading survives in the
    // dark bands. Adding 100 keeps the argument positive, since fmod returns the sign of its first
    // argument.
    if (std::fmod(p.y + 100, 10.0) < 5) {
      ramp = kGrey;
      l *= 0.35;
    }
  }));
  const int lamp = s.AddMaterial(Mat(kRed, 0.5, 0.6, 0.3));
  const int steel = s.AddMaterial(Mat(kSteel, 0.8, 0, 0.6));
  s.Cylinder({0, 0, 0}, {0, 3, 0}, 5.5, steel);
  s.Cylinder({0, 3, 0}, {0, 56, 0}, 3.6, stripe);
  s.Cylinder({0, 56, 0}, {0, 58, 0}, 4.4, steel);
  s.Ellipsoid({0, 61, 0}, {3.6, 4, 3.6}, lamp);
  return s;
}

Scene Tank() {
  Scene s;
  const int steel = s.AddMaterial(Mat(kSteel, 0.85, 0, 0.6));
  const int glass = s.AddMaterial(Pattern(kGreen, 0.6, 0.9, [](const Vec& p, const Vec&, int&, double& l) {
    l += 0.35 + 0.12 * std::sin(p.y * 0.9 + p.x);  // the glowing liquid behind the glass
    if (Hash(int(p.x * 1.5), int(p.y * 1.5), 9) > 0.93) l += 0.3;  // bubbles
  }));
  s.Cylinder({0, 0, 0}, {0, 7, 0}, 11, steel);
  s.Cylinder({0, 7, 0}, {0, 62, 0}, 9, glass);
  s.Cylinder({0, 62, 0}, {0, 70, 0}, 11, steel);
  // The rods stand at sqrt(9.5 x 9.5 + 4 x 4) = 10.3 from the axis. With a radius of 1 they clear
  // the glass, whose radius is 9, by 0.3, and they run exactly between the two steel ends.
  s.Capsule({-9.5, 7, 4}, {-9.5, 62, 4}, 1.0, steel);
  s.Capsule({9.5, 7, 4}, {9.5, 62, 4}, 1.0, steel);
  s.Cylinder({0, 70, 0}, {0, 72, 0}, 4, steel);
  return s;
}

Scene Terminal() {
  Scene s;
  const int body = s.AddMaterial(Mat(kSteel, 0.9, 0, 0.4));
  const int screen = s.AddMaterial(Pattern(kTeal, 0.3, 0.5, [](const Vec& p, const Vec&, int&, double& l) {
    // Every third line of the screen is brighter. The floor matters: a plain cast rounds toward
    // zero and would make the cells on either side of 0 run together.
    l += 0.35 + (int(std::floor(p.y * 1.2)) % 3 == 0 ? 0.2 : 0.0);
    if (Hash(int(std::floor(p.x)), int(std::floor(p.y * 1.2)), 3) > 0.6) l += 0.15;
  }));
  const int lights = s.AddMaterial(Pattern(kRed, 0.4, 0.3, [](const Vec& p, const Vec&, int& ramp, double& l) {
    // Lamps in cells of 2.5 units. Since 7 leaves 1 when divided by 3, each row shifts the colours
    // by one step, so equal colours run diagonally: p.x = 3, p.y = 27 is cell 1 + 7 x 10 = 71,
    // remainder 2, red; p.x = 6 in the same row is cell 72, green.
    const int cell = int(std::floor(p.x / 2.5)) + 7 * int(std::floor(p.y / 2.5));
    ramp = (cell % 3 == 0) ? kGreen : (cell % 3 == 1 ? kAmber : kRed);
    l += 0.45;
  }));
  s.Box({0, 31, 0}, {13, 31, 9}, body);
  // The case ends at z = 9 and the screen at 9.3 + 0.5 = 9.8, so it stands out by 0.8; drawn flush
  // with the case, the two surfaces would coincide.
  s.Box({0, 44, 9.3}, {9.5, 8, 0.5}, screen);
  s.Box({0, 27, 9.3}, {9.5, 3, 0.5}, lights);
  s.Box({0, 15, 9.5}, {10, 5, 1}, body, 0, -25);
  s.Box({0, 63, 0}, {14, 1.2, 10}, body);
  return s;
}

Scene Plant() {
  Scene s;
  const int pot = s.AddMaterial(Mat(kBrick, 1.0, 0, 0.3));
  const int leaf = s.AddMaterial(Mat(kGreen, 0.85, 0, 0.35));
  const int stem = s.AddMaterial(Mat(kWood, 0.8));
  s.Cylinder({0, 0, 0}, {0, 16, 0}, 9, pot);
  s.Cylinder({0, 15, 0}, {0, 18, 0}, 10.5, pot);
  s.Capsule({0, 17, 0}, {1, 50, 0}, 1.4, stem);
  for (int i = 0; i < 9; ++i) {
    // 2.399 radians is the golden angle, about 137.5 degrees, so successive leaves never line up.
    // The remainders of i spread the leaves over three heights on the stem and vary their rise
    // without any random numbers, which keeps the picture the same on every run.
    const double a = i * 2.399;
    const double len = 15 + 4 * std::sin(i * 1.7);
    const Vec base = {1, 50 - (i % 3) * 6.0, 0};
    const Vec tip = base + Vec{std::cos(a) * len, 9 - (i % 3) * 4.0 + (i % 2) * 5.0, std::sin(a) * len * 0.6};
    // Each leaf is two capsules that meet at its midpoint raised by 3, which makes it arch. Both
    // calls must use the same midpoint, or the leaf breaks in two.
    s.Capsule(base, base + (tip - base) * 0.5 + Vec{0, 3, 0}, 2.6, leaf);
    s.Capsule(base + (tip - base) * 0.5 + Vec{0, 3, 0}, tip, 1.8, leaf);
  }
  return s;
}

Scene Sandbags() {
  Scene s;
  const int bag = s.AddMaterial(Pattern(kKhaki, 1.0, 0.1, [](const Vec& p, const Vec&, int&, double& l) {
    l += 0.06 * (Hash(int(p.x * 2), int(p.y * 2), 4) - 0.5);
  }));
  const double w = 7.5;
  for (int row = 0; row < 3; ++row)
    for (int i = 0; i < 3 - row; ++i) {
      // Centres each row on x = 0: the bottom row gets -14.25, 0 and 14.25, the middle one -7.125
      // and 7.125, the top one 0, so every upper bag lies over the joint of two lower ones. The
      // divisor must stay 2.0; an integer division would lose the half step of the middle row. The
      // spacing of 1.9 w is below a bag's width of 2 w, so neighbours press into each other.
      const double x = (i - (2 - row) / 2.0) * w * 1.9;
      s.Ellipsoid({x, 4 + row * 7.5, 0}, {w, 4.2, 6}, bag);
    }
  return s;
}

Scene Drum() {
  Scene s;
  const int blue = s.AddMaterial(Pattern(kSky, 0.85, 0.5, [](const Vec& p, const Vec&, int&, double& l) {
    // 100 is not a multiple of 13, so here it also moves the pattern: the dark rings start at y =
    // 4, 17 and 30 (104, 117 and 130), clear of the rims at both ends.
    const double y = std::fmod(p.y + 100, 13.0);
    if (y < 1.2) l -= 0.3;
  }));
  const int rim = s.AddMaterial(Mat(kSteel, 0.9, 0, 0.6));
  s.Cylinder({0, 0, 0}, {0, 38, 0}, 14, blue);
  s.Cylinder({0, 38, 0}, {0, 39.5, 0}, 14.5, rim);
  s.Cylinder({0, 0, 0}, {0, 1.5, 0}, 14.5, rim);
  s.Cylinder({5, 39.5, 2}, {5, 41, 2}, 2, rim);
  return s;
}

Scene Boulder() {
  Scene s;
  const int rock = s.AddMaterial(Pattern(kStone, 0.85, 0.1, [](const Vec& p, const Vec&, int&, double& l) {
    // The offset of 50 keeps the noise coordinates positive, though the rock reaches to about x =
    // -18: -18 x 0.3 + 50 = 44.6.
    l += 0.18 * (TileFractal(p.x * 0.3 + 50, p.y * 0.3 + 50, 64, 64, 3, 12) - 0.5);
  }));
  const int moss = s.AddMaterial(Mat(kGreen, 0.6));
  s.Ellipsoid({0, 16, 0}, {16, 16, 14}, rock);
  s.Ellipsoid({-8, 11, 4}, {10, 11, 10}, rock);
  s.Ellipsoid({9, 9, 3}, {9, 9, 9}, rock);
  s.Ellipsoid({-3, 29, -2}, {9, 4, 8}, moss);
  return s;
}

Scene Lamp() {  // a fluorescent tube on the wall
  Scene s;
  const int housing = s.AddMaterial(Mat(kSteel, 0.9, 0, 0.6));
  const int tube = s.AddMaterial(Mat(kTeal, 0.5, 0.75, 0.5));
  s.Box({0, 24.5, 0}, {4.6, 24, 2}, housing);
  // The tube fills exactly the space between the two end caps, which cover 0.5 to 3.5 and 45.5 to
  // 48.5; moving a cap means moving this end of the tube too.
  s.Cylinder({0, 3.5, 2.2}, {0, 45.5, 2.2}, 2.6, tube);
  s.Box({0, 2, 2.5}, {4, 1.5, 2}, housing);
  s.Box({0, 47, 2.5}, {4, 1.5, 2}, housing);
  return s;
}

// ---- Explosive barrel and its blast ----------------------------------------------------------------------
Scene Barrel() {
  Scene s;
  const int paint = s.AddMaterial(Pattern(kRed, 0.9, 0.55, [](const Vec& p, const Vec&, int& ramp, double& l) {
    const double y = p.y;
    if (y > 13 && y < 19) {
      // Slanting stripes, because x + y is constant along a diagonal: at y = 15, x = 0 gives
      // fmod(115, 6) = 1, amber, and x = 2 gives 3, dark.
      const double d = std::fmod(p.x + p.y + 100, 6.0);
      ramp = d < 3 ? kAmber : kGrey;
      if (d >= 3) l *= 0.3;
    }
    // The hoops start at y = 5, 15.5 and 26, because 100 + 5 is ten times 10.5. The second one
    // crosses the striped band and darkens the colour chosen above, so this step comes last.
    if (std::fmod(y + 100, 10.5) < 0.9) l -= 0.25;
  }));
  const int rim = s.AddMaterial(Mat(kSteel, 0.9, 0, 0.6));
  s.Cylinder({0, 0, 0}, {0, 31, 0}, 11, paint);
  s.Cylinder({0, 31, 0}, {0, 32.5, 0}, 11.4, rim);
  s.Cylinder({0, 0, 0}, {0, 1.2, 0}, 11.4, rim);
  return s;
}

Scene Blast(int stage) {
  Scene s;
  const int outer = s.AddMaterial(Mat(kFire, 0.4, stage == 2 ? 0.35 : 0.6, 0));
  const int inner = s.AddMaterial(Mat(kFire, 0.4, stage == 2 ? 0.6 : 1.0, 0));
  const int smoke = s.AddMaterial(Mat(kGrey, 0.55, 0, 0));
  const double r = stage == 0 ? 14 : (stage == 1 ? 22 : 24);
  // The centre rises with the radius, so that a larger blast grows upward from the ground instead
  // of sinking into it.
  const double cy = r + 2;
  for (int i = 0; i < 9; ++i) {
    // Nine balls around the centre, their distance and size varied by the remainders of i. Adding
    // stage turns the ring by one radian per picture, so that the blast seems to churn and not
    // merely to swell.
    const double a = i * 2.399 + stage;
    const double d = r * (0.45 + 0.1 * (i % 3));
    const Vec c = {std::cos(a) * d, cy + std::sin(a) * d * 0.8, 2};
    // In the last stage the balls with odd i, four of the nine, turn to smoke; in the earlier
    // stages all of them burn.
    s.Sphere(c, r * (0.42 + 0.06 * (i % 4)), stage == 2 && i % 2 ? smoke : outer);
  }
  s.Sphere({0, cy, 4}, r * 0.55, inner);
  if (stage == 2) s.Sphere({3, cy + r * 0.45, -2}, r * 0.45, smoke);
  return s;
}

// ---- Pick-ups ---------------------------------------------------------------------------------------------
Scene Medkit(double w, double h, double d) {
  Scene s;
  const double arm = h * 0.14;
  // arm and h are captured by value because the pattern outlives this call. The cross is two bars,
  // each arm to either side of its middle line and three times that long: for a height of 18, arm
  // is 2.52 and the cross reaches 7.56 from the middle, inside the half height of 9. The test on
  // n.z keeps it off the top and the sides.
  const int box = s.AddMaterial(Pattern(kGrey, 1.0, 0.4, [arm, h](const Vec& p, const Vec& n, int& ramp, double& l) {
    const double y = p.y - h / 2;
    if (n.z > 0.6 && ((std::fabs(p.x) < arm && std::fabs(y) < arm * 3) || (std::fabs(y) < arm && std::fabs(p.x) < arm * 3))) {
      ramp = kRed;
      l *= 0.95;
    }
  }));
  const int handle = s.AddMaterial(Mat(kGrey, 0.5));
  s.Box({0, h / 2, 0}, {w / 2, h / 2, d / 2}, box, 18, 8);
  s.Capsule({-w * 0.18, h + 1, 0}, {w * 0.18, h + 1, 0}, 1.2, handle);
  return s;
}

Scene Backpack() {
  Scene s;
  const int cloth = s.AddMaterial(Mat(kKhaki, 1.0, 0, 0.15));
  const int strap = s.AddMaterial(Mat(kWood, 0.75));
  const int buckle = s.AddMaterial(Mat(kAmber, 1.0, 0, 0.7));
  s.Ellipsoid({0, 14, 0}, {11, 14, 7}, cloth);
  s.Ellipsoid({0, 19, 5.5}, {9, 6, 3}, cloth);
  s.Ellipsoid({0, 7, 6}, {8, 5, 3}, cloth);
  s.Capsule({-5, 27, 3}, {-5, 2, 7}, 1.1, strap);
  s.Capsule({5, 27, 3}, {5, 2, 7}, 1.1, strap);
  s.Sphere({0, 15, 8.2}, 1.4, buckle);
  return s;
}

Scene BulletBox() {
  Scene s;
  const int box = s.AddMaterial(Mat(kGreen, 0.6, 0, 0.2));
  const int brass = s.AddMaterial(Mat(kAmber, 1.0, 0, 0.8));
  const int lead = s.AddMaterial(Mat(kBrick, 1.0, 0, 0.6));
  s.Box({0, 5, 0}, {15, 5, 6}, box, 12, 10);
  for (int i = 0; i < 6; ++i) {
    const double x = -12.5 + i * 5;
    // The cases start at y = 8, below the box's top at 10, so the rounds seem to stick out of it
    // and leave no gap beneath.
    s.Cylinder({x, 8, 1}, {x, 13, 1}, 1.8, brass);
    s.Ellipsoid({x, 13.5, 1}, {1.7, 2.3, 1.7}, lead);
  }
  return s;
}

Scene Shells() {
  Scene s;
  const int red = s.AddMaterial(Mat(kRed, 0.9, 0, 0.5));
  const int brass = s.AddMaterial(Mat(kAmber, 1.0, 0, 0.8));
  for (int i = 0; i < 4; ++i) {
    // Four rounds at -6, -2, 2 and 6. The brass is 3.6 wide, so a gap of 0.4 keeps them apart in
    // the picture.
    const double x = -6 + i * 4;
    s.Cylinder({x, 0, 0}, {x, 2.5, 0}, 1.8, brass);
    s.Cylinder({x, 2.5, 0}, {x, 9, 0}, 1.7, red);
  }
  return s;
}

Scene AmmoCrate() {
  Scene s;
  const int box = s.AddMaterial(Pattern(kGreen, 0.6, 0.3, [](const Vec& p, const Vec& n, int& ramp, double& l) {
    if (n.z > 0.6 && std::fabs(p.y - 7) < 1.6 && std::fabs(p.x) < 14) {
      ramp = kAmber;
      // Set and not scaled, so the label has the same lightness whatever light falls on the front.
      l = 0.75;
    }
  }));
  const int brass = s.AddMaterial(Mat(kAmber, 1.0, 0, 0.8));
  const int steel = s.AddMaterial(Mat(kSteel, 0.8, 0, 0.5));
  s.Box({0, 6.5, 0}, {25, 6.5, 7}, box, 8, 8);
  s.Box({0, 13.5, 0}, {25.5, 0.8, 7.5}, steel, 8, 8);
  for (int i = 0; i < 9; ++i) {
    const double x = -16 + i * 2.6;
    // The tips form a low hump: 20 for the middle round (i = 4), falling by 0.6 a step to 17.6 at
    // both ends.
    s.Capsule({x, 14, 3}, {x + 1.0, 20 - std::fabs(i - 4) * 0.6, 4}, 1.0, brass);
  }
  return s;
}

Scene RifleSide() {
  Scene s;
  const int steel = s.AddMaterial(Mat(kSteel, 0.75, 0, 0.7));
  const int wood = s.AddMaterial(Mat(kWood, 1.0, 0, 0.3));
  s.Capsule({-4, 11, 0}, {30, 11, 0}, 1.3, steel);                // barrel
  s.Capsule({-4, 8.5, 0}, {22, 8.5, 0}, 1.2, steel);              // magazine tube
  s.Box({4, 8.5, 0}, {4.5, 1.6, 1.8}, wood);                      // pump
  s.Box({-10, 9, 0}, {6, 3.0, 1.8}, steel);                       // receiver
  s.Box({-22, 6.5, 0}, {8.5, 2.6, 1.6}, wood, 0, 0, 14);          // stock
  s.Box({-15, 4, 0}, {1.4, 2.6, 1.2}, wood, 0, 0, -20);           // grip
  return s;
}

Scene MachineGunSide() {
  Scene s;
  const int steel = s.AddMaterial(Mat(kSteel, 0.7, 0, 0.7));
  const int dark = s.AddMaterial(Mat(kGrey, 0.35, 0, 0.6));
  s.Capsule({-2, 11, 0}, {28, 11, 0}, 1.1, steel);
  s.Cylinder({2, 11, 0}, {16, 11, 0}, 2.2, dark);  // barrel jacket
  s.Box({-10, 10, 0}, {8, 3.2, 2}, steel);
  s.Box({-8, 4.5, 0}, {2.5, 4.0, 1.5}, dark, 0, 0, 8);  // magazine
  s.Box({-21, 9.5, 0}, {6, 2.2, 1.5}, dark, 0, 0, 6);
  s.Box({-15, 5, 0}, {1.3, 2.8, 1.2}, dark, 0, 0, -18);
  // Both legs leave the barrel at one point and part only in depth, to z = 2 and z = -2.
  s.Capsule({20, 10, 0}, {23, 2, 2}, 0.6, steel);  // bipod
  s.Capsule({20, 10, 0}, {23, 2, -2}, 0.6, steel);
  return s;
}

Scene Keycard(int ramp) {
  Scene s;
  const int card = s.AddMaterial(Pattern(ramp, 1.0, 0.6, [](const Vec& p, const Vec& n, int& r, double& l) {
    // Only the front carries the chip and the strip. On the amber card the chip has the card's own
    // ramp, so its fixed lightness alone sets it apart.
    if (n.z > 0.5 && p.y > 10 && p.y < 13 && p.x > -5 && p.x < -0.5) {
      r = kAmber;
      l = 0.85;  // the chip
    }
    if (n.z > 0.5 && p.y > 3 && p.y < 5) l -= 0.35;  // the magnetic strip
  }));
  s.Box({0, 8.5, 0}, {6.5, 8.2, 0.9}, card, 25, 0, 8);
  return s;
}

// ---- The status bar ---------------------------------------------------------------------------------------
Canvas BarTile() {
  // A dark steel panel; it tiles left to right (the bar puts it every 30 pixels at half size).
  Canvas c(60, 59);
  for (int y = 0; y < 59; ++y)
    for (int x = 0; x < 60; ++x) {
      double l = 0.32 + 0.12 * (TileFractal(x / 6.0, y / 6.0, 10, 10, 3, 77) - 0.5);
      l += 0.05 * std::sin(x * 0.9) * 0.3;
      // The order of these steps counts: the top and bottom edges replace the noise, the side
      // columns then add to whatever is there, and the rivets replace everything under them.
      if (y < 3) l = 0.62 - y * 0.08;
      if (y > 55) l = 0.16;
      // A light left edge and a dark right one meet wherever two tiles touch, which makes each
      // tile look like a raised plate.
      if (x == 0 || x == 1) l += 0.15;
      if (x == 58 || x == 59) l -= 0.12;
      const bool rivet = (y - 12) * (y - 12) + (x - 7) * (x - 7) < 6 || (y - 46) * (y - 46) + (x - 7) * (x - 7) < 6 ||
                         (y - 12) * (y - 12) + (x - 52) * (x - 52) < 6 || (y - 46) * (y - 46) + (x - 52) * (x - 52) < 6;
      // The conditionals find the nearest rivet centre, 7 or 52 across and 12 or 46 down.
      // Lightness falls toward the lower right: one pixel up and left of the centre gives 0.7 +
      // 0.12 = 0.82, one pixel down and right 0.58, so the rivet looks round and lit from the
      // upper left.
      if (rivet) l = 0.7 - 0.06 * ((x % 60 > 30 ? x - 52 : x - 7) + (y > 30 ? y - 46 : y - 12));
      c.At(x, y) = ShadeDither(kSteel, l, x, y);
    }
  return c;
}

// The player's face, from healthy (0) to nearly dead (4), over a dark recess of the bar.
Canvas Face(int hurt) {
  Scene s;
  const int skin = s.AddMaterial(Pattern(kSkin, 1.0 - hurt * 0.06, 0.2, [hurt](const Vec& p, const Vec& n, int& r, double& l) {
    // Bruises and blood grow with the damage taken.
    const double h = Hash(int(std::floor(p.x * 1.3 + 20)), int(std::floor(p.y * 1.3 + 20)), 17);
    // The cell values don't depend on hurt; only the threshold rises, from 0.09 at stage 1 to 0.36
    // at stage 4. A cell bruised in one picture therefore stays bruised in every worse one.
    if (n.z > 0.2 && h < hurt * 0.09) {
      r = kRed;
      l *= 0.8;
    }
  }));
  const int hair = s.AddMaterial(Mat(kWood, 0.55));
  const int eye = s.AddMaterial(Mat(kGrey, 0.9, 0, 0.5));
  const int pupil = s.AddMaterial(Mat(kSky, 0.5));
  const int armour = s.AddMaterial(Mat(kKhaki, 1.0, 0, 0.4));
  const int mouth = s.AddMaterial(Mat(kRed, 0.35));
  const int blood = s.AddMaterial(Mat(kRed, 0.75, 0, 0.5));
  s.Ellipsoid({0, 19, 0}, {9.5, 12, 9}, skin);
  s.Ellipsoid({0, 27, -1.5}, {10, 5.5, 9}, hair);
  s.Ellipsoid({-10, 18, 0}, {1.8, 3.2, 2.5}, skin);
  s.Ellipsoid({10, 18, 0}, {1.8, 3.2, 2.5}, skin);
  // The eyes narrow step by step, 1.1, 0.98, 0.86, 0.74, and are slits of 0.35 at stage 4, where
  // the pupils are left out.
  const double open = hurt >= 4 ? 0.35 : 1.1 - hurt * 0.12;
  for (double side : {-1.0, 1.0}) {
    s.Ellipsoid({side * 3.6, 21, 7.6}, {2.2, open, 0.8}, eye);
    if (hurt < 4) s.Sphere({side * 3.6 + (hurt == 2 ? side * 0.8 : 0), 21, 8.3}, 0.8, pupil);
    s.Capsule({side * 1.6, 23.6 + (hurt > 0 ? -0.3 : 0), 8.0}, {side * 6.0, 24.0 - hurt * 0.2, 7.0}, 0.7, hair);
  }
  s.Ellipsoid({0, 16.5, 9}, {1.6, 2.8, 1.8}, skin);
  s.Ellipsoid({0, 11.5 - (hurt >= 3 ? 0.5 : 0), 7.8}, {3.2, hurt >= 3 ? 1.2 : 0.6, 0.8}, mouth);
  // The tests use >=, so wounds add up: each worse face keeps the ones before it.
  if (hurt >= 1) s.Ellipsoid({5.5, 25, 6}, {1.6, 2.0, 1.0}, blood);
  if (hurt >= 2) s.Capsule({-6.5, 24, 6}, {-5.5, 14, 7}, 0.8, blood);
  if (hurt >= 3) s.Capsule({2.5, 10, 7.2}, {3.0, 5, 6.6}, 0.7, blood);
  if (hurt >= 4) s.Ellipsoid({-2, 19, 8.2}, {2.5, 3, 1}, blood);
  s.Capsule({-15, 0, -2}, {15, 0, -2}, 6.5, armour);
  s.Cylinder({0, 2, 0}, {0, 9, 0}, 4.5, skin);
  // The view is fixed at 25 x 33 pixels and not taken from the rectangle, so Place reports an
  // error if a face picture in the table has another size. left puts x = 0 in the middle of the
  // picture, and top puts its lower edge at y = -2, which cuts the shoulders off.
  OrthoView v;
  v.width = 25;
  v.height = 33;
  v.unitsPerPixel = 1.15;
  v.left = -12.5 * 1.15;
  v.top = 33 * 1.15 - 2;
  Canvas face = Render(s, v);
  Canvas out(25, 33);
  for (int y = 0; y < 33; ++y)
    for (int x = 0; x < 25; ++x) {
      const double l = 0.12 + 0.1 * (1.0 - y / 33.0) + (x == 0 || y == 1 ? 0.15 : 0) - (x == 24 || y == 32 ? 0.06 : 0);
      // Where the render left 0 the recess shows; without it those pixels would stay transparent
      // on the sheet.
      out.At(x, y) = face.Get(x, y) ? face.Get(x, y) : ShadeDither(kSteel, l, x, y);
    }
  return out;
}

// ---- Wall pictures -----------------------------------------------------------------------------------------
Canvas Banner() {
  // A hanging banner of the enemy's order: red cloth with folds, a golden emblem, a wooden rod.
  Canvas c(32, 65);
  for (int y = 0; y < 65; ++y)
    for (int x = 0; x < 32; ++x) {
      // The sine makes a fold about every 8.4 pixels (2 pi / 0.75), and the last term darkens the
      // cloth steadily, by 0.15 at the bottom row.
      double l = 0.55 + 0.18 * std::sin((x + 1.5) * 0.75) - 0.15 * y / 64.0;
      int ramp = kRed;
      const double ex = x - 15.5, ey = y - 27.0;
      const double r = std::sqrt(ex * ex + ey * ey);
      // The emblem is a ring with an upright bar that pokes out of it at both ends (12 against
      // 9.5) and a crossbar that stops at its inner edge, 7.
      if ((r > 7 && r < 9.5) || (std::fabs(ex) < 1.6 && std::fabs(ey) < 12) || (std::fabs(ey) < 1.6 && std::fabs(ex) < 7)) {
        ramp = kAmber;
        l += 0.15;
      }
      if (x < 2 || x > 29) l -= 0.2;
      if (y < 4) {
        ramp = kWood;
        l = 0.8 - y * 0.12;
      }
      if (y > 52) {  // swallow-tail end
        // The notch widens by two pixels on each side per row, with a dark hem two pixels wide: at
        // y = 55 cut is 6, so columns less than 4 from column 15 are skipped and those 4 or 5 away
        // are darkened. From row 61 on, the notch and the corner tests together skip the whole
        // row, so the tails end at row 60.
        const int cut = (y - 52) * 2;
        if (std::abs(int(x) - 15) < cut - 8 || (x < 2 && y > 60) || (x > 29 && y > 60)) continue;
        if (std::abs(int(x) - 15) < cut) {
          if (std::abs(int(x) - 15) < cut - 2) continue;
          l -= 0.2;
        }
      }
      c.At(x, y) = ShadeDither(ramp, l, x, y);
    }
  return c;
}

Scene Skull() {
  Scene s;
  const int bone = s.AddMaterial(Mat(kStone, 1.15, 0, 0.35));
  const int hole = s.AddMaterial(Mat(kGrey, 0.05, 0, 0));
  const int glow = s.AddMaterial(Mat(kRed, 0.4, 0.6, 0));
  s.Ellipsoid({0, 30, 0}, {15, 15, 14}, bone);
  s.Ellipsoid({0, 16, 4}, {9, 8, 9}, bone);
  for (double side : {-1.0, 1.0}) {
    s.Ellipsoid({side * 6, 26, 11.5}, {4.2, 4.6, 3}, hole);
    s.Sphere({side * 6, 26, 12.5}, 1.3, glow);
    s.Ellipsoid({side * 11.5, 20, 3}, {3, 5, 6}, bone);
  }
  s.Ellipsoid({0, 19.5, 12.6}, {2, 2.6, 1.5}, hole);
  // Seven teeth, 1.8 wide and 2.2 apart. Each step from the middle sets them back by 0.6, so the
  // row follows the curve of the jaw.
  for (int i = -3; i <= 3; ++i) s.Box({i * 2.2, 11.5, 11.2 - std::abs(i) * 0.6}, {0.9, 1.8, 1}, bone);
  return s;
}

}  // namespace

Scene ObjectScene(const std::string& name) {
  if (name == "brazier") return Brazier();
  if (name == "barrel") return Barrel();
  if (name == "crate") return Crate();
  if (name == "tank") return Tank();
  // "skull" has no test of its own: it and any unknown name end here, so a misspelt name yields a
  // skull and not an error.
  return Skull();
}

void DrawObjectSheets(SheetBuilder& spr1, SheetBuilder& spr2) {
  // Banner, BarTile and Face are drawn pixel by pixel at a fixed size and bypass the put rule, so
  // their canvases must match the rectangles exactly.
  spr1.Place(StaticPicture(50), Banner(), "50-53 banner");
  // The middle of the picture is at centre = widthFactor / 2, here 0.1 of 0.2. The picture is 49 x
  // 0.2 = 9.8 units wide, less than twice the half width of 5, so RenderSprite centres the lamp in
  // any case.
  Put(spr1, StaticPicture(54), Lamp(), 49, 0.2, 0.1, 5, "54-57 lamp", 0);
  Put(spr1, StaticPicture(60), Brazier(), 57, 5.0 / 7, 0.5, 10, "60 brazier");
  Put(spr1, StaticPicture(61), Crate(), 64, 1.0, 0.5, 30, "61 crate", 14);
  Put(spr2, StaticPicture(62), Column(), 73, 5.0 / 9, 0.5, 12, "62 column");
  Put(spr1, StaticPicture(63), Bollard(), 65, 0.25, 0.125, 6, "63 post");
  // A centre of 0 asks for x = 0 at the picture's left edge, which would cut the tank in half.
  // RenderSprite moves it right by the half width of 12 units and a pixel.
  Put(spr2, StaticPicture(64), Tank(), 73, 4.0 / 9, 0.0, 12, "64 tank");
  Put(spr1, StaticPicture(65), Terminal(), 65, 15.0 / 31, 0.25, 15, "65 terminal");
  Put(spr1, StaticPicture(66), Plant(), 73, 5.0 / 9, 0.25, 20, "66 plant");
  Put(spr1, StaticPicture(67), Sandbags(), 33, 0.75, 0.5, 12, "67 sandbags");
  Put(spr1, StaticPicture(68), Drum(), 41, 0.8, 0.5, 15, "68 drum");
  Put(spr1, StaticPicture(69), Boulder(), 41, 0.8, 0.5, 16, "69 boulder");

  Put(spr2, ExplosionPicture(10), Barrel(), 33, 1.0, 0.5, 12, "300 barrel", 12);
  // The state codes fall as the blast goes on: 9 takes stage 0, 7 stage 1 and 4 stage 2. The
  // outline is turned off for these three pictures only.
  Put(spr2, ExplosionPicture(9), Blast(0), 41, 1.0, 0.5, 20, "300 blast 8-9", 0, false);
  Put(spr2, ExplosionPicture(7), Blast(1), 57, 1.0, 0.5, 28, "300 blast 5-7", 0, false);
  Put(spr2, ExplosionPicture(4), Blast(2), 57, 1.0, 0.5, 28, "300 blast 2-4", 0, false);

  Put(spr2, StaticPicture(301), Medkit(30, 18, 14), 25, 2.0, 1.0, 17, "301 large health", 20);
  Put(spr2, StaticPicture(302), Medkit(14, 12, 8), 17, 1.0, 0.5, 8, "302 small health", 20);
  Put(spr2, StaticPicture(303), Backpack(), 29, 1.0, 0.5, 12, "303 supply pack", 10);
  Put(spr2, StaticPicture(304), BulletBox(), 17, 2.0, 1.0, 17, "304 pistol rounds", 20);
  Put(spr2, StaticPicture(305), Shells(), 10, 1.0, 0.5, 8, "305 rifle rounds", 10);
  Put(spr2, StaticPicture(306), AmmoCrate(), 25, 3.0, 1.5, 28, "306 mg rounds", 20);
  // The rifle is painted a row below its cut, which leaves the cut's top row clear.
  Rect rifle = StaticPicture(307);
  ++rifle.y1;
  Put(spr2, rifle, RifleSide(), 16.5, 3.0 * 64 / 63, 1.5, 31, "307 rifle", 10);
  // Place has listed the shortened rectangle, so the full one that the table cuts is added to the
  // list here.
  spr2.Note(StaticPicture(307), "307 cut");
  Put(spr2, StaticPicture(308), MachineGunSide(), 17, 4.0, 2.0, 28, "308 machine gun", 10);
  Put(spr2, StaticPicture(309), Keycard(kRed), 17, 1.0, 0.5, 8, "309 key 1", 0);
  Put(spr2, StaticPicture(310), Keycard(kAmber), 17, 1.0, 0.5, 8, "310 key 2", 0);
  Put(spr2, StaticPicture(311), Keycard(kTeal), 17, 1.0, 0.5, 8, "311 key 3", 0);

  spr2.Place(SheetPicture(kBarTile), BarTile(), "bar tile");
  spr2.Note(SheetPicture(kHealthIcon), "health icon");
  spr2.Place(SheetPicture(kFacePictures[0]), Face(0), "face 81-100");
  spr2.Place(SheetPicture(kFacePictures[1]), Face(1), "face 61-80");
  spr2.Place(SheetPicture(kFacePictures[2]), Face(2), "face 41-60");
  spr2.Place(SheetPicture(kFacePictures[3]), Face(3), "face 21-40");
  spr2.Place(SheetPicture(kFacePictures[4]), Face(4), "face -10-20");
}

}  // namespace art
