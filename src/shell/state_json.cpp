// The game state as JSON for the harness: every variable under its own name, arrays as objects keyed by
// their indexes (levelMap as a list of rows), and the sprite and door geometry read back from its blocks.
#include <array>
#include <cstdint>
#include <string>

#include "platform/xms.h"
#include "state/game_state.h"
#include "shell/shell.h"

namespace {


void AppendNumber(std::string& out, long long value) { out += std::to_string(value); }

void AppendString(std::string& out, const std::string& text) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += '"';
  for (unsigned char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20 || c >= 0x7f) {
      // Control characters and anything outside ASCII as \u00XX: the text stays valid JSON whatever the
      // command line held.
      out += "\\u00";
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  out += '"';
}

// One member of the top-level object, "name": value, on its own line.
void Key(std::string& out, const char* name) {
  out += out.size() > 1 ? ",\n  \"" : "\n  \"";
  out += name;
  out += "\": ";
}

template <typename T>
void Scalar(std::string& out, const char* name, T value) {
  Key(out, name);
  AppendNumber(out, static_cast<long long>(value));
}

template <typename T, size_t N>
void List(std::string& out, const std::array<T, N>& values) {
  out += '[';
  for (size_t i = 0; i < N; ++i) {
    if (i > 0) out += ", ";
    AppendNumber(out, static_cast<long long>(values[i]));
  }
  out += ']';
}

// An array indexed first..last as {"first": v, ...}; element types that are records become lists.
template <typename Array, typename Writer>
void Indexed(std::string& out, const char* name, const Array& values, int first, int last, Writer write) {
  Key(out, name);
  out += '{';
  for (int i = first; i <= last; ++i) {
    if (i > first) out += ", ";
    out += '"';
    out += std::to_string(i);
    out += "\": ";
    write(values[static_cast<size_t>(i)]);
  }
  out += '}';
}

template <typename Array>
void IndexedNumbers(std::string& out, const char* name, const Array& values, int first, int last) {
  Indexed(out, name, values, first, last, [&out](auto v) { AppendNumber(out, static_cast<long long>(v)); });
}

template <typename Array>
void IndexedRecords(std::string& out, const char* name, const Array& values, int first, int last) {
  Indexed(out, name, values, first, last, [&out](const auto& record) { List(out, record); });
}

// Records 1..count of a block as lists of `words` numbers; a slot that cannot be read ends the list.
void BlockRecords(std::string& out, const char* name, int16_t handle, int count, int slotBytes, int words) {
  Key(out, name);
  out += '[';
  for (int k = 1; k <= count; ++k) {
    std::array<uint8_t, 14> bytes{};
    const auto length = static_cast<uint32_t>(words * 2);
    if (XmsToHost(bytes.data(), handle, static_cast<uint32_t>(slotBytes * k), length) != 1) break;
    if (k > 1) out += ", ";
    out += '[';
    for (int w = 0; w < words; ++w) {
      if (w > 0) out += ", ";
      const auto word = static_cast<int16_t>(bytes[static_cast<size_t>(2 * w)] |
                                             (bytes[static_cast<size_t>(2 * w + 1)] << 8));
      AppendNumber(out, word);
    }
    out += ']';
  }
  out += ']';
}

}  // namespace

std::string GameStateJson() {
  const GameState& g = game;
  std::string out = "{";

  Scalar(out, "cameraX", g.cameraX);
  Scalar(out, "cameraY", g.cameraY);
  Scalar(out, "cameraZ", g.cameraZ);
  Scalar(out, "cameraPitch", g.cameraPitch);
  Scalar(out, "cameraYaw", g.cameraYaw);
  Scalar(out, "cameraRoll", g.cameraRoll);
  Scalar(out, "horizonRow", g.horizonRow);
  Scalar(out, "forwardSpeed", g.forwardSpeed);
  Scalar(out, "strafeSpeed", g.strafeSpeed);
  Scalar(out, "quickTurnFrames", g.quickTurnFrames);
  Scalar(out, "health", g.health);
  IndexedNumbers(out, "ammo", g.ammo, 1, 3);
  Scalar(out, "currentWeapon", g.currentWeapon);
  IndexedNumbers(out, "weaponOwned", g.weaponOwned, 1, 3);
  IndexedNumbers(out, "weaponAnim", g.weaponAnim, 1, 3);
  IndexedNumbers(out, "keyHeld", g.keyHeld, 1, 3);

  Scalar(out, "wireframeOn", g.wireframeOn);
  Scalar(out, "mapOverlayOn", g.mapOverlayOn);
  Scalar(out, "fpsOverlayOn", g.fpsOverlayOn);
  Scalar(out, "fpsFrameCount", g.fpsFrameCount);
  Scalar(out, "fpsNextSecond", g.fpsNextSecond);
  Scalar(out, "fpsShown", g.fpsShown);
  Scalar(out, "soundOn", g.soundOn);
  Scalar(out, "restoreSlot", g.restoreSlot);

  Scalar(out, "currentLevel", g.currentLevel);
  Scalar(out, "currentPart", g.currentPart);
  IndexedNumbers(out, "partVisited", g.partVisited, 1, kMaxParts);
  Scalar(out, "mapRows", g.mapRows);
  Scalar(out, "mapCols", g.mapCols);
  // levelMap: mapRows rows of mapCols numbers, row 1 first (clamped to the array's own size).
  Key(out, "levelMap");
  out += '[';
  const int rows = g.mapRows < 0 ? 0 : (g.mapRows > kMaxMapRows ? kMaxMapRows : g.mapRows);
  const int cols = g.mapCols < 0 ? 0 : (g.mapCols > kMaxMapCols ? kMaxMapCols : g.mapCols);
  for (int r = 1; r <= rows; ++r) {
    out += r > 1 ? ",\n    [" : "\n    [";
    for (int c = 1; c <= cols; ++c) {
      if (c > 1) out += ", ";
      AppendNumber(out, g.levelMap[static_cast<size_t>(r)][static_cast<size_t>(c)]);
    }
    out += ']';
  }
  out += rows > 0 ? "\n  ]" : "]";
  Scalar(out, "floorColour", g.floorColour);
  IndexedRecords(out, "doorTrigger", g.doorTrigger, 20, 23);
  IndexedRecords(out, "doorCell", g.doorCell, 20, 23);
  IndexedRecords(out, "exitTrigger", g.exitTrigger, 24, 27);
  IndexedNumbers(out, "doorCounter", g.doorCounter, 20, 23);
  IndexedNumbers(out, "doorOpenTime", g.doorOpenTime, 20, 23);
  IndexedNumbers(out, "doorOpen", g.doorOpen, 20, 23);
  Scalar(out, "worldVertexCount", g.worldVertexCount);
  Scalar(out, "worldTriangleCount", g.worldTriangleCount);
  Scalar(out, "doorVertexCount", g.doorVertexCount);
  Scalar(out, "doorTriangleCount", g.doorTriangleCount);
  Scalar(out, "spriteVertexCount", g.spriteVertexCount);
  Scalar(out, "spriteCount", g.spriteCount);

  Scalar(out, "faceCount", g.faceCount);
  Indexed(out, "faceOrder", g.faceOrder, 0, kMaxFaces - 1, [&out](const FaceOrderEntry& e) {
    out += '[';
    AppendNumber(out, e.key);
    out += ", ";
    AppendNumber(out, e.face);
    out += ']';
  });

  Scalar(out, "panoramaColumn", g.panoramaColumn);
  IndexedNumbers(out, "panoramaLayers", g.panoramaLayers, 0, 1);

  IndexedNumbers(out, "palette", g.palette, 0, 767);
  IndexedNumbers(out, "textureBuffer", g.textureBuffer, 0, kStagingBytes - 1);
  IndexedNumbers(out, "spriteBuffer", g.spriteBuffer, 0, kStagingBytes - 1);
  Scalar(out, "textureBufferAddress", g.textureBufferAddress);
  Scalar(out, "spriteBufferAddress", g.spriteBufferAddress);
  Key(out, "commandLine");
  AppendString(out, g.commandLine);

  Scalar(out, "xmsWorldVertices", g.xmsWorldVertices);
  Scalar(out, "xmsWorldView", g.xmsWorldView);
  Scalar(out, "xmsWorldTriangles", g.xmsWorldTriangles);
  Scalar(out, "xmsDrawList", g.xmsDrawList);
  Scalar(out, "xmsDoorView", g.xmsDoorView);
  Scalar(out, "xmsSpriteView", g.xmsSpriteView);
  Scalar(out, "xmsSpriteVertices", g.xmsSpriteVertices);
  Scalar(out, "xmsSprites", g.xmsSprites);
  Scalar(out, "xmsDoorVertices", g.xmsDoorVertices);
  Scalar(out, "xmsDoorTriangles", g.xmsDoorTriangles);
  IndexedNumbers(out, "xmsTexture", g.xmsTexture, 1, 5);

  // The geometry the frame draws from, as it is stored: sprite corners are vertex slots from 1.
  BlockRecords(out, "sprites", g.xmsSprites, g.spriteCount, 16, 7);
  BlockRecords(out, "spriteVertices", g.xmsSpriteVertices, g.spriteVertexCount, 8, 3);
  BlockRecords(out, "doorVertices", g.xmsDoorVertices, g.doorVertexCount, 8, 3);

  out += "\n}\n";
  return out;
}
