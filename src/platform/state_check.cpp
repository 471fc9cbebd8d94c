// The checkpoints of recordings: the program's state as named values (its own list, or the members of its
// state JSON when it gives none), the random generator's state, and a hash of the screen.
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <string_view>

#include "platform/clock.h"
#include "platform/kit.h"
#include "platform/recorder.h"

namespace {

// A checkpoint is gathered by CollectCheckValues: from valuesWriter when one is set, else from the
// state JSON cut up by ValuesFromJson, with the random generator's state added last. Whole numbers
// are kept as they are and other JSON values are reduced to a hash. ScreenHash sums up the picture
// and its palette separately, and CheckText turns one value into text.
StateValuesWriter valuesWriter = nullptr;

// Gives a name an address that outlives the JSON text it was cut from. A std::set never moves its
// elements and nothing is erased here, so pointers handed out earlier stay good as names are
// added.
const char* Interned(std::string_view name) {
  static std::set<std::string, std::less<>> names;
  auto it = names.find(name);
  if (it == names.end()) it = names.emplace(name).first;
  return it->c_str();
}

// Eighteen digits stay below the int64_t limit of about 9.2e18, so the sum cannot overflow. Longer
// numbers, "1.5" and a lone "-" return false with value untouched, and the caller hashes them.
bool WholeNumber(std::string_view text, int64_t& value) {
  const bool minus = !text.empty() && text[0] == '-';
  const std::string_view digits = minus ? text.substr(1) : text;
  if (digits.empty() || digits.size() > 18) return false;
  int64_t v = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  value = minus ? -v : v;
  return true;
}

// The members of a JSON object as the programs write it: a number as itself, any other value hashed.
void ValuesFromJson(const std::string& json, std::vector<StateValue>& out) {
  // Walks the outermost object only. In {"a": [1,2], "b": -3} the text [1,2] is hashed whole and b
  // becomes the number -3. Text that does not fit ends the walk, and the members found so far stay
  // in out.
  size_t i = json.find('{');
  if (i == std::string::npos) return;
  ++i;
  const auto blank = [&](size_t k) { return k < json.size() && std::strchr(" \t\r\n", json[k]) != nullptr; };
  while (i < json.size()) {
    while (blank(i) || (i < json.size() && json[i] == ',')) ++i;
    // The closing brace of the object also ends the walk here.
    if (i >= json.size() || json[i] != '"') return;
    const size_t nameEnd = json.find('"', i + 1);
    if (nameEnd == std::string::npos) return;
    const std::string_view name(json.data() + i + 1, nameEnd - i - 1);
    i = json.find(':', nameEnd);
    if (i == std::string::npos) return;
    ++i;
    while (blank(i)) ++i;
    const size_t start = i;
    // Commas and brackets end the value only outside strings and at depth 0, so those inside a
    // nested value belong to it.
    int depth = 0;
    bool inString = false;
    for (; i < json.size(); ++i) {
      const char c = json[i];
      if (inString) {
        // Skips the escaped character, so that \" does not end the string.
        if (c == '\\') ++i;
        else if (c == '"') inString = false;
      } else if (c == '"') {
        inString = true;
      } else if (c == '[' || c == '{') {
        ++depth;
      } else if (c == ']' || c == '}') {
        if (depth == 0) break;
        --depth;
      } else if (c == ',' && depth == 0) {
        break;
      }
    }
    size_t end = i;
    while (end > start && blank(end - 1)) --end;
    const std::string_view text(json.data() + start, end - start);
    StateValue v{Interned(name), false, 0};
    // The hash runs over the raw text of the value, so spacing inside a nested array or object
    // counts as well.
    if (!WholeNumber(text, v.value)) {
      StateHash h;
      for (unsigned char c : text) h.Add(c);
      v.hashed = true;
      v.value = h.Value();
    }
    out.push_back(v);
  }
}

}  // namespace

void SetHarnessStateValues(StateValuesWriter writer) { valuesWriter = writer; }

// out is emptied first, so a caller can reuse one vector for each checkpoint.
void CollectCheckValues(std::vector<StateValue>& out) {
  out.clear();
  if (valuesWriter != nullptr) {
    valuesWriter(out);
  } else {
    ValuesFromJson(HarnessStateJson(), out);
  }
  StateHash random;
  random.Add(static_cast<int64_t>(RandomState()));
  out.push_back({"randomGenerator", true, random.Value()});
}

// Folds layer 0 and then the 768 palette bytes into one number, so a palette change alone counts
// too. If layer 0 has no pixels, only the palette is hashed.
uint64_t ScreenHash() {
  uint64_t h = 0xcbf29ce484222325ULL;
  const auto mix = [&h](uint64_t v) {
    h = (h ^ v) * 0x100000001b3ULL;
    // Multiplying carries changes only towards the high bits; this brings them back down, where
    // CheckText takes its digits.
    h ^= h >> 31;
  };
  if (const uint8_t* screen = LayerPixels(0); screen != nullptr) {
    for (size_t i = 0; i + 8 <= kLayerBytes; i += 8) {
      uint64_t v;
      // memcpy reads the eight bytes without asking for an aligned address. The word is in the
      // host's byte order, and so the hash depends on that order.
      std::memcpy(&v, screen + i, 8);
      mix(v);
    }
  }
  const uint8_t* dac = KitDac();
  for (size_t i = 0; i + 8 <= 768; i += 8) {
    uint64_t v;
    std::memcpy(&v, dac + i, 8);
    mix(v);
  }
  return h;
}

// "=" marks a plain number and "~" a hash. Only the low 32 bits of a hash are shown, so
// 0x123456789 ends in ~23456789; the mask keeps the text to the eight digits that hex has room
// for.
std::string CheckText(const StateValue& v) {
  if (!v.hashed) return std::string(v.name) + "=" + std::to_string(v.value);
  char hex[9];
  std::snprintf(hex, sizeof hex, "%08llx", static_cast<unsigned long long>(v.value & 0xffffffffLL));
  return std::string(v.name) + "~" + hex;
}
