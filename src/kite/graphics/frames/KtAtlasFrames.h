#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "kite/graphics/frames/KtFramesCollection.h"
#include "kite/system/KtGraphicAsset.h"

namespace kite::graphics::frames {

// The named, possibly trimmed and turned sub-images of one packed sheet, read from a
// description in one of five formats. A graphic has at most one atlas collection per border:
// a second read of the same graphic returns the first collection without reading the new
// description.
//
// A description is the id of a text asset or the text itself. Regions are clipped to the
// sheet (the offset moves with a clipped edge, so what shows stays in place; a region wholly
// outside gives an empty frame). A malformed description raises the system error naming the
// description and the element; the frames read before it stay in the collection.
class KtAtlasFrames : public KtFramesCollection {
  VELLUM_CLASS(KtAtlasFrames)

 public:
  // A description with more frames than this is refused before any frame is made.
  static constexpr size_t MAX_FRAMES = 65536;

  // The graphic's atlas collection with that border (none: 0, 0), or none.
  static vellum::core::Ref<KtAtlasFrames> findFrame(
      const vellum::core::Ref<KtGraphic>& graphic,
      const vellum::core::Ref<kite::math::KtPoint>& border = nullptr);
  // TexturePacker JSON, array or hash form ("frames" as a list of objects with "filename",
  // or an object of named members, taken in document order).
  static vellum::core::Ref<KtAtlasFrames> fromTexturePackerJson(
      const kite::system::KtGraphicAsset& source, const std::optional<std::string>& description);
  static vellum::core::Ref<KtAtlasFrames> fromTexturePackerXml(
      const kite::system::KtGraphicAsset& source, const std::optional<std::string>& description);
  // Sparrow XML: "SubTexture" children of the root.
  static vellum::core::Ref<KtAtlasFrames> fromSparrow(
      const kite::system::KtGraphicAsset& source, const std::optional<std::string>& description);
  // The LibGDX text atlas (one page), as the atlas packer writes it.
  static vellum::core::Ref<KtAtlasFrames> fromLibGdx(const kite::system::KtGraphicAsset& source,
                                                     const std::optional<std::string>& description);
  // "name = x y width height" per line.
  static vellum::core::Ref<KtAtlasFrames> fromSpriteSheetPacker(
      const kite::system::KtGraphicAsset& source, const std::optional<std::string>& description);

  // The two numbers of a "word: first, second" line, read as integers, into the array.
  static std::array<int32_t, 2>& getDimensions(const std::string& line,
                                               std::array<int32_t, 2>& temp);

  void init(const vellum::core::Ref<KtGraphic>& parent,
            const vellum::core::Ref<kite::math::KtPoint>& border = nullptr);

  // The atlas collection of these frames with `border` more taken off each side.
  vellum::core::Ref<KtFramesCollection> addBorder(
      const vellum::core::Ref<kite::math::KtPoint>& border) override;

  // Adds one frame: the region clipped to the sheet (the offset follows a clipped edge), or an
  // empty frame when none of it is on the sheet.
  vellum::core::Ref<KtFrame> addClippedFrame(double x, double y, double width, double height,
                                             double sourceWidth, double sourceHeight,
                                             double offsetX, double offsetY,
                                             const std::optional<std::string>& name,
                                             int32_t angle = 0, bool flipX = false,
                                             bool flipY = false);
};

}  // namespace kite::graphics::frames
