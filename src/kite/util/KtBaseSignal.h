#pragma once

#include <algorithm>
#include <vector>

#include "kite/util/KtSignalHandler.h"
#include "vellum/core/Error.h"
#include "vellum/core/Object.h"

namespace kite::util {

// The listener list of a signal and every operation but the dispatch. Listeners are called
// in order of registration; removals asked for during a dispatch are recorded and applied
// when the walk has ended, so they never disturb it. Listeners may also be added during a
// dispatch: they are appended and called by that same dispatch.
template <typename... Args>
class KtBaseSignal : public vellum::core::Object, public IKtDestroyable {
 public:
  using Listener = vellum::core::Callable<void(Args...)>;
  using Handler = KtSignalHandler<Args...>;

  // For every dispatch. A null listener, or one already added, changes nothing.
  virtual void add(const Listener& listener) {
    if (listener) registerListener(listener, false);
  }
  // For the next dispatch only.
  virtual void addOnce(const Listener& listener) {
    if (listener) registerListener(listener, true);
  }
  virtual void remove(const Listener& listener) {
    if (!listener) return;
    auto handler = getHandler(listener);
    if (!handler) return;
    if (_dispatching > 0) {
      pendingRemove.push_back(handler);
      return;
    }
    auto it = std::find(handlers.begin(), handlers.end(), handler);
    if (it != handlers.end()) handlers.erase(it);
    handler->destroy();
  }
  // True also for a listener whose removal is only recorded.
  virtual bool has(const Listener& listener) const {
    return listener && getHandler(listener) != nullptr;
  }
  // At once, also during a dispatch, which then ends after the running listener.
  virtual void removeAll() {
    auto old = std::move(handlers);
    handlers.clear();
    for (auto& h : old) h->destroy();
  }
  void destroy() override {
    removeAll();
    pendingRemove.clear();
  }

  bool get_processingListeners() const { return _dispatching > 0; }

  std::vector<std::shared_ptr<Handler>> handlers;
  std::vector<std::shared_ptr<Handler>> pendingRemove;

 protected:
  virtual std::shared_ptr<Handler> registerListener(const Listener& listener, bool isOnce) {
    auto handler = getHandler(listener);
    if (!handler) {
      handler = std::make_shared<Handler>(listener, isOnce);
      handlers.push_back(handler);
      return handler;
    }
    if (handler->dispatchOnce != isOnce)
      throw vellum::core::Error(
          "You cannot addOnce() then add() the same listener without removing the relationship "
          "first.");
    return handler;
  }

  virtual std::shared_ptr<Handler> getHandler(const Listener& listener) const {
    for (const auto& h : handlers) {
      if (!h->listener) {
        if (!listener) return h;
      } else if (listener && *h->listener == listener) {
        return h;
      }
    }
    return nullptr;
  }

  // The walk shared by every dispatch. Nested dispatches keep removals recorded until the
  // outermost one has ended. An exception from a listener leaves the walk at once; its
  // recorded removals wait for the next dispatch that completes.
  void dispatchToAll(Args... args) {
    auto keep = weak_from_this().lock();  // a listener may drop the signal's last owner
    struct Depth {
      int& n;
      explicit Depth(int& d) : n(d) { ++n; }
      ~Depth() { --n; }
    };
    {
      Depth depth(_dispatching);
      for (size_t i = 0; i < handlers.size(); ++i) {
        auto handler = handlers[i];
        auto listener = handler->listener;
        if (!listener) continue;
        (*listener)(args...);
        auto now = handler->listener;
        if (handler->dispatchOnce && now) remove(*now);
      }
    }
    if (_dispatching > 0) return;
    for (size_t i = 0; i < pendingRemove.size(); ++i) {
      auto recorded = pendingRemove[i]->listener;
      if (recorded) remove(*recorded);
    }
    if (!pendingRemove.empty()) pendingRemove.clear();
  }

  int _dispatching = 0;
};

}  // namespace kite::util
