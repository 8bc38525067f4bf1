/*
 * Turns manifest text into records and back. Reader walks the text once, numbering each string as
 * it first appears so that later references can name it; Writer numbers strings in the same order,
 * which is what makes the two agree. While a record is read its fields are held as string indices,
 * and text is copied only once the record is complete, against one budget for the whole file. A
 * fault throws, so a caller never gets part of the records.
 */
#include "evig1/AssetManifest.h"

#include <cstdint>
#include <optional>
#include <unordered_map>

#include "loom/AssetLibrary.h"
#include "vellum/core/Error.h"

namespace {

using vellum::core::Error;

bool unreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
         std::string_view("-_.!~*'()").find(static_cast<char>(c)) != std::string_view::npos;
}

// Takes both letter cases, though urlEncode writes capitals only; -1 marks a character that is no
// hex digit.
int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

class Reader {
 public:
  // The budget grows with the file: 1,000 bytes of text allow 8 * 1,000 + 65,536 = 73,536 bytes in
  // records. The file name is held by reference, so it must outlive the reader.
  Reader(std::string_view text, const std::string& file)
      : _text(text),
        _file(file),
        _budget(AssetManifest::MAX_HELD_FACTOR * text.size() + AssetManifest::MIN_HELD_BYTES) {}

  std::vector<AssetManifest::Record> readAll() {
    if (_text.size() > AssetManifest::MAX_BYTES)
      fail(0, "the file is larger than " + std::to_string(AssetManifest::MAX_BYTES) + " bytes");
    expect('a', "an array (\"a\")");
    std::vector<AssetManifest::Record> records;
    for (;;) {
      const size_t at = _pos;
      char c = next("an element or the array's end (\"h\")");
      if (c == 'h') break;
      if (c == 'n') fail(at, "a null element");
      // A count of nulls: "u0" stands for none and is skipped, a higher count is refused.
      if (c == 'u') {
        if (number(at, SIZE_MAX) > 0) fail(at, "a null element");
        continue;
      }
      if (c != 'o') fail(at, std::string("\"") + c + "\" where a record (\"o\") belongs");
      if (records.size() == AssetManifest::MAX_RECORDS)
        fail(at, "more than " + std::to_string(AssetManifest::MAX_RECORDS) + " records");
      records.push_back(record(at));
    }
    while (_pos < _text.size()) {
      char c = _text[_pos];
      if (c != ' ' && c != '\n' && c != '\r' && c != '\t') fail(_pos, "text after the array's end");
      ++_pos;
    }
    return records;
  }

 private:
  [[noreturn]] void fail(size_t at, const std::string& what) const {
    throw Error(_file + ", byte " + std::to_string(at) + ": " + what);
  }

  char next(const char* wanted) {
    if (_pos >= _text.size()) fail(_pos, std::string("the text ends where ") + wanted + " belongs");
    return _text[_pos++];
  }

  void expect(char token, const char* wanted) {
    const size_t at = _pos;
    if (next(wanted) != token) fail(at, std::string(wanted) + " expected");
  }

  // A decimal count, at most `limit`.
  size_t number(size_t at, size_t limit) {
    size_t value = 0;
    size_t digits = 0;
    while (_pos < _text.size() && _text[_pos] >= '0' && _text[_pos] <= '9') {
      value = value * 10 + static_cast<size_t>(_text[_pos] - '0');
      ++_pos;
      // The tenth digit is refused whatever the limit, which keeps the value far from overflow;
      // leading zeros count as digits too.
      if (++digits > 9 || value > limit) fail(at, "a count larger than the text can hold");
    }
    if (digits == 0) fail(at, "a decimal count expected");
    return value;
  }

  // A string or null (none), as its index in `_strings`: a reference costs nothing until a
  // record keeps it.
  std::optional<size_t> value(const char* wanted) {
    const size_t at = _pos;
    char c = next(wanted);
    if (c == 'n') return std::nullopt;
    if (c == 'y') {
      size_t length = number(at, _text.size() - _pos);
      expect(':', "\":\" after a string's length");
      // The limit above was taken before the digits and the colon were consumed, so the length is
      // checked again: in "y5:abcd" 5 passes against the 6 bytes after "y" but not against the 4
      // after the colon.
      if (length > _text.size() - _pos) fail(at, "a string longer than the rest of the text");
      _strings.push_back(decode(at, _text.substr(_pos, length)));
      _pos += length;
      return _strings.size() - 1;
    }
    if (c == 'R') {
      size_t index = number(at, SIZE_MAX);
      if (index >= _strings.size())
        fail(at, "a reference to string " + std::to_string(index) + " of " +
                     std::to_string(_strings.size()));
      return index;
    }
    fail(at, std::string("\"") + c + "\" where " + wanted + " belongs");
  }

  // A copy of string `index` for a record, charged against what the records may hold.
  std::string keep(size_t at, size_t index) {
    const std::string& s = _strings[index];
    if (s.size() > _budget)
      fail(at, "the records would hold more than " +
                   std::to_string(AssetManifest::MAX_HELD_FACTOR) +
                   " times the file's size in text");
    // Each copy is charged, so many short references to one long string run the budget down.
    _budget -= s.size();
    return s;
  }

  std::string decode(size_t at, std::string_view encoded) const {
    std::string out;
    out.reserve(encoded.size());
    for (size_t i = 0; i < encoded.size(); ++i) {
      if (encoded[i] != '%') {
        out += encoded[i];
        continue;
      }
      // Both digits must lie inside the string. "%2F" gives 2 * 16 + 15 = 47, a slash; bytes other
      // than "%" are copied as they are, so "+" stays a plus.
      int hi = i + 2 < encoded.size() ? hexValue(encoded[i + 1]) : -1;
      int lo = hi >= 0 ? hexValue(encoded[i + 2]) : -1;
      if (lo < 0) fail(at, "a string with a bad \"%\" escape");
      out += static_cast<char>(hi * 16 + lo);
      i += 2;
    }
    return out;
  }

  // Reads names and values up to "g"; the opening "o" is already consumed. A repeated field keeps
  // its last value, a null one counts as missing, and unknown fields are ignored though their
  // strings still take a number.
  AssetManifest::Record record(size_t at) {
    std::optional<size_t> id, path, type;
    for (;;) {
      if (_pos < _text.size() && _text[_pos] == 'g') {
        ++_pos;
        break;
      }
      const size_t nameAt = _pos;
      auto name = value("a field name or the record's end (\"g\")");
      if (!name) fail(nameAt, "a field name that is null");
      auto fieldValue = value("a string or null");
      // The reference is taken after the value is read, since reading may grow _strings and move
      // its elements.
      const std::string& field = _strings[*name];
      if (field == "id")
        id = fieldValue;
      else if (field == "path")
        path = fieldValue;
      else if (field == "type")
        type = fieldValue;
    }
    if (!id) fail(at, "a record without an \"id\" string");
    const std::string& idText = _strings[*id];
    if (!path) fail(at, "the record of \"" + idText + "\" has no \"path\" string");
    if (!type) fail(at, "the record of \"" + idText + "\" has no \"type\" string");
    // The id is held to the same rule as the path. checkId's own error is raised again through
    // fail to gain the file name and offset.
    for (size_t index : {*id, *path}) {
      try {
        loom::AssetLibrary::checkId(_strings[index]);
      } catch (const Error& e) {
        fail(at, e.message());
      }
    }
    if (idText.empty()) fail(at, "a record with an empty id");
    AssetManifest::Record record;
    record.id = keep(at, *id);
    record.path = keep(at, *path);
    record.type = keep(at, *type);
    return record;
  }

  std::string_view _text;
  const std::string& _file;
  size_t _pos = 0;
  std::vector<std::string> _strings;
  // Bytes of text the records may still take.
  size_t _budget;
};

class Writer {
 public:
  void string(const std::string& s) {
    auto it = _index.find(s);
    if (it != _index.end()) {
      _out += 'R' + std::to_string(it->second);
      return;
    }
    // The number is the count of strings before this one, the same index Reader gives it. Field
    // names and values share the numbering.
    _index.emplace(s, _index.size());
    std::string encoded = AssetManifest::urlEncode(s);
    _out += 'y' + std::to_string(encoded.size()) + ':' + encoded;
  }
  std::string _out;

 private:
  std::unordered_map<std::string, size_t> _index;
};

}  // namespace

std::vector<AssetManifest::Record> AssetManifest::read(std::string_view text,
                                                       const std::string& fileName) {
  return Reader(text, fileName).readAll();
}

// One record with id and path "a.txt" and type "TEXT" gives
// "aoy2:idy5:a.txty4:pathR1y4:typey4:TEXTgh": the path refers back to string 1.
std::string AssetManifest::write(const std::vector<Record>& records) {
  Writer w;
  w._out = "a";
  for (const auto& r : records) {
    w._out += 'o';
    for (const auto& [name, value] : {std::pair<const char*, const std::string*>{"id", &r.id},
                                      {"path", &r.path},
                                      {"type", &r.type}}) {
      w.string(name);
      w.string(*value);
    }
    w._out += 'g';
  }
  w._out += 'h';
  return w._out;
}

std::string AssetManifest::urlEncode(std::string_view text) {
  static const char* HEX = "0123456789ABCDEF";
  std::string out;
  // Bytes are taken unsigned so that those above 127 still shift to a valid index into HEX.
  for (unsigned char c : text) {
    if (unreserved(c)) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += HEX[c >> 4];
      out += HEX[c & 15];
    }
  }
  return out;
}
