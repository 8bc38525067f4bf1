#pragma once

#include <string>

#include "loom/system/SystemDirectory.h"

namespace loom::system {

// Facts about the machine and the user's folders. Folders are absolute paths without a
// trailing separator; nothing is created on disk.
class System {
 public:
  // The folder of a kind. Application storage is per program: "<data home>/<company>/<title>"
  // (an empty name is left out). Names never leave the folder: separators in them become "_",
  // and "." or ".." becomes "_". Raises the system's error when the user has no home folder.
  static std::string getDirectory(SystemDirectory kind, const std::string& company = "",
                                  const std::string& title = "");
  // The storage folder of the running application, from its record's company and file.
  static std::string get_applicationStorageDirectory();
  static std::string get_documentsDirectory();
  static std::string get_userDirectory();

  // "Linux", "Windows", "Mac OS X" and the like, and the system's release.
  static std::string get_platformName();
  static std::string get_platformVersion();
};

}  // namespace loom::system
