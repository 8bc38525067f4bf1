#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace com::corvanta::vexil {

// The stat columns of one character class: per stat name, a list of floats indexed by
// character level (or boost level for the boost columns). The names are fixed when the
// table is made and compared exactly.
class CharacterTable {
 public:
  using Column = std::vector<double>;

  // Every name gets `maxLevel` zeros; without names, the eleven default stats.
  explicit CharacterTable(int32_t maxLevel,
                          const std::optional<std::vector<std::string>>& stats = std::nullopt);
  virtual ~CharacterTable() = default;
  CharacterTable(const CharacterTable&) = delete;
  CharacterTable& operator=(const CharacterTable&) = delete;

  static const std::vector<std::string>& defaultStats();

  std::shared_ptr<std::map<std::string, std::shared_ptr<Column>>> data;

  virtual void destroy();
  // The stat names; callers must not rely on their order.
  virtual std::vector<std::string> getList() const;
  // Grows the column for a level past its end; a negative level changes nothing. A name
  // the table was not made with raises "undefined stat (name)".
  virtual void setStat(const std::string& stat, int32_t level, double value);
  // 0 outside the column.
  virtual double getStat(const std::string& stat, int32_t level) const;
  // The column, or null for a name the table does not hold.
  std::shared_ptr<Column> column(const std::string& stat) const;

 private:
  Column& require(const std::string& stat) const;
};

}  // namespace com::corvanta::vexil
