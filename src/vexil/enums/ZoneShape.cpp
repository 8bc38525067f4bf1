/*
 * Converts area shapes between text, integer code and the engine's shape kind. Free text goes
 * through _new first, which yields a canonical text; the other conversions search one shared table
 * by whichever column they are given. UNKNOWN has no row there, so it comes out of each failed
 * search as the fallback.
 */
#include "vexil/enums/ZoneShape.h"

#include <array>

#include "vexil/util/Conventions.h"

namespace com::corvanta::vexil::enums {

namespace {

using KtShapeType = ZoneShape::KtShapeType;

// Ties one canonical text to its code and engine kind.
struct Row {
  std::string_view shape;
  int32_t code;
  KtShapeType kind;
};
// Rows are found by searching, not by index, so their order is free, but each code must stay
// unique or fromInt would return the first match.
constexpr auto ROWS = std::to_array<Row>({{ZoneShape::CIRCLE, 0, KtShapeType::CIRCLE},
                                          {ZoneShape::DOUBLE_CIRCLE, 6, KtShapeType::DOUBLE_CIRCLE},
                                          {ZoneShape::DONUT, 1, KtShapeType::DONUT},
                                          {ZoneShape::SQUARE, 2, KtShapeType::BOX},
                                          {ZoneShape::SQUARE_DONUT, 3, KtShapeType::SQUARE_DONUT},
                                          {ZoneShape::CROSS, 4, KtShapeType::CROSS},
                                          {ZoneShape::POINT, 5, KtShapeType::UNKNOWN}});

// Gives a pointer into the constant table, or null when the text isn't canonical; callers must
// test it.
const Row* find(std::string_view shape) {
  for (const auto& r : ROWS)
    if (r.shape == shape) return &r;
  return nullptr;
}

}  // namespace

std::string ZoneShape::_new(std::optional<std::string_view> text) {
  static constexpr auto spellings =
      std::to_array<Conventions::Spelling<std::string_view>>({{CIRCLE, CIRCLE},
                                                              {DOUBLE_CIRCLE, DOUBLE_CIRCLE},
                                                              {DONUT, DONUT},
                                                              {SQUARE, SQUARE},
                                                              {"box", SQUARE},
                                                              {SQUARE_DONUT, SQUARE_DONUT},
                                                              {CROSS, CROSS},
                                                              {POINT, POINT}});
  return std::string(Conventions::bySpelling(text, spellings, UNKNOWN));
}

// Undoes toInt for all seven shapes: "double_circle" gives 6 and 6 gives "double_circle".
std::string ZoneShape::fromInt(int32_t code) {
  for (const auto& r : ROWS)
    if (r.code == code) return std::string(r.shape);
  return std::string(UNKNOWN);
}

int32_t ZoneShape::toInt(std::string_view shape) {
  const Row* r = find(shape);
  return r ? r->code : -1;
}

std::string ZoneShape::toUpperCase(std::string_view shape) {
  return Conventions::upper(shape);
}

// "point" and an unrecognised text both give the engine's UNKNOWN, so the result alone can't tell
// them apart.
ZoneShape::KtShapeType ZoneShape::toKtShapeType(std::string_view shape) {
  const Row* r = find(shape);
  return r ? r->kind : KtShapeType::UNKNOWN;
}

std::string ZoneShape::fromKtShapeType(KtShapeType kind) {
  // POINT has no kind of its own: the engine's UNKNOWN comes back as UNKNOWN.
  if (kind == KtShapeType::UNKNOWN) return std::string(UNKNOWN);
  // Without the test above, UNKNOWN would match the POINT row here. BOX gives "square", the
  // canonical text, and not "box".
  for (const auto& r : ROWS)
    if (r.kind == kind) return std::string(r.shape);
  return std::string(UNKNOWN);
}

}  // namespace com::corvanta::vexil::enums
