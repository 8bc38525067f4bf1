/*
 * Keeps the frames cut from one graphic in an ordered list and a table by name, and makes the
 * simple kinds of frame. A collection files itself with its graphic while still empty, and its
 * maker then adds the frames. pushFrame keeps names unique and caches the draw matrices, so a
 * frame's region, offset and turn must be set before it is pushed.
 */
#include "kite/graphics/frames/KtFramesCollection.h"

#include "kite/graphics/KtGraphic.h"
#include "kite/graphics/frames/KtFrame.h"
#include "kite/math/KtPoint.h"
#include "kite/math/KtRect.h"
#include "kite/util/KtDestroyUtil.h"
#include "kite/util/KtStringUtil.h"
#include "kite/util/LabelValuePair.h"
#include "vellum/core/Reflect.h"

namespace kite::graphics::frames {

using kite::math::KtPoint;
using kite::math::KtRect;
using kite::util::KtDestroyUtil;
using vellum::core::make;
using vellum::core::Ref;

void KtFramesCollection::init(const Ref<KtGraphic>& parent_,
                              std::optional<KtFrameCollectionType> type_,
                              const Ref<KtPoint>& border_) {
  parent = parent_;
  type = std::move(type_);
  border = border_ ? border_ : KtPoint::get(0, 0);
  frames.clear();
  framesHash.clear();
  // Comes last, when the type and border that lookups depend on are in place. The list is still
  // empty here, so a lookup has to cope with a collection without frames.
  if (parent_) parent_->addFrameCollection(self<KtFramesCollection>());
}

Ref<KtFrame> KtFramesCollection::getByName(const std::string& name) {
  auto it = framesHash.find(name);
  return it == framesHash.end() ? nullptr : it->second;
}

Ref<KtFrame> KtFramesCollection::getByIndex(int32_t index) {
  if (index < 0 || index >= get_numFrames()) return nullptr;
  return frames[static_cast<size_t>(index)];
}

int32_t KtFramesCollection::getIndexByName(const std::optional<std::string>& name) {
  const int32_t count = get_numFrames();
  for (int32_t i = 0; i < count; ++i)
    if (frames[static_cast<size_t>(i)]->name == name) return i;
  return -1;
}

int32_t KtFramesCollection::getFrameIndex(const Ref<KtFrame>& frame) {
  for (size_t i = 0; i < frames.size(); ++i)
    if (frames[i] == frame) return static_cast<int32_t>(i);
  return -1;
}

void KtFramesCollection::destroy() {
  KtDestroyUtil::destroyArray(frames);
  // Leaves no border behind, which the image and tile collections take as a sign to pass over a
  // destroyed collection that its graphic still lists.
  border = KtDestroyUtil::put(border);
  framesHash.clear();
  parent.reset();
  type.reset();
}

Ref<KtFrame> KtFramesCollection::addEmptyFrame(const Ref<KtRect>& size) {
  auto frame = make<KtFrame>(get_parent());
  frame->type = KtFrameKind::EMPTY;
  frame->set_frame(KtRect::get(0, 0, 0, 0));
  // The size lives in sourceSize alone: a 32 x 16 rectangle gives a 0 x 0 region in a 32 x 16
  // picture. The rectangle is read, not kept.
  frame->sourceSize->set(size->width, size->height);
  frames.push_back(frame);
  return frame;
}

Ref<KtFrame> KtFramesCollection::addSpriteSheetFrame(const Ref<KtRect>& region) {
  auto frame = make<KtFrame>(get_parent());
  // The frame holds this very rectangle, so the caller must neither change it nor return it to its
  // pool afterwards.
  frame->set_frame(region);
  frame->sourceSize->set(region->width, region->height);
  frame->offset->set(0, 0);
  return pushFrame(frame);
}

Ref<KtFrame> KtFramesCollection::addAtlasFrame(const Ref<KtRect>& frameRect,
                                               const Ref<KtPoint>& sourceSize,
                                               const Ref<KtPoint>& offset,
                                               const std::optional<std::string>& name,
                                               int32_t angle, bool flipX, bool flipY) {
  if (name) {
    auto it = framesHash.find(*name);
    if (it != framesHash.end()) return it->second;
  }
  auto frame = make<KtFrame>(get_parent(), angle, flipX, flipY);
  frame->name = name;
  frame->sourceSize->set(sourceSize->x, sourceSize->y);
  frame->offset->set(offset->x, offset->y);
  frame->set_frame(frameRect);
  // Both points were copied above and go back to their pool; the caller must not use them after
  // this.
  KtDestroyUtil::put(sourceSize);
  KtDestroyUtil::put(offset);
  return pushFrame(frame);
}

Ref<KtFrame> KtFramesCollection::pushFrame(const Ref<KtFrame>& frame) {
  // Unnamed frames are never taken for duplicates, so a grid of tiles without names keeps every
  // one of them.
  if (frame->name) {
    auto it = framesHash.find(*frame->name);
    if (it != framesHash.end()) return it->second;
  }
  frames.push_back(frame);
  // Reads the region, offset and angle as they are now; a later change to them needs another call.
  frame->cacheFrameMatrix();
  if (frame->name) framesHash[*frame->name] = frame;
  return frame;
}

Ref<KtFramesCollection> KtFramesCollection::addBorder(const Ref<KtPoint>&) {
  throw vellum::core::Error("To be overriden in subclasses");
}

std::string KtFramesCollection::toString() {
  using kite::util::LabelValuePair;
  std::string list = "[";
  for (size_t i = 0; i < frames.size(); ++i) {
    if (i > 0) list += ",";
    list += frames[i] ? frames[i]->toString() : "null";
  }
  list += "]";
  vellum::core::Dynamic typeText;
  if (type) typeText = type->toString();
  return kite::util::KtStringUtil::getDebugString(
      {LabelValuePair::weak("frames", list), LabelValuePair::weak("type", typeText)});
}

}  // namespace kite::graphics::frames

VELLUM_DEFINE_CLASS(kite::graphics::frames::KtFramesCollection,
                    "kite.graphics.frames.KtFramesCollection", vellum::core::Object) {
  using kite::graphics::frames::KtFramesCollection;
  c.field("border", &KtFramesCollection::border)
      .accessor("numFrames", &KtFramesCollection::get_numFrames)
      .method("destroy", &KtFramesCollection::destroy);
}
