#include "vellum/core/JsonReader.h"

#include <unordered_map>
#include <utility>
#include <vector>

#include "vellum/core/Error.h"

namespace vellum::core {

namespace {

using Json = nlohmann::ordered_json;
using Members = Json::object_t::Container;

// Builds the document from the parser's events, one open array or object per level.
class Builder {
 public:
  explicit Builder(int maxDepth) : _maxDepth(maxDepth) {}

  bool null() { return put(nullptr); }
  bool boolean(bool v) { return put(v); }
  bool number_integer(Json::number_integer_t v) { return put(v); }
  bool number_unsigned(Json::number_unsigned_t v) { return put(v); }
  bool number_float(Json::number_float_t v, const std::string&) { return put(v); }
  bool string(std::string& v) { return put(std::move(v)); }
  bool binary(Json::binary_t& v) { return put(Json::binary(std::move(v))); }
  bool start_object(std::size_t) { return open(Json::object()); }
  bool key(std::string& k) {
    _levels.back().key = std::move(k);
    return true;
  }
  bool end_object() { return close(); }
  bool start_array(std::size_t) { return open(Json::array()); }
  bool end_array() { return close(); }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
    _error = std::string("not JSON: ") + e.what();
    return false;
  }

  Json& root() { return _root; }
  const std::string& error() const { return _error; }

 private:
  struct Level {
    Json value;
    std::string key;
    // Where each key of an object stands among its members.
    std::unordered_map<std::string, size_t> places;
  };

  bool open(Json container) {
    if (static_cast<int>(_levels.size()) >= _maxDepth) {
      _error = "nested deeper than " + std::to_string(_maxDepth) + " levels";
      return false;
    }
    _levels.push_back(Level{std::move(container), {}, {}});
    return true;
  }

  bool close() {
    Json done = std::move(_levels.back().value);
    _levels.pop_back();
    return put(std::move(done));
  }

  bool put(Json value) {
    if (_levels.empty()) {
      _root = std::move(value);
      return true;
    }
    Level& level = _levels.back();
    if (level.value.is_array()) {
      level.value.get_ref<Json::array_t&>().push_back(std::move(value));
      return true;
    }
    auto& members = static_cast<Members&>(level.value.get_ref<Json::object_t&>());
    auto [place, fresh] = level.places.try_emplace(level.key, members.size());
    if (fresh)
      members.emplace_back(level.key, std::move(value));
    else
      members[place->second].second = std::move(value);
    return true;
  }

  int _maxDepth;
  std::vector<Level> _levels;
  Json _root;
  std::string _error;
};

}  // namespace

nlohmann::ordered_json JsonReader::parse(const std::string& text, int maxDepth) {
  Builder builder(maxDepth);
  bool ok = false;
  try {
    ok = Json::sax_parse(text, &builder);
  } catch (const Json::exception& e) {
    throw Error(std::string("not JSON: ") + e.what());
  }
  if (!ok) throw Error(builder.error().empty() ? "not JSON" : builder.error());
  return std::move(builder.root());
}

Dynamic JsonReader::toDynamic(const Json& j) {
  switch (j.type()) {
    case Json::value_t::boolean:
      return j.get<bool>();
    case Json::value_t::number_integer:
      return Dynamic(j.get<int64_t>());  // the integral constructor keeps 32-bit values ints
    case Json::value_t::number_unsigned:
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
