#pragma once

#include <cstdint>
#include <vector>

#include "kite/KtState.h"
#include "kite/addons/ui/KtUI9SliceSprite.h"

namespace displayDemo {

// The panels scene: every stock widget image by its id (a stock id that does not load ends the
// program with an error naming it), nine-slice panels in both modes, stretched and tiled,
// two of them resized about their resize points as the frames go by, and the white
// rectangles. Everything it shows lies in the window's top-left PICTURE_WIDTH × PICTURE_HEIGHT
// and depends only on the number of frames drawn, so a frame can be compared with a picture.
class PanelsState : public kite::KtState {
  VELLUM_CLASS(PanelsState)
 public:
  static constexpr int32_t PICTURE_WIDTH = 480;
  static constexpr int32_t PICTURE_HEIGHT = 360;

  void create() override;
  void draw() override;

 private:
  // The growing panels' size at a frame count.
  void layout(int64_t frame);

  std::vector<vellum::core::Ref<kite::addons::ui::KtUI9SliceSprite>> _growing;
  int64_t _frames = 0;
};

}  // namespace displayDemo
