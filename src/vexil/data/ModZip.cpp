/*
 * Turns the entries of a mod archive into paths below a target folder and, on request, writes them
 * there. The overload taking a file name opens the archive and hands it on with strict off. The
 * other walks the entries once, making folders before the file inside them, so a listing and an
 * unpacking take the same steps.
 */
#include "vexil/data/ModZip.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "vellum/core/Error.h"
#include "vellum/core/PathCheck.h"
#include "vexil/data/ModArchive.h"
#include "vexil/util/UU.h"

namespace com::corvanta::vexil {

using vellum::core::Error;

namespace fs = std::filesystem;

// Only a strictly shorter folder replaces the root, so the first wins a tie: "a/b/c.txt" gives
// "a/b/", then "a/x.txt" gives "a/", which stays when "d/" follows.
std::string ModZip::findRootPath(const std::vector<std::string>& paths) {
  const std::string s = UU::getSlash();
  std::string root;
  for (const auto& p : paths) {
    std::string path = UU::fixSlashes(p);
    if (path.empty()) continue;
    if (path.compare(path.size() - s.size(), s.size(), s) != 0) {
      auto at = path.rfind(s);
      if (at == std::string::npos) continue;
      path.resize(at + s.size());
    }
    if (root.empty())
      root = path;
    else if (path.find(root) == std::string::npos && path.size() < root.size())
      root = path;
  }
  return root;
}

std::vector<std::string> ModZip::unzip(const std::string& archive, const std::string& target,
                                       bool write,
                                       const std::optional<std::vector<std::string>>& allowed,
                                       const std::string& prefix) {
  return unzip(ModArchive::open(archive), target, write, allowed, prefix, false);
}

std::vector<std::string> ModZip::unzip(const ModArchive& archive, const std::string& target,
                                       bool write,
                                       const std::optional<std::vector<std::string>>& allowed,
                                       const std::string& prefix, bool strict) {
  const std::string s = UU::getSlash();
  std::vector<std::string> result;
  fs::path root;
  if (write) {
    std::error_code ec;
    fs::create_directories(target, ec);
    // canonical fails on a path that does not exist, so testing ec here also catches a target that
    // create_directories left missing.
    root = fs::canonical(target, ec);
    if (ec)
      throw Error(target + ": the folder to unpack into cannot be made (" + ec.message() + ")");
  }
  auto permitted = [&](const std::string& path) {
    // No list permits every path; an empty list permits none.
    return !allowed || std::find(allowed->begin(), allowed->end(), path) != allowed->end();
  };
  // A link already in the target must not carry anything out of it.
  auto staysInside = [&](const std::string& path) {
    std::error_code ec;
    fs::path real = fs::weakly_canonical(path, ec);
    return !ec && vellum::core::PathCheck::isInside(real, root);
  };
  auto failed = [&](const std::string& path, const std::string& why) {
    // Without strict this returns, and a path whose write failed is still listed.
    if (strict) throw Error(archive.source() + ": " + path + " cannot be written (" + why + ")");
  };
  for (const auto& entry : archive.entries()) {
    if (entry.ignored || !entry.refused.empty()) continue;
    std::vector<std::string> parts = entry.parts;
    if (!prefix.empty()) {
      // With a prefix, "readme.txt" counts 1 and is skipped, while "mod/a.txt" counts 2 and
      // becomes "a.txt".
      if (parts.size() + (entry.folder ? 1 : 0) < 2) continue;
      parts.erase(parts.begin());
    }
    std::string file;
    if (!entry.folder) {
      file = parts.back();
      parts.pop_back();
    }
    std::string rel;
    for (const auto& folder : parts) {
      rel += folder;
      std::string path = target + s + rel;
      if (write && permitted(path)) {
        std::error_code ec;
        // create_directories also returns false for a folder already there, so only an error or a
        // non-folder counts as failure.
        if (!staysInside(path))
          failed(path, "it would lie outside " + target);
        else if (!fs::create_directories(path, ec) && (ec || !fs::is_directory(path, ec)))
          failed(path, ec ? ec.message() : "not a folder");
      }
      rel += s;
    }
    if (entry.folder) {
      if (!rel.empty()) result.push_back(target + s + rel);
      continue;
    }
    rel += file;
    // Read even when nothing is written, so a listing also raises on an entry that does not
    // unpack.
    std::vector<uint8_t> data = archive.read(entry);
    std::string path = target + s + rel;
    if (write && permitted(path)) {
      // The parent is checked because weakly_canonical would follow a link standing at the file's
      // own name.
      if (!staysInside(fs::path(path).parent_path().string()))
        failed(path, "it would lie outside " + target);
      else if (!UU::writeFileNoFollow(path, data))
        failed(path, std::strerror(errno));
    }
    result.push_back(path);
  }
  return result;
}

}  // namespace com::corvanta::vexil
