#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The asset manifest's text: one array of records with the string fields "id", "path" and
// "type", in the object serialisation format of the engine's stores. Only the tokens such a
// manifest needs are read: "a" ... "h" (an array), "n" and "u<count>" (nulls), "o" ... "g" (a
// record of field names and values), "y<length>:<text>" (a string, its text URL-encoded and
// the length counting the encoded bytes) and "R<index>" (the string of that index again,
// strings numbered from 0 as they first appear). Anything else is an error.
//
// Reading is all or nothing: it returns every record or raises the system's error with the
// file's name and the byte offset of the fault. A null element, a record without an "id",
// "path" or "type" string, and a path that is absolute, has a ".." segment or a NUL character
// are faults too.
class AssetManifest {
 public:
  AssetManifest() = delete;

  struct Record {
    std::string id;
    std::string path;
    std::string type;
    bool operator==(const Record&) const = default;
  };

  // Bounds on what a manifest controls; a larger one is refused whole.
  static constexpr size_t MAX_BYTES = 16u * 1024u * 1024u;
  static constexpr size_t MAX_RECORDS = 100000;
  // A reference repeats a whole string in a few bytes, so the text the records hold is capped
  // at this multiple of the file's size (plus a small allowance); past it the file is refused.
  static constexpr size_t MAX_HELD_FACTOR = 8;
  static constexpr size_t MIN_HELD_BYTES = 64u * 1024u;

  static std::vector<Record> read(std::string_view text, const std::string& fileName);
  // The text `read` gives the records back from, with repeated strings as references.
  static std::string write(const std::vector<Record>& records);

  // Percent-encoding of every byte but letters, digits and - _ . ! ~ * ' ( ).
  static std::string urlEncode(std::string_view text);
};
