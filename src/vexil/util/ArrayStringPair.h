#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace com::corvanta::vexil {

// An ordered list of text pairs in one growable array of texts: pair i is elements 2i (a) and
// 2i + 1 (b). A small ordered dictionary for skills, spell actions and the data loader. The
// value shares its array like a reference: copies see the same elements.
//
// Bad indices never raise: reads give an absent text, writes are dropped.
class ArrayStringPair {
 public:
  using Text = std::optional<std::string>;
  using Elements = std::vector<Text>;

  static ArrayStringPair _new();
  // Empties the shared array, so every copy sees it empty.
  static void clear(const ArrayStringPair& pairs);
  static int32_t pairLength(const ArrayStringPair& pairs);
  static void push(const ArrayStringPair& pairs, const Text& a, const Text& b);
  static Text a(const ArrayStringPair& pairs, int32_t index);
  static Text b(const ArrayStringPair& pairs, int32_t index);
  // Replaces text `which` (clamped to 0 or 1) of an existing pair; never appends.
  static void set(const ArrayStringPair& pairs, int32_t index, int32_t which, const Text& text);
  static void setA(const ArrayStringPair& pairs, int32_t index, const Text& text);
  static void setB(const ArrayStringPair& pairs, int32_t index, const Text& text);

  // Null only for a default-constructed value, which the operations refuse.
  std::shared_ptr<Elements> elements;

 private:
  static Elements& of(const ArrayStringPair& pairs);
  static Text at(const ArrayStringPair& pairs, int64_t position);
};

}  // namespace com::corvanta::vexil
