// The skills menu's refresh: the tree built anew (orbs, layout, centring) and its lines drawn,
// for trees of 6 and 20 skills over the game's own data (the berserker's tree replaced).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "BenchGame.h"
#include "kite/KtG.h"
#include "kite/addons/ui/KtUIButton.h"
#include "kite/addons/ui/KtUIRegion.h"
#include "kite/addons/ui/KtUISprite.h"
#include "kite/addons/ui/KtUIState.h"
#include "kite/addons/ui/KtUIText.h"
#include "loom/AssetLibrary.h"
#include "loom/Assets.h"
#include "vexil/app/Main.h"
#include "vexil/data/OmniData.h"
#include "vexil/party/Character.h"
#include "vexil/party/CharacterClass.h"
#include "vexil/party/PartyData.h"
#include "vexil/party/Skill.h"
#include "vexil/party/SkillTree.h"
#include "vexil/screens/DataCheck.h"
#include "vexil/screens/State_Init.h"
#include "vexil/ui/ISkillsMenuOwner.h"
#include "vexil/ui/UI_SkillsMenu.h"
#include "vexil/util/ArrayStringPair.h"

namespace {

using namespace com::corvanta::vexil;
using vellum::core::make;
using vellum::core::Ref;

// The menu's owner in this bench: it ignores both callbacks, and getScreen makes a fresh 800 × 600
// object on every call, so any call during a refresh pays for that allocation in the measured
// time.
struct Owner : ISkillsMenuOwner {
  void refreshCharacter() override {}
  void tutTrigger(const std::string&, const std::vector<std::string>&) override {}
  Ref<kite::KtObject> getScreen() override {
    auto s = make<kite::KtObject>();
    s->width = 800;
    s->height = 600;
    return s;
  }
};

// A binary tree of n skills: skill i requires skill (i - 1) / 2 and stands one column further.
Ref<SkillTree> tree(int32_t n) {
  auto t = make<SkillTree>();
  // Attacks and passives are numbered apart, so index is a skill's place in its own list: of six
  // skills, 0 and 3 are attacks 0 and 1, while 1, 2, 4 and 5 are passives 0 to 3.
  int32_t attacks = 0, passives = 0;
  for (int32_t i = 0; i < n; ++i) {
    auto s = make<Skill>();
    const bool attack = i % 3 == 0;
    s->name = "s" + std::to_string(i);
    s->skillClass = attack ? Skill::ATTACK : std::string("passive");
    s->index = attack ? attacks++ : passives++;
    s->posture = i % 2 ? "defense" : "offense";
    s->reqSkill = i == 0 ? std::string("none") : "s" + std::to_string((i - 1) / 2);
    // Depth counts the steps up to the root, and each step adds five to the required level: skill
    // 5 goes to 2, then 0, so its depth is 2 and its reqLvl 11.
    int32_t depth = 0;
    for (int32_t k = i; k > 0; k = (k - 1) / 2) ++depth;
    s->reqLvl = 1 + 5 * depth;
    s->reqSkillLvl = 1;
    s->maxLevel = 3;
    s->locFlag = "$SKILL_" + std::to_string(i);
    ArrayStringPair::push(s->skillInfo, "type", attack ? "melee" : "stat_boost");
    ArrayStringPair::push(s->skillInfo, "stat", "attack");
    // One set of stats per level, with amounts 1, 2 and 3; the count matches maxLevel above, so
    // the two change together.
    for (int32_t l = 0; l < 3; ++l) {
      auto pairs = ArrayStringPair::_new();
      ArrayStringPair::push(pairs, "amount", std::to_string(l + 1));
      s->levelStats->push_back(pairs);
    }
    (attack ? t->attacks : t->passives)->push_back(s);
  }
  return t;
}

void BM_SkillsMenuRefresh(benchmark::State& state) {
  // Declared first, so it is destroyed last, after the menu and the hero; it must also exist
  // before the library is fetched below.
  bench::Game game(&kite::addons::ui::KtUIState::staticClass());
  // The program's library, which the game put in place (its stock images included).
  auto init = DataCheck::startUp(loom::Assets::getLibrary("default"));
  OmniData::OMNI = init->_omni;
  OmniData::OMNI->party_data = make<PartyData>();
  auto hero = make<Character>("berserker", "ox", "Brannoc");
  OmniData::OMNI->party_data->addCharacter(hero);
  hero->class_ptr->skillTree = tree(static_cast<int32_t>(state.range(0)));
  // Level 10 meets the required levels 1 and 6 but not 11, so skills 0 to 2 are within reach and
  // the rest are not: three of six, or seventeen of twenty.
  hero->_level = 10;  // the first columns open, the later ones locked

  using namespace kite::addons::ui;
  auto menu = make<UI_SkillsMenu>();
  // Names a widget before adding it. The name is set through the widget interface, so a sprite
  // without that interface is still added, only unnamed.
  auto put = [&](const Ref<kite::KtSprite>& w, const std::string& name) {
    if (auto* widget = dynamic_cast<IKtUIWidget*>(w.get())) widget->set_name(name);
    menu->add(w);
  };
  auto sprite = [&](const std::string& name, double x, double y, int w, int h) {
    auto s = make<KtUISprite>(x, y);
    s->makeGraphic(w, h, 0xFF202020);
    put(s, name);
  };
  auto text = [&](const std::string& name, double x, double y) {
    put(make<KtUIText>(x, y, 200.0, std::string("x")), name);
  };
  // The layout is built by hand, and all of it is added before start is called on the menu.
  sprite("skills_panel", 90, 60, 620, 420);
  text("txt_skill_lvl", 0, 0);
  text("txt_skill_points", 100, 70);
  text("txt_skill_status", 100, 100);
  sprite("bkg_skill_status", 0, 0, 1, 1);
  for (const char* overlay : {"skill_desc_overlay_blue", "skill_desc_overlay_red", "skill_desc_panel"})
    sprite(overlay, 100, 470, 600, 120);
  for (const char* t : {"txt_skill_name", "txt_skill_boost", "txt_skill_desc_col1",
                        "txt_skill_desc_col2", "txt_skill_desc_single_col", "txt_skill_desc_footer"})
    text(t, 110, 480);
  put(make<KtUIButton>(500.0, 440.0, std::string("Undo")), "btn_skill_undo");
  put(make<KtUIRegion>(100.0, 150.0, 600.0, 280.0), "skill_tree_region");
  // The menu is handed a plain pointer to this local, which stays alive until after the menu's
  // destroy below.
  Owner owner;
  menu->start(&owner);
  kite::KtG::get_state()->add(menu);
  // One refresh outside the timing, so that the loop measures rebuilding a filled menu and not the
  // first fill.
  menu->refresh(hero);
  for (auto _ : state) {
    menu->refresh(hero);
    benchmark::DoNotOptimize(menu->orbs.size());
  }
  // Read before destroy, while the menu still has the orbs of its last refresh.
  state.counters["orbs"] = static_cast<double>(menu->orbs.size());
  menu->destroy();
  // The hub is a static that would outlive this run; each run sets up its own.
  OmniData::OMNI = nullptr;
}
BENCHMARK(BM_SkillsMenuRefresh)->Arg(6)->Arg(20)->Unit(benchmark::kMicrosecond);

}  // namespace
