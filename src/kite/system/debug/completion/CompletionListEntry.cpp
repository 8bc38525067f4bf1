/*
 * Draws one row of the list as a label over a background bitmap. Highlighting swaps the background
 * between two shared static bitmaps, which the first row creates and later rows reuse.
 */
#include "kite/system/debug/completion/CompletionListEntry.h"

#include "kite/system/debug/DebuggerUtil.h"
#include "vellum/core/Reflect.h"
#include "vellum/display/Bitmap.h"
#include "vellum/display/BitmapData.h"
#include "vellum/text/TextField.h"
#include "vellum/text/TextFieldAutoSize.h"

namespace kite::system::debug::completion {

using vellum::core::make;
using vellum::core::Ref;
using vellum::display::Bitmap;
using vellum::display::BitmapData;

Ref<BitmapData> CompletionListEntry::normalBitmapData;
Ref<BitmapData> CompletionListEntry::highlightBitmapData;

void CompletionListEntry::init() {
  _selected = false;
  Sprite::init();
  // Must come before the background takes normalBitmapData, which is null until then. Starting
  // with that picture also matches _selected being false, which set_selected relies on.
  initBitmapDatas();
  _background = make<Bitmap>();
  addChild(_background);
  _background->set_bitmapData(normalBitmapData);
  _label = DebuggerUtil::createTextField();
  _label->set_x(GUTTER);
  addChild(_label);
}

void CompletionListEntry::initBitmapDatas() {
  if (!normalBitmapData) normalBitmapData = make<BitmapData>(WIDTH, HEIGHT, true, COLOR_NORMAL);
  if (!highlightBitmapData)
    highlightBitmapData = make<BitmapData>(WIDTH, HEIGHT, true, COLOR_HIGHLIGHT);
}

void CompletionListEntry::setItem(const std::string& text) {
  _label->set_text(text);
  // Measured after the text is set, so the new text decides whether the label is cut.
  if (_label->get_width() > WIDTH) {
    _label->set_width(WIDTH);
    _label->set_autoSize(vellum::text::TextFieldAutoSize::NONE);
  }
}

bool CompletionListEntry::set_selected(bool value) {
  // The list clears every row before it marks one; rows already clear stop here without touching
  // their bitmap.
  if (value == _selected) return value;
  _background->set_bitmapData(value ? highlightBitmapData : normalBitmapData);
  _selected = value;
  return value;
}

}  // namespace kite::system::debug::completion

VELLUM_DEFINE_CLASS(kite::system::debug::completion::CompletionListEntry,
                    "kite.system.debug.completion.CompletionListEntry", vellum::display::Sprite) {
  c.constructor();
}
