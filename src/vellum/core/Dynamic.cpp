/*
 * Converts, prints and compares values that carry their kind at run time, and implements the map
 * they can hold. The conversions switch on the kind: null gives an empty or zero result, numbers
 * and booleans convert among themselves, and a kind that does not fit raises "Invalid Cast". The
 * map keeps its entries in insertion order in a vector, with an index from key to position that
 * set and remove must keep in step.
 */
#include "vellum/core/Dynamic.h"

#include <cmath>

#include "vellum/core/Num.h"

namespace vellum::core {

Dynamic::Dynamic(Ref<DynamicArray> v) {
  // A null reference is not stored, so toString can dereference an array or map made here without
  // a check.
  if (v) _v = std::move(v);
}
Dynamic::Dynamic(Ref<DynamicMap> v) {
  if (v) _v = std::move(v);
}

Ref<DynamicArray> Dynamic::array(std::initializer_list<Dynamic> items) {
  return std::make_shared<DynamicArray>(items);
}
Ref<DynamicMap> Dynamic::map() {
  return std::make_shared<DynamicMap>();
}

bool Dynamic::asBool() const {
  switch (kind()) {
    case Kind::Null:
      return false;
    case Kind::Bool:
      return std::get<bool>(_v);
    case Kind::Int:
      return std::get<int32_t>(_v) != 0;
    case Kind::Float:
      // NaN needs its own test because it compares unequal to 0 and would otherwise count as true.
      return std::get<double>(_v) != 0 && !std::isnan(std::get<double>(_v));
    default:
      throw Error("Invalid Cast");
  }
}

int32_t Dynamic::asInt() const {
  switch (kind()) {
    case Kind::Null:
      return 0;
    case Kind::Bool:
      return std::get<bool>(_v) ? 1 : 0;
    case Kind::Int:
      return std::get<int32_t>(_v);
    case Kind::Float:
      return Num::toInt(std::get<double>(_v));
    default:
      throw Error("Invalid Cast");
  }
}

double Dynamic::asFloat() const {
  switch (kind()) {
    case Kind::Null:
      return 0;
    case Kind::Bool:
      return std::get<bool>(_v) ? 1 : 0;
    case Kind::Int:
      return std::get<int32_t>(_v);
    case Kind::Float:
      return std::get<double>(_v);
    default:
      throw Error("Invalid Cast");
  }
}

std::string Dynamic::asString() const {
  // Null gives an empty text here, while toString spells it "null".
  if (kind() == Kind::Null) return {};
  return toString();
}

Ref<DynamicArray> Dynamic::asArray() const {
  if (kind() == Kind::Null) return nullptr;
  if (kind() != Kind::Array) throw Error("Invalid Cast");
  return std::get<Ref<DynamicArray>>(_v);
}

Ref<DynamicMap> Dynamic::asMap() const {
  if (kind() == Kind::Null) return nullptr;
  if (kind() != Kind::Map) throw Error("Invalid Cast");
  return std::get<Ref<DynamicMap>>(_v);
}

Ref<Object> Dynamic::asObject() const {
  if (kind() == Kind::Null) return nullptr;
  if (kind() != Kind::Object) throw Error("Invalid Cast");
  return std::get<Ref<Object>>(_v);
}

std::string Dynamic::toString() const {
  switch (kind()) {
    case Kind::Null:
      return "null";
    case Kind::Bool:
      return std::get<bool>(_v) ? "true" : "false";
    case Kind::Int:
      return std::to_string(std::get<int32_t>(_v));
    case Kind::Float:
      return Num::toText(std::get<double>(_v));
    case Kind::String:
      return std::get<std::string>(_v);
    // Items are joined without spaces and strings go in unquoted, so an array of 1 and "a" prints
    // as [1,a]. Map entries below get a space after the comma and the colon.
    case Kind::Array: {
      std::string s = "[";
      const auto& a = *std::get<Ref<DynamicArray>>(_v);
      for (size_t i = 0; i < a.size(); ++i) {
        if (i) s += ',';
        s += a[i].toString();
      }
      return s + "]";
    }
    case Kind::Map: {
      std::string s = "{";
      bool first = true;
      for (const auto& [k, v] : std::get<Ref<DynamicMap>>(_v)->entries()) {
        if (!first) s += ", ";
        s += k;
        s += ": ";
        s += v.toString();
        first = false;
      }
      return s + "}";
    }
    case Kind::Object:
      return std::get<Ref<Object>>(_v)->toString();
  }
  return {};
}

bool Dynamic::operator==(const Dynamic& o) const {
  // Numbers compare across kinds, so Int 1 equals Float 1.0. A double holds each int32_t exactly,
  // so nothing is lost.
  if (isNumber() && o.isNumber()) return asFloat() == o.asFloat();
  if (kind() != o.kind()) return false;
  return _v == o._v;
}

Dynamic DynamicMap::get(const std::string& key) const {
  auto it = _index.find(key);
  // A missing key and a key that holds null look the same to the caller.
  return it == _index.end() ? Dynamic() : _entries[it->second].second;
}

void DynamicMap::set(const std::string& key, Dynamic value) {
  auto it = _index.find(key);
  if (it != _index.end()) {
    // An existing key keeps its place in the order.
    _entries[it->second].second = std::move(value);
    return;
  }
  // The size before the append is the position the new entry is about to take, so the index must
  // be filled first.
  _index.emplace(key, _entries.size());
  _entries.emplace_back(key, std::move(value));
}

bool DynamicMap::remove(const std::string& key) {
  auto it = _index.find(key);
  if (it == _index.end()) return false;
  // Copied out first, as erasing the index entry invalidates the iterator.
  size_t pos = it->second;
  _index.erase(it);
  _entries.erase(_entries.begin() + static_cast<std::ptrdiff_t>(pos));
  // Later entries have moved down by one. With a, b, c at 0, 1, 2, removing a leaves b at 0 and c
  // at 1, so a removal costs time in proportion to the map's size.
  for (auto& [k, i] : _index)
    if (i > pos) --i;
  return true;
}

std::vector<std::string> DynamicMap::keys() const {
  std::vector<std::string> out;
  out.reserve(_entries.size());
  for (const auto& e : _entries) out.push_back(e.first);
  return out;
}

}  // namespace vellum::core
