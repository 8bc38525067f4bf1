/*
 * Switches the process-wide trace function between this log and the one saved by init, and packs
 * each redirected trace into a single array for advanced.
 */
#include "kite/system/frontEnds/LogFrontEnd.h"

#include "kite/system/debug/log/LogStyle.h"

namespace kite::system::frontEnds {

using vellum::core::Dynamic;
using vellum::core::Trace;

void LogFrontEnd::init() {
  redirectTraces = false;
  // Has to be read before redirection is first switched on; taken later, it would hold the
  // redirect itself and switching off would restore nothing.
  _standardTraceFunction = Trace::get();
}

void LogFrontEnd::add(const Dynamic&) {}
void LogFrontEnd::warn(const Dynamic&) {}
void LogFrontEnd::error(const Dynamic&) {}
void LogFrontEnd::notice(const Dynamic&) {}
void LogFrontEnd::advanced(const Dynamic&, const vellum::core::Ref<kite::system::debug::log::LogStyle>&,
                           bool) {}
void LogFrontEnd::clear() {}

bool LogFrontEnd::set_redirectTraces(bool redirect) {
  if (redirect)
    Trace::set(Trace::Function::bind(this, &LogFrontEnd::processTraceData));
  else
    Trace::set(_standardTraceFunction);
  redirectTraces = redirect;
  return redirect;
}

void LogFrontEnd::processTraceData(const Dynamic& data, const Trace::PosInfos* info) {
  auto list = Dynamic::array({data});
  // info may be null, which leaves just the value. A trace of 5 with extra arguments 6 and 7
  // becomes [5, 6, 7].
  if (info)
    for (const auto& p : info->customParams) list->push_back(p);
  advanced(Dynamic(list), kite::system::debug::log::LogStyle::NORMAL);
}

}  // namespace kite::system::frontEnds
