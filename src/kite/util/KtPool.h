#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "kite/util/IKtPool.h"
#include "vellum/core/Object.h"

namespace kite::util {

// The generic pool of one element type. Slots below _count hold the free objects; slots
// above are stale (get() does not clear the slot it hands out, so taking an object is a
// single decrement). The pool never frees anything and has no size limit.
template <typename T>
class KtPool : public IKtPool {
 public:
  using Factory = std::function<vellum::core::Ref<T>()>;

  // `factory` builds an element as its constructor does with every argument at its
  // default; make<T>() unless given.
  explicit KtPool(Factory factory = nullptr) : _class(std::move(factory)) {
    if (!_class) _class = [] { return vellum::core::make<T>(); };
  }

  // A free element, or a new one (not recorded) when none is free.
  vellum::core::Ref<T> get() {
    if (_count == 0) return _class();
    --_count;
    return _pool[static_cast<size_t>(_count)];
  }

  // Returns the element unless it is already free here: searches every slot, stale ones
  // included, for this very object.
  void put(const vellum::core::Ref<T>& obj) {
    if (!obj) return;
    size_t i = 0;
    while (i < _pool.size() && _pool[i] != obj) ++i;
    if (i < _pool.size() && i < static_cast<size_t>(_count)) return;
    obj->destroy();
    store(obj);
  }

  // Returns the element without looking for it; the caller makes sure it is not already
  // free (the pooled classes keep an _inPool flag for that).
  void putUnsafe(const vellum::core::Ref<T>& obj) {
    if (!obj) return;
    obj->destroy();
    store(obj);
  }

  void preAllocate(int32_t count) override {
    for (; count > 0; --count) store(_class());
  }

  std::vector<vellum::core::Ref<IKtDestroyable>> clear() override {
    std::vector<vellum::core::Ref<IKtDestroyable>> old(_pool.begin(), _pool.end());
    _pool.clear();
    _pool.shrink_to_fit();
    _count = 0;
    return old;
  }

  int32_t get_length() const { return _count; }

 private:
  void store(const vellum::core::Ref<T>& obj) {
    if (static_cast<size_t>(_count) < _pool.size())
      _pool[static_cast<size_t>(_count)] = obj;
    else
      _pool.push_back(obj);
    ++_count;
  }

  std::vector<vellum::core::Ref<T>> _pool;
  Factory _class;
  int32_t _count = 0;
};

}  // namespace kite::util
