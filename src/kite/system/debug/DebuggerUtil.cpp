#include "kite/system/debug/DebuggerUtil.h"

#include "kite/system/KtAssets.h"
#include "vellum/core/Reflect.h"
#include "vellum/display/BitmapData.h"
#include "vellum/text/TextField.h"
#include "vellum/text/TextFieldAutoSize.h"
#include "vellum/text/TextFormat.h"

namespace kite::system::debug {

using vellum::core::make;
using vellum::core::Ref;
using vellum::text::TextField;

Ref<TextField> DebuggerUtil::createTextField(double x, double y, kite::util::KtColor color,
                                             int32_t size) {
  return initTextField(make<TextField>(), x, y, color, size);
}

void DebuggerUtil::applyStyle(TextField& field, double x, double y, kite::util::KtColor color,
                              int32_t size) {
  const auto argb = static_cast<uint32_t>(color);
  field.set_x(x);
  field.set_y(y);
  field.set_multiline(false);
  field.set_wordWrap(false);
  field.set_embedFonts(true);
  field.set_selectable(false);
  field.set_defaultTextFormat(
      make<vellum::text::TextFormat>(std::string(kite::system::KtAssets::FONT_DEBUGGER),
                                     static_cast<double>(size), argb & 0xFFFFFFu));
  field.set_alpha((argb >> 24) / 255.0);
  field.set_autoSize(vellum::text::TextFieldAutoSize::LEFT);
}

Ref<vellum::display::BitmapData> DebuggerUtil::fixSize(
    const Ref<vellum::display::BitmapData>& bitmap) {
  return bitmap;
}

}  // namespace kite::system::debug
