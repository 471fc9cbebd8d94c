// A starting state for tests and level makers (BRASK_SET="health=30 keyHeld.1=1"): numbers of the game
// state set by name once start-up is done, before the first frame. Unset, the game starts as designed.
#include <charconv>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/harness_internal.h"
#include "platform/program.h"
#include "render/status_bar.h"
#include "shell/shell.h"
#include "state/state_fields.h"

namespace {

// The two numbers after a name, each optional: name, name.index, name.index.item.
bool ParseWhole(std::string_view text, int64_t& value) {
  if (text.empty()) return false;
  const char* end = text.data() + text.size();
  // from_chars takes a leading minus but no plus sign or blank, and reports a number too large for
  // 64 bits through ec. The test of at against end refuses leftovers, so "30x" fails although 30
  // was read.
  const auto [at, ec] = std::from_chars(text.data(), end, value);
  return ec == std::errc{} && at == end;
}

bool ParseAssignment(std::string_view word, StateAssignment& a, std::string& error) {
  const size_t eq = word.find('=');
  if (eq == std::string_view::npos) {
    error = "expected name=value";
    return false;
  }
  std::string_view target = word.substr(0, eq);
  // The value is checked before the name, so a word wrong in both is reported for its value. Only
  // the first '=' splits, which makes "a=1=2" fail here on "1=2".
  if (!ParseWhole(word.substr(eq + 1), a.value)) {
    error = "the value is not a whole number";
    return false;
  }
  std::vector<std::string_view> parts;
  // Cuts the target at each dot: "keyHeld.1" gives "keyHeld" and "1". At least one part is pushed
  // even for an empty target, so parts[0] below exists; a trailing dot gives an empty part, which
  // counts towards the number of parts.
  for (size_t from = 0;;) {
    const size_t dot = target.find('.', from);
    parts.push_back(target.substr(from, dot == std::string_view::npos ? std::string_view::npos : dot - from));
    if (dot == std::string_view::npos) break;
    from = dot + 1;
  }
  a.field = FindStateField(parts[0]);
  if (a.field == nullptr) {
    error = "no such variable";
    return false;
  }
  const StateField& f = *a.field;
  const size_t wanted = f.shape == FieldShape::kNumber ? 1 : f.shape == FieldShape::kIndexed ? 2 : 3;
  if ((f.shape != FieldShape::kNumber && f.shape != FieldShape::kIndexed && f.shape != FieldShape::kRecords &&
       f.shape != FieldShape::kLevelMap) ||
      parts.size() != wanted) {
    error = wanted == 1 ? "takes no index" : wanted == 2 ? "takes one index" : "takes an index and an item";
    if (f.shape == FieldShape::kText || f.shape == FieldShape::kBlock) error = "cannot be set";
    return false;
  }
  int64_t index = 0;
  int64_t item = 0;
  if (parts.size() >= 2 && !ParseWhole(parts[1], index)) {
    error = "the index is not a whole number";
    return false;
  }
  if (parts.size() == 3 && !ParseWhole(parts[2], item)) {
    error = "the item is not a whole number";
    return false;
  }
  // Level map items count from 1 and record items from 0: with a width of 7 the map takes 1 to 7
  // and a record 0 to 6.
  const int64_t lastItem = f.shape == FieldShape::kLevelMap ? f.width : f.width - 1;
  const int64_t firstItem = f.shape == FieldShape::kLevelMap ? 1 : 0;
  if (f.shape != FieldShape::kNumber && (index < f.first || index > f.last)) {
    error = "index outside " + std::to_string(f.first) + ".." + std::to_string(f.last);
    return false;
  }
  if (parts.size() == 3 && (item < firstItem || item > lastItem)) {
    error = "item outside " + std::to_string(firstItem) + ".." + std::to_string(lastItem);
    return false;
  }
  if (a.value < f.lowest || a.value > f.highest) {
    error = "value outside " + std::to_string(f.lowest) + ".." + std::to_string(f.highest);
    return false;
  }
  // The narrowing comes after the range checks, which compare in 64 bits, so a huge index is
  // refused rather than wrapped into range. A plain number keeps 0 for both.
  a.index = static_cast<int>(index);
  a.item = static_cast<int>(item);
  return true;
}

}  // namespace

bool ParseStartingState(const std::string& text, std::vector<StateAssignment>& out, std::string& error) {
  out.clear();
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == ',')) ++i;
    size_t j = i;
    while (j < text.size() && text[j] != ' ' && text[j] != '\t' && text[j] != ',') ++j;
    // Only separators were left, or nothing at all; an empty text therefore succeeds with an empty
    // list.
    if (j == i) break;
    const std::string word = text.substr(i, j - i);
    StateAssignment a;
    std::string why;
    if (!ParseAssignment(word, a, why)) {
      // Words accepted before the bad one stay in out, so the list counts only when the result is
      // true.
      error = word + ": " + why;
      return false;
    }
    out.push_back(a);
    i = j;
  }
  return true;
}

std::vector<StateAssignment> ReadStartingState() {
  std::vector<StateAssignment> assignments;
  std::string error;
  const std::string text = Environment("BRASK_SET");
  if (!ParseStartingState(text, assignments, error)) HarnessStop("BRASK_SET: " + error);
  return assignments;
}

// Checks nothing itself: field must be non-null and the numbers in range, as ParseStartingState
// leaves them. Assignments run in text order, so the last one to the same number wins.
void ApplyStartingStateNumbers(const std::vector<StateAssignment>& assignments) {
  for (const StateAssignment& a : assignments) a.field->set(a.index, a.item, a.value);
}

// Has to follow StartUp, whose ResetGameState replaces the whole state and would put health back
// to 100.
void ApplyStartingState(const std::vector<StateAssignment>& assignments) {
  if (assignments.empty()) return;
  ApplyStartingStateNumbers(assignments);
  // The bar shows what was set: health, ammunition, weapon and keys.
  DrawStatusBar();
}
