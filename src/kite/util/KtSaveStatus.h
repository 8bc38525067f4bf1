/*
 * Names the three outcomes of a flush and gives the enum helpers the table that ties each to its
 * number and name.
 */
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "vellum/core/Enum.h"

namespace kite::util {

// The outcome of a save's flush.
enum class KtSaveStatus : int32_t { SUCCESS = 0, PENDING = 1, ERROR = 2 };

}  // namespace kite::util

template <>
struct vellum::core::EnumInfo<kite::util::KtSaveStatus> {
  using E = kite::util::KtSaveStatus;
  static constexpr std::string_view typeName = "KtSaveStatus";
  // Each row repeats its enumerator's number, so a new outcome needs both a row here and a larger
  // array size.
  static constexpr std::array<EnumEntry<E>, 3> entries{
      {{E::SUCCESS, 0, "SUCCESS"}, {E::PENDING, 1, "PENDING"}, {E::ERROR, 2, "ERROR"}}};
};

namespace kite::util {

// "KtSaveStatus.SUCCESS" and so on.
inline std::string toString(KtSaveStatus status) {
  return "KtSaveStatus." + vellum::core::Enum<KtSaveStatus>::toString(status);
}

}  // namespace kite::util
