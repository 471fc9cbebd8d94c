// The table of the game state's variables: names, shapes, index ranges, and how each number is reached.
#include "state/state_fields.h"

#include <limits>
#include <type_traits>

#include "state/game_state.h"

namespace {

// Subscripts and .* expressions give an lvalue reference, so decltype yields int16_t& here. The
// casts and numeric_limits below need the bare value type, which this alias recovers.
template <typename T>
using Plain = std::remove_cvref_t<T>;

// One instantiation exists per variable, because StateField holds plain function pointers that
// cannot carry a member pointer along. Both parameters are ignored and are there to match the
// common signature of get.
template <auto Member>
int64_t GetNumber(int, int) {
  return static_cast<int64_t>(game.*Member);
}
// The value is narrowed to the variable's own type without a range check: 40000 stored in an
// int16_t becomes -25536. A caller compares v with the entry's lowest and highest first if it must
// not wrap.
template <auto Member>
void SetNumber(int, int, int64_t v) {
  game.*Member = static_cast<Plain<decltype(game.*Member)>>(v);
}
// The index goes to the array unshifted, so ammo is read with 1..3 and doorCounter with 20..23.
// Nothing here checks it; the caller keeps it within first..last of the entry.
template <auto Member>
int64_t GetIndexed(int i, int) {
  return static_cast<int64_t>((game.*Member)[static_cast<size_t>(i)]);
}
template <auto Member>
void SetIndexed(int i, int, int64_t v) {
  auto& a = game.*Member;
  a[static_cast<size_t>(i)] = static_cast<Plain<decltype(a[0])>>(v);
}
// Item w counts from 0 in the trigger and cell records, so exitTrigger at (24, 3) is the target
// level of exit 24. The levelMap entry uses the same function with w as the column, which counts
// from 1.
template <auto Member>
int64_t GetRecord(int i, int w) {
  return static_cast<int64_t>((game.*Member)[static_cast<size_t>(i)][static_cast<size_t>(w)]);
}
template <auto Member>
void SetRecord(int i, int w, int64_t v) {
  auto& a = game.*Member;
  a[static_cast<size_t>(i)][static_cast<size_t>(w)] = static_cast<Plain<decltype(a[0][0])>>(v);
}

// faceOrder holds structs rather than arrays, so GetRecord's second subscript cannot reach their
// members. Item 0 is the key and any other item the face, matching the entry's width of 2.
int64_t GetFaceOrder(int i, int w) {
  const FaceOrderEntry& e = game.faceOrder[static_cast<size_t>(i)];
  return w == 0 ? e.key : e.face;
}
// The conditional below yields the chosen member itself, not a copy, so the assignment lands in
// game.faceOrder.
void SetFaceOrder(int i, int w, int64_t v) {
  FaceOrderEntry& e = game.faceOrder[static_cast<size_t>(i)];
  (w == 0 ? e.key : e.face) = static_cast<int16_t>(v);
}

// Limits are widened to int64_t so that one field type covers every variable, including the
// uint32_t buffer addresses whose top value, 4294967295, does not fit in 32 signed bits.
template <typename T>
constexpr int64_t Lowest() {
  return static_cast<int64_t>(std::numeric_limits<T>::lowest());
}
template <typename T>
constexpr int64_t Highest() {
  return static_cast<int64_t>(std::numeric_limits<T>::max());
}

// The limits follow from the member's declared type, so changing a type in GameState changes its
// table entry too: int16_t gives -32768..32767, int32_t the wider range of fpsNextSecond.
template <auto Member>
constexpr StateField Number(const char* name) {
  using T = Plain<decltype(game.*Member)>;
  return {name, FieldShape::kNumber, 0, 0, 1, Lowest<T>(), Highest<T>(), &GetNumber<Member>, &SetNumber<Member>,
          nullptr, nullptr, 0};
}
// The bounds are passed in rather than taken from the array size, because many arrays have
// elements in front that are not used: doorCounter has 24 elements, of which 20..23 count.
template <auto Member>
constexpr StateField Indexed(const char* name, int first, int last) {
  using T = Plain<decltype((game.*Member)[0])>;
  return {name, FieldShape::kIndexed, first, last, 1, Lowest<T>(), Highest<T>(), &GetIndexed<Member>,
          &SetIndexed<Member>, nullptr, nullptr, 0};
}
// The width is the size of the inner std::array, so doorTrigger gets 3, doorCell 2 and exitTrigger
// 5 without being told.
template <auto Member>
constexpr StateField Records(const char* name, int first, int last) {
  using Record = Plain<decltype((game.*Member)[0])>;
  using T = Plain<decltype((game.*Member)[0][0])>;
  return {name, FieldShape::kRecords, first, last, static_cast<int>(std::tuple_size_v<Record>), Lowest<T>(),
          Highest<T>(), &GetRecord<Member>, &SetRecord<Member>, nullptr, nullptr, 0};
}
// The records live in extended memory, so get and set are null and the shape must be tested before
// calling them. last stays 0 because the count is known at run time through blockCount. The
// lambdas capture nothing, which lets them convert to plain function pointers. Words may fill less
// than a slot: 7 words are 14 of a sprite's 16 bytes.
template <auto Handle, auto Count>
constexpr StateField Block(const char* name, int slotBytes, int words) {
  return {name, FieldShape::kBlock, 1, 0, words, -32768, 32767, nullptr, nullptr,
          [] { return game.*Handle; }, [] { return game.*Count; }, slotBytes};
}

using G = GameState;

// Entries written out in full follow the member order of StateField. levelMap is one of them
// because Records would derive a width of 51 from its inner array, while the last column is 50.
// commandLine has neither accessors nor limits, so code walking the table handles kText
// separately.
const StateField kFields[] = {
    // Camera and player.
    Number<&G::cameraX>("cameraX"),
    Number<&G::cameraY>("cameraY"),
    Number<&G::cameraZ>("cameraZ"),
    Number<&G::cameraPitch>("cameraPitch"),
    Number<&G::cameraYaw>("cameraYaw"),
    Number<&G::cameraRoll>("cameraRoll"),
    Number<&G::horizonRow>("horizonRow"),
    Number<&G::forwardSpeed>("forwardSpeed"),
    Number<&G::strafeSpeed>("strafeSpeed"),
    Number<&G::quickTurnFrames>("quickTurnFrames"),
    Number<&G::health>("health"),
    Indexed<&G::ammo>("ammo", 1, 3),
    Number<&G::currentWeapon>("currentWeapon"),
    Indexed<&G::weaponOwned>("weaponOwned", 1, 3),
    Indexed<&G::weaponAnim>("weaponAnim", 1, 3),
    Indexed<&G::keyHeld>("keyHeld", 1, 3),
    // Toggles and counters.
    Number<&G::wireframeOn>("wireframeOn"),
    Number<&G::mapOverlayOn>("mapOverlayOn"),
    Number<&G::fpsOverlayOn>("fpsOverlayOn"),
    Number<&G::fpsFrameCount>("fpsFrameCount"),
    Number<&G::fpsNextSecond>("fpsNextSecond"),
    Number<&G::fpsShown>("fpsShown"),
    Number<&G::soundOn>("soundOn"),
    Number<&G::restoreSlot>("restoreSlot"),
    // The level part.
    Number<&G::currentLevel>("currentLevel"),
    Number<&G::currentPart>("currentPart"),
    Indexed<&G::partVisited>("partVisited", 1, kMaxParts),
    Number<&G::mapRows>("mapRows"),
    Number<&G::mapCols>("mapCols"),
    {"levelMap", FieldShape::kLevelMap, 1, kMaxMapRows, kMaxMapCols, -32768, 32767, &GetRecord<&G::levelMap>,
     &SetRecord<&G::levelMap>, nullptr, nullptr, 0},
    Number<&G::floorColour>("floorColour"),
    Records<&G::doorTrigger>("doorTrigger", 20, 23),
    Records<&G::doorCell>("doorCell", 20, 23),
    Records<&G::exitTrigger>("exitTrigger", 24, 27),
    Indexed<&G::doorCounter>("doorCounter", 20, 23),
    Indexed<&G::doorOpenTime>("doorOpenTime", 20, 23),
    Indexed<&G::doorOpen>("doorOpen", 20, 23),
    Number<&G::worldVertexCount>("worldVertexCount"),
    Number<&G::worldTriangleCount>("worldTriangleCount"),
    Number<&G::doorVertexCount>("doorVertexCount"),
    Number<&G::doorTriangleCount>("doorTriangleCount"),
    Number<&G::spriteVertexCount>("spriteVertexCount"),
    Number<&G::spriteCount>("spriteCount"),
    // Per frame.
    Number<&G::faceCount>("faceCount"),
    {"faceOrder", FieldShape::kRecords, 0, kMaxFaces - 1, 2, -32768, 32767, &GetFaceOrder, &SetFaceOrder, nullptr,
     nullptr, 0},
    // The sky's scroll position.
    Number<&G::panoramaColumn>("panoramaColumn"),
    Indexed<&G::panoramaLayers>("panoramaLayers", 0, 1),
    // Buffers and text.
    Indexed<&G::palette>("palette", 0, 767),
    Indexed<&G::textureBuffer>("textureBuffer", 0, kStagingBytes - 1),
    Indexed<&G::spriteBuffer>("spriteBuffer", 0, kStagingBytes - 1),
    Number<&G::textureBufferAddress>("textureBufferAddress"),
    Number<&G::spriteBufferAddress>("spriteBufferAddress"),
    {"commandLine", FieldShape::kText, 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr, 0},
    // Extended-memory handles.
    Number<&G::xmsWorldVertices>("xmsWorldVertices"),
    Number<&G::xmsWorldView>("xmsWorldView"),
    Number<&G::xmsWorldTriangles>("xmsWorldTriangles"),
    Number<&G::xmsDrawList>("xmsDrawList"),
    Number<&G::xmsDoorView>("xmsDoorView"),
    Number<&G::xmsSpriteView>("xmsSpriteView"),
    Number<&G::xmsSpriteVertices>("xmsSpriteVertices"),
    Number<&G::xmsSprites>("xmsSprites"),
    Number<&G::xmsDoorVertices>("xmsDoorVertices"),
    Number<&G::xmsDoorTriangles>("xmsDoorTriangles"),
    Indexed<&G::xmsTexture>("xmsTexture", 1, 5),
    // The geometry the frame draws from, as it is stored: sprite corners are vertex slots from 1.
    Block<&G::xmsSprites, &G::spriteCount>("sprites", 16, 7),
    Block<&G::xmsSpriteVertices, &G::spriteVertexCount>("spriteVertices", 8, 3),
    Block<&G::xmsDoorVertices, &G::doorVertexCount>("doorVertices", 8, 3),
};

}  // namespace

// The span refers to a static table, so it and the entries stay valid for the whole run.
std::span<const StateField> StateFields() { return kFields; }

// A linear search over the table; the returned pointer leads into kFields and is not to be freed.
const StateField* FindStateField(std::string_view name) {
  for (const StateField& f : kFields) {
    // With a string_view on the left this compares the characters, not the pointers, and case
    // matters.
    if (name == f.name) return &f;
  }
  return nullptr;
}
