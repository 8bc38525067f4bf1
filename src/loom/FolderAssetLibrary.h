#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "loom/AssetLibrary.h"

namespace loom {

// Assets as files under a base folder: the id "assets/images/hero.png" is that path below
// the base. Only ids inside the asset roots (by default the folder "assets") resolve: an
// absolute id, a ".." step, a NUL, or a path that leads out through a link is refused. The
// type of a file follows its extension.
class FolderAssetLibrary : public AssetLibrary {
  VELLUM_CLASS(FolderAssetLibrary)

 public:
  // A relative base is taken from the working directory.
  void init(const std::string& baseDirectory,
            std::vector<std::string> roots = std::vector<std::string>{"assets"});

  // False for ids that cannot name an asset here (a description text passed as an id, say).
  bool exists(const std::string& id, const std::string& type = std::string()) override;
  void checkId(const std::string& id) const override { resolve(id); }
  // Raises the system error for a refused id or an unreadable file; none when it is missing.
  std::optional<std::vector<uint8_t>> getBytes(const std::string& id) override;
  std::vector<std::string> list(const std::string& type = std::string()) override;

  // The file of an id; raises the system error naming the id when it is refused.
  std::filesystem::path resolve(const std::string& id) const;
  // Whether a file of that name is of the type.
  static bool matchesType(const std::filesystem::path& file, const std::string& type);

  // Larger files are refused rather than read.
  static constexpr uintmax_t MAX_FILE_SIZE = uintmax_t(256) << 20;

 private:
  // The reason an id is refused; empty when it is acceptable.
  std::string refusal(const std::string& id, std::filesystem::path* file) const;

  std::filesystem::path _base;
  std::vector<std::string> _roots;
};

}  // namespace loom
