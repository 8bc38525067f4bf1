#pragma once

#include <string>
#include <vector>

#include "loom/crash/CrashReporter.h"

namespace com::corvanta::vexil {

// The game's crash-report hook: decides from the options whether a report is written and
// which of the user's files go into it, and then ends the run naming the report folder or
// shows the crash screen. Reports are only ever written locally; nothing is sent anywhere.
class CrashReporterVEXIL : public loom::crash::CrashReporter {
  VELLUM_CLASS(CrashReporterVEXIL)
 public:
  using PostCrash = vellum::core::Callable<void(CrashReporterVEXIL&)>;

  void init(std::string sessionId, std::string path, bool closeOnCrash = true,
            PostCrash postCrash = PostCrash(), CustomData customData = CustomData());

  // Only the first error of a run is handled.
  bool firstCrash = true;
  // The line the run ends with when closeOnCrash is set.
  std::string closingMessage;

  void doErrorStuff(const std::exception& error, bool writeToFile = true, bool upload = true,
                    bool unused = false) override;
  void logFile(const std::string& name, const std::string& text) override;
  std::string systemStr() override;
  std::string sessionStr() override;
  // The first error of the run, with crash logging on.
  bool writesReport() override;
  virtual bool strContain(const std::string& text, const std::vector<std::string>& list);
};

}  // namespace com::corvanta::vexil
