// Extended memory over host memory: numbered blocks and moves between them and conventional memory.
// A move that would cross a block's end, or that names an unknown handle, fails with 0 and writes nothing.
#pragma once

#include <cstdint>

int16_t XmsInit();                      // 1 when the driver is there (always, on this machine)
int16_t XmsAlloc(int16_t kilobytes);    // a handle, 0 on failure
void XmsFree(int16_t handle);
// Copies length bytes (even) from srcOffset of srcHandle to dstOffset of dstHandle; handle 0 is conventional
// memory, addressed by what XmsConventionalAddress gave. 1 on success, 0 on failure.
int16_t XmsMove(uint32_t dstOffset, int16_t dstHandle, uint32_t srcOffset, int16_t srcHandle, uint32_t length);
// Makes a host buffer reachable as conventional memory and gives its address (offsets inside it follow).
uint32_t XmsConventionalAddress(void* buffer, uint32_t size);
// The same moves between a block and a host buffer, for the game's work records.
int16_t XmsToHost(void* dst, int16_t srcHandle, uint32_t srcOffset, uint32_t length);
int16_t XmsFromHost(int16_t dstHandle, uint32_t dstOffset, const void* src, uint32_t length);
// The bytes of a block (nullptr for an unknown handle) and its size, for the renderer's per-vertex loops.
uint8_t* XmsBlockData(int16_t handle, uint32_t* size);
