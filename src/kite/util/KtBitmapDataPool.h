#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "vellum/core/Ref.h"
#include "vellum/geom/Rectangle.h"

namespace vellum::display {
class BitmapData;
}

namespace kite::util {

class KtBitmapDataPoolNode;

// A few scratch bitmaps kept for reuse, most recently put first. A pooled bitmap belongs to
// the pool, which disposes it when it leaves other than through get; a bitmap from get
// belongs to the caller until it is put back.
class KtBitmapDataPool {
 public:
  KtBitmapDataPool() = delete;

  // The most bitmaps the pool holds; assign through set_maxLength.
  static int32_t maxLength;
  static int32_t length;

  // The most recently put bitmap of this transparency that is at least (with exactSize:
  // exactly) w x h, its top-left w x h filled with the colour when one is given; else a new
  // w x h bitmap filled with the colour or opaque white, which does not enter the pool.
  static vellum::core::Ref<vellum::display::BitmapData> get(
      int32_t w, int32_t h, bool transparent = true,
      std::optional<uint32_t> fillColor = std::nullopt, bool exactSize = false);
  // A full pool first disposes its oldest bitmap.
  static void put(const vellum::core::Ref<vellum::display::BitmapData>& bmd);
  static void clear();
  // Disposes the oldest bitmaps down to the new maximum.
  static int32_t set_maxLength(int32_t value);

  // The pooled bitmaps from the most recently put to the oldest.
  static std::vector<vellum::core::Ref<vellum::display::BitmapData>> contents();

  static std::shared_ptr<KtBitmapDataPoolNode> _head;
  static std::shared_ptr<KtBitmapDataPoolNode> _tail;
  static vellum::geom::Rectangle _rect;

 private:
  static void unlink(const std::shared_ptr<KtBitmapDataPoolNode>& node);
};

}  // namespace kite::util
