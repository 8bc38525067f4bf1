/*
 * Styles the debugger's text fields and makes its tool icons. The public text-field functions both
 * end in applyStyle, which sets everything on the field it is given, so a new field and a caller's
 * own one look alike. The icons are bitmap subclasses that load their own pictures as they are
 * made.
 */
#include "kite/system/debug/DebuggerUtil.h"

#include "kite/system/KtAssets.h"
#include "kite/system/debug/GraphicArrowLeft.h"
#include "kite/system/debug/GraphicArrowRight.h"
#include "kite/system/debug/GraphicBitmapLog.h"
#include "kite/system/debug/GraphicDrawDebug.h"
#include "kite/system/debug/GraphicKite.h"
#include "kite/system/debug/GraphicLog.h"
#include "kite/system/debug/GraphicStats.h"
#include "kite/system/debug/GraphicWatch.h"
#include "kite/system/debug/stats/GraphicMaximizeButton.h"
#include "kite/system/debug/stats/GraphicMinimizeButton.h"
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
  // The format gets only the low 24 bits, the RGB part; the top byte goes to the field's alpha
  // below. A colour of 0x80FF0000 thus gives red text at alpha 128 / 255, about 0.5.
  field.set_defaultTextFormat(
      make<vellum::text::TextFormat>(std::string(kite::system::KtAssets::FONT_DEBUGGER),
                                     static_cast<double>(size), argb & 0xFFFFFFu));
  // The divisor must be a floating-point number: integer division would turn every alpha below 255
  // into 0.
  field.set_alpha((argb >> 24) / 255.0);
  field.set_autoSize(vellum::text::TextFieldAutoSize::LEFT);
}

Ref<vellum::display::BitmapData> DebuggerUtil::fixSize(
    const Ref<vellum::display::BitmapData>& bitmap) {
  return bitmap;
}

std::vector<Ref<vellum::display::BitmapData>> DebuggerUtil::toolIcons() {
  // The zero sizes are placeholders, as each icon takes its size from its resource. Every call
  // makes new bitmaps.
  return {make<GraphicLog>(0, 0),        make<GraphicBitmapLog>(0, 0),
          make<GraphicWatch>(0, 0),      make<GraphicStats>(0, 0),
          make<GraphicDrawDebug>(0, 0),  make<GraphicArrowLeft>(0, 0),
          make<GraphicArrowRight>(0, 0), make<stats::GraphicMaximizeButton>(0, 0),
          make<stats::GraphicMinimizeButton>(0, 0), make<GraphicKite>(0, 0)};
}

}  // namespace kite::system::debug
