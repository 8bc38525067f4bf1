#include "vellum/core/PathCheck.h"

#include <algorithm>
#include <vector>

namespace vellum::core {

namespace fs = std::filesystem;

namespace {

// The elements of the normal form, without the "." of a bare "." and the empty last element
// of a trailing slash, so "a/", "a/." and "a" compare equal.
std::vector<fs::path> elements(const fs::path& path) {
  std::vector<fs::path> out;
  for (const auto& part : path.lexically_normal())
    if (!part.empty() && part != ".") out.push_back(part);
  return out;
}

}  // namespace

bool PathCheck::isPlainName(std::string_view name, bool allowLeadingDot) {
  if (name.empty() || name.size() > MAX_NAME_BYTES || name == "." || name == "..") return false;
  if (name[0] == '.' && !allowLeadingDot) return false;
  for (size_t i = 0; i < name.size(); ++i) {
    const auto c = static_cast<unsigned char>(name[i]);
    if (c < 0x20 || c == 0x7f || c == '/' || c == '\\' || c == ':') return false;
    // U+0080..U+009F are two bytes in UTF-8: C2 80..C2 9F.
    if (c == 0xc2 && i + 1 < name.size()) {
      const auto next = static_cast<unsigned char>(name[i + 1]);
      if (next >= 0x80 && next <= 0x9f) return false;
    }
  }
  return true;
}

bool PathCheck::staysBelow(std::string_view relativePath) {
  if (relativePath.empty() || relativePath.size() > MAX_PATH_BYTES) return false;
  size_t start = 0;
  for (;;) {
    const size_t end = relativePath.find_first_of("/\\", start);
    if (!isPlainName(relativePath.substr(start, end == std::string_view::npos ? end : end - start),
                     true))
      return false;
    if (end == std::string_view::npos) return true;
    start = end + 1;
  }
}

bool PathCheck::isInside(const fs::path& path, const fs::path& folder) {
  if (path.empty() || folder.empty()) return false;
  if (path.has_root_directory() != folder.has_root_directory()) return false;
  const auto p = elements(path);
  const auto f = elements(folder);
  if (p.size() < f.size() || !std::equal(f.begin(), f.end(), p.begin())) return false;
  // Left over after the folder: a ".." there climbs out of it ("../.." is not inside "..").
  return std::none_of(p.begin() + static_cast<std::ptrdiff_t>(f.size()), p.end(),
                      [](const fs::path& part) { return part == ".."; });
}

}  // namespace vellum::core
