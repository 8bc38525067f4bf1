#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>

#include "kite/graphics/frames/KtFramesCollection.h"
#include "kite/system/KtGraphicAsset.h"
#include "vellum/geom/Point.h"
#include "vellum/geom/Rectangle.h"

namespace vellum::xml {
class XmlElement;
}

namespace kite::graphics::frames {

// A font made of pictures: the glyphs of one font sheet as frames named by their character,
// with the advance of each character and the metrics a text renderer needs. Built from an
// AngelCode description, an XNA-style sheet (glyph rectangles set off by a background colour)
// or a monospace grid; the built-in pixel font is drawn from DEFAULT_FONT_DATA. A font files
// itself on its sheet's graphic, so a second build over the same region finds the first.
//
// Builders take the region of a sheet (a frame) or anything the bitmap cache accepts (then
// the graphic's whole image is the region). Malformed AngelCode descriptions raise the
// system error; the font made up to that point stays filed with the glyphs read so far.
class KtBitmapFont : public KtFramesCollection {
  VELLUM_CLASS(KtBitmapFont)

 public:
  static constexpr int32_t SPACE_CODE = 32;
  static constexpr int32_t TAB_CODE = 9;
  static constexpr int32_t NEW_LINE_CODE = 10;
  // An AngelCode description with more glyphs than this is refused before any is made.
  static constexpr size_t MAX_CHARS = 65536;
  static const std::string DEFAULT_FONT_KEY;
  // The printable ASCII characters, space to "~".
  static const std::string DEFAULT_CHARS;
  // Entries of one letter, one width digit, one height digit and width x height pixels
  // ("1" white, "0" clear), row by row.
  static const std::string DEFAULT_FONT_DATA;
  // Scratch objects of the sheet scan.
  static vellum::geom::Point point;
  static vellum::geom::Rectangle flashRect;

  // The region's graphic keeps the font's sheet for good (persistent, kept with no users).
  void init(const vellum::core::Ref<KtFrame>& frame,
            const vellum::core::Ref<kite::math::KtPoint>& border = nullptr);

  // Destroys the glyph frames and drops the maps and the region; the font stays filed on
  // the graphic but no lookup finds it again. Safe twice.
  void destroy() override;
  // The font with `border` more taken off every glyph, found or new.
  vellum::core::Ref<KtFramesCollection> addBorder(
      const vellum::core::Ref<kite::math::KtPoint>& border) override;

  // One glyph; the rectangle is in the region's own coordinates and stays the caller's; the
  // offset (pooled) is released. The first glyph of a character wins; empty ones are skipped.
  virtual void addCharFrame(int32_t charCode, const vellum::core::Ref<kite::math::KtRect>& frame,
                            const vellum::core::Ref<kite::math::KtPoint>& offset, int32_t xAdvance);
  // Every glyph is lineHeight high.
  virtual void updateSourceHeight();
  virtual bool charExists(int32_t charCode) const;
  virtual vellum::core::Ref<KtFrame> getCharFrame(int32_t charCode) const;
  virtual int32_t getCharAdvance(int32_t charCode) const;
  virtual double getCharWidth(int32_t charCode) const;

  // The font filed for that very region and that border (none: 0, 0; within 1e-7).
  static vellum::core::Ref<KtBitmapFont> findFont(
      const vellum::core::Ref<KtFrame>& frame,
      const vellum::core::Ref<kite::math::KtPoint>& border = nullptr);
  // Region coordinates (upright) to coordinates of the parent bitmap, in place.
  static vellum::geom::Point& transformPoint(vellum::geom::Point& point,
                                             const vellum::core::Ref<KtFrame>& frame);

  // The description is the id of a text asset or the XML text itself.
  static vellum::core::Ref<KtBitmapFont> fromAngelCode(
      const vellum::core::Ref<KtFrame>& source, const std::optional<std::string>& description);
  static vellum::core::Ref<KtBitmapFont> fromAngelCode(
      const kite::system::KtGraphicAsset& source, const std::optional<std::string>& description);
  // A parsed document (its first element is the root).
  static vellum::core::Ref<KtBitmapFont> fromAngelCode(const vellum::core::Ref<KtFrame>& source,
                                                       const vellum::xml::XmlElement& document);
  // A non-zero cell colour turns the sheet's pixels of exactly that colour clear, in the
  // cached bitmap every user shares.
  static vellum::core::Ref<KtBitmapFont> fromXNA(
      const vellum::core::Ref<KtFrame>& source,
      const std::optional<std::string>& letters = std::nullopt, uint32_t charBGColor = 0);
  static vellum::core::Ref<KtBitmapFont> fromXNA(
      const kite::system::KtGraphicAsset& source,
      const std::optional<std::string>& letters = std::nullopt, uint32_t charBGColor = 0);
  // The grid over `region` (the whole region when none) in cells of `charSize` with
  // `charSpacing` between them, filled row by row.
  static vellum::core::Ref<KtBitmapFont> fromMonospace(
      const vellum::core::Ref<KtFrame>& source, const std::optional<std::string>& letters,
      const vellum::core::Ref<kite::math::KtPoint>& charSize,
      const vellum::core::Ref<kite::math::KtRect>& region = nullptr,
      const vellum::core::Ref<kite::math::KtPoint>& charSpacing = nullptr);
  static vellum::core::Ref<KtBitmapFont> fromMonospace(
      const kite::system::KtGraphicAsset& source, const std::optional<std::string>& letters,
      const vellum::core::Ref<kite::math::KtPoint>& charSize,
      const vellum::core::Ref<kite::math::KtRect>& region = nullptr,
      const vellum::core::Ref<kite::math::KtPoint>& charSpacing = nullptr);
  // The built-in pixel font, built once and shared.
  static vellum::core::Ref<KtBitmapFont> getDefaultFont();

  int32_t size = 0;
  int32_t lineHeight = 0;
  bool bold = false;
  bool italic = false;
  std::optional<std::string> fontName;
  int32_t minOffsetX = 0;
  int32_t spaceWidth = 0;
  std::unordered_map<int32_t, vellum::core::Ref<KtFrame>> charMap;
  std::unordered_map<int32_t, int32_t> charAdvance;
  vellum::core::Ref<KtFrame> frame;
};

}  // namespace kite::graphics::frames
