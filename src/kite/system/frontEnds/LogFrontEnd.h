#pragma once

#include "vellum/core/Dynamic.h"
#include "vellum/core/Object.h"
#include "vellum/core/Trace.h"

namespace kite::system::debug::log {
class LogStyle;
}

namespace kite::system::frontEnds {

// The engine's log. Its messages go nowhere; what is live is the redirection of the
// process-wide trace output into it (where it is dropped) and back.
class LogFrontEnd : public vellum::core::Object {
 public:
  void init();

  bool redirectTraces = false;
  // The trace function in force when the front end was made; put back when redirection ends.
  vellum::core::Trace::Function _standardTraceFunction;

  void add(const vellum::core::Dynamic& data);
  void warn(const vellum::core::Dynamic& data);
  void error(const vellum::core::Dynamic& data);
  void notice(const vellum::core::Dynamic& data);
  // A message in a style; none is the NORMAL style.
  virtual void advanced(const vellum::core::Dynamic& data,
                const vellum::core::Ref<kite::system::debug::log::LogStyle>& style = nullptr,
                bool fireOnce = false);
  void clear();
  bool set_redirectTraces(bool redirect);
  // A trace call routed here: the value and the call's extra arguments, in the NORMAL style.
  void processTraceData(const vellum::core::Dynamic& data,
                        const vellum::core::Trace::PosInfos* info);
};

}  // namespace kite::system::frontEnds
