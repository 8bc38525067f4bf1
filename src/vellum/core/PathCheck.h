#pragma once

#include <cstddef>
#include <filesystem>
#include <string_view>

namespace vellum::core {

// The system's one set of path checks for names and paths that come from outside (data,
// archives, the command line, other programs).
class PathCheck {
 public:
  PathCheck() = delete;

  // The longest name most file systems keep as one entry (NAME_MAX).
  static constexpr size_t MAX_NAME_BYTES = 255;
  // The longest path most file systems take whole (PATH_MAX).
  static constexpr size_t MAX_PATH_BYTES = 4096;

  // Whether `name` names one entry of a folder and nothing else: not empty, not "." or "..",
  // at most MAX_NAME_BYTES bytes, no "/", "\\" or ":" (a drive, stream or library prefix),
  // no control character (C0, DEL, or C1 spelled in UTF-8). A leading "." (a hidden name,
  // which staging folders use) is refused unless `allowLeadingDot`. Other UTF-8 passes.
  static bool isPlainName(std::string_view name, bool allowLeadingDot = false);

  // Whether `relativePath`, joined to any root, names something below that root by its text
  // alone: at most MAX_PATH_BYTES bytes, parted at "/" and at "\\" (data written on either
  // system), and every part a plain name with a leading dot allowed. So no empty path, no
  // root ("/a", "\\a"), no drive or stream (":" anywhere), no empty part ("a//b", "a/"), no
  // "." or ".." part even where ".." would come back down ("a/../b"): no caller's data needs
  // them, and a check that resolves them is a check that can be got wrong.
  static bool staysBelow(std::string_view relativePath);

  // Whether `path` is `folder` itself or lies below it, compared lexically after "." and ".."
  // are resolved in both, element by element (so "folder2" is not inside "folder"). Links are
  // not followed: a caller that asks about existing files passes canonical paths. An empty
  // path or folder, or one absolute and the other relative, is never inside.
  static bool isInside(const std::filesystem::path& path, const std::filesystem::path& folder);
};

}  // namespace vellum::core
