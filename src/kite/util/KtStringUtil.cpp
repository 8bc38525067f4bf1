#include "kite/util/KtStringUtil.h"

#include <cmath>
#include <optional>

#include "kite/KtG.h"
#include "kite/math/KtMath.h"
#include "kite/system/frontEnds/DebuggerFrontEnd.h"
#include "kite/util/LabelValuePair.h"
#include "vellum/core/Num.h"
#include "vellum/core/Reflect.h"

namespace kite::util {

using vellum::core::Dynamic;
using vellum::core::Num;
using vellum::core::Ref;

namespace {

int32_t debugPrecision() {
  // The hub's statics may not be set up yet when something prints during start-up.
  return KtG::debugger ? KtG::debugger->precision : 3;
}

std::string numberText(double v, int32_t precision) {
  double mult = 1;
  for (int32_t i = 0; i < precision; ++i) mult *= 10;
  double scaled = std::floor(v * mult + 0.5);
  // The engine's rounding goes through a 32-bit integer; beyond that range it would print
  // a wrapped number (and NaN as -2147483.648), so such values are rounded in floating point
  // or printed as they are.
  if (!std::isfinite(scaled)) return Num::toText(v);
  if (scaled < -2147483648.0 || scaled > 2147483647.0) return Num::toText(scaled / mult);
  return Num::toText(kite::math::KtMath::roundDecimal(v, precision));
}

std::string valueText(const Dynamic& value, int32_t precision) {
  switch (value.kind()) {
    case Dynamic::Kind::Int:
    case Dynamic::Kind::Float:
      return numberText(value.asFloat(), precision);
    case Dynamic::Kind::Bool:
      return value.asBool() ? "true" : "false";
    case Dynamic::Kind::Object: {
      auto obj = value.asObject();
      return obj ? obj->toString() : "null";
    }
    default:
      return value.toString();
  }
}

bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

std::string simplify(const std::string& name, bool simple) {
  std::string out;
  out.reserve(name.size());
  for (size_t i = 0; i < name.size(); ++i) {
    if (name[i] == ':' && i + 1 < name.size() && name[i + 1] == ':') {
      out += '.';
      ++i;
    } else {
      out += name[i];
    }
  }
  if (simple) {
    auto dot = out.rfind('.');
    if (dot != std::string::npos) out.erase(0, dot + 1);
  }
  return out;
}

}  // namespace

std::string KtStringUtil::getDebugString(const std::vector<Ref<LabelValuePair>>& pairs) {
  if (pairs.empty()) return "()";
  std::string output = "(";
  for (const auto& pair : pairs) {
    output += pair->label;
    output += ": ";
    // Read for every pair: an object's own text may change it.
    output += valueText(pair->value, debugPrecision());
    output += " | ";
    pair->put();
  }
  output.resize(output.size() - 2);
  size_t begin = 0, end = output.size();
  while (begin < end && isBlank(output[begin])) ++begin;
  while (end > begin && isBlank(output[end - 1])) --end;
  return output.substr(begin, end - begin) + ")";
}

bool KtStringUtil::sameClassName(const vellum::core::Object* a, const vellum::core::Object* b,
                                 bool simple) {
  if (!a || !b) return !a && !b;
  return getClassName(a, simple) == getClassName(b, simple);
}

std::string KtStringUtil::getClassName(const vellum::core::Object* obj, bool simple) {
  return obj ? getClassName(obj->getClass(), simple) : std::string();
}

std::string KtStringUtil::getClassName(const vellum::core::ClassInfo& cls, bool simple) {
  return simplify(cls.name(), simple);
}

}  // namespace kite::util
