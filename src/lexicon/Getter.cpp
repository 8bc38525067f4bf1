/*
 * Answers three questions about files: whether a path exists, what text it holds and what a folder
 * contains. Each question goes first to the caller's own function, if one is set, and otherwise to
 * the variant for the chosen framework. Vellum and Loom ask their asset libraries, VanillaSys
 * reads the disk after plainPath has accepted the path, and Retired finds nothing. Most failures
 * come back as false or an empty optional.
 */
#include "lexicon/Getter.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>

#include "kite/addons/ui/U.h"
#include "loom/Assets.h"
#include "vellum/Assets.h"
#include "vellum/core/PathCheck.h"

namespace lexicon {

namespace fs = std::filesystem;

namespace {

std::string slashes(std::string text) {
  std::replace(text.begin(), text.end(), '\\', '/');
  return text;
}

// File-system paths are this library's folder joined with parts from data (index entries,
// locale codes). The folder may be absolute and a listed folder ends in a separator, so those
// two are set aside; what is left must stay below the root, or the file is treated as absent.
bool plainPath(const std::string& path) {
  // Only this view is trimmed; callers go on using the full path. All leading separators go but
  // just one trailing one, so "/data/en/" is checked as "data/en".
  std::string_view rest = path;
  while (!rest.empty() && (rest.front() == '/' || rest.front() == '\\')) rest.remove_prefix(1);
  if (!rest.empty() && (rest.back() == '/' || rest.back() == '\\')) rest.remove_suffix(1);
  if (rest.empty()) return true;  // the root or the working folder itself
  return vellum::core::PathCheck::staysBelow(rest);
}

}  // namespace

// With no framework given, Vellum answers whatever the three functions do not.
Getter::Getter(std::optional<Framework> framework, CheckFile checkFile, GetText getText,
               GetDirectoryContents getDirectoryContents)
    : framework(framework.value_or(Framework::Vellum)),
      checkFile_Custom(std::move(checkFile)),
      getText_Custom(std::move(getText)),
      getDirectoryContents_Custom(std::move(getDirectoryContents)) {}

// The getter still answers after this, but through its framework alone.
void Getter::destroy() {
  checkFile_Custom = nullptr;
  getText_Custom = nullptr;
  getDirectoryContents_Custom = nullptr;
}

bool Getter::checkFile(const std::string& path) {
  // The answer of a custom function is final: a false here does not lead on to the framework.
  if (checkFile_Custom) return checkFile_Custom(path);
  switch (framework) {
    case Framework::Vellum:
      return checkFile_Vellum(path);
    case Framework::Loom:
      return checkFile_Loom(path);
    case Framework::Retired:
      return checkFile_Retired(path);
    case Framework::VanillaSys:
      return checkFile_VanillaSys(path);
    case Framework::Custom:
      return false;
  }
  // Reached only if framework holds a value outside the enum, since every named case returns.
  return false;
}

std::optional<std::string> Getter::getText(const std::string& path) {
  if (getText_Custom) return getText_Custom(path);
  switch (framework) {
    case Framework::Vellum:
      return getText_Vellum(path);
    case Framework::Loom:
      return getText_Loom(path);
    case Framework::Retired:
      return getText_Retired(path);
    case Framework::VanillaSys:
      return getText_VanillaSys(path);
    case Framework::Custom:
      return std::nullopt;
  }
  return std::nullopt;
}

std::optional<std::vector<std::string>> Getter::getDirectoryContents(const std::string& path) {
  if (getDirectoryContents_Custom) return getDirectoryContents_Custom(path);
  switch (framework) {
    case Framework::Vellum:
      return getDirectoryContents_Vellum(path);
    case Framework::Loom:
      return getDirectoryContents_Loom(path);
    case Framework::Retired:
      return getDirectoryContents_Retired(path);
    case Framework::VanillaSys:
      return getDirectoryContents_VanillaSys(path);
    case Framework::Custom:
      // An empty list, where Retired gives no list at all; callers can tell the two apart.
      return std::vector<std::string>();
  }
  return std::nullopt;
}

std::optional<std::vector<std::string>> Getter::getDirectoryContents_Vellum(
    const std::string& path) {
  // The library lists all its text assets, and limitPath picks those under the folder. A folder
  // that matches nothing gives an empty list, and entries keep their whole path, unlike the bare
  // names from VanillaSys.
  return limitPath(vellum::Assets::list("TEXT"), path);
}
std::optional<std::string> Getter::getText_Vellum(const std::string& path) {
  return vellum::Assets::getText(path, kite::addons::ui::U::MAX_TEXT_BYTES);
}
bool Getter::checkFile_Vellum(const std::string& path) {
  return vellum::Assets::exists(path);
}

std::optional<std::vector<std::string>> Getter::getDirectoryContents_Loom(const std::string& path) {
  return limitPath(loom::Assets::list("TEXT"), path);
}
std::optional<std::string> Getter::getText_Loom(const std::string& path) {
  return loom::Assets::getText(path, kite::addons::ui::U::MAX_TEXT_BYTES);
}
bool Getter::checkFile_Loom(const std::string& path) {
  return loom::Assets::exists(path);
}

std::optional<std::vector<std::string>> Getter::getDirectoryContents_Retired(const std::string&) {
  return std::nullopt;
}
std::optional<std::string> Getter::getText_Retired(const std::string&) {
  return std::nullopt;
}
bool Getter::checkFile_Retired(const std::string&) {
  return false;
}

std::optional<std::vector<std::string>> Getter::getDirectoryContents_VanillaSys(
    const std::string& path) {
  if (!plainPath(path)) return std::nullopt;
  std::error_code ec;
  // The error_code form reports a failed lookup as false instead of throwing, so a missing folder
  // and a plain file both end here.
  if (!fs::is_directory(path, ec)) return std::nullopt;
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(path, ec)) {
    // Names only, without the folder; subfolders are listed but not entered.
    names.push_back(entry.path().filename().string());
  }
  // The directory iterator promises no order, so sorting makes the result repeatable.
  std::sort(names.begin(), names.end());
  return names;
}

std::optional<std::string> Getter::getText_VanillaSys(const std::string& path) {
  if (!plainPath(path)) return std::nullopt;
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) return std::nullopt;
  // The size is checked before the file is opened, so a file over the cap is never read into
  // memory.
  auto size = fs::file_size(path, ec);
  // The same cap as every other data text.
  if (ec || size > kite::addons::ui::U::MAX_TEXT_BYTES) return std::nullopt;
  // Binary mode keeps the bytes as stored, including CRLF line ends.
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream out;
  // An empty file inserts nothing and sets the stream's fail bit, but str() still returns an empty
  // string, so the caller gets empty text and not an absent one.
  out << in.rdbuf();
  return out.str();
}

bool Getter::checkFile_VanillaSys(const std::string& path) {
  if (!plainPath(path)) return false;
  std::error_code ec;
  // True for folders too, whereas getText_VanillaSys accepts regular files only.
  return fs::exists(path, ec);
}

std::vector<std::string> Getter::limitPath(const std::vector<std::string>& paths,
                                           const std::string& folder) {
  std::vector<std::string> result;
  // Both sides get forward slashes, so "data\en\" matches "data/en/a.csv". Results carry forward
  // slashes as well.
  const std::string prefix = slashes(folder);
  for (const auto& path : paths) {
    std::string p = slashes(path);
    // A path shorter than the prefix compares unequal and is left out; an empty folder keeps every
    // path.
    if (p.compare(0, prefix.size(), prefix) == 0) result.push_back(std::move(p));
  }
  return result;
}

}  // namespace lexicon
