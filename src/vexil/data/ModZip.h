#pragma once

#include <optional>
#include <string>
#include <vector>

namespace com::corvanta::vexil {

class ModArchive;

// Mod archives unpacked into a folder, every path kept inside it.
class ModZip {
 public:
  ModZip() = delete;

  // The first of the shortest folders the paths stand for, in system separators and ending
  // with one: a folder path (ending with a separator) counts, and so does the folder of a
  // file path, so archives without folder entries have a root too. Empty when there is none.
  static std::string findRootPath(const std::vector<std::string>& paths);
  // The paths below `target` the archive's entries stand for, in archive order, unpacking
  // them there when `write` is set (only those `allowed` lists, when given). Entries the
  // archive refuses (unsafe names, links, devices) and the ignored ones are neither written
  // nor listed. With a `prefix` entries at the top level are skipped and the others lose
  // their first folder. A write that fails is passed over; the archive that does not open or
  // an entry that does not unpack raises the system's error.
  static std::vector<std::string> unzip(const std::string& archive, const std::string& target,
                                        bool write = true,
                                        const std::optional<std::vector<std::string>>& allowed = {},
                                        const std::string& prefix = std::string());
  // The same over an opened archive; `strict` makes a failed write raise too.
  static std::vector<std::string> unzip(const ModArchive& archive, const std::string& target,
                                        bool write,
                                        const std::optional<std::vector<std::string>>& allowed,
                                        const std::string& prefix, bool strict);
};

}  // namespace com::corvanta::vexil
