/*
 * Joins a base and a relative path into an asset id without asking the file system. The library
 * prefix is split off first, the rest is tested and rebuilt segment by segment, and the prefix is
 * put back at the end. Refusals quote the joined path.
 */
#include "loom/AssetPath.h"

#include <cctype>
#include <vector>

#include "loom/AssetLibrary.h"
#include "vellum/core/Error.h"

namespace loom {

using vellum::core::Error;

namespace {

[[noreturn]] void refuse(const std::string& path, const char* why) {
  std::string shown;
  for (char c : path) shown += c == '\0' ? std::string("\\0") : std::string(1, c);
  throw Error("The path \"" + shown + "\" is refused: " + why, AssetPath::REFUSED);
}

}  // namespace

std::string AssetPath::resolve(const std::string& base, const std::string& relative) {
  const std::string joined = base + relative;
  if (joined.find('\0') != std::string::npos) refuse(joined, "it contains a NUL character");

  // "lib:rest" names a library; one letter before the colon is a drive, refused below.
  std::string prefix;
  std::string path = joined;
  const size_t colon = base.find(':');
  // In "lib:maps/" the colon is at 3, before any slash, so "lib:" is the prefix. "c:" has it at 1,
  // and in "a/b:c" a slash comes first.
  if (colon != std::string::npos && colon > 1 && base.find_first_of("/\\") > colon) {
    prefix = joined.substr(0, colon + 1);
    path = joined.substr(colon + 1);
  }
  if (!path.empty() && (path.front() == '/' || path.front() == '\\'))
    refuse(joined, "it is an absolute path");
  if (path.size() >= 2 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':')
    refuse(joined, "it is an absolute path");

  std::vector<std::string> segments;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find_first_of("/\\", start);
    if (end == std::string::npos) end = path.size();
    const std::string segment = path.substr(start, end - start);
    // "maps/" with "../img/a.png" drops "maps" again and gives "img/a.png".
    if (segment == "..") {
      if (segments.empty()) refuse(joined, "it climbs above the asset root");
      segments.pop_back();
    } else if (!segment.empty() && segment != ".") {
      segments.push_back(segment);
    }
    start = end + 1;
  }
  std::string id;
  for (const std::string& segment : segments) id += (id.empty() ? "" : "/") + segment;
  // Dropped segments can bring a drive to the front: "a/../C:/x" passes the tests above but
  // becomes "C:/x".
  AssetLibrary::checkId(id);
  return prefix + id;
}

}  // namespace loom
