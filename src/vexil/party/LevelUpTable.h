#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "kite/util/IKtDestroyable.h"
#include "vellum/core/Object.h"
#include "vexil/spells/Formula.h"

namespace lexicon {
class TSV;
}

namespace com::corvanta::vexil {

class CharacterTable;
class DefenderStats;

// The game's progression numbers: experience per level, recruit prices and, per character
// class, stats by level with boost factors and prices by boost level; and the three caps.
// Read once from the defender data and the tables under "assets/tables/", then only queried.
class LevelUpTable : public vellum::core::Object, public kite::util::IKtDestroyable {
 public:
  using Column = std::vector<int32_t>;
  using CharIndex = std::map<std::string, std::shared_ptr<CharacterTable>>;
  using DataIndex = std::map<std::string, std::shared_ptr<Column>>;

  // What a table file controls: its size, the cells of one line and the highest row index.
  static constexpr size_t MAX_FILE_BYTES = size_t{1} << 20;
  static constexpr size_t MAX_CELLS = 256;
  static constexpr int32_t MAX_ROW_INDEX = Formula::MAX_LEVEL;
  // The most class tables the defender data may list.
  static constexpr size_t MAX_CLASSES = 256;
  // The most stat cells (columns times levels) all class tables together may hold.
  static constexpr size_t MAX_HELD_CELLS = size_t{1} << 22;

  static constexpr const char* DEFENDER_FILE = "assets/xml/defender.xml";
  static constexpr const char* TABLE_FOLDER = "assets/tables/";

  // The caps at 60, 5 and 30, then the whole load (`load`). A failed load raises the
  // system's error and leaves the table empty.
  void init();
  virtual ~LevelUpTable();
  // MAX_BOOST of the hub's table; without a hub or table the cap's default, 5.
  static int32_t hubMaxBoost();

  int32_t MAX_LEVEL = 60;
  int32_t MAX_BOOST = 5;
  int32_t MAX_RECRUITS = 30;
  std::shared_ptr<CharIndex> char_index;
  std::shared_ptr<DataIndex> data_index;
  std::shared_ptr<std::vector<std::string>> file_list;

  void destroy() override;
  // Entry `level` of its column; 0 outside it (or without the column).
  virtual int32_t getTotalExpForLevel(int32_t level);
  virtual int32_t getRecruitCost(int32_t index);
  virtual int32_t getExpForLevel(int32_t level);
  virtual int32_t getExpForNextLevel(int32_t level);
  // A new stat block of the class at that level; none without a class table.
  virtual vellum::core::Ref<DefenderStats> getStats(const std::string& id, int32_t level);
  // The "boost_" columns at that boost level, keyed without "boost_"; empty without a table.
  virtual std::map<std::string, double> getBoostStats(const std::string& id, int32_t boostLevel);
  // Summon price plus the prices of boost levels 2 to min(boostLevel, MAX_BOOST + 1),
  // rounded half up, times the multiplier.
  virtual double getSellGain(const std::string& id, int32_t boostLevel, double multiplier = 1);
  // -1 without a class table.
  virtual double getBoostCost(const std::string& id, int32_t boostLevel);
  // Reads the caps and every table.
  virtual void load();
  virtual void parseDataTSV(const std::string& name, const lexicon::TSV& table);
  virtual void parseCharTSV(const std::string& name, const lexicon::TSV& table);
  virtual std::shared_ptr<CharacterTable> getCharTable(const std::string& id);
  virtual std::shared_ptr<Column> getDataTable(const std::string& name);

 private:
  // The row index of each data row (grid row 1 on), by the level column or the row number;
  // an index past the table's highest level (`rowCap`) is an error naming the line.
  std::vector<int32_t> rowIndexes(const std::string& name, const lexicon::TSV& table) const;
  // Rows a table may index: up to the level cap, or the recruit or boost cap when larger.
  int32_t rowCap() const;
  std::shared_ptr<CharacterTable> lowerTable(const std::string& id);

  size_t _heldCells = 0;
};

}  // namespace com::corvanta::vexil
