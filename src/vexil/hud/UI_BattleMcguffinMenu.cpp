/*
 * Shows one hero's health and psi bars, portrait and spell buttons, and counts down the spells'
 * cooldowns. onInit makes the bars; initPortrait then picks the hero, fills the bars and calls
 * initSpells, which fills parallel lists of spells, cooldowns, buttons, button groups and event
 * parameters, indexed by a spell's num_id. cooldownSpell starts a countdown, and update() passes
 * the game clock's time to updateSpells, which moves the button displays and sends "spell_ready"
 * events. initSpells also sets up the description panel that showSpellPanel fills or hides.
 */
#include "vexil/hud/UI_BattleMcguffinMenu.h"

#include <algorithm>

#include "kite/KtG.h"
#include "kite/addons/ui/KtUI.h"
#include "kite/addons/ui/KtUIRegion.h"
#include "kite/addons/ui/U.h"
#include "kite/text/KtTextAlign.h"
#include "lexicon/Replace.h"
#include "vellum/core/Trace.h"
#include "vexil/creatures/Factory_Defender.h"
#include "vexil/data/HotKey.h"
#include "vexil/data/HotKeys.h"
#include "vexil/data/OmniData.h"
#include "vexil/data/SquareScale.h"
#include "vexil/hud/KtUIHealthBar.h"
#include "vexil/hud/UI_SpellButtonGroup.h"
#include "vexil/party/Character.h"
#include "vexil/party/CharacterClass.h"
#include "vexil/party/PartyData.h"
#include "vexil/party/Skill.h"
#include "vexil/party/SkillLevels.h"
#include "vexil/party/SkillTree.h"
#include "vexil/spells/DefenderStats.h"
#include "vexil/spells/Spell.h"
#include "vexil/spells/SpellIcon.h"
#include "vexil/util/Conventions.h"
#include "vexil/util/GameClock.h"
#include "vexil/util/UU.h"

namespace com::corvanta::vexil {

using kite::addons::ui::KtUI;
using kite::addons::ui::KtUISprite;
using kite::addons::ui::KtUIText;
using vellum::core::cast;
using vellum::core::Dynamic;
using vellum::core::make;
using vellum::core::Ref;

namespace {
const std::string SPELL_READY = "spell_ready";
const std::string FORCE_CLICK_SPELL = "force_click_spell";
}  // namespace

void UI_BattleMcguffinMenu::destroy() {
  CustomUIGroup::destroy();
  healthBar = nullptr;
  psiBar = nullptr;
  mcg = nullptr;
  // With these lists empty, updateSpells, getSpell and forceClickSpell find nothing to act on.
  spells.clear();
  spellCools.clear();
  spellBtns.clear();
  spellBtnUISGs.clear();
  _readyParams.clear();
  spellPanel = nullptr;
  spellTitle = spellDesc = spellCost = nullptr;
  spellShadow = nullptr;
}

void UI_BattleMcguffinMenu::update(double elapsed) {
  CustomUIGroup::update(elapsed);
  // Cooldowns follow GameClock::elapsed and not the argument, so they keep the game clock's pace.
  // When that is 0, updateSpells returns at once.
  updateSpells(GameClock::elapsed, false);
}

void UI_BattleMcguffinMenu::onInit() {
  CustomUIGroup::onInit();
  initBars();
}

void UI_BattleMcguffinMenu::initBars() {
  healthBar = initBar("health");
  psiBar = initBar("psi");
}

// Finds the widgets by name: "health" looks for "mcg_health_bar" and the same name with "_type"
// and "_amount". Without the bar sprite it returns null, which the methods that set the bars test
// for.
Ref<KtUIHealthBar> UI_BattleMcguffinMenu::initBar(const std::string& name) {
  const std::string prefix = "mcg_" + name + "_bar";
  auto bar = cast<KtUISprite>(getAsset(prefix));
  if (!bar) return nullptr;
  auto type = cast<KtUIText>(getAsset(prefix + "_type"));
  auto amount = cast<KtUIText>(getAsset(prefix + "_amount"));
  // The loose widgets leave the group before they are handed to the health bar, which then joins
  // it as one member in their place.
  for (const Member& widget : {Member(bar), Member(type), Member(amount)})
    if (widget) removeAsset(widget);
  KtUIHealthBar::fitLabels(bar, type, amount);
  auto health = make<KtUIHealthBar>(bar, nullptr, type, amount);
  add(health);
  return health;
}

// Starts both bars full: the amount is read back from the bar's maximum, so the maximum has to be
// set first. Without a hero or stats they stay as they are.
void UI_BattleMcguffinMenu::setBars() {
  if (!mcg) return;
  auto stats = mcg->getStats(true, true, -1, true);
  if (!stats) return;
  if (healthBar) {
    healthBar->set_max(stats->hp);
    healthBar->set_amount(healthBar->max);
  }
  if (psiBar) {
    psiBar->set_max(stats->psi);
    psiBar->set_amount(psiBar->max);
  }
}

// Chooses the hero and builds what depends on it; without an argument it falls back to the party's
// _mcguffin. The bars and spells are handled even if the frame or the face is missing, and the
// method may run again for another portrait.
void UI_BattleMcguffinMenu::initPortrait(const Ref<Character>& hero) {
  mcg = hero;
  if (!mcg && OmniData::OMNI && OmniData::OMNI->party_data)
    mcg = OmniData::OMNI->party_data->_mcguffin;
  auto frame = cast<KtUISprite>(getAsset("portrait"));
  if (frame) frame->set_color(0x000000);
  if (frame && mcg && OmniData::OMNI && OmniData::OMNI->factory_defender) {
    // Two units smaller than the frame and placed one unit in, so the black frame shows as a
    // border: a frame 50 high asks for a portrait of 48.
    auto face =
        OmniData::OMNI->factory_defender->getPortrait(mcg, "battle", frame->get_height() - 2);
    if (face) {
      // Placed after adding: a member takes the group's offset when it is added.
      add(face);
      face->set_x(frame->x + 1);
      face->set_y(frame->y + 1);
      face->name = "portrait_face";
      // The face was made in code, so it is entered by hand to be found by name like a layout
      // widget.
      if (_asset_index) (*_asset_index)["portrait_face"] = face;
    }
  }
  setBars();
  initSpells();
  UU::roundThing(self<kite::KtSprite>());
}

void UI_BattleMcguffinMenu::refreshPsiBar(double value) {
  if (psiBar) psiBar->set_amount(value);
}

void UI_BattleMcguffinMenu::refreshHealthBar(double value) {
  if (healthBar) healthBar->set_amount(value);
}

// --- spells ---

namespace {

// The short label of the binding's key for the button's corner.
std::string keyText(const Ref<HotKey>& binding) {
  // A missing binding, an empty key and the key "NULL" all count as unbound and give an empty
  // label.
  if (!binding || binding->key.empty() || binding->key == "NULL") return "";
  return HotKeys::getKeyText(binding->key);
}

}  // namespace

// Greys the button out and stops it reacting. The ID of -1 is the mark by which updateSpells
// passes it over.
void UI_BattleMcguffinMenu::addNotLearned(const Button& b) {
  if (b->label) b->label->set_visible(false);
  b->active = false;
  b->set_color(0x808080);
  b->ID = -1;
}

// Gives one slot for each non-null attack skill of the hero's class, whether learned or not. A
// slot's position serves as button number, spell id and index into the skill levels. Without a
// hero, class or skill tree the list is empty.
std::vector<UI_BattleMcguffinMenu::SpellSlot> UI_BattleMcguffinMenu::spellSlots(
    const Ref<Character>& hero) {
  auto party = OmniData::OMNI ? OmniData::OMNI->party_data : nullptr;
  auto cls = hero ? PartyData::getCharacterClass(hero->_charClass) : nullptr;
  std::vector<SpellSlot> slots;
  if (cls && cls->skillTree && cls->skillTree->attacks)
    for (const auto& skill : *cls->skillTree->attacks) {
      if (!skill) continue;
      slots.push_back({skill, party ? party->getSpell(skill->GetInfo("spell"), hero) : nullptr});
    }
  // Found spells first, by numeric id; the stable sort keeps equal ids in the tree's order.
  std::stable_sort(slots.begin(), slots.end(), [](const SpellSlot& a, const SpellSlot& b) {
    if (!a.spell || !b.spell) return a.spell && !b.spell;
    return a.spell->num_id < b.spell->num_id;
  });
  const auto* levels = hero && hero->skillLevels ? &hero->skillLevels->attacks : nullptr;
  for (size_t i = 0; i < slots.size(); ++i) {
    // Slot n is the spell of numeric id n: a skill whose spell is missing, or whose id is
    // another position's (a gap or a repeat in the ids), keeps its place as a spell not
    // learned.
    SpellSlot& slot = slots[i];
    // Ids 0, 1, 3 sort to positions 0, 1, 2, so the spell with id 3 is dropped from position 2.
    // With 0, 1, 1, 2 the second 1 and the 2 both miss their positions and are dropped. What
    // remains can be looked up by id directly.
    if (slot.spell && slot.spell->num_id != static_cast<int32_t>(i)) slot.spell = nullptr;
    // The level is read at the sorted position. A level list shorter than the slots counts the
    // rest as not learned.
    slot.learned = slot.spell && levels && i < levels->size() && (*levels)[i] > 0;
  }
  return slots;
}

// The skill is never null here, since spellSlots leaves null skills out; a skill without a name
// uses "x".
std::string UI_BattleMcguffinMenu::spellIconPath(const SpellSlot& slot) {
  return SpellIcon::imagePath("_hd/", slot.skill->name.value_or("x"));
}

// Lists the paths initSpells would load for this hero, in slot order and for learned spells only,
// without touching the panel.
std::vector<std::string> UI_BattleMcguffinMenu::spellPictures(const Ref<Character>& hero) {
  std::vector<std::string> ids;
  for (const SpellSlot& slot : spellSlots(hero))
    if (slot.learned) ids.push_back(spellIconPath(slot));
  return ids;
}

// Rebuilds the spell lists from scratch, so it can run again for another hero. Each turn of the
// loop adds exactly one entry to each of the five lists, also on the early `continue` paths;
// skipping one would shift the later spells against their buttons.
void UI_BattleMcguffinMenu::initSpells() {
  spells.clear();
  spellCools.clear();
  spellBtns.clear();
  spellBtnUISGs.clear();
  _readyParams.clear();
  const std::vector<SpellSlot> copy = spellSlots(mcg);
  auto hotkeys = OmniData::OMNI ? OmniData::OMNI->the_hotkeys : nullptr;
  auto textTemplate = cast<KtUIText>(getAsset("spell_text"));
  for (size_t i = 0; i < copy.size(); ++i) {
    const int32_t n = static_cast<int32_t>(i);
    auto b = cast<kite::addons::ui::KtUISpriteButton>(getAsset("spell_" + std::to_string(n)));
    const SpellRef& spell = copy[i].spell;
    spellBtns.push_back(b);
    // A spell without a button is stored as null, so getSpell does not offer it.
    spells.push_back(b ? spell : nullptr);
    spellCools.push_back(0);
    // Made once here and sent again with each "spell_ready" event, so updateSpells does not build
    // it anew.
    _readyParams.push_back(spell ? Dynamic::array({Dynamic(spell->str_id)}) : nullptr);
    if (!b) {
      vellum::core::Trace::trace(Dynamic("ui/state_battle: the hero panel has no button \"spell_" +
                                         std::to_string(n) + "\"; its spell is left out"));
      spellBtnUISGs.push_back(nullptr);
      continue;
    }
    if (!copy[i].learned) {
      addNotLearned(b);
      spellBtnUISGs.push_back(nullptr);
      continue;
    }
    auto label = b->label;
    // Built again (a second portrait): the icon is the earlier group's sprite.
    if (auto earlier = cast<UI_SpellButtonGroup>(label)) label = earlier->sprite;
    if (!label) {
      label = make<kite::KtSprite>();
      b->set_label(label);
    }
    const std::string path = spellIconPath(copy[i]);
    // A picture that is missing or has no height is skipped, and the label keeps the graphic it
    // has. Otherwise the scale comes from the button's height and the picture's.
    if (auto bmp = kite::addons::ui::U::getBmp(path); bmp && bmp->height() > 0) {
      const double scale =
          SquareScale::calcScale(true, true, b->get_height(), -1, "", bmp->height());
      if (auto key = kite::addons::ui::U::loadMonoScaledImage(path, scale)) label->loadGraphic(*key);
    }
    b->autoCenterLabel();
    Ref<KtUIText> text;
    if (textTemplate) text = cast<KtUIText>(textTemplate->clone());
    // Also the path of a second run, as the template is removed at the end of the first.
    if (!text) text = make<KtUIText>(0.0, 0.0, 0.0, std::string());
    text->set_color(0xFFFFFF00u);
    const std::string keyName = keyText(hotkeys ? hotkeys->getHotKey("spell", n) : nullptr);
    auto group = make<UI_SpellButtonGroup>(
        label, text, make<kite::math::KtRect>(0.0, 0.0, b->get_width(), b->get_height()));
    // The group takes the icon's place as the button's label, holding icon, key text and cooldown
    // display together.
    b->set_label(group);
    spellBtnUISGs.push_back(group);
    group->setHotKey(keyName);
  }
  initSpellPanel();
  // Removed only after the loop, which clones it for each learned spell.
  if (textTemplate) removeAsset(textTemplate, true);
}

// A null spell or an id outside the list counts as ready. The id can index the list because
// spellSlots keeps only spells whose id equals their position.
bool UI_BattleMcguffinMenu::isSpellCooledDown(const SpellRef& spell) {
  if (!spell || spell->num_id < 0 || static_cast<size_t>(spell->num_id) >= spellCools.size())
    return true;
  return spellCools[static_cast<size_t>(spell->num_id)] <= 0;
}

void UI_BattleMcguffinMenu::cooldownSpell(const SpellRef& spell) {
  if (!spell || spell->num_id < 0) return;
  const auto at = static_cast<size_t>(spell->num_id);
  // An id beyond the list makes it longer, and the new entries in between start at 0, which is
  // ready.
  if (at >= spellCools.size()) spellCools.resize(at + 1, 0);
  spellCools[at] = spell->COOLDOWN_TIME;
  // No time passes, but the refresh flag gets past the early return, so the display changes at
  // once. With a COOLDOWN_TIME of 5 the button shows 5 / 5 = 1 and "spell_ready" goes out as
  // false.
  updateSpells(0, true);
}

// Null means either an index out of range or a spell whose button is missing, so callers have to
// test the result.
UI_BattleMcguffinMenu::SpellRef UI_BattleMcguffinMenu::getSpell(int32_t index) {
  if (index < 0 || static_cast<size_t>(index) >= spells.size()) return nullptr;
  return spells[static_cast<size_t>(index)];
}

// Asks for a click by event and casts nothing itself. The index travels as text: 2 is sent as "2".
// An index outside the list sends nothing.
void UI_BattleMcguffinMenu::forceClickSpell(int32_t index) {
  if (index < 0 || static_cast<size_t>(index) >= spells.size()) return;
  KtUI::event(FORCE_CLICK_SPELL, nullptr, Dynamic(),
              Dynamic::array({Dynamic(Conventions::print(index))}));
}

// Advances the countdowns and reports each usable spell's state. The events go out on every run
// and not only when the state changes, so a ready spell keeps sending true.
void UI_BattleMcguffinMenu::updateSpells(double elapsed, bool refresh) {
  if (elapsed == 0 && !refresh) return;
  const KtUI::Sender sender = vellum::core::cast<kite::addons::ui::IKtUIWidget>(
      self<kite::KtSprite>());
  for (size_t n = 0; n < spellBtns.size(); ++n) {
    const auto& b = spellBtns[n];
    // Passes over missing buttons and those marked by addNotLearned, which therefore neither count
    // down nor send events.
    if (!b || b->ID == -1) continue;
    const SpellRef spell = n < spells.size() ? spells[n] : nullptr;
    if (!spell || n >= spellCools.size()) continue;
    const auto& g = n < spellBtnUISGs.size() ? spellBtnUISGs[n] : nullptr;
    double& c = spellCools[n];
    const auto& params = _readyParams[n];
    if (c > 0) {
      // The entry holds the time left and the display takes it as a share of the whole: 1.0 left
      // of 4, less 0.5, shows 0.125. A COOLDOWN_TIME of 0 shows 0 and avoids the division.
      c -= elapsed;
      if (g) g->set_cooldown(spell->COOLDOWN_TIME != 0 ? c / spell->COOLDOWN_TIME : 0);
      // Stopping at exactly 0 makes the comparison below true on the step that finishes the
      // countdown and keeps the entry in the ready branch from then on.
      if (c < 0) c = 0;
      KtUI::event(SPELL_READY, sender, Dynamic(c == 0), params);
    } else if (c > -1) {
      if (g) g->set_cooldown(0);
      // Reached at 0 once a countdown is over, and by a spell that has not been used yet. Entries
      // of -1 or less go to the last branch, which sends no event.
      KtUI::event(SPELL_READY, sender, Dynamic(true), params);
    } else if (g) {
      g->set_cooldown(spell->COOLDOWN_TIME);
    }
  }
}

// Marks the buttons as not learned, so updateSpells leaves them alone from here on. The cooldown
// display is therefore set here, once, for buttons that have a group.
void UI_BattleMcguffinMenu::disableSpells() {
  for (size_t n = 0; n < spellBtns.size(); ++n) {
    const auto& b = spellBtns[n];
    if (!b) continue;
    addNotLearned(b);
    const auto& g = spellBtnUISGs[n];
    if (g && spells[n]) g->set_cooldown(spells[n]->COOLDOWN_TIME);
  }
}

// --- the spell info panel ---

void UI_BattleMcguffinMenu::initSpellPanel() {
  // A margin of 2 units on a screen 600 high, scaled with the height: at 1080 it is 3.6.
  const double m = 2.0 * kite::KtG::height / 600;
  spellPanel = cast<kite::addons::ui::KtUI9SliceSprite>(getAsset("spell_panel"));
  Button first = spellBtns.empty() ? nullptr : spellBtns[0];
  // The panel begins at the lower edge of the first spell button. Without that button it keeps its
  // layout place.
  if (spellPanel && first) spellPanel->set_y(Conventions::toInt(first->y + first->get_height()));
  if (auto region = cast<kite::addons::ui::KtUIRegion>(getAsset("spell_shadow"))) {
    spellShadow = make<KtUISprite>(region->x, region->y);
    // A single black pixel stretched to the region's size. updateHitbox has to follow the scaling
    // so that the sprite's width and height match what is drawn.
    spellShadow->makeGraphic(1, 1, 0xFF000000u);
    spellShadow->scale->set(region->get_width(), region->get_height());
    spellShadow->updateHitbox();
    spellShadow->set_alpha(0.751);
    // Placed as the region stood, which holds the group's offset already.
    spellShadow->set_x(region->x);
    spellShadow->set_y(region->y);
    // The shadow takes over the region's place in the group and its name in the index. A later run
    // then finds a sprite under that name and not a region, skips this block and keeps the shadow
    // already made.
    if (group) group->replace(region, spellShadow);
    if (_asset_index) (*_asset_index)["spell_shadow"] = spellShadow;
  }
  spellTitle = cast<KtUIText>(getAsset("spell_title"));
  spellCost = cast<KtUIText>(getAsset("spell_cost"));
  spellDesc = cast<KtUIText>(getAsset("spell_description"));
  if (spellPanel) {
    for (const auto& text : {spellTitle, spellCost, spellDesc}) {
      if (!text) continue;
      // Nine tenths of the panel's width, centred: a panel 200 wide gives texts of 180 with 10 on
      // either side. The width is set before x because the centring reads it.
      const double w = Conventions::toInt(0.9 * spellPanel->get_width());
      text->set_fieldWidth(w);
      text->set_width(w);
      text->set_x(spellPanel->x + (spellPanel->get_width() - text->get_width()) * 0.5);
    }
    if (spellTitle) spellTitle->set_y(spellPanel->y + m);
    // Needs the title's place from the line before. showSpellPanel moves the description again
    // once it has its text.
    if (spellTitle && spellDesc) spellDesc->set_y(spellTitle->y + spellTitle->get_height());
    if (spellCost)
      spellCost->set_y(spellPanel->y + spellPanel->get_height() - spellCost->get_height() - m);
  }
  showSpellPanel(nullptr);
}

// Null hides the five parts and leaves their contents as they were. A title that is not empty
// replaces the spell's own name.
void UI_BattleMcguffinMenu::showSpellPanel(const SpellRef& spell, const std::string& title) {
  const bool shown = spell != nullptr;
  for (const Ref<kite::KtSprite>& part :
       {Ref<kite::KtSprite>(spellCost), Ref<kite::KtSprite>(spellTitle),
        Ref<kite::KtSprite>(spellDesc), Ref<kite::KtSprite>(spellPanel),
        Ref<kite::KtSprite>(spellShadow)})
    if (part) part->set_visible(shown);
  if (!spell) return;
  if (spellTitle) spellTitle->set_text(UU::upperText(title.empty() ? spell->name : title));
  if (spellDesc) spellDesc->set_text(spell->getText(spell->_x, spell->_y, spell->_z));
  if (spellTitle && spellDesc && spellCost) {
    // Centres the description between the title's lower edge and the cost line. It runs after both
    // texts are set, as their heights depend on them: with the title ending at 40, the cost at 140
    // and a description 60 high, it starts at 60.
    const double top = spellTitle->y + spellTitle->get_height();
    spellDesc->set_y(top + (spellCost->y - top - spellDesc->get_height()) * 0.5);
  }
  if (spellCost) {
    spellCost->set_text(lexicon::Replace::flags(UU::sysTxt("$MISC_X_PSI"),
                                                std::vector<std::string>{"<X>"},
                                                std::vector<std::string>{
                                                    Conventions::print(spell->cost)}));
  }
}

}  // namespace com::corvanta::vexil
