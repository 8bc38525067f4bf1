/*
 * Builds the key name tables from the key list macro and converts between names and codes. names()
 * is the single source: both maps are filled from it, and fromString and toString search those
 * maps. Each table is built on first use and then kept for the life of the program, so the
 * returned references stay valid.
 */
#include "kite/input/keyboard/KtKey.h"

#include <algorithm>

namespace kite::input::keyboard {

const std::vector<std::pair<std::string, int32_t>>& KtKey::names() {
  // Declaration order, which differs from the key lists' order only in NUMPADZERO.
  static const std::vector<std::pair<std::string, int32_t>> table = [] {
    std::vector<std::pair<std::string, int32_t>> t{{"ANY", ANY}};
#define KITE_KEY_NAME(name, code) t.emplace_back(#name, code);
    KITE_KEY_LIST(KITE_KEY_NAME)
#undef KITE_KEY_NAME
    auto one =
        std::find_if(t.begin(), t.end(), [](const auto& e) { return e.first == "NUMPADONE"; });
    auto zero =
        std::find_if(t.begin(), t.end(), [](const auto& e) { return e.first == "NUMPADZERO"; });
    // Moves NUMPADZERO in front of NUMPADONE and shifts ONE to NINE back by one place. It needs
    // both names in the list, with NUMPADONE first.
    std::rotate(one, zero, zero + 1);
    return t;
  }();
  return table;
}

const std::unordered_map<std::string, int32_t>& KtKey::fromStringMap() {
  static const std::unordered_map<std::string, int32_t> map = [] {
    std::unordered_map<std::string, int32_t> m;
    for (const auto& [name, code] : names()) m.emplace(name, code);
    return m;
  }();
  return map;
}

const std::unordered_map<int32_t, std::string>& KtKey::toStringMap() {
  static const std::unordered_map<int32_t, std::string> map = [] {
    std::unordered_map<int32_t, std::string> m;
    // emplace keeps the first name if two ever share a code.
    for (const auto& [name, code] : names()) m.emplace(code, name);
    return m;
  }();
  return map;
}

int32_t KtKey::fromString(std::string_view name) {
  std::string upper(name);
  for (char& c : upper)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  const auto& map = fromStringMap();
  auto it = map.find(upper);
  // "f5" becomes "F5" and gives 116, while "none" gives NONE because it is not in the table, just
  // like an unknown name.
  return it == map.end() ? NONE : it->second;
}

std::optional<std::string> KtKey::toString(int32_t code) {
  const auto& map = toStringMap();
  auto it = map.find(code);
  if (it == map.end()) return std::nullopt;
  return it->second;
}

}  // namespace kite::input::keyboard
