#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "vellum/core/Error.h"

namespace vellum::core {

// Closed enumerations with fromString, toString, fromInt and toInt. An enumeration
// names its values once, next to its declaration:
//
//   enum class KtAxes { X, Y, XY };
//   template <> struct EnumInfo<KtAxes> {
//     static constexpr std::string_view typeName = "KtAxes";
//     static constexpr std::array<EnumEntry<KtAxes>, 3> entries{{
//         {KtAxes::X, 0, "X"}, {KtAxes::Y, 1, "Y"}, {KtAxes::XY, 2, "XY"}}};
//   };
//
// and is used as Enum<KtAxes>::fromString("XY"). Unknown strings and integers raise the
// system's error naming the enumeration and the value.
template <typename E>
struct EnumEntry {
  E value;
  int32_t code;
  std::string_view name;
};

template <typename E>
struct EnumInfo;

template <typename E>
struct Enum {
  static E fromString(std::string_view name) {
    for (const auto& e : EnumInfo<E>::entries)
      if (e.name == name) return e.value;
    throw Error("Unknown " + std::string(EnumInfo<E>::typeName) + " value \"" + std::string(name) +
                "\"");
  }
  static bool tryFromString(std::string_view name, E& out) {
    for (const auto& e : EnumInfo<E>::entries)
      if (e.name == name) return out = e.value, true;
    return false;
  }
  static std::string toString(E value) {
    for (const auto& e : EnumInfo<E>::entries)
      if (e.value == value) return std::string(e.name);
    throw Error("Unknown " + std::string(EnumInfo<E>::typeName) + " value " +
                std::to_string(static_cast<int64_t>(value)));
  }
  static E fromInt(int32_t code) {
    for (const auto& e : EnumInfo<E>::entries)
      if (e.code == code) return e.value;
    throw Error("Unknown " + std::string(EnumInfo<E>::typeName) + " value " + std::to_string(code));
  }
  static int32_t toInt(E value) {
    for (const auto& e : EnumInfo<E>::entries)
      if (e.value == value) return e.code;
    throw Error("Unknown " + std::string(EnumInfo<E>::typeName) + " value");
  }
  static constexpr size_t count() { return EnumInfo<E>::entries.size(); }
};

}  // namespace vellum::core
