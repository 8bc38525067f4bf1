#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include "vellum/core/Object.h"

namespace vellum::core {

class Dynamic;
class DynamicMap;
using DynamicArray = std::vector<Dynamic>;

template <typename T>
struct IsRef : std::false_type {};
template <typename T>
struct IsRef<Ref<T>> : std::true_type {
  using Element = T;
};
template <typename T>
struct IsRef<std::shared_ptr<T>> : std::true_type {
  using Element = T;
};

// The one dynamic value of the system, for every by-name access: reflection, data read
// from XML or JSON, save stores. Arrays, maps and objects are shared by reference.
class Dynamic {
 public:
  enum class Kind : uint8_t { Null, Bool, Int, Float, String, Array, Map, Object };

  Dynamic() = default;
  Dynamic(std::nullptr_t) {}                           // NOLINT
  Dynamic(bool v) : _v(v) {}                           // NOLINT
  Dynamic(int32_t v) : _v(v) {}                        // NOLINT
  Dynamic(double v) : _v(v) {}                         // NOLINT
  Dynamic(const char* v) : _v(std::string(v)) {}       // NOLINT
  Dynamic(std::string v) : _v(std::move(v)) {}         // NOLINT
  Dynamic(std::string_view v) : _v(std::string(v)) {}  // NOLINT
  // A text that may be absent: null when it is.
  Dynamic(const std::optional<std::string>& v) {  // NOLINT
    if (v) _v = *v;
  }
  Dynamic(Ref<DynamicArray> v);                        // NOLINT
  Dynamic(Ref<DynamicMap> v);                          // NOLINT
  template <typename T>
  requires std::is_base_of_v<Object, T> Dynamic(const std::shared_ptr<T>& v) {  // NOLINT
    if (v) _v = Ref<Object>(std::static_pointer_cast<Object>(v));
  }
  template <typename T>
  requires(std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, int32_t>)
      Dynamic(T v)
      : _v(static_cast<double>(v)) {  // NOLINT
    if (std::in_range<int32_t>(v)) _v = static_cast<int32_t>(v);
  }
  template <typename T>
  requires std::is_enum_v<T> Dynamic(T v) : _v(static_cast<int32_t>(v)) {}  // NOLINT
  Dynamic(float v) : _v(static_cast<double>(v)) {}                          // NOLINT

  static Ref<DynamicArray> array(std::initializer_list<Dynamic> items = {});
  static Ref<DynamicMap> map();

  Kind kind() const { return static_cast<Kind>(_v.index()); }
  bool isNull() const { return kind() == Kind::Null; }
  bool isNumber() const { return kind() == Kind::Int || kind() == Kind::Float; }
  bool isString() const { return kind() == Kind::String; }

  bool asBool() const;
  int32_t asInt() const;  // floats convert through Num::toInt
  double asFloat() const;
  std::string asString() const;  // numbers and booleans in the system's text form
  Ref<DynamicArray> asArray() const;
  Ref<DynamicMap> asMap() const;
  Ref<Object> asObject() const;

  // Conversion to a C++ type; a value that cannot become T raises Error("Invalid Cast").
  template <typename T>
  T as() const;

  // The text form: "null", "true", "2", "1.5", the string itself, "[a,b]", "{a: 1}", or
  // the object's toString.
  std::string toString() const;

  // Equal kinds and values; numbers compare by value across int and float; arrays, maps
  // and objects by identity.
  bool operator==(const Dynamic& o) const;

 private:
  std::variant<std::monostate, bool, int32_t, double, std::string, Ref<DynamicArray>,
               Ref<DynamicMap>, Ref<Object>>
      _v;
};

// String-keyed map of dynamic values that keeps insertion order, so iteration (and what
// is written from it) is reproducible.
class DynamicMap {
 public:
  bool exists(const std::string& key) const { return _index.count(key) != 0; }
  Dynamic get(const std::string& key) const;
  void set(const std::string& key, Dynamic value);
  bool remove(const std::string& key);
  std::vector<std::string> keys() const;
  size_t size() const { return _entries.size(); }
  const std::vector<std::pair<std::string, Dynamic>>& entries() const { return _entries; }

 private:
  std::vector<std::pair<std::string, Dynamic>> _entries;
  std::unordered_map<std::string, size_t> _index;
};

template <typename T>
T Dynamic::as() const {
  using U = std::remove_cvref_t<T>;
  if constexpr (std::is_same_v<U, Dynamic>) {
    return *this;
  } else if constexpr (std::is_same_v<U, bool>) {
    return asBool();
  } else if constexpr (std::is_enum_v<U>) {
    return static_cast<U>(asInt());
  } else if constexpr (std::is_integral_v<U>) {
    return static_cast<U>(asInt());
  } else if constexpr (std::is_floating_point_v<U>) {
    return static_cast<U>(asFloat());
  } else if constexpr (std::is_same_v<U, std::string>) {
    return asString();
  } else if constexpr (std::is_same_v<U, std::optional<std::string>>) {
    if (isNull()) return std::nullopt;
    return asString();
  } else if constexpr (std::is_same_v<U, Ref<DynamicArray>>) {
    return asArray();
  } else if constexpr (std::is_same_v<U, Ref<DynamicMap>>) {
    return asMap();
  } else if constexpr (IsRef<U>::value) {
    using E = typename IsRef<U>::Element;
    if (isNull()) return U();
    auto obj = asObject();
    auto cast = std::dynamic_pointer_cast<E>(static_cast<std::shared_ptr<Object>>(obj));
    if (!cast) throw Error("Invalid Cast");
    return U(cast);
  } else {
    static_assert(sizeof(U) == 0, "Dynamic cannot convert to this type");
  }
}

}  // namespace vellum::core
