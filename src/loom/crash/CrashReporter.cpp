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

// Whether something, a link too, is at `at`.
bool taken(const fs::path& at) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(at, ec));
}

// Makes each folder of `below` under `root` that is missing; one that is there must be a
// folder itself, not a link to one, so the report stays where its path says. False when a
// part is a link, a file, not a plain name, or cannot be made.
bool makeFoldersBelow(const fs::path& root, const fs::path& below) {
  fs::path at = root;
  for (const auto& part : below) {
    const std::string name = part.string();
    if (name.empty() || name == "/") continue;
    if (!vellum::core::PathCheck::isPlainName(name, true)) return false;
    at /= part;
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(at, ec);
    if (fs::is_directory(status)) continue;
    if (fs::exists(status) || !fs::create_directory(at, ec) || ec) return false;
  }
  return true;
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
  lastReportWritten = false;
  if (writeToFile) {
    try {
      // The save folder is the user's choice and is made as the saves make it; the folders
      // below it, never through a link. An absolute errors folder is taken as it is named.
      const bool absolute = fs::path(pathLogErrors).is_absolute() || path.empty();
      const fs::path root = absolute ? fs::path(errorsFolder()) : fs::path(withSlash(path));
      const fs::path below = absolute ? fs::path() : fs::path(pathLogErrors);
      const std::string id = session.id.empty() ? std::string("crash") : session.id;
      std::string unique = id;
      for (int i = 2; taken(root / below / unique); ++i) unique = id + "_" + std::to_string(i);
      std::error_code ec;
      if (!fs::is_directory(root, ec)) fs::create_directories(root, ec);
      if (fs::is_directory(root, ec) && makeFoldersBelow(root, below / unique)) {
        uniqueErrorLogPath = withSlash((root / below / unique).string());
        vellum::core::DurableFile::write(uniqueErrorLogPath + "error.txt", errorMessageStr);
        // The error is the report; the other sections only add to it.
        lastReportWritten = true;
        ++reportsWritten;
        vellum::core::DurableFile::write(uniqueErrorLogPath + "session.txt", sessionStr());
        vellum::core::DurableFile::write(uniqueErrorLogPath + "system.txt", systemStr());
        for (const auto& [name, text] : session.files) logFile(name, text);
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
