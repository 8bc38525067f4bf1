#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>

#include "vellum/core/Error.h"

namespace vellum::core {

class Object;

namespace detail {
inline uint64_t nextClosureId() {
  static std::atomic<uint64_t> counter{0};
  return ++counter;
}
}  // namespace detail

// The one callable type of the system: listeners, timer and tween callbacks, path
// completion, event handlers. It has identity, so a listener can be removed by handing
// the same thing again:
//  - a static function equals the same function;
//  - a method bound to an object equals the same method bound to the same object;
//  - a closure equals only copies of itself (two closures made apart never compare equal).
//
// Lifetime rule: a method bound to an object held by shared_ptr keeps only a weak
// reference. Once the object is gone the callable is "dead": calling it does nothing
// and returns a value-initialised result. So a timer that fires after its screen was
// destroyed is harmless. Closures keep whatever they capture; capture weak_ptrs (or
// use bind) when the target may go first.
template <typename Sig>
class Callable;

template <typename R, typename... A>
class Callable<R(A...)> {
 public:
  Callable() = default;
  Callable(std::nullptr_t) {}  // NOLINT: null callback, like a null function reference

  // A static function: identity is the function.
  Callable(R (*fn)(A...)) {  // NOLINT
    if (!fn) return;
    _fn = fn;
    _kind = Kind::Static;
    _target = reinterpret_cast<const void*>(fn);
  }

  // A closure or function object: a new identity.
  template <typename F>
  requires(!std::is_same_v<std::decay_t<F>, Callable> && !std::is_pointer_v<std::decay_t<F>> &&
           std::is_invocable_r_v<R, F&, A...>) Callable(F f)
      : _fn(std::move(f)), _kind(Kind::Closure), _id(detail::nextClosureId()) {}  // NOLINT

  // A method bound to an object owned by shared_ptr, held weakly.
  template <typename T, typename M>
  static Callable bind(const std::shared_ptr<T>& obj, M method) {
    Callable c;
    if (!obj) return c;
    std::weak_ptr<T> weak = obj;
    c._fn = [weak, method](A... a) -> R {
      if (auto strong = weak.lock())
        return std::invoke(method, strong.get(), std::forward<A>(a)...);
      return dead();
    };
    c._alive = [weak] { return !weak.expired(); };
    c.setMethod(obj.get(), method);
    return c;
  }

  // A method bound to a plain pointer. When the object is owned by shared_ptr (every
  // object made with make<T>()), it is held weakly as above; otherwise the caller
  // guarantees that the object outlives the callable.
  template <typename T, typename M>
  static Callable bind(T* obj, M method) {
    if constexpr (std::is_base_of_v<Object, T>) {
      if (obj) {
        if (auto owner = obj->weak_from_this().lock()) {
          return bind(std::shared_ptr<T>(owner, obj), method);
        }
      }
    }
    Callable c;
    if (!obj) return c;
    c._fn = [obj, method](A... a) -> R { return std::invoke(method, obj, std::forward<A>(a)...); };
    c.setMethod(obj, method);
    return c;
  }

  // Calls the target. An empty callable raises the system's error; a dead one is skipped.
  R operator()(A... a) const {
    if (!_fn) throw Error("Null function reference");
    return _fn(std::forward<A>(a)...);
  }

  explicit operator bool() const { return static_cast<bool>(_fn); }
  bool isNull() const { return !_fn; }
  // False once a weakly bound target has gone.
  bool isAlive() const { return _fn && (!_alive || _alive()); }
  // A method bound to an object held weakly: keeping the callable keeps nothing alive.
  bool holdsWeakly() const { return static_cast<bool>(_alive); }

  bool operator==(const Callable& o) const {
    if (!_fn || !o._fn) return !_fn && !o._fn;
    if (_kind != o._kind) return false;
    switch (_kind) {
      case Kind::Static:
        return _target == o._target;
      case Kind::Method:
        return _target == o._target && _methodSize == o._methodSize &&
               std::memcmp(_method.data(), o._method.data(), _methodSize) == 0;
      case Kind::Closure:
        return _id == o._id;
    }
    return false;
  }
  bool operator==(std::nullptr_t) const { return !_fn; }

 private:
  enum class Kind : uint8_t { Static, Method, Closure };

  static R dead() {
    if constexpr (!std::is_void_v<R>) return R{};
  }

  template <typename T, typename M>
  void setMethod(const T* obj, M method) {
    static_assert(sizeof(M) <= sizeof(_method), "method pointer too large");
    _kind = Kind::Method;
    _target = static_cast<const void*>(obj);
    _method.fill(0);
    std::memcpy(_method.data(), &method, sizeof(M));
    _methodSize = sizeof(M);
  }

  std::function<R(A...)> _fn;
  std::function<bool()> _alive;
  Kind _kind = Kind::Closure;
  const void* _target = nullptr;
  std::array<unsigned char, 32> _method{};
  uint8_t _methodSize = 0;
  uint64_t _id = 0;
};

}  // namespace vellum::core
