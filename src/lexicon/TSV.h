#pragma once

#include "lexicon/CSV.h"

namespace lexicon {

// A tab-separated table: no quoting, no pattern; trailing tabs of a line are dropped.
class TSV : public CSV {
 public:
  explicit TSV(const std::string& text, const std::string& source = std::string());
  // The table of a text that may be absent: an absent text reads as one empty line, so
  // `fields` holds one empty cell.
  static std::unique_ptr<TSV> ofOptional(const std::optional<std::string>& text,
                                         const std::string& source = std::string());

  std::vector<std::string> getCells(const std::string& line) override;
  void processRows(std::vector<std::string>& rows) override;
};

}  // namespace lexicon
