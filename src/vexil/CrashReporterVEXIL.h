#pragma once

#include <ctime>
#include <map>
#include <string>

#include "vellum/core/Callable.h"
#include "vellum/core/Object.h"

namespace com::corvanta::vexil {

// The crash-report hook. It keeps the session's report files (name -> text), which every
// report carries. Reports are only ever written locally; nothing is sent anywhere. Catching
// the crash and writing the report come with the crash screen.
class CrashReporterVEXIL : public vellum::core::Object {
  VELLUM_CLASS(CrashReporterVEXIL)
 public:
  using PostCrash = vellum::core::Callable<void(CrashReporterVEXIL&)>;
  using CustomData = vellum::core::Callable<std::string()>;

  struct Session {
    std::string id;
    std::map<std::string, std::string> files;
  };

  void init(std::string sessionId, std::string folder, bool closeOnCrash = true,
            PostCrash postCrash = PostCrash(), CustomData customData = CustomData());

  // The kit's session ids: prefix, the local time as "YYYYMMDD_HHMMSS", suffix.
  static std::string generateId(const std::string& prefix, const std::string& suffix = "");
  // The local time the ids read; tests put in a fixed one (null restores the clock).
  static void setClock(vellum::core::Callable<std::tm()> clock);
  static std::tm localTime();

  Session session;
  std::string folder;
  bool closeOnCrash = true;
  PostCrash postCrash;
  CustomData customData;
};

}  // namespace com::corvanta::vexil
