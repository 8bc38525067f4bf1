/*
 * Turns JSON text into an ordered nlohmann document or a Dynamic with one event-driven builder.
 * The parser reports scalars, keys, openings and closings; the builder keeps a stack of open
 * containers, while a kind type says how values are made and stored. A container enters its parent
 * when it closes, and the value left with no parent becomes the root. A refusal stores its text
 * and returns false, which parseAs turns into an Error.
 */
#include "vellum/core/JsonReader.h"

#include <unordered_map>
#include <utility>
#include <vector>

#include "vellum/core/Error.h"

namespace vellum::core {

namespace {

using Json = nlohmann::ordered_json;
using Members = Json::object_t::Container;

// The document kinds the builder makes: nlohmann's ordered document and the system's Dynamic.
struct JsonKind {
  using Value = Json;
  // Where each key of an object stands among its members.
  using Places = std::unordered_map<std::string, size_t>;
  static Value array() { return Json::array(); }
  static Value object() { return Json::object(); }
  static Value binary(Json::binary_t& v) { return Json::binary(std::move(v)); }
  static bool isArray(const Value& v) { return v.is_array(); }
  static void append(Value& array, Value v) {
    array.get_ref<Json::array_t&>().push_back(std::move(v));
  }
  // Writes straight into the object's underlying vector, with `places` giving each key's index.
  // For {"a":1,"b":2,"a":3} the third call finds index 0 and overwrites it: a is 3, then b is 2.
  static void set(Value& object, Places& places, const std::string& key, Value v) {
    auto& members = static_cast<Members&>(object.get_ref<Json::object_t&>());
    auto [place, fresh] = places.try_emplace(key, members.size());
    if (fresh)
      members.emplace_back(key, std::move(v));
    else
      members[place->second].second = std::move(v);
  }
};

struct DynamicKind {
  using Value = Dynamic;
  // Empty, since DynamicMap keeps its own key index.
  struct Places {};
  static Value array() { return Dynamic::array(); }
  static Value object() { return Dynamic::map(); }
  static Value binary(Json::binary_t&) { return nullptr; }  // the text parser makes none
  static bool isArray(const Value& v) { return v.kind() == Dynamic::Kind::Array; }
  // asArray hands back the shared array, not a copy, so the push reaches the container held in the
  // level.
  static void append(Value& array, Value v) { array.asArray()->push_back(std::move(v)); }
  static void set(Value& object, Places&, const std::string& key, Value v) {
    object.asMap()->set(key, std::move(v));  // a repeated key keeps its place
  }
};

// Builds the document from the parser's events, one open array or object per level.
template <typename Kind>
class Builder {
 public:
  using Value = typename Kind::Value;
  explicit Builder(int maxDepth) : _maxDepth(maxDepth) {}

  bool null() { return put(nullptr); }
  bool boolean(bool v) { return put(v); }
  // In a Dynamic, 32-bit values stay integers and larger ones become floats.
  bool number_integer(Json::number_integer_t v) { return put(Value(v)); }
  bool number_unsigned(Json::number_unsigned_t v) { return put(Value(v)); }
  bool number_float(Json::number_float_t v, const std::string&) { return put(v); }
  bool string(std::string& v) { return put(std::move(v)); }
  bool binary(Json::binary_t& v) { return put(Kind::binary(v)); }
  bool start_object(std::size_t) { return open(Kind::object()); }
  bool key(std::string& k) {
    // Held until the value is complete, which for a container is many events later; inner objects
    // have levels of their own and leave this key alone.
    _levels.back().key = std::move(k);
    return true;
  }
  bool end_object() { return close(); }
  bool start_array(std::size_t) { return open(Kind::array()); }
  bool end_array() { return close(); }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
    _error = std::string("not JSON: ") + e.what();
    return false;
  }

  Value& root() { return _root; }
  const std::string& error() const { return _error; }

 private:
  struct Level {
    Value value;
    std::string key;
    typename Kind::Places places;
  };

  bool open(Value container) {
    // With maxDepth 2, [[1]] passes and [[[1]]] stops at the third bracket, two levels being open
    // already. Scalars take no level, so a bare number parses at any limit.
    if (static_cast<int>(_levels.size()) >= _maxDepth) {
      _error = "nested deeper than " + std::to_string(_maxDepth) + " levels";
      return false;
    }
    _levels.push_back(Level{std::move(container), {}, {}});
    return true;
  }

  bool close() {
    // Moved out first because the pop destroys the level. The pop must come before put, so that
    // put finds the parent on top, its key still naming this container.
    Value done = std::move(_levels.back().value);
    _levels.pop_back();
    return put(std::move(done));
  }

  bool put(Value value) {
    // No open level means the value is the whole document: a bare scalar, or the outermost
    // container just closed.
    if (_levels.empty()) {
      _root = std::move(value);
      return true;
    }
    Level& level = _levels.back();
    if (Kind::isArray(level.value))
      Kind::append(level.value, std::move(value));
    else
      Kind::set(level.value, level.places, level.key, std::move(value));
    return true;
  }

  int _maxDepth;
  std::vector<Level> _levels;
  Value _root;
  std::string _error;
};

template <typename Kind>
typename Kind::Value parseAs(const std::string& text, int maxDepth) {
  Builder<Kind> builder(maxDepth);
  bool ok = false;
  try {
    ok = Json::sax_parse(text, &builder);
  } catch (const Json::exception& e) {
    throw Error(std::string("not JSON: ") + e.what());
  }
  if (!ok) throw Error(builder.error().empty() ? "not JSON" : builder.error());
  // root() returns a reference, so without the move the whole document would be copied.
  return std::move(builder.root());
}

}  // namespace

nlohmann::ordered_json JsonReader::parse(const std::string& text, int maxDepth) {
  return parseAs<JsonKind>(text, maxDepth);
}

Dynamic JsonReader::parseDynamic(const std::string& text, int maxDepth) {
  return parseAs<DynamicKind>(text, maxDepth);
}

Dynamic JsonReader::toDynamic(const Json& j) {
  switch (j.type()) {
    case Json::value_t::boolean:
      return j.get<bool>();
    case Json::value_t::number_integer:
      return Dynamic(j.get<int64_t>());  // the integral constructor keeps 32-bit values ints
    case Json::value_t::number_unsigned:
      // The parser reports integers without a minus sign as unsigned, so 5 comes this way and
      // still ends as an int, while 3000000000 becomes a float.
      return Dynamic(j.get<uint64_t>());
    case Json::value_t::number_float:
      return j.get<double>();
    case Json::value_t::string:
      return j.get<std::string>();
    case Json::value_t::array: {
      auto list = Dynamic::array();
      list->reserve(j.size());
      for (const auto& e : j) list->push_back(toDynamic(e));
      return list;
    }
    case Json::value_t::object: {
      auto map = Dynamic::map();
      for (const auto& [k, v] : j.items()) map->set(k, toDynamic(v));
      return map;
    }
    default:
      return nullptr;  // null (binary values never come out of a text)
  }
}

}  // namespace vellum::core
