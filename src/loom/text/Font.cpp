#include "loom/text/Font.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include "vellum/core/Reflect.h"

namespace loom::text {

VELLUM_DEFINE_CLASS(loom::text::Font, "loom.text.Font", vellum::core::Object) {
  c.accessor("name", &Font::reflectedName, &Font::setReflectedName)
      .accessor("__fontPath", &Font::reflectedFontPath)
      .accessor("__fontPathWithoutDirectory", &Font::reflectedFontPathWithoutDirectory)
      .constructor();
}

namespace {

// The whole file, or nothing when it is missing, not a regular file, too large or unreadable.
std::vector<uint8_t> readFontFile(const std::string& path) {
  std::error_code ec;
  std::filesystem::path p(path);
  if (path.empty() || !std::filesystem::is_regular_file(p, ec) || ec) return {};
  uintmax_t size = std::filesystem::file_size(p, ec);
  if (ec || size == 0 || size > Font::MAX_FILE_BYTES) return {};
  std::ifstream in(p, std::ios::binary);
  if (!in) return {};
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size));
  if (in.gcount() != static_cast<std::streamsize>(size)) return {};
  return bytes;
}

std::string withoutDirectory(const std::string& path) {
  size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

void Font::init(std::optional<std::string> name_) {
  if (name_) name = std::move(name_);
  if (!_fontPath) return;
  if (!name) {
    // The name comes from the file.
    loadFile(*_fontPath);
    return;
  }
  _fontPathWithoutDirectory = withoutDirectory(*_fontPath);
  std::error_code ec;
  const std::filesystem::path absolute = std::filesystem::absolute(*_fontPath, ec);
  _src = nullptr;
  _pendingFile = ec ? *_fontPath : absolute.string();
}

void Font::readPendingFile() const {
  const std::string file = std::move(*_pendingFile);
  _pendingFile.reset();
  _src = FontFace::fromBytes(readFontFile(file));
}

vellum::core::Ref<Font> Font::fromFile(const std::string& path) {
  auto font = vellum::core::make<Font>();
  font->loadFile(path);
  return font;
}

vellum::core::Ref<Font> Font::fromBytes(std::vector<uint8_t> bytes,
                                        std::optional<std::string> name_) {
  auto font = vellum::core::make<Font>(std::move(name_));
  font->loadBytes(std::move(bytes));
  return font;
}

void Font::loadFile(const std::string& path) {
  loadFile(path, path);
}

void Font::loadFile(const std::string& path, const std::string& file) {
  _fontPath = path;
  _fontPathWithoutDirectory = withoutDirectory(path);
  set_src(FontFace::fromBytes(readFontFile(file)));
  if (_src && !name) name = _src->familyName();
}

void Font::loadBytes(std::vector<uint8_t> bytes) {
  set_src(FontFace::fromBytes(std::move(bytes)));
  if (_src && !name) name = _src->familyName();
}

std::string Font::familyName() const {
  return src() ? src()->familyName() : std::string();
}

std::string Font::readFamilyName(const std::vector<uint8_t>& bytes) {
  auto face = FontFace::fromBytes(bytes);
  return face ? face->familyName() : std::string();
}

vellum::core::Dynamic Font::reflectedName() const {
  return name ? vellum::core::Dynamic(*name) : vellum::core::Dynamic();
}

void Font::setReflectedName(const vellum::core::Dynamic& value) {
  if (value.isNull())
    name.reset();
  else
    name = value.asString();
}

vellum::core::Dynamic Font::reflectedFontPath() const {
  return _fontPath ? vellum::core::Dynamic(*_fontPath) : vellum::core::Dynamic();
}

}  // namespace loom::text
