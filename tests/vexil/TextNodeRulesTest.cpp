// What the Mods page and the title's goodies ask of a dialogue project's text nodes before the
// game runs it: a key their locale table holds, a voice naming a dialog, a gift the game has.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "colloquy/TreeNodeText.h"
#include "vexil/data/ModFileCheck.h"
#include "vexil/data/OmniData.h"
#include "vexil/items/Item.h"
#include "vexil/items/ItemDef.h"
#include "vexil/items/ItemIndex.h"
#include "vexil/screens/ColloquyState.h"
#include "vexil/screens/State_SaveMenu.h"
#include "vexil/screens/State_Title.h"
#include "vexil/util/LexiconEx.h"

namespace com::corvanta::vexil {
namespace {

using vellum::core::make;
using vellum::core::Ref;

// Sets up a tiny game whose "mods" and "goodies" tables hold the single key $T0N1 and whose item
// index holds one accessory, "ring".
class TextNodeRules : public ::testing::Test {
 protected:
  void SetUp() override {
    // The rules take only a node, so the tables and items have to reach them through this global;
    // TearDown puts the saved one back for later tests.
    saved = OmniData::OMNI;
    OmniData::OMNI = make<OmniData>();
    auto texts = make<LexiconEx>();
    texts->indexData = std::make_shared<std::map<std::string, Ref<lexicon::Lexicon::TextMap>>>();
    for (const char* table : {"mods", "goodies"}) {
      auto map = std::make_shared<lexicon::Lexicon::TextMap>();
      (*map)["$T0N1"] = "title:x";
      (*texts->indexData)[table] = map;
    }
    OmniData::OMNI->LOCALE_DATA = texts;
    auto items = make<ItemIndex>();
    items->addDef(make<ItemDef>(enums::ItemClass::Accessory, "ring", std::make_shared<ItemDef::Stats>()));
    items->addItem(make<Item>("$ring", "$desc", enums::ItemClass::Accessory, "ring", 1.0, 10, 1, ""));
    OmniData::OMNI->itemIndex = items;
  }
  void TearDown() override { OmniData::OMNI = saved; }
  // Each call overwrites one shared node, so the returned reference shows these values only until
  // the next call.
  static const colloquy::TreeNodeText& node(const std::string& key, const std::string& voice) {
    static const Ref<colloquy::TreeNodeText> text = make<colloquy::TreeNodeText>();
    text->locFlag = key;
    text->voice = voice;
    return *text;
  }
  Ref<OmniData> saved;
};

TEST_F(TextNodeRules, EachScreenRefusesAKeyItsTableLacksAndAVoiceNamingNothing) {
  struct Case {
    bool title;  // the goodies' rule, else the Mods page's
    const char* key;
    const char* voice;
    // The start of the expected message, not all of it.
    const char* refused;  // "" when shown
  };
  // The second row shows that the letter case of a key does not matter, and an empty voice passes
  // both rules. "radios" is accepted for the Mods page but refused for the goodies, whose voice
  // has to name an indexed item, as _,accessory,ring,1 does; with -5 or 99999 as its last part the
  // same ring is refused.
  const std::vector<Case> cases = {
      {false, "$T0N1", "", ""},
      {false, "$t0n1", "radios", ""},
      {false, "$T0N1", "browse", ""},
      {false, "$T7N1", "radios", "no locale table holds its text key \"$T7N1\""},
      {false, "$T0N1", "radio", "its voice \"radio\" names no dialog the game shows"},
      {true, "$T0N1", "", ""},
      {true, "$T0N1", "_,accessory,ring,1", ""},
      {true, "$T1N2", "", "no locale table holds its text key \"$T1N2\""},
      {true, "$T0N1", "_,accessory,no_such_ring,1", "its voice \"_,accessory,no_such_ring,1\" names no item"},
      {true, "$T0N1", "_,accessory,ring,-5", "its voice \"_,accessory,ring,-5\" names no item"},
      {true, "$T0N1", "_,accessory,ring,99999", "its voice \"_,accessory,ring,99999\" names no item"},
      {true, "$T0N1", "radios", "its voice \"radios\" names no item"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " " + c.voice);
    const std::string why = c.title ? State_Title::textNodeDamage(node(c.key, c.voice))
                                    : ColloquyState::textNodeDamage(node(c.key, c.voice));
    if (*c.refused == '\0') {
      EXPECT_EQ(why, "");
    } else {
      // Searching backwards from position 0 can match only at the very start, which makes this a
      // prefix test.
      EXPECT_EQ(why.rfind(c.refused, 0), 0u) << why;
    }
  }
  // Each rule is the one the library asks for its project.
  auto& rules = ModFileCheck::textNodeRules();
  // ASSERT, because at() below would throw for a project that has no rule.
  ASSERT_TRUE(rules.count(State_SaveMenu::MODS_PROJECT));
  ASSERT_TRUE(rules.count(State_Title::GOODIES_PROJECT));
  EXPECT_NE(rules.at(State_SaveMenu::MODS_PROJECT)(node("$T0N1", "radio")), "");
  EXPECT_NE(rules.at(State_Title::GOODIES_PROJECT)(node("$T0N1", "_,accessory,x,1")), "");
}

}  // namespace
}  // namespace com::corvanta::vexil
