/*
 * Builds the whole scene in create(), with fixed coordinates and no per-frame code: rows and skill
 * lines stack down the left, faces stand to the right. The game data is held through _init for the
 * life of the state, and the shared OMNI gets a party made here. Afterwards onShowTooltip() alone
 * reacts, reading the tooltip manager's current entry.
 */
#include "StatRowsScene.h"

#include <cstdio>

#include "GameData.h"
#include "kite/KtSprite.h"
#include "kite/addons/ui/KtUIState.h"
#include "kite/addons/ui/KtUIText.h"
#include "kite/addons/ui/KtUITooltipManager.h"
#include "kite/addons/ui/TooltipData.h"
#include "kite/math/KtRect.h"
#include "loom/Assets.h"
#include "vellum/core/Reflect.h"
#include "vexil/app/Main.h"
#include "vexil/data/OmniData.h"
#include "vexil/hud/UI_BattleCharacterButtonGroup.h"
#include "vexil/items/Item.h"
#include "vexil/party/Character.h"
#include "vexil/party/CharacterClass.h"
#include "vexil/party/PartyData.h"
#include "vexil/party/Skill.h"
#include "vexil/screens/DataCheck.h"
#include "vexil/screens/State_Init.h"
#include "vexil/ui/UI_SkillText.h"
#include "vexil/ui/UI_StatTextIcon.h"
#include "vexil/util/LexiconEx.h"

namespace displayDemo {

namespace vexil = com::corvanta::vexil;
using kite::addons::ui::KtUIText;
using vellum::core::make;
using vellum::core::Ref;

void StatRowsState::create() {
  set_bgColor(0xFF202020);
  _init = useGameData();
  KtUIState::create();

  // Zero means no bonus: set_bonus() is then never called, which gives the plain row. The row is
  // returned so that a caller can go on to attach the bonus item.
  auto row = [&](double y, double amount, double bonus) {
    auto text = make<KtUIText>(0, 0, 120, std::string(), 16);
    auto r = make<vexil::UI_StatTextIcon>(40, y, 20, text, "hp");
    r->set_amount(amount);
    if (bonus != 0) r->set_bonus(bonus);
    add(r);
    r->round();
    return r;
  };
  row(40, 120, 0);
  row(70, 100, 15);
  auto down = row(100, 90, -10);
  down->setBonusItem(make<vexil::Item>("$ITEM_RING_1", "", vexil::enums::ItemClass::Accessory,
                                       "ring", 1, 1, 1));

  struct Line {
    const char* hero;
    const char* skill;
    int32_t level;
  };
  const Line lines[] = {{"berserker", "cleave", 3},
                        {"berserker", "thick skin", 1},
                        {"mcguffin", "zap", 2},
                        {"mcguffin", "calm", 0}};
  // OMNI is dereferenced here, so the game data must already be in place.
  auto party = make<vexil::PartyData>();
  vexil::OmniData::OMNI->party_data = party;
  auto keeper = make<vexil::Character>("mcguffin", "keeper", "Wren");
  auto ox = make<vexil::Character>("berserker", "ox", "Brannoc");
  party->addCharacter(keeper);
  party->addCharacter(ox);
  double y = 160;
  for (const Line& l : lines) {
    // Wrapped in std::string because == on two const char* would compare addresses, not text.
    const Ref<vexil::Character>& hero = std::string(l.hero) == "mcguffin" ? keeper : ox;
    Ref<vexil::Skill> skill = hero->class_ptr ? hero->class_ptr->getSkill(l.skill) : nullptr;
    // A skill that is not found takes no space, since y moves only after a line is added; with all
    // four found they sit at 160, 190, 220 and 250.
    if (!skill) continue;
    auto name = make<KtUIText>(0, 0, 140, std::string(), 16);
    name->set_wordWrap(false);
    auto number = make<KtUIText>(0, 0, 12, std::string(), 11);
    number->set_autoSize(false);
    add(make<vexil::UI_SkillText>(40, y, name, number, skill, hero, l.level));
    y += 30;
  }

  // Level 3 gives a blue face with key Q at x 300, level 12 an orange one with W at 410; faces 96
  // wide in steps of 110 leave a gap of 14.
  double fx = 300;
  for (int level : {3, 12}) {
    auto icon = make<kite::KtSprite>();
    icon->makeGraphic(64, 64, level == 3 ? 0xFF3366CCu : 0xFFCC6633u);
    auto lv = make<KtUIText>(0, 0, 96, std::string(), 14);
    auto hk = make<KtUIText>(0, 0, 96, std::string(), 14);
    hk->set_color(0xFFFF00);
    auto face = make<vexil::UI_BattleCharacterButtonGroup>(icon, lv, hk,
                                                           make<kite::math::KtRect>(0, 0, 96, 120));
    face->setLevel(level);
    face->setHotKey(level == 3 ? "Q" : "W");
    face->set_x(fx);
    face->set_y(40);
    add(face);
    fx += 110;
  }
}

void StatRowsState::destroy() {
  // The base class tears down first, while _init still holds the game data.
  KtUIState::destroy();
  _init = nullptr;
}

void StatRowsState::onShowTooltip(const Ref<vellum::core::Object>&) {
  // A negative index means no current tooltip; cast to size_t it would become a huge subscript.
  if (!tooltips || tooltips->current < 0) return;
  const auto& data = tooltips->list[static_cast<size_t>(tooltips->current)].data;
  std::printf("tooltip %s\n", data->title.value_or("").c_str());
  // Flushed so that a reader on a pipe gets the line at once.
  std::fflush(stdout);
}

}  // namespace displayDemo

VELLUM_DEFINE_CLASS(displayDemo::StatRowsState, "displayDemo.StatRowsState",
                    kite::addons::ui::KtUIState) {
  c.constructor();
}
