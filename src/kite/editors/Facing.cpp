/*
 * Converts facing flags to and from text through two constant tables. Numbers are checked and
 * named by searching kNames, while text is first reduced to a bare lower-case key and then
 * compared with kSpellings. A failed lookup gives NONE or "none" rather than an error, and no
 * state is kept between calls.
 */
#include "kite/editors/Facing.h"

#include <array>

namespace kite::editors {
namespace {

struct Names {
  int32_t facing;
  const char* direction;
  const char* cardinal;
};

constexpr std::array<Names, 8> kNames{{
    {Facing::LEFT, "left", "west"},
    {Facing::RIGHT, "right", "east"},
    {Facing::UP, "up", "north"},
    {Facing::DOWN, "down", "south"},
    {Facing::UP_LEFT, "upper_left", "north_west"},
    {Facing::UP_RIGHT, "upper_right", "north_east"},
    {Facing::DOWN_LEFT, "lower_left", "south_west"},
    {Facing::DOWN_RIGHT, "lower_right", "south_east"},
}};

// In the order they are tried.
struct Spellings {
  int32_t facing;
  std::array<std::string_view, 6> names;
};

// Spellings must be lower case with no separators, or fromStr can't match them. Rows shorter than
// six are padded with empty views, which the search skips.
constexpr std::array<Spellings, 8> kSpellings{{
    {Facing::LEFT, {"l", "left", "w", "west"}},
    {Facing::RIGHT, {"r", "right", "e", "east"}},
    {Facing::DOWN, {"d", "down", "s", "south"}},
    {Facing::UP, {"up", "n", "north"}},
    {Facing::UP_LEFT, {"ul", "upleft", "upperleft", "nw", "northwest"}},
    {Facing::UP_RIGHT, {"ur", "upright", "upperright", "ne", "northeast"}},
    {Facing::DOWN_LEFT, {"ll", "dl", "downleft", "lowerleft", "sw", "southwest"}},
    {Facing::DOWN_RIGHT, {"lr", "dr", "downright", "lowerright", "se", "southeast"}},
}};

const Names* find(int32_t facing) {
  for (const Names& n : kNames)
    if (n.facing == facing) return &n;
  return nullptr;
}

}  // namespace

// A mix that is no diagonal, such as LEFT | RIGHT (0x0011), has no row and gives NONE.
int32_t Facing::fromInt(int32_t value) { return find(value) ? value : NONE; }

int32_t Facing::fromStr(const std::optional<std::string>& text) {
  if (!text) return NONE;
  std::string key;
  key.reserve(text->size());
  for (char c : *text) {
    if (c == '-' || c == '_' || c == ' ' || c == '+') continue;
    // Only ASCII capitals are folded: "Upper-Left" becomes "upperleft" and gives UP_LEFT.
    key += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  }
  if (key.empty()) return NONE;
  for (const Spellings& s : kSpellings)
    for (std::string_view name : s.names)
      if (!name.empty() && name == key) return s.facing;
  return NONE;
}

std::string Facing::toDirectionStr(int32_t facing) {
  const Names* n = find(facing);
  return n ? n->direction : "none";
}

std::string Facing::toCardinalStr(int32_t facing) {
  const Names* n = find(facing);
  return n ? n->cardinal : "none";
}

}  // namespace kite::editors
