#include "kite/util/KtBitmapDataPool.h"

#include "vellum/display/BitmapData.h"

namespace kite::util {

using vellum::core::Ref;
using vellum::display::BitmapData;

// A pooled bitmap with its neighbours: `prev` towards the head (put later), `next` towards
// the tail (put earlier). The backward link is weak so the list holds no cycle.
class KtBitmapDataPoolNode {
 public:
  KtBitmapDataPoolNode(Ref<BitmapData> bmd_, std::weak_ptr<KtBitmapDataPoolNode> prev_,
                       std::shared_ptr<KtBitmapDataPoolNode> next_)
      : bmd(std::move(bmd_)), prev(std::move(prev_)), next(std::move(next_)) {}

  Ref<BitmapData> bmd;
  std::weak_ptr<KtBitmapDataPoolNode> prev;
  std::shared_ptr<KtBitmapDataPoolNode> next;
};

int32_t KtBitmapDataPool::maxLength = 8;
int32_t KtBitmapDataPool::length = 0;
std::shared_ptr<KtBitmapDataPoolNode> KtBitmapDataPool::_head;
std::shared_ptr<KtBitmapDataPoolNode> KtBitmapDataPool::_tail;
vellum::geom::Rectangle KtBitmapDataPool::_rect;

void KtBitmapDataPool::unlink(const std::shared_ptr<KtBitmapDataPoolNode>& node) {
  auto prev = node->prev.lock();
  auto next = node->next;
  if (prev)
    prev->next = next;
  else
    _head = next;
  if (next)
    next->prev = prev;
  else
    _tail = prev;
  node->prev.reset();
  node->next.reset();
  --length;
}

Ref<BitmapData> KtBitmapDataPool::get(int32_t w, int32_t h, bool transparent,
                                      std::optional<uint32_t> fillColor, bool exactSize) {
  for (auto node = _head; node; node = node->next) {
    const BitmapData& bmd = *node->bmd;
    if (bmd.transparent() != transparent || bmd.width() < w || bmd.height() < h) continue;
    if (exactSize && (bmd.width() != w || bmd.height() != h)) continue;
    Ref<BitmapData> result = node->bmd;
    unlink(node);
    if (fillColor) {
      _rect.setTo(0, 0, w, h);
      result->fillRect(_rect, *fillColor);
    }
    return result;
  }
  return vellum::core::make<BitmapData>(w, h, transparent, fillColor.value_or(0xFFFFFFFFu));
}

void KtBitmapDataPool::put(const Ref<BitmapData>& bmd) {
  if (!bmd) throw vellum::core::NullReferenceError();
  // A second put of a pooled bitmap would let two callers share it later.
  for (auto node = _head; node; node = node->next)
    if (node->bmd == bmd) return;
  if (length >= maxLength && _tail) {
    auto oldest = _tail;
    oldest->bmd->dispose();
    unlink(oldest);
  }
  // With no room at all (a maximum below 1) the bitmap is disposed instead of kept.
  if (length >= maxLength) {
    bmd->dispose();
    return;
  }
  auto node =
      std::make_shared<KtBitmapDataPoolNode>(bmd, std::weak_ptr<KtBitmapDataPoolNode>(), _head);
  if (_head)
    _head->prev = node;
  else
    _tail = node;
  _head = node;
  ++length;
}

std::vector<Ref<BitmapData>> KtBitmapDataPool::contents() {
  std::vector<Ref<BitmapData>> list;
  for (auto node = _head; node; node = node->next) list.push_back(node->bmd);
  return list;
}

void KtBitmapDataPool::clear() {
  for (auto node = _head; node; node = node->next) node->bmd->dispose();
  // Unlinked one by one so no long chain of nodes is freed recursively.
  while (_head) {
    auto next = _head->next;
    _head->next.reset();
    _head = next;
  }
  _tail.reset();
  length = 0;
}

int32_t KtBitmapDataPool::set_maxLength(int32_t value) {
  if (value != maxLength) {
    while (length > value && _tail) {
      auto oldest = _tail;
      oldest->bmd->dispose();
      unlink(oldest);
    }
  }
  return maxLength = value;
}

}  // namespace kite::util
