#pragma once

#include <cstdint>
#include <string>

#include "kite/util/IKtDestroyable.h"
#include "vellum/core/Object.h"

namespace kite::math {
class KtPoint;
class KtRect;
}  // namespace kite::math
namespace kite::graphics::frames {
class KtImageFrame;
class KtTileFrames;
}  // namespace kite::graphics::frames

namespace kite::graphics::atlas {

class KtAtlas;

// One rectangle of an atlas's packing tree, in atlas pixels: an inner node split in two by
// its children, a leaf holding one image (filled, named by the image's key), or free space.
// Only the atlas makes nodes; it owns its root and every node owns its children.
class KtNode : public vellum::core::Object, public kite::util::IKtDestroyable {
  VELLUM_CLASS(KtNode)

 public:
  // The rectangle is kept, not copied.
  void init(const vellum::core::Ref<kite::math::KtRect>& rect,
            const vellum::core::Ref<KtAtlas>& atlas, bool filled = false,
            const std::string& key = "", bool rotated = false);

  vellum::core::Ref<KtNode> left;
  vellum::core::Ref<KtNode> right;
  vellum::core::Ref<kite::math::KtRect> rect;
  // The image's name; empty for a node without an image.
  std::string key;
  // Set at construction only.
  bool filled = false;
  // The owning atlas; empty once it is gone.
  vellum::core::WeakRef<KtAtlas> atlas;
  // The image is stored turned by 90 degrees clockwise. Set at construction only.
  bool rotated = false;

  // Drops the node's references; the children are the atlas's to destroy.
  void destroy() override;
  // Only the rectangle's size is compared, not whether the node is free.
  virtual bool canPlace(int32_t width, int32_t height);
  // The node's image cut into tiles, from the frame of the atlas's cached graphic; with a
  // border, the bordered tiles. None when the node names no stored image or the atlas is gone.
  virtual vellum::core::Ref<kite::graphics::frames::KtTileFrames> getTileFrames(
      const vellum::core::Ref<kite::math::KtPoint>& tileSize,
      const vellum::core::Ref<kite::math::KtPoint>& tileSpacing = nullptr,
      const vellum::core::Ref<kite::math::KtPoint>& border = nullptr);
  // The node's image as a one-frame collection; none as for getTileFrames.
  virtual vellum::core::Ref<kite::graphics::frames::KtImageFrame> getImageFrame();

  // Sides and position truncated toward zero.
  virtual bool get_isEmpty();
  virtual int32_t get_x();
  virtual int32_t get_y();
  virtual int32_t get_width();
  // Changes the size only, never the position.
  virtual int32_t set_width(int32_t value);
  virtual int32_t get_height();
  virtual int32_t set_height(int32_t value);
};

}  // namespace kite::graphics::atlas
