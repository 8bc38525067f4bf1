/*
 * Keeps a class's stats as shared columns of numbers, made once by the constructor and reached by
 * exact name. Reads and writes go through require, which raises an error for an unknown name,
 * while column and getList answer quietly.
 */
#include "vexil/data/CharacterTable.h"

#include "vellum/core/Error.h"

namespace com::corvanta::vexil {

using vellum::core::Error;

CharacterTable::CharacterTable(int32_t maxLevel,
                               const std::optional<std::vector<std::string>>& stats) {
  data = std::make_shared<std::map<std::string, std::shared_ptr<Column>>>();
  // A zero or negative maxLevel gives empty columns. With 20 the column covers levels 0 to 19, and
  // level 20 reads as 0 until it is set.
  const size_t length = maxLevel > 0 ? static_cast<size_t>(maxLevel) : 0;
  for (const auto& name : stats ? *stats : defaultStats())
    (*data)[name] = std::make_shared<Column>(length, 0.0);
}

const std::vector<std::string>& CharacterTable::defaultStats() {
  static const std::vector<std::string> names = {
      "hp",        "psi",          "attack",       "defense_abs",        "dodge",
      "regen_abs", "attack_speed", "boost_attack", "boost_attack_speed", "boost_range",
      "boost_cost"};
  return names;
}

// Columns are emptied first, because callers of column may still share them. Afterwards getStat
// and setStat raise the error for every name.
void CharacterTable::destroy() {
  if (!data) return;
  for (auto& [name, column] : *data)
    if (column) column->clear();
  data->clear();
  data = nullptr;
}

std::vector<std::string> CharacterTable::getList() const {
  std::vector<std::string> names;
  if (!data) return names;
  names.reserve(data->size());
  for (const auto& [name, column] : *data) names.push_back(name);
  return names;
}

CharacterTable::Column& CharacterTable::require(const std::string& stat) const {
  if (data) {
    auto it = data->find(stat);
    if (it != data->end() && it->second) return *it->second;
  }
  throw Error("undefined stat (" + stat + ")");
}

std::shared_ptr<CharacterTable::Column> CharacterTable::column(const std::string& stat) const {
  if (!data) return nullptr;
  auto it = data->find(stat);
  return it == data->end() ? nullptr : it->second;
}

void CharacterTable::setStat(const std::string& stat, int32_t level, double value) {
  Column& list = require(stat);
  // The name is checked before the level, so an unknown stat raises even for a negative level.
  if (level < 0) return;
  const size_t at = static_cast<size_t>(level);
  // Fills the gap with zeros: setting level 5 in a column of 3 makes it 6 long, with levels 3 and
  // 4 at 0.
  if (at >= list.size()) list.resize(at + 1, 0.0);
  list[at] = value;
}

double CharacterTable::getStat(const std::string& stat, int32_t level) const {
  const Column& list = require(stat);
  if (level < 0 || static_cast<size_t>(level) >= list.size()) return 0;
  return list[static_cast<size_t>(level)];
}

}  // namespace com::corvanta::vexil
