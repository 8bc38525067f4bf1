#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "kite/addons/ui/KtUI9SliceSprite.h"
#include "kite/addons/ui/KtUISprite.h"
#include "kite/addons/ui/KtUISpriteButton.h"
#include "kite/addons/ui/KtUIText.h"
#include "vellum/core/Dynamic.h"
#include "vexil/ui/CustomUIGroup.h"

namespace com::corvanta::vexil {

class Character;
class KtUIHealthBar;
class Skill;
class Spell;
class UI_SpellButtonGroup;

// The protected hero's panel of the battle HUD: a group the layout fills, whose health and
// psi bars are built from the layout's "mcg_<bar>_bar" sprite and its "_type" and "_amount"
// labels and filled from the hero's stats; the screen pushes the live values in. One button
// "spell_<n>" per attack skill of the hero's class (button n is the spell of numeric id n),
// the spells' cooldowns counted in the battle's scaled time, and a spell info panel.
class UI_BattleMcguffinMenu : public CustomUIGroup {
 public:
  using SpellRef = vellum::core::Ref<Spell>;
  using Button = vellum::core::Ref<kite::addons::ui::KtUISpriteButton>;

  vellum::core::Ref<KtUIHealthBar> healthBar;
  vellum::core::Ref<KtUIHealthBar> psiBar;
  // By button index; a skipped or unmatched skill leaves a null spell or button.
  std::vector<SpellRef> spells;
  // Seconds of scaled battle time still to run; 0 ready.
  std::vector<double> spellCools;
  std::vector<Button> spellBtns;
  // Null for a spell not learned.
  std::vector<vellum::core::Ref<UI_SpellButtonGroup>> spellBtnUISGs;
  vellum::core::Ref<kite::addons::ui::KtUI9SliceSprite> spellPanel;
  vellum::core::Ref<kite::addons::ui::KtUIText> spellTitle;
  vellum::core::Ref<kite::addons::ui::KtUIText> spellDesc;
  vellum::core::Ref<kite::addons::ui::KtUIText> spellCost;
  vellum::core::Ref<kite::addons::ui::KtUISprite> spellShadow;
  vellum::core::Ref<Character> mcg;
  // One parameter list per button ({the spell's id}), made with the buttons, so the readiness
  // events of a steady frame make nothing new.
  std::vector<vellum::core::Ref<vellum::core::DynamicArray>> _readyParams;

  void destroy() override;
  void update(double elapsed) override;
  void onInit() override;
  virtual void refreshPsiBar(double value);
  virtual void refreshHealthBar(double value);
  // The hero (the party's protected hero when none is given), its portrait, both bars full,
  // then the spell buttons and the info panel.
  virtual void initPortrait(const vellum::core::Ref<Character>& hero);
  virtual void initBars();
  virtual void setBars();
  // The bar of that name, made from its three layout widgets; none when the layout lacks the
  // bar sprite.
  virtual vellum::core::Ref<KtUIHealthBar> initBar(const std::string& name = "health");
  // True for a spell whose numeric id has no cooldown kept.
  virtual bool isSpellCooledDown(const SpellRef& spell);
  virtual void cooldownSpell(const SpellRef& spell);
  virtual SpellRef getSpell(int32_t index);
  // Sends "force_click_spell" with the index as text, for an index of a spell button.
  virtual void forceClickSpell(int32_t index);
  // Counts the cooldowns down and sends every usable button's readiness; elapsed 0 without
  // the refresh flag does nothing, so a paused battle sends nothing.
  virtual void updateSpells(double elapsed, bool refresh = false);
  // The time comes first: a call with the flag first would convert silently, so it does not
  // compile.
  void updateSpells(bool refresh, double elapsed) = delete;
  virtual void disableSpells();
  virtual void initSpells();
  // The icons initSpells shows for the hero's learned spells, in button order.
  static std::vector<std::string> spellPictures(const vellum::core::Ref<Character>& hero);
  // Fills and shows the info panel for the spell, or hides it without one.
  virtual void showSpellPanel(const SpellRef& spell, const std::string& title = "");
  virtual void initSpellPanel();

 private:
  struct SpellSlot {
    vellum::core::Ref<Skill> skill;
    SpellRef spell;
    bool learned = false;
  };
  // One slot a skill of the hero's attack tree, in button order.
  static std::vector<SpellSlot> spellSlots(const vellum::core::Ref<Character>& hero);
  static std::string spellIconPath(const SpellSlot& slot);
  void addNotLearned(const Button& button);
};

}  // namespace com::corvanta::vexil
