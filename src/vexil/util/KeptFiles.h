#pragma once

#include <string>
#include <vector>

namespace com::corvanta::vexil {

// The user files that could not be read and were kept aside, and the notices the player has
// yet to see about them.
class KeptFiles {
 public:
  // A user file that could not be read is kept beside its place before anything replaces it
  // (`vellum::core::DurableFile::keepAside`): the copy's path, "" when nothing was there. The
  // player is told at once on stderr, naming the file, why and the copy, and on screen by the
  // next showFileNotices. Raises the system's error naming both when the file cannot be kept:
  // it must then not be written over.
  static std::string keepUnreadable(const std::string& file, const std::string& why);
  // The notices of kept files not yet shown on screen; the caller takes them.
  static std::vector<std::string> takeFileNotices();
};

}  // namespace com::corvanta::vexil
