#pragma once

#include <string>

namespace loom {

// Paths that data files give relative to other assets (a map's tile set files, a tile set's
// images). The result is an asset id that stays inside the asset folders: it follows the
// rules of AssetLibrary::checkId.
class AssetPath {
 public:
  AssetPath() = delete;

  // errorID of the error raised for a refused path.
  static constexpr int REFUSED = 3;

  // `base` followed directly by `relative` (no separator is added; a base folder ends in
  // "/"), with "." segments dropped and ".." segments taken back inside the id. A library
  // prefix ("name:") of the base is kept. A result that is absolute, holds a NUL character
  // or climbs above the start of the id raises the system's error (errorID REFUSED), whose
  // text says why.
  static std::string resolve(const std::string& base, const std::string& relative);
};

}  // namespace loom
