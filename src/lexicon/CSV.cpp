/*
 * Cuts a delimited text into lines and the lines into cells, and stores the cells as strings.
 * parse checks the size, getRows cuts the lines, and processRows takes each line in order through
 * checkLine, getCells and processCells. The split pattern is built at the first line and kept in
 * _rgx for the others. Errors in a line go through fail, which relies on the line index the caller
 * passes or has stored in _line.
 */
#include "lexicon/CSV.h"

#include "kite/addons/ui/U.h"
#include "vellum/core/Error.h"

namespace lexicon {

using vellum::core::Error;

namespace {

// Bytes in the UTF-8 sequence led by `c`; a stray byte counts as one character.
size_t sequenceLength(unsigned char c) {
  if (c >= 0xF0 && c < 0xF8) return 4;
  // Bytes of 0xF8 and above fail the test before and land here as single characters: 0xE2 gives 3,
  // 0xFF gives 1.
  if (c >= 0xE0) return c < 0xF0 ? 3 : 1;
  if (c >= 0xC0) return 2;
  return 1;
}

bool continuation(unsigned char c) {
  return (c & 0xC0) == 0x80;
}

// The length of the first character of `text` (not empty).
size_t firstLength(std::string_view text) {
  const size_t n = sequenceLength(static_cast<unsigned char>(text[0]));
  // A sequence cut off by the end of the text counts as one byte, which also keeps the loop inside
  // the text.
  if (n > text.size()) return 1;
  for (size_t i = 1; i < n; ++i)
    if (!continuation(static_cast<unsigned char>(text[i]))) return 1;
  return n;
}

// Where the last character of `text` (not empty) begins.
size_t lastStart(std::string_view text) {
  const size_t end = text.size();
  // Steps back over continuation bytes to a lead byte. For the bytes 61 C3 A9, back 1 is a
  // continuation and back 2 finds C3, whose length of 2 matches, so the start is 1. On a mismatch
  // the last byte stands alone.
  for (size_t back = 1; back <= 4 && back <= end; ++back) {
    const unsigned char c = static_cast<unsigned char>(text[end - back]);
    if (continuation(c)) continue;
    return firstLength(text.substr(end - back)) == back ? end - back : end - 1;
  }
  return end - 1;
}

}  // namespace

std::string CSV::unquote(std::string_view cell) {
  if (cell.empty()) return std::string();
  const size_t begin = firstLength(cell);
  const size_t end = lastStart(cell);
  // Fewer than three characters leave nothing between the two that go.
  if (begin >= end) return std::string();
  return std::string(cell.substr(begin, end - begin));
}

CSV::CSV(const std::string& text, const std::string& delimeter, bool quoted,
         const std::string& source)
    : _delimeter(delimeter), _quoted(quoted), _source(source) {
  // Virtual calls made from this constructor run CSV's own versions, whatever the final class is.
  parse(text);
}

CSV::CSV(Deferred, const std::string& delimeter, bool quoted, const std::string& source)
    : _delimeter(delimeter), _quoted(quoted), _source(source) {}

void CSV::parse(const std::string& text) {
  if (text.size() > kite::addons::ui::U::MAX_TEXT_BYTES)
    throw Error((_source.empty() ? std::string("table") : _source) + ": text of " +
                std::to_string(text.size()) + " bytes is over the limit");
  // An empty text leaves fields and grid null.
  if (text.empty()) return;
  auto rows = getRows(text);
  processRows(rows);
}

void CSV::fail(size_t line, const std::string& what) const {
  throw Error((_source.empty() ? std::string("table") : _source) + " line " +
              std::to_string(line + 1) + ": " + what);
}

void CSV::checkLine(const std::string& line, size_t index) const {
  if (line.size() > MAX_LINE_BYTES)
    fail(index, "line of " + std::to_string(line.size()) + " bytes is over the limit of " +
                    std::to_string(MAX_LINE_BYTES));
}

std::vector<std::string> CSV::getRows(const std::string& text) {
  // One CRLF anywhere makes CRLF the separator for the whole text; a lone line feed then stays
  // inside its row.
  const std::string end = text.find("\r\n") != std::string::npos ? "\r\n" : "\n";
  std::vector<std::string> rows;
  size_t start = 0;
  for (;;) {
    size_t at = text.find(end, start);
    if (at == std::string::npos) {
      // The rest after the last separator is a row even when empty: "a\nb\n" gives "a", "b" and
      // "".
      rows.push_back(text.substr(start));
      break;
    }
    rows.push_back(text.substr(start, at - start));
    start = at + end.size();
  }
  return rows;
}

std::vector<std::string> CSV::getCells(const std::string& line) {
  std::string text = line;
  if (!_rgx) {
    // Reached only while _rgx is unset, so it trims the first line: "a,b," yields two field names,
    // not three.
    if (!text.empty() && _delimeter.size() == 1 && text.back() == _delimeter[0]) text.pop_back();
    // A delimiter splits where an even number of quotes follows. In a,"b,c",d the commas are
    // followed by 2, 1 and 0 quotes, so the middle one stays in its cell.
    std::string pattern =
        _delimeter == "," ? std::string(",(?=(?:[^\\x22]*\\x22[^\\x22]*\\x22)*(?![^\\x22]*\\x22))")
                          : _delimeter + "(?=(?:[^\"]*\"[^\"]*\")*(?![^\"]*\"))";
    try {
      _rgx.emplace(pattern, "gm");
    } catch (const Error& e) {
      fail(_line, "delimiter \"" + _delimeter + "\" is no valid pattern: " + e.message());
    }
  }
  try {
    return _rgx->split(text);
  } catch (const Error& e) {
    fail(_line, "cannot split the line: " + e.message());
  }
}

void CSV::processCells(std::vector<std::string>& cells, int32_t line) {
  if (!grid) {
    grid = std::make_shared<std::vector<RowRef>>();
    fields = std::make_shared<Row>();
  }
  auto row = std::make_shared<Row>();
  for (const auto& cell : cells) {
    std::string value = cell;
    if (_quoted) value = unquote(cell);
    if (line == 0)
      fields->push_back(std::move(value));
    else
      row->push_back(std::move(value));
  }
  grid->push_back(row);
  cells.clear();
}

void CSV::processRows(std::vector<std::string>& rows) {
  for (size_t i = 0; i < rows.size(); ++i) {
    _line = i;
    checkLine(rows[i], i);
    auto cells = getCells(rows[i]);
    processCells(cells, static_cast<int32_t>(i));
  }
}

void CSV::clearArray(std::vector<RowRef>* list) {
  if (!list) return;
  while (!list->empty()) {
    destroyThing(list->back());
    list->pop_back();
  }
}

void CSV::clearArray(Row* list) {
  if (list) list->clear();
}

void CSV::destroyThing(const RowRef& thing) {
  if (thing) clearArray(thing.get());
}

void CSV::destroy() {
  // The lists are emptied before they are released, so other holders of them see them empty as
  // well.
  clearArray(grid.get());
  clearArray(fields.get());
  grid = nullptr;
  fields = nullptr;
}

}  // namespace lexicon
