#include "kite/util/KtSave.h"

#include "vellum/core/Reflect.h"

namespace kite::util {

bool KtSave::bind(const std::string& name, const std::string& path) {
  close();
  if (name.empty()) return false;
  _name = name;
  _path = path;
  data = vellum::core::Dynamic::map();
  return true;
}

void KtSave::close() {
  data = nullptr;
  _name.clear();
  _path.clear();
}

}  // namespace kite::util

VELLUM_DEFINE_CLASS(kite::util::KtSave, "kite.util.KtSave", vellum::core::Object) {
  c.accessor("isBound", &kite::util::KtSave::get_isBound).constructor();
}
