#pragma once

#include <mutex>
#include <string>

namespace vellum::core {

// A shared library opened at its first use instead of at the program's start, for one that
// only a rare road needs (a crash trace's function names, a mod archive): the dynamic loader
// then maps and relocates it only in a run that takes that road. Opening takes the loader's
// lock, so it is never done from a signal handler.
class LazyLibrary {
 public:
  explicit LazyLibrary(const char* soname) : _soname(soname) {}
  LazyLibrary(const LazyLibrary&) = delete;
  LazyLibrary& operator=(const LazyLibrary&) = delete;

  // The function of that name, the library opened first (once); null when the library or the
  // function cannot be had, `error()` then saying which.
  template <typename F>
  F* find(const char* name) {
    return reinterpret_cast<F*>(address(name));
  }
  // As find, but throws an Error naming the library and why it is missing.
  template <typename F>
  F* require(const char* name) {
    if (F* f = find<F>(name)) return f;
    throwMissing();
  }
  // Why the last find failed: "libzip.so.4 could not be loaded: ...".
  std::string error();
  const char* soname() const { return _soname; }

 private:
  void* address(const char* name);
  [[noreturn]] void throwMissing();

  const char* _soname;
  std::mutex _mutex;
  bool _tried = false;
  void* _handle = nullptr;
  std::string _error;
};

}  // namespace vellum::core
