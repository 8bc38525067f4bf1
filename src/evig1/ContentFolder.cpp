/*
 * Finds the folder the game must run from and words the outcome for the user. find tries the
 * working folder, the executable's folder and then the source folder of the build around the
 * executable, stopping at the first that fits. Found carries both the result and the trail of
 * folders tried, from which the two text functions build their lines. The file checks use error
 * codes, so a folder that cannot be examined counts as one without content.
 */
#include "evig1/ContentFolder.h"

#include <fstream>
#include <system_error>

#include "vellum/core/Error.h"
#include "vellum/core/Quote.h"

namespace fs = std::filesystem;

namespace {

bool holdsContent(const fs::path& folder) {
  std::error_code ec;
  return !folder.empty() && fs::is_directory(folder / "assets", ec);
}

}  // namespace

fs::path ContentFolder::sourceOfBuild(const fs::path& buildFolder) {
  static const std::string key = "CMAKE_HOME_DIRECTORY:INTERNAL=";
  const fs::path cache = buildFolder / "CMakeCache.txt";
  std::error_code ec;
  if (!fs::is_regular_file(cache, ec) || fs::file_size(cache, ec) > MAX_CACHE_BYTES || ec)
    return {};
  std::ifstream in(cache, std::ios::binary);
  std::string line;
  while (std::getline(in, line)) {
    // Only the first line that starts with the key counts; a relative path there gives an empty
    // result.
    if (line.compare(0, key.size(), key) != 0) continue;
    fs::path source = line.substr(key.size());
    return source.is_absolute() ? source : fs::path();
  }
  return {};
}

ContentFolder::Found ContentFolder::find(const fs::path& workingFolder,
                                         const fs::path& executable) {
  Found found;
  auto tryFolder = [&found](const fs::path& folder) {
    if (folder.empty()) return false;
    found.looked.push_back(folder);
    if (!holdsContent(folder)) return false;
    found.folder = folder;
    return true;
  };
  // Another program's assets folder in the working folder is not the game's: without the
  // manifest beside it the start would fail on the first file it cannot find.
  std::error_code ec;
  if (holdsContent(workingFolder) && !fs::is_regular_file(workingFolder / "manifest", ec)) {
    found.looked.push_back(workingFolder);
    found.withoutManifest = workingFolder;
  } else if (tryFolder(workingFolder)) {
    return found;
  }
  const fs::path beside = executable.parent_path();
  if (beside.empty() || tryFolder(beside)) return found;
  // The build folder holding the executable, or one above it (tools and tests sit lower).
  for (fs::path up = beside; !up.empty(); up = up.parent_path()) {
    if (fs::is_regular_file(up / "CMakeCache.txt", ec)) {
      tryFolder(sourceOfBuild(up));
      // The nearest cache decides: folders above it are not tried even when its source folder
      // holds no content.
      break;
    }
    // The root's parent is the root itself, so an absolute path would never become empty and end
    // the loop.
    if (up == up.root_path()) break;
  }
  return found;
}

ContentFolder::Found ContentFolder::find() {
  std::error_code ec;
  const fs::path cwd = fs::current_path(ec);
  // On Linux this link names the running executable. If it cannot be read, find gets an empty path
  // and only the working folder is tried.
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return find(cwd, ec ? fs::path() : exe);
}

std::string ContentFolder::notFoundText(const Found& found) {
  std::string text = "no game content (an assets folder) in ";
  for (size_t i = 0; i < found.looked.size(); ++i) {
    // Three folders read as "a, b or c".
    if (i > 0) text += i + 1 == found.looked.size() ? " or " : ", ";
    text += vellum::core::Quote::bytes(found.looked[i].string(), 4096);
  }
  if (found.looked.empty()) text += "the working folder";
  if (!found.withoutManifest.empty())
    text += " (" + vellum::core::Quote::bytes(found.withoutManifest.string(), 4096) +
            " holds an assets folder but no manifest)";
  return text + ": start the game from its folder";
}

std::string ContentFolder::passedOverText(const Found& found) {
  // When no folder was found this stays silent, as notFoundText already mentions the folder passed
  // over.
  if (found.withoutManifest.empty() || found.folder.empty()) return std::string();
  return "the working folder " + vellum::core::Quote::bytes(found.withoutManifest.string(), 4096) +
         " holds an assets folder but no manifest, so it is not the game's: the game starts from " +
         vellum::core::Quote::bytes(found.folder.string(), 4096);
}
