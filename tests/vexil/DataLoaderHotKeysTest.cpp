/*
 * Checks how the loader turns the hotkey table into sets of bindings in the hub, and how the
 * options then pick the set in force. The loader tests put an XML table in place, or use the
 * shipped one, set the hub's options, bake, and read list_hotkeys and the_hotkeys back. The baked
 * list holds the table's sets in document order, followed by editable copies whose keys can come
 * from the options. Options have to be in the hub before the bake, since the bake reads them. The
 * last two tests use no hub and check bindings, lookups and the sort order alone.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "kite/input/keyboard/KtKey.h"
#include "vellum/core/Error.h"
#include "vexil/OptionsTestUtil.h"
#include "vexil/UserFoldersFixture.h"
#include "vexil/app/DataLoader.h"
#include "vexil/data/HotKeys.h"
#include "vexil/data/OmniData.h"
#include "vexil/data/OptionsData.h"

namespace com::corvanta::vexil {
namespace {

using vellum::core::Dynamic;
using vellum::core::Error;
using vellum::core::make;
using vellum::core::Ref;

// Options of "controls": device, keyboard preset and gamepad preset.
Ref<OptionsData> controls(const std::string& device, const std::string& keyboard,
                          const std::string& gamepad) {
  // Sets the device and the two presets and nothing for single keys, so a set baked from these
  // options finds no key text for a verb that has an option.
  auto kb = Dynamic::map();
  kb->set("preset", keyboard);
  auto pad = Dynamic::map();
  pad->set("preset", gamepad);
  auto c = Dynamic::map();
  c->set("device", device);
  c->set("keyboard", Dynamic(kb));
  c->set("gamepad", Dynamic(pad));
  auto tree = Dynamic::map();
  tree->set("controls", Dynamic(c));
  return make<OptionsData>(Dynamic(tree));
}

// Joins the set ids in list order and marks the gamepad sets, so one string comparison pins count,
// order and type together.
std::string ids(const OmniData& hub) {
  std::string out;
  for (size_t i = 0; i < hub.list_hotkeys->size(); ++i) {
    const auto& s = hub.list_hotkeys->at(i);
    out += (i ? "," : "") + s->id + (s->type == HotKeyType::Gamepad ? "(pad)" : "");
  }
  return out;
}

// One loader serves a whole test, so tests that bake several times also show that a new table
// replaces the sets of the one before.
class DataLoaderHotKeysTest : public testing::UserFoldersFixture {
 protected:
  void SetUp() override {
    // The base set-up goes first, because the loader is built on the hub it leaves behind.
    UserFoldersFixture::SetUp();
    loader = make<DataLoader>(hub);
  }
  // The options go into the hub before bakeHotKeys, which reads them to choose the set in force
  // and to fill the editable copies. An error passes through to the caller, and the new options
  // stay in the hub even then.
  void bake(const std::string& table, const Ref<OptionsData>& options) {
    addText("assets/xml/hotkeys.xml", table);
    hub->options = options;
    loader->bakeHotKeys();
  }
  Ref<DataLoader> loader;
};

// The ids differ in case and the types are "GamePad" and "joystick": ids are lower-cased,
// "GamePad" counts as a gamepad and "joystick" does not. The first set also has a key element
// without attributes.
const char* kTwoSets = R"(<hotkeys>
    <default_keys id="Classic"/>
    <configuration id="Classic"><key id="space" verb="Time" value="2"/><key/></configuration>
    <configuration id="pad" type="GamePad"><key id="a" verb="click"/></configuration>
    <configuration id="classic" type="joystick"><key id="x" verb="v" value="y"/></configuration>
  </hotkeys>)";

TEST_F(DataLoaderHotKeysTest, SetsBindingsAndTheCustomCopies) {
  // Neither preset names a set in the table, so the default id decides.
  bake(kTwoSets, controls("keyboard", "nothing", "nothing"));
  // Three sets from the table, then the copies: custom is made from the first set and
  // gamepad_custom from the first gamepad set.
  EXPECT_EQ(ids(*hub), "classic,pad(pad),classic,custom,gamepad_custom(pad)");
  const auto& classic = hub->list_hotkeys->at(0);
  ASSERT_EQ(classic->list->size(), 2u);
  const auto& space = classic->list->at(0);
  // Key text is upper-cased and verbs are lower-cased while the table is read.
  EXPECT_EQ(space->key, "SPACE");
  EXPECT_EQ(space->verb, "time");
  EXPECT_EQ(space->value, 2);
  EXPECT_EQ(space->ktKey, kite::input::keyboard::KtKey::SPACE);
  const auto& empty = classic->list->at(1);
  EXPECT_EQ(empty->key, "");
  EXPECT_EQ(empty->verb, "");
  EXPECT_EQ(empty->value, 0) << "no value";
  // A binding without key text gets the code -1, so a check against -1 asks whether there is a key
  // at all.
  EXPECT_EQ(empty->ktKey, -1);
  EXPECT_EQ(hub->list_hotkeys->at(2)->list->at(0)->value, 0) << "a value that is no number";
  // "Classic" matches sets 0 and 2 once lower-cased. The later one comes into force, while
  // getHotkeys further down returns the earlier one.
  EXPECT_EQ(hub->the_hotkeys, hub->list_hotkeys->at(2)) << "the last set of the default id";
  const auto& custom = hub->list_hotkeys->at(3);
  EXPECT_EQ(custom->type, HotKeyType::Keyboard);
  ASSERT_EQ(custom->list->size(), 2u);
  // Separate objects, so changing a custom binding leaves the preset's binding as it was.
  EXPECT_NE(custom->list->at(0), space) << "the copies bind on their own";
  EXPECT_EQ(custom->list->at(0)->key, "SPACE");
  EXPECT_EQ(custom->list->at(0)->ktKey, space->ktKey);
  // "click" has an option and these options lack it: the key text goes, the code stays.
  EXPECT_EQ(hub->list_hotkeys->at(4)->list->at(0)->key, "");
  EXPECT_EQ(hub->list_hotkeys->at(4)->list->at(0)->ktKey, kite::input::keyboard::KtKey::A);
  EXPECT_EQ(hub->list_hotkeys->at(1)->list->at(0)->key, "A");
  EXPECT_EQ(hub->getHotkeys("classic"), classic) << "the first set of an id";
  EXPECT_EQ(hub->getHotkeys("gamepad_custom"), hub->list_hotkeys->at(4));
  // The lookup folds no case, so callers have to pass the lower-cased id.
  EXPECT_EQ(hub->getHotkeys("Classic"), nullptr);
  // A hub that was not baked answers null as well.
  EXPECT_EQ(make<OmniData>()->getHotkeys("classic"), nullptr);
}

TEST_F(DataLoaderHotKeysTest, TheOptionsChooseTheSetInForce) {
  // inForce is an index into the list baked from kTwoSets: 0 to 2 are the table's sets, 3 is
  // custom and 4 is gamepad_custom.
  struct Case {
    const char* device;
    const char* keyboard;
    const char* gamepad;
    size_t inForce;
  };
  // The device picks which preset is read, and that preset picks the set by id. The second row
  // reads the gamepad preset "pad" and lands on index 1, ignoring the keyboard's "custom".
  const Case cases[] = {
      {"keyboard", "custom", "pad", 3},
      {"gamepad", "custom", "pad", 1},
      {"gamepad", "custom", "gamepad_custom", 4},
      {"keyboard", "Custom", "pad", 2},  // exact comparison: the default stays
      {"mouse", "pad", "custom", 1},     // any other device reads the keyboard preset
  };
  for (const Case& c : cases) {
    bake(kTwoSets, controls(c.device, c.keyboard, c.gamepad));
    EXPECT_EQ(hub->the_hotkeys, hub->list_hotkeys->at(c.inForce)) << c.device << c.keyboard;
  }
}

TEST_F(DataLoaderHotKeysTest, KeyboardOnlyAndGamepadFirstTables) {
  // Without a gamepad set there is nothing to copy into gamepad_custom, so the preset that names
  // it finds no set and the default stays in force.
  bake(
      "<k><default_keys id='classic'/><configuration id='classic'><key "
      "id='a'/></configuration></k>",
      controls("gamepad", "x", "gamepad_custom"));
  EXPECT_EQ(ids(*hub), "classic,custom");
  EXPECT_EQ(hub->the_hotkeys, hub->list_hotkeys->at(0));
  // custom copies the first set whatever its type, so a table that opens with a gamepad set gives
  // a custom set of the gamepad type.
  bake("<k><default_keys/><configuration id='p' type='Gamepad'><key id='b'/></configuration></k>",
       controls("keyboard", "", ""));
  EXPECT_EQ(ids(*hub), "p(pad),custom(pad),gamepad_custom(pad)");
  // The default id is empty and so is the preset: the first set of the empty id.
  bake("<k><default_keys/><configuration/></k>", nullptr);
  // Null options are accepted and custom is still made; a configuration without keys still counts
  // as a set.
  EXPECT_EQ(ids(*hub), ",custom");
  EXPECT_EQ(hub->the_hotkeys, hub->list_hotkeys->at(0));
}

TEST_F(DataLoaderHotKeysTest, BrokenTablesNameTheFileAndChangeNothing) {
  // A good bake first, so there are known sets that a failing one must leave standing.
  bake(kTwoSets, controls("keyboard", "custom", ""));
  auto sets = hub->list_hotkeys;
  auto inForce = hub->the_hotkeys;
  // The message gives the root element as the table spells it and the first required element not
  // found: <k/> lacks both and reports default_keys.
  const std::pair<const char*, const char*> cases[] = {
      {"<k/>", "assets/xml/hotkeys.xml: k is missing element default_keys"},
      {"<k><default_keys id='a'/></k>",
       "assets/xml/hotkeys.xml: k is missing element configuration"},
  };
  for (const auto& [table, message] : cases) {
    try {
      bake(table, nullptr);
      // Reached when the bake throws nothing. The failure is not fatal, so the hub checks and the
      // other row still run.
      ADD_FAILURE() << table;
    } catch (const Error& e) {
      EXPECT_EQ(e.message(), message);
    }
    // These compare by identity, so a bake has to build its sets aside and store them after the
    // whole table has been read.
    EXPECT_EQ(hub->list_hotkeys, sets);
    EXPECT_EQ(hub->the_hotkeys, inForce);
  }
}

TEST_F(DataLoaderHotKeysTest, TheShippedTable) {
  hub->options = controls("keyboard", "", "");
  loader->bakeHotKeys();
  EXPECT_EQ(ids(*hub), "standard,gamepad_default(pad),custom,gamepad_custom(pad)");
  EXPECT_EQ(hub->the_hotkeys->id, "standard");
  // 14, four "spell" keys for the hero-panel buttons, six class and six character keys for the
  // summoning menu, and the battle's own 20.
  EXPECT_EQ(hub->the_hotkeys->list->size(), 50u);
  for (int32_t value = 0; value < 4; ++value)
    EXPECT_TRUE(hub->the_hotkeys->getHotKey("spell", value)) << value;
  EXPECT_EQ(hub->the_hotkeys->getHotKeys("class").size(), 6u);
  EXPECT_EQ(hub->the_hotkeys->getHotKey("character", 2)->key, "C");
  EXPECT_EQ(hub->list_hotkeys->at(1)->list->size(), 16u);
  // A key pressed in battle means one thing: no two battle verbs share a key.
  std::map<std::string, std::string> verbOfKey;
  for (const auto& verb : {"spell", "back", "class", "character", "time", "target",
                           "target_option", "boost", "recall", "cycle", "scroll_h", "scroll_v"})
    for (const auto& k : hub->the_hotkeys->getHotKeys(verb)) {
      // emplace does not overwrite: for a key already in the map it returns the old entry with
      // fresh false, so the message can name both verbs. If SPACE were bound to back and to time,
      // time would fail here and print back as the owner. One verb bound twice to the same key
      // fails too.
      auto [at, fresh] = verbOfKey.emplace(k->key, verb);
      EXPECT_TRUE(fresh) << k->key << " is bound to " << at->second << " and " << verb;
    }
  // The battle's verbs are bound on the keyboard; boost, recall and cycle on the pad too.
  for (const auto& verb : {"back", "class", "character", "time", "target", "target_option",
                           "boost", "recall", "cycle", "scroll_h", "scroll_v"})
    EXPECT_FALSE(hub->the_hotkeys->getHotKeys(verb).empty()) << verb;
  for (const auto& verb : {"boost", "recall", "cycle"})
    EXPECT_FALSE(hub->list_hotkeys->at(1)->getHotKeys(verb).empty()) << verb;
  // A code of -1 would mean that the key text named no known key.
  for (const auto& verb : {"boost", "recall", "scroll_v"})
    for (const auto& k : hub->the_hotkeys->getHotKeys(verb)) EXPECT_NE(k->ktKey, -1) << verb;
  // The cursor and the virtual mouse find their verbs in both sets.
  for (const auto& verb : {"cursor_h", "cursor_v", "arrow_h", "arrow_v"})
    for (int32_t value : {-1, 1})
      for (size_t set : {0u, 1u})
        EXPECT_TRUE(hub->list_hotkeys->at(set)->getHotKey(verb, value)) << verb << value << set;
  EXPECT_TRUE(hub->the_hotkeys->getHotKey("click", 1));
  EXPECT_TRUE(hub->list_hotkeys->at(1)->getHotKey("click", 1));
  EXPECT_EQ(hub->list_hotkeys->at(1)->getHotKey("accept", 1)->key, "A");
  EXPECT_EQ(hub->the_hotkeys->getHotKeys("time").at(0)->ktKey, kite::input::keyboard::KtKey::SPACE);
}

TEST_F(DataLoaderHotKeysTest, TheShippedOptionsHoldEveryBindableKeyAndNameTheShippedSets) {
  auto options = make<OptionsData>();  // the shipped defaults
  hub->options = options;
  loader->bakeHotKeys();
  ASSERT_EQ(hub->list_hotkeys->size(), 4u);
  // Counts the bindings that have an option name, so that the total at the end shows whether any
  // was skipped.
  size_t optioned = 0;
  // Indices 0 and 1 are the presets. 2 and 3 are copies of them, and including those would count
  // the bindings twice.
  for (size_t i = 0; i < 2; ++i) {
    const auto& set = hub->list_hotkeys->at(i);
    const std::string device = set->type == HotKeyType::Gamepad ? "gamepad" : "keyboard";
    std::set<std::string> names;
    for (const auto& k : *set->list) {
      const std::string name = HotKeys::hotKeyToOptionName(k);
      if (name.empty()) continue;
      ++optioned;
      EXPECT_TRUE(names.insert(name).second) << set->id << ": two keys for the option " << name;
      // The path joins device and option name: on the keyboard, the verb time with value 0 is read
      // from controls.keyboard.time.pause.
      const Dynamic option = options->get("controls." + device + "." + name);
      // Fatal, because the next line reads the option as a string.
      ASSERT_TRUE(option.isString()) << set->id << ": no string option for " << name;
      EXPECT_EQ(option.asString(), k->key) << set->id << " " << name;
      // Read back, the name gives the binding again, so a set rebuilt from names matches.
      const HotKeys::OptionKey back = HotKeys::optionNameToHotKey(name);
      // Names do not map back one to one: a binding of the verb tab reads back as cursor_h, so it
      // is compared with that verb.
      EXPECT_EQ(back.verb, k->verb == "tab" ? "cursor_h" : k->verb) << set->id << " " << name;
      EXPECT_EQ(back.value, k->value) << set->id << " " << name;
    }
  }
  // These are the full sizes of the two presets, so a total of 66 means that no shipped binding
  // lacks an option.
  EXPECT_EQ(optioned, 50u + 16u);
  EXPECT_TRUE(hub->getHotkeys("standard")->getHotKey("recall", 1)) << "the tutorials' <RECALL>";
  EXPECT_TRUE(hub->getHotkeys("standard")->getHotKey("time", 0)) << "the tutorials' <PAUSE>";
  // With the shipped options the editable sets start as the presets they were copied from.
  EXPECT_TRUE(hub->getHotkeys("custom")->equals(hub->getHotkeys("standard")));
  EXPECT_TRUE(hub->getHotkeys("gamepad_custom")->equals(hub->getHotkeys("gamepad_default")));
  EXPECT_EQ(hub->the_hotkeys, hub->getHotkeys("standard")) << "the keyboard preset names it";
  // The hub holds this same options object, so the next bake sees the change without hub->options
  // being set again.
  options->set("controls.device", std::string("gamepad"));
  loader->bakeHotKeys();
  EXPECT_EQ(hub->the_hotkeys->id, "gamepad_default") << "the gamepad preset names it";
}

TEST_F(DataLoaderHotKeysTest, TheCustomSetsTakeTheirKeysFromTheOptions) {
  auto options = testing::optionsOf({{"controls.device", "keyboard"},
                                     {"controls.keyboard.time.pause", "enter"},
                                     {"controls.gamepad.boost", "b"}});
  bake("<k><default_keys id='a'/>"
       "<configuration id='a'><key id='space' verb='time' value='0'/>"
       "<key id='one' verb='spell' value='-1'/></configuration>"
       "<configuration id='p' type='gamepad'><key id='y' verb='boost'/></configuration></k>",
       options);
  EXPECT_EQ(ids(*hub), "a,p(pad),custom,gamepad_custom(pad)");
  const auto& custom = hub->list_hotkeys->at(2)->list;
  // The option's text is taken over as written, in lower case, and the code is still found for it.
  // Text from the table is upper-cased instead.
  EXPECT_EQ(custom->at(0)->key, "enter");
  EXPECT_EQ(custom->at(0)->ktKey, kite::input::keyboard::KtKey::ENTER);
  EXPECT_EQ(custom->at(1)->key, "ONE") << "a spell of -1 has no option";
  EXPECT_EQ(hub->list_hotkeys->at(0)->list->at(0)->key, "SPACE") << "the preset is untouched";
  EXPECT_EQ(hub->list_hotkeys->at(3)->list->at(0)->key, "b");
  EXPECT_EQ(hub->list_hotkeys->at(1)->list->at(0)->key, "Y");
}

TEST(HotKeys, BindingsAndCopies) {
  // Absent arguments become the words "NULL" and "null", in the case that key and verb text take,
  // rather than empty texts.
  auto absent = make<HotKey>();
  EXPECT_EQ(absent->key, "NULL");
  EXPECT_EQ(absent->verb, "null");
  EXPECT_EQ(absent->ktKey, -1);
  auto esc = make<HotKey>("escape", "menu", 3);
  EXPECT_EQ(esc->key, "ESCAPE");
  EXPECT_EQ(esc->ktKey, kite::input::keyboard::KtKey::ESCAPE);

  // The menu binding sits between the two spells, so the lookup has to pass over it and keep the
  // list's order.
  auto list = std::make_shared<HotKeys::List>();
  list->push_back(make<HotKey>("one", "spell", 1));
  list->push_back(esc);
  list->push_back(make<HotKey>("two", "spell", 2));
  // The set keeps the list it is handed instead of copying it, so later changes to the list show
  // in the set. An absent id becomes an empty one.
  auto set = make<HotKeys>(std::nullopt, HotKeyType::Gamepad, list);
  EXPECT_EQ(set->id, "");
  EXPECT_EQ(set->list, list);
  auto spells = set->getHotKeys("spell");
  ASSERT_EQ(spells.size(), 2u);
  EXPECT_EQ(spells[1]->key, "TWO");
  EXPECT_TRUE(set->getHotKeys("Spell").empty());
}

TEST(HotKeys, SortByValueWithUnboundLast) {
  auto k = [](int32_t v) { return make<HotKey>("a", "v", v); };
  // -1 means unbound and goes last. The three starting orders have it in the middle, in front and
  // at the end, and all lead to 1, 3, -1.
  for (std::vector<int32_t> start : {std::vector<int32_t>{3, -1, 1}, {-1, 1, 3}, {1, 3, -1}}) {
    std::vector<Ref<HotKey>> keys;
    for (int32_t v : start) keys.push_back(k(v));
    // sortHotKeys answers with a negative, zero or positive number, while std::sort needs a strict
    // less-than, hence the test below zero.
    std::sort(keys.begin(), keys.end(), [](const Ref<HotKey>& a, const Ref<HotKey>& b) {
      return DataLoader::sortHotKeys(a, b) < 0;
    });
    EXPECT_EQ(keys[0]->value, 1);
    EXPECT_EQ(keys[1]->value, 3);
    EXPECT_EQ(keys[2]->value, -1);
  }
  // Two unbound keys must compare equal. If they gave a negative answer both ways round, the
  // ordering std::sort relies on would break.
  EXPECT_EQ(DataLoader::sortHotKeys(k(-1), k(-1)), 0);
  EXPECT_EQ(DataLoader::sortHotKeys(k(2), k(2)), 0);
  EXPECT_EQ(DataLoader::sortHotKeys(k(-1), k(0)), 1);
  EXPECT_EQ(DataLoader::sortHotKeys(k(0), k(-1)), -1);
  // Among negative values -1 is the special one: -5 sorts as a plain number and comes before 0.
  EXPECT_EQ(DataLoader::sortHotKeys(k(-5), k(0)), -1);
}

}  // namespace
}  // namespace com::corvanta::vexil
