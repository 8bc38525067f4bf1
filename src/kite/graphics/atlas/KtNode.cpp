#include "kite/graphics/atlas/KtNode.h"

#include "kite/graphics/atlas/KtAtlas.h"
#include "kite/math/KtRect.h"
#include "vellum/core/Num.h"
#include "vellum/core/Reflect.h"

namespace kite::graphics::atlas {

using vellum::core::Num;
using vellum::core::Ref;

void KtNode::init(const Ref<kite::math::KtRect>& rect_, const Ref<KtAtlas>& atlas_, bool filled_,
                  const std::string& key_, bool rotated_) {
  rect = rect_;
  atlas = atlas_;
  filled = filled_;
  key = key_;
  rotated = rotated_;
}

void KtNode::destroy() {
  key.clear();
  left = nullptr;
  right = nullptr;
  rect = nullptr;
  atlas.reset();
}

bool KtNode::canPlace(int32_t width, int32_t height) {
  return rect->width >= width && rect->height >= height;
}

bool KtNode::get_isEmpty() {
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
