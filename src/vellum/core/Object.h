#pragma once

#include <memory>
#include <string>
#include <utility>

#include "vellum/core/Ref.h"

namespace vellum::core {

class ClassInfo;
template <typename T>
class ClassBuilder;

// Root of every reflectable, shareable object. Objects are owned by std::shared_ptr
// (see Ref) and made with make<T>(...), so bound callables and back-references can hold
// them weakly.
class Object : public std::enable_shared_from_this<Object> {
 public:
  Object() = default;
  // Objects have identity (listeners, pools and weak references point at them): a copy would
  // share what the original owns. Classes that need a duplicate give a clone().
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() = default;

  static const ClassInfo& staticClass();
  virtual const ClassInfo& getClass() const;

  // The object's text form; by default its class's full dotted name.
  virtual std::string toString();

  // This object as a Ref of its own type; null when it is not owned by a shared_ptr.
  template <typename T>
  Ref<T> self() {
    auto p = weak_from_this().lock();
    // Moved into the alias, so the count is taken once.
    return p ? Ref<T>(std::shared_ptr<T>(std::move(p), static_cast<T*>(this))) : Ref<T>();
  }
};

// Two-phase construction. Many constructors of the system call virtual operations that
// subclasses override, which C++ does not dispatch during construction. So a class keeps
// its C++ constructor to field defaults and puts the constructor body into
// `void init(args...)` (calling its base's init first); make<T>(args...) constructs,
// then runs init on the finished object, where virtual calls dispatch and self() works.
template <typename T, typename... Args>
Ref<T> make(Args&&... args) {
  auto p = std::make_shared<T>();
  if constexpr (sizeof...(Args) > 0) {
    p->init(std::forward<Args>(args)...);
  } else if constexpr (requires(T & t) { t.init(); }) {
    p->init();
  }
  return p;
}

}  // namespace vellum::core

// Declares the reflection hooks of a class; put it first in the class body. The class
// is described with VELLUM_DEFINE_CLASS in its source file.
#define VELLUM_CLASS(Cls)                                     \
 public:                                                      \
  static const ::vellum::core::ClassInfo& staticClass();      \
  const ::vellum::core::ClassInfo& getClass() const override; \
  static void describeClass(::vellum::core::ClassBuilder<Cls>& c);
