// First-person weapons: each is sculpted in camera space (eye at the origin looking along -z), rendered in
// perspective onto the 320x200 view and cut from its stated position, so that the flashes sit on the muzzles.
#include "tools/data/weapons.h"

#include <algorithm>
#include <cmath>

#include "tools/data/sculpt.h"

namespace art {
namespace {

constexpr double kFocal = 160.0 / 0.57735026918962573;  // 60 degrees across

Material Mat(int ramp, double bright = 1.0, double glow = 0.0, double shine = 0.25) {
  Material m;
  m.ramp = ramp;
  m.bright = bright;
  m.glow = glow;
  m.shine = shine;
  return m;
}

// The camera-space point at depth z that projects onto screen pixel (sx, sy).
Vec OnScreen(double sx, double sy, double z) {
  return {(sx - 160) * z / kFocal, -(sy - 100) * z / kFocal, -z};
}

// A frame for a gun whose muzzle is at m and whose grip is at g: z runs back from the muzzle to the grip,
// x to the right, y up.
struct GunFrame {
  Vec o, x, y, z;
  Vec At(double lx, double ly, double lz) const { return o + x * lx + y * ly + z * lz; }
};

GunFrame Frame(Vec muzzle, Vec grip, double roll = 0) {
  GunFrame f;
  f.o = muzzle;
  f.z = Normalize(grip - muzzle);
  Vec x = Normalize(Cross({0, 1, 0}, f.z));
  Vec y = Cross(f.z, x);
  const double c = std::cos(roll * 3.14159265358979 / 180), s = std::sin(roll * 3.14159265358979 / 180);
  f.x = x * c + y * s;
  f.y = y * c - x * s;
  return f;
}

void Arm(Scene& s, const GunFrame& f, double lx, double ly, double lz, Vec out, int glove, int sleeve) {
  const Vec hand = f.At(lx, ly, lz);
  s.Sphere(hand, 2.0, glove);
  s.Capsule(hand, hand + (out - hand) * 0.3, 1.9, glove);
  s.Capsule(hand + (out - hand) * 0.3, out, 2.6, sleeve);
}

void Pistol(Scene& s, const GunFrame& f) {
  const int steel = s.AddMaterial(Mat(kSteel, 0.7, 0, 0.35));
  const int dark = s.AddMaterial(Mat(kGrey, 0.35, 0, 0.6));
  const int glove = s.AddMaterial(Mat(kWood, 0.7, 0, 0.3));
  const int sleeve = s.AddMaterial(Mat(kKhaki, 1.0, 0, 0.2));
  s.Capsule(f.At(0, 0, 0.6), f.At(0, 0, 8.6), 1.3, steel);  // slide
  s.Capsule(f.At(0, -1.2, 0.8), f.At(0, -1.2, 8.6), 1.2, dark);
  s.Capsule(f.At(0, -1.5, 8.0), f.At(0, -6.0, 10.0), 1.2, dark);  // grip
  s.Sphere(f.At(0, 1.1, 0.6), 0.35, steel);                       // front sight
  Arm(s, f, 0.3, -3.8, 9.2, f.At(3, -20, 22), glove, sleeve);
}

void Rifle(Scene& s, const GunFrame& f, double pump) {
  const int steel = s.AddMaterial(Mat(kSteel, 0.65, 0, 0.35));
  const int wood = s.AddMaterial(Mat(kWood, 1.0, 0, 0.35));
  const int glove = s.AddMaterial(Mat(kWood, 0.7, 0, 0.3));
  const int sleeve = s.AddMaterial(Mat(kKhaki, 1.0, 0, 0.2));
  s.Cylinder(f.At(0, 0, 0), f.At(0, 0, 24), 1.3, steel);         // barrel
  s.Cylinder(f.At(0, -2.3, 2), f.At(0, -2.3, 22), 1.1, steel);   // magazine tube
  s.Capsule(f.At(0, -2.3, 4 + pump), f.At(0, -2.3, 12 + pump), 2.0, wood);  // pump
  s.Capsule(f.At(0, -0.6, 22), f.At(0, -0.9, 28), 1.9, steel);             // receiver
  s.Capsule(f.At(0, -2.0, 29), f.At(0, -3.8, 38), 1.7, wood);              // stock
  s.Sphere(f.At(0, 1.0, 0.5), 0.4, steel);
  Arm(s, f, -0.2, -3.2, 8 + pump, f.At(-7, -14, 26), glove, sleeve);
  Arm(s, f, 0.4, -4.5, 28, f.At(5, -16, 34), glove, sleeve);
}

void MachineGun(Scene& s, const GunFrame& f, double turn) {
  const int steel = s.AddMaterial(Mat(kSteel, 0.6, 0, 0.35));
  const int dark = s.AddMaterial(Mat(kGrey, 0.3, 0, 0.6));
  const int glove = s.AddMaterial(Mat(kWood, 0.7, 0, 0.3));
  const int sleeve = s.AddMaterial(Mat(kKhaki, 1.0, 0, 0.2));
  for (int i = 0; i < 3; ++i) {  // three barrels that turn
    const double a = turn + i * 2.0944;
    s.Cylinder(f.At(std::cos(a) * 1.2, std::sin(a) * 1.2, 0), f.At(std::cos(a) * 1.2, std::sin(a) * 1.2, 14), 0.65, steel);
  }
  s.Cylinder(f.At(0, 0, 3), f.At(0, 0, 4), 2.4, dark);
  s.Cylinder(f.At(0, 0, 10), f.At(0, 0, 11), 2.4, dark);
  s.Capsule(f.At(0, -0.5, 14), f.At(0, -0.5, 23), 2.4, steel);
  s.Capsule(f.At(0, -2.5, 16), f.At(0, -6.5, 16.5), 1.2, dark);  // magazine
  s.Capsule(f.At(0, 2.2, 14), f.At(0, 2.2, 20), 0.6, dark);  // carry handle
  Arm(s, f, -0.5, -2.2, 9, f.At(-8, -14, 20), glove, sleeve);
  Arm(s, f, 0.5, -3.5, 22, f.At(5, -16, 30), glove, sleeve);
}

void Flash(Scene& s, const GunFrame& f, double size, int seed) {
  const int outer = s.AddMaterial(Mat(kFire, 0.3, 0.55, 0));
  const int core = s.AddMaterial(Mat(kFire, 0.3, 1.2, 0));
  const Vec tip = f.At(0, 0, -size * 0.5);
  s.Ellipsoid(tip, {size * 0.8, size * 0.65, size * 0.3}, outer);
  for (int i = 0; i < 5; ++i) {
    const double a = i * 1.2566 + seed;
    s.Capsule(tip, tip + Vec{std::cos(a) * size * 1.05, std::sin(a) * size * 0.85, 0}, size * 0.16, outer);
  }
  s.Sphere(tip + Vec{0, 0, 0.2}, size * 0.33, core);
}

// Renders the scene in the view and cuts the picture from (x, y) to the last drawn pixel.
WeaponPicture Cut(const std::string& file, int x, int y, const Scene& scene, bool outline = true) {
  Canvas view(320, 200, 0);
  PerspectiveView v;
  v.eye = {0, 0, 0};
  v.target = {0, 0, -1};
  v.fov = 60;
  RenderOptions opt;
  opt.outline = outline;
  opt.light = {-0.5, 0.7, 0.5};
  RenderInto(view, scene, v, opt);
  int x2 = x, y2 = y;
  for (int j = y; j < 200; ++j)
    for (int i = x; i < 320; ++i)
      if (view.Get(i, j)) {
        x2 = std::max(x2, i);
        y2 = std::max(y2, j);
      }
  WeaponPicture w{file, x, y, Canvas(x2 - x + 1, y2 - y + 1)};
  for (int j = y; j <= y2; ++j)
    for (int i = x; i <= x2; ++i) w.picture.At(i - x, j - y) = view.Get(i, j);
  return w;
}

}  // namespace

std::vector<WeaponPicture> BuildWeapons() {
  std::vector<WeaponPicture> out;
  // Pistol: the muzzle sits under the flash drawn at (133, 97).
  const GunFrame pistol = Frame(OnScreen(151, 121, 22), OnScreen(172, 172, 13));
  const GunFrame pistolUp = Frame(OnScreen(152, 106, 21), OnScreen(174, 160, 12.5));
  {
    Scene s;
    Pistol(s, pistol);
    out.push_back(Cut("pistol1.bsv", 110, 115, s));
  }
  {
    Scene s;
    Flash(s, pistol, 2.4, 0);
    out.push_back(Cut("pistols1.bsv", 133, 97, s, false));
  }
  {
    Scene s;
    Pistol(s, pistolUp);
    out.push_back(Cut("pistol2.bsv", 110, 100, s));
  }
  // Rifle: the flashes at (143, 95) and (138, 83) centre on x 160.
  const GunFrame rifle = Frame(OnScreen(160, 120, 48), OnScreen(174, 192, 18));
  {
    Scene s;
    Rifle(s, rifle, 0);
    out.push_back(Cut("riffle1.bsv", 100, 105, s));
  }
  {
    Scene s;
    Flash(s, rifle, 3.4, 1);
    out.push_back(Cut("riffles1.bsv", 143, 95, s, false));
  }
  {
    Scene s;
    Flash(s, rifle, 4.8, 2);
    out.push_back(Cut("riffles2.bsv", 138, 83, s, false));
  }
  // The pump: the rifle swings up and to the left, the pump comes back, then forward again.
  {
    Scene s;
    Rifle(s, Frame(OnScreen(70, 62, 40), OnScreen(205, 175, 14), -28), 0);
    out.push_back(Cut("riffle2.bsv", 20, 40, s));
  }
  {
    Scene s;
    Rifle(s, Frame(OnScreen(62, 40, 40), OnScreen(200, 165, 14), -34), 5);
    out.push_back(Cut("riffle3.bsv", 30, 20, s));
  }
  {
    Scene s;
    Rifle(s, Frame(OnScreen(48, 58, 40), OnScreen(195, 172, 14), -30), 1.5);
    out.push_back(Cut("riffle4.bsv", 10, 35, s));
  }
  // Machine gun: flashes at (114, 99) and (116, 99).
  const GunFrame mg = Frame(OnScreen(136, 126, 40), OnScreen(177, 196, 16));
  const GunFrame mgBack = Frame(OnScreen(138, 127, 39), OnScreen(178, 198, 15.5));
  {
    Scene s;
    MachineGun(s, mg, 0);
    out.push_back(Cut("machin1.bsv", 100, 115, s));
  }
  {
    Scene s;
    Flash(s, mg, 2.8, 3);
    out.push_back(Cut("machins1.bsv", 114, 99, s, false));
  }
  {
    Scene s;
    MachineGun(s, mgBack, 1.05);
    out.push_back(Cut("machin2.bsv", 100, 115, s));
  }
  {
    Scene s;
    Flash(s, mgBack, 3.0, 4);
    out.push_back(Cut("machins2.bsv", 116, 99, s, false));
  }
  return out;
}

}  // namespace art
