// Every variable of the game state by its own name, in one table: the harness writes the state JSON from it
// and sets test starting states through it (BRASK_SET), so a variable added here shows up in both.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

enum class FieldShape {
  kNumber,    // one number
  kIndexed,   // numbers at indexes first..last
  kRecords,   // records of `width` numbers at indexes first..last
  kLevelMap,  // levelMap: mapRows rows of mapCols numbers, row 1 first
  kText,      // commandLine
  kBlock,     // records 1..count read back from an extended-memory block
};

struct StateField {
  const char* name;
  FieldShape shape;
  int first;   // kIndexed, kRecords, kLevelMap: the first index
  int last;    // kIndexed, kRecords, kLevelMap: the last index (kLevelMap: the array's last row)
  int width;   // kRecords, kLevelMap, kBlock: numbers a record (kLevelMap: the array's last column)
  int64_t lowest;   // the values the variable can hold
  int64_t highest;
  // The number at (index, item); for a kNumber both are 0, for a kIndexed item is 0.
  int64_t (*get)(int index, int item);
  void (*set)(int index, int item, int64_t value);
  // kBlock: the block's handle and record count, and the bytes between slots.
  int16_t (*blockHandle)();
  int16_t (*blockCount)();
  int slotBytes;
};

std::span<const StateField> StateFields();
// nullptr when there is no such name.
const StateField* FindStateField(std::string_view name);
