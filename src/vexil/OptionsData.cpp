/*
 * Looks up settings in a tree of nested maps and converts them to text, truth values or numbers.
 * The typed getters all go through get, which walks the dotted key one map at a time, so a missing
 * entry reaches them as null and becomes their default.
 */
#include "vexil/OptionsData.h"

#include <cmath>

#include "kite/addons/ui/U.h"
#include "vellum/core/Reflect.h"
#include "vexil/Conventions.h"

namespace com::corvanta::vexil {

using vellum::core::Dynamic;

void OptionsData::init(Dynamic tree_) {
  tree = std::move(tree_);
}

Dynamic OptionsData::get(const std::string& key) {
  Dynamic node = tree;
  size_t start = 0;
  while (true) {
    // Checked at each level: a key that goes on past a plain value gives null.
    if (node.kind() != Dynamic::Kind::Map) return Dynamic();
    size_t dot = key.find('.', start);
    std::string part =
        key.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
    auto map = node.asMap();
    if (!map->exists(part)) return Dynamic();
    node = map->get(part);
    // "video.graphics" takes "video" first, moves start to 6, then returns whatever "graphics"
    // holds, even a whole map.
    if (dot == std::string::npos) return node;
    start = dot + 1;
  }
}

std::string OptionsData::getString(const std::string& key) {
  Dynamic v = get(key);
  return v.isNull() ? std::string() : v.toString();
}

bool OptionsData::getBool(const std::string& key) {
  Dynamic v = get(key);
  switch (v.kind()) {
    case Dynamic::Kind::Bool:
      return v.asBool();
    case Dynamic::Kind::Int:
    case Dynamic::Kind::Float:
      return v.asFloat() != 0;
    case Dynamic::Kind::String: {
      std::string s = Conventions::lower(v.asString());
      return s == "true" || s == "1";
    }
    // Null, maps and other kinds count as false.
    default:
      return false;
  }
}

double OptionsData::getFloat(const std::string& key) {
  Dynamic v = get(key);
  if (v.isNumber()) return v.asFloat();
  if (v.isString()) {
    double d = kite::addons::ui::U::toFloat(v.asString());
    // NaN from the text conversion becomes 0, so it does not spread into the caller's arithmetic.
    return std::isnan(d) ? 0 : d;
  }
  return 0;
}

}  // namespace com::corvanta::vexil

VELLUM_DEFINE_CLASS(com::corvanta::vexil::OptionsData, "com.corvanta.vexil.OptionsData",
                    vellum::core::Object) {
  c.constructor();
}
