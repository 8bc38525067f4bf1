/*
 * Keeps a named point and an optional map of extra values, and reads those values leniently: the
 * getMeta methods convert between texts and numbers and give a default rather than fail. Copying
 * is strict instead, since copyVal throws on a value it cannot duplicate. Because init keeps the
 * caller's map, copy builds a separate one.
 */
#include "kite/editors/AnimSweetSpot.h"

#include "kite/util/IKtDestroyable.h"
#include "vellum/core/Error.h"
#include "vellum/core/Num.h"
#include "vellum/core/Reflect.h"

namespace kite::editors {

using vellum::core::Dynamic;
using vellum::core::DynamicMap;
using vellum::core::make;
using vellum::core::Num;
using vellum::core::Ref;

void AnimSweetSpot::init(std::optional<std::string> name_, std::optional<double> x_,
                         std::optional<double> y_, Ref<DynamicMap> meta_) {
  name = name_.value_or(std::string());
  x = x_.value_or(-2);
  y = y_.value_or(-1);
  meta = std::move(meta_);
}

Dynamic AnimSweetSpot::copyVal(const Dynamic& value) {
  switch (value.kind()) {
    case Dynamic::Kind::Null:
    case Dynamic::Kind::Bool:
    case Dynamic::Kind::Int:
    case Dynamic::Kind::Float:
    case Dynamic::Kind::String:
      return value;
    default:
      throw vellum::core::Error("can't deep-copy value(" + value.toString() + ")");
  }
}

// A spot without metadata yields a copy without it, not one with an empty map. One value that
// copyVal refuses makes the whole copy throw, before the new spot exists.
Ref<AnimSweetSpot> AnimSweetSpot::copy() {
  Ref<DynamicMap> map;
  if (meta) {
    map = Dynamic::map();
    for (const auto& [key, value] : meta->entries()) map->set(key, copyVal(value));
  }
  return make<AnimSweetSpot>(name, x, y, map);
}

namespace {

// Flags count as numbers; null and objects do not, so the getters give 0 for them.
bool numeric(const Dynamic& v) {
  return v.kind() == Dynamic::Kind::Bool || v.kind() == Dynamic::Kind::Int ||
         v.kind() == Dynamic::Kind::Float;
}

}  // namespace

double AnimSweetSpot::getMetaF(const std::string& key) {
  const Dynamic v = meta && meta->exists(key) ? meta->get(key) : Dynamic();
  if (v.isString()) {
    const double f = Num::parseFloat(v.asString());
    // NaN is the one value unequal to itself, so a text that parses to NaN reads as 0.
    return f == f ? f : 0;
  }
  return numeric(v) ? v.asFloat() : 0;
}

int32_t AnimSweetSpot::getMetaI(const std::string& key) {
  const Dynamic v = meta && meta->exists(key) ? meta->get(key) : Dynamic();
  if (v.isString()) return Num::parseInt(v.asString());
  return numeric(v) ? v.asInt() : 0;
}

std::optional<std::string> AnimSweetSpot::getMetaStr(const std::string& key) {
  // A missing key gives the empty text, while a key that holds null gives none, so callers can
  // tell the two apart.
  if (!meta || !meta->exists(key)) return std::string();
  const Dynamic v = meta->get(key);
  if (v.isNull()) return std::nullopt;
  return v.toString();
}

// Only objects that can be destroyed are destroyed and taken out. Plain values stay in the map,
// which another holder of it may still read.
void AnimSweetSpot::destroy() {
  if (meta) {
    for (const std::string& key : meta->keys()) {
      const Dynamic v = meta->get(key);
      if (v.kind() != Dynamic::Kind::Object) continue;
      if (auto* d = dynamic_cast<kite::util::IKtDestroyable*>(v.asObject().get())) {
        d->destroy();
        meta->remove(key);
      }
    }
  }
  meta = nullptr;
}

std::string AnimSweetSpot::toString() {
  std::string out = "{name:" + name + ", (" + Num::toText(x) + "," + Num::toText(y) + ")";
  if (!meta) return out + "}";
  out += ", meta:[";
  bool first = true;
  for (const auto& [key, value] : meta->entries()) {
    if (!first) out += ", ";
    first = false;
    out += key + ":" + value.toString();
  }
  return out + "]}";
}

}  // namespace kite::editors

VELLUM_DEFINE_CLASS(kite::editors::AnimSweetSpot, "kite.editors.AnimSweetSpot",
                    vellum::core::Object) {
  c.field("x", &AnimSweetSpot::x).field("y", &AnimSweetSpot::y).field("name", &AnimSweetSpot::name);
}
