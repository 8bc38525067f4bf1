#pragma once

#include <cstdint>
#include <string>

#include "vellum/core/Callable.h"
#include "vellum/core/Dynamic.h"

namespace vellum::core {

// The process-wide trace output. Everything the program traces goes through one settable
// function, so a debugging front end can route it elsewhere and put the old one back.
class Trace {
 public:
  // Where a trace call came from; customParams are the extra values given to the call.
  struct PosInfos {
    std::string fileName;
    int32_t lineNumber = 0;
    std::string className;
    std::string methodName;
    DynamicArray customParams;
  };
  using Function = Callable<void(const Dynamic&, const PosInfos*)>;

  // Hands the value to the function in force.
  static void trace(const Dynamic& value, const PosInfos* pos = nullptr);

  static Function get();
  // A null function restores the standard one.
  static void set(Function fn);

  // The standard function: the value's text, then each custom parameter after ",", and a
  // line feed, on standard error.
  static void standard(const Dynamic& value, const PosInfos* pos);
};

}  // namespace vellum::core
