#pragma once

#include <algorithm>
#include <memory>
#include <vector>

#include "kite/util/IKtSignal.h"
#include "kite/util/KtDestroyUtil.h"
#include "kite/util/KtSignalHandler.h"
#include "vellum/core/Error.h"
#include "vellum/core/Object.h"

namespace kite::util {

// The listener list of a signal and every operation but the dispatch. Listeners are called
// in order of registration; removals asked for during a dispatch are recorded and applied
// when the walk has ended, so they never disturb it. Listeners may also be added during a
// dispatch: they are appended and called by that same dispatch. Listeners are compared as
// Callables: a method bound again to the same object is the same listener.
template <typename... Args>
class KtBaseSignal : public vellum::core::Object, public IKtSignal<Args...> {
 public:
  using Listener = vellum::core::Callable<void(Args...)>;
  using Handler = KtSignalHandler<Args...>;
  using HandlerList = std::vector<vellum::core::Ref<Handler>>;

  KtBaseSignal() = default;
  // The signal's dispatch is bound to this very object.
  KtBaseSignal(const KtBaseSignal&) = delete;
  KtBaseSignal& operator=(const KtBaseSignal&) = delete;

  // This signal's own dispatch bound to it (weakly when the signal is shared); owners
  // dispatch by calling it. Set when the signal is made.
  Listener dispatch;
  // At most one handler per listener, in order of registration. Null after destroy.
  vellum::core::Ref<HandlerList> handlers = std::make_shared<HandlerList>();
  // Handlers whose removal was asked for during a dispatch; empty between dispatches.
  vellum::core::Ref<HandlerList> pendingRemove = std::make_shared<HandlerList>();

  const Listener& get_dispatch() const override { return dispatch; }

  // For every dispatch. A null listener, or one already added, changes nothing; one added
  // with addOnce raises the system error.
  void add(const Listener& listener) override {
    if (listener) registerListener(listener, false);
  }
  // For the next dispatch only. The reverse of add as to errors.
  void addOnce(const Listener& listener) override {
    if (listener) registerListener(listener, true);
  }
  // At once outside a dispatch; recorded during one.
  void remove(const Listener& listener) override {
    if (!listener) return;
    auto handler = getHandler(listener);
    if (!handler) return;
    if (_dispatching > 0) {
      pendingRemove->push_back(handler);
      return;
    }
    auto it = std::find(handlers->begin(), handlers->end(), handler);
    if (it != handlers->end()) handlers->erase(it);
    handler->destroy();
  }
  // True also for a listener whose removal is only recorded.
  bool has(const Listener& listener) const override {
    return listener && getHandler(listener) != nullptr;
  }
  // At once, also during a dispatch, which then ends after the running listener. The list
  // object stays; recorded removals are left alone.
  void removeAll() override {
    // The walk stands on one of them: they are freed when the dispatch has ended.
    if (_dispatching > 0 && handlers)
      _retired.insert(_retired.end(), handlers->begin(), handlers->end());
    KtDestroyUtil::destroyArray(handlers);
  }
  // The signal takes no further calls: its lists are gone. Safe twice, and from inside one
  // of its own listeners.
  void destroy() override {
    removeAll();
    if (_dispatching > 0 && handlers) _retiredList = std::move(handlers);  // the walk's list
    handlers = nullptr;
    pendingRemove = nullptr;
  }

  bool get_processingListeners() const { return _dispatching > 0; }

  // The shared part of add and addOnce: the handler of the listener, made when it has none.
  virtual vellum::core::Ref<Handler> registerListener(const Listener& listener, bool isOnce) {
    auto handler = getHandler(listener);
    if (!handler) {
      handler = std::make_shared<Handler>(listener, isOnce);
      handlers->push_back(handler);
      return handler;
    }
    if (handler->dispatchOnce != isOnce)
      throw vellum::core::Error(
          "You cannot addOnce() then add() the same listener without removing the relationship "
          "first.");
    return handler;
  }

  // The first handler whose listener equals the given one, or none.
  virtual vellum::core::Ref<Handler> getHandler(const Listener& listener) const {
    for (const auto& h : *handlers) {
      if (!h->listener) {
        if (!listener) return h;
      } else if (listener && *h->listener == listener) {
        return h;
      }
    }
    return nullptr;
  }

 protected:
  // The walk shared by every dispatch, over the list held when it starts (removeAll empties
  // that list in place, which ends the walk). Nested dispatches keep removals recorded until
  // the outermost one has ended. An exception from a listener leaves the walk at once; its
  // recorded removals wait for the next dispatch that completes, while removals outside a
  // dispatch apply at once again.
  // Listeners bound to an object that is gone are never called again, and each one's weak
  // reference keeps the object's allocation: they leave at the next dispatch.
  static void dropDeadListeners(HandlerList& list) {
    auto dead = [](const vellum::core::Ref<Handler>& h) {
      if (!h->listener || h->listener->isAlive()) return false;
      h->destroy();
      return true;
    };
    list.erase(std::remove_if(list.begin(), list.end(), dead), list.end());
  }

  // One hold on the signal for the whole walk, and none on a list, handler or listener: while
  // a dispatch runs, handlers leave the list only by removeAll or destroy, which keep them
  // until it ends, and a listener destroyed in its own call is kept by its handler.
  void dispatchToAll(const Args&... args) {
    const auto keep = this->weak_from_this().lock();  // a listener may drop the last owner
    HandlerList* list = handlers.get();
    if (!list) throw vellum::core::NullReferenceError();  // dispatched after destroy
    // Not inside another dispatch's walk, which the erasing would disturb.
    if (_dispatching == 0) dropDeadListeners(*list);
    {
      Depth depth(*this);
      for (size_t i = 0; i < list->size(); ++i) {
        Handler& handler = *(*list)[i];
        if (!handler.listener) continue;
        handler.call(args...);
        if (handler.dispatchOnce && handler.listener) remove(*handler.listener);
      }
    }
    if (_dispatching > 0) return;
    // A listener may have destroyed the signal: then nothing is left to apply.
    for (size_t i = 0; pendingRemove && i < pendingRemove->size(); ++i) {
      auto recorded = (*pendingRemove)[i]->listener;
      if (recorded) remove(*recorded);
    }
    if (pendingRemove && !pendingRemove->empty()) pendingRemove->clear();
  }

  int _dispatching = 0;

 private:
  // Counts the dispatches under way; the outermost one's end frees what they set aside.
  struct Depth {
    KtBaseSignal& s;
    explicit Depth(KtBaseSignal& signal) : s(signal) { ++s._dispatching; }
    ~Depth() {
      if (--s._dispatching > 0) return;
      s._retired.clear();  // destroyed handlers: nothing of a listener is left in them
      s._retiredList.reset();
    }
  };

  // What removeAll and destroy took away during a dispatch.
  HandlerList _retired;
  vellum::core::Ref<HandlerList> _retiredList;
};

}  // namespace kite::util
