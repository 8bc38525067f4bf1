#pragma once

#include <ctime>
#include <exception>
#include <map>
#include <optional>
#include <string>

#include "vellum/core/Callable.h"
#include "vellum/core/Object.h"

namespace loom::crash {

// The crash-report kit's base. While `active`, an error that escapes the process guard is
// handed to the newest reporter's doErrorStuff; with `closeOnCrash` the guard then ends the
// process with exit code 1. A report is one folder under `path` + `pathLogErrors` holding the
// error, the run and system sections and the session's files. Reports stay on this machine:
// nothing is packed or sent anywhere.
class CrashReporter : public vellum::core::Object {
  VELLUM_CLASS(CrashReporter)
 public:
  using PostCrash = vellum::core::Callable<void(CrashReporter&)>;
  using CustomData = vellum::core::Callable<std::string()>;

  struct Session {
    std::string id;
    std::string fileName;
    std::string packageName;
    std::string version;
    std::time_t startTime = 0;
    std::map<std::string, std::string> files;
  };
  struct System {
    std::string summary;
  };

  // `endpoint` is kept for the settings' sake only.
  void init(std::string sessionId, std::string path, std::string endpoint = "",
            bool closeOnCrash = true, PostCrash postCrash = PostCrash(),
            CustomData customData = CustomData());

  static inline bool active = false;
  static inline const char* endl = "\n";
  // The most a report writes of one file.
  static constexpr size_t MAX_FILE_BYTES = size_t{16} << 20;

  std::string path;
  std::string pathLogErrors = "log/errors/";
  std::string uniqueErrorLogPath;
  std::string endpoint;
  bool closeOnCrash = true;
  Session session;
  System system;
  std::string errorMessageStr;
  PostCrash postCrash;
  CustomData customData;
  // Report folders written by this reporter.
  int32_t reportsWritten = 0;
  // Whether the last error handed over has its report: its folder made (no link in it below
  // `path`) and its error written.
  bool lastReportWritten = false;

  // Formats the error and writes the report when `writeToFile`; `upload` is ignored.
  virtual void doErrorStuff(const std::exception& error, bool writeToFile = true,
                            bool upload = true, bool unused = false);
  // Writes one of the session's files into the report folder; names that are not plain file
  // names are passed over.
  virtual void logFile(const std::string& name, const std::string& text);
  virtual std::string systemStr();
  virtual std::string sessionStr();
  // The folder of all reports: `pathLogErrors` resolved against `path`.
  virtual std::string errorsFolder();
  // Whether the next error handed over would be written into a report, its call stack with it.
  virtual bool writesReport();

  // The kit's run ids: prefix, the local time as "YYYYMMDD_HHMMSS", suffix.
  static std::string generateId(const std::string& prefix, const std::string& suffix = "");
  // The local time the ids read; tests put in a fixed one (null restores the clock).
  static void setClock(vellum::core::Callable<std::tm()> clock);
  static std::tm localTime();
  // The guard's hook: the newest reporter, while `active`. Answers the exit code.
  static std::optional<int> handleEscaped(const std::exception& error);
  // Whether the guard's hook takes the next escaping error's call stack into a report.
  static bool takesEscapedStack();
};

}  // namespace loom::crash
