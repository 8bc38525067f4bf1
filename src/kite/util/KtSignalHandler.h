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

  // Shared, so a dispatch keeps the listener alive while it runs even when it removes
  // itself (a closure must not be freed in the middle of its own call). Null once the
  // handler is destroyed.
  std::shared_ptr<Listener> listener;
  // Registered by addOnce: removed after the first dispatch that calls it.
  bool dispatchOnce;

  void destroy() override { listener.reset(); }
};

}  // namespace kite::util
