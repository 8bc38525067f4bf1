#pragma once

#include <cstdint>
#include <string>

#include "kite/KtSprite.h"
#include "kite/group/KtTypedSpriteGroup.h"
#include "kite/util/KtSignal2.h"

namespace kite::addons::ui {
class FontDef;
}

namespace com::corvanta::vexil {

// The spell cursor: the aimed spell's id and its three aiming states (no place for the spell,
// purse short of psi, spell not ready), and the click signal the battlefield listens to. The
// group is never drawn. The composed cursor picture comes with the battle HUD; until then a
// state change only marks the icon dirty and `redraw` clears the mark.
class SpellIcon : public kite::group::KtTypedSpriteGroup<kite::KtSprite> {
 public:
  using Click = kite::util::KtSignal2<int32_t, int32_t>;

  void init(const vellum::core::Ref<kite::addons::ui::FontDef>& font = nullptr);

  std::string spell;
  bool illegal = false;
  bool needPSI = false;
  bool wait = false;
  // Dispatched with the mouse's world x and y on each press of the left button.
  vellum::core::Ref<Click> onClick;
  bool _shown = false;
  bool _dirtyState = false;

  void update(double elapsed) override;
  // Hides the group whatever the argument; remembers whether the icon is the cursor now.
  virtual void show(bool shown);
  virtual void redraw();
  virtual std::string set_spell(const std::string& id);
  virtual bool set_illegal(bool value);
  virtual bool set_needPSI(bool value);
  virtual bool set_wait(bool value);
};

}  // namespace com::corvanta::vexil
