#include "loom/text/FontFace.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <mutex>
#include <string_view>

namespace loom::text {

namespace detail {

struct FreeTypeLibrary {
  FT_Library library = nullptr;
  FreeTypeLibrary() {
    if (FT_Init_FreeType(&library) != 0) library = nullptr;
  }
  ~FreeTypeLibrary() {
    if (library) FT_Done_FreeType(library);
  }
};

}  // namespace detail

namespace {

// Every face holds the library, so a face released late at exit (say from a static font
// list) still finds it alive.
std::shared_ptr<detail::FreeTypeLibrary> sharedLibrary() {
  static std::shared_ptr<detail::FreeTypeLibrary> lib = std::make_shared<detail::FreeTypeLibrary>();
  return lib;
}

// The faces alive, by a hash of their bytes. Glyphs are cached by face, so data given again
// (a font file copied under other names, an embedded font loaded once more) takes the living
// face of those bytes, and its glyphs with it; a face gone is never handed out again.
struct LivingFaces {
  std::mutex lock;
  std::unordered_multimap<size_t, std::weak_ptr<FontFace>> faces;
};

LivingFaces& livingFaces() {
  static LivingFaces living;
  return living;
}

uint64_t nextFaceId() {
  static uint64_t id = 0;
  return ++id;
}

int32_t ceil26_6(FT_Pos v) {
  return static_cast<int32_t>(std::ceil(static_cast<double>(v) / 64.0));
}
int32_t round26_6(FT_Pos v) {
  return static_cast<int32_t>(std::floor(static_cast<double>(v) / 64.0 + 0.5));
}

}  // namespace

namespace {

// Whether a face draws anything: one we can neither scale nor pick a strike of draws nothing.
bool drawsAnything(FT_Face face) {
  return FT_IS_SCALABLE(face) || (FT_HAS_FIXED_SIZES(face) && face->num_fixed_sizes > 0);
}

}  // namespace

std::optional<FontFace::Style> FontFace::readStyle(const std::vector<uint8_t>& bytes) {
  // FreeType's faces are made and freed one library at a time: each thread has its own.
  thread_local detail::FreeTypeLibrary lib;
  if (!lib.library || bytes.empty()) return std::nullopt;
  FT_Face face = nullptr;
  if (FT_New_Memory_Face(lib.library, bytes.data(), static_cast<FT_Long>(bytes.size()), 0, &face) != 0)
    return std::nullopt;
  std::optional<Style> style;
  if (drawsAnything(face)) {
    style.emplace();
    if (face->family_name) style->family = face->family_name;
    style->bold = (face->style_flags & FT_STYLE_FLAG_BOLD) != 0;
    style->italic = (face->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
  }
  FT_Done_Face(face);
  return style;
}

vellum::core::Ref<FontFace> FontFace::fromBytes(std::vector<uint8_t> bytes) {
  auto lib = sharedLibrary();
  if (!lib->library || bytes.empty()) return nullptr;
  const size_t hash = std::hash<std::string_view>{}(
      std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  LivingFaces& living = livingFaces();
  // Held while the face is made too: the shared FreeType library makes one face at a time.
  const std::lock_guard<std::mutex> hold(living.lock);
  const auto [first, last] = living.faces.equal_range(hash);
  for (auto it = first; it != last; ++it)
    if (auto face = it->second.lock(); face && face->_bytes == bytes) return face;
  auto face = std::make_shared<FontFace>(Token{}, lib, std::move(bytes));
  if (!face->_face) return nullptr;
  // No entry of a face gone stays, so the table is as small as the faces in use.
  std::erase_if(living.faces, [](const auto& entry) { return entry.second.expired(); });
  living.faces.emplace(hash, face);
  return face;
}

FontFace::FontFace(Token, std::shared_ptr<detail::FreeTypeLibrary> library,
                   std::vector<uint8_t> bytes)
    : _library(std::move(library)), _bytes(std::move(bytes)), _id(nextFaceId()) {
  if (FT_New_Memory_Face(_library->library, _bytes.data(), static_cast<FT_Long>(_bytes.size()), 0,
                         &_face) != 0) {
    _face = nullptr;
    return;
  }
  // A face that draws nothing is treated as unreadable.
  if (!drawsAnything(_face)) {
    FT_Done_Face(_face);
    _face = nullptr;
    return;
  }
  if (_face->family_name) _familyName = _face->family_name;
  if (_face->style_name) _styleName = _face->style_name;
  _bold = (_face->style_flags & FT_STYLE_FLAG_BOLD) != 0;
  _italic = (_face->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
  FT_Select_Charmap(_face, FT_ENCODING_UNICODE);
}

FontFace::~FontFace() {
  if (_face) FT_Done_Face(_face);
}

bool FontFace::hasKerning() const {
  return _face && FT_HAS_KERNING(_face);
}

uint32_t FontFace::glyphIndex(char32_t codePoint) const {
  if (!_face) return 0;
  return FT_Get_Char_Index(_face, static_cast<FT_ULong>(codePoint));
}

int32_t FontFace::size64(double pixelSize) {
  // Past any size a text asks for (its layouts cap sizes far lower), and no overflow below.
  constexpr double MOST = 1 << 20;
  if (!(pixelSize > 0)) return 0;
  return static_cast<int32_t>(std::lround(std::min(pixelSize, MOST) * 64));
}

bool FontFace::selectSize(double pixelSize) {
  const int32_t size = size64(pixelSize);
  if (!_face || size <= 0) return false;
  if (_currentSize == size) return true;
  FT_Error err;
  if (FT_IS_SCALABLE(_face)) {
    // As FT_Set_Pixel_Sizes asks for a whole size, with the fraction kept.
    FT_Size_RequestRec request{FT_SIZE_REQUEST_TYPE_NOMINAL, size, size, 0, 0};
    err = FT_Request_Size(_face, &request);
  } else {
    // Bitmap-only faces: the strike nearest the asked size.
    int best = 0;
    for (int i = 1; i < _face->num_fixed_sizes; ++i)
      if (std::abs(_face->available_sizes[i].height * 64 - size) <
          std::abs(_face->available_sizes[best].height * 64 - size))
        best = i;
    err = FT_Select_Size(_face, best);
  }
  if (err != 0) {
    _currentSize = 0;
    return false;
  }
  _currentSize = size;
  return true;
}

FaceMetrics FontFace::metrics(double pixelSize) {
  const int32_t size = size64(pixelSize);
  auto it = _metrics.find(size);
  if (it != _metrics.end()) return it->second;
  FaceMetrics m;
  if (selectSize(pixelSize)) {
    const FT_Size_Metrics& sm = _face->size->metrics;
    m.ascent = std::max(0, ceil26_6(sm.ascender));
    m.descent = std::max(0, ceil26_6(-sm.descender));
    if (m.ascent + m.descent == 0) m.ascent = ceil26_6(sm.height);
    if (FT_IS_SCALABLE(_face) && _face->underline_thickness > 0) {
      FT_Pos pos = FT_MulFix(_face->underline_position, sm.y_scale);
      FT_Pos thick = FT_MulFix(_face->underline_thickness, sm.y_scale);
      m.underlineThickness = std::max(1, round26_6(thick));
      // FreeType gives the stem's centre; we want its top row.
      m.underlinePosition = std::max(1, round26_6(-pos - thick / 2));
    } else {
      m.underlineThickness = 1;
      m.underlinePosition = std::max(1, m.descent / 2);
    }
  }
  _metrics.emplace(size, m);
  return m;
}

double FontFace::kerning(double pixelSize, uint32_t left, uint32_t right) {
  if (!hasKerning() || left == 0 || right == 0 || !selectSize(pixelSize)) return 0;
  FT_Vector v{0, 0};
  // Whole pixels at a whole size, as its advances are; unrounded at a size with a fraction.
  const FT_UInt mode = size64(pixelSize) % 64 == 0 ? FT_KERNING_DEFAULT : FT_KERNING_UNFITTED;
  if (FT_Get_Kerning(_face, left, right, mode, &v) != 0) return 0;
  return static_cast<double>(v.x) / 64.0;
}

}  // namespace loom::text
