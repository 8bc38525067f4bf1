#pragma once

#include <cstdint>

#include "vellum/display/Sprite.h"

namespace vellum::display {
class Bitmap;
}

namespace kite::system::debug::completion {

// The thin bar at the right of a completion list: a dark track and a darker handle whose
// height is the share of the items the rows show.
class CompletionListScrollBar : public vellum::display::Sprite {
  VELLUM_CLASS(CompletionListScrollBar)
 public:
  static constexpr uint32_t BG_COLOR = 0xFF444444;
  static constexpr uint32_t HANDLE_COLOR = 0xFF222222;

  void init(int32_t x = 0, int32_t y = 0, int32_t width = 0, int32_t height = 0);

  // One pixel high; its vertical scale is its height.
  vellum::core::Ref<vellum::display::Bitmap> handle;

  virtual void updateHandle(int32_t first, int32_t count, int32_t rows);

  const vellum::core::Ref<vellum::display::Bitmap>& get_track() const { return _track; }

 private:
  vellum::core::Ref<vellum::display::Bitmap> _track;
};

}  // namespace kite::system::debug::completion
