/*
 * Keeps three records for the run: notices waiting for the screen, files that must not be written
 * over, and refused values already told. The reporting methods queue through notify, and
 * takeFileNotices drains the queue from its front. Files are compared by normalized path, while
 * the notices made from paths carry the bare file name. reset() empties all three together.
 */
#include "vexil/util/KeptFiles.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <set>
#include <utility>

#include "vellum/core/DurableFile.h"
#include "vellum/core/Error.h"

namespace com::corvanta::vexil {

namespace {

std::vector<KeptFiles::Notice>& fileNotices() {
  static std::vector<KeptFiles::Notice> pending;
  return pending;
}

std::set<std::string>& leftFiles() {
  static std::set<std::string> left;
  return left;
}

// (file, element) of each refused value told this run.
std::set<std::pair<std::string, std::string>>& refusedValues() {
  static std::set<std::pair<std::string, std::string>> refused;
  return refused;
}

// One spelling of a path, whichever way its folder was joined.
std::string key(const std::string& file) {
  // Purely textual: "saves/./a" and "saves/x/../a" both become "saves/a", but links are not
  // followed, and a relative path never equals its absolute form.
  return std::filesystem::path(file).lexically_normal().string();
}

std::string nameOf(const std::string& file) {
  return std::filesystem::path(file).filename().string();
}

// A notice that arrives while eight are waiting is dropped, not held back for later.
void notify(KeptFiles::Notice notice) {
  // A player who sees the same damage every run need not see a pile of dialogs.
  if (fileNotices().size() < 8) fileNotices().push_back(std::move(notice));
}

}  // namespace

std::string KeptFiles::keepUnreadable(const std::string& file, const std::string& why,
                                      Fault fault) {
  std::string copy;
  try {
    copy = vellum::core::DurableFile::keepAside(file);
  } catch (const vellum::core::Error& e) {
    std::fputs((file + (fault == Fault::Unreadable ? " could not be read (" : " cannot be used (") +
                why + ") and could not be kept: " + e.message() +
                "; it is left as it is and not written over in this run\n")
                   .c_str(),
               stderr);
    std::fflush(stderr);
    // The insert succeeds once per file, so a second failure on it prints again on stderr but
    // queues no second notice.
    if (leftFiles().insert(key(file)).second) notify({nameOf(file), std::string(), fault});
    // Passed on so that the caller cannot mistake the failure for an empty result and go on to
    // replace the file.
    throw;
  }
  // Nothing was there to keep, so there is nothing to tell either.
  if (copy.empty()) return copy;
  const char* fault_ = fault == Fault::Unreadable ? " could not be read (" : " cannot be used (";
  const std::string line =
      file + fault_ + why + "); it was kept as " + copy + " and a new one is used";
  std::fputs((line + "\n").c_str(), stderr);
  std::fflush(stderr);
  notify({nameOf(file), nameOf(copy), fault});
  return copy;
}

void KeptFiles::valuesRefused(const std::string& file, const std::string& element) {
  // Recorded before the notice is queued, so an element stays told until reset(), even after its
  // notice has been taken.
  if (!refusedValues().emplace(key(file), element).second) return;
  // Every value a file refused at the start shows in one notice.
  for (auto& n : fileNotices())
    if (n.fault == Fault::ValuesRefused && n.file == nameOf(file)) {
      // Joining a waiting notice adds nothing to the queue, so the limit of eight does not apply
      // here.
      n.elements.push_back(element);
      return;
    }
  notify({nameOf(file), std::string(), Fault::ValuesRefused, {element}});
}

void KeptFiles::modFileDamaged(const std::string& name) {
  notify({name, std::string(), Fault::ModFileDamaged});
}

bool KeptFiles::hasNotice(Fault fault) {
  return std::any_of(fileNotices().begin(), fileNotices().end(),
                     [fault](const Notice& n) { return n.fault == fault; });
}

bool KeptFiles::leftAsItIs(const std::string& file) {
  return !leftFiles().empty() && leftFiles().count(key(file)) != 0;
}

std::vector<KeptFiles::Notice> KeptFiles::takeFileNotices(size_t most) {
  auto& pending = fileNotices();
  // Clamped, so the default takes everything; with five waiting and `most` at 2, the two oldest
  // leave and three stay.
  const size_t n = std::min(most, pending.size());
  std::vector<Notice> out(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(n));
  pending.erase(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(n));
  return out;
}

void KeptFiles::reset() {
  fileNotices().clear();
  leftFiles().clear();
  refusedValues().clear();
}

}  // namespace com::corvanta::vexil
