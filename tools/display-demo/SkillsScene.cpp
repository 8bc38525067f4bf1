/*
 * Shows the skills menu for one hero whose class is given a small tree made here. sixSkills()
 * turns a table into skills, and create() then goes through a fixed sequence: game data, party and
 * hero, tree, spent points, the menu's widgets, and last start() and refresh(). The menu is not
 * loaded from a layout, so the names passed to put() are what tie each widget to its role.
 * destroy() undoes this in reverse, letting go of the game data last.
 */
#include "SkillsScene.h"

#include <cstdio>

#include "GameData.h"
#include "kite/addons/ui/KtUIButton.h"
#include "kite/addons/ui/KtUIRegion.h"
#include "kite/addons/ui/KtUISprite.h"
#include "kite/addons/ui/KtUIText.h"
#include "loom/Assets.h"
#include "vellum/core/Reflect.h"
#include "vexil/app/Main.h"
#include "vexil/data/OmniData.h"
#include "vexil/party/Character.h"
#include "vexil/party/CharacterClass.h"
#include "vexil/party/OrbNode.h"
#include "vexil/party/PartyData.h"
#include "vexil/party/Skill.h"
#include "vexil/party/SkillTree.h"
#include "vexil/screens/DataCheck.h"
#include "vexil/screens/State_Init.h"
#include "vexil/ui/UI_SkillOrb.h"
#include "vexil/ui/UI_SkillsMenu.h"
#include "vexil/util/ArrayStringPair.h"
#include "vexil/util/LexiconEx.h"

namespace displayDemo {

namespace vexil = com::corvanta::vexil;
using namespace kite::addons::ui;
using vellum::core::make;
using vellum::core::Ref;

namespace {

// One row of the skill table. reqSkill names another row, or is "none" for the root of the tree.
struct Spec {
  const char* name;
  const char* flag;
  // Decides more than the class: it also picks the list the skill goes into, its counter and which
  // stats it gets.
  bool attack;
  const char* posture;
  const char* reqSkill;
  // reqSkillLvl is the number of points needed in reqSkill, and maxLevel is also how many entries
  // levelStats receives.
  int32_t reqLvl, reqSkillLvl, maxLevel;
};

// "cleave" opens "thick skin" and "rage"; "thick skin" opens "iron will" and "bulwark" (level
// 12); "rage" opens "frenzy", which needs 3 points in it.
Ref<vexil::SkillTree> sixSkills() {
  const Spec specs[] = {
      {"cleave", "$SKILL_BERSERKER_A_CLEAVE", true, "offense", "none", 1, 1, 3},
      {"thick skin", "$SKILL_BERSERKER_P_THICK_SKIN", false, "defense", "cleave", 5, 1, 2},
      {"rage", "Rage", false, "offense", "cleave", 5, 1, 3},
      {"iron will", "Iron Will", false, "defense", "thick skin", 12, 1, 1},
      {"bulwark", "Bulwark", false, "defense", "thick skin", 12, 1, 1},
      {"frenzy", "Frenzy", false, "defense", "rage", 15, 3, 1}};
  auto tree = make<vexil::SkillTree>();
  int32_t attacks = 0, passives = 0;
  for (const Spec& spec : specs) {
    auto s = make<vexil::Skill>();
    s->name = spec.name;
    s->locFlag = spec.flag;
    s->skillClass = spec.attack ? vexil::Skill::ATTACK : std::string("passive");
    // Attacks and passives are numbered separately, each from 0 in table order. "cleave" is attack
    // 0, while "thick skin" is passive 0 and "frenzy" passive 4, so moving a row changes the
    // numbers.
    s->index = spec.attack ? attacks++ : passives++;
    s->posture = spec.posture;
    s->reqSkill = spec.reqSkill;
    s->reqLvl = spec.reqLvl;
    s->reqSkillLvl = spec.reqSkillLvl;
    s->maxLevel = spec.maxLevel;
    vexil::ArrayStringPair::push(s->skillInfo, "type", spec.attack ? "melee" : "stat_boost");
    vexil::ArrayStringPair::push(s->skillInfo, "stat", spec.attack ? "attack" : "armor_abs");
    // Level l is stored at position l - 1. "cleave" gets multipliers of 1.25, 1.5 and 1.75,
    // written by to_string with six decimals; a passive gets the level itself, so "thick skin"
    // gets "1" and "2".
    for (int32_t l = 1; l <= spec.maxLevel; ++l) {
      auto pairs = vexil::ArrayStringPair::_new();
      vexil::ArrayStringPair::push(pairs, spec.attack ? "attack_mult" : "amount",
                                   spec.attack ? std::to_string(1 + 0.25 * l) : std::to_string(l));
      if (spec.attack) vexil::ArrayStringPair::push(pairs, "cooldown", "1.2");
      s->levelStats->push_back(pairs);
    }
    (spec.attack ? tree->attacks : tree->passives)->push_back(s);
  }
  return tree;
}

}  // namespace

void SkillsState::create() {
  set_bgColor(0xFF1E2A38);
  // Must come before the hub is used below. The member holds the result until destroy().
  _init = useGameData();
  KtUIState::create();
  vexil::OmniData::OMNI->party_data = make<vexil::PartyData>();
  auto hero = make<vexil::Character>("berserker", "ox", "Brannoc", 0.0, 20);
  vexil::OmniData::OMNI->party_data->addCharacter(hero);
  // The tree goes in before the levels are set, because the setSkillLevel() calls name skills that
  // exist only in it.
  hero->class_ptr->skillTree = sixSkills();
  hero->setSkillLevel("attack", "cleave", 2);
  hero->setSkillLevel("passive", "thick skin", 1);
  // "rage" stands at 1 of 3, so "frenzy", which needs 3, is two points away and within reach of
  // the three points given next.
  hero->setSkillLevel("passive", "rage", 1);
  hero->skill_points = 3;

  _menu = make<vexil::UI_SkillsMenu>();
  auto put = [&](const Ref<kite::KtSprite>& w, const std::string& name) {
    // The name is set before the widget joins the menu. A sprite that is not a UI widget is still
    // added, but without a name.
    if (auto* widget = dynamic_cast<IKtUIWidget*>(w.get())) widget->set_name(name);
    _menu->add(w);
  };
  auto sprite = [&](const std::string& name, double x, double y, int w, int h, uint32_t c) {
    auto s = make<KtUISprite>(x, y);
    s->makeGraphic(w, h, c);
    put(s, name);
  };
  auto text = [&](const std::string& name, double x, double y, int32_t size, uint32_t color) {
    // The text starts empty and is 380 wide.
    auto t = make<KtUIText>(x, y, 380.0, std::string(), size);
    t->set_color(color);
    put(t, name);
  };
  sprite("skills_panel", 90, 40, 620, 520, 0xFF101820);
  text("txt_skill_lvl", 0, 0, 11, 0xFFFFFFFF);
  text("txt_skill_points", 110, 50, 16, 0xFFFFE0A0);
  text("txt_skill_status", 110, 380, 12, 0xFFE0E8F0);
  sprite("bkg_skill_status", 0, 0, 1, 1, 0xFF000000);
  sprite("skill_desc_panel", 100, 420, 600, 130, 0xFF000000);
  // Both overlays cover the description panel exactly. Their alpha of 0x30 is about 19 percent, so
  // the panel stays visible through them.
  sprite("skill_desc_overlay_blue", 100, 420, 600, 130, 0x303C78D8);
  sprite("skill_desc_overlay_red", 100, 420, 600, 130, 0x30D84830);
  text("txt_skill_name", 110, 426, 16, 0xFFFFFFFF);
  text("txt_skill_boost", 110, 446, 11, 0xFFC8D8E8);
  text("txt_skill_desc_col1", 110, 466, 11, 0xFFFFFFFF);
  text("txt_skill_desc_col2", 400, 466, 11, 0xFFFFFFFF);
  // Shares its corner with the first column, so the two are alternatives for the same space,
  // unlike the second column at x = 400.
  text("txt_skill_desc_single_col", 110, 466, 11, 0xFFFFFFFF);
  text("txt_skill_desc_footer", 110, 520, 11, 0xFFC8D8E8);
  put(make<KtUIButton>(590.0, 378.0, std::string("Undo")), "btn_skill_undo");
  put(make<KtUIRegion>(100.0, 80.0, 600.0, 290.0), "skill_tree_region");
  // Called once all named widgets are in the menu, and before refresh() gives it the hero.
  _menu->start(this);
  add(_menu);
  _menu->refresh(hero);
  // Read after refresh(), when the menu has its hero. The point printed is the orb's centre cut to
  // whole pixels: an orb at x = 100 with width 45 gives 122.
  for (const auto& orb : _menu->orbs)
    std::fprintf(stderr, "orb %s at %d, %d\n", orb->skill->name.value_or("").c_str(),
                 static_cast<int>(orb->bounds.x + orb->bounds.width / 2),
                 static_cast<int>(orb->bounds.y + orb->bounds.height / 2));
}

// Reports a fixed 800 by 600 area, whatever the window's size, in a new object per call.
Ref<kite::KtObject> SkillsState::getScreen() {
  auto s = make<kite::KtObject>();
  s->width = 800;
  s->height = 600;
  return s;
}

void SkillsState::destroy() {
  if (_menu) _menu->destroy();
  // Cleared so that a second destroy() skips the menu.
  _menu = nullptr;
  KtUIState::destroy();
  // Released last, so the game data is still held while the base takes the screen down.
  _init = nullptr;
}

}  // namespace displayDemo

VELLUM_DEFINE_CLASS(displayDemo::SkillsState, "displayDemo.SkillsState",
                    kite::addons::ui::KtUIState) {
  c.constructor();
}
