#pragma once

#include <algorithm>
#include <vector>

#include "vellum/core/Callable.h"

namespace loom::app {

// A list of callbacks the platform calls when something happens (a preloader completes, an
// application exits). Listeners run in the order they were added; one added or removed
// while the event is being dispatched takes effect from the next dispatch.
template <typename Sig>
class Event;

template <typename... A>
class Event<void(A...)> {
 public:
  using Listener = vellum::core::Callable<void(A...)>;

  void add(Listener listener) {
    if (!has(listener)) _listeners.push_back(std::move(listener));
  }
  void remove(const Listener& listener) {
    auto it = std::find(_listeners.begin(), _listeners.end(), listener);
    if (it != _listeners.end()) _listeners.erase(it);
  }
  bool has(const Listener& listener) const {
    return std::find(_listeners.begin(), _listeners.end(), listener) != _listeners.end();
  }
  void removeAll() { _listeners.clear(); }
  size_t size() const { return _listeners.size(); }

  void dispatch(A... args) {
    auto listeners = _listeners;
    for (auto& l : listeners) l(args...);
  }

 private:
  std::vector<Listener> _listeners;
};

}  // namespace loom::app
