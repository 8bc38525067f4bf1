/*
 * Holds a session's crash-report settings and builds session ids from the local time. The clock
 * behind the ids is shared by the whole process and can be replaced.
 */
#include "vexil/CrashReporterVEXIL.h"

#include <array>

#include "vellum/core/Reflect.h"

namespace com::corvanta::vexil {

namespace {

vellum::core::Callable<std::tm()>& clockSource() {
  // A function-local static is built on first use, so setting a clock during static initialisation
  // still finds it constructed.
  static vellum::core::Callable<std::tm()> c;
  return c;
}

}  // namespace

void CrashReporterVEXIL::init(std::string sessionId, std::string folder_, bool closeOnCrash_,
                              PostCrash postCrash_, CustomData customData_) {
  session.id = std::move(sessionId);
  folder = std::move(folder_);
  closeOnCrash = closeOnCrash_;
  postCrash = std::move(postCrash_);
  customData = std::move(customData_);
}

void CrashReporterVEXIL::setClock(vellum::core::Callable<std::tm()> clock) {
  clockSource() = std::move(clock);
}

std::tm CrashReporterVEXIL::localTime() {
  if (clockSource()) return clockSource()();
  std::time_t now = std::time(nullptr);
  std::tm t{};
  localtime_r(&now, &t);
  return t;
}

std::string CrashReporterVEXIL::generateId(const std::string& prefix, const std::string& suffix) {
  std::tm t = localTime();
  std::array<char, 64> buf{};
  size_t n = std::strftime(buf.data(), buf.size(), "%Y%m%d_%H%M%S", &t);
  // The returned length keeps the buffer's trailing zeros out of the id; 14:07:09 ends the time
  // part with _140709.
  return prefix + std::string(buf.data(), n) + suffix;
}

}  // namespace com::corvanta::vexil

VELLUM_DEFINE_CLASS(com::corvanta::vexil::CrashReporterVEXIL,
                    "com.corvanta.vexil.CrashReporterVEXIL", vellum::core::Object) {}
