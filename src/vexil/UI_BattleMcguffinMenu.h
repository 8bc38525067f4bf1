#pragma once

#include <cstdint>
#include <string>

#include "vexil/CustomUIGroup.h"

namespace com::corvanta::vexil {

class Character;
class KtUIHealthBar;
class Spell;

// The protected hero's panel of the battle HUD: a group the layout fills, whose health and
// psi bars are built from the layout's "mcg_<bar>_bar" sprite and its "_type" and "_amount"
// labels and filled from the hero's stats. The screen pushes the live values in. Its spell
// buttons come with the spells' HUD: until then it has no spells and every spell is ready.
class UI_BattleMcguffinMenu : public CustomUIGroup {
 public:
  vellum::core::Ref<KtUIHealthBar> healthBar;
  vellum::core::Ref<KtUIHealthBar> psiBar;
  vellum::core::Ref<Character> mcg;

  void destroy() override;
  void onInit() override;
  virtual void refreshPsiBar(double value);
  virtual void refreshHealthBar(double value);
  // The hero (the party's protected hero when none is given), then both bars full.
  virtual void initPortrait(const vellum::core::Ref<Character>& hero);
  virtual void initBars();
  virtual void setBars();
  // The bar of that name, made from its three layout widgets; none when the layout lacks the
  // bar sprite.
  virtual vellum::core::Ref<KtUIHealthBar> initBar(const std::string& name = "health");
  virtual bool isSpellCooledDown(const vellum::core::Ref<Spell>&) { return true; }
  virtual void cooldownSpell(const vellum::core::Ref<Spell>&) {}
  virtual void updateSpells(double elapsed, bool refresh = false) {
    (void)elapsed;
    (void)refresh;
  }
  virtual vellum::core::Ref<Spell> getSpell(int32_t) { return nullptr; }
  virtual void forceClickSpell(int32_t) {}
  virtual void disableSpells() {}
  virtual void showSpellPanel(const vellum::core::Ref<Spell>&, const std::string& = "") {}
};

}  // namespace com::corvanta::vexil
