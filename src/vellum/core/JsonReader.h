#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "vellum/core/Dynamic.h"

namespace vellum::core {

// Reads JSON text from outside into a document that keeps the members of each object in the
// order of the text. nlohmann's own ordered parse finds every key by a linear search, so a
// file with many members would take quadratic time; this reader takes time linear in the
// text. A key given twice keeps its first place and its last value. Text that is not JSON
// raises Error("not JSON: ..."), text that nests arrays and objects deeper than `maxDepth`
// Error("nested deeper than N levels").
class JsonReader {
 public:
  JsonReader() = delete;

  static nlohmann::ordered_json parse(const std::string& text, int maxDepth);
  // The same straight into a Dynamic (maps keep the text's order), with no document beside it:
  // reading takes little more than the text and the value.
  static Dynamic parseDynamic(const std::string& text, int maxDepth);

  // The system's one JSON → Dynamic rule: an integer that fits in 32 bits is an int, any other
  // number (a larger integer, a fraction, an exponent) a float; objects become maps in the
  // document's member order. A document from `parse` is bounded in depth, and so is this.
  static Dynamic toDynamic(const nlohmann::ordered_json& json);
};

}  // namespace vellum::core
