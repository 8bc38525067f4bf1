/*
 * Draws and runs a toggle out of three members: a box, a mark over it, and a button whose label
 * carries the text. init builds the parts, sizes the button's empty face to cover box, gap and
 * label, and binds the click handler. A click reaches _clickCheck, which flips the state through
 * set_checked, runs the callback and then broadcasts. Label placement depends on the box size, the
 * gap and the text offsets, so each change to those offsets goes through the two anchor methods. A
 * text change only marks the control dirty, and the next update measures the new text.
 */
#include "kite/addons/ui/KtUICheckBox.h"

#include "kite/addons/ui/KtUI.h"
#include "kite/addons/ui/KtUIAssets.h"
#include "kite/addons/ui/KtUIButton.h"
#include "kite/addons/ui/KtUIText.h"
#include "kite/math/KtPoint.h"
#include "kite/text/KtTextBorderStyle.h"
#include "kite/ui/KtButtonEvent.h"
#include "kite/util/KtDestroyUtil.h"
#include "vellum/core/Num.h"
#include "vellum/core/Reflect.h"
#include "vellum/text/TextField.h"

namespace kite::addons::ui {

namespace {

using vellum::core::Callable;
using vellum::core::Dynamic;
using vellum::core::make;
using vellum::core::Ref;

// A ready sprite is returned as it is, so it stays shared with the caller. Otherwise a sprite is
// made from the graphic source, and a source that is none falls back to the stock image.
Ref<KtSprite> partOf(const KtUICheckBox::Graphic& graphic, const char* stock, bool animated) {
  if (const auto* sprite = std::get_if<Ref<KtSprite>>(&graphic); sprite && *sprite) return *sprite;
  kite::system::KtGraphicAsset source = std::get<kite::system::KtGraphicAsset>(graphic);
  if (source.isNone()) source = kite::system::KtGraphicAsset(std::string(stock));
  auto part = make<KtSprite>(0.0, 0.0);
  part->loadGraphic(source, animated);
  return part;
}

}  // namespace

void KtUICheckBox::init(double x_, double y_, const Graphic& boxGraphic,
                        const Graphic& markGraphic, std::optional<std::string> text,
                        std::optional<int32_t> labelWidth, const Params& params_,
                        Callable<void()> callback_) {
  const double width = labelWidth.value_or(100);
  KtUIGroup::init();
  callback = std::move(callback_);
  set_params(params_);
  box = partOf(boxGraphic, KtUIAssets::IMG_CHECK_BOX, true);
  const auto click = Callable<void()>::bind(self<KtUICheckBox>(), &KtUICheckBox::_clickCheck);
  button = make<KtUIButton>(0.0, 0.0, std::move(text), click);
  if (button->label)
    button->label->setFormat(std::nullopt, 8, kite::util::KtColor(0xFFFFFFu), true,
                             kite::text::KtTextAlign::LEFT, kite::text::KtTextBorderStyle::OUTLINE);
  constexpr uint32_t WHITE = 0xFFFFFFu;
  button->up_color = button->down_color = button->over_color = WHITE;
  button->up_toggle_color = button->down_toggle_color = button->over_toggle_color = WHITE;
  // The face spans the box, the gap and the label: a 16 wide box with a gap of 2 and a label width
  // of 100 gives 118.
  const int32_t W = vellum::core::Num::toInt(box->get_width() + box_space + width);
  const int32_t H = vellum::core::Num::toInt(box->get_height());
  const IKtUIButton::Asset none{std::string()};
  button->loadGraphicSlice9(IKtUIButton::Assets{none, none, none}, W, H);
  max_width = W;
  button->onUp->callback = click;
  mark = partOf(markGraphic, KtUIAssets::IMG_CHECK_MARK, false);
  add(box);
  add(mark);
  add(button);
  anchorLabelX();
  anchorLabelY();
  set_checked(false);
  button->setAllLabelOffsets(0, 0);
  set_x(x_);
  set_y(y_);
  // The text offsets go last because both setters anchor the label again, which needs the box and
  // the button in place.
  set_textX(0);
  set_textY(0);
}

void KtUICheckBox::destroy() {
  KtUIGroup::destroy();
  // The group destroyed its members already; a second destroy does nothing more.
  mark = kite::util::KtDestroyUtil::destroy(mark);
  box = kite::util::KtDestroyUtil::destroy(box);
  button = kite::util::KtDestroyUtil::destroy(button);
}

void KtUICheckBox::update(double elapsed) {
  KtUIGroup::update(elapsed);
  // Without a button or label the flag stays set, so the measuring happens in a later update once
  // both exist.
  if (get_destroyed() || !checkbox_dirty || !button || !button->label) return;
  const Ref<KtUIText> label = button->label;
  // Drawn first, so that the text width read below belongs to the new text.
  label->drawFrame();
  anchorLabelX();
  anchorLabelY();
  // The clickable area ends where the text ends.
  button->set_width(box->frameWidth + box_space + label->textField->get_textWidth());
  checkbox_dirty = false;
}

bool KtUICheckBox::set_visible(bool value) {
  visible = value;
  return value;
}

uint32_t KtUICheckBox::set_color(uint32_t value) {
  if (button && button->label) button->label->set_color(value);
  return KtUIGroup::set_color(value);
}

bool KtUICheckBox::set_skipButtonUpdate(bool value) {
  _skipButtonUpdate = value;
  if (button) button->set_skipButtonUpdate(value);
  return _skipButtonUpdate;
}

KtUICheckBox::Params KtUICheckBox::set_params(const Params& value) {
  params = value ? value : Params(std::make_shared<vellum::core::DynamicArray>());
  auto entry = std::make_shared<vellum::core::DynamicMap>();
  entry->set("name", Dynamic("checked"));
  entry->set("value", Dynamic(false));
  params->push_back(Dynamic(entry));
  return params;
}

Ref<KtUIText> KtUICheckBox::setLabel(const Ref<KtUIText>& label) {
  if (!button) return nullptr;
  button->set_label(label);
  return button->label;
}

Ref<KtUIText> KtUICheckBox::getLabel() { return button ? button->label : nullptr; }

void KtUICheckBox::anchorTime(const Ref<kite::util::KtTimer>&) { anchorLabelY(); }

double KtUICheckBox::set_textX(double value) {
  textX = value;
  anchorLabelX();
  return textX;
}

double KtUICheckBox::set_textY(double value) {
  textY = value;
  anchorLabelY();
  return textY;
}

void KtUICheckBox::anchorLabelX() {
  if (!button || !button->label) return;
  // The button itself stays at the box's left edge and only the label moves, by a negative offset
  // that pushes it right: box 16, gap 2 and textX 0 give -18.
  button->label->offset->set_x(-(box->get_width() + box_space + textX));
}

void KtUICheckBox::anchorLabelY() {
  if (!button || !button->label) return;
  // Centres the button on the box: a box at y 10 and 16 high with a 20 high button gives 10 + (16
  // - 20) * 0.5 = 8, before textY.
  button->set_y(box->y + (box->get_height() - button->get_height()) * 0.5 + textY);
}

void KtUICheckBox::fitButtonToBox() {
  if (!button || !box || button->get_height() == box->get_height()) return;
  button->resize(button->get_width(), box->get_height());
  anchorLabelX();
  anchorLabelY();
}

std::optional<std::string> KtUICheckBox::get_text() {
  if (!button || !button->label) return std::nullopt;
  return button->label->text;
}

std::optional<std::string> KtUICheckBox::set_text(const std::optional<std::string>& value) {
  // With no label the value is handed back but stored nowhere.
  if (!button || !button->label) return value;
  button->label->set_text(value.value_or(""));
  checkbox_dirty = true;
  return value;
}

bool KtUICheckBox::set_checked(bool value) {
  if (mark) mark->set_visible(value);
  checked = value;
  return value;
}

void KtUICheckBox::_clickCheck() {
  // Hiding the check box leaves its button's own flag alone, so clicks have to be refused here.
  if (!visible) return;
  set_checked(!checked);
  if (callback) {
    // The copy keeps the callable alive while it runs, even if the callback replaces or clears the
    // member. The callback may also destroy the check box, in which case no event is sent.
    Callable<void()> held = callback;
    held();
    if (get_destroyed()) return;
  }
  if (broadcastToKtUI) KtUI::event(CLICK_EVENT, self<KtUICheckBox>(), Dynamic(checked), params);
}

}  // namespace kite::addons::ui

VELLUM_DEFINE_CLASS(kite::addons::ui::KtUICheckBox, "kite.addons.ui.KtUICheckBox",
                    kite::group::KtTypedSpriteGroupBase) {
  using kite::addons::ui::KtUICheckBox;
  // By-name writes to checked, textX and textY run the setters. box_space is a plain field: a new
  // gap shows only when the label is next anchored.
  c.property("checked", &KtUICheckBox::checked, &KtUICheckBox::set_checked)
      .field("max_width", &KtUICheckBox::max_width)
      .field("box_space", &KtUICheckBox::box_space)
      .property("textX", &KtUICheckBox::textX, &KtUICheckBox::set_textX)
      .property("textY", &KtUICheckBox::textY, &KtUICheckBox::set_textY);
}
