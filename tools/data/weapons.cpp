// First-person weapons: each gun is sculpted in camera space (eye at the origin looking along -z), held by
// a hand rising from the bottom of the view, rendered in perspective and cut from its stated position; the
// muzzle flashes are painted on the muzzles of the same frames.
#include "tools/data/weapons.h"

#include <algorithm>
#include <cmath>

#include "tools/data/sculpt.h"

namespace art {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kGameFov = 60;  // the view's own lens

double FocalOf(double fov) { return 160.0 / std::tan(fov * kPi / 360); }

// The camera-space point at depth z that projects onto screen pixel (sx, sy) through a lens of that field.
Vec OnScreen(double sx, double sy, double z, double fov = kGameFov) {
  const double focal = FocalOf(fov);
  return {(sx - 160) * z / focal, -(sy - 100) * z / focal, -z};
}

// A gun's own axes: z runs back from the muzzle toward the shooter, x to the right, y up. Each gun is
// rendered through its own lens: a long gun through a narrower one, so it does not shrink to a point.
struct GunFrame {
  Vec o, x, y, z;
  double fov = kGameFov;
  Vec At(double lx, double ly, double lz) const { return o + x * lx + y * ly + z * lz; }
};

void Project(const GunFrame& f, Vec p, double& sx, double& sy) {
  const double focal = FocalOf(f.fov);
  sx = 160 + p.x * focal / -p.z;
  sy = 100 - p.y * focal / -p.z;
}

GunFrame Frame(Vec muzzle, Vec rear, double roll = 0, double fov = kGameFov) {
  GunFrame f;
  f.o = muzzle;
  f.fov = fov;
  f.z = Normalize(rear - muzzle);
  Vec x = Normalize(Cross({0, 1, 0}, f.z));
  Vec y = Cross(f.z, x);
  const double c = std::cos(roll * kPi / 180), s = std::sin(roll * kPi / 180);
  f.x = x * c + y * s;
  f.y = y * c - x * s;
  return f;
}

// A gun whose muzzle lies at depth `depth` on screen pixel (mx, my) and whose point `length` back along it
// lies on pixel (rx, ry).
GunFrame Aim(double fov, double mx, double my, double depth, double rx, double ry, double length, double roll = 0) {
  const Vec muzzle = OnScreen(mx, my, depth, fov);
  double nearD = 0.5, farD = depth;
  for (int i = 0; i < 60; ++i) {
    const double mid = (nearD + farD) / 2;
    const Vec d = OnScreen(rx, ry, mid, fov) - muzzle;
    if (std::sqrt(Dot(d, d)) > length) nearD = mid;
    else farD = mid;
  }
  return Frame(muzzle, OnScreen(rx, ry, nearD, fov), roll, fov);
}

// Metal gets brighter toward the eye and carries a hard highlight; patterns read the gun's own axes.
Material Metal(int ramp, double bright, double shine = 0.55) {
  Material m;
  m.ramp = ramp;
  m.bright = bright;
  m.shine = shine;
  m.pattern = [](const Vec& p, const Vec&, int&, double& level) {
    const double depth = -p.z;
    level *= std::clamp(1.3 - depth / 110.0, 0.75, 1.25);
  };
  return m;
}

Material Plain(int ramp, double bright, double shine = 0.2) {
  Material m;
  m.ramp = ramp;
  m.bright = bright;
  m.shine = shine;
  return m;
}

// Grooves across the gun between z0 and z1 (serrations, pump ribs).
Material Grooved(Material m, const GunFrame& f, double z0, double z1, double period) {
  auto base = m.pattern;
  m.pattern = [base, f, z0, z1, period](const Vec& p, const Vec& n, int& ramp, double& level) {
    if (base) base(p, n, ramp, level);
    const double lz = Dot(p - f.o, f.z);
    if (lz > z0 && lz < z1 && std::fmod(lz - z0, period) < period * 0.4) level *= 0.55;
  };
  return m;
}

// Wood with a grain along the gun.
Material Wood(const GunFrame& f, double bright) {
  Material m = Plain(kWood, bright, 0.3);
  m.pattern = [f](const Vec& p, const Vec&, int&, double& level) {
    const double lx = Dot(p - f.o, f.x), ly = Dot(p - f.o, f.y), lz = Dot(p - f.o, f.z);
    level *= 0.9 + 0.18 * std::sin((lx * 3.1 + ly * 2.3) * 2.0 + std::sin(lz * 0.9) * 1.5);
  };
  return m;
}

void BoxAt(Scene& s, const GunFrame& f, double lx, double ly, double lz, Vec half, int m, double bevel = 0) {
  s.OrientedBox(f.At(lx, ly, lz), half, f.x, f.y, f.z, m);
  s.shapes.back().bevel = bevel;
}

struct HandMaterials {
  int skin, glove, sleeve, cuff;
};

HandMaterials AddHandMaterials(Scene& s) {
  return {s.AddMaterial(Plain(kSkin, 0.95, 0.2)), s.AddMaterial(Plain(kSkin, 0.9, 0.25)),
          s.AddMaterial(Plain(kKhaki, 0.95, 0.1)), s.AddMaterial(Plain(kKhaki, 0.6, 0.1))};
}

// A gloved fist closed round a grip: the knuckles lie across the grip at (lx, ly, lz) of the frame, the
// fingers wrap the front, the thumb lies along the left side toward the muzzle; the forearm runs from the
// wrist to `elbow` (a point below the view) in a sleeve.
void Fist(Scene& s, const GunFrame& f, const HandMaterials& m, double lx, double ly, double lz, double width,
          Vec elbow, bool thumb = true) {
  const double r = width * 0.22;
  for (int k = 0; k < 4; ++k) {  // fingers, one above the other round the front of the grip
    const double y = ly - r * 1.9 * k;
    s.Capsule(f.At(lx - width * 0.55, y, lz - r * 1.4), f.At(lx + width * 0.5, y - r * 0.2, lz - r * 1.8), r, m.glove);
  }
  const Vec back0 = f.At(lx + width * 0.15, ly - r * 0.8, lz + r * 1.2);
  const Vec back1 = f.At(lx + width * 0.2, ly - r * 5.5, lz + r * 1.6);
  s.Capsule(back0, back1, width * 0.5, m.glove);  // the back of the hand
  if (thumb) {
    const Vec t0 = f.At(lx - width * 0.5, ly + r * 0.4, lz + r * 1.5);
    s.Capsule(t0, f.At(lx - width * 0.5, ly + r * 1.4, lz - width * 1.7), r * 0.85, m.glove);
  }
  const Vec wrist = back1 + (elbow - back1) * 0.08;
  s.Capsule(back1, wrist, width * 0.48, m.glove);
  const Vec cuffEnd = wrist + Normalize(elbow - wrist) * width * 0.7;
  s.Capsule(wrist, cuffEnd, width * 0.58, m.cuff);
  s.Capsule(cuffEnd, elbow, width * 0.62, m.sleeve);
}

// An open hand under a forend: the palm below, the fingers curled up the right side, the thumb up the left.
void Cradle(Scene& s, const GunFrame& f, const HandMaterials& m, double lz, double below, double width, Vec elbow) {
  const double r = width * 0.2;
  const Vec palm = f.At(0, -below - width * 0.35, lz + width * 0.2);
  s.Sphere(palm, width * 0.55, m.glove);
  for (int k = 0; k < 4; ++k) {
    const double z = lz - width * 0.45 + k * r * 2.0;
    s.Capsule(f.At(width * 0.3, -below - width * 0.3, z), f.At(width * 0.62, -below + width * 0.35, z - r * 0.3), r,
              m.glove);
  }
  s.Capsule(f.At(-width * 0.35, -below - width * 0.2, lz + width * 0.3), f.At(-width * 0.6, -below + width * 0.4, lz - width * 0.5),
            r * 1.1, m.glove);
  const Vec wrist = palm + (elbow - palm) * 0.06;
  s.Capsule(palm, wrist, width * 0.45, m.glove);
  const Vec cuffEnd = wrist + Normalize(elbow - wrist) * width * 0.7;
  s.Capsule(wrist, cuffEnd, width * 0.5, m.cuff);
  s.Capsule(cuffEnd, elbow, width * 0.52, m.sleeve);
}

// A black automatic pistol; slideBack opens the slide in recoil.
void Pistol(Scene& s, const GunFrame& f, double slideBack, Vec elbow) {
  const int steel = s.AddMaterial(Grooved(Metal(kSteel, 0.85), f, 12.5 + slideBack, 17.2 + slideBack, 0.75));
  const int dark = s.AddMaterial(Metal(kGrey, 0.42, 0.6));
  const int frame = s.AddMaterial(Metal(kSteel, 0.55, 0.5));
  const int grip = s.AddMaterial(Wood(f, 0.75));
  const HandMaterials hand = AddHandMaterials(s);
  const double sb = slideBack;
  BoxAt(s, f, 0, 0, 9 + sb, {1.3, 1.25, 9}, steel, 0.45);               // slide
  BoxAt(s, f, 0, 1.3, 9 + sb, {0.3, 0.1, 8.5}, dark);                    // sighting rib
  BoxAt(s, f, 0, 1.55, 0.8 + sb, {0.16, 0.38, 0.45}, dark, 0.05);        // front sight
  for (double x : {-0.5, 0.5}) BoxAt(s, f, x, 1.45, 17.3 + sb, {0.3, 0.25, 0.4}, dark, 0.05);  // rear sight
  BoxAt(s, f, 0.55, 0.95, 6.5 + sb, {0.55, 0.4, 1.7}, dark, 0.1);        // ejection port
  s.Cylinder(f.At(0, 0.1, -0.05), f.At(0, 0.1, 3.5), 0.72, dark);         // barrel, seen when the slide opens
  BoxAt(s, f, 0, -1.75, 9.8, {1.12, 0.55, 8.2}, frame, 0.25);            // frame
  BoxAt(s, f, 0, 0.75, 18.1 + sb * 0.6, {0.28, 0.3, 0.25}, dark, 0.1);   // hammer
  BoxAt(s, f, 0, -1.55, 18.0, {0.9, 0.45, 0.6}, frame, 0.3);             // beavertail
  // The grip slants down and back from the rear of the frame.
  const Vec gy = Normalize(f.y - f.z * 0.32);
  const Vec gz = Normalize(f.z + f.y * 0.32);
  s.OrientedBox(f.At(0, -5.2, 16.6), {1.2, 4.2, 1.5}, f.x, gy, gz, grip);
  s.shapes.back().bevel = 0.5;
  Fist(s, f, hand, 0.1, -3.2, 16.4, 3.0, elbow);
  // The trigger finger lies along the right of the frame.
  s.Capsule(f.At(1.4, -2.6, 15.2), f.At(1.35, -2.0, 10.8), 0.55, hand.skin);
}

// A pump-action rifle: barrel over the magazine tube, a ribbed wooden pump that slides back by `pump`, a
// steel receiver and the wooden grip of the stock; the left hand under the pump, the right hand on the grip.
void Rifle(Scene& s, const GunFrame& f, double pump, Vec leftElbow, Vec rightElbow, bool rightHand = true) {
  const int blued = s.AddMaterial(Metal(kSteel, 0.62, 0.75));
  const int bright = s.AddMaterial(Metal(kSteel, 0.85, 0.8));
  const int dark = s.AddMaterial(Metal(kGrey, 0.32, 0.5));
  const int wood = s.AddMaterial(Grooved(Wood(f, 1.0), f, 12 + pump, 25 + pump, 1.3));
  const int stock = s.AddMaterial(Wood(f, 0.85));
  const int brass = s.AddMaterial(Plain(kAmber, 0.9, 0.6));
  const int shell = s.AddMaterial(Plain(kRed, 0.75, 0.3));
  const HandMaterials hand = AddHandMaterials(s);
  s.Cylinder(f.At(0, 0, 0), f.At(0, 0, 31), 1.0, blued);                // barrel
  s.Cylinder(f.At(0, 0, 0), f.At(0, 0, 1.0), 1.12, bright);             // muzzle ring
  s.Cylinder(f.At(0, 0, -0.02), f.At(0, 0, 0.3), 0.6, dark);            // the bore
  BoxAt(s, f, 0, 0.98, 15.5, {0.32, 0.16, 15}, bright, 0.1);            // rib along the barrel
  s.Cylinder(f.At(0, -2.0, 2.5), f.At(0, -2.0, 31), 0.95, blued);       // magazine tube
  s.Cylinder(f.At(0, -2.0, 2.4), f.At(0, -2.0, 3.2), 1.05, bright);     // its cap
  BoxAt(s, f, 0, -1.0, 4.2, {0.55, 1.05, 0.55}, blued, 0.15);           // barrel band
  BoxAt(s, f, 0, -1.75, 18.5 + pump, {2.8, 1.8, 6.8}, wood, 1.1);       // pump
  {
    Material m = Metal(kSteel, 0.58, 0.8);
    m.pattern = [f](const Vec& p, const Vec&, int&, double& level) {
      const double ly = Dot(p - f.o, f.y), lz = Dot(p - f.o, f.z);
      level *= std::clamp(1.3 + p.z / 110.0, 0.75, 1.25);
      if (std::fabs(ly + 0.2) < 0.12 || (lz > 36.6 && lz < 36.9)) level *= 0.55;  // engraved lines
      if (ly < -0.2) level *= 0.82;
    };
    BoxAt(s, f, 0, -1.0, 35, {1.5, 2.1, 4.6}, s.AddMaterial(m), 0.6);  // receiver
  }
  BoxAt(s, f, 0, 1.15, 35, {0.32, 0.12, 4.4}, bright, 0.05);             // rib along the receiver
  BoxAt(s, f, 1.52, -0.4, 34 + pump * 0.6, {0.1, 0.75, 2.0}, dark);     // ejection port
  if (pump > 2) {  // a spent shell leaves the port
    s.Cylinder(f.At(2.5, 1.0, 34.5), f.At(4.4, 2.5, 33), 0.7, shell);
    s.Cylinder(f.At(2.5, 1.0, 34.5), f.At(2.85, 1.3, 34.2), 0.75, brass);
  }
  s.Sphere(f.At(0, 1.25, 0.7), 0.42, brass);                            // bead sight
  s.Capsule(f.At(0, -3.2, 37), f.At(0, -4.3, 39.5), 0.38, dark);        // trigger guard
  s.Capsule(f.At(0, -4.3, 39.5), f.At(0, -3.2, 41.5), 0.38, dark);
  const Vec wy = Normalize(f.y - f.z * 0.22);
  const Vec wz = Normalize(f.z + f.y * 0.22);
  s.OrientedBox(f.At(0, -1.9, 45), {1.3, 1.8, 5.6}, f.x, wy, wz, stock);  // the wrist of the stock
  s.shapes.back().bevel = 1.1;
  Cradle(s, f, hand, 19.5 + pump, 3.3, 4.6, leftElbow);
  if (rightHand) Fist(s, f, hand, 0.2, -2.0, 42.5, 3.8, rightElbow);
}

// A six-barrelled rotary machine gun whose barrels turn by `turn` radians between shots: the barrel
// cluster in its clamps, the drum, a boxy receiver with a carry handle, the belt fed in from the left; the
// left hand on a side handle at the front of the receiver, the right hand on the grip behind it.
void MachineGun(Scene& s, const GunFrame& f, double turn, Vec leftElbow, Vec rightElbow) {
  const int steel = s.AddMaterial(Metal(kSteel, 0.8, 0.7));
  const int blued = s.AddMaterial(Metal(kSteel, 0.6, 0.75));
  const int dark = s.AddMaterial(Metal(kGrey, 0.34, 0.5));
  const int plastic = s.AddMaterial(Plain(kGrey, 0.3, 0.45));
  const int brass = s.AddMaterial(Plain(kAmber, 0.85, 0.7));
  const int copper = s.AddMaterial(Plain(kBrick, 1.0, 0.6));
  const int khaki = s.AddMaterial(Plain(kKhaki, 0.8, 0.15));
  const HandMaterials hand = AddHandMaterials(s);
  for (int i = 0; i < 6; ++i) {
    const double a = turn + i * kPi / 3 + 0.3;
    const double bx = std::cos(a) * 1.2, by = std::sin(a) * 1.2;
    s.Cylinder(f.At(bx, by, 0), f.At(bx, by, 17), 0.44, blued);
    s.Cylinder(f.At(bx, by, -0.02), f.At(bx, by, 0.3), 0.24, dark);
  }
  s.Cylinder(f.At(0, 0, 0.2), f.At(0, 0, 17), 0.6, dark);               // the spindle
  s.Cylinder(f.At(0, 0, 1.2), f.At(0, 0, 2.2), 1.85, steel);            // muzzle clamp
  s.Cylinder(f.At(0, 0, 8.5), f.At(0, 0, 9.4), 1.72, steel);             // middle clamp
  s.Cylinder(f.At(0, 0, 16.5), f.At(0, 0, 21.5), 1.95, steel);           // drum
  {
    Material m = Metal(kSteel, 0.72, 0.7);
    m.pattern = [f](const Vec& p, const Vec&, int&, double& level) {
      const double lx = Dot(p - f.o, f.x), lz = Dot(p - f.o, f.z);
      level *= std::clamp(1.3 + p.z / 110.0, 0.75, 1.25);
      if (std::fabs(lz - 26.5) < 0.18 || std::fabs(lx) > 2.45) level *= 0.72;  // panel seam, darker flanks
    };
    BoxAt(s, f, 0, -1.6, 27, {2.7, 2.4, 5.5}, s.AddMaterial(m), 0.7);  // receiver
  }
  for (int k = 0; k < 4; ++k) BoxAt(s, f, 2.72, -1.8, 23.5 + k * 1.6, {0.08, 1.5, 0.4}, dark);  // cooling slots
  BoxAt(s, f, 0, 0.95, 27.5, {0.45, 0.14, 4.6}, dark, 0.1);                 // sight rail
  BoxAt(s, f, 0, 1.3, 31, {0.4, 0.3, 0.3}, dark, 0.05);             // rear sight
  // The belt comes up from a box at the left and enters the feed; each round a brass case with a copper tip.
  BoxAt(s, f, -3.1, -1.2, 25.5, {0.5, 1.5, 2.1}, steel, 0.3);           // feed
  for (int k = 0; k < 6; ++k) {
    const double x = -3.8 - k * 0.55, y = -1.4 - k * 0.9;
    s.Cylinder(f.At(x, y, 24.2), f.At(x, y, 26.6), 0.45, brass);
    s.Cylinder(f.At(x, y, 23.4), f.At(x, y, 24.2), 0.3, copper);
  }
  BoxAt(s, f, -7.2, -6.5, 26, {2.2, 1.8, 2.8}, khaki, 0.4);             // ammunition box
  // The left hand under the drum; the right hand on the grip at the back of the receiver, knuckles up.
  Cradle(s, f, hand, 18.8, 1.7, 4.6, leftElbow);
  const Vec gy = Normalize(f.y - f.z * 0.3);
  const Vec gz = Normalize(f.z + f.y * 0.3);
  s.OrientedBox(f.At(0.9, -2.6, 33.6), {1.0, 2.6, 1.2}, f.x, gy, gz, plastic);
  s.shapes.back().bevel = 0.5;
  Fist(s, f, hand, 1.2, -0.4, 33.4, 3.4, rightElbow);
}

// A muzzle flash painted into the view round (cx, cy): a white-hot core and ragged yellow-to-red spikes.
void PaintFlash(Canvas& view, double cx, double cy, double rx, double ry, int seed) {
  const int spikes = 7;
  double angle[spikes], length[spikes];
  for (int i = 0; i < spikes; ++i) {
    angle[i] = (i + Hash(i, 1, seed) * 0.6) * 2 * kPi / spikes;
    length[i] = 0.65 + 0.35 * Hash(i, 2, seed);
  }
  for (int y = int(cy - ry) - 1; y <= int(cy + ry) + 1; ++y)
    for (int x = int(cx - rx) - 1; x <= int(cx + rx) + 1; ++x) {
      const double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
      const double r = std::sqrt(dx * dx + dy * dy);
      const double a = std::atan2(dy, dx);
      double reach = 0.42 + 0.08 * std::sin(a * 11 + seed);
      for (int i = 0; i < spikes; ++i) {
        double d = std::fabs(std::remainder(a - angle[i], 2 * kPi));
        reach = std::max(reach, length[i] * (1 - d * 3.2));
      }
      if (r >= reach) continue;
      const double heat = 1 - r / reach;  // 1 at the centre
      const double core = std::max(0.0, 1 - r / 0.3);
      const double level = 0.15 + heat * 0.75 + core * 0.4;
      view.Set(x, y, ShadeDither(kFire, level, x, y));
    }
}

RenderOptions GunLight() {
  RenderOptions opt;
  opt.outline = true;
  opt.creases = true;
  opt.light = {-0.55, 0.75, 0.45};
  opt.ambient = 0.22;
  return opt;
}

Canvas RenderView(const Scene& scene, double fov) {
  Canvas view(320, 200, 0);
  PerspectiveView v;
  v.eye = {0, 0, 0};
  v.target = {0, 0, -1};
  v.fov = fov;
  RenderInto(view, scene, v, GunLight());
  return view;
}

// Cuts the picture from (x, y) of the view to its last drawn pixel.
WeaponPicture Cut(const std::string& file, int x, int y, const Canvas& view) {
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

WeaponPicture Flash(const std::string& file, int x, int y, const GunFrame& f, double rx, double ry, int seed) {
  double cx, cy;
  Project(f, f.At(0, 0, -0.6), cx, cy);
  // The flash stays clear of the picture's top and left edges, which the game cuts straight.
  rx = std::min(rx, cx - x - 2);
  ry = std::min(ry, cy - y - 2);
  Canvas view(320, 200, 0);
  PaintFlash(view, cx, cy, rx, ry, seed);
  return Cut(file, x, y, view);
}

}  // namespace

std::vector<WeaponPicture> BuildWeapons() {
  std::vector<WeaponPicture> out;
  auto shot = [&](const std::string& file, int x, int y, const Scene& s, double fov = kGameFov) {
    out.push_back(Cut(file, x, y, RenderView(s, fov)));
  };
  // Pistol: held out at eye level, the muzzle on the crosshair under the flash drawn at (133, 97).
  const Vec pistolElbow = OnScreen(190, 330, 20);
  const GunFrame pistol = Frame(OnScreen(165, 127, 52), OnScreen(186, 149, 34));
  const GunFrame pistolUp = Frame(OnScreen(165, 109, 50), OnScreen(187, 138, 34));
  {
    Scene s;
    Pistol(s, pistol, 0, pistolElbow);
    shot("pistol1.bsv", 110, 115, s);
  }
  out.push_back(Flash("pistols1.bsv", 133, 97, pistol, 27, 19, 3));
  {
    Scene s;
    Pistol(s, pistolUp, 2.6, pistolElbow);
    shot("pistol2.bsv", 110, 100, s);
  }
  // Rifle: held low and seen from above through a narrower lens; the muzzle on the crosshair column under
  // the flashes at (143, 95) and (138, 83).
  const double rifleFov = 30;
  const Vec leftElbow = OnScreen(118, 290, 40, rifleFov), rightElbow = OnScreen(250, 300, 30, rifleFov);
  const GunFrame rifle = Aim(rifleFov, 164, 118, 85, 182, 182, 40);
  {
    Scene s;
    Rifle(s, rifle, 0, leftElbow, rightElbow);
    shot("riffle1.bsv", 100, 105, s, rifleFov);
  }
  out.push_back(Flash("riffles1.bsv", 143, 95, rifle, 20, 16, 5));
  out.push_back(Flash("riffles2.bsv", 138, 83, rifle, 25, 24, 8));
  // The pump: the rifle swings up and to the left with its side to the view, both hands on it, the pump
  // comes back, then forward again. Seen through the view's own lens and held far enough out that the whole
  // gun shows across the view, not only the stock end on.
  const Vec pumpRight = OnScreen(250, 330, 45);
  {
    Scene s;
    Rifle(s, Aim(kGameFov, 60, 70, 90, 210, 150, 44, -30), 0, OnScreen(95, 330, 40), pumpRight);
    shot("riffle2.bsv", 20, 40, s);
  }
  {
    Scene s;
    Rifle(s, Aim(kGameFov, 66, 48, 90, 215, 136, 44, -36), 7, OnScreen(115, 330, 40), pumpRight);
    shot("riffle3.bsv", 30, 20, s);
  }
  {
    Scene s;
    Rifle(s, Aim(kGameFov, 48, 64, 90, 205, 150, 44, -32), 2, OnScreen(85, 330, 40), pumpRight);
    shot("riffle4.bsv", 10, 35, s);
  }
  // Machine gun: held at the hip and seen from above through a narrower lens; the muzzle under the flashes
  // at (114, 99) and (116, 99), the barrels a sixth of a turn on in the second frame.
  const double mgFov = 27;
  const Vec mgLeft = OnScreen(128, 300, 50, mgFov), mgRight = OnScreen(250, 300, 40, mgFov);
  const GunFrame mg = Aim(mgFov, 163, 133, 80, 176, 182, 30);
  const GunFrame mgBack = Aim(mgFov, 163, 134, 79.5, 176, 183, 30);
  {
    Scene s;
    MachineGun(s, mg, 0, mgLeft, mgRight);
    shot("machin1.bsv", 100, 115, s, mgFov);
  }
  out.push_back(Flash("machins1.bsv", 114, 99, mg, 36, 22, 11));
  {
    Scene s;
    MachineGun(s, mgBack, kPi / 6, mgLeft, mgRight);
    shot("machin2.bsv", 100, 115, s, mgFov);
  }
  out.push_back(Flash("machins2.bsv", 116, 99, mgBack, 34, 23, 14));
  return out;
}

}  // namespace art
