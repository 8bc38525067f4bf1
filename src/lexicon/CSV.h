#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vellum/core/RegExp.h"

namespace lexicon {

// A delimiter-separated table read whole at construction: the first line's cells become
// `fields`, every line (the first too, left empty) a row of `grid`. Cells may be wrapped in
// double quotes; a delimiter splits only outside them. The split pattern is the delimiter
// read as a regular expression followed by an even-quotes look-ahead.
//
// Locale files are outside input: a text over the data cap, a line over MAX_LINE_BYTES, a
// delimiter that is no valid pattern or a split the pattern engine gives up on raise the
// system's error naming `source` and the line.
class CSV {
 public:
  using Row = std::vector<std::string>;
  using RowRef = std::shared_ptr<Row>;

  // Lines longer than this are refused: the quote look-ahead rescans the rest of the line at
  // every delimiter, so a long line costs its length squared.
  static constexpr size_t MAX_LINE_BYTES = 16 * 1024;

  CSV(const std::string& text, const std::string& delimeter = ",", bool quoted = true,
      const std::string& source = std::string());
  virtual ~CSV() = default;
  CSV(const CSV&) = delete;
  CSV& operator=(const CSV&) = delete;

  // Absent (null) until the first line was stored, and again after destroy.
  std::shared_ptr<Row> fields;
  std::shared_ptr<std::vector<RowRef>> grid;

  virtual void destroy();
  virtual void clearArray(std::vector<RowRef>* list);
  virtual void clearArray(Row* list);
  virtual void destroyThing(const RowRef& thing);
  virtual std::vector<std::string> getCells(const std::string& line);
  virtual std::vector<std::string> getRows(const std::string& text);
  virtual void processCells(std::vector<std::string>& cells, int32_t line = 0);
  virtual void processRows(std::vector<std::string>& rows);
  // A quoted cell without its first and last characters (UTF-8 characters, not bytes; a
  // byte that begins no valid character counts as one); empty below three characters.
  static std::string unquote(std::string_view cell);

 protected:
  // For subclasses, which parse from their own constructor so their overrides are in force.
  struct Deferred {};
  CSV(Deferred, const std::string& delimeter, bool quoted, const std::string& source);
  void parse(const std::string& text);
  // The error for line `line` (counted from 0) of the source.
  [[noreturn]] void fail(size_t line, const std::string& what) const;
  void checkLine(const std::string& line, size_t index) const;

  std::optional<vellum::core::RegExp> _rgx;
  std::string _delimeter = ",";
  bool _quoted = true;
  std::string _source;
  // The line being split, for error messages.
  size_t _line = 0;
};

}  // namespace lexicon
