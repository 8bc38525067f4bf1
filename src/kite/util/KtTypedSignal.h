#pragma once

#include <utility>

#include "kite/util/IKtSignal.h"
#include "kite/util/KtSignal0.h"
#include "kite/util/KtSignal1.h"
#include "kite/util/KtSignal2.h"
#include "kite/util/KtSignal3.h"
#include "kite/util/KtSignal4.h"
#include "vellum/core/Object.h"

namespace kite::util {

namespace detail {
template <typename... Args>
struct KtSignalOf;
template <>
struct KtSignalOf<> {
  using type = KtSignal0;
};
template <typename A>
struct KtSignalOf<A> {
  using type = KtSignal1<A>;
};
template <typename A, typename B>
struct KtSignalOf<A, B> {
  using type = KtSignal2<A, B>;
};
template <typename A, typename B, typename C>
struct KtSignalOf<A, B, C> {
  using type = KtSignal3<A, B, C>;
};
template <typename A, typename B, typename C, typename D>
struct KtSignalOf<A, B, C, D> {
  using type = KtSignal4<A, B, C, D>;
};
}  // namespace detail

template <typename Sig>
class KtTypedSignal;

// A handle over one signal, typed by its listeners' function type:
// `KtTypedSignal<void(int, int)>` makes and wraps a KtSignal2<int, int>. It holds nothing
// but the signal and has no destroy: the signal is destroyed through its own.
template <typename... Args>
class KtTypedSignal<void(Args...)> {
 public:
  using Listener = vellum::core::Callable<void(Args...)>;
  using Signal = typename detail::KtSignalOf<Args...>::type;

  // A new signal of as many arguments as the listener type has.
  KtTypedSignal() : signal(vellum::core::make<Signal>()) {}
  // A handle over a signal that exists already.
  explicit KtTypedSignal(vellum::core::Ref<IKtSignal<Args...>> wrapped)
      : signal(std::move(wrapped)) {}

  // Each makes a handle over a fresh signal of its number of arguments.
  static KtTypedSignal toSignal0() requires(sizeof...(Args) == 0) { return KtTypedSignal(); }
  static KtTypedSignal toSignal1() requires(sizeof...(Args) == 1) { return KtTypedSignal(); }
  static KtTypedSignal toSignal2() requires(sizeof...(Args) == 2) { return KtTypedSignal(); }
  static KtTypedSignal toSignal3() requires(sizeof...(Args) == 3) { return KtTypedSignal(); }
  static KtTypedSignal toSignal4() requires(sizeof...(Args) == 4) { return KtTypedSignal(); }

  void add(const Listener& listener) const { signal->add(listener); }
  void addOnce(const Listener& listener) const { signal->addOnce(listener); }
  void remove(const Listener& listener) const { signal->remove(listener); }
  bool has(const Listener& listener) const { return signal->has(listener); }
  void removeAll() const { signal->removeAll(); }
  // The wrapped signal's dispatch function object.
  const Listener& get_dispatch() const { return signal->get_dispatch(); }
  void dispatch(Args... args) const { get_dispatch()(std::forward<Args>(args)...); }

  vellum::core::Ref<IKtSignal<Args...>> signal;
};

}  // namespace kite::util
