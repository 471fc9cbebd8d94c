// Extended memory over host memory: blocks in a small handle table, conventional buffers made addressable,
// and moves that check both ends before a byte is copied.
#include "platform/xms.h"

#include <cstring>
#include <vector>

namespace {

// Memory is named by a handle and an offset, and Place turns such a pair into a host pointer after
// checking the whole range. Handles from XmsAlloc stand for blocks owned here; handle 0 stands for
// conventional memory, whose addresses come from XmsConventionalAddress and so have to be obtained
// before a move uses them. The functions that move or copy return 1 when done and 0 when refused.
constexpr int kHandleCount = 64;           // handles 1..63
constexpr uint32_t kRegionBits = 24;       // each conventional buffer owns 16 MB of addresses
constexpr uint32_t kRegionSpan = 1u << kRegionBits;
// The region number fills the top 8 bits of an address, 1 to 255. Number 0 is left out so that
// address 0 can mean failure.
constexpr size_t kRegionCount = 255;

// used is kept apart from bytes because a block of 0 kilobytes is taken although it holds nothing.
struct XmsBlock {
  bool used = false;
  std::vector<uint8_t> bytes;
};
XmsBlock blocks[kHandleCount];

// The buffer belongs to the caller and has to live as long as its address is used.
struct Region {
  uint8_t* buffer;
  uint32_t size;
};
// Entry i owns the addresses of region i + 1. Entries are never removed, as that would shift the
// addresses of those after it.
std::vector<Region> regions;

// Where length bytes at offset of a handle live, or nullptr when any of them lies outside.
uint8_t* Place(int16_t handle, uint32_t offset, uint32_t length) {
  uint8_t* base = nullptr;
  uint64_t size = 0;
  // 64 bits wide, so that start + length cannot wrap round and slip past the check at the end.
  uint64_t start = offset;
  if (handle == 0) {
    // Address 0x02000010 is region 2, so entry 1, at byte 0x10 of its buffer.
    const uint32_t region = offset >> kRegionBits;
    if (region == 0 || region > regions.size()) return nullptr;
    base = regions[region - 1].buffer;
    size = regions[region - 1].size;
    start = offset & (kRegionSpan - 1);
  } else {
    if (handle < 1 || handle >= kHandleCount || !blocks[handle].used) return nullptr;
    base = blocks[handle].bytes.data();
    size = blocks[handle].bytes.size();
  }
  if (start + length > size) return nullptr;
  return base + start;
}

}  // namespace

int16_t XmsInit() { return 1; }

// Takes the lowest free handle and fills its block with zeros. 0 means a negative size or no free
// handle.
int16_t XmsAlloc(int16_t kilobytes) {
  if (kilobytes < 0) return 0;
  for (int16_t h = 1; h < kHandleCount; ++h) {
    if (blocks[h].used) continue;
    blocks[h].used = true;
    blocks[h].bytes.assign(static_cast<size_t>(kilobytes) * 1024, 0);
    return h;
  }
  return 0;
}

// Freeing a free or invalid handle does nothing harmful. Pointers from XmsBlockData into the block
// are dead afterwards.
void XmsFree(int16_t handle) {
  if (handle < 1 || handle >= kHandleCount) return;
  blocks[handle].used = false;
  blocks[handle].bytes.clear();
  blocks[handle].bytes.shrink_to_fit();
}

int16_t XmsMove(uint32_t dstOffset, int16_t dstHandle, uint32_t srcOffset, int16_t srcHandle, uint32_t length) {
  // The XMS move call works on even lengths only; XmsToHost and XmsFromHost have no such rule.
  if ((length & 1) != 0) return 0;
  uint8_t* dst = Place(dstHandle, dstOffset, length);
  const uint8_t* src = Place(srcHandle, srcOffset, length);
  if (dst == nullptr || src == nullptr) return 0;
  // memmove, because both ends may lie in the same block and overlap.
  if (length > 0) std::memmove(dst, src, length);
  return 1;
}

uint32_t XmsConventionalAddress(void* buffer, uint32_t size) {
  if (buffer == nullptr || size > kRegionSpan) return 0;
  auto* bytes = static_cast<uint8_t*>(buffer);
  for (size_t i = 0; i < regions.size(); ++i) {
    // A buffer seen before keeps its address and only takes the new size, so repeated calls do not
    // use up regions.
    if (regions[i].buffer == bytes) {
      regions[i].size = size;
      return static_cast<uint32_t>(i + 1) << kRegionBits;
    }
  }
  if (regions.size() >= kRegionCount) return 0;
  regions.push_back({bytes, size});
  return static_cast<uint32_t>(regions.size()) << kRegionBits;
}

int16_t XmsToHost(void* dst, int16_t srcHandle, uint32_t srcOffset, uint32_t length) {
  const uint8_t* src = Place(srcHandle, srcOffset, length);
  if (dst == nullptr || src == nullptr) return 0;
  if (length > 0) std::memmove(dst, src, length);
  return 1;
}

int16_t XmsFromHost(int16_t dstHandle, uint32_t dstOffset, const void* src, uint32_t length) {
  uint8_t* dst = Place(dstHandle, dstOffset, length);
  if (dst == nullptr || src == nullptr) return 0;
  if (length > 0) std::memmove(dst, src, length);
  return 1;
}

// Gives direct access to a block's bytes without copying. An invalid handle gives nullptr and a
// size of 0; size may be null when the caller has no use for it.
uint8_t* XmsBlockData(int16_t handle, uint32_t* size) {
  if (handle < 1 || handle >= kHandleCount || !blocks[handle].used) {
    if (size != nullptr) *size = 0;
    return nullptr;
  }
  if (size != nullptr) *size = static_cast<uint32_t>(blocks[handle].bytes.size());
  return blocks[handle].bytes.data();
}
