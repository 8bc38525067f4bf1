#pragma once

#include <optional>
#include <utility>

#include "vellum/core/Dynamic.h"
#include "vellum/core/Error.h"
#include "vellum/core/Object.h"

namespace vellum::core {

// A plain value (a matrix, a rectangle, a colour transform) carried as an object, so that
// open records of dynamic values can hold it by name. The box is shared like any object;
// `box` and `unbox` copy the value in and out.
template <typename T>
class Boxed : public Object {
 public:
  T value{};

  void init(T v) { value = std::move(v); }
};

template <typename T>
Dynamic box(T value) {
  return Dynamic(make<Boxed<T>>(std::move(value)));
}

// A copy of the boxed value, or none for a null value; anything else raises "Invalid Cast".
template <typename T>
std::optional<T> unbox(const Dynamic& value) {
  if (value.isNull()) return std::nullopt;
  if (value.kind() != Dynamic::Kind::Object) throw Error("Invalid Cast");
  auto boxed =
      std::dynamic_pointer_cast<Boxed<T>>(static_cast<std::shared_ptr<Object>>(value.asObject()));
  if (!boxed) throw Error("Invalid Cast");
  return boxed->value;
}

}  // namespace vellum::core
