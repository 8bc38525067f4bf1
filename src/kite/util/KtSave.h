#pragma once

#include <string>

#include "vellum/core/Dynamic.h"
#include "vellum/core/Object.h"

namespace kite::util {

// The engine's key-value save store in its least form: a record bound to a name. Writing the
// record to the user's storage folder comes with the platform's shared-object store; until
// then it lives for the run only.
class KtSave : public vellum::core::Object {
  VELLUM_CLASS(KtSave)
 public:
  // The record; null while unbound.
  vellum::core::Ref<vellum::core::DynamicMap> data;

  // Closes an earlier binding and binds to the name; false, and unbound, for an empty name.
  virtual bool bind(const std::string& name, const std::string& path = std::string());
  virtual void close();
  bool get_isBound() const { return data != nullptr; }
  const std::string& name() const { return _name; }

 private:
  std::string _name;
  std::string _path;
};

}  // namespace kite::util
