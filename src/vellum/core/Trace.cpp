#include "vellum/core/Trace.h"

#include <cstdio>

namespace vellum::core {

namespace {
Trace::Function& current() {
  static Trace::Function fn(&Trace::standard);
  return fn;
}
}  // namespace

void Trace::trace(const Dynamic& value, const PosInfos* pos) {
  // A copy, so a function that replaces itself while running stays alive.
  Function fn = current();
  fn(value, pos);
}

Trace::Function Trace::get() {
  return current();
}

void Trace::set(Function fn) {
  current() = fn ? std::move(fn) : Function(&Trace::standard);
}

void Trace::standard(const Dynamic& value, const PosInfos* pos) {
  std::string text = value.toString();
  if (pos)
    for (const auto& p : pos->customParams) text += "," + p.toString();
  text += '\n';
  // What is traced are warnings and errors; standard output stays the program's own.
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fflush(stderr);
}

}  // namespace vellum::core
