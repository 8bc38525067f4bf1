#pragma once

#include <cstddef>
#include <filesystem>
#include <string_view>

namespace vellum::core {

// The system's one pair of path checks for names and paths that come from outside (data,
// archives, the command line, other programs).
class PathCheck {
 public:
  PathCheck() = delete;

  // The longest name most file systems keep as one entry (NAME_MAX).
  static constexpr size_t MAX_NAME_BYTES = 255;

  // Whether `name` names one entry of a folder and nothing else: not empty, not "." or "..",
  // at most MAX_NAME_BYTES bytes, no "/", "\\" or ":" (a drive, stream or library prefix),
  // no control character (C0, DEL, or C1 spelled in UTF-8). A leading "." (a hidden name,
  // which staging folders use) is refused unless `allowLeadingDot`. Other UTF-8 passes.
  static bool isPlainName(std::string_view name, bool allowLeadingDot = false);

  // Whether `path` is `folder` itself or lies below it, compared lexically after "." and ".."
  // are resolved in both, element by element (so "folder2" is not inside "folder"). Links are
  // not followed: a caller that asks about existing files passes canonical paths. An empty
  // path or folder, or one absolute and the other relative, is never inside.
  static bool isInside(const std::filesystem::path& path, const std::filesystem::path& folder);
};

}  // namespace vellum::core
