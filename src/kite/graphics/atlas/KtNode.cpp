/*
 * Gives access to one rectangle of the packing tree and to the frames of the image stored in it.
 * The size and position accessors work straight on the rect, so they need init first and must not
 * be called after destroy, which drops it. Both frame getters take one path: lock the atlas, put
 * its bitmap into the cache under the atlas's name, ask for its frames and look up the node's key.
 */
#include "kite/graphics/atlas/KtNode.h"

#include "kite/KtG.h"
#include "kite/graphics/atlas/KtAtlas.h"
#include "kite/graphics/frames/KtAtlasFrames.h"
#include "kite/graphics/frames/KtFrame.h"
#include "kite/graphics/frames/KtImageFrame.h"
#include "kite/graphics/frames/KtTileFrames.h"
#include "kite/math/KtPoint.h"
#include "kite/math/KtRect.h"
#include "kite/system/frontEnds/BitmapFrontEnd.h"
#include "vellum/core/Num.h"
#include "vellum/core/Reflect.h"

namespace kite::graphics::atlas {

using kite::graphics::frames::KtFrame;
using kite::graphics::frames::KtImageFrame;
using kite::graphics::frames::KtTileFrames;
using kite::math::KtPoint;
using vellum::core::Num;
using vellum::core::Ref;

namespace {

// The frame of the node's image in the atlas's cached graphic, registering the atlas bitmap
// in the cache first; none when the atlas is gone or has no such frame.
Ref<KtFrame> imageFrameOf(KtNode& node) {
  // The lock holds a strong reference, so the atlas cannot go away before the lookup ends.
  Ref<KtAtlas> atlas = node.atlas.lock();
  if (!atlas) return nullptr;
  KtG::bitmap->add(atlas->get_bitmapData(), false, atlas->name);
  auto frames = atlas->getAtlasFrames();
  if (!frames) return nullptr;
  // Uses find because indexing would insert a null entry into the atlas's own table.
  auto found = frames->framesHash.find(node.key);
  return found == frames->framesHash.end() ? nullptr : found->second;
}

}  // namespace

void KtNode::init(const Ref<kite::math::KtRect>& rect_, const Ref<KtAtlas>& atlas_, bool filled_,
                  const std::string& key_, bool rotated_) {
  rect = rect_;
  atlas = atlas_;
  filled = filled_;
  key = key_;
  rotated = rotated_;
}

void KtNode::destroy() {
  // The filled flag is left as it was, so a destroyed image leaf still does not count as empty.
  key.clear();
  left = nullptr;
  right = nullptr;
  rect = nullptr;
  atlas.reset();
}

bool KtNode::canPlace(int32_t width, int32_t height) {
  // An exact fit is enough, and the sides are not exchanged: 64 × 32 holds 64 × 32 but not 32 ×
  // 64.
  return rect->width >= width && rect->height >= height;
}

Ref<KtTileFrames> KtNode::getTileFrames(const Ref<KtPoint>& tileSize,
                                        const Ref<KtPoint>& tileSpacing,
                                        const Ref<KtPoint>& border) {
  Ref<KtFrame> frame = imageFrameOf(*this);
  if (!frame) return nullptr;
  Ref<KtTileFrames> tiles = KtTileFrames::fromFrame(frame, tileSize, tileSpacing);
  if (border) tiles = vellum::core::cast<KtTileFrames>(tiles->addBorder(border));
  return tiles;
}

Ref<KtImageFrame> KtNode::getImageFrame() {
  Ref<KtFrame> frame = imageFrameOf(*this);
  return frame ? KtImageFrame::fromFrame(frame) : nullptr;
}

bool KtNode::get_isEmpty() {
  // A single child is enough to make the node count as split.
  return !filled && !left && !right;
}

int32_t KtNode::get_x() {
  return Num::toInt(rect->x);
}

int32_t KtNode::get_y() {
  return Num::toInt(rect->y);
}

int32_t KtNode::get_width() {
  return Num::toInt(rect->width);
}

int32_t KtNode::set_width(int32_t value) {
  // Children keep their own rects; resizing a split node does not move or stretch them.
  rect->width = value;
  return value;
}

int32_t KtNode::get_height() {
  return Num::toInt(rect->height);
}

int32_t KtNode::set_height(int32_t value) {
  rect->height = value;
  return value;
}

}  // namespace kite::graphics::atlas

VELLUM_DEFINE_CLASS(kite::graphics::atlas::KtNode, "kite.graphics.atlas.KtNode",
                    vellum::core::Object) {
  using kite::graphics::atlas::KtNode;
  // The tree links, the rect and the atlas are not registered, and x and y have no setter here.
  c.field("key", &KtNode::key)
      .field("filled", &KtNode::filled)
      .field("rotated", &KtNode::rotated)
      .accessor("isEmpty", &KtNode::get_isEmpty)
      .accessor("x", &KtNode::get_x)
      .accessor("y", &KtNode::get_y)
      .accessor("width", &KtNode::get_width, &KtNode::set_width)
      .accessor("height", &KtNode::get_height, &KtNode::set_height)
      .method("canPlace", &KtNode::canPlace);
}
