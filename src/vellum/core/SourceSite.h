#pragma once

#include <version>

#if defined(__cpp_lib_source_location)
#include <source_location>
#endif

namespace vellum::core {

#if defined(__cpp_lib_source_location)
using SourceSite = std::source_location;
#else
// std::source_location needs a builtin that some compilers of the fuzz build lack; the three
// older builtins give the same file, function and line.
class SourceSite {
 public:
  static constexpr SourceSite current(const char* file = __builtin_FILE(),
                                      const char* function = __builtin_FUNCTION(),
                                      unsigned line = __builtin_LINE()) noexcept {
    SourceSite s;
    s._file = file;
    s._function = function;
    s._line = line;
    return s;
  }
  constexpr const char* file_name() const noexcept { return _file; }
  constexpr const char* function_name() const noexcept { return _function; }
  constexpr unsigned line() const noexcept { return _line; }
  constexpr unsigned column() const noexcept { return 0; }

 private:
  const char* _file = "";
  const char* _function = "";
  unsigned _line = 0;
};
#endif

}  // namespace vellum::core
