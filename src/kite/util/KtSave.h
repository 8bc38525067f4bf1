#pragma once

#include <string>

#include "kite/util/IKtDestroyable.h"
#include "kite/util/KtSaveStatus.h"
#include "vellum/core/Callable.h"
#include "vellum/core/Dynamic.h"
#include "vellum/core/Object.h"

namespace vellum::net {
class SharedObject;
}

namespace kite::util {

// The engine's named persistent record over the platform's shared-object store. The engine
// keeps one, KtG::save, bound to "kite".
class KtSave : public vellum::core::Object, public IKtDestroyable {
  VELLUM_CLASS(KtSave)
 public:
  using Callback = vellum::core::Callable<void(bool)>;

  // The bound store's own record (not a copy), so what is set here is what the next flush
  // writes; null while unbound.
  vellum::core::Ref<vellum::core::DynamicMap> data;
  // The name given to the last bind; empty while unbound.
  std::string name;

  // Unbinds and resets every field; writes nothing.
  void destroy() override;
  // Drops any earlier binding (without writing it) and binds to the store of the name; false,
  // and unbound, when the store refuses the name.
  virtual bool bind(const std::string& name);
  // As flush, then unbinds, whatever the outcome.
  virtual bool close(Callback onComplete = Callback());
  // Writes the record; true only when the store reports it written. The callback, when given,
  // learns the outcome before flush returns. False, with no call, while unbound.
  virtual bool flush(Callback onComplete = Callback());
  // Removes what is stored under the name; true when bound and cleared.
  virtual bool erase();
  // The end of a flush that reached the store.
  virtual bool onDone(KtSaveStatus result);
  // True while bound.
  virtual bool checkBinding();

  bool get_isBound() const { return _sharedObject != nullptr; }

 protected:
  vellum::core::Ref<vellum::net::SharedObject> _sharedObject;
  Callback _onComplete;
  bool _closeRequested = false;
};

}  // namespace kite::util
