// The three enemies, sculpted in every state the enemy table draws: a soldier in olive drab (321), a
// hulking red mutant with an arm cannon (322) and a trooper in blue-grey armour with a glowing visor (323).
#include <algorithm>
#include <cmath>

#include "tools/data/sprites.h"

namespace art {
namespace {

constexpr double kDeg = 3.14159265358979323846 / 180;

// What covers a part of the figure.
enum class Cover { kUniform, kVest, kSkin };
// The head: skin with a helmet cap, skin with horns and a jaw, or a steel helmet with a glowing visor.
enum class Head { kCap, kHorns, kVisor };
// The gun: a rifle with a wooden stock, a rifle with a glowing coil, or a drum on the right forearm.
enum class Gun { kStockRifle, kCoilRifle, kArmCannon };

// Everything that tells the three enemies apart.
struct Style {
  int uniform, vest, skin, helmet, boots, gun, flash;  // colour ramps
  double uniformBright, vestBright, vestShine, bootsBright;
  int eye;
  double eyeBright, eyeGlow;
  double bulk;
  double headR;
  double headForward;  // the head thrust forward of the neck
  double lean;
  Cover legs, belly, arms;
  bool kneePads, belt, shoulderPlates, gloves;  // gloves: the hands in the boots' colour
  Head headStyle;
  Gun gunStyle;
  double gunRadius;
  double sheetHalfWidth;  // figure units kept in the picture on either side of its centre
};

constexpr Style kStyles[] = {
    // 321: a soldier in olive drab with a helmet, a belt of pouches and a rifle.
    {kKhaki, kKhaki, kSkin, kKhaki, kWood, kSteel, kFire, 0.95, 0.62, 0.2, 0.6, kGrey, 0.05, 0.0, 1.0, 4.3, 0, 0,
     Cover::kUniform, Cover::kUniform, Cover::kUniform, false, true, false, false, Head::kCap, Gun::kStockRifle,
     1.6, 11.5},
    // 322: a hulking red mutant, bare-armed and bare-bellied, horned, with amber eyes and an arm cannon.
    {kWood, kRed, kBrick, -1, kGrey, kSteel, kFire, 0.95, 0.55, 0.2, 0.55, kAmber, 0.3, 0.75, 1.45, 4.6, 1.5, 12,
     Cover::kUniform, Cover::kSkin, Cover::kSkin, false, false, false, false, Head::kHorns, Gun::kArmCannon, 1.6,
     14.5},
    // 323: a trooper in blue-grey armour, knee pads and shoulder plates, a visor and a coil rifle.
    {kNight, kSteel, kSkin, kSteel, kSteel, kViolet, kTeal, 1.3, 0.72, 0.6, 0.6, kGrey, 0.05, 0.0, 1.1, 4.2, 0, 0,
     Cover::kVest, Cover::kUniform, Cover::kVest, true, false, true, true, Head::kVisor, Gun::kCoilRifle, 1.9,
     11.5},
};

const Style& StyleOf(int kind) { return kStyles[kind - kFirstEnemyKind]; }

struct Leg {
  double swing = 0, spread = 4, bend = 0;
};

struct Pose {
  Leg legL, legR;
  double lean = 0, fall = 0, headRoll = 0;
  int gun = 0;  // 0 at port arms, 1 aimed at the viewer, 2 held low, 3 none
  Vec handL, handR;  // used when gun is 3 (relative to the shoulders)
  bool flash = false, blood = false, pool = false, wounds = false;
};

Vec Rotate(Vec v, double fall) {  // about the feet, toward the viewer's right
  const double c = std::cos(fall * kDeg), s = std::sin(fall * kDeg);
  return {v.x * c + v.y * s, -v.x * s + v.y * c, v.z};
}

Vec LimbDir(double swing, double spread, double side) {
  return {side * std::sin(spread * kDeg) * std::cos(swing * kDeg), -std::cos(spread * kDeg) * std::cos(swing * kDeg),
          std::sin(swing * kDeg)};
}

Vec Elbow(Vec s, Vec t, double a, double b, Vec pole) {
  Vec d = t - s;
  double len = std::sqrt(Dot(d, d));
  len = std::clamp(len, 0.5, (a + b) * 0.999);
  const Vec u = Normalize(d);
  const double along = (a * a - b * b + len * len) / (2 * len);
  const double h = std::sqrt(std::max(0.0, a * a - along * along));
  Vec p = pole - u * Dot(pole, u);
  p = Normalize(p);
  return s + u * along + p * h;
}

Material Mat(int ramp, double bright = 1.0, double glow = 0.0, double shine = 0.25) {
  Material m;
  m.ramp = ramp;
  m.bright = bright;
  m.glow = glow;
  m.shine = shine;
  return m;
}

// The figure stands 55 units tall with its feet on y = 0 and faces the viewer (+z).
Scene Figure(const Style& st, const Pose& pose) {
  Scene sc;
  const int mUniform = sc.AddMaterial(Mat(st.uniform, st.uniformBright));
  const int mVest = sc.AddMaterial(Mat(st.vest, st.vestBright, 0, st.vestShine));
  const int mSkin = sc.AddMaterial(Mat(st.skin, 1.0, 0, 0.15));
  const int mBoots = sc.AddMaterial(Mat(st.boots, st.bootsBright));
  const int mGun = sc.AddMaterial(Mat(st.gun, 0.7, 0, 0.5));
  const int mEye = sc.AddMaterial(Mat(st.eye, st.eyeBright, st.eyeGlow, 0));
  const int mBlood = sc.AddMaterial(Mat(kRed, 0.7, 0.05, 0.4));
  const double b = st.bulk;
  const double lean = st.lean + pose.lean;

  // Joints in the body frame before the fall, then the whole figure is set on the ground.
  const double hipY = 27;
  const Vec hipL = {-3.8 * b, hipY, 0}, hipR = {3.8 * b, hipY, 0};
  auto legJoints = [&](Vec hip, const Leg& leg, double side, Vec& knee, Vec& foot) {
    knee = hip + LimbDir(leg.swing, leg.spread, side) * 12.5;
    foot = knee + LimbDir(leg.swing - leg.bend, leg.spread * 0.5, side) * 12.5;
  };
  Vec kneeL, footL, kneeR, footR;
  legJoints(hipL, pose.legL, -1, kneeL, footL);
  legJoints(hipR, pose.legR, 1, kneeR, footR);
  const Vec up = {0, std::cos(lean * kDeg), std::sin(lean * kDeg)};
  const Vec pelvis = {0, hipY + 1, 0};
  const Vec waist = pelvis + up * 6.5;
  const Vec chest = pelvis + up * 13.5;
  const Vec shoulderL = chest + Vec{-8.2 * b, 1.5, 0}, shoulderR = chest + Vec{8.2 * b, 1.5, 0};
  const Vec neck = chest + up * 5.0;
  const Vec head = neck + up * (st.headR + 0.6) + Vec{0, 0, st.headForward};

  // Hands and the gun.
  Vec handL, handR, gunA, gunB;
  bool gun = true;
  const double gy = chest.y;
  switch (pose.gun) {
    case 0:  // across the chest, muzzle up to the figure's left
      gunA = {5.5 * b, gy - 9, 6};
      gunB = {-5.5 * b, gy + 6, 5};
      handR = {4.0 * b, gy - 7, 6.5};
      handL = {-3.0 * b, gy + 2, 6};
      break;
    case 1:  // aimed at the viewer from the hip-shoulder line
      gunA = {2.5, gy - 1, 2};
      gunB = {2.5, gy - 0.5, 17};
      handR = {3.5 * b, gy - 2.5, 4.5};
      handL = {1.0, gy - 2.5, 11};
      break;
    case 2:  // lowered
      gunA = {4.5 * b, gy - 14, 5};
      gunB = {-2 * b, gy - 12, 11};
      handR = {4.5 * b, gy - 13, 5.5};
      handL = {-0.5 * b, gy - 12.5, 9};
      break;
    default:
      gun = false;
      handL = shoulderL + pose.handL;
      handR = shoulderR + pose.handR;
      break;
  }
  const double upper = 10.5, fore = 10;
  const Vec elbowL = Elbow(shoulderL, handL, upper, fore, {-1, -0.6, -0.3});
  const Vec elbowR = Elbow(shoulderR, handR, upper, fore, {1, -0.6, -0.3});

  // Set the figure down: turn it about its feet, then lift it so that its lowest point rests on y = 0.
  std::vector<Vec*> all = {&kneeL, &footL, &kneeR, &footR};
  Vec j[] = {hipL, hipR, pelvis, waist, chest, shoulderL, shoulderR, neck, head, handL, handR, elbowL, elbowR,
             gunA, gunB};
  for (Vec* v : all) *v = Rotate(*v, pose.fall);
  for (Vec& v : j) v = Rotate(v, pose.fall);
  double minY = 1e9, minX = 1e9, maxX = -1e9;
  for (Vec* v : all) minY = std::min(minY, v->y - 2.5 * b);
  for (const Vec& v : j) {
    if (pose.fall > 45) minY = std::min(minY, v.y - 2.4 * b);
    minX = std::min(minX, v.x);
    maxX = std::max(maxX, v.x);
  }
  for (Vec* v : all) {
    minX = std::min(minX, v->x);
    maxX = std::max(maxX, v->x);
  }
  const Vec shift = {pose.fall != 0 ? -(minX + maxX) / 2 : 0, -minY, 0};
  for (Vec* v : all) *v = *v + shift;
  for (Vec& v : j) v = v + shift;
  const Vec &jHipL = j[0], &jHipR = j[1], &jPelvis = j[2], &jWaist = j[3], &jChest = j[4], &jShL = j[5],
            &jShR = j[6], &jNeck = j[7], &jHead = j[8], &jHandL = j[9], &jHandR = j[10], &jElL = j[11],
            &jElR = j[12], &jGunA = j[13], &jGunB = j[14];

  // Legs and boots.
  auto covered = [&](Cover c) { return c == Cover::kVest ? mVest : (c == Cover::kSkin ? mSkin : mUniform); };
  const int mLegs = covered(st.legs);
  sc.Capsule(jHipL, kneeL, 3.7 * b, mLegs);
  sc.Capsule(jHipR, kneeR, 3.7 * b, mLegs);
  sc.Capsule(kneeL, footL, 3.2 * b, mLegs);
  sc.Capsule(kneeR, footR, 3.2 * b, mLegs);
  if (st.kneePads) {
    sc.Sphere(kneeL + Vec{0, 0, 1.2}, 2.6, mVest);
    sc.Sphere(kneeR + Vec{0, 0, 1.2}, 2.6, mVest);
  }
  sc.Ellipsoid(footL + Vec{0, 0.6, 1.5}, {2.5 * b, 2.0, 3.6}, mBoots);
  sc.Ellipsoid(footR + Vec{0, 0.6, 1.5}, {2.5 * b, 2.0, 3.6}, mBoots);
  // Hips, belly, chest.
  sc.Capsule(jHipL, jHipR, 3.6 * b, mLegs);
  sc.Capsule(jPelvis, jWaist, 5.0 * b, covered(st.belly));
  sc.Capsule(jWaist, jChest, 6.0 * b, mVest);
  sc.Capsule(jShL, jShR, 3.4 * b, mVest);
  if (st.belt) {  // with pouches
    const int mBelt = sc.AddMaterial(Mat(kWood, 0.7));
    sc.Capsule(jPelvis + Vec{-4.5, 0.5, 0}, jPelvis + Vec{4.5, 0.5, 0}, 4.2, mBelt);
  }
  if (st.shoulderPlates) {
    const int mPad = sc.AddMaterial(Mat(kSteel, 0.85, 0, 0.6));
    sc.Sphere(jShL + Vec{-0.8, 0.8, 0}, 4.2, mPad);
    sc.Sphere(jShR + Vec{0.8, 0.8, 0}, 4.2, mPad);
  }
  // Arms.
  const int mArm = covered(st.arms);
  const bool armCannon = st.gunStyle == Gun::kArmCannon;
  sc.Capsule(jShL, jElL, 3.2 * b, mArm);
  sc.Capsule(jShR, jElR, 3.2 * b, mArm);
  sc.Capsule(jElL, jHandL, 2.8 * b, mArm);
  sc.Capsule(jElR, jHandR, 2.8 * b, armCannon ? mGun : mArm);
  sc.Sphere(jHandL, 2.2 * b, st.gloves ? mBoots : mSkin);
  sc.Sphere(jHandR, 2.2 * b, st.gloves ? mBoots : mSkin);
  // Neck and head.
  sc.Capsule(jChest, jNeck, 2.2 * b, mSkin);
  const bool visor = st.headStyle == Head::kVisor;
  sc.Sphere(jHead, st.headR, visor ? sc.AddMaterial(Mat(st.helmet, 1.1, 0, 0.7)) : mSkin);
  const Vec face = jHead + Vec{0, 0, st.headR * 0.82};
  if (visor) {
    const int mVisor = sc.AddMaterial(Mat(kTeal, 0.5, 0.55, 0.8));
    sc.Ellipsoid(face + Vec{0, 0.4, 0.2}, {3.4, 1.1, 1.2}, mVisor);
    sc.Capsule(jHead + Vec{0, 1.5, -1}, jHead + Vec{0, 4.8, -2.5}, 1.0, sc.AddMaterial(Mat(kSky, 1.0)));
  } else {
    sc.Sphere(face + Vec{-1.5, 0.5, -0.4}, 0.75, mEye);
    sc.Sphere(face + Vec{1.5, 0.5, -0.4}, 0.75, mEye);
  }
  if (st.headStyle == Head::kCap) {  // a helmet over the top of the head
    const int mHelmet = sc.AddMaterial(Mat(st.helmet, 0.75, 0, 0.45));
    sc.Ellipsoid(jHead + Vec{0, 1.6, -0.4}, {st.headR * 1.18, st.headR * 0.8, st.headR * 1.15}, mHelmet);
  }
  if (st.headStyle == Head::kHorns) {  // and a heavy jaw
    const int mHorn = sc.AddMaterial(Mat(kStone, 1.1, 0, 0.3));
    sc.Capsule(jHead + Vec{-3, 2.5, 0}, jHead + Vec{-5.5, 6.0, -0.5}, 1.0, mHorn);
    sc.Capsule(jHead + Vec{3, 2.5, 0}, jHead + Vec{5.5, 6.0, -0.5}, 1.0, mHorn);
    sc.Ellipsoid(jHead + Vec{0, -2.4, 1.6}, {3.2, 1.8, 2.6}, mSkin);
  }
  if (gun) {
    if (armCannon) {  // a drum on the right forearm
      sc.Cylinder(jElR, jHandR + (jHandR - jElR) * 0.3, 3.0, mGun);
    } else {
      sc.Capsule(jGunA, jGunB, st.gunRadius, mGun);
      if (st.gunStyle == Gun::kCoilRifle) {
        const int mCoil = sc.AddMaterial(Mat(kTeal, 0.6, 0.35, 0.5));
        sc.Capsule(jGunA + (jGunB - jGunA) * 0.35, jGunA + (jGunB - jGunA) * 0.7, 2.3, mCoil);
      } else {
        const int mStock = sc.AddMaterial(Mat(kWood, 0.8));
        sc.Capsule(jGunA, jGunA + (jGunA - jGunB) * 0.25, 1.6, mStock);
      }
    }
  }
  if (pose.flash) {
    const Vec muzzle = armCannon ? jHandR + (jHandR - jElR) * 0.45 + Vec{0, 0, 3} : jGunB + Vec{0, 0, 2};
    const int mFlash = sc.AddMaterial(Mat(st.flash, 0.4, 0.75, 0));
    const int mCore = sc.AddMaterial(Mat(st.flash, 0.4, 1.2, 0));
    sc.Ellipsoid(muzzle + Vec{0, 0, 3}, {5.0, 4.2, 2.0}, mFlash);
    sc.Sphere(muzzle + Vec{0, 0, 4.5}, 2.2, mCore);
  }
  if (pose.wounds) {
    sc.Sphere(jChest + Vec{-2, -2, 5.4 * b}, 1.4, mBlood);
    sc.Sphere(jWaist + Vec{2.5, 1, 4.6 * b}, 1.1, mBlood);
  }
  if (pose.blood) {
    sc.Sphere(jChest + Vec{1.5, -1, 5.6 * b}, 2.2, mBlood);
    sc.Sphere(jChest + Vec{-2.5, 1, 5.4 * b}, 1.5, mBlood);
  }
  if (pose.pool) sc.Ellipsoid({0, 0.0, 0}, {21, 1.8, 9}, sc.AddMaterial(Mat(kRed, 0.55, 0, 0.6)));
  return sc;
}

struct State {
  const char* label;
  Rect rect;
  double factor;  // destination width / h
  Pose pose;
  double elevation;
};


}  // namespace

Scene EnemyScene(int kind, bool aiming) {
  Pose p;
  if (aiming) p.gun = 1;
  return Figure(StyleOf(kind), p);
}

void DrawEnemySheet(SheetBuilder& sheet, int kind) {
  const Style& st = StyleOf(kind);
  std::vector<State> states;
  // Each picture where the renderer cuts it for that state, at its width factor (square when none).
  auto add = [&](const char* label, int16_t state, Pose p, double elev = 8) {
    const EnemyPicture& picture = FindEnemyFrame(state)->kind[kind - kFirstEnemyKind];
    const double factor = picture.den == 0 ? 1.0 : double(picture.num) / double(picture.den);
    states.push_back({label, SheetPicture(picture.rect), factor, p, elev});
  };
  add("stand", 1, Pose{});
  Pose w1, w2, w3;
  w1.legL = {22, 4, 12};
  w1.legR = {-16, 4, 28};
  w2.legL = {4, 4, 4};
  w2.legR = {28, 5, 55};
  w3.legL = {-16, 4, 28};
  w3.legR = {22, 4, 12};
  w1.lean = w3.lean = 4;
  add("walk 1", 3, w1);
  add("walk 2", 5, w2);
  add("walk 3", 7, w3);
  Pose aim;
  aim.gun = 1;
  aim.legL = {0, 7, 0};
  aim.legR = {0, 7, 0};
  add("aim", 9, aim);
  Pose fire = aim;
  fire.flash = true;
  fire.lean = -4;
  add("fire", 11, fire);
  Pose hurt;
  hurt.gun = 2;
  hurt.lean = -16;
  hurt.blood = true;
  hurt.legL = {10, 6, 20};
  hurt.legR = {-6, 6, 10};
  add("hurt", 14, hurt);
  Pose d1;
  d1.gun = 3;
  d1.lean = -22;
  d1.fall = 8;
  d1.blood = d1.wounds = true;
  d1.handL = {-4, -6, 9};
  d1.handR = {3, -8, 8};
  d1.legL = {14, 5, 30};
  d1.legR = {-4, 6, 8};
  Pose d2 = d1;
  d2.fall = 24;
  d2.lean = 18;
  d2.legL = {40, 6, 85};
  d2.legR = {30, 8, 75};
  d2.handL = {-3, -12, 5};
  d2.handR = {4, -13, 6};
  Pose d3 = d2;
  d3.fall = 55;
  d3.lean = 6;
  d3.handL = {-6, -14, 4};
  d3.handR = {5, -15, 4};
  Pose d4 = d3;
  d4.fall = 78;
  d4.legL = {25, 6, 50};
  d4.legR = {15, 8, 30};
  d4.handL = {-5, -16, 3};
  d4.handR = {4, -17, 3};
  Pose body = d4;
  body.fall = 90;
  body.lean = 0;
  body.legL = {10, 8, 20};
  body.legR = {-5, 14, 15};
  body.handL = {-3, -15, 7};
  body.handR = {2, -14, -6};
  body.pool = true;
  add("die 1", 16, d1);
  add("die 2", 18, d2);
  add("die 3", 20, d3, 12);
  add("die 4", 22, d4, 14);
  add("body", 24, body, 18);
  // The renderer puts every picture's left edge h/2 left of the enemy's position, whatever its width, so a
  // figure centred on that position in each picture would stand in the same place in every frame; but the
  // narrow pictures (aim and fire, 4/7 of h) have no room right of it for a whole figure, which the
  // renderer then drew further left than in the wide ones: the enemy hopped sideways as it took aim. So
  // every frame in which it stands (stand, walk, aim, fire, hurt) places the figure as far right of the
  // left edge as the narrowest of them allows; the falls keep the whole position.
  const size_t standing = 7;  // stand, three walks, aim, fire, hurt
  double anchor = 0.5;
  for (size_t i = 0; i < standing && i < states.size(); ++i) {
    const State& s = states[i];
    const double unitsPerPixel = 57 * s.factor / s.rect.W();
    const double half = st.sheetHalfWidth / unitsPerPixel;
    anchor = std::min(anchor, (s.rect.W() - half - 1.0) / s.rect.W() * s.factor);
  }
  for (size_t i = 0; i < states.size(); ++i) {
    const State& s = states[i];
    SpritePut put;
    put.worldHeight = 57;
    put.widthFactor = s.factor;
    put.centre = i < standing ? anchor : 0.5;
    put.halfWidth = std::max(st.sheetHalfWidth, 28 * std::sin(s.pose.fall * kDeg));
    put.elevation = s.elevation;
    const Scene scene = Figure(st, s.pose);
    RenderOptions opt;
    opt.creases = true;  // limbs in front of the body keep a dark edge
    sheet.Place(s.rect, RenderSprite(scene, s.rect, put, opt), s.label);
  }
}

}  // namespace art
