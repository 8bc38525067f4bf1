#include "kite/system/debug/completion/CompletionListScrollBar.h"

#include <algorithm>

#include "vellum/core/Reflect.h"
#include "vellum/display/Bitmap.h"
#include "vellum/display/BitmapData.h"

namespace kite::system::debug::completion {

using vellum::core::make;
using vellum::display::Bitmap;
using vellum::display::BitmapData;

void CompletionListScrollBar::init(int32_t x, int32_t y, int32_t width, int32_t height) {
  Sprite::init();
  set_x(x);
  set_y(y);
  _track = make<Bitmap>(make<BitmapData>(width, height, true, BG_COLOR));
  addChild(_track);
  handle = make<Bitmap>(make<BitmapData>(width, 1, true, HANDLE_COLOR));
  addChild(handle);
}

void CompletionListScrollBar::updateHandle(int32_t first, int32_t count, int32_t rows) {
  // The bar's height is read anew at each step: a grown handle that sits low sticks out below
  // the track and makes the next step read more.
  // With no items the share is undefined: the handle then fills the bar from its top.
  const double share = count > 0 ? get_height() / count * rows : get_height();
  handle->set_scaleY(std::min(share, get_height()));
  const double y = count > 0 ? get_height() / count * first : 0.0;
  handle->set_y(y);
  if (handle->get_y() < 0) handle->set_y(0);
  if (handle->get_y() > get_height() - handle->get_scaleY())
    handle->set_y(get_height() - handle->get_scaleY());
}

}  // namespace kite::system::debug::completion

VELLUM_DEFINE_CLASS(kite::system::debug::completion::CompletionListScrollBar,
                    "kite.system.debug.completion.CompletionListScrollBar",
                    vellum::display::Sprite) {
  c.constructor([](const vellum::core::DynamicArray& args) {
    auto at = [&](size_t i) {
      return i < args.size() && !args[i].isNull() ? static_cast<int32_t>(args[i].asInt()) : 0;
    };
    return vellum::core::make<kite::system::debug::completion::CompletionListScrollBar>(
        at(0), at(1), at(2), at(3));
  });
}
