/*
 * Checks a set of key bindings in two ways: polled frame by frame against simulated keys, and
 * called directly for its text, sorting, copying and option functions. In the polled tests a key
 * event goes to the engine keyboard, the next step makes the state call checkKeys, and the set's
 * callback writes verb, value and key state to a log. A set speaks only when it has both a mode
 * that polls and a callback, so those tests install both before they step. The direct tests run on
 * tables of cases and mostly pin down edge values: unknown keys, missing options and names that do
 * not read back as they were written.
 */
#include "vexil/data/HotKeys.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "kite/KtG.h"
#include "kite/KtState.h"
#include "kite/addons/ui/UITestUtil.h"
#include "kite/input/keyboard/KtKey.h"
#include "kite/input/keyboard/KtKeyboard.h"
#include "vexil/OptionsTestUtil.h"
#include "vexil/data/HotKeyTypes.h"

namespace com::corvanta::vexil {
namespace {

using kite::input::keyboard::KtKey;
using vellum::core::make;
using vellum::core::Ref;

// A screen that polls one binding set in its update, as every game screen does.
class PollingState : public kite::KtState {
 public:
  // May be null: until a test assigns a set, update skips the poll.
  Ref<HotKeys> keys;
  void update(double elapsed) override {
    if (keys) keys->checkKeys();
    kite::KtState::update(elapsed);
  }
};

// Each row is key, verb, value, and the rows keep their order, which is the order in which
// checkKeys fires them. HotKey puts the key name in upper case, so "space" is later read back as
// "SPACE".
Ref<HotKeys> bindings(const std::vector<std::tuple<std::string, std::string, int32_t>>& table,
                      HotKeyType type = HotKeyType::Keyboard) {
  auto list = std::make_shared<HotKeys::List>();
  for (const auto& [key, verb, value] : table) list->push_back(make<HotKey>(key, verb, value));
  return make<HotKeys>("test", type, list);
}

// "key verb value" of every binding, in list order.
std::vector<std::string> listed(const Ref<HotKeys>& set) {
  std::vector<std::string> out;
  for (const auto& k : *set->list)
    out.push_back(k->key + " " + k->verb + " " + std::to_string(k->value));
  return out;
}

// Holds the polling state and the log that the tests share. SetUp opens the state with no set in
// it, so nothing is polled until a test installs one.
class HotKeysTest : public kite::addons::ui::testing::UIFixture {
 protected:
  void SetUp() override {
    UIFixture::SetUp();
    state = make<PollingState>();
    open(state);
  }
  // Installs the set with a callback that logs "verb value state".
  void install(const Ref<HotKeys>& set, int32_t mode = HotKeys::MODE_GENERIC) {
    // The third number is the key state: 2 for the step of the press, 1 while the key is down and
    // -1 for the release. The callback writes to the fixture's own log, so it may run only while
    // the fixture lives.
    set->setCallback([this](const std::string& verb, int32_t value, int32_t st) {
      log.push_back(verb + " " + std::to_string(value) + " " + std::to_string(st));
    });
    set->setMode(mode);
    // The state polls one set, so installing another takes the former one out of the poll.
    state->keys = set;
  }
  // Letters carry their character, as a real key event does.
  void press(int32_t code, const char* type = "keyDown") {
    // Lower case letters lie 32 above the key codes, so A with code 65 is sent with character 97,
    // "a". Keys outside A to Z get character 0.
    key(type, code, code >= KtKey::A && code <= KtKey::Z ? code + 32 : 0);
  }
  std::vector<std::string> stepLog() {
    // Emptied before the step, so the result holds this step's calls and nothing from earlier
    // ones.
    log.clear();
    step();
    return log;
  }
  Ref<PollingState> state;
  std::vector<std::string> log;
};

// The step of the press makes two calls, 2 and then 1, because a key just pressed also counts as
// down. The release step reports -1 alone, and after it the binding is silent.
TEST_F(HotKeysTest, AKeyHeldThreeStepsReportsPressThenHoldsThenTheReleaseAlone) {
  install(bindings({{"space", "time", 0}}));
  key("keyDown", KtKey::SPACE);
  EXPECT_EQ(stepLog(), (std::vector<std::string>{"time 0 2", "time 0 1"}));
  EXPECT_EQ(stepLog(), (std::vector<std::string>{"time 0 1"}));
  EXPECT_EQ(stepLog(), (std::vector<std::string>{"time 0 1"}));
  key("keyUp", KtKey::SPACE);
  EXPECT_EQ(stepLog(), (std::vector<std::string>{"time 0 -1"}));
  EXPECT_TRUE(stepLog().empty());
}

TEST_F(HotKeysTest, OnlyTheBattleAndGenericModesPoll) {
  struct Case {
    int32_t mode;
    bool polls;
  };
  for (const Case& c : {Case{0, false}, Case{HotKeys::MODE_BATTLE, true},
                        Case{HotKeys::MODE_OVERWORLD, false}, Case{HotKeys::MODE_GENERIC, true}}) {
    // Each case gets a new set, so no mode carries over from the case before.
    install(bindings({{"space", "time", 0}}), c.mode);
    key("keyDown", KtKey::SPACE);
    EXPECT_EQ(!stepLog().empty(), c.polls) << "mode " << c.mode;
    // The release and the extra step bring the keyboard back to rest; without them the next
    // keyDown would not be a fresh press.
    key("keyUp", KtKey::SPACE);
    step();
  }
}

// Both calls for "recall" come before those for "boost", so the poll finishes one binding before
// it turns to the next. A binding whose key name is unknown stays in the list, never fires and
// does not stop those after it.
TEST_F(HotKeysTest, BindingsOnOneKeyFireInListOrderAndUnknownKeysNever) {
  install(bindings({{"r", "recall", 1}, {"nosuchkey", "menu", 0}, {"r", "boost", 1}}));
  press(KtKey::R);
  EXPECT_EQ(stepLog(),
            (std::vector<std::string>{"recall 1 2", "recall 1 1", "boost 1 2", "boost 1 1"}));
}

// The callback is looked up anew for each call, not once per poll. The first call, "first 2",
// replaces it, so the very next call, "first 1" for the same binding, already goes to the new one,
// as do both calls for the second key.
TEST_F(HotKeysTest, ACallbackReplacedDuringThePollGetsTheRestOfIt) {
  auto set = bindings({{"a", "first", 1}, {"b", "second", 1}});
  std::vector<std::string> late;
  set->setCallback([&](const std::string& verb, int32_t, int32_t st) {
    log.push_back(verb + " " + std::to_string(st));
    set->setCallback([&](const std::string& v, int32_t, int32_t s) {
      late.push_back(v + " " + std::to_string(s));
    });
  });
  set->setMode(HotKeys::MODE_GENERIC);
  state->keys = set;
  press(KtKey::A);
  press(KtKey::B);
  step();
  EXPECT_EQ(log, (std::vector<std::string>{"first 2"}));
  EXPECT_EQ(late, (std::vector<std::string>{"first 1", "second 2", "second 1"}));
}

// Both "right" and "d" are bound to cursor_h 1, and the earlier row wins. Value 0 and the verb
// with a capital letter find nothing, which is a null result.
TEST(HotKeys, GetHotKeyMatchesVerbAndValueExactlyAndTakesTheFirst) {
  auto set = bindings({{"left", "cursor_h", -1}, {"right", "cursor_h", 1}, {"d", "cursor_h", 1}});
  ASSERT_TRUE(set->getHotKey("cursor_h", 1));
  EXPECT_EQ(set->getHotKey("cursor_h", 1)->key, "RIGHT");
  EXPECT_EQ(set->getHotKey("cursor_h", -1)->key, "LEFT");
  EXPECT_FALSE(set->getHotKey("cursor_h", 0));
  EXPECT_FALSE(set->getHotKey("Cursor_h", 1));
}

TEST_F(HotKeysTest, ASetWithAModeAndNoCallbackIsSkippedAndKeysGoOnBeingTracked) {
  auto set = bindings({{"space", "time", 0}});
  set->setMode(HotKeys::MODE_BATTLE);
  state->keys = set;
  key("keyDown", KtKey::SPACE);
  step();  // nobody to tell: nothing is called and nothing fails
  install(set, HotKeys::MODE_BATTLE);
  // The press happened in the step without a callback and is not made up for later. The set
  // installed now starts with the hold, 1, with no 2 before it.
  EXPECT_EQ(stepLog(), (std::vector<std::string>{"time 0 1"})) << "the press is past, held now";
}

// A binding carries its key twice, as text and as a code, and polling goes by the code. With no
// option for time.pause the text becomes empty but the code for space stays, so it still fires.
// The option "w" for recall changes both, so Q goes dead and W takes over.
TEST_F(HotKeysTest, AnAbsentOptionClearsTheKeyTextAndTheBindingFiresOnItsFormerKey) {
  auto set = bindings({{"space", "time", 0}, {"q", "recall", 0}});
  set->synchWithOptions(testing::optionsOf({{"controls.keyboard.recall", "w"}}));
  EXPECT_EQ(listed(set), (std::vector<std::string>{" time 0", "w recall 0"}));
  install(set);
  key("keyDown", KtKey::SPACE);
  EXPECT_EQ(stepLog(), (std::vector<std::string>{"time 0 2", "time 0 1"}));
  key("keyUp", KtKey::SPACE);
  step();
  press(KtKey::Q);
  EXPECT_TRUE(stepLog().empty()) << "recall moved to W";
  press(KtKey::W);
  EXPECT_EQ(stepLog(), (std::vector<std::string>{"recall 0 2", "recall 0 1"}));
}

// Destroying empties the list that others may still hold, rather than swapping in a new one, and
// drops the callback and keyboard. Id, type and the single bindings stay readable, and polling the
// set afterwards does nothing.
TEST_F(HotKeysTest, ADestroyedSetIsEmptySilentAndKeepsItsNameAndBindings) {
  auto set = bindings({{"space", "time", 0}}, HotKeyType::Gamepad);
  auto keyboard = kite::KtG::keys;
  set->setup(keyboard, [this](const std::string& verb, int32_t, int32_t) { log.push_back(verb); });
  EXPECT_EQ(set->_k, keyboard);
  EXPECT_TRUE(set->_callback);
  set->setMode(HotKeys::MODE_GENERIC);
  // Both are kept from before destroy, to show that the same list object was emptied and that the
  // binding taken from it is intact.
  auto list = set->list;
  auto binding = list->at(0);
  set->destroy();
  EXPECT_EQ(set->list, list) << "emptied in place";
  EXPECT_TRUE(list->empty());
  EXPECT_FALSE(set->_callback);
  EXPECT_EQ(set->_k, nullptr);
  EXPECT_EQ(set->id, "test");
  EXPECT_EQ(set->type, HotKeyType::Gamepad);
  EXPECT_EQ(binding->key, "SPACE");
  state->keys = set;
  key("keyDown", KtKey::SPACE);
  EXPECT_TRUE(stepLog().empty());
}

// A binding without an option gives "". Names are not a full round trip: tab shares its options
// with cursor_h and reads back as that, and verbs with a plain name lose their value, so "boost"
// with 7 comes back with 1.
TEST(HotKeys, OptionNamesOfBindingsAndWhatTheyReadBackAs) {
  struct Case {
    const char* verb;
    int32_t value;
    const char* name;
    const char* backVerb;
    int32_t backValue;
  };
  const Case cases[] = {
      {"spell", 3, "spell.i3", "spell", 3},
      {"spell", -1, "", "", 0},
      {"character", -1, "character.i-1", "character", -1},
      {"class", 0, "class.i0", "class", 0},
      {"target", 4, "target.i4", "target", 4},
      {"target_option", 12, "target_option.i12", "target_option", 12},
      {"time", -1, "time.minus", "time", -1},
      {"time", 1, "time.plus", "time", 1},
      {"time", 0, "time.pause", "time", 0},
      {"time", 2, "", "", 0},
      {"cycle", 1, "cycle.plus", "cycle", 1},
      {"cycle", 0, "", "", 0},
      {"tab", 1, "cursor.right", "cursor_h", 1},
      {"tab", -1, "cursor.left", "cursor_h", -1},
      {"tab", 0, "", "", 0},
      {"cursor_h", 1, "cursor.right", "cursor_h", 1},
      {"cursor_v", -1, "cursor.up", "cursor_v", -1},
      {"cursor_v", 1, "cursor.down", "cursor_v", 1},
      {"scroll_h", -1, "scroll.left", "scroll_h", -1},
      {"scroll_v", 1, "scroll.down", "scroll_v", 1},
      {"scroll_v", 2, "", "", 0},
      {"arrow_h", 1, "virtual_mouse.right", "arrow_h", 1},
      {"arrow_v", -1, "virtual_mouse.up", "arrow_v", -1},
      {"recall", 0, "recall", "recall", 1},
      {"boost", 7, "boost", "boost", 1},
      {"click", 1, "click", "click", 1},
      {"accept", 1, "accept", "accept", 1},
      {"back", 0, "back", "back", 1},
      {"menu", 0, "menu", "menu", 1},
      {"menu_alt", -3, "menu_alt", "menu_alt", 1},
      {"Recall", 1, "", "", 0},
      {"dance", 1, "", "", 0},
      {"", 0, "", "", 0},
  };
  for (const Case& c : cases) {
    const std::string name = HotKeys::hotKeyToOptionName(make<HotKey>("a", c.verb, c.value));
    EXPECT_EQ(name, c.name) << c.verb << " " << c.value;
    // An empty name means the binding cannot be set by options, so there is nothing to read back.
    if (name.empty()) continue;
    const HotKeys::OptionKey back = HotKeys::optionNameToHotKey(name);
    EXPECT_EQ(back.verb, c.backVerb) << name;
    EXPECT_EQ(back.value, c.backValue) << name;
  }
  EXPECT_EQ(HotKeys::hotKeyToOptionName(nullptr), "");
}

// The keyboard prefix is removed wherever it occurs, even twice, while a gamepad prefix stays and
// yields no verb. Only the first two parts count, so "scroll.down.more" reads as "scroll.down".
// For numbered verbs every "i" is dropped before the number is read: "spell.iii7" gives 7, and
// text that is no number gives 0.
TEST(HotKeys, OptionNamesReadBack) {
  struct Case {
    const char* name;
    const char* verb;
    int32_t value;
  };
  const Case cases[] = {
      {"controls.keyboard.spell.i10", "spell", 10},
      {"cursor.left", "cursor_h", -1},
      {"time.pause", "time", 0},
      {"virtual_mouse.up", "arrow_v", -1},
      {"recall", "recall", 1},
      {"menu_alt", "menu_alt", 1},
      {"controls.gamepad.recall", "", 0},
      {"controls.gamepad.cursor.left", "", 0},
      {"cursor", "", 0},
      {"cursor.pause", "", 0},
      {"tab.left", "", -1},  // no verb, but the suffix's direction
      {"scroll.down.more", "scroll_v", 1},
      {"time.sideways", "time", 0},
      {"class.i-2", "class", -2},
      {"spell.x", "spell", 0},  // no number after the "i"s are gone
      {"spell", "spell", 0},
      {"spell.iii7", "spell", 7},
      {"controls.keyboard.controls.keyboard.boost", "boost", 1},
      {"", "", 0},
  };
  for (const Case& c : cases) {
    const HotKeys::OptionKey k = HotKeys::optionNameToHotKey(c.name);
    EXPECT_EQ(k.verb, c.verb) << c.name;
    EXPECT_EQ(k.value, c.value) << c.name;
  }
}

// Key names are taken in any case, while short labels must match exactly: "left" and "Lt" both
// give 37, but "lt" gives -1. An unknown key has the label "", and an unknown label has the code
// -1.
TEST(HotKeys, KeyLabelsBothWays) {
  struct Text {
    const char* key;
    const char* label;
  };
  for (const Text& c : {Text{"space", "Sp"}, Text{"NUMPADONE", "n1"}, Text{"a", "A"},
                        Text{"PRINTSCREEN", "PrSc"}, Text{"nosuchkey", ""}, Text{"", ""},
                        Text{"numpadzero", "n0"}, Text{"seven", "7"}, Text{"f12", "F12"},
                        Text{"Tab", "Tab"}, Text{"QUOTE", "\""}, Text{"GraveAccent", "`"},
                        Text{"ANY", "ANY"}}) {
    EXPECT_EQ(HotKeys::getKeyText(c.key), c.label) << c.key;
  }
  struct Code {
    const char* label;
    int32_t code;
  };
  for (const Code& c : {Code{"Sp", 32}, Code{"SPACE", 32}, Code{"sp", -1}, Code{"n.", 110},
                        Code{"a", 65}, Code{"PgUp", 33}, Code{"Esc", 27}, Code{"F1", 112},
                        Code{"", -1}, Code{"Lt", 37}, Code{"lt", -1}, Code{"left", 37},
                        Code{"n9", 105}, Code{"\\", 220}, Code{"+", 187}, Code{"n+", 107}}) {
    EXPECT_EQ(HotKeys::getKeyFromLabel(c.label), c.code) << c.label;
  }
  // Every key's label leads back to it, so a rebound key shown by its label is found again.
  for (const auto& [name, code] : KtKey::names())
    EXPECT_EQ(HotKeys::getKeyFromLabel(HotKeys::getKeyText(name)), code) << name;
}

// Both sides are compared as sorted by verb and then value, looking at keys, verbs and the device
// type. Swapping the keys of class 0 and class 1 gives w, q against q, w and differs. Changing the
// values to -4 and 9 keeps the order q, w and is equal, since values decide the order and are not
// themselves compared.
TEST(HotKeys, EqualSetsHoldTheSameKeysAndVerbsInSortedOrder) {
  using Table = std::vector<std::tuple<std::string, std::string, int32_t>>;
  const Table three = {{"space", "time", 0}, {"q", "class", 0}, {"w", "class", 1}};
  struct Case {
    const char* what;
    Table other;
    HotKeyType type;
    bool equal;
  };
  const Case cases[] = {
      {"another order", {{"w", "class", 1}, {"space", "time", 0}, {"q", "class", 0}},
       HotKeyType::Keyboard, true},
      {"the same in another device", three, HotKeyType::Gamepad, false},
      {"one key other", {{"space", "time", 0}, {"q", "class", 0}, {"e", "class", 1}},
       HotKeyType::Keyboard, false},
      {"one verb other", {{"space", "time", 0}, {"q", "class", 0}, {"w", "spell", 1}},
       HotKeyType::Keyboard, false},
      {"keys of one verb swapped", {{"space", "time", 0}, {"w", "class", 0}, {"q", "class", 1}},
       HotKeyType::Keyboard, false},
      {"values moved with their keys", {{"space", "time", 5}, {"q", "class", -4}, {"w", "class", 9}},
       HotKeyType::Keyboard, true},
      {"one binding fewer", {{"space", "time", 0}, {"q", "class", 0}}, HotKeyType::Keyboard,
       false},
  };
  for (const Case& c : cases) {
    auto a = bindings(three);
    auto b = bindings(c.other, c.type);
    // The order before the comparison is noted because equals has to sort copies: sorting the
    // lists themselves would change the order in which bindings fire.
    const auto aBefore = listed(a);
    const auto bBefore = listed(b);
    EXPECT_EQ(a->equals(b), c.equal) << c.what;
    // Asked from both sides, since a comparison that walks just one list could miss the binding
    // that the shorter set lacks.
    EXPECT_EQ(b->equals(a), c.equal) << c.what;
    EXPECT_EQ(listed(a), aBefore) << c.what << ": the lists keep the order checkKeys walks";
    EXPECT_EQ(listed(b), bBefore) << c.what;
  }
  EXPECT_TRUE(bindings({{"a", "recall", 1}})->equals(bindings({{"a", "recall", 2}})))
      << "values only order";
  EXPECT_FALSE(bindings(three)->equals(nullptr));
}

// The result is exactly -1, 0 or 1. The verb decides first, so "back" 9 comes before "time" 0, and
// the value counts only between equal verbs. Verbs compare by character code, which puts "B"
// before "a" and the empty verb first.
TEST(HotKeys, BindingsSortByVerbThenValue) {
  struct Case {
    const char* verbA;
    int32_t valueA;
    const char* verbB;
    int32_t valueB;
    int32_t order;
  };
  for (const Case& c : {Case{"time", -1, "time", 1, -1}, Case{"time", 1, "time", -1, 1},
                        Case{"time", 2, "time", 2, 0}, Case{"back", 9, "time", 0, -1},
                        Case{"time", 0, "back", 9, 1}, Case{"", 5, "a", 0, -1},
                        Case{"B", 0, "a", 0, -1}}) {
    EXPECT_EQ(HotKeys::sortHotKeyList(make<HotKey>("x", c.verbA, c.valueA),
                                      make<HotKey>("y", c.verbB, c.valueB)),
              c.order)
        << c.verbA << c.valueA << " " << c.verbB << c.valueB;
  }
}

// A copy takes over the device type and the bindings but neither mode nor callback, so it reports
// nothing until both are set.
TEST(HotKeys, CopiesAreNewSilentBindingsWithTheirCodesLookedUpAgain) {
  auto set = bindings({{"space", "time", 0}, {"q", "recall", 1}}, HotKeyType::Gamepad);
  set->setCallback([](const std::string&, int32_t, int32_t) {});
  set->setMode(HotKeys::MODE_GENERIC);
  // The wrong code is planted next to the right text "Q". The copy must come out with the code for
  // Q, which shows that it is looked up from the text and not carried over.
  set->list->at(1)->ktKey = 5;  // a stale code
  auto copy = set->copy("mine");
  EXPECT_EQ(copy->id, "mine");
  EXPECT_EQ(copy->type, HotKeyType::Gamepad);
  EXPECT_EQ(copy->_mode, 0);
  EXPECT_FALSE(copy->_callback);
  EXPECT_EQ(listed(copy), listed(set));
  EXPECT_EQ(copy->list->at(1)->ktKey, KtKey::Q);
  EXPECT_NE(copy->list, set->list);
  // Rebinding the copy must leave the source at "SPACE": the two sets share neither the list nor
  // the bindings in it.
  copy->list->at(0)->setKey("f1");
  EXPECT_EQ(set->list->at(0)->key, "SPACE");
  EXPECT_TRUE(copy->equals(set) == false);
}

// The option read is "controls.", the device word and the binding's option name, so tab 1 follows
// controls.keyboard.cursor.right and becomes "d". Bindings without an option name, here spell -1
// and dance, keep their key. The gamepad's boost does not count for the keyboard, so the text of
// that binding is cleared as for an absent option.
TEST(HotKeys, SynchronisingTakesEachOptionedBindingsKeyFromItsDevicesOption) {
  auto options = testing::optionsOf({{"controls.keyboard.time.pause", "enter"},
                                     {"controls.keyboard.cursor.right", "d"},
                                     {"controls.keyboard.class.i0", "nosuchkey"},
                                     {"controls.keyboard.recall", ""},
                                     {"controls.keyboard.spell.i-1", "z"},
                                     {"controls.gamepad.boost", "y"}});
  auto keys = bindings({{"space", "time", 0},
                        {"right", "tab", 1},
                        {"q", "class", 0},
                        {"f", "recall", 0},
                        {"one", "spell", -1},
                        {"g", "boost", 0},
                        {"x", "dance", 0}});
  keys->synchWithOptions(options);
  EXPECT_EQ(listed(keys),
            (std::vector<std::string>{"enter time 0", "d tab 1", "nosuchkey class 0", " recall 0",
                                      "ONE spell -1", " boost 0", "X dance 0"}));
  // Text and code part ways here: boost has lost its text but still has the code for G, while
  // recall, whose option is present but empty, has -1. The unknown name "nosuchkey" stays as text
  // and also gets -1.
  std::vector<int32_t> codes;
  for (const auto& k : *keys->list) codes.push_back(k->ktKey);
  EXPECT_EQ(codes, (std::vector<int32_t>{KtKey::ENTER, KtKey::D, -1, -1, KtKey::ONE, KtKey::G,
                                         KtKey::X}))
      << "an absent option keeps the code, an empty one names no key";
  // The same options read for the other device: boost finds its gamepad entry, and recall, set for
  // the keyboard only, counts as absent and keeps the code for B.
  auto pad = bindings({{"a", "boost", 0}, {"b", "recall", 0}}, HotKeyType::Gamepad);
  pad->synchWithOptions(options);
  EXPECT_EQ(listed(pad), (std::vector<std::string>{"y boost 0", " recall 0"}));
  EXPECT_EQ(pad->list->at(0)->ktKey, KtKey::Y);
  EXPECT_EQ(pad->list->at(1)->ktKey, KtKey::B);
  // Null options leave the bindings as they are; they are not treated as options in which every
  // entry is absent.
  pad->synchWithOptions(nullptr);
  EXPECT_EQ(pad->list->at(0)->key, "y");
}

// Keyboard is the fallback throughout. Text is matched in any case but not trimmed, so " gamepad"
// with a leading space is a keyboard, as are missing text, unknown words and an unknown index such
// as 7.
TEST(HotKeyTypes, TextFormsAndIndexes) {
  EXPECT_EQ(HotKeyTypes::toString(HotKeyType::Keyboard), "Keyboard");
  EXPECT_EQ(HotKeyTypes::toString(HotKeyType::Gamepad), "Gamepad");
  EXPECT_EQ(HotKeyTypes::optionWord(HotKeyType::Keyboard), "keyboard");
  EXPECT_EQ(HotKeyTypes::optionWord(HotKeyType::Gamepad), "gamepad");
  struct Case {
    std::optional<std::string_view> text;
    HotKeyType type;
  };
  for (const Case& c : {Case{"gamepad", HotKeyType::Gamepad}, Case{"Gamepad", HotKeyType::Gamepad},
                        Case{"GAMEPAD", HotKeyType::Gamepad}, Case{"keyboard", HotKeyType::Keyboard},
                        Case{"joystick", HotKeyType::Keyboard}, Case{"", HotKeyType::Keyboard},
                        Case{std::nullopt, HotKeyType::Keyboard},
                        Case{" gamepad", HotKeyType::Keyboard}}) {
    EXPECT_EQ(HotKeyTypes::fromString(c.text), c.type) << c.text.value_or("(none)");
  }
  EXPECT_EQ(HotKeyTypes::toInt(HotKeyType::Keyboard), 0);
  EXPECT_EQ(HotKeyTypes::toInt(HotKeyType::Gamepad), 1);
  EXPECT_EQ(HotKeyTypes::fromInt(1), HotKeyType::Gamepad);
  EXPECT_EQ(HotKeyTypes::fromInt(0), HotKeyType::Keyboard);
  EXPECT_EQ(HotKeyTypes::fromInt(7), HotKeyType::Keyboard);
}

}  // namespace
}  // namespace com::corvanta::vexil
