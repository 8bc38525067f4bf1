/*
 * Reads tab-separated lines by overriding two steps of CSV: splitting a line into cells, and
 * walking the rows to hand each one's cells to processCells.
 */
#include "lexicon/TSV.h"

namespace lexicon {

TSV::TSV(const std::string& text, const std::string& source)
    : CSV(Deferred{}, "\t", false, source) {
  // Parsing waits for this body because virtual calls made while the base is being constructed
  // would not reach the overrides here.
  parse(text);
}

std::unique_ptr<TSV> TSV::ofOptional(const std::optional<std::string>& text,
                                     const std::string& source) {
  // An absent text is not the empty text: it stands for one empty line.
  auto table = std::make_unique<TSV>(text ? *text : std::string(), source);
  if (!text) {
    std::vector<std::string> rows{std::string()};
    table->processRows(rows);
  }
  return table;
}

std::vector<std::string> TSV::getCells(const std::string& line) {
  std::vector<std::string> cells;
  size_t start = 0;
  for (;;) {
    size_t at = line.find('\t', start);
    if (at == std::string::npos) {
      cells.push_back(line.substr(start));
      return cells;
    }
    cells.push_back(line.substr(start, at - start));
    start = at + 1;
  }
}

void TSV::processRows(std::vector<std::string>& rows) {
  for (size_t i = 0; i < rows.size(); ++i) {
    _line = i;
    checkLine(rows[i], i);
    // Works on a copy, so the row keeps its tabs: "a\tb\t\t" gives two cells, a line of tabs alone
    // one empty cell.
    std::string line = rows[i];
    while (!line.empty() && line.back() == '\t') line.pop_back();
    auto cells = getCells(line);
    processCells(cells, static_cast<int32_t>(i));
  }
}

}  // namespace lexicon
