/*
 * Opens a library at the first symbol lookup and keeps its handle for later ones, one mutex
 * guarding handle, flag and error text.
 */
#include "vellum/core/LazyLibrary.h"

#include <dlfcn.h>

#include "vellum/core/Error.h"

namespace vellum::core {

void* LazyLibrary::address(const char* name) {
  std::lock_guard<std::mutex> lock(_mutex);
  if (!_tried) {
    // Set before dlopen, so a failed load is not retried and its error text stays.
    _tried = true;
    _handle = dlopen(_soname, RTLD_NOW | RTLD_LOCAL);
    if (!_handle) {
      const char* why = dlerror();
      _error = std::string(_soname) + " could not be loaded: " + (why ? why : "not found");
    }
  }
  if (!_handle) return nullptr;
  dlerror();
  void* found = dlsym(_handle, name);
  if (!found) _error = std::string(_soname) + " has no " + name;
  return found;
}

std::string LazyLibrary::error() {
  std::lock_guard<std::mutex> lock(_mutex);
  return _error;
}

void LazyLibrary::throwMissing() {
  throw Error(error());
}

}  // namespace vellum::core
