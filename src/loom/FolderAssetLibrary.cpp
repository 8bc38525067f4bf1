/*
 * Serves the files below a list of root folders, each given relative to one base directory, under
 * ids that begin with the root's own name. One check stands in front of lookup, reading and
 * listing: it tests the id as text, then compares real paths, and returns a reason or nothing. The
 * callers differ in what they make of that reason: a lookup says false, a listing leaves the id
 * out, and a read throws with the reason in its message.
 */
#include "loom/FolderAssetLibrary.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <system_error>

#include "vellum/core/Error.h"
#include "vellum/core/Reflect.h"

namespace loom {

namespace fs = std::filesystem;

namespace {

constexpr size_t MAX_ID_LENGTH = 4096;

std::string lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// The id as shown in a message: ids can be whole description texts.
std::string shown(const std::string& id) {
  // A longer id is cut to 77 characters and three dots, 80 in all.
  std::string text = id.size() > 80 ? id.substr(0, 77) + "..." : id;
  for (char& c : text)
    if (static_cast<unsigned char>(c) < 0x20) c = ' ';
  return "\"" + text + "\"";
}

// Both slashes separate, and empty and "." steps are dropped: "a//./b\c" gives a, b, c. A ".." is
// kept so that the caller can refuse it.
std::vector<std::string> steps(const std::string& id) {
  std::vector<std::string> parts;
  std::string part;
  for (char c : id) {
    if (c == '/' || c == '\\') {
      if (!part.empty() && part != ".") parts.push_back(part);
      part.clear();
    } else {
      part += c;
    }
  }
  if (!part.empty() && part != ".") parts.push_back(part);
  return parts;
}

// Compares whole components, so "assets2/x" is not inside "assets". A folder counts as inside
// itself.
bool isInside(const fs::path& path, const fs::path& folder) {
  auto p = path.begin();
  for (auto f = folder.begin(); f != folder.end(); ++f, ++p) {
    if (f->empty()) continue;  // a trailing separator
    if (p == path.end() || *p != *f) return false;
  }
  return true;
}

}  // namespace

void FolderAssetLibrary::init(const std::string& baseDirectory, std::vector<std::string> roots) {
  std::error_code ec;
  // Made absolute once, so a later change of the working directory does not move the library.
  _base = fs::absolute(fs::path(baseDirectory), ec);
  if (ec) _base = fs::path(baseDirectory);
  _roots = std::move(roots);
}

std::string FolderAssetLibrary::refusal(const std::string& id, fs::path* file) const {
  // Must come first: front() below needs a character.
  if (id.empty()) return "it is empty";
  if (id.size() > MAX_ID_LENGTH) return "it is too long";
  if (id.find('\0') != std::string::npos) return "it holds a NUL character";
  if (id.front() == '/' || id.front() == '\\' ||
      (id.size() >= 2 && std::isalpha(static_cast<unsigned char>(id[0])) && id[1] == ':'))
    return "it is an absolute path";
  std::vector<std::string> parts = steps(id);
  if (std::find(parts.begin(), parts.end(), "..") != parts.end()) return "it holds a \"..\" step";
  const fs::path* root = nullptr;
  fs::path relative;
  for (const auto& part : parts) relative /= part;
  std::vector<fs::path> rootPaths;
  for (const auto& r : _roots) rootPaths.emplace_back(fs::path(r).lexically_normal());
  // The last root that fits is taken: with "assets" and "assets/mods", the id "assets/mods/x" is
  // held to the second. `root` points into rootPaths, which must not grow from here on.
  for (const auto& r : rootPaths)
    if (isInside(relative, r) && relative != r) root = &r;
  if (!root) return "it is not inside the asset folders";
  // Links may still lead elsewhere: the real path must stay below the real root.
  std::error_code ec;
  fs::path real = fs::weakly_canonical(_base / relative, ec);
  if (ec) return "it cannot be resolved";
  fs::path realRoot = fs::weakly_canonical(_base / *root, ec);
  if (ec || !isInside(real, realRoot)) return "it leads out of the asset folders";
  // The caller gets the resolved path, so it opens the very path that was compared with the root.
  if (file) *file = real;
  return {};
}

fs::path FolderAssetLibrary::resolve(const std::string& id) const {
  fs::path file;
  std::string reason = refusal(id, &file);
  if (!reason.empty())
    throw vellum::core::Error("Asset id " + shown(id) + " is refused: " + reason);
  return file;
}

bool FolderAssetLibrary::matchesType(const fs::path& file, const std::string& type) {
  // Any file may be asked for as TEXT, whatever its extension.
  if (type.empty() || type == "BINARY" || type == "TEXT") return true;
  const std::string ext = lower(file.extension().string());
  if (type == "IMAGE") return ext == ".png" || ext == ".jpg" || ext == ".jpeg";
  if (type == "SOUND" || type == "MUSIC") return ext == ".ogg" || ext == ".mp3" || ext == ".wav";
  if (type == "FONT") return ext == ".ttf" || ext == ".otf";
  return false;
}

bool FolderAssetLibrary::exists(const std::string& id, const std::string& type) {
  fs::path file;
  if (!refusal(id, &file).empty()) return false;
  std::error_code ec;
  return fs::is_regular_file(file, ec) && matchesType(file, type);
}

std::optional<std::vector<uint8_t>> FolderAssetLibrary::getBytes(const std::string& id) {
  fs::path file = resolve(id);
  std::error_code ec;
  // An absent file gives none, while one that is there but cannot be read, or is too large, raises
  // an error.
  if (!fs::is_regular_file(file, ec)) return std::nullopt;
  uintmax_t size = fs::file_size(file, ec);
  if (ec) throw vellum::core::Error("Asset " + shown(id) + " cannot be read: " + ec.message());
  if (size > MAX_FILE_SIZE) throw vellum::core::Error("Asset " + shown(id) + " is too large");
  std::ifstream in(file, std::ios::binary);
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  if (size > 0) in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size));
  // Catches a file that did not open, even an empty one, and one that ended before `size` bytes
  // were read.
  if (!in) throw vellum::core::Error("Asset " + shown(id) + " cannot be read");
  return bytes;
}

std::vector<std::string> FolderAssetLibrary::list(const std::string& type) {
  std::vector<std::string> ids;
  for (const auto& root : _roots) {
    std::error_code ec;
    fs::recursive_directory_iterator it(_base / root, ec), end;
    // A root that cannot be opened, or an error while stepping on, ends the walk of that root
    // only; the ids found so far are kept.
    for (; !ec && it != end; it.increment(ec)) {
      if (!it->is_regular_file(ec) || !matchesType(it->path(), type)) continue;
      // For the root "assets" a file img/a.png becomes "assets/img/a.png", with forward slashes on
      // every platform, the form that exists() and getBytes() take.
      std::string id =
          (fs::path(root) / fs::relative(it->path(), _base / root, ec)).generic_string();
      // Leaves out files that a read would refuse, such as a link to a file outside the root.
      if (refusal(id, nullptr).empty()) ids.push_back(id);
    }
  }
  // Directory iteration has no set order; sorting makes the list repeatable.
  std::sort(ids.begin(), ids.end());
  return ids;
}

}  // namespace loom

VELLUM_DEFINE_CLASS(loom::FolderAssetLibrary, "loom.FolderAssetLibrary", loom::AssetLibrary) {}
