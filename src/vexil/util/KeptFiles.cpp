#include "vexil/util/KeptFiles.h"

#include <cstdio>

#include "vellum/core/DurableFile.h"
#include "vellum/core/Error.h"

namespace com::corvanta::vexil {

namespace {

std::vector<std::string>& fileNotices() {
  static std::vector<std::string> pending;
  return pending;
}

}  // namespace

std::string KeptFiles::keepUnreadable(const std::string& file, const std::string& why) {
  std::string copy;
  try {
    copy = vellum::core::DurableFile::keepAside(file);
  } catch (const vellum::core::Error& e) {
    std::fputs((file + " could not be read (" + why + ") and could not be kept: " + e.message() +
                "; it is left as it is\n")
                   .c_str(),
               stderr);
    std::fflush(stderr);
    throw;
  }
  if (copy.empty()) return copy;
  const std::string line =
      file + " could not be read (" + why + "); it was kept as " + copy + " and a new one is used";
  std::fputs((line + "\n").c_str(), stderr);
  std::fflush(stderr);
  // A player who sees the same damage every run need not see a pile of dialogs.
  if (fileNotices().size() < 8) fileNotices().push_back(line);
  return copy;
}

std::vector<std::string> KeptFiles::takeFileNotices() {
  std::vector<std::string> out;
  out.swap(fileNotices());
  return out;
}

}  // namespace com::corvanta::vexil
