#pragma once

#include <filesystem>
#include <string>
#include <vector>

// Where the game's content is: the folder holding `assets/` and the `manifest`, which the
// program makes its working folder before anything reads a file. That is the working folder
// when it holds both (an `assets/` of another program's there is passed over, and said), else
// the executable's folder when it holds `assets/` (an installed game), else the source folder
// of the build the executable lies in (found from the CMakeCache.txt beside it or above it), so
// a game built in or out of the source tree runs from any folder.
class ContentFolder {
 public:
  struct Found {
    std::filesystem::path folder;               // empty when there is none
    std::vector<std::filesystem::path> looked;  // the folders tried, in order
    // The working folder when it was passed over: an assets folder without the manifest.
    std::filesystem::path withoutManifest;
  };

  static Found find(const std::filesystem::path& workingFolder,
                    const std::filesystem::path& executable);
  // find() for this process.
  static Found find();
  // One line for a start where no folder holds the content.
  static std::string notFoundText(const Found& found);
  // One line for a start that passed over the working folder's assets folder for the content
  // found elsewhere; empty when it passed over none.
  static std::string passedOverText(const Found& found);

  // The source folder a CMake build folder was configured from; empty when the cache does
  // not name one.
  static std::filesystem::path sourceOfBuild(const std::filesystem::path& buildFolder);
  // The cache is a build's own file; anything this long is not one.
  static constexpr uintmax_t MAX_CACHE_BYTES = 4u << 20;
};
