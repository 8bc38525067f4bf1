#pragma once

#include <memory>
#include <typeinfo>

#include "vellum/core/Error.h"

namespace vellum::core {

// An owning reference: a std::shared_ptr whose dereference checks for null and raises
// NullReferenceError instead of undefined behaviour. Fields that destroy() clears are
// Refs, so using an object after destroy fails with a message.
template <typename T>
class Ref : public std::shared_ptr<T> {
 public:
  using std::shared_ptr<T>::shared_ptr;
  Ref() = default;
  Ref(std::nullptr_t) {}                                       // NOLINT: implicit like shared_ptr
  Ref(const std::shared_ptr<T>& p) : std::shared_ptr<T>(p) {}  // NOLINT
  Ref(std::shared_ptr<T>&& p) : std::shared_ptr<T>(std::move(p)) {}  // NOLINT
  template <typename U>
  requires std::is_convertible_v<U*, T*> Ref(const std::shared_ptr<U>& p)
      : std::shared_ptr<T>(p) {}  // NOLINT

  // Always inlined, so the error names the function that dereferenced.
  [[gnu::always_inline]] T* operator->() const {
    T* p = this->get();
    if (!p) [[unlikely]]
      raiseNullReference(typeid(T).name());
    return p;
  }
  [[gnu::always_inline]] T& operator*() const { return *operator->(); }
};

template <typename T>
using WeakRef = std::weak_ptr<T>;

// Checked downcast; null when the object is not a T.
template <typename T, typename U>
Ref<T> cast(const std::shared_ptr<U>& p) {
  return std::dynamic_pointer_cast<T>(p);
}

}  // namespace vellum::core
