#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "kite/graphics/frames/KtFrameCollectionType.h"
#include "kite/util/IKtDestroyable.h"
#include "vellum/core/Object.h"

namespace kite::math {
class KtPoint;
class KtRect;
}  // namespace kite::math
namespace kite::graphics {
class KtGraphic;
}

namespace kite::graphics::frames {

class KtFrame;

// The frames cut from one cached graphic: an ordered list, a table by name, the graphic, the
// kind of collection and the border already taken off the frames. A typed collection files
// itself with its graphic when it is made, so later requests for the same frames find it.
// The graphic is held weakly (it owns its collections); the collection owns its frames.
class KtFramesCollection : public vellum::core::Object, public kite::util::IKtDestroyable {
  VELLUM_CLASS(KtFramesCollection)

 public:
  // Takes over `border` (a new (0, 0) point when none).
  void init(const vellum::core::Ref<KtGraphic>& parent,
            std::optional<KtFrameCollectionType> type = std::nullopt,
            const vellum::core::Ref<kite::math::KtPoint>& border = nullptr);

  virtual vellum::core::Ref<KtFrame> getByName(const std::string& name);
  // None outside 0 .. numFrames - 1.
  virtual vellum::core::Ref<KtFrame> getByIndex(int32_t index);
  // The first frame of that name (two absent names are equal); -1 when none.
  virtual int32_t getIndexByName(const std::optional<std::string>& name);
  // The position of that very frame object; -1 when absent.
  virtual int32_t getFrameIndex(const vellum::core::Ref<KtFrame>& frame);
  // Destroys the frames and releases the border; the collection stays in its graphic's lists.
  void destroy() override;
  // An empty frame of the rectangle's size; in the list only, its matrices not cached.
  virtual vellum::core::Ref<KtFrame> addEmptyFrame(
      const vellum::core::Ref<kite::math::KtRect>& size);
  // An untrimmed, upright frame over the region, which it keeps.
  virtual vellum::core::Ref<KtFrame> addSpriteSheetFrame(
      const vellum::core::Ref<kite::math::KtRect>& region);
  // A frame from an atlas description: keeps the region, copies and releases the two points.
  // A taken name returns the frame already under it and keeps or releases nothing.
  virtual vellum::core::Ref<KtFrame> addAtlasFrame(
      const vellum::core::Ref<kite::math::KtRect>& frame,
      const vellum::core::Ref<kite::math::KtPoint>& sourceSize,
      const vellum::core::Ref<kite::math::KtPoint>& offset,
      const std::optional<std::string>& name = std::nullopt, int32_t angle = 0, bool flipX = false,
      bool flipY = false);
  // Appends the frame and caches its matrices, unless its name is taken: then the frame
  // under that name is returned and the given one is left alone.
  virtual vellum::core::Ref<KtFrame> pushFrame(const vellum::core::Ref<KtFrame>& frame);
  // A collection of these frames with the border more taken off every side.
  virtual vellum::core::Ref<KtFramesCollection> addBorder(
      const vellum::core::Ref<kite::math::KtPoint>& border);
  virtual int32_t get_numFrames() const { return static_cast<int32_t>(frames.size()); }

  // "(frames: [(name: a),(name: b)] | type: ATLAS)"
  std::string toString() override;

  vellum::core::Ref<KtGraphic> get_parent() const { return parent.lock(); }

  std::vector<vellum::core::Ref<KtFrame>> frames;
  std::unordered_map<std::string, vellum::core::Ref<KtFrame>> framesHash;
  vellum::core::WeakRef<KtGraphic> parent;
  std::optional<KtFrameCollectionType> type;
  vellum::core::Ref<kite::math::KtPoint> border;
};

}  // namespace kite::graphics::frames
