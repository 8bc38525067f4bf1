#include "kite/util/KtSave.h"

#include "vellum/core/Error.h"
#include "vellum/core/Reflect.h"
#include "vellum/core/Trace.h"
#include "vellum/net/SharedObject.h"

namespace kite::util {

using vellum::net::SharedObject;
using vellum::net::SharedObjectFlushStatus;

void KtSave::destroy() {
  _sharedObject = nullptr;
  name.clear();
  data = nullptr;
  _onComplete = Callback();
  _closeRequested = false;
}

bool KtSave::bind(const std::string& name_) {
  destroy();
  name = name_;
  try {
    _sharedObject = SharedObject::getLocal(name_);
  } catch (const vellum::core::Error&) {
    destroy();
    return false;
  }
  data = _sharedObject->data;
  return true;
}

bool KtSave::close(Callback onComplete) {
  _closeRequested = true;
  return flush(std::move(onComplete));
}

bool KtSave::flush(Callback onComplete) {
  if (!checkBinding()) return false;
  _onComplete = std::move(onComplete);
  KtSaveStatus result;
  try {
    result = _sharedObject->flush() == SharedObjectFlushStatus::FLUSHED ? KtSaveStatus::SUCCESS
                                                                        : KtSaveStatus::PENDING;
  } catch (const vellum::core::Error& e) {
    // The caller only learns false: the reason goes to the trace output.
    vellum::core::Trace::trace("KtSave.flush: the save \"" + name +
                               "\" was not written: " + e.message());
    result = KtSaveStatus::ERROR;
  }
  return onDone(result);
}

bool KtSave::erase() {
  if (!checkBinding()) return false;
  try {
    _sharedObject->clear();
  } catch (const vellum::core::Error& e) {
    // The old file is still there: reporting success would bring it back at the next bind.
    vellum::core::Trace::trace("KtSave.erase: the save \"" + name +
                               "\" was not cleared: " + e.message());
    return false;
  }
  // The store's own new record, so values set after the erase are written by the next flush.
  data = _sharedObject->data;
  return true;
}

bool KtSave::onDone(KtSaveStatus result) {
  if (_onComplete) {
    // The callback may bind, close or destroy this save: call a copy.
    Callback callback = _onComplete;
    callback(result == KtSaveStatus::SUCCESS);
  }
  if (_closeRequested) destroy();
  return result == KtSaveStatus::SUCCESS;
}

bool KtSave::checkBinding() {
  return _sharedObject != nullptr;
}

}  // namespace kite::util

VELLUM_DEFINE_CLASS(kite::util::KtSave, "kite.util.KtSave", vellum::core::Object) {
  c.field("name", &kite::util::KtSave::name)
      .field("_closeRequested", &kite::util::KtSave::_closeRequested)
      .accessor("isBound", &kite::util::KtSave::get_isBound)
      .method("destroy", &kite::util::KtSave::destroy)
      .method("bind", &kite::util::KtSave::bind)
      .method("erase", &kite::util::KtSave::erase)
      .method("checkBinding", &kite::util::KtSave::checkBinding)
      .constructor();
}
