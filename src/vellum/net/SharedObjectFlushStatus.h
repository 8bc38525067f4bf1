#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "vellum/core/Enum.h"

namespace vellum::net {

// What a store's flush answers: written, or not written.
enum class SharedObjectFlushStatus : int32_t { FLUSHED = 0, PENDING = 1 };

}  // namespace vellum::net

template <>
struct vellum::core::EnumInfo<vellum::net::SharedObjectFlushStatus> {
  using E = vellum::net::SharedObjectFlushStatus;
  static constexpr std::string_view typeName = "SharedObjectFlushStatus";
  static constexpr std::array<EnumEntry<E>, 2> entries{
      {{E::FLUSHED, 0, "flushed"}, {E::PENDING, 1, "pending"}}};
};
