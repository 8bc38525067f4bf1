/*
 * Lays out one stat row by hand: the icon at the left, the value text from the icon's right edge,
 * an optional item icon after the letters and a tooltip button over icon and text. The setters for
 * amount, bonus, decimals and colours store their field and run updateText, which prints through
 * the stat's bucket and ends in round. set_stat fetches the icon and then places the row with
 * set_x and set_y, which move the members themselves. init has to come first, because the other
 * methods use its text without a null check.
 */
#include "vexil/ui/UI_StatTextIcon.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "kite/KtG.h"
#include "kite/addons/ui/Anchor.h"
#include "kite/addons/ui/KtUIButton.h"
#include "kite/addons/ui/KtUISprite.h"
#include "kite/addons/ui/KtUIState.h"
#include "kite/addons/ui/KtUIText.h"
#include "kite/addons/ui/KtUITooltipManager.h"
#include "kite/addons/ui/TooltipData.h"
#include "kite/text/KtTextFormat.h"
#include "kite/text/KtTextFormatMarkerPair.h"
#include "kite/util/KtTimer.h"
#include "vellum/core/Reflect.h"
#include "vellum/text/TextField.h"
#include "vellum/text/TextFormat.h"
#include "vexil/creatures/GameTexts.h"
#include "vexil/data/GraphicStyleData.h"
#include "vexil/data/OmniData.h"
#include "vexil/data/StatBucket.h"
#include "vexil/items/Item.h"
#include "vexil/items/ItemIndex.h"
#include "vexil/util/UU.h"

namespace com::corvanta::vexil {

using kite::addons::ui::KtUIButton;
using vellum::core::make;
using vellum::core::Ref;

// The order matters: set_x and set_y find no icon yet and just store the position, set_stat then
// fetches the icon at the even height and places the row, and set_tooltip comes last so that its
// button is added after icon and text. A height of 25.7 becomes 25 and then 24, so halving it
// leaves no half pixel.
void UI_StatTextIcon::init(double x_, double y_, double height, const Ref<kite::addons::ui::KtUIText>& text,
                           const std::string& stat_, double amount_, const std::string& tooltip_,
                           const std::string& special_) {
  KtUIGroup::init();
  _text = text;
  add(_text);
  _height = std::trunc(height);
  if (std::fmod(_height, 2) == 1) _height -= 1;
  set_x(x_);
  set_y(y_);
  set_amount(amount_);
  special = special_;
  set_stat(stat_);
  add(_icon);
  set_tooltip(tooltip_);
}

std::string UI_StatTextIcon::set_tooltip(const std::string& value) {
  tooltip = value;
  updateTooltip();
  return tooltip;
}

std::string UI_StatTextIcon::get_text() { return _text->text; }
std::string UI_StatTextIcon::set_text(const std::string& value) { return _text->set_text(value); }

// set_y runs again because the icon is centred on the text's height, which has just changed.
void UI_StatTextIcon::setTextHeight(double height) {
  fitHeight(*_text, _text->width, height);
  set_y(y);
}

// Works in design pixels and scales the answer back. At a unit of 1.8, a box of 90 by 36 becomes
// 50 by 20 for the probe; if the probe settles on size 12, the text gets 12 * 1.8 = 21.6. At a
// unit of 1 the text is resized directly, and a unit that is not positive counts as 1, so nothing
// divides by zero.
void UI_StatTextIcon::fitHeight(kite::addons::ui::KtUIText& text, double width, double height) {
  const double unit = UU::pt600(1) > 0 ? UU::pt600(1) : 1;
  if (unit == 1) {
    text.resize(width, height);
    return;
  }
  // The search as the 600-row layout runs it, on a copy at the text's design size (its size
  // over the unit, a fraction left by rounding taken up) and its own height, in the design's
  // pixels; then the size found at the window's unit, its fraction kept.
  auto probe = std::dynamic_pointer_cast<kite::addons::ui::KtUIText>(
      static_cast<std::shared_ptr<kite::KtSprite>>(text.clone()));
  // The small 1e-9 keeps a rounding crumb from lifting the size by a whole step: 21.6 / 1.8 may
  // come out a hair above 12, and the ceiling would then make it 13.
  probe->point = 1;
  probe->set_size(std::max(1.0, std::ceil(text.get_size() / unit - 1e-9)));
  probe->set_width(width / unit);
  // Its drawing sizes the copy to its letters, as a text loaded at 600 rows stands.
  probe->calcFrame(true);
  // In the design's 64ths, as the text's own fitting rounds its size: a height given as a
  // design height times the unit must not come back a hair short of it.
  probe->resize(std::round(width / unit * 64) / 64, std::round(height / unit * 64) / 64);
  const double design = probe->get_size();
  probe->destroy();
  text.set_size(design * unit);
  text.set_width(width);
  text.set_height(height);
}

int32_t UI_StatTextIcon::set_decimals(int32_t value) {
  decimals = value;
  updateText();
  return value;
}
double UI_StatTextIcon::set_amount(double value) {
  amount = value;
  updateText();
  return value;
}
double UI_StatTextIcon::set_bonus(double value) {
  bonus = value;
  updateText();
  return value;
}
kite::util::KtColor UI_StatTextIcon::set_bonusColor(kite::util::KtColor value) {
  bonusColor = value;
  updateText();
  return value;
}
kite::util::KtColor UI_StatTextIcon::set_penaltyColor(kite::util::KtColor value) {
  penaltyColor = value;
  updateText();
  return value;
}

// The new icon may differ in width and height from the last one, so both coordinates are set again
// to move text, icon and button around it. The row must already be owned by a shared pointer, or
// shared_from_this throws.
std::string UI_StatTextIcon::set_stat(const std::string& value) {
  stat = value;
  _icon = GameTexts::getStatIcon(stat, _height, _icon, true, special);
  set_x(x);
  set_y(y);
  // The tooltip is refreshed again one step later; the timer holds the row weakly, so a row
  // gone by then is skipped.
  auto self = std::static_pointer_cast<UI_StatTextIcon>(shared_from_this());
  std::weak_ptr<UI_StatTextIcon> weak = self;
  if (kite::util::KtTimer::manager) {
    auto timer = make<kite::util::KtTimer>();
    // A single run after one update step; the maximum with 1 keeps a frame rate of 0 from dividing
    // by zero.
    timer->start(1.0 / std::max(1, kite::KtG::updateFramerate),
                 [weak](const Ref<kite::util::KtTimer>&) {
                   if (auto row = weak.lock()) row->updateTooltip();
                 },
                 1);
  }
  round();
  return stat;
}

void UI_StatTextIcon::setBonusItem(const Ref<Item>& item) {
  if (!item) {
    if (_itemIcon) _itemIcon->set_visible(false);
    return;
  }
  // The sprite is made at the first item and hidden, not destroyed, when there is none, so later
  // calls reuse it.
  if (!_itemIcon) {
    _itemIcon = make<kite::addons::ui::KtUISprite>();
    add(_itemIcon);
  }
  _itemIcon->set_visible(true);
  auto* hub = OmniData::OMNI.get();
  if (!hub || !hub->itemIndex) return;
  const bool hd = hub->isSpriteModeHD();
  // Without GRAPHICS the size is -1, so the height test passed to getIcon below holds for a text
  // of ordinary height. With a size of 16 the text must be at least 20 high for it to hold.
  const double size = hub->GRAPHICS ? hub->GRAPHICS->getHeight(hd ? "item_hd" : "item") : -1;
  const double wanted = size * 1.25;
  auto icon = hub->itemIndex->getIcon(item->itemClass, item->itemType, item->level,
                                      wanted <= _text->height, _icon->height, _itemIcon, hd);
  // getIcon may hand back another sprite than the one passed in; the old one then leaves the group
  // before the new one joins, so the row holds one item icon.
  if (icon && icon != _itemIcon) {
    remove(_itemIcon);
    _itemIcon = icon;
    add(_itemIcon);
  }
  // Measured from the letters and not from the text's box, which can be wider than the value it
  // shows.
  const double textWidth = _text->textField ? _text->textField->get_textWidth() : 0;
  _itemIcon->set_x(std::floor(_text->x + textWidth + UU::pt600(2)));
  _itemIcon->set_y(std::floor(_icon->y + (_icon->height - _itemIcon->height) * 0.5));
}

// A stat without a bucket shows an empty text. A NaN bonus counts as 0. Otherwise the bucket wraps
// the bonus part in "@" marks, and the rule for its sign colours what stands between them; each of
// the two rules is made at its first use and kept.
void UI_StatTextIcon::updateText() {
  Ref<StatBucket> bucket = OmniData::OMNI ? OmniData::OMNI->getStatBucket(stat) : nullptr;
  if (!bucket) {
    _text->set_text("");
    return;
  }
  const double b = std::isnan(bonus) ? 0 : bonus;
  if (b != 0) {
    const std::string s = bucket->print(amount, b, "@");
    auto& rule = b > 0 ? _bonusFormat : _penaltyFormat;
    if (!rule) {
      const auto& dtf = _text->_defaultFormat;
      auto format = make<kite::text::KtTextFormat>(b > 0 ? bonusColor : penaltyColor,
                                                   dtf ? dtf->bold.value_or(false) : false,
                                                   dtf ? dtf->italic.value_or(false) : false,
                                                   _text->borderColor);
      rule = make<kite::text::KtTextFormatMarkerPair>(format, "@");
    }
    UU::applyMarkupHack(_text, s, {rule});
  } else {
    // Drops the highlight a former bonus left on the text before the plain amount is set.
    _text->clearFormats();
    _text->set_text(bucket->print(amount));
  }
  round();
}

// The group goes first, since set_x and set_y place the members again, and centring can leave them
// on halves. With x at 10.6 and an icon 13 wide, the group goes to 10, the icon to 11.5 and the
// text to 24.5; the last steps cut these to 11 and 24.
void UI_StatTextIcon::round() {
  set_x(std::trunc(x));
  set_y(std::trunc(y));
  _text->set_x(std::trunc(_text->x));
  _text->set_y(std::trunc(_text->y));
  if (_icon) {
    _icon->set_x(std::trunc(_icon->x));
    _icon->set_y(std::trunc(_icon->y));
  }
}

// Icons narrower than 16 are centred in a slot of 16, so an icon 12 wide starts 2 pixels in; the
// text follows the icon's own right edge, not the slot's. Without an icon just x is stored.
double UI_StatTextIcon::set_x(double value) {
  x = value;
  if (_icon) {
    const double slot = std::max(16.0, _icon->width);
    _icon->set_x(value + (slot - _icon->width) * 0.5);
    _text->set_x(_icon->x + _icon->width);
    if (_ttBtn) _ttBtn->set_x(value);
  }
  return x;
}

double UI_StatTextIcon::set_y(double value) {
  y = value;
  if (_icon) {
    _text->set_y(value);
    _icon->set_y(value + (_text->height - _icon->height) * 0.5);
    if (_ttBtn) _ttBtn->set_y(value);
  }
  return y;
}

double UI_StatTextIcon::set_alpha(double value) {
  alpha = value;
  if (_icon) _icon->set_alpha(value);
  _text->set_alpha(value);
  return value;
}

// The button gets the flag as well, and one made later by updateTooltip copies the row's current
// flag.
bool UI_StatTextIcon::set_visible(bool value) {
  KtUIGroup::set_visible(value);
  if (_ttBtn) _ttBtn->set_visible(value);
  return value;
}

// The first line of the stat's description is the title and the rest the body; "Might\nHits
// harder" gives "Might" and "Hits harder". A tooltip of the row's own replaces the body, and where
// the stat has no description it is split the same way. Without a state that has tooltips, or
// without an icon, nothing is done.
void UI_StatTextIcon::updateTooltip() {
  auto state = std::dynamic_pointer_cast<kite::addons::ui::KtUIState>(kite::KtG::get_state());
  if (!state || !state->tooltips || !_icon) return;
  const std::string desc = GameTexts::getStatDescription(stat, false, false);
  std::string title, body;
  auto split = [&](const std::string& text) {
    const size_t cut = text.find('\n');
    title = text.substr(0, cut);
    body = cut == std::string::npos ? std::string() : text.substr(cut + 1);
  };
  if (!desc.empty()) split(desc);
  if (!tooltip.empty()) body = tooltip;
  // Passing body itself works, because split takes each part as a copy before it assigns body.
  if (!body.empty() && desc.empty()) split(body);
  bool made = false;
  if (_ttBtn) {
    _ttBtn->set_x(_icon->x);
    _ttBtn->set_y(_icon->y);
  } else {
    _ttBtn = make<KtUIButton>(x, y, std::string(), nullptr, false, true);
    _ttBtn->set_visible(visible);
    if (!_ttBtn->params) _ttBtn->params = make<vellum::core::DynamicArray>();
    _ttBtn->params->emplace_back(std::string("nosound"));
    made = true;
  }
  // Painted again only for a new size: the refresh a step after the row is made mostly finds
  // the button as it was made.
  const std::pair<double, double> size{_text->x + _text->width - _icon->x, _icon->height};
  if (made || size != _ttSize) {
    _ttBtn->resize(size.first, size.second);
    _ttSize = size;
  }
  if (made) add(_ttBtn);
  auto data = make<kite::addons::ui::TooltipData>();
  data->title = title;
  data->body = body;
  data->anchor = make<kite::addons::ui::Anchor>(0, 0, "left", "center", "right", "center");
  state->tooltips->add(_ttBtn, data);
}

}  // namespace com::corvanta::vexil
