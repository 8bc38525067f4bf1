#pragma once

#include <memory>

#include "kite/util/IKtDestroyable.h"
#include "vellum/core/Callable.h"

namespace kite::util {

// One registered listener of a signal.
template <typename... Args>
class KtSignalHandler : public IKtDestroyable {
 public:
  using Listener = vellum::core::Callable<void(Args...)>;

  KtSignalHandler(Listener l, bool once)
      : listener(std::make_shared<Listener>(std::move(l))), dispatchOnce(once) {}

  // Null once the handler is destroyed.
  std::shared_ptr<Listener> listener;
  // Registered by addOnce: removed after the first dispatch that calls it.
  bool dispatchOnce;

  // Destroyed in the middle of its own call (it removed itself, or emptied or destroyed its
  // signal), the listener is set aside until that call returns: a closure must not be freed
  // while it runs.
  void destroy() override {
    if (_calls > 0 && listener) _inCall = std::move(listener);
    listener.reset();
  }

  // Calls the listener, which must be there. The caller keeps the handler alive.
  void call(const Args&... args) {
    struct Running {
      KtSignalHandler& h;
      explicit Running(KtSignalHandler& handler) : h(handler) { ++h._calls; }
      ~Running() {
        if (--h._calls == 0) h._inCall.reset();
      }
    } running(*this);
    (*listener)(args...);
  }

 private:
  int _calls = 0;  // calls under way, nested dispatches included
  std::shared_ptr<Listener> _inCall;
};

}  // namespace kite::util
