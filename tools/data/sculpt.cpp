// Ray casting of the sculpted shapes: one ray per pixel, nearest surface wins, Lambert light and a small
// highlight, mapped onto the shape's palette ramp with an ordered dither.
#include "tools/data/sculpt.h"

#include <algorithm>
#include <cmath>

namespace art {

// Builds scenes of solid shapes and renders them into palette canvases through an orthographic or
// a perspective camera. Scene's methods append shapes that refer to their material by index. Both
// render functions work in two passes: Trace fills a buffer of Samples, then Finish turns it into
// colours, because outlines and creases need the neighbours' results. Inside Trace one Hit passes
// through Intersect for each shape and keeps the nearest distance so far. Ray directions have to
// be unit length, since the bounding sphere test depends on it.
double Dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec Normalize(Vec a) {
  const double l = std::sqrt(Dot(a, a));
  return l > 0 ? a * (1.0 / l) : Vec{0, 0, 1};
}
Vec Cross(Vec a, Vec b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }

namespace {

constexpr double kPi = 3.14159265358979323846;

// The nearest surface found so far along one ray. The huge starting t means nothing is hit yet,
// and a shape test replaces t and n together, only for a smaller t.
struct Hit {
  double t = 1e30;
  Vec n;
};

// Solves a*t^2 + b*t + c = 0. Callers pass a squared length as a, so t0 is never greater than t1.
// A near-zero a reports no roots, which is what a ray running along a cylinder's axis gives.
bool Quadratic(double a, double b, double c, double& t0, double& t1) {
  if (std::fabs(a) < 1e-12) return false;
  const double disc = b * b - 4 * a * c;
  if (disc < 0) return false;
  const double s = std::sqrt(disc);
  t0 = (-b - s) / (2 * a);
  t1 = (-b + s) / (2 * a);
  return true;
}

void SphereHit(Vec o, Vec d, Vec c, double r, Hit& h) {
  const Vec oc = o - c;
  double t0, t1;
  if (!Quadratic(Dot(d, d), 2 * Dot(oc, d), Dot(oc, oc) - r * r, t0, t1)) return;
  const double t = t0 > 1e-6 ? t0 : t1;
  if (t > 1e-6 && t < h.t) {
    h.t = t;
    h.n = Normalize(o + d * t - c);
  }
}

// The side of a finite cylinder (axis a..b, radius r); the caps when caps is set.
void CylinderHit(Vec o, Vec d, Vec a, Vec b, double r, bool caps, Hit& h) {
  const Vec axis = b - a;
  const double len = std::sqrt(Dot(axis, axis));
  if (len < 1e-9) return;
  const Vec u = axis * (1.0 / len);
  const Vec w = o - a;
  const Vec dp = d - u * Dot(d, u);
  const Vec wp = w - u * Dot(w, u);
  double t0, t1;
  if (Quadratic(Dot(dp, dp), 2 * Dot(dp, wp), Dot(wp, wp) - r * r, t0, t1)) {
    for (double t : {t0, t1}) {
      if (t <= 1e-6 || t >= h.t) continue;
      const Vec p = o + d * t;
      const double s = Dot(p - a, u);
      // The roots belong to an endless cylinder, so points beyond either end are dropped; the far
      // root may still lie between the ends when the near one does not.
      if (s < 0 || s > len) continue;
      h.t = t;
      h.n = Normalize(p - a - u * s);
      break;
    }
  }
  if (!caps) return;
  const double du = Dot(d, u);
  if (std::fabs(du) < 1e-12) return;
  for (int end = 0; end < 2; ++end) {
    const Vec c = end ? b : a;
    const double t = Dot(c - o, u) / du;
    if (t <= 1e-6 || t >= h.t) continue;
    const Vec p = o + d * t - c;
    if (Dot(p, p) > r * r) continue;
    h.t = t;
    h.n = end ? u : u * -1.0;
  }
}

void Intersect(const Shape& s, Vec o, Vec d, Hit& h) {
  // Quick rejection by the bounding sphere.
  const Vec oc = o - s.boundCentre;
  // This is the projection onto a unit d, so dist2 is the squared distance from the sphere's
  // centre to the ray's line.
  const double along = Dot(oc, d);
  const double dist2 = Dot(oc, oc) - along * along;
  if (dist2 > s.boundRadius * s.boundRadius) return;
  switch (s.kind) {
    case Shape::kEllipsoid: {
      const Vec r = s.size;
      // Dividing by the radii turns the ellipsoid into a unit sphere. Start and direction are
      // scaled alike and d2 is not normalised, so t is still the distance on the world ray. The
      // radii must not be zero.
      const Vec o2 = {(o.x - s.a.x) / r.x, (o.y - s.a.y) / r.y, (o.z - s.a.z) / r.z};
      const Vec d2 = {d.x / r.x, d.y / r.y, d.z / r.z};
      double t0, t1;
      if (!Quadratic(Dot(d2, d2), 2 * Dot(o2, d2), Dot(o2, o2) - 1, t0, t1)) return;
      const double t = t0 > 1e-6 ? t0 : t1;
      if (t > 1e-6 && t < h.t) {
        const Vec p = o + d * t - s.a;
        h.t = t;
        h.n = Normalize({p.x / (r.x * r.x), p.y / (r.y * r.y), p.z / (r.z * r.z)});
      }
      return;
    }
    case Shape::kCapsule:
      SphereHit(o, d, s.a, s.radius, h);
      SphereHit(o, d, s.b, s.radius, h);
      // The end spheres close the open tube, so it needs no caps. Their halves inside the tube
      // never win for a ray from outside, because the outer surface is nearer.
      CylinderHit(o, d, s.a, s.b, s.radius, false, h);
      return;
    case Shape::kCylinder:
      CylinderHit(o, d, s.a, s.b, s.radius, true, h);
      return;
    case Shape::kBox: {
      const double* m = s.rot;
      const Vec w = o - s.a;
      // World to local is the transpose of the rotation.
      const Vec ol = {m[0] * w.x + m[3] * w.y + m[6] * w.z, m[1] * w.x + m[4] * w.y + m[7] * w.z,
                      m[2] * w.x + m[5] * w.y + m[8] * w.z};
      const Vec dl = {m[0] * d.x + m[3] * d.y + m[6] * d.z, m[1] * d.x + m[4] * d.y + m[7] * d.z,
                      m[2] * d.x + m[5] * d.y + m[8] * d.z};
      double tNear = -1e30, tFar = 1e30;
      int axisNear = 0;
      double signNear = 1;
      const double oa[3] = {ol.x, ol.y, ol.z}, da[3] = {dl.x, dl.y, dl.z}, ha[3] = {s.size.x, s.size.y, s.size.z};
      for (int i = 0; i < 3; ++i) {
        if (std::fabs(da[i]) < 1e-12) {
          if (oa[i] < -ha[i] || oa[i] > ha[i]) return;
          continue;
        }
        double t1 = (-ha[i] - oa[i]) / da[i], t2 = (ha[i] - oa[i]) / da[i];
        double sign = -1;
        // Keeps t1 as the entry and records which face it is on. With half size 2, start 5 and
        // direction -1, t1 = 7 and t2 = 3 are swapped, so the ray enters at 3 through the positive
        // face and the normal's sign is 1.
        if (t1 > t2) {
          std::swap(t1, t2);
          sign = 1;
        }
        if (t1 > tNear) {
          tNear = t1;
          axisNear = i;
          signNear = sign;
        }
        tFar = std::min(tFar, t2);
      }
      if (tNear > tFar || tNear <= 1e-6 || tNear >= h.t) return;
      double nla[3] = {0, 0, 0};
      nla[axisNear] = signNear;
      if (s.bevel > 0) {
        // Near an edge the normal turns toward the neighbouring face, as on a rounded edge.
        for (int i = 0; i < 3; ++i) {
          if (i == axisNear) continue;
          const double p = oa[i] + da[i] * tNear;
          // Only the normal bends; the box itself stays square. With half size 10, bevel 2 and p =
          // 9, into is 1, so this axis gets 0.5 * 1.4 = 0.7 against 1 for the face hit.
          const double into = std::fabs(p) - (ha[i] - s.bevel);
          if (into > 0) nla[i] = (p > 0 ? 1.0 : -1.0) * std::min(1.0, into / s.bevel) * 1.4;
        }
      }
      const Vec nl = Normalize({nla[0], nla[1], nla[2]});
      h.t = tNear;
      h.n = {m[0] * nl.x + m[1] * nl.y + m[2] * nl.z, m[3] * nl.x + m[4] * nl.y + m[5] * nl.z,
             m[6] * nl.x + m[7] * nl.y + m[8] * nl.z};
      return;
    }
  }
}

struct Sample {
  bool hit = false;
  int ramp = 0;
  double level = 0;
  int material = -1;
  double t = 0;
};

Sample Trace(const Scene& scene, Vec o, Vec d, const RenderOptions& opt) {
  Hit best;
  int which = -1;
  for (size_t i = 0; i < scene.shapes.size(); ++i) {
    const double before = best.t;
    Intersect(scene.shapes[i], o, d, best);
    if (best.t < before) which = int(i);
  }
  Sample s;
  if (which < 0) return s;
  const Material& m = scene.materials[size_t(scene.shapes[size_t(which)].material)];
  const Vec p = o + d * best.t;
  Vec n = best.n;
  if (Dot(n, d) > 0) n = n * -1.0;
  const Vec l = Normalize(opt.light);
  const Vec half = Normalize(l - d);
  const double diffuse = std::max(0.0, Dot(n, l));
  const double specular = std::pow(std::max(0.0, Dot(n, half)), 18.0);
  // With ambient 0.2, diffuse 0.5 and bright 1 the lit part is 0.2 + 0.8 * 0.5 = 0.6. The
  // highlight is added outside bright, so a dark material can still shine.
  double level = (opt.ambient + (1 - opt.ambient) * diffuse) * m.bright + m.shine * specular;
  int ramp = m.ramp;
  if (m.pattern) m.pattern(p, n, ramp, level);
  level += m.glow;
  s.hit = true;
  s.ramp = ramp;
  s.level = level;
  s.material = scene.shapes[size_t(which)].material;
  s.t = best.t;
  return s;
}

void Finish(Canvas& out, const std::vector<Sample>& samples, int w, int h, const RenderOptions& opt) {
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const Sample& s = samples[size_t(y * w + x)];
      if (!s.hit) continue;
      double level = s.level;
      if (opt.outline) {
        auto empty = [&](int xx, int yy) {
          return xx < 0 || yy < 0 || xx >= w || yy >= h || !samples[size_t(yy * w + xx)].hit;
        };
        if (empty(x - 1, y) || empty(x + 1, y) || empty(x, y - 1) || empty(x, y + 1)) level = level * 0.6 - 0.05;
      }
      if (opt.creases) {
        // A line where a nearer part or another material begins, on the far side of the edge.
        auto behind = [&](int xx, int yy) {
          if (xx < 0 || yy < 0 || xx >= w || yy >= h) return false;
          const Sample& o = samples[size_t(yy * w + xx)];
          if (!o.hit) return false;
          // Distances run from the ray's start: at t = 100 a neighbour of the same material must
          // be nearer than 97, while one of another material only has to be nearer at all.
          return o.t < s.t * 0.97 || (o.material != s.material && o.t < s.t);
        };
        if (behind(x - 1, y) || behind(x + 1, y) || behind(x, y - 1) || behind(x, y + 1)) level = level * 0.5 - 0.04;
      }
      uint8_t c = ShadeDither(s.ramp, level, x, y);
      // Colour 0 stands for an empty pixel, so a hit is never stored as 0.
      if (c == 0) c = 1;
      out.At(x, y) = c;
    }
}

}  // namespace

int Scene::AddMaterial(Material m) {
  materials.push_back(std::move(m));
  return int(materials.size()) - 1;
}

void Scene::Ellipsoid(Vec centre, Vec radii, int material) {
  Shape s;
  s.kind = Shape::kEllipsoid;
  s.a = centre;
  s.size = radii;
  s.material = material;
  s.boundCentre = centre;
  s.boundRadius = std::max({radii.x, radii.y, radii.z});
  shapes.push_back(s);
}

void Scene::Capsule(Vec a, Vec b, double r, int material) {
  Shape s;
  s.kind = Shape::kCapsule;
  s.a = a;
  s.b = b;
  s.radius = r;
  s.material = material;
  s.boundCentre = (a + b) * 0.5;
  // Ends 10 apart with radius 2 give 5 + 2 = 7, which also covers a flat-ended cylinder, whose rim
  // is about 5.4 from the middle.
  s.boundRadius = std::sqrt(Dot(b - a, b - a)) * 0.5 + r;
  shapes.push_back(s);
}

void Scene::Cylinder(Vec a, Vec b, double r, int material) {
  Capsule(a, b, r, material);
  shapes.back().kind = Shape::kCylinder;
}

void Scene::Box(Vec centre, Vec half, int material, double yaw, double pitch, double roll) {
  Shape s;
  s.kind = Shape::kBox;
  s.a = centre;
  s.size = half;
  s.material = material;
  const double cy = std::cos(yaw * kPi / 180), sy = std::sin(yaw * kPi / 180);
  const double cp = std::cos(pitch * kPi / 180), sp = std::sin(pitch * kPi / 180);
  const double cr = std::cos(roll * kPi / 180), sr = std::sin(roll * kPi / 180);
  // R = Ry(yaw) * Rx(pitch) * Rz(roll)
  const double ry[9] = {cy, 0, sy, 0, 1, 0, -sy, 0, cy};
  const double rx[9] = {1, 0, 0, 0, cp, -sp, 0, sp, cp};
  const double rz[9] = {cr, -sr, 0, sr, cr, 0, 0, 0, 1};
  double t[9];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      t[i * 3 + j] = 0;
      for (int k = 0; k < 3; ++k) t[i * 3 + j] += rx[i * 3 + k] * rz[k * 3 + j];
    }
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      s.rot[i * 3 + j] = 0;
      for (int k = 0; k < 3; ++k) s.rot[i * 3 + j] += ry[i * 3 + k] * t[k * 3 + j];
    }
  s.boundCentre = centre;
  // The half diagonal holds for any rotation, so OrientedBox can replace rot without touching the
  // bound.
  s.boundRadius = std::sqrt(Dot(half, half));
  shapes.push_back(s);
}

void Scene::OrientedBox(Vec centre, Vec half, Vec xAxis, Vec yAxis, Vec zAxis, int material) {
  Box(centre, half, material);
  // The axes become the columns of the matrix. They must also be perpendicular to each other,
  // because Intersect uses the transpose as the inverse.
  double* m = shapes.back().rot;
  m[0] = xAxis.x, m[1] = yAxis.x, m[2] = zAxis.x;
  m[3] = xAxis.y, m[4] = yAxis.y, m[5] = zAxis.y;
  m[6] = xAxis.z, m[7] = yAxis.z, m[8] = zAxis.z;
}

Canvas Render(const Scene& scene, const OrthoView& view, const RenderOptions& options) {
  Canvas out(view.width, view.height, 0);
  std::vector<Sample> samples(size_t(view.width) * size_t(view.height));
  const double e = view.elevation * kPi / 180;
  const Vec d = {0, -std::sin(e), -std::cos(e)};
  const Vec up = {0, std::cos(e), -std::sin(e)};
  const double upy = view.unitsPerPixelY > 0 ? view.unitsPerPixelY : view.unitsPerPixel;
  for (int y = 0; y < view.height; ++y)
    for (int x = 0; x < view.width; ++x) {
      const double px = view.left + (x + 0.5) * view.unitsPerPixel;
      const double py = view.top - (y + 0.5) * upy;
      // The ray passes a point at world height py on the tilted plane: with elevation 60 and py =
      // 5, up is scaled by 10 and its y part is 5 again. Stepping back 1000 units puts the start
      // in front of shapes that lie nearer than that. The elevation must stay below 90 degrees,
      // where the cosine reaches zero.
      const Vec o = Vec{px, 0, 0} + up * (py / std::cos(e)) - d * 1000.0;
      samples[size_t(y * view.width + x)] = Trace(scene, o, d, options);
    }
  Finish(out, samples, view.width, view.height, options);
  return out;
}

void RenderInto(Canvas& canvas, const Scene& scene, const PerspectiveView& view, const RenderOptions& options) {
  const Vec f = Normalize(view.target - view.eye);
  const Vec r = Normalize(Cross(f, {0, 1, 0}));
  const Vec u = Cross(r, f);
  // Half the field of view covers half the width: 60 degrees over 320 pixels gives tan(30) / 160,
  // about 0.0036 per pixel. Rows use the same scale, so pixels are square.
  const double scale = std::tan(view.fov * kPi / 360) / (view.width / 2.0);
  std::vector<Sample> samples(size_t(view.width) * size_t(view.height));
  const bool region = view.x1 >= view.x0;
  for (int y = 0; y < view.height; ++y)
    for (int x = 0; x < view.width; ++x) {
      // Skipped pixels keep a Sample without a hit, so Finish leaves them as they were on the
      // canvas.
      if (region && (x < view.x0 || x > view.x1 || y < view.y0 || y > view.y1)) continue;
      const double px = (x + 0.5 - view.width / 2.0) * scale;
      const double py = (view.height / 2.0 - y - 0.5) * scale;
      const Vec d = Normalize(f + r * px + u * py);
      samples[size_t(y * view.width + x)] = Trace(scene, view.eye, d, options);
    }
  Finish(canvas, samples, view.width, view.height, options);
}

}  // namespace art
