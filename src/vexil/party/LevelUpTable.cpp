/*
 * Loads the progression tables into two maps, one of whole-number columns by field name and one of
 * stat tables by class id, and answers lookups from them. init sets the default caps and calls
 * load, which reads the caps first because they size the columns and bound the row numbers the
 * tables may use. Each table is then checked by rowIndexes before its cells are stored. Lookups
 * outside a whole-number column give 0, while a class without a table is reported by null, an
 * empty map or -1, depending on the method.
 */
#include "vexil/party/LevelUpTable.h"

#include <algorithm>

#include "kite/addons/ui/U.h"
#include "lexicon/TSV.h"
#include "loom/AssetLibrary.h"
#include "vellum/Assets.h"
#include "vellum/core/Error.h"
#include "vellum/core/Num.h"
#include "vellum/core/Quote.h"
#include "vexil/data/CharacterTable.h"
#include "vexil/data/OmniData.h"
#include "vexil/party/CharacterClass.h"
#include "vexil/party/PartyData.h"
#include "vexil/spells/DefenderStats.h"
#include "vexil/util/Conventions.h"

namespace com::corvanta::vexil {

using kite::addons::ui::U;
using vellum::core::Error;
using vellum::core::make;
using vellum::core::Ref;
using vellum::xml::XmlElement;

namespace {

std::string tableFile(const std::string& name) {
  return std::string(LevelUpTable::TABLE_FOLDER) + name + ".tsv";
}

// The index is 64 bits wide so that getExpForNextLevel can add 1 to the largest 32-bit level
// without overflow. A missing column, a negative index and one past the end give 0 alike.
int32_t entry(const std::shared_ptr<LevelUpTable::Column>& list, int64_t index) {
  if (!list || index < 0 || index >= static_cast<int64_t>(list->size())) return 0;
  return (*list)[static_cast<size_t>(index)];
}

// Short rows are allowed: a column past the row's end reads as an empty cell. The empty string is
// static because the result is a reference and must outlive the call.
const std::string& cell(const lexicon::TSV::Row& row, size_t column) {
  static const std::string none;
  return column < row.size() ? row[column] : none;
}

// The first header cell equal to "level", or none.
std::optional<size_t> levelColumn(const lexicon::TSV& table) {
  if (!table.fields) return std::nullopt;
  for (size_t i = 0; i < table.fields->size(); ++i)
    if ((*table.fields)[i] == "level") return i;
  return std::nullopt;
}

// A whole number from the start of the cell (0 when there is none); one past 32 bits is
// refused, naming the file and line (`where` ends in ": ").
int32_t wholeCell(const std::string& text, const std::string& where) {
  bool past = false;
  const int32_t value = U::toInt(text, nullptr, &past);
  if (past)
    throw Error(where + "\"" + vellum::core::Quote::bytes(text) +
                "\" is past what a 32-bit whole number holds");
  return value;
}

// A decimal float from the start of the cell; 0 when there is none.
double cellFloat(const std::string& text) {
  double v = vellum::core::Num::parseFloat(text);
  // NaN is the one value unequal to itself, so this turns a cell without a number into 0.
  return v != v ? 0.0 : v;
}

}  // namespace

// The caps are set before load because the data may leave out any of them. When load throws,
// destroy drops the half-filled maps, so no lookup answers from part of the tables; the caps keep
// whatever had been read by then.
void LevelUpTable::init() {
  MAX_LEVEL = 60;
  MAX_BOOST = 5;
  MAX_RECRUITS = 30;
  try {
    load();
  } catch (...) {
    destroy();
    throw;
  }
}

LevelUpTable::~LevelUpTable() = default;

int32_t LevelUpTable::hubMaxBoost() {
  if (OmniData::OMNI && OmniData::OMNI->level_up_table)
    return OmniData::OMNI->level_up_table->MAX_BOOST;
  return 5;
}

void LevelUpTable::load() {
  // The maps and the cell count start afresh, so a second load does not mix with the first or
  // count its cells again. The file name below serves only the error messages.
  char_index = std::make_shared<CharIndex>();
  data_index = std::make_shared<DataIndex>();
  _heldCells = 0;
  const std::string defender = DEFENDER_FILE;
  XmlElement root = U::xml("defender");
  if (!root) throw Error(defender + ": the defender data is missing");
  // The default is each cap's constructor value, so an element without a value keeps it.
  if (root.hasElement("level_cap")) MAX_LEVEL = U::xml_i(root.element("level_cap"), "value", 60);
  if (root.hasElement("boost_cap")) MAX_BOOST = U::xml_i(root.element("boost_cap"), "value", 5);
  if (root.hasElement("recruit_cap"))
    MAX_RECRUITS = U::xml_i(root.element("recruit_cap"), "value", 30);
  // The two caps are column lengths: bounded like the row indexes.
  for (auto [cap, label] :
       {std::pair{MAX_LEVEL, "level_cap"}, std::pair{MAX_RECRUITS, "recruit_cap"}})
    if (cap > MAX_ROW_INDEX)
      throw Error(defender + ": " + label + " " + std::to_string(cap) + " is over the limit of " +
                  std::to_string(MAX_ROW_INDEX));
  if (!root.hasElement("class_data"))
    throw Error(defender + ": " + root.label() + " is missing element class_data");
  // The list is a stack: the class ids go on top of these two names and are taken off from the
  // back.
  file_list =
      std::make_shared<std::vector<std::string>>(std::vector<std::string>{"exp", "recruit"});
  const std::vector<XmlElement> entries = root.element("class_data").elements("class_entry");
  if (entries.size() > MAX_CLASSES)
    throw Error(defender + ": " + std::to_string(entries.size()) +
                " class entries is over the limit of " + std::to_string(MAX_CLASSES));
  for (const XmlElement& entry : entries) {
    std::string id = U::xml_str(entry, "id", true);
    try {
      // The id becomes part of a file name in tableFile, so it is checked before it is queued. The
      // error is thrown again with the entry's name, since the check itself does not know which
      // file the id came from.
      loom::AssetLibrary::checkId(id);
    } catch (const Error& e) {
      throw Error(defender + ": class_entry \"" + vellum::core::Quote::bytes(id) +
                  "\" names no table: " + e.message());
    }
    file_list->push_back(id);
  }
  // From the last listed: the class tables, then "recruit", then "exp".
  while (!file_list->empty()) {
    const std::string name = file_list->back();
    file_list->pop_back();
    const std::string file = tableFile(name);
    std::optional<std::string> text = vellum::Assets::exists(file, "TEXT")
                                          ? vellum::Assets::getText(file, MAX_FILE_BYTES)
                                          : std::nullopt;
    // The two level tables are required: without them every field name would be wrong.
    if (!text && (name == "exp" || name == "recruit")) throw Error(file + ": the table is missing");
    // A file that exists but holds nothing is an error for any table, whereas a missing file is
    // accepted for a class. Such a class still gets an entry in char_index, so getStats returns a
    // stat block for it and not null.
    if (text && text->empty()) throw Error(file + ": the table is empty");
    // A missing file reads as a header of one empty cell and no rows.
    auto table = lexicon::TSV::ofOptional(text, file);
    if (table->fields && table->fields->size() > MAX_CELLS)
      throw Error(file + " line 1: " + std::to_string(table->fields->size()) +
                  " cells is over the limit of " + std::to_string(MAX_CELLS));
    if (name == "exp" || name == "recruit")
      parseDataTSV(name, *table);
    else
      parseCharTSV(name, *table);
  }
}

// Entry i of the result belongs to grid row i + 1, and both parsers rely on that. A row is
// therefore never left out: negative indexes stay in the list, and a null row reads as an empty
// level cell, which gives 0. The whole table is checked here before a parser stores any of it.
std::vector<int32_t> LevelUpTable::rowIndexes(const std::string& name,
                                              const lexicon::TSV& table) const {
  std::vector<int32_t> out;
  if (!table.grid) return out;
  const std::optional<size_t> level = levelColumn(table);
  const std::string file = tableFile(name);
  for (size_t r = 1; r < table.grid->size(); ++r) {
    const auto& row = (*table.grid)[r];
    const std::string line = " line " + std::to_string(r + 1) + ": ";
    if (row && row->size() > MAX_CELLS)
      throw Error(file + line + std::to_string(row->size()) + " cells is over the limit of " +
                  std::to_string(MAX_CELLS));
    // With a "level" column the cell decides and rows may come in any order; without one the third
    // data row simply has index 3.
    const int32_t index =
        level ? wholeCell(row ? cell(*row, *level) : std::string(), file + line)
              : static_cast<int32_t>(std::min<size_t>(r, INT32_MAX));
    if (index > rowCap())
      throw Error(file + line + "row index " + std::to_string(index) + " is over the limit of " +
                  std::to_string(rowCap()) + " (the defender data's level_cap " +
                  std::to_string(MAX_LEVEL) + ", recruit_cap " + std::to_string(MAX_RECRUITS) +
                  " and boost_cap " + std::to_string(MAX_BOOST) + ")");
    out.push_back(index);
  }
  return out;
}

// One is added to the boost cap because getSellGain asks for prices up to boost level MAX_BOOST +
// 1. With the default caps this is the largest of 60, 30 and 6, so 60. The sum is made in 64 bits
// because load does not bound the boost cap, and the last step holds the result within
// MAX_ROW_INDEX.
int32_t LevelUpTable::rowCap() const {
  const int64_t cap = std::max({int64_t{MAX_LEVEL}, int64_t{MAX_RECRUITS}, int64_t{MAX_BOOST} + 1});
  return static_cast<int32_t>(std::min<int64_t>(cap, MAX_ROW_INDEX));
}

// Each header cell names one column, which is stored under that name; a field that is not listed
// here is an error, so a misspelt header cannot pass as a column of zeros. The length depends on
// what the column is indexed by, levels or recruits.
void LevelUpTable::parseDataTSV(const std::string& name, const lexicon::TSV& table) {
  const std::vector<int32_t> indexes = rowIndexes(name, table);
  if (!table.fields) return;
  const auto& fields = *table.fields;
  for (size_t c = 0; c < fields.size(); ++c) {
    const std::string& f = fields[c];
    int32_t length = 0;
    if (f == "level" || f == "exp_add" || f == "exp_total")
      length = MAX_LEVEL;
    else if (f == "recruit_add" || f == "recruit_total" || f == "recruit_round")
      length = MAX_RECRUITS;
    else
      throw Error(tableFile(name) + ": unrecognized field name (" + vellum::core::Quote::bytes(f) +
                  ")!");
    auto list = std::make_shared<Column>(length > 0 ? static_cast<size_t>(length) : 0, 0);
    for (size_t i = 0; i < indexes.size(); ++i) {
      const int32_t at = indexes[i];
      // A negative index has no place in the column, so its row is passed over. The skip comes
      // after the index is read, which keeps i in step with the grid row.
      if (at < 0) continue;
      const auto& row = (*table.grid)[i + 1];
      const int32_t value = wholeCell(row ? cell(*row, c) : std::string(),
                                      tableFile(name) + " line " + std::to_string(i + 2) + ": ");
      // The starting length leaves out the cap itself: 60 entries cover 0 to 59, and a row for
      // level 60 grows the column to 61. rowIndexes has already bounded the index, which limits
      // this growth. Two rows with the same index leave the later value.
      if (static_cast<size_t>(at) >= list->size()) list->resize(static_cast<size_t>(at) + 1, 0);
      (*list)[static_cast<size_t>(at)] = value;
    }
    (*data_index)[f] = list;
  }
}

// The cells are counted before the table is made, and _heldCells runs on over the class tables of
// one load, so many middling tables meet the limit just as one huge table does. With the default
// caps a table of 10 columns adds 10 * (60 + 1) = 610. The 0 in the maximum keeps a negative cap
// from turning into an enormous size.
void LevelUpTable::parseCharTSV(const std::string& name, const lexicon::TSV& table) {
  const std::vector<int32_t> indexes = rowIndexes(name, table);
  const std::vector<std::string> fields = table.fields ? *table.fields : std::vector<std::string>();
  // Every column is as long as the highest level at most: bounded before it is made.
  _heldCells += fields.size() * (static_cast<size_t>(std::max({rowCap(), MAX_LEVEL, 0})) + 1);
  if (_heldCells > MAX_HELD_CELLS)
    throw Error(tableFile(name) + ": the class tables would hold more than " +
                std::to_string(MAX_HELD_CELLS) + " stat cells");
  auto chars = std::make_shared<CharacterTable>(MAX_LEVEL, fields);
  for (size_t c = 0; c < fields.size(); ++c) {
    for (size_t i = 0; i < indexes.size(); ++i) {
      const auto& row = (*table.grid)[i + 1];
      chars->setStat(fields[c], indexes[i], cellFloat(row ? cell(*row, c) : std::string()));
    }
  }
  (*char_index)[name] = chars;
}

// Works on a half-loaded table too, because each pointer is tested first; init depends on this
// when load fails. Afterwards the pointers are null, and getCharTable and getDataTable answer null
// for them.
void LevelUpTable::destroy() {
  if (char_index) {
    for (auto& [key, table] : *char_index)
      if (table) table->destroy();
    char_index->clear();
  }
  if (data_index) {
    for (auto& [key, list] : *data_index)
      if (list) list->clear();
    data_index->clear();
  }
  char_index = nullptr;
  data_index = nullptr;
  if (file_list) file_list->clear();
  file_list = nullptr;
}

int32_t LevelUpTable::getTotalExpForLevel(int32_t level) {
  return entry(getDataTable("exp_total"), level);
}
int32_t LevelUpTable::getRecruitCost(int32_t index) {
  return entry(getDataTable("recruit_round"), index);
}
int32_t LevelUpTable::getExpForLevel(int32_t level) {
  return entry(getDataTable("exp_add"), level);
}
int32_t LevelUpTable::getExpForNextLevel(int32_t level) {
  return entry(getDataTable("exp_add"), static_cast<int64_t>(level) + 1);
}

// Class tables are stored under the id as the data lists it, and only the requested id is
// lower-cased. An id listed with capitals would therefore not be found from here.
std::shared_ptr<CharacterTable> LevelUpTable::lowerTable(const std::string& id) {
  return getCharTable(Conventions::lower(id));
}

// Starts from the table's own column names and fills the matching members; a column without a
// member here is ignored. "range" is added when the table lacks it, so that the class's range is
// always taken over, but "min_range" is set only when the table has such a column. The table is
// found by the lower-cased id, the class by the id as given.
Ref<DefenderStats> LevelUpTable::getStats(const std::string& id, int32_t level) {
  auto table = lowerTable(id);
  if (!table) return nullptr;
  auto stats = make<DefenderStats>();
  std::vector<std::string> names = table->getList();
  if (std::find(names.begin(), names.end(), "range") == names.end()) names.push_back("range");
  for (const std::string& n : names) {
    double* field = nullptr;
    if (n == "hp")
      field = &stats->hp;
    else if (n == "psi")
      field = &stats->psi;
    else if (n == "attack")
      field = &stats->attack;
    else if (n == "attack_speed")
      field = &stats->attack_speed;
    else if (n == "regen_abs")
      field = &stats->regen_abs;
    else if (n == "regen_mult")
      field = &stats->regen_mult;
    else if (n == "dodge")
      field = &stats->dodge;
    else if (n == "armor_abs")
      field = &stats->armor_abs;
    else if (n == "armor_mult")
      field = &stats->armor_mult;
    else if (n == "defense_abs")
      field = &stats->defense_abs;
    else if (n == "defense_mult")
      field = &stats->defense_mult;
    else if (n == "defense_cap")
      field = &stats->defense_cap;
    else if (n == "ko_time")
      field = &stats->ko_time;
    if (field) {
      *field = table->getStat(n, level);
    } else if (n == "range" || n == "min_range") {
      // The range always comes from the class, never from the table's column.
      if (auto cls = PartyData::getCharacterClass(id)) {
        if (n == "range")
          stats->range = cls->range_max;
        else
          stats->min_range = cls->range_min;
      }
    }
  }
  return stats;
}

std::map<std::string, double> LevelUpTable::getBoostStats(const std::string& id,
                                                          int32_t boostLevel) {
  std::map<std::string, double> out;
  auto table = lowerTable(id);
  if (!table) return out;
  for (const std::string& n : table->getList()) {
    // The marker may stand anywhere in the name and is removed each time it occurs: "boost_attack"
    // gives "attack". If two columns end up with the same key, the later one in the list stays.
    if (n.find("boost_") == std::string::npos) continue;
    std::string key = n;
    for (size_t at; (at = key.find("boost_")) != std::string::npos;) key.erase(at, 6);
    if (key == "unknown") continue;
    out[key] = table->getStat(n, boostLevel);
  }
  return out;
}

double LevelUpTable::getBoostCost(const std::string& id, int32_t boostLevel) {
  auto table = lowerTable(id);
  if (!table) return -1;
  return table->getStat("boost_cost", boostLevel);
}

double LevelUpTable::getSellGain(const std::string& id, int32_t boostLevel, double multiplier) {
  auto cls = PartyData::getCharacterClass(id);
  // An id without a class counts from nothing; the callers always pass a placed defender's.
  double total = cls ? cls->cost_summon : 0;
  // The loop asks for the price of level i + 1. Boost level 3 gives last = 2 and adds the prices
  // of levels 2 and 3; boost level 1 gives last = 0 and leaves the summon price alone. The
  // subtraction is made in 64 bits so that the lowest 32-bit level does not overflow.
  const int64_t last = std::min<int64_t>(static_cast<int64_t>(boostLevel) - 1, MAX_BOOST);
  for (int64_t i = 1; i <= last; ++i) total += getBoostCost(id, static_cast<int32_t>(i + 1));
  // The sum is rounded before the multiplier is applied, so the result itself may have a fraction:
  // a sum of 10.5 rounds to 11 and at 0.5 gives 5.5.
  return multiplier * Conventions::roundInt(total);
}

std::shared_ptr<CharacterTable> LevelUpTable::getCharTable(const std::string& id) {
  if (!char_index) return nullptr;
  auto it = char_index->find(id);
  return it == char_index->end() ? nullptr : it->second;
}

std::shared_ptr<LevelUpTable::Column> LevelUpTable::getDataTable(const std::string& name) {
  if (!data_index) return nullptr;
  auto it = data_index->find(name);
  return it == data_index->end() ? nullptr : it->second;
}

}  // namespace com::corvanta::vexil
