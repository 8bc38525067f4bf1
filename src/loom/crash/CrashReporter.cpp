#include "loom/crash/CrashReporter.h"

#include <array>
#include <filesystem>
#include <memory>

#include "vellum/core/DurableFile.h"
#include "vellum/core/Error.h"
#include "vellum/core/PathCheck.h"
#include "vellum/core/ProcessGuard.h"
#include "vellum/core/Reflect.h"
#include "vellum/system/Capabilities.h"

namespace loom::crash {

namespace fs = std::filesystem;

namespace {

vellum::core::Callable<std::tm()>& clockSource() {
  static vellum::core::Callable<std::tm()> c;
  return c;
}

std::weak_ptr<CrashReporter>& newest() {
  static std::weak_ptr<CrashReporter> reporter;
  return reporter;
}

std::string withSlash(std::string folder) {
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder;
}

}  // namespace

void CrashReporter::init(std::string sessionId, std::string path_, std::string endpoint_,
                         bool closeOnCrash_, PostCrash postCrash_, CustomData customData_) {
  session.id = std::move(sessionId);
  session.startTime = std::time(nullptr);
  path = std::move(path_);
  endpoint = std::move(endpoint_);
  closeOnCrash = closeOnCrash_;
  postCrash = std::move(postCrash_);
  customData = std::move(customData_);
  system.summary = "os: " + vellum::system::Capabilities::get_os();
  newest() = std::static_pointer_cast<CrashReporter>(shared_from_this());
  vellum::core::ProcessGuard::setEscapeHandler(&CrashReporter::handleEscaped,
                                               &CrashReporter::takesEscapedStack);
}

bool CrashReporter::takesEscapedStack() {
  auto reporter = newest().lock();
  return active && reporter && reporter->writesReport();
}

bool CrashReporter::writesReport() {
  return true;
}

std::optional<int> CrashReporter::handleEscaped(const std::exception& error) {
  auto reporter = newest().lock();
  if (!active || !reporter) return std::nullopt;
  reporter->doErrorStuff(error);
  if (reporter->closeOnCrash) return 1;
  return std::nullopt;
}

std::string CrashReporter::errorsFolder() {
  fs::path errors(pathLogErrors);
  if (errors.is_absolute() || path.empty()) return withSlash(pathLogErrors);
  return withSlash(withSlash(path) + pathLogErrors);
}

void CrashReporter::doErrorStuff(const std::exception& error, bool writeToFile, bool, bool) {
  errorMessageStr.clear();
  if (auto* e = dynamic_cast<const vellum::core::Error*>(&error)) {
    errorMessageStr = "Error #" + std::to_string(e->errorID()) + ": " + e->message() + endl;
    for (const auto& entry : e->stack()) errorMessageStr += "\tCalled from " + entry + endl;
  } else {
    errorMessageStr = std::string("Error: ") + error.what() + endl;
  }
  if (customData) errorMessageStr += customData() + endl;
  if (writeToFile) {
    try {
      std::string folder = errorsFolder();
      std::string base = folder + (session.id.empty() ? std::string("crash") : session.id);
      std::string unique = base;
      std::error_code ec;
      for (int i = 2; fs::exists(unique, ec); ++i) unique = base + "_" + std::to_string(i);
      fs::create_directories(unique, ec);
      if (!ec) {
        uniqueErrorLogPath = withSlash(unique);
        vellum::core::DurableFile::write(uniqueErrorLogPath + "error.txt", errorMessageStr);
        vellum::core::DurableFile::write(uniqueErrorLogPath + "session.txt", sessionStr());
        vellum::core::DurableFile::write(uniqueErrorLogPath + "system.txt", systemStr());
        for (const auto& [name, text] : session.files) logFile(name, text);
        ++reportsWritten;
      }
    } catch (const std::exception&) {
      // A report that cannot be written must not hide the crash itself.
    }
  }
  if (postCrash) postCrash(*this);
}

void CrashReporter::logFile(const std::string& name, const std::string& text) {
  if (uniqueErrorLogPath.empty() || !vellum::core::PathCheck::isPlainName(name, true)) return;
  try {
    vellum::core::DurableFile::write(uniqueErrorLogPath + name,
                                     text.size() > MAX_FILE_BYTES ? text.substr(0, MAX_FILE_BYTES)
                                                                  : text);
  } catch (const std::exception&) {
  }
}

std::string CrashReporter::systemStr() {
  return system.summary;
}

std::string CrashReporter::sessionStr() {
  return "session ID:\t" + session.id + endl + "version:\t" + session.version;
}

void CrashReporter::setClock(vellum::core::Callable<std::tm()> clock) {
  clockSource() = std::move(clock);
}

std::tm CrashReporter::localTime() {
  if (clockSource()) return clockSource()();
  std::time_t now = std::time(nullptr);
  std::tm t{};
  localtime_r(&now, &t);
  return t;
}

std::string CrashReporter::generateId(const std::string& prefix, const std::string& suffix) {
  std::tm t = localTime();
  std::array<char, 64> buf{};
  size_t n = std::strftime(buf.data(), buf.size(), "%Y%m%d_%H%M%S", &t);
  return prefix + std::string(buf.data(), n) + suffix;
}

}  // namespace loom::crash

VELLUM_DEFINE_CLASS(loom::crash::CrashReporter, "loom.crash.CrashReporter", vellum::core::Object) {}
