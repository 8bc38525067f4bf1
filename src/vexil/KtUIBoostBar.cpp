/*
 * Builds one boost bar from its layout and turns clicks on it into "toggle_tech" events. Set-up
 * loads the layout first, then looks up the named children, then sizes the click area from them,
 * so the order matters. The click area lives outside the widget group, which is why the update,
 * positioning and destruction of it are done by hand here.
 */
#include "vexil/KtUIBoostBar.h"

#include "kite/addons/ui/KtClickArea.h"
#include "kite/addons/ui/KtUI9SliceSprite.h"
#include "kite/addons/ui/KtUIBar.h"
#include "kite/addons/ui/KtUIText.h"
#include "vellum/core/Reflect.h"

namespace com::corvanta::vexil {

using kite::addons::ui::KtClickArea;
using vellum::core::Dynamic;
using vellum::core::make;
using vellum::core::Ref;

namespace {
// Null both when no asset has the name and when the asset is of another type, so users of the
// result test it first.
template <typename T>
Ref<T> child(kite::addons::ui::KtUI& ui, const char* name) {
  return std::dynamic_pointer_cast<T>(static_cast<std::shared_ptr<kite::KtSprite>>(ui.getAsset(name)));
}
}  // namespace

void KtUIBoostBar::init(const XmlElement& data, IEventGetter* receiver,
                        const Ref<KtUI>& superIndex) {
  // The element's children are the bar's own layout; the element itself is not a widget here.
  KtUI::init(XmlElement(), receiver, superIndex);
  // The children are printed into a fresh "layout" element and parsed again: a boost_bar holding
  // two children becomes a layout holding the same two.
  if (data) {
    std::string text = "<layout>";
    for (const XmlElement& child : data.elements()) text += child.print();
    text += "</layout>";
    load(XmlElement::parse(text, "boost_bar").element("layout"));
  }
  _gem_active = child<kite::addons::ui::KtUI9SliceSprite>(*this, "gem_active");
  _gem_inactive = child<kite::addons::ui::KtUI9SliceSprite>(*this, "gem_inactive");
  _barOffense = child<kite::addons::ui::KtUIBar>(*this, "bar_offense");
  _barDefense = child<kite::addons::ui::KtUIBar>(*this, "bar_defense");
  // The offense bar is the current one at first. It must be set before the click area is made,
  // because get_width reads _bar.
  _bar = _barOffense;
  _text_number = child<kite::addons::ui::KtUIText>(*this, "text_number");
  _text_number_inactive = child<kite::addons::ui::KtUIText>(*this, "text_number_inactive");
  _text_skill = child<kite::addons::ui::KtUIText>(*this, "text_skill");
  _text_skill_inactive = child<kite::addons::ui::KtUIText>(*this, "text_skill_inactive");
  for (const auto& t : {_text_number, _text_number_inactive})
    if (t) t->set_autoSize(false);
  if (_gem_inactive) _gem_inactive->set_color(0xA0A0A0);
  // Without a skill text the normal colour keeps its default, opaque white.
  if (_text_skill) _normalColor = _text_skill->color;
  const double h = _gem_active ? _gem_active->get_height() : 0;
  // Covers gem and bar in width but only the gem in height. It starts at 0, 0; set_visible moves
  // it onto the gem.
  _click = make<KtClickArea>(0.0, 0.0, get_width(), h,
                             vellum::core::Callable<void()>::bind(this, &KtUIBoostBar::onClick));
}

void KtUIBoostBar::onClick() {
  KtUI::event("toggle_tech", self<KtUIBoostBar>(), Dynamic(_boostLevel));
}

void KtUIBoostBar::update(double elapsed) {
  KtUI::update(elapsed);
  // Checked after the base update, so a bar destroyed during that update leaves its click area
  // alone.
  if (_click && !get_destroyed()) _click->update(elapsed);
}

// Also the place where the click area follows the gem: its position is copied on each call,
// whether showing or hiding.
bool KtUIBoostBar::set_visible(bool value) {
  const bool v = KtUI::set_visible(value);
  if (_click && _gem_active) {
    _click->x = _gem_active->x;
    _click->y = _gem_active->y;
  }
  return v;
}

// A gem 40 wide and a bar 200 wide give 240; a missing part counts as 0.
double KtUIBoostBar::get_width() {
  return (_gem_active ? _gem_active->get_width() : 0) + (_bar ? _bar->get_width() : 0);
}

double KtUIBoostBar::get_height() { return _gem_active ? _gem_active->get_height() : 0; }

void KtUIBoostBar::destroy() {
  KtUI::destroy();
  _gem_active = _gem_inactive = nullptr;
  _bar = _barOffense = _barDefense = nullptr;
  _text_number = _text_number_inactive = _text_skill = _text_skill_inactive = nullptr;
  // The group does not own the click area, so it is destroyed here; clearing the reference lets a
  // second call skip it.
  if (_click) {
    _click->destroy();
    _click = nullptr;
  }
}

}  // namespace com::corvanta::vexil

VELLUM_DEFINE_CLASS(com::corvanta::vexil::KtUIBoostBar, "com.corvanta.vexil.KtUIBoostBar",
                    kite::addons::ui::KtUI) {}
