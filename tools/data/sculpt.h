// Pictures sculpted from solid shapes (ellipsoids, capsules, boxes, cylinders) and lit from the upper left:
// the enemies, objects, weapons and the intro's 3D title are all rendered this way into palette ramps.
#pragma once

#include <functional>
#include <vector>

#include "tools/data/art.h"

namespace art {

struct Vec {
  double x = 0, y = 0, z = 0;
};
inline Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vec operator*(Vec a, double s) { return {a.x * s, a.y * s, a.z * s}; }
double Dot(Vec a, Vec b);
Vec Normalize(Vec a);
Vec Cross(Vec a, Vec b);

// How a surface point is coloured: a ramp, a brightness factor, a glow added after lighting, and an
// optional pattern that may change both for the point (world position, normal).
struct Material {
  int ramp = kGrey;
  double bright = 1.0;
  double glow = 0.0;
  double shine = 0.25;
  std::function<void(const Vec& p, const Vec& n, int& ramp, double& level)> pattern;
};

struct Shape {
  enum Kind { kEllipsoid, kCapsule, kBox, kCylinder } kind = kEllipsoid;
  Vec a, b;           // centre (ellipsoid, box) or the two ends of the axis (capsule, cylinder)
  Vec size;           // radii (ellipsoid) or half sizes (box)
  double radius = 0;  // capsule, cylinder
  double rot[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};  // box: local to world, row major
  Vec boundCentre;
  double boundRadius = 0;
  int material = 0;
  double bevel = 0;  // box: the width of the rounded band along each edge
};

struct Scene {
  std::vector<Material> materials;
  std::vector<Shape> shapes;
  int AddMaterial(Material m);
  void Ellipsoid(Vec centre, Vec radii, int material);
  void Sphere(Vec centre, double r, int material) { Ellipsoid(centre, {r, r, r}, material); }
  void Capsule(Vec a, Vec b, double r, int material);
  void Cylinder(Vec a, Vec b, double r, int material);
  // yaw turns about the vertical axis, pitch about x, roll about z (degrees).
  void Box(Vec centre, Vec half, int material, double yaw = 0, double pitch = 0, double roll = 0);
  // A box whose local axes are the given unit vectors.
  void OrientedBox(Vec centre, Vec half, Vec xAxis, Vec yAxis, Vec zAxis, int material);
};

// Orthographic view: the world rectangle whose top-left is (left, top), unitsPerPixel across.
struct OrthoView {
  int width = 0, height = 0;
  double left = 0, top = 0, unitsPerPixel = 1;
  double unitsPerPixelY = 0;  // 0: the same as across
  double elevation = 0;       // degrees the view looks down; the plane still passes through y = 0
};
// Perspective view from eye looking at target; fov is the horizontal field of view in degrees.
struct PerspectiveView {
  int width = 320, height = 200;
  Vec eye, target;
  double fov = 60;
  int x0 = 0, y0 = 0, x1 = -1, y1 = -1;  // only this rectangle is traced when x1 >= x0
};

struct RenderOptions {
  bool outline = true;     // darken the pixels at the silhouette
  bool creases = false;    // also darken a part where another part passes in front of it
  Vec light = {-0.5, 0.62, 0.6};
  double ambient = 0.2;
};

Canvas Render(const Scene& scene, const OrthoView& view, const RenderOptions& options = {});
// Draws into an existing canvas (colour 0 where nothing is hit is left as it was).
void RenderInto(Canvas& canvas, const Scene& scene, const PerspectiveView& view, const RenderOptions& options = {});

}  // namespace art
