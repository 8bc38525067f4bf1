/*
 * Keeps the aimed spell's id and aiming flags, and turns mouse presses into onClick signals. The
 * flag setters share one helper that marks the icon dirty only when a value really changes; the
 * next update clears the mark through redraw.
 */
#include "vexil/SpellIcon.h"

#include "kite/KtG.h"
#include "kite/input/mouse/KtMouse.h"

namespace com::corvanta::vexil {

void SpellIcon::init(const vellum::core::Ref<kite::addons::ui::FontDef>&) {
  _dirtyState = false;
  _shown = false;
  KtTypedSpriteGroup::init(0, 0, 0);
  onClick = vellum::core::make<Click>();
  set_spell("x");
  set_illegal(false);
  set_needPSI(false);
  set_wait(false);
}

void SpellIcon::update(double elapsed) {
  KtTypedSpriteGroup::update(elapsed);
  if (_dirtyState) {
    _dirtyState = false;
    redraw();
  }
  // Neither _shown nor visibility is tested here, so a listener also gets presses made while the
  // icon is not the cursor.
  if (kite::KtG::mouse && kite::KtG::mouse->get_justPressed())
    onClick->dispatch2(static_cast<int32_t>(kite::KtG::mouse->x),
                       static_cast<int32_t>(kite::KtG::mouse->y));
}

void SpellIcon::show(bool shown) {
  set_visible(false);
  _shown = shown;
}

void SpellIcon::redraw() { _dirtyState = false; }

std::string SpellIcon::set_spell(const std::string& id) {
  spell = id;
  redraw();
  return spell;
}

namespace {
bool setState(bool& field, bool value, bool& dirty) {
  if (field != value) dirty = true;
  return field = value;
}
}  // namespace

bool SpellIcon::set_illegal(bool value) { return setState(illegal, value, _dirtyState); }
bool SpellIcon::set_needPSI(bool value) { return setState(needPSI, value, _dirtyState); }
bool SpellIcon::set_wait(bool value) { return setState(wait, value, _dirtyState); }

}  // namespace com::corvanta::vexil
