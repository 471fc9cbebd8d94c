// How far the frame is from the truth: every view of a grid of standing places and headings in each shipped
// part is drawn twice, once by the game's own projection, ordering and fills (with textures that record
// which face and which texel each pixel shows) and once by a plain reference renderer of the same
// camera-space vertices: clipped at a near plane, depth-buffered, textures mapped in perspective. Printed:
// per part and over all parts, the median, the 99th percentile and the worst views of the share of pixels
// showing another surface than the reference (a surface is a plane of faces of one kind, however it is cut
// into triangles), and of the texture error: how far the true texture point lies outside the texel drawn,
// in texels, or in pixels where one pixel spans more than a texel. Sprites take no part.
//
//   render_truth_bench [STEP_PIXELS [HEADINGS [DUMP_DIR]]]   (defaults 3 map pixels, 8 headings)
//
// With DUMP_DIR, the game's frame of the five worst views of each measure is written there as BMP, beside
// a picture of the wrong pixels (white) and the texture errors (the darker the larger).
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <numeric>
#include <queue>
#include <regex>
#include <string>
#include <vector>

#include "game/collision_map.h"
#include "media/media.h"
#include "platform/dos_file.h"
#include "platform/kit.h"
#include "platform/xms.h"
#include "render/camera.h"
#include "render/projection.h"
#include "render/scene.h"
#include "render_bench_frame.h"
#include "shell/shell.h"
#include "state/game_state.h"
#include "world/level_loader.h"

namespace {

namespace fs = std::filesystem;

constexpr int kW = 320;
constexpr int kViewRows = 169;  // the status bar covers rows 169..199
constexpr int kSky = 0;
constexpr int kFloor = 0xFFFF;
constexpr int kPassLayer = 1;
constexpr int kSeeThroughLayer = 13;
constexpr int16_t kCornerUV[4][2] = {{0, 63}, {63, 63}, {63, 0}, {0, 0}};

bool Textured(int16_t code) { return (code >= 10 && code <= 28) || (code >= 400 && code <= 405); }
bool Drawn(int16_t code) { return code == 0 || code == 1 || Textured(code); }

// One world or door triangle: set 0 world, 1 doors; t its slot.
struct Face {
  int set = 0;
  int t = 0;
  int16_t w[7] = {};
};

struct Truth {
  std::vector<int> id;       // face index + 1, kSky or kFloor
  std::vector<float> u, v;   // texel coordinates where a textured face shows
  std::vector<float> reach;  // texels one pixel spans there, the larger of across and down
};

struct ViewResult {
  int level = 0, part = 0;
  int16_t x = 0, z = 0, yaw = 0;
  double wrongShare = 0;    // share of view pixels showing another surface
  double texelRaw = 0;      // the same in the texels of each face's own texture, without the pixel footprint
  double texelError = 0;    // mean texture error over the pixels where both show the same textured surface
  double wallDistance = 0;  // to the nearest wall, world units
};

int16_t Word(const uint8_t* p, int i) { return static_cast<int16_t>(p[2 * i] | (p[2 * i + 1] << 8)); }

std::vector<Face> PartFaces() {
  std::vector<Face> faces;
  const struct {
    int16_t handle;
    int16_t count;
  } sets[2] = {{game.xmsWorldTriangles, game.worldTriangleCount}, {game.xmsDoorTriangles, game.doorTriangleCount}};
  for (int s = 0; s < 2; ++s) {
    for (int t = 1; t <= sets[s].count; ++t) {
      Face f;
      f.set = s;
      f.t = t;
      XmsToHost(f.w, sets[s].handle, 16u * static_cast<uint32_t>(t), 14);
      faces.push_back(f);
    }
  }
  return faces;
}

// ---- The game's frame, face and texel per pixel ----

// The game's projection, one triangle at a time through a block of one, so that each draw record is known
// to come from its face; then the game's ordering.
std::vector<int> ProjectOneByOne(const std::vector<Face>& faces, int16_t scratch) {
  std::vector<int> owner(1, -1);
  game.faceCount = 0;
  for (size_t i = 0; i < faces.size(); ++i) {
    const Face& f = faces[i];
    XmsFromHost(scratch, 16, f.w, 14);
    const int16_t before = game.faceCount;
    ProjectFaces(f.set == 0 ? game.xmsWorldView : game.xmsDoorView, scratch, 1);
    if (game.faceCount != before) owner.push_back(static_cast<int>(i));
  }
  SortRecords(game.faceOrder.data(), game.faceCount, 4, 0);
  return owner;
}

enum class Pass { kIdLow, kIdHigh, kU, kV };

// One pass: every record painted back to front with the kit's own fills, in a colour or a texture that
// tells this pass's number. The see-through faces keep their real texels' holes.
void PaintPass(Pass pass, const std::vector<int>& owner, std::vector<uint8_t>& out) {
  ClearLayer(kPassLayer);
  FillBox(kPassLayer, 0, game.horizonRow, 319, 199, 255);
  uint32_t size = 0;
  const uint8_t* drawList = XmsBlockData(game.xmsDrawList, &size);
  const uint8_t* grille = XmsBlockData(game.xmsTexture[5], &size);
  std::vector<uint8_t> texture(kStagingBytes, 0);
  texture[0] = 0;
  texture[1] = 2;  // width 64 * 8
  texture[2] = 64;
  int16_t uv[3][2] = {};
  for (int k = game.faceCount - 1; k >= 0; --k) {
    const int n = game.faceOrder[static_cast<size_t>(k)].face;
    const uint8_t* r = drawList + 32 * n;
    int16_t w[11];
    for (int i = 0; i < 10; ++i) w[i + 1] = Word(r, i);
    const int id = owner[static_cast<size_t>(n)] + 1;
    const auto idByte = static_cast<uint8_t>(pass == Pass::kIdLow ? 1 + id % 250 : 1 + id / 250);
    const int16_t code = w[10];
    if (code == 0 || code == 1) {
      const int16_t c = pass == Pass::kIdLow || pass == Pass::kIdHigh ? idByte : 0;
      if (code == 0) FillTriangle(kPassLayer, w[1], w[2], w[3], w[4], w[5], static_cast<int16_t>(w[6] + 1), c);
      if (code == 1) FillTriangleShaded(kPassLayer, w[1], w[2], c, w[3], w[4], c, w[5], w[6], c);
      continue;
    }
    if (!Textured(code)) continue;
    for (int c = 0; c < 3; ++c) {
      const int16_t corner = w[7 + c];
      if (corner >= 0 && corner <= 3) {
        uv[c][0] = kCornerUV[corner][0];
        uv[c][1] = kCornerUV[corner][1];
      }
    }
    const bool seeThrough = code >= 400;
    for (int ty = 0; ty < 64; ++ty) {
      for (int tx = 0; tx < 64; ++tx) {
        uint8_t value = pass == Pass::kU ? static_cast<uint8_t>(tx + 1)
                        : pass == Pass::kV ? static_cast<uint8_t>(ty + 1)
                                           : idByte;
        if (seeThrough && grille != nullptr && grille[4 + 64 * ty + tx] == 0) value = 0;
        texture[static_cast<size_t>(4 + 64 * ty + tx)] = value;
      }
    }
    const int16_t layer = seeThrough ? kSeeThroughLayer : kPassLayer;
    if (seeThrough) ClearLayer(kSeeThroughLayer);
    FillTriangleTextured(layer, w[1], w[2], w[3], w[4], w[5], w[6], uv[0][0], uv[0][1], uv[1][0], uv[1][1],
                         uv[2][0], uv[2][1], texture);
    if (seeThrough) CopyLayerTransparent(kSeeThroughLayer, kPassLayer);
  }
  const uint8_t* pixels = LayerPixels(kPassLayer);
  out.assign(pixels, pixels + kW * kViewRows);
}

struct GameFrame {
  std::vector<int> id;
  std::vector<int> u, v;  // -1 where no texel
};

GameFrame GamePixels(const std::vector<Face>& faces, int16_t scratch) {
  TransformVertices(game.xmsWorldVertices, game.xmsWorldView, game.worldVertexCount);
  TransformVertices(game.xmsDoorVertices, game.xmsDoorView, game.doorVertexCount);
  const std::vector<int> owner = ProjectOneByOne(faces, scratch);
  std::vector<uint8_t> lo, hi, u, v;
  PaintPass(Pass::kIdLow, owner, lo);
  PaintPass(Pass::kIdHigh, owner, hi);
  PaintPass(Pass::kU, owner, u);
  PaintPass(Pass::kV, owner, v);
  GameFrame g;
  g.id.resize(lo.size());
  g.u.resize(lo.size());
  g.v.resize(lo.size());
  for (size_t i = 0; i < lo.size(); ++i) {
    if (lo[i] == 0) g.id[i] = kSky;
    else if (lo[i] == 255) g.id[i] = kFloor;
    else g.id[i] = (lo[i] - 1) + 250 * (hi[i] - 1);
    g.u[i] = u[i] == 0 || u[i] == 255 ? -1 : u[i] - 1;
    g.v[i] = v[i] == 0 || v[i] == 255 ? -1 : v[i] - 1;
  }
  return g;
}

// ---- The reference ----

struct Vert {
  double x, y, z, u, v;
};

constexpr double kNear = 1.0;

// The polygon's part in front of the near plane.
std::vector<Vert> ClipNear(const std::vector<Vert>& in) {
  std::vector<Vert> out;
  for (size_t i = 0; i < in.size(); ++i) {
    const Vert& a = in[i];
    const Vert& b = in[(i + 1) % in.size()];
    const bool aIn = a.z >= kNear, bIn = b.z >= kNear;
    if (aIn) out.push_back(a);
    if (aIn != bIn) {
      const double s = (kNear - a.z) / (b.z - a.z);
      out.push_back({a.x + s * (b.x - a.x), a.y + s * (b.y - a.y), kNear, a.u + s * (b.u - a.u),
                     a.v + s * (b.v - a.v)});
    }
  }
  return out;
}

void Rasterise(const Vert (&tri)[3], int id, bool textured, const uint8_t* grille, Truth& truth,
               std::vector<double>& depth) {
  // Screen positions as the game's projection maps the view volume; 1/z, u/z, v/z are linear on screen.
  double sx[3], sy[3], iz[3], uz[3], vz[3];
  for (int i = 0; i < 3; ++i) {
    sx[i] = tri[i].x * 160.0 / tri[i].z + 160.0;
    sy[i] = 100.0 - tri[i].y * 100.0 / tri[i].z;
    iz[i] = 1.0 / tri[i].z;
    uz[i] = tri[i].u * iz[i];
    vz[i] = tri[i].v * iz[i];
  }
  const double area = (sx[1] - sx[0]) * (sy[2] - sy[0]) - (sx[2] - sx[0]) * (sy[1] - sy[0]);
  if (std::fabs(area) < 1e-9) return;
  const int x0 = std::max(0, static_cast<int>(std::floor(std::min({sx[0], sx[1], sx[2]}))));
  const int x1 = std::min(kW - 1, static_cast<int>(std::ceil(std::max({sx[0], sx[1], sx[2]}))));
  const int y0 = std::max(0, static_cast<int>(std::floor(std::min({sy[0], sy[1], sy[2]}))));
  const int y1 = std::min(kViewRows - 1, static_cast<int>(std::ceil(std::max({sy[0], sy[1], sy[2]}))));
  for (int py = y0; py <= y1; ++py) {
    for (int px = x0; px <= x1; ++px) {
      const double cx = px + 0.5, cy = py + 0.5;
      const double b0 = ((sx[1] - cx) * (sy[2] - cy) - (sx[2] - cx) * (sy[1] - cy)) / area;
      const double b1 = ((sx[2] - cx) * (sy[0] - cy) - (sx[0] - cx) * (sy[2] - cy)) / area;
      const double b2 = 1.0 - b0 - b1;
      if (b0 < 0 || b1 < 0 || b2 < 0) continue;
      const double inv = b0 * iz[0] + b1 * iz[1] + b2 * iz[2];
      const size_t at = static_cast<size_t>(py * kW + px);
      if (inv <= depth[at]) continue;
      const double u = (b0 * uz[0] + b1 * uz[1] + b2 * uz[2]) / inv;
      const double v = (b0 * vz[0] + b1 * vz[1] + b2 * vz[2]) / inv;
      // The texture coordinates one pixel across and one down, for how many texels a pixel spans.
      double reach = 0;
      for (int step = 0; step < 2; ++step) {
        const double dx = step == 0 ? 1 : 0, dy = step == 0 ? 0 : 1;
        const double c0 = b0 + ((sy[1] - sy[2]) * dx + (sx[2] - sx[1]) * dy) / area;
        const double c1 = b1 + ((sy[2] - sy[0]) * dx + (sx[0] - sx[2]) * dy) / area;
        const double c2 = 1.0 - c0 - c1;
        const double i2 = c0 * iz[0] + c1 * iz[1] + c2 * iz[2];
        if (i2 <= 0) continue;
        const double u2 = (c0 * uz[0] + c1 * uz[1] + c2 * uz[2]) / i2;
        const double v2 = (c0 * vz[0] + c1 * vz[1] + c2 * vz[2]) / i2;
        reach = std::max({reach, std::fabs(u2 - u), std::fabs(v2 - v)});
      }
      if (grille != nullptr) {
        const int tu = ((static_cast<int>(std::floor(u)) % 64) + 64) % 64;
        const int tv = ((static_cast<int>(std::floor(v)) % 64) + 64) % 64;
        if (grille[4 + 64 * tv + tu] == 0) continue;  // a hole of the grille: what lies behind shows
      }
      depth[at] = inv;
      truth.id[at] = id;
      truth.u[at] = textured ? static_cast<float>(u) : -1.0f;
      truth.v[at] = textured ? static_cast<float>(v) : -1.0f;
      truth.reach[at] = static_cast<float>(reach);
    }
  }
}

Truth ReferencePixels(const std::vector<Face>& faces) {
  Truth truth;
  truth.id.assign(kW * kViewRows, kSky);
  truth.u.assign(kW * kViewRows, -1.0f);
  truth.v.assign(kW * kViewRows, -1.0f);
  truth.reach.assign(kW * kViewRows, 0.0f);
  for (int y = game.horizonRow; y < kViewRows; ++y) {
    for (int x = 0; x < kW; ++x) truth.id[static_cast<size_t>(y * kW + x)] = kFloor;
  }
  std::vector<double> depth(kW * kViewRows, 0.0);
  uint32_t size = 0;
  const uint8_t* world = XmsBlockData(game.xmsWorldView, &size);
  const uint8_t* doors = XmsBlockData(game.xmsDoorView, &size);
  const uint8_t* grille = XmsBlockData(game.xmsTexture[5], &size);
  int16_t uv[3][2] = {};
  for (size_t i = 0; i < faces.size(); ++i) {
    const Face& f = faces[i];
    const int16_t code = f.w[6];
    if (!Drawn(code)) continue;
    const uint8_t* view = f.set == 0 ? world : doors;
    std::vector<Vert> poly;
    for (int c = 0; c < 3; ++c) {
      const uint8_t* p = view + 8 * static_cast<uint16_t>(f.w[c]);
      if (Textured(code) && f.w[3 + c] >= 0 && f.w[3 + c] <= 3) {
        uv[c][0] = kCornerUV[f.w[3 + c]][0];
        uv[c][1] = kCornerUV[f.w[3 + c]][1];
      }
      poly.push_back({static_cast<double>(Word(p, 0)), static_cast<double>(Word(p, 1)),
                      static_cast<double>(Word(p, 2)), static_cast<double>(uv[c][0]),
                      static_cast<double>(uv[c][1])});
    }
    // Seen from the side the game keeps: counter-clockwise on the screen, that is facing the eye.
    const double ax = poly[1].x - poly[0].x, ay = poly[1].y - poly[0].y, az = poly[1].z - poly[0].z;
    const double bx = poly[2].x - poly[0].x, by = poly[2].y - poly[0].y, bz = poly[2].z - poly[0].z;
    const double nx = ay * bz - az * by, ny = az * bx - ax * bz, nz = ax * by - ay * bx;
    if (nx * poly[0].x + ny * poly[0].y + nz * poly[0].z < 0) continue;
    const std::vector<Vert> clipped = ClipNear(poly);
    for (size_t k = 1; k + 1 < clipped.size(); ++k) {
      const Vert tri[3] = {clipped[0], clipped[k], clipped[k + 1]};
      Rasterise(tri, static_cast<int>(i) + 1, Textured(code), code >= 400 ? grille : nullptr, truth, depth);
    }
  }
  return truth;
}

// ---- Places ----

// The standing places a player can reach from the start, on the collision map's pixels, every step-th.
std::vector<std::pair<int16_t, int16_t>> ReachablePlaces(int step) {
  const uint8_t* map = LayerPixels(2);
  const int sx = MapX(game.cameraX), sy = MapY(game.cameraZ);
  std::vector<uint8_t> seen(kW * 200, 0);
  std::queue<std::pair<int, int>> open;
  if (sx < 0 || sx >= kW || sy < 0 || sy >= 200 || map[sy * kW + sx] == 201) return {};
  open.push({sx, sy});
  seen[static_cast<size_t>(sy * kW + sx)] = 1;
  std::vector<std::pair<int16_t, int16_t>> places;
  while (!open.empty()) {
    const auto [x, y] = open.front();
    open.pop();
    if (x % step == 0 && y % step == 0) {
      const auto wx = static_cast<int16_t>(std::lround((x - 8) * 100.0 / 6.0));
      const auto wz = static_cast<int16_t>(std::lround((game.mapRows - (y - 7) / 6.0) * 100.0));
      places.push_back({wx, wz});
    }
    const int d[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (const auto& dd : d) {
      const int nx = x + dd[0], ny = y + dd[1];
      if (nx < 0 || nx >= kW || ny < 0 || ny >= 200) continue;
      const size_t at = static_cast<size_t>(ny * kW + nx);
      if (seen[at] || map[at] == 201) continue;
      seen[at] = 1;
      open.push({nx, ny});
    }
  }
  return places;
}

// The horizontal distance from (x, z) to the nearest world triangle edge of a wall.
double WallDistance(const std::vector<Face>& faces, int16_t x, int16_t z) {
  double best = 1e9;
  for (const Face& f : faces) {
    if (f.set != 0 || !Drawn(f.w[6])) continue;
    double px[3], pz[3];
    for (int c = 0; c < 3; ++c) {
      int16_t v[3];
      XmsToHost(v, game.xmsWorldVertices, 8u * static_cast<uint16_t>(f.w[c]), 6);
      px[c] = v[0];
      pz[c] = v[2];
    }
    for (int e = 0; e < 3; ++e) {
      const double ax = px[e], az = pz[e], bx = px[(e + 1) % 3], bz = pz[(e + 1) % 3];
      const double dx = bx - ax, dz = bz - az;
      const double len = dx * dx + dz * dz;
      double s = len > 0 ? ((x - ax) * dx + (z - az) * dz) / len : 0;
      s = std::clamp(s, 0.0, 1.0);
      best = std::min(best, std::hypot(x - (ax + s * dx), z - (az + s * dz)));
    }
  }
  return best;
}

// The surface a pixel shows: sky, floor, or the plane of the faces it belongs to (faces of one set and kind
// in one plane are one surface, however the compiler cut them up).
int SurfaceAt(int id, const std::vector<int>& surface) {
  return id == kSky || id == kFloor ? id : surface[static_cast<size_t>(id - 1)] + 1;
}

// World units per texel of each face along u and along v, as shares of a texel of a face that holds its
// texture once on a 100-unit square: the compiler may cut a face into pieces that each hold the whole texture.
struct TexelSize {
  double u = 1, v = 1;
};
std::vector<TexelSize> texelSizes;

std::vector<int> Surfaces(const std::vector<Face>& faces) {
  std::map<std::array<long, 6>, int> known;
  std::vector<int> surface;
  texelSizes.clear();
  for (const Face& f : faces) {
    long p[3][3];
    for (int c = 0; c < 3; ++c) {
      int16_t v[3];
      XmsToHost(v, f.set == 0 ? game.xmsWorldVertices : game.xmsDoorVertices, 8u * static_cast<uint16_t>(f.w[c]), 6);
      for (int k = 0; k < 3; ++k) p[c][k] = v[k];
    }
    const long a[3] = {p[1][0] - p[0][0], p[1][1] - p[0][1], p[1][2] - p[0][2]};
    const long b[3] = {p[2][0] - p[0][0], p[2][1] - p[0][1], p[2][2] - p[0][2]};
    long n[3] = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
    const long g = std::gcd(std::gcd(std::labs(n[0]), std::labs(n[1])), std::labs(n[2]));
    if (g > 0) {
      for (long& k : n) k /= g;
    }
    const std::array<long, 6> key = {f.set, f.w[6], n[0], n[1], n[2], n[0] * p[0][0] + n[1] * p[0][1] + n[2] * p[0][2]};
    surface.push_back(known.emplace(key, static_cast<int>(known.size())).first->second);
    // World = P0 + du * Eu + dv * Ev: solved from the two edges and their texture steps.
    TexelSize size;
    double uv[3][2];
    bool known3 = true;
    for (int c = 0; c < 3; ++c) {
      const int16_t corner = f.w[3 + c];
      known3 = known3 && corner >= 0 && corner <= 3;
      if (known3) {
        uv[c][0] = kCornerUV[corner][0];
        uv[c][1] = kCornerUV[corner][1];
      }
    }
    if (known3 && Textured(f.w[6])) {
      const double du1 = uv[1][0] - uv[0][0], dv1 = uv[1][1] - uv[0][1];
      const double du2 = uv[2][0] - uv[0][0], dv2 = uv[2][1] - uv[0][1];
      const double det = du1 * dv2 - du2 * dv1;
      if (std::fabs(det) > 1e-9) {
        double eu = 0, ev = 0;
        for (int k = 0; k < 3; ++k) {
          const double w1 = static_cast<double>(a[k]), w2 = static_cast<double>(b[k]);
          const double cu = (w1 * dv2 - w2 * dv1) / det, cv = (du1 * w2 - du2 * w1) / det;
          eu += cu * cu;
          ev += cv * cv;
        }
        size.u = std::sqrt(eu) * 64.0 / 100.0;
        size.v = std::sqrt(ev) * 64.0 / 100.0;
      }
    }
    texelSizes.push_back(size);
  }
  return surface;
}

// How far the game's texel is from the true texture coordinate: nothing while the true point lies inside
// the texel drawn, else the distance to it; in texels of the face's own texture (raw), or in texels of a
// texture held once by a 100-unit face and in pixels where one pixel spans more than such a texel (an
// error inside one pixel's footprint cannot show).
double TexelError(const GameFrame& g, const Truth& t, size_t i, bool raw) {
  double e = 0;
  const TexelSize& size = texelSizes[static_cast<size_t>(t.id[i] - 1)];
  const double d[2] = {t.u[i] - (g.u[i] + 0.5), t.v[i] - (g.v[i] + 0.5)};
  const double scale[2] = {raw ? 1.0 : size.u, raw ? 1.0 : size.v};
  for (int axis = 0; axis < 2; ++axis) {
    double k = std::fmod(d[axis], 64.0);
    if (k < -32) k += 64;
    if (k >= 32) k -= 64;
    e = std::max(e, (std::fabs(k) - 0.5) * scale[axis]);
  }
  if (raw) return e;
  return e / std::max(1.0, t.reach[i] * std::max(size.u, size.v));
}

ViewResult Compare(const GameFrame& g, const Truth& t, const std::vector<int>& surface) {
  ViewResult r;
  long wrong = 0, same = 0;
  double error = 0, rawError = 0;
  for (size_t i = 0; i < g.id.size(); ++i) {
    if (SurfaceAt(g.id[i], surface) != SurfaceAt(t.id[i], surface)) {
      ++wrong;
      continue;
    }
    if (g.u[i] < 0 || t.u[i] < 0) continue;
    error += TexelError(g, t, i, false);
    rawError += TexelError(g, t, i, true);
    ++same;
  }
  r.wrongShare = static_cast<double>(wrong) / static_cast<double>(g.id.size());
  r.texelError = same > 0 ? error / static_cast<double>(same) : 0;
  r.texelRaw = same > 0 ? rawError / static_cast<double>(same) : 0;
  return r;
}

void DumpView(const std::string& dir, const std::string& name, const ViewResult& v, const std::vector<Face>& faces,
              int16_t scratch) {
  game.cameraX = v.x;
  game.cameraZ = v.z;
  game.cameraYaw = v.yaw;
  const GameFrame g = GamePixels(faces, scratch);
  const Truth t = ReferencePixels(faces);
  // The game's own frame.
  RenderScene();
  const uint8_t* frame = LayerPixels(1);
  std::vector<uint8_t> bmp = EncodeBmp(frame, kW, 200, game.palette.data());
  WriteFileAtomic(dir + "/" + name + "_frame.bmp", bmp.data(), bmp.size());
  // The errors: white where the surface is wrong, grey by texel error, black where right.
  std::vector<uint8_t> diff(kW * 200, 0);
  std::array<uint8_t, 768> grey{};
  for (int i = 0; i < 256; ++i) grey[3 * i] = grey[3 * i + 1] = grey[3 * i + 2] = static_cast<uint8_t>(i / 4);
  const std::vector<int> surface = Surfaces(faces);
  for (size_t i = 0; i < g.id.size(); ++i) {
    if (SurfaceAt(g.id[i], surface) != SurfaceAt(t.id[i], surface)) {
      diff[i] = 255;
    } else if (g.u[i] >= 0 && t.u[i] >= 0) {
      diff[i] = static_cast<uint8_t>(std::min(200.0, TexelError(g, t, i, false) * 40));
    }
  }
  bmp = EncodeBmp(diff.data(), kW, 200, grey.data());
  WriteFileAtomic(dir + "/" + name + "_errors.bmp", bmp.data(), bmp.size());
}

double Percentile(std::vector<double> values, double p) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const size_t at = std::min(values.size() - 1, static_cast<size_t>(p * static_cast<double>(values.size() - 1) + 0.5));
  return values[at];
}

void Summary(const char* label, const std::vector<ViewResult>& views) {
  std::vector<double> wrong, texel, texelFar, raw, rawFar;
  for (const ViewResult& v : views) {
    wrong.push_back(v.wrongShare * 100);
    texel.push_back(v.texelError);
    raw.push_back(v.texelRaw);
    if (v.wallDistance > 100) texelFar.push_back(v.texelError);
    if (v.wallDistance > 100) rawFar.push_back(v.texelRaw);
  }
  std::printf("%-10s %6zu views  wrong surface %% median %5.2f p99 %6.2f max %6.2f | texel error median %5.2f "
              "p99 %5.2f max %6.2f | beyond a cell (%zu views): p99 %5.2f | own texels: median %5.2f p99 %5.2f, "
              "beyond a cell p99 %5.2f\n",
              label, views.size(), Percentile(wrong, 0.5), Percentile(wrong, 0.99), Percentile(wrong, 1.0),
              Percentile(texel, 0.5), Percentile(texel, 0.99), Percentile(texel, 1.0), texelFar.size(),
              Percentile(texelFar, 0.99), Percentile(raw, 0.5), Percentile(raw, 0.99), Percentile(rawFar, 0.99));
}

std::vector<std::pair<int, int>> Parts() {
  std::vector<std::pair<int, int>> parts;
  const std::regex ver("ver([0-9]+)_([0-9]+)\\.dat", std::regex::icase);
  std::error_code ec;
  for (const auto& level : fs::directory_iterator("DATA/LEVELS", ec)) {
    for (const auto& file : fs::directory_iterator(level.path(), ec)) {
      std::smatch m;
      const std::string name = file.path().filename().string();
      if (std::regex_match(name, m, ver)) parts.emplace_back(std::stoi(m[1]), std::stoi(m[2]));
    }
  }
  std::sort(parts.begin(), parts.end());
  return parts;
}

}  // namespace

int main(int argc, char** argv) {
  const int step = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
  const int headings = argc > 2 ? std::max(1, std::atoi(argv[2])) : 8;
  const std::string dumpDir = argc > 3 ? argv[3] : "";
  int code = 0;
  const std::string home = fs::current_path().string();
  if (!render_bench::EnterGameDirectory(argv[0], &code)) return code;
  if (!dumpDir.empty()) fs::create_directories(fs::path(dumpDir).is_absolute() ? dumpDir : home + "/" + dumpDir);
  const std::string dump = dumpDir.empty() ? "" : (fs::path(dumpDir).is_absolute() ? dumpDir : home + "/" + dumpDir);
  const int16_t scratch = XmsAlloc(1);
  LoadBsaveData("DATA\\mainpal.dat", game.palette);
  std::vector<ViewResult> all;
  for (const auto& [level, part] : Parts()) {
    game.currentLevel = 0;
    game.currentPart = 0;
    LoadLevelPart(static_cast<int16_t>(level), static_cast<int16_t>(part));
    const std::vector<Face> faces = PartFaces();
    const std::vector<int> surface = Surfaces(faces);
    std::vector<ViewResult> views;
    for (const auto& [x, z] : ReachablePlaces(step)) {
      const double wall = WallDistance(faces, x, z);
      for (int h = 0; h < headings; ++h) {
        game.cameraX = x;
        game.cameraZ = z;
        game.cameraYaw = static_cast<int16_t>(h * 360 / headings);
        game.cameraPitch = 0;
        game.horizonRow = 100;
        // The game's pixels first: they transform the vertices both renderers draw from.
        const GameFrame gf = GamePixels(faces, scratch);
        const Truth tf = ReferencePixels(faces);
        ViewResult r = Compare(gf, tf, surface);
        r.level = level;
        r.part = part;
        r.x = x;
        r.z = z;
        r.yaw = game.cameraYaw;
        r.wallDistance = wall;
        views.push_back(r);
      }
    }
    const std::string label = "part " + std::to_string(level) + "_" + std::to_string(part);
    Summary(label.c_str(), views);
    all.insert(all.end(), views.begin(), views.end());
    if (!dump.empty()) {
      auto worst = views;
      std::sort(worst.begin(), worst.end(), [](auto& a, auto& b) { return a.wrongShare > b.wrongShare; });
      for (int i = 0; i < 5 && i < static_cast<int>(worst.size()); ++i) {
        DumpView(dump, label.substr(5) + "_wrong" + std::to_string(i), worst[static_cast<size_t>(i)], faces, scratch);
      }
      std::sort(worst.begin(), worst.end(), [](auto& a, auto& b) { return a.texelError > b.texelError; });
      for (int i = 0; i < 5 && i < static_cast<int>(worst.size()); ++i) {
        DumpView(dump, label.substr(5) + "_texel" + std::to_string(i), worst[static_cast<size_t>(i)], faces, scratch);
      }
    }
  }
  Summary("all parts", all);
  auto worst = all;
  std::sort(worst.begin(), worst.end(), [](auto& a, auto& b) { return a.wrongShare > b.wrongShare; });
  std::printf("worst views by wrong surface:\n");
  for (int i = 0; i < 5 && i < static_cast<int>(worst.size()); ++i) {
    const ViewResult& v = worst[static_cast<size_t>(i)];
    std::printf("  %d_%d x %d z %d heading %d: %.2f%% wrong, %.2f texels, %.0f from a wall\n", v.level, v.part, v.x,
                v.z, v.yaw, v.wrongShare * 100, v.texelError, v.wallDistance);
  }
  std::sort(worst.begin(), worst.end(), [](auto& a, auto& b) { return a.texelError > b.texelError; });
  std::printf("worst views by texel error:\n");
  for (int i = 0; i < 5 && i < static_cast<int>(worst.size()); ++i) {
    const ViewResult& v = worst[static_cast<size_t>(i)];
    std::printf("  %d_%d x %d z %d heading %d: %.2f texels, %.2f%% wrong, %.0f from a wall\n", v.level, v.part, v.x,
                v.z, v.yaw, v.texelError, v.wrongShare * 100, v.wallDistance);
  }
  return 0;
}
