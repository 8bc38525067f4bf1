/*
 * Answers requests for assets by id, first from the built-in entries and then from files below the
 * root folders. Every kind of content goes through the same two steps, finding the entry or file
 * and reading its bytes, after which fonts, sounds and pictures are built from the result. File
 * ids are checked as text before the file system is asked, and a path that meets a link is also
 * compared with the real root. The real forms of the roots are kept in one table shared by all
 * libraries of the process and guarded by a mutex.
 */
#include "loom/AssetLibrary.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <system_error>

#include "loom/audio/AudioBuffer.h"
#include "loom/text/Font.h"
#include "vellum/core/Ascii.h"
#include "vellum/core/Error.h"
#include "vellum/core/PathCheck.h"
#include "vellum/core/Reflect.h"
#include "vellum/display/BitmapData.h"

namespace loom {

namespace fs = std::filesystem;
using vellum::core::Error;

namespace {

constexpr std::string_view FILE_PREFIX = "assets/";

std::optional<std::vector<uint8_t>> readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return std::nullopt;
  // Read in one block where the size is known (a byte at a time was a tenth of a start-up
  // under the sanitizers); a stream with no size (a pipe) is read to its end.
  const std::streamoff size = in.tellg();
  if (size < 0 || !in.seekg(0)) {
    // A failed tellg or seekg leaves the stream in a failed state, in which the iterators below
    // would read nothing.
    in.clear();
    in.seekg(0);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in),
                                std::istreambuf_iterator<char>());
  }
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  in.read(reinterpret_cast<char*>(bytes.data()), size);
  // A file that shrank since its size was taken delivers fewer bytes; the unread tail of zeros is
  // cut off. The short read also leaves the stream failed, so the step below is skipped.
  bytes.resize(static_cast<size_t>(in.gcount()));
  // A file that grew since its size was taken: the rest too.
  if (in)
    bytes.insert(bytes.end(), std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return bytes;
}

// Guards realRoots(); hold it for each access to the table.
std::mutex& realRootsMutex() {
  static std::mutex m;
  return m;
}

std::map<std::string, fs::path>& realRoots() {
  static std::map<std::string, fs::path> roots;
  return roots;
}

// The real form of a root folder, asked of the file system once while the folder is there.
fs::path realRoot(const std::string& rootName, std::error_code& ec) {
  {
    std::lock_guard<std::mutex> lock(realRootsMutex());
    auto it = realRoots().find(rootName);
    if (it != realRoots().end()) return it->second;
  }
  // The lock is not held while the file system is asked, so two threads may work out the same root
  // at once; the emplace below then keeps the first result.
  fs::path root = fs::weakly_canonical(fs::path(rootName), ec);
  if (ec) return root;
  std::error_code dirError;
  // A root not yet made is asked again next time.
  if (!fs::is_directory(root, dirError)) return root;
  std::lock_guard<std::mutex> lock(realRootsMutex());
  realRoots().emplace(rootName, root);
  return root;
}

// Parts separated by single slashes, none empty or ".": such a path below a real folder
// spells its real path when none of its parts is a link.
bool isCleanRelative(const std::string& rel) {
  // Refuses "a//b", "./a" and "a/" as well as the empty text, since each has an empty or "." part.
  // Such paths are not wrong, they only take the longer way through weakly_canonical.
  size_t start = 0;
  while (true) {
    const size_t end = rel.find('/', start);
    const size_t length = (end == std::string::npos ? rel.size() : end) - start;
    if (length == 0 || rel.compare(start, length, ".") == 0) return false;
    if (end == std::string::npos) return true;
    start = end + 1;
  }
}

// Linked is no final answer: it says that the walk met a link and the real path has to be worked
// out.
enum class Walk { File, Missing, Linked };

// Each part of a clean relative path below the real root, without following links.
Walk walkBelow(const fs::path& root, const std::string& rel) {
  fs::path at = root;
  fs::file_status status;
  size_t start = 0;
  // For "img/a.png" this asks about root/img, then root/img/a.png. The last part sets `end` to the
  // size, so `start` passes it and the loop ends.
  while (start <= rel.size()) {
    size_t end = rel.find('/', start);
    if (end == std::string::npos) end = rel.size();
    at /= rel.substr(start, end - start);
    std::error_code ec;
    status = fs::symlink_status(at, ec);
    // Tested before existence, so a link whose target is gone is still reported as a link.
    if (fs::is_symlink(status)) return Walk::Linked;
    if (ec || !fs::exists(status)) return Walk::Missing;
    start = end + 1;
  }
  // `status` is that of the last part, so a path that ends at a folder counts as missing.
  return fs::is_regular_file(status) ? Walk::File : Walk::Missing;
}

}  // namespace

void AssetLibrary::init() {}

void AssetLibrary::checkId(const std::string& id) {
  auto refuse = [&](const char* why) {
    std::string shown;
    // A raw NUL could cut the message short wherever it is read as a C string.
    for (char c : id) shown += c == '\0' ? std::string("\\0") : std::string(1, c);
    throw Error("Asset id \"" + shown + "\" is refused: " + why +
                "; asset ids are relative paths inside the asset folders");
  };
  if (id.find('\0') != std::string::npos) refuse("it contains a NUL character");
  if (!id.empty() && (id.front() == '/' || id.front() == '\\')) refuse("it is an absolute path");
  if (id.size() >= 2 && std::isalpha(static_cast<unsigned char>(id[0])) && id[1] == ':' &&
      (id.size() == 2 || id[2] == '/' || id[2] == '\\'))
    refuse("it is an absolute path");
  size_t start = 0;
  while (start <= id.size()) {
    size_t end = id.find_first_of("/\\", start);
    if (end == std::string::npos) end = id.size();
    // Whole segments are compared, with both slashes as separators: "a/../b" and "a\..\b" are
    // refused, "a..b" is not.
    if (id.compare(start, end - start, "..") == 0) refuse("it has a \"..\" segment");
    start = end + 1;
  }
}

std::string AssetLibrary::typeOfPath(const std::string& path) {
  // Lowered first, so "A.PNG" is an IMAGE too. No extension gives MUSIC; a file meets that request
  // as a SOUND, through typeServes.
  std::string ext = vellum::core::Ascii::lower(fs::path(path).extension().string());
  if (ext == ".png" || ext == ".jpg" || ext == ".jpeg") return "IMAGE";
  if (ext == ".ogg" || ext == ".mp3" || ext == ".wav") return "SOUND";
  if (ext == ".ttf" || ext == ".otf") return "FONT";
  static const char* texts[] = {".txt", ".xml", ".json", ".tsv", ".csv",
                                ".mpf", ".tsx", ".tmx",  ".vdf", ".evg"};
  for (const char* t : texts)
    if (ext == t) return "TEXT";
  return "BINARY";
}

// The relation is not symmetric for every type: a BINARY asset serves a TEXT request but not an
// IMAGE one, while a BINARY request takes anything.
bool AssetLibrary::typeServes(const std::string& assetType, const std::string& requested) {
  if (requested.empty() || requested == "BINARY") return true;
  if (assetType == requested) return true;
  bool sound = assetType == "SOUND" || assetType == "MUSIC";
  if (sound && (requested == "SOUND" || requested == "MUSIC")) return true;
  return requested == "TEXT" && assetType == "BINARY";
}

std::vector<std::string> AssetLibrary::defaultRoots() {
  std::vector<std::string> result;
  std::error_code ec;
  auto cwd = fs::current_path(ec);
  if (!ec) result.push_back((cwd / "assets").string());
#ifdef EV_SOURCE_DIR
  result.push_back(std::string(EV_SOURCE_DIR) + "/assets");
#endif
  return result;
}

std::string AssetLibrary::resolveFile(const std::string& id) const {
  return resolveIn(roots, id);
}

std::string AssetLibrary::resolveIn(const std::vector<std::string>& roots, const std::string& id) {
  // Comes before the prefix test, so a refused id raises the error even when it does not begin
  // with "assets/".
  checkId(id);
  if (id.compare(0, FILE_PREFIX.size(), FILE_PREFIX) != 0) return {};
  // "assets/img/a.png" is looked up as "img/a.png", since each root itself stands for "assets/".
  std::string rel = id.substr(FILE_PREFIX.size());
  if (rel.empty()) return {};
  // The first root that has the file wins, so an earlier folder can override single files of a
  // later one.
  for (const auto& rootName : roots)
    if (std::string file = fileBelow(rootName, rel); !file.empty()) return file;
  return {};
}

std::string AssetLibrary::fileBelow(const std::string& rootName, const std::string& rel) {
  std::error_code ec;
  fs::path root = realRoot(rootName, ec);
  if (ec || rel.empty()) return {};
  fs::path candidate = root / rel;
  if (isCleanRelative(rel)) {
    // Below a real root, a relative path without links is its own real path: each part is
    // asked for itself, not the whole path again.
    const Walk walk = walkBelow(root, rel);
    // Only Linked goes on to the steps below; the other two answers are final.
    if (walk == Walk::File) return candidate.string();
    if (walk == Walk::Missing) return {};
  }
  if (!fs::is_regular_file(candidate, ec)) return {};
  // A link below the root may point anywhere; only what really lies inside counts.
  fs::path real = fs::weakly_canonical(candidate, ec);
  if (ec || !vellum::core::PathCheck::isInside(real, root)) return {};
  // For a link this is the target's path, so the type is taken from the target's extension, not
  // from the id's.
  return real.string();
}

void AssetLibrary::forgetRealRoots() {
  std::lock_guard<std::mutex> lock(realRootsMutex());
  realRoots().clear();
}

// An entry hides a file of the same id, and its id is not put through checkId. Any other id is, so
// this and the methods built on it can throw. An entry with an empty type looks unknown to
// exists().
std::string AssetLibrary::typeOf(const std::string& id) {
  auto it = entries.find(id);
  if (it != entries.end()) return it->second.type;
  std::string file = resolveFile(id);
  return file.empty() ? std::string() : typeOfPath(file);
}

bool AssetLibrary::exists(const std::string& id, const std::string& type) {
  std::string own = typeOf(id);
  return !own.empty() && typeServes(own, type);
}

// What this library knows it can also deliver at once; one that has to fetch its assets first can
// override this.
bool AssetLibrary::isLocal(const std::string& id, const std::string& type) {
  return exists(id, type);
}

std::string AssetLibrary::getPath(const std::string& id) {
  auto it = entries.find(id);
  if (it != entries.end()) return it->second.path;
  return resolveFile(id);
}

std::optional<std::vector<uint8_t>> AssetLibrary::getBytes(const std::string& id) {
  auto it = entries.find(id);
  if (it != entries.end()) {
    // A path takes precedence over the entry's own bytes, and when that file cannot be read the
    // answer is none, without falling back to them. An entry with neither gives an empty vector,
    // which is not the same as none.
    if (!it->second.path.empty()) return readFile(it->second.path);
    return it->second.bytes;
  }
  std::string file = resolveFile(id);
  if (file.empty()) return std::nullopt;
  return readFile(file);
}

std::optional<uint64_t> AssetLibrary::getSize(const std::string& id) {
  auto it = entries.find(id);
  // Only entries held in memory are answered here; one with a path goes on, and getPath returns
  // that path.
  if (it != entries.end() && it->second.path.empty()) return it->second.bytes.size();
  const std::string file = getPath(id);
  if (file.empty()) return std::nullopt;
  std::error_code ec;
  const uintmax_t size = fs::file_size(file, ec);
  if (ec) return std::nullopt;
  return static_cast<uint64_t>(size);
}

std::optional<std::string> AssetLibrary::getText(const std::string& id) {
  auto bytes = getBytes(id);
  if (!bytes) return std::nullopt;
  return std::string(bytes->begin(), bytes->end());
}

vellum::core::Ref<loom::text::Font> AssetLibrary::getFont(const std::string& id) {
  std::string file = getPath(id);
  if (!file.empty()) return loom::text::Font::fromFile(file);
  // Reached for entries whose bytes are in the program, and for unknown ids, for which getBytes
  // gives none.
  auto bytes = getBytes(id);
  if (!bytes) return nullptr;
  return loom::text::Font::fromBytes(std::move(*bytes));
}

vellum::core::Ref<loom::audio::AudioBuffer> AssetLibrary::getAudioBuffer(const std::string& id) {
  auto bytes = getBytes(id);
  return bytes ? loom::audio::AudioBuffer::fromBytes(std::move(*bytes)) : nullptr;
}

vellum::core::Ref<vellum::display::BitmapData> AssetLibrary::getImage(const std::string& id) {
  auto bytes = getBytes(id);
  if (!bytes || bytes->empty()) return nullptr;
  try {
    return vellum::display::BitmapData::fromBytes(*bytes);
  } catch (const Error&) {
    // A picture that does not decode counts as missing.
    return nullptr;
  }
}

std::string AssetLibrary::imageFile(const std::string&) {
  return {};
}

bool AssetLibrary::refusePicture(const std::string&, const std::string&) {
  return false;
}

std::vector<std::string> AssetLibrary::list(const std::string& type) {
  std::vector<std::string> ids;
  // The map is ordered by key, so the ids come out sorted.
  for (const auto& [id, entry] : entries)
    if (typeServes(entry.type, type)) ids.push_back(id);
  return ids;
}

}  // namespace loom

VELLUM_DEFINE_CLASS(loom::AssetLibrary, "loom.AssetLibrary", vellum::core::Object) {
  c.constructor();
}
