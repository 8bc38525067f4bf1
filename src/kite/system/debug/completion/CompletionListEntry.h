#pragma once

#include <cstdint>
#include <string>

#include "vellum/display/Sprite.h"

namespace vellum::display {
class Bitmap;
class BitmapData;
}  // namespace vellum::display
namespace vellum::text {
class TextField;
}

namespace kite::system::debug::completion {

// One row of a completion list: a grey background and a text. Every row of every list shows
// one of two bitmaps drawn once for the whole program, so scrolling never draws.
class CompletionListEntry : public vellum::display::Sprite {
  VELLUM_CLASS(CompletionListEntry)
 public:
  static constexpr int32_t WIDTH = 150;
  static constexpr int32_t HEIGHT = 20;
  static constexpr uint32_t COLOR_NORMAL = 0xFF5F5F5F;
  static constexpr uint32_t COLOR_HIGHLIGHT = 0xFF6D6D6D;
  static constexpr int32_t GUTTER = 4;

  // Null until the first row is built.
  static vellum::core::Ref<vellum::display::BitmapData> normalBitmapData;
  static vellum::core::Ref<vellum::display::BitmapData> highlightBitmapData;

  void init();

  virtual void initBitmapDatas();
  // A text wider than the row is cut at WIDTH, and the label keeps that width from then on.
  virtual void setItem(const std::string& text);
  virtual bool set_selected(bool value);

  bool get_selected() const { return _selected; }
  const vellum::core::Ref<vellum::display::Bitmap>& get_background() const { return _background; }
  const vellum::core::Ref<vellum::text::TextField>& get_label() const { return _label; }

 protected:
  bool _selected = false;
  vellum::core::Ref<vellum::display::Bitmap> _background;
  vellum::core::Ref<vellum::text::TextField> _label;
};

}  // namespace kite::system::debug::completion
