/*
 * Serves assets from two sources behind one set of getters: classes compiled into the program and
 * files named by the manifest. init enters the built-in table first and the manifest second,
 * filling _className, _path and _type, which the lookups then consult. Getters try the built-in
 * class first and otherwise go to the file system through readablePath, which lets through only
 * files inside the working directory. With live reload on, a timer calls poll, which reads the
 * manifest again into the same tables.
 */
#include "evig1/DefaultAssetLibrary.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "evig1/AssetManifest.h"
#include "evig1/FontAsset.h"
#include "evig1/FontAssetWrapper.h"
#include "evig1/__ASSET__kite_fonts_kitepixel_ttf.h"
#include "evig1/__ASSET__kite_fonts_kitesans_ttf.h"
#include "evig1/__ASSET__kite_images_ui_button_png.h"
#include "evig1/__ASSET__kite_sounds_beep_ogg.h"
#include "evig1/__ASSET__kite_sounds_kite_ogg.h"
#include "loom/Assets.h"
#include "loom/app/Timer.h"
#include "loom/audio/AudioBuffer.h"
#include "loom/graphics/Image.h"
#include "loom/text/Font.h"
#include "loom/utils/Bytes.h"
#include "vellum/core/Error.h"
#include "vellum/core/Reflect.h"
#include "vellum/core/Sys.h"
#include "vellum/core/Trace.h"
#include "vellum/display/BitmapData.h"
#include "vellum/text/Font.h"

namespace fs = std::filesystem;
using vellum::core::Error;
using vellum::core::Ref;

VELLUM_DEFINE_CLASS(DefaultAssetLibrary, "DefaultAssetLibrary", loom::AssetLibrary) {
  c.constructor();
}

namespace {

// The variable exists for its initialiser, which hands the factory to the asset registry during
// static initialisation, before ApplicationMain::start initialises the registry. The library
// itself is made only when the factory is called; the comma expression just yields a value to
// store.
[[maybe_unused]] const bool g_registered =
    (loom::Assets::setDefaultLibraryFactory(
         [] { return Ref<loom::AssetLibrary>(vellum::core::make<DefaultAssetLibrary>()); }),
     true);

[[noreturn]] void invalidCast() {
  throw Error("Invalid Cast");
}

// Why a file that did not read is not there to read, naming it.
std::string unreadFileProblem(const std::string& file) {
  std::error_code ec;
  const fs::path cwd = fs::current_path(ec);
  const std::string folder = ec ? std::string("the working folder") : cwd.string();
  const auto status = fs::status(file, ec);
  if (!fs::exists(status))
    return file + ": there is none in " + folder + " (tools/make-content makes it)";
  if (!fs::is_regular_file(status)) return file + ": in " + folder + " it is not a plain file";
  // Opening the file again tells two cases apart: if it opens, the earlier read failed for another
  // reason than access; if not, errno says why.
  if (std::FILE* f = std::fopen(file.c_str(), "rb")) {
    std::fclose(f);
    return file + ": in " + folder + " it could not be read whole";
  }
  return file + ": in " + folder + " it could not be read (" + std::strerror(errno) + ")";
}

}  // namespace

const std::array<DefaultAssetLibrary::BuiltIn, DefaultAssetLibrary::BUILT_IN_COUNT>&
DefaultAssetLibrary::builtIns() {
  static const std::array<BuiltIn, BUILT_IN_COUNT> table = [] {
    std::array<BuiltIn, BUILT_IN_COUNT> t{};
    // The fonts take the rows from 0, and the fixed rows below start at 30, so FontAsset::COUNT
    // must be 30. One more font would have its row overwritten by the beep sound unless the later
    // indices and BUILT_IN_COUNT move up with it.
    for (size_t row = 0; row < FontAsset::COUNT; ++row)
      t[row] = {FontAsset::table()[row].id, "FONT", &FontAsset::classOf(row)};
    t[30] = {"kite/sounds/beep.ogg", "SOUND", &__ASSET__kite_sounds_beep_ogg::staticClass()};
    t[31] = {"kite/sounds/kite.ogg", "SOUND", &__ASSET__kite_sounds_kite_ogg::staticClass()};
    t[32] = {"kite/fonts/kitepixel.ttf", "FONT", &__ASSET__kite_fonts_kitepixel_ttf::staticClass()};
    t[33] = {"kite/fonts/kitesans.ttf", "FONT", &__ASSET__kite_fonts_kitesans_ttf::staticClass()};
    t[34] = {"kite/images/ui/button.png", "IMAGE",
             &__ASSET__kite_images_ui_button_png::staticClass()};
    return t;
  }();
  return table;
}

void DefaultAssetLibrary::init() {
  loom::AssetLibrary::init();
  for (const auto* wrapper : FontAssetWrapper::classes())
    vellum::text::Font::registerFont(*wrapper);
  // Built-in ids go in before the manifest is read: loadManifest skips ids it finds in _className,
  // and list gives ids in the order they were entered.
  for (const auto& row : builtIns()) {
    _className[std::string(row.id)] = row.cls;
    setType(std::string(row.id), std::string(row.type));
  }
  loadManifest();
  const auto& args = vellum::core::Sys::args();
  if (std::find(args.begin(), args.end(), "-livereload") == args.end()) return;
  std::error_code ec;
  // Made absolute once, so a later change of working directory does not change which file's time
  // is watched. If that fails, the relative name is used.
  fs::path absolute = fs::absolute(MANIFEST, ec);
  _manifestAbsolute = ec ? std::string(MANIFEST) : absolute.string();
  _lastModified = modificationTime(_manifestAbsolute);
  _timer = vellum::core::make<loom::app::Timer>(
      LIVE_RELOAD_MS, vellum::core::Callable<void()>::bind(self<DefaultAssetLibrary>(),
                                                           &DefaultAssetLibrary::poll));
}

double DefaultAssetLibrary::modificationTime(const std::string& file) {
  struct stat st {};
  if (::stat(file.c_str(), &st) != 0) return 0;
  // Whole milliseconds: 5 s and 250,999,999 ns give 5,250.
  return static_cast<double>(st.st_mtim.tv_sec) * 1000.0 +
         static_cast<double>(st.st_mtim.tv_nsec / 1000000);
}

void DefaultAssetLibrary::poll() {
  double time = modificationTime(_manifestAbsolute);
  // A missing file has time 0, so deleting the manifest triggers nothing and keeps the records
  // already known. A file put back with the same or an older time is ignored as well.
  if (!(time > _lastModified)) return;
  // Stored before the load, so a manifest that does not parse is warned about once per change and
  // not at every poll. The listeners are told even when that load took no records.
  _lastModified = time;
  loadManifest();
  onChange.dispatch();
}

void DefaultAssetLibrary::setType(const std::string& id, const std::string& type) {
  auto [it, added] = _type.insert_or_assign(id, type);
  // An id already known keeps its place and only its type is replaced, so _ids holds no
  // duplicates.
  if (added) _ids.push_back(id);
}

void DefaultAssetLibrary::loadManifest() {
  auto warn = [](const std::string& what) {
    vellum::core::Trace::trace("Warning: " + what + "; no record of it was used");
  };
  std::vector<AssetManifest::Record> records;
  // Every failure of the read, running out of memory included, takes the one warning.
  try {
    std::error_code ec;
    // The size is asked first so that an oversized file is turned away without being read into
    // memory. If the size cannot be had, the read below goes ahead and settles the matter.
    const uintmax_t size = fs::file_size(MANIFEST, ec);
    if (!ec && size > AssetManifest::MAX_BYTES) {
      warn(std::string(MANIFEST) + ": " + std::to_string(size) + " bytes is over the limit of " +
           std::to_string(AssetManifest::MAX_BYTES));
      return;
    }
    auto file = loom::utils::Bytes::readFile(MANIFEST);
    // Set as soon as the read is done and before parsing, so it speaks only of a file that could
    // not be read. One that reads but does not parse leaves it empty and gives a warning, and
    // start-up goes on.
    _manifestProblem = file ? std::string() : unreadFileProblem(MANIFEST);
    if (!file || file->data.empty()) return;
    std::string_view text(reinterpret_cast<const char*>(file->data.data()), file->data.size());
    records = AssetManifest::read(text, MANIFEST);
  } catch (const Error& e) {
    warn(e.message());
    return;
  } catch (const std::bad_alloc&) {
    warn(std::string(MANIFEST) + ": out of memory while reading it");
    return;
  } catch (const std::exception& e) {
    warn(std::string(MANIFEST) + ": " + e.what());
    return;
  }
  // The tables are touched only after the whole text has parsed, so a bad manifest leaves the
  // earlier entries as they were. When two records share an id, the later one's path and type
  // stand.
  for (const auto& record : records) {
    if (_className.count(record.id)) continue;
    _path[record.id] = record.path;
    setType(record.id, record.type);
  }
}

std::string DefaultAssetLibrary::typeOf(const std::string& id) const {
  auto it = _type.find(id);
  return it == _type.end() ? std::string() : it->second;
}

const vellum::core::ClassInfo* DefaultAssetLibrary::builtInClass(const std::string& id) const {
  auto it = _className.find(id);
  return it == _className.end() ? nullptr : it->second;
}

Ref<vellum::core::Object> DefaultAssetLibrary::createBuiltIn(
    const vellum::core::ClassInfo& cls) const {
  return cls.create();
}

// The path is returned as the manifest wrote it, not in resolved form; fileBelow's result serves
// only as the test. Unknown ids, built-in ids and empty paths give an empty string too.
std::string DefaultAssetLibrary::readablePath(const std::string& id) const {
  auto it = _path.find(id);
  if (it == _path.end() || it->second.empty()) return {};
  std::error_code ec;
  const fs::path cwd = fs::current_path(ec);
  if (ec) return {};
  // Asked of every read: the working directory's real form is kept, and a path without
  // links is checked part by part (a linked one as a whole).
  if (loom::AssetLibrary::fileBelow(cwd.string(), it->second).empty()) return {};
  return it->second;
}

bool DefaultAssetLibrary::exists(const std::string& id, const std::string& type) {
  // Unknown ids are false for every type; for known ones typeServes decides whether the stored
  // type answers the one asked for.
  auto it = _type.find(id);
  return it != _type.end() && typeServes(it->second, type);
}

bool DefaultAssetLibrary::isLocal(const std::string&, const std::string&) {
  return true;
}

// Gives the manifest's path without the check readablePath makes, so a result does not mean the
// file can be read. Built-in ids give an empty string, since loadManifest never enters a path for
// them.
std::string DefaultAssetLibrary::getPath(const std::string& id) {
  auto it = _path.find(id);
  return it == _path.end() ? std::string() : it->second;
}

std::optional<std::vector<uint8_t>> DefaultAssetLibrary::getBytes(const std::string& id) {
  if (const auto* cls = builtInClass(id)) {
    auto bytes = vellum::core::cast<loom::utils::Bytes>(createBuiltIn(*cls));
    if (!bytes) invalidCast();
    // The data can be moved out because the instance was made for this call.
    return std::move(bytes->data);
  }
  auto bytes = loom::utils::Bytes::readFile(readablePath(id));
  if (!bytes) return std::nullopt;
  return std::move(bytes->data);
}

std::optional<std::string> DefaultAssetLibrary::getText(const std::string& id) {
  // Goes through getBytes, so a built-in id that does not hold bytes raises the same error. The
  // bytes are copied unchanged, with no check of their encoding.
  auto bytes = getBytes(id);
  if (!bytes) return std::nullopt;
  return std::string(bytes->begin(), bytes->end());
}

Ref<vellum::display::BitmapData> DefaultAssetLibrary::getImage(const std::string& id) {
  Ref<loom::graphics::Image> image;
  if (const auto* cls = builtInClass(id)) {
    image = vellum::core::cast<loom::graphics::Image>(createBuiltIn(*cls));
    // A built-in id of the wrong kind is an error, while a file that is unreadable or does not
    // decode gives null.
    if (!image) invalidCast();
  } else {
    std::string file = readablePath(id);
    if (file.empty()) return nullptr;
    try {
      image = loom::graphics::Image::fromFile(file);
    } catch (const Error&) {
      // A file that does not decode counts as missing, as for every library.
      return nullptr;
    }
  }
  if (!image || image->width() <= 0 || image->height() <= 0) return nullptr;
  // The 1 by 1 bitmap is only a starting point for adoptInto, which is given the decoded image.
  auto bitmap = vellum::core::make<vellum::display::BitmapData>(1, 1, true, 0u);
  image->adoptInto(*bitmap);
  return bitmap;
}

std::string DefaultAssetLibrary::imageFile(const std::string& id) {
  // A built-in image has no file to name, so its id gives an empty string.
  return builtInClass(id) ? std::string() : readablePath(id);
}

Ref<loom::text::Font> DefaultAssetLibrary::getFont(const std::string& id) {
  if (const auto* cls = builtInClass(id)) {
    auto font = vellum::core::cast<loom::text::Font>(createBuiltIn(*cls));
    if (!font) invalidCast();
    return font;
  }
  auto it = _path.find(id);
  // An id unknown to both tables still goes to fromFile, with an empty name, so this getter has no
  // null return of its own.
  if (it == _path.end()) return loom::text::Font::fromFile(std::string());
  // A file outside the working directory is not read: the font keeps its path, without glyphs.
  auto font = vellum::core::make<loom::text::Font>();
  font->loadFile(it->second, readablePath(id));
  return font;
}

Ref<loom::audio::AudioBuffer> DefaultAssetLibrary::getAudioBuffer(const std::string& id) {
  if (const auto* cls = builtInClass(id)) {
    auto bytes = vellum::core::cast<loom::utils::Bytes>(createBuiltIn(*cls));
    if (!bytes) invalidCast();
    return loom::audio::AudioBuffer::fromBytes(std::move(bytes->data));
  }
  // Unknown ids and files outside the working directory reach fromFile as an empty name.
  return loom::audio::AudioBuffer::fromFile(readablePath(id));
}

std::vector<std::string> DefaultAssetLibrary::list(const std::string& type) {
  std::vector<std::string> ids;
  // Filtering goes through exists, so a type selects the same ids here as it does there; an empty
  // type selects all of them.
  for (const auto& id : _ids)
    if (type.empty() || exists(id, type)) ids.push_back(id);
  return ids;
}
