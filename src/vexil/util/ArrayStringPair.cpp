/*
 * Keeps pairs of texts flattened in one shared vector and turns a pair's index into a position by
 * doubling it. Operations reach the vector through `of`, which throws for a value that has none,
 * so a missing array is an error while a bad index is not. Reads go through `at` and replacements
 * through `set`, and both check the position against the vector's size.
 */
#include "vexil/util/ArrayStringPair.h"

#include "vellum/core/Error.h"

namespace com::corvanta::vexil {

ArrayStringPair ArrayStringPair::_new() {
  ArrayStringPair p;
  p.elements = std::make_shared<Elements>();
  return p;
}

ArrayStringPair::Elements& ArrayStringPair::of(const ArrayStringPair& pairs) {
  if (!pairs.elements) throw vellum::core::Error("ArrayStringPair: a value without its array");
  return *pairs.elements;
}

void ArrayStringPair::clear(const ArrayStringPair& pairs) {
  auto& e = of(pairs);
  while (!e.empty()) e.pop_back();
}

int32_t ArrayStringPair::pairLength(const ArrayStringPair& pairs) {
  return static_cast<int32_t>(of(pairs).size() / 2);
}

void ArrayStringPair::push(const ArrayStringPair& pairs, const Text& a, const Text& b) {
  auto& e = of(pairs);
  e.push_back(a);
  e.push_back(b);
}

ArrayStringPair::Text ArrayStringPair::at(const ArrayStringPair& pairs, int64_t position) {
  auto& e = of(pairs);
  if (position < 0 || position >= static_cast<int64_t>(e.size())) return std::nullopt;
  return e[static_cast<size_t>(position)];
}

ArrayStringPair::Text ArrayStringPair::a(const ArrayStringPair& pairs, int32_t index) {
  // The index is widened before it is doubled, so a large one cannot overflow 32 bits; index 3
  // reads position 6 here and 7 in `b`.
  return at(pairs, int64_t(index) * 2);
}

ArrayStringPair::Text ArrayStringPair::b(const ArrayStringPair& pairs, int32_t index) {
  return at(pairs, int64_t(index) * 2 + 1);
}

void ArrayStringPair::set(const ArrayStringPair& pairs, int32_t index, int32_t which,
                          const Text& text) {
  auto& e = of(pairs);
  // Index 2 with `which` 5 is clamped to position 5; index -1 with `which` 1 gives -1 and is still
  // refused.
  int64_t position = int64_t(index) * 2 + (which < 0 ? 0 : which > 1 ? 1 : which);
  if (position < 0 || position >= static_cast<int64_t>(e.size())) return;
  e[static_cast<size_t>(position)] = text;
}

void ArrayStringPair::setA(const ArrayStringPair& pairs, int32_t index, const Text& text) {
  set(pairs, index, 0, text);
}

void ArrayStringPair::setB(const ArrayStringPair& pairs, int32_t index, const Text& text) {
  set(pairs, index, 1, text);
}

}  // namespace com::corvanta::vexil
