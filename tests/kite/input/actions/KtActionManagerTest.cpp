// Action sets from the action file's form, the device register, and actions fired by their
// inputs through the engine's keyboard, mouse and scripted pads.
#include "kite/input/actions/KtActionManager.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "kite/GameFixture.h"
#include "kite/KtG.h"
#include "kite/KtGame.h"
#include "kite/addons/ui/CursorFixture.h"
#include "kite/input/actions/ActionFile.h"
#include "kite/input/actions/KtActionDigitalMouseWheel.h"
#include "kite/input/actions/KtActionInputDigitalGamepad.h"
#include "kite/input/actions/KtActionInputDigitalKeyboard.h"
#include "kite/input/gamepad/KtGamepadInputID.h"
#include "kite/input/gamepad/id/XInputID.h"
#include "kite/input/keyboard/KtKey.h"
#include "kite/input/mouse/KtMouse.h"
#include "kite/system/frontEnds/InputFrontEnd.h"
#include "vellum/display/Application.h"

namespace kite::input::actions {
namespace {

using kite::input::gamepad::KtGamepadInputID;
using kite::input::gamepad::id::XInputID;
using kite::input::keyboard::KtKey;
using nlohmann::ordered_json;
using vellum::core::make;
using vellum::core::Ref;
using Strings = std::vector<std::string>;

// Parses directly instead of going through ActionFile::read, so the manager also gets documents of
// the wrong form, such as an array or null. Text that is not JSON throws here.
ordered_json doc(const char* text) {
  return ordered_json::parse(text);
}

// Writes each set as its name, a star if it is active, and its digital and analog action names on
// either side of a bar, as in "A*(up,down|move)". The set must not be destroyed, as both lists are
// dereferenced.
std::string names(const KtActionManager& m) {
  std::string out;
  for (const auto& s : m.sets) {
    out += (out.empty() ? "" : " ") + s->name + (s->active ? "*" : "") + "(";
    for (size_t i = 0; i < s->digitalActions->size(); ++i)
      out += (i ? "," : "") + (*s->digitalActions)[i]->name;
    out += "|";
    for (size_t i = 0; i < s->analogActions->size(); ++i)
      out += (i ? "," : "") + (*s->analogActions)[i]->name;
    out += ")";
  }
  return out;
}

TEST(KtActionManager, ReadsTheActionFileFormAndTheFirstSetIsActive) {
  struct Case {
    const char* json;
    int32_t added;
    const char* sets;
  };
  // The expected number counts the sets really added, not the entries in the array. "B(|)" shows
  // that a set without action members is valid and gets two empty lists, and that equal action
  // names within a set are both kept.
  const Case cases[] = {
      {R"({"actionSets":[{"name":"A","digitalActions":["up","down"],"analogActions":["move"]},
                         {"name":"B"}]})",
       2, "A*(up,down|move) B(|)"},
      // A set without a name is no set; non-string names are read as their JSON text.
      {R"({"actionSets":[{"digitalActions":["x"]},{"name":7,"digitalActions":[1,"a"]}]})", 1,
       "7*(1,a|)"},
      // A member that is there but no array spoils its set; the next one is still read.
      {R"({"actionSets":[{"name":"C","digitalActions":"up"},{"name":"E","analogActions":{}},
                         {"name":"F","analogActions":["look"]}]})",
       1, "F*(|look)"},
      {R"({"actionSets":[{"name":"D","digitalActions":["same","same"]}], "other":1})", 1,
       "D*(same,same|)"},
      {R"({"actionSets":{"name":"A"}})", 0, ""},
      {R"({"sets":[{"name":"A"}]})", 0, ""},
      {R"([{"name":"A"}])", 0, ""},
      {"null", 0, ""},
  };
  for (const Case& c : cases) {
    auto m = make<KtActionManager>();
    EXPECT_EQ(m->initFromJSON(doc(c.json), nullptr, nullptr), c.added) << c.json;
    EXPECT_EQ(names(*m), c.sets) << c.json;
  }
}

// The second document is appended in order, so the indices become A 0, B 1, A 2, C 3, D 4. A
// second set named A is accepted, but a lookup by name stops at the first.
TEST(KtActionManager, NewSetsFollowTheOnesAlreadyHeldAndNamesFindTheFirst) {
  auto m = make<KtActionManager>();
  m->initFromJSON(doc(R"({"actionSets":[{"name":"A"},{"name":"B"}]})"), nullptr, nullptr);
  EXPECT_EQ(m->initFromJSON(doc(R"({"actionSets":[{"name":"A"},{"name":"C"},{"name":"D"}]})"),
                            nullptr, nullptr),
            3);
  EXPECT_EQ(m->get_numSets(), 5);
  EXPECT_EQ(m->getSetIndex("A"), 0);
  EXPECT_EQ(m->getSetIndex("C"), 3);
  // Names are compared with their case.
  EXPECT_EQ(m->getSetIndex("a"), -1);
  // An index outside the list yields null or an empty name, on either side of the range.
  EXPECT_EQ(m->getSet(5), nullptr);
  EXPECT_EQ(m->getSet(-1), nullptr);
  EXPECT_EQ(m->getSetName(-1), "");
  // Refusal is by object, not by name: this very set is held already, while the second "A" above
  // was a different one.
  EXPECT_EQ(m->addSet(m->getSet(1)), -1);
}

// The register as "mouse keyboard gamepadAll[gamepads] steamAll[steams]".
std::string entries(const ActionSetRegister& r) {
  auto list = [](const std::vector<int32_t>& v) {
    std::string out = "[";
    for (size_t i = 0; i < v.size(); ++i) out += (i ? "," : "") + std::to_string(v[i]);
    return out + "]";
  };
  // An index of -1 means that no set serves the device. For example "m1 k1 g-1[-1,-1,0] s-1[]" has
  // set 1 on mouse and keyboard and set 0 on gamepad 2 alone.
  return "m" + std::to_string(r.mouseSet) + " k" + std::to_string(r.keyboardSet) + " g" +
         std::to_string(r.gamepadAllSet) + list(r.gamepadSets) + " s" +
         std::to_string(r.steamControllerAllSet) + list(r.steamControllerSets);
}

// "*" for an active set, "." for an inactive one, in list order.
std::string flags(const KtActionManager& m) {
  std::string out;
  for (const auto& s : m.sets) out += s->active ? "*" : ".";
  return out;
}

// Builds empty sets, so a name's position in the list is also the index of its set.
Ref<KtActionManager> managerWith(const Strings& setNames) {
  auto m = make<KtActionManager>();
  for (const auto& n : setNames) m->addSet(make<KtActionSet>(n));
  return m;
}

TEST(KtActionManager, ANewManagerServesTheFirstSetAddedToMouseAndKeyboard) {
  auto m = make<KtActionManager>();
  // Mouse and keyboard name index 0 before a set exists, which is why the first set added is
  // active at once. Gamepads and Steam controllers start with none.
  EXPECT_EQ(entries(*m->register_), "m0 k0 g-1[] s-1[]");
  EXPECT_EQ(m->addSet(make<KtActionSet>("A")), 0);
  EXPECT_EQ(m->addSet(make<KtActionSet>("B")), 1);
  EXPECT_EQ(flags(*m), "*.");
  // A set already held is refused and the flags are left as they are.
  m->getSet(1)->active = true;
  // The flag set by hand survives, so a refused set does not trigger the recomputation that would
  // have cleared it.
  EXPECT_EQ(m->addSet(m->getSet(0)), -1);
  EXPECT_EQ(flags(*m), "**");
  EXPECT_EQ(m->addSet(nullptr), -1);
  EXPECT_EQ(m->get_numSets(), 2);
}

// A set is active when at least one register entry names its index, and activation rewrites the
// entries first and derives the flags from them.
TEST(KtActionManager, ActivatingWritesTheRegisterAndTheFlagsFollowIt) {
  using D = KtInputDevice;
  constexpr int32_t ALL = KtInputDeviceID::ALL, FIRST = KtInputDeviceID::FIRST_ACTIVE,
                    NONE = KtInputDeviceID::NONE;
  struct Step {
    int32_t index;
    D device;
    int32_t id;
  };
  // The steps run in order on a fresh manager with sets A and B; entries and flags are the
  // expected texts of the helpers of those names.
  struct Case {
    const char* what;
    std::vector<Step> steps;
    const char* entries;
    const char* flags;
  };
  // Follow "none clears the entries naming the set": pads 0 and 2 get set 1 and pad 1 gets set 0,
  // so the list is [1,0,1]. Activating set 1 for no pad then removes it wherever it stands,
  // leaving [-1,0,-1]. A set's number is stored without a range check, so index 5 is kept and
  // simply turns both flags off, but a huge gamepad id is ignored rather than growing the list to
  // reach it.
  const Case cases[] = {
      {"all devices", {{1, D::ALL, ALL}}, "m1 k1 g1[] s-1[]", ".*"},
      {"all devices with an id", {{1, D::ALL, 3}}, "m1 k1 g-1[-1,-1,-1,1] s-1[]", ".*"},
      {"one gamepad grows the list",
       {{1, D::MOUSE, ALL}, {1, D::KEYBOARD, ALL}, {0, D::GAMEPAD, 2}},
       "m1 k1 g-1[-1,-1,0] s-1[]",
       "**"},
      {"none clears the entries naming the set",
       {{1, D::GAMEPAD, 0}, {1, D::GAMEPAD, 2}, {0, D::GAMEPAD, 1}, {1, D::GAMEPAD, NONE}},
       "m0 k0 g-1[-1,0,-1] s-1[]",
       "*."},
      {"none leaves all gamepads alone",
       {{1, D::GAMEPAD, ALL}, {1, D::GAMEPAD, NONE}},
       "m0 k0 g1[] s-1[]",
       "**"},
      {"all gamepads clears the entries",
       {{1, D::GAMEPAD, 1}, {0, D::GAMEPAD, ALL}},
       "m0 k0 g0[-1,-1] s-1[]",
       "*."},
      {"no first active pad", {{1, D::GAMEPAD, FIRST}}, "m0 k0 g-1[] s-1[]", "*."},
      {"no first active Steam controller",
       {{1, D::STEAM_CONTROLLER, FIRST}},
       "m0 k0 g-1[] s-1[]",
       "*."},
      {"all Steam controllers", {{1, D::STEAM_CONTROLLER, ALL}}, "m0 k0 g-1[] s1[]", "**"},
      {"one Steam controller", {{1, D::STEAM_CONTROLLER, 1}}, "m0 k0 g-1[] s-1[-1,1]", "**"},
      {"an index past the list is kept",
       {{5, D::MOUSE, ALL}, {5, D::KEYBOARD, ALL}},
       "m5 k5 g-1[] s-1[]",
       ".."},
      {"no set for all devices", {{-1, D::ALL, ALL}}, "m-1 k-1 g-1[] s-1[]", ".."},
      {"other devices change nothing",
       {{1, D::MOUSE_WHEEL, ALL}, {1, D::UNKNOWN, 0}},
       "m0 k0 g-1[] s-1[]",
       "*."},
      {"a gamepad id past any device count", {{1, D::GAMEPAD, 1 << 30}}, "m0 k0 g-1[] s-1[]", "*."},
  };
  for (const Case& c : cases) {
    auto m = managerWith({"A", "B"});
    for (const Step& s : c.steps) m->activateSet(s.index, s.device, s.id);
    EXPECT_EQ(entries(*m->register_), c.entries) << c.what;
    EXPECT_EQ(flags(*m), c.flags) << c.what;
  }
}

// After the two activations the register reads m1 k1 g1[] s-1[-1,2], and the answers follow from
// that.
TEST(KtActionManager, TheSetServingADeviceComesFromTheRegisterAlone) {
  auto m = managerWith({"A", "B", "C"});
  m->activateSet(1, KtInputDevice::ALL);
  m->activateSet(2, KtInputDevice::STEAM_CONTROLLER, 1);
  // Cleared by hand to show that the lookup does not read the flag.
  m->getSet(1)->active = false;  // not consulted
  using D = KtInputDevice;
  struct Case {
    D device;
    int32_t id;
    int32_t set;  // -1 for none
  };
  // Mouse and keyboard ignore the id. A gamepad id is looked up in the list alone: pad 0 has no
  // entry, so it gets no set even though the entry for all gamepads names set 1. For all devices
  // the id has to be ALL as well.
  for (const Case& c :
       {Case{D::ALL, KtInputDeviceID::ALL, 1}, Case{D::ALL, 0, -1}, Case{D::MOUSE, 7, 1},
        Case{D::KEYBOARD, KtInputDeviceID::NONE, 1}, Case{D::GAMEPAD, KtInputDeviceID::ALL, 1},
        Case{D::GAMEPAD, KtInputDeviceID::NONE, -1}, Case{D::GAMEPAD, 0, -1},
        Case{D::STEAM_CONTROLLER, 1, 2}, Case{D::STEAM_CONTROLLER, 0, -1},
        Case{D::STEAM_CONTROLLER, KtInputDeviceID::FIRST_ACTIVE, -1},
        Case{D::STEAM_CONTROLLER, KtInputDeviceID::ALL, -1}, Case{D::MOUSE_WHEEL, 0, -1}}) {
    // The expected result is compared by object, with -1 standing for null.
    auto want = c.set < 0 ? nullptr : m->getSet(c.set);
    EXPECT_EQ(m->getSetActivatedForDevice(c.device, c.id), want)
        << static_cast<int>(c.device) << " " << c.id;
  }
}

// Removing a set moves the register's entries with their sets: the entries naming it are
// cleared and those past it move down, so no device silently changes to the next set.
TEST(KtActionManager, RemovingASetKeepsEveryOtherDeviceOnItsOwnSet) {
  using D = KtInputDevice;
  struct Case {
    const char* what;
    std::vector<std::pair<int32_t, D>> mouseKeyboard;   // index, MOUSE or KEYBOARD
    std::vector<std::pair<int32_t, int32_t>> gamepads;  // index, gamepad id
    int32_t removed;
    const char* entries;
    const char* flags;  // of the sets left
  };
  // In "gamepad entries" the list is [2,1,0] before set 1 goes. The 2 moves down to 1, the 1
  // becomes -1 and the 0 stays, giving [1,-1,0]. In "all gamepads" the removed set 0 was serving
  // mouse and keyboard, so both end at -1.
  const Case cases[] = {
      {"a set before the served one",
       {{1, D::MOUSE}, {1, D::KEYBOARD}},
       {},
       0,
       "m0 k0 g-1[] s-1[]",
       "*."},
      {"the served set", {{1, D::MOUSE}, {1, D::KEYBOARD}}, {}, 1, "m-1 k-1 g-1[] s-1[]", ".."},
      {"gamepad entries", {}, {{2, 0}, {1, 1}, {0, 2}}, 1, "m0 k0 g-1[1,-1,0] s-1[]", "**"},
      {"the last set", {}, {}, 2, "m0 k0 g-1[] s-1[]", "*."},
      {"all gamepads", {}, {{2, KtInputDeviceID::ALL}}, 0, "m-1 k-1 g1[] s-1[]", ".*"},
  };
  for (const Case& c : cases) {
    auto m = managerWith({"A", "B", "C"});
    for (auto [index, device] : c.mouseKeyboard) m->activateSet(index, device);
    for (auto [index, id] : c.gamepads) m->activateSet(index, D::GAMEPAD, id);
    // This reference keeps the set alive past its removal, so that its state can still be looked
    // at.
    auto gone = m->getSet(c.removed);
    EXPECT_TRUE(m->removeSet(gone)) << c.what;
    // A destroyed set has no action list at all, which is different from an empty one.
    EXPECT_FALSE(gone->digitalActions) << c.what << ": destroyed by default";
    EXPECT_EQ(entries(*m->register_), c.entries) << c.what;
    EXPECT_EQ(flags(*m), c.flags) << c.what;
  }
}

// The second argument decides whether the set is destroyed along with its removal. Left out, it
// is.
TEST(KtActionManager, RemovingWithoutDestroyKeepsTheSetWholeAndAStrangerIsRefused) {
  auto m = managerWith({"A", "B"});
  auto a = m->getSet(0);
  a->addDigital(make<KtActionDigital>("go"));
  EXPECT_TRUE(m->removeSet(a, false));
  EXPECT_EQ(a->digitalActions->size(), 1u);
  EXPECT_EQ(m->get_numSets(), 1);
  EXPECT_EQ(m->getSetName(0), "B");
  // The set is no longer held, so this call with the default destroy has to fail before it touches
  // the set.
  EXPECT_FALSE(m->removeSet(a));
  EXPECT_EQ(a->digitalActions->size(), 1u) << "a set not held is not destroyed";
  // B has moved to index 0, so A comes back behind it.
  EXPECT_EQ(m->addSet(a), 1) << "free to be added again";
}

TEST(KtActionManager, AddActionHandsTheActionToTheSetOfItsKindAndAlwaysRecomputes) {
  auto m = managerWith({"A", "B"});
  auto go = make<KtActionDigital>("go");
  auto look = make<KtActionAnalog>("look");
  // A hand-set flag serves as a marker: if it is gone after a call, the flags were recomputed. The
  // calls below do that even when they refuse the action for a bad index.
  m->getSet(1)->active = true;  // undone by the recomputation
  EXPECT_FALSE(m->addAction(go, 2, KtInputType::DIGITAL));
  EXPECT_EQ(flags(*m), "*.");
  m->getSet(1)->active = true;
  EXPECT_FALSE(m->addAction(go, -1, KtInputType::DIGITAL));
  EXPECT_EQ(flags(*m), "*.");
  EXPECT_TRUE(m->addAction(go, 1, KtInputType::DIGITAL));
  EXPECT_FALSE(m->addDigitalAction(go, 1)) << "held already";
  // An action not of the kind its type names is refused; no empty entry is stored.
  EXPECT_FALSE(m->addAction(look, 1, KtInputType::DIGITAL));
  EXPECT_FALSE(m->addAction(go, 1, KtInputType::ANALOG));
  EXPECT_TRUE(m->addAnalogAction(look, 1));
  EXPECT_EQ(names(*m), "A*(|) B(go|look)");
}

// Moving a controller attaches an input to each Steam-bound action of the target set, with the
// controller as its device id and the action's steamHandle as its input id.
TEST(KtActionManager, AControllerMovedToASetGetsItsSteamInputsThere) {
  auto m = managerWith({"A", "B"});
  auto go = make<KtActionDigital>("go");
  // This number has to come back below as the inputID of the attached input.
  go->steamHandle = 3;
  m->getSet(1)->addDigital(go);
  // The hooks report no current set for the controller, so nothing is detached first.
  m->register_->changeSteamControllerActionSet(8, 1, m->sets);
  ASSERT_EQ(go->inputs->size(), 1u);
  EXPECT_EQ((*go->inputs)[0]->deviceID, 8);
  EXPECT_EQ((*go->inputs)[0]->inputID, 3);
  // Repeating the move must not add a second input for the same controller.
  m->register_->changeSteamControllerActionSet(8, 1, m->sets);
  EXPECT_EQ(go->inputs->size(), 1u) << "attached once";
  EXPECT_EQ(entries(*m->register_), "m0 k0 g-1[] s-1[]") << "the register is not written";
}

// The export holds names and nothing else. The handle set to 3 and the activation of set 1 are
// there to be lost: in the copy the handle is -1 again and A is active, being the first set added.
TEST(KtActionManager, AnExportReadsBackIntoANewManagerAsTheSameNames) {
  auto m = make<KtActionManager>();
  m->initFromJSON(doc(R"({"actionSets":[{"name":"A","digitalActions":["up","down","up"],
                                         "analogActions":["move"]},{"name":"B"}]})"),
                  nullptr, nullptr);
  m->getSet(0)->digitalActions->at(0)->steamHandle = 3;
  m->activateSet(1, KtInputDevice::ALL);
  // The text is tab-indented, writes both action lists even where they are empty, and keeps the
  // order and the repeated "up".
  const std::string text = m->exportToJSON();
  EXPECT_EQ(
      text,
      "{\n\t\"actionSets\": [\n"
      "\t\t{\n\t\t\t\"name\": \"A\",\n"
      "\t\t\t\"digitalActions\": [\n\t\t\t\t\"up\",\n\t\t\t\t\"down\",\n\t\t\t\t\"up\"\n\t\t\t],\n"
      "\t\t\t\"analogActions\": [\n\t\t\t\t\"move\"\n\t\t\t]\n\t\t},\n"
      "\t\t{\n\t\t\t\"name\": \"B\",\n"
      "\t\t\t\"digitalActions\": [],\n\t\t\t\"analogActions\": []\n\t\t}\n"
      "\t]\n}");
  auto copy = make<KtActionManager>();
  // Goes through ActionFile::read, so the export must also satisfy the stricter reader used for
  // files.
  EXPECT_EQ(copy->initFromJSON(ActionFile::read(text, "export.json"), nullptr, nullptr), 2);
  EXPECT_EQ(names(*copy), "A*(up,down,up|move) B(|)");
  EXPECT_TRUE(copy->getSet(0)->digitalActions->at(0)->inputs->empty());
  EXPECT_EQ(copy->getSet(0)->digitalActions->at(0)->steamHandle, -1);
  // With no sets the array is still written, as the reader demands its presence.
  EXPECT_EQ(make<KtActionManager>()->exportToJSON(), "{\n\t\"actionSets\": []\n}");
}

// Puts a manager with two sets into the engine's input list, so that step() drives it like any
// other input. Both sets have an action "go" and B also has "look"; without inputs of their own
// they stay silent until a test attaches some.
class KtActionManagerDeviceTest : public kite::addons::ui::testing::CursorFixture {
 protected:
  void SetUp() override {
    // The base comes first because it sets up the engine globals used below.
    CursorFixture::SetUp();
    manager = make<KtActionManager>();
    manager->initFromJSON(
        doc(R"({"actionSets":[{"name":"A","digitalActions":["go"]},
                              {"name":"B","digitalActions":["go"],"analogActions":["look"]}]})"),
        KtActionDigital::Callback([this](KtActionDigital& a) { fired.push_back(a.name); }),
        KtActionAnalog::Callback([this](KtActionAnalog& a) {
          fired.push_back(a.name + " " + std::to_string(a.get_x()) + " " +
                          std::to_string(a.get_y()));
        }));
    // From here on the engine updates the manager on each step, and no test has to call it.
    KtG::inputs->add(manager);
  }
  // Returns a reference into the set's own list, valid as long as the set keeps that action.
  const Ref<KtActionDigital>& go(int32_t set) {
    return manager->getSet(set)->digitalActions->at(0);
  }
  // Clears the record first, so the result holds what fired in this one step. The callbacks write
  // action names, which are the same for the "go" of both sets.
  Strings stepFired() {
    fired.clear();
    step();
    return fired;
  }
  Ref<KtActionManager> manager;
  Strings fired;
};

// Walks the activation through several devices on one manager, so each step builds on the entries
// left by the one before.
TEST_F(KtActionManagerDeviceTest, ActivatingASetForAllDevicesMakesItTheOnlyActiveOne) {
  EXPECT_TRUE(manager->getSet(0)->active);
  EXPECT_FALSE(manager->getSet(1)->active);
  manager->activateSet(1, KtInputDevice::ALL);
  EXPECT_FALSE(manager->getSet(0)->active);
  EXPECT_TRUE(manager->getSet(1)->active);
  EXPECT_EQ(manager->getSetActivatedForDevice(KtInputDevice::ALL), manager->getSet(1));
  // An id of 0 does not go with all devices, so nothing is found although set 1 serves them.
  EXPECT_EQ(manager->getSetActivatedForDevice(KtInputDevice::ALL, 0), nullptr);
  EXPECT_EQ(manager->getSetActivatedForDevice(KtInputDevice::MOUSE), manager->getSet(1));
  EXPECT_EQ(manager->getSetActivatedForDevice(KtInputDevice::KEYBOARD), manager->getSet(1));
  EXPECT_EQ(manager->getSetActivatedForDevice(KtInputDevice::GAMEPAD), manager->getSet(1));

  // One gamepad's entry: the list grows to reach it, and both sets are active.
  manager->activateSet(0, KtInputDevice::GAMEPAD, 2);
  // Giving pad 2 its own set leaves the entry for all gamepads in place.
  EXPECT_EQ(manager->register_->gamepadAllSet, 1);
  // An index of -1 takes the set for all gamepads away, and with ALL the list of single pads is
  // emptied of sets as well. That is why pad 2 is assigned again on the next line.
  manager->activateSet(-1, KtInputDevice::GAMEPAD, KtInputDeviceID::ALL);
  manager->activateSet(0, KtInputDevice::GAMEPAD, 2);
  EXPECT_EQ(manager->register_->gamepadSets, (std::vector<int32_t>{-1, -1, 0}));
  EXPECT_TRUE(manager->getSet(0)->active);
  // Still active because mouse and keyboard name it.
  EXPECT_TRUE(manager->getSet(1)->active);
  EXPECT_EQ(manager->getSetActivatedForDevice(KtInputDevice::GAMEPAD, 2), manager->getSet(0));
  // Pad 7 lies past the end of the three entries and has no set; asking does not grow the list.
  EXPECT_EQ(manager->getSetActivatedForDevice(KtInputDevice::GAMEPAD, 7), nullptr);
  manager->activateSet(0, KtInputDevice::GAMEPAD, KtInputDeviceID::NONE);
  // Pad 2 was the last entry naming set 0, so clearing it turns the set off.
  EXPECT_FALSE(manager->getSet(0)->active);
  // No Steam controller is ever the first active one.
  manager->activateSet(0, KtInputDevice::STEAM_CONTROLLER, KtInputDeviceID::FIRST_ACTIVE);
  EXPECT_FALSE(manager->getSet(0)->active);
  EXPECT_EQ(manager->getSetActivatedForDevice(KtInputDevice::STEAM_CONTROLLER,
                                              KtInputDeviceID::FIRST_ACTIVE),
            nullptr);
}

// An action fires when at least one of its inputs is met, and once per step however many are.
TEST_F(KtActionManagerDeviceTest, ADigitalActionFiresOnceWhenAKeyReachesItsTrigger) {
  go(0)->addInput(make<KtActionInputDigitalKeyboard>(KtKey::SPACE, 2));
  go(0)->addInput(make<KtActionInputDigitalKeyboard>(KtKey::ENTER, 2));
  down(KtKey::SPACE);
  down(KtKey::ENTER);
  EXPECT_EQ(stepFired(), Strings{"go"}) << "two inputs met, one firing";
  EXPECT_EQ(stepFired(), Strings{}) << "held is no longer just pressed";
  up(KtKey::SPACE);
  up(KtKey::ENTER);
  // Lets the engine see both keys released. Without this step the next press would not be a new
  // one, and the silence below would prove nothing.
  step();
  // An inactive set evaluates nothing.
  manager->activateSet(1, KtInputDevice::ALL);
  down(KtKey::SPACE);
  // The key is bound to set 0 only, which no longer serves a device.
  EXPECT_EQ(stepFired(), Strings{});
}

// A set activated by an action's callback is read from the next step on: the press that woke
// it is not read again by it (a dialog's cancel gives the screen below its set back, whose own
// action on the same button, the world map's exit to the title, fired too where that set came
// later in the list). A set the callback leaves inactive is not read on either.
TEST_F(KtActionManagerDeviceTest, ASetActivatedByAnActionWaitsForTheNextStep) {
  // Both sets listen to the same key, and set 1 comes later in the list. A pass that read the
  // flags as it went along would fire "second" on the press that fired "first".
  go(0)->addInput(make<KtActionInputDigitalKeyboard>(KtKey::SPACE, 2));
  go(1)->addInput(make<KtActionInputDigitalKeyboard>(KtKey::SPACE, 2));
  // Replaces the fixture's callback, so that the record tells the two "go" actions apart.
  go(0)->callback = [this](KtActionDigital&) {
    fired.push_back("first");
    manager->activateSet(1, KtInputDevice::ALL);
  };
  go(1)->callback = [this](KtActionDigital&) {
    fired.push_back("second");
    manager->activateSet(0, KtInputDevice::ALL);
  };
  down(KtKey::SPACE);
  EXPECT_EQ(stepFired(), Strings{"first"});
  EXPECT_TRUE(manager->getSet(1)->active);
  // The key must go up and be seen up before it can be just pressed again.
  up(KtKey::SPACE);
  step();
  down(KtKey::SPACE);
  // This time set 1 wakes set 0, which lies earlier in the list, and the press again fires a
  // single action.
  EXPECT_EQ(stepFired(), Strings{"second"}) << "the next press is the woken set's";
  EXPECT_TRUE(manager->getSet(0)->active);
}

TEST_F(KtActionManagerDeviceTest, KeyboardTriggersAndAnUntrackedKey) {
  struct Case {
    int32_t trigger;
    Strings fired;  // per step: down, held, up, released
  };
  // The four steps bring the key to just pressed, pressed, just released and released. Trigger 0
  // is met on the last two only, so unlike the gamepad the keyboard does not accept it on the step
  // of the press.
  for (const Case& c : {Case{2, {"1", "0", "0", "0"}}, Case{1, {"1", "1", "0", "0"}},
                        Case{-1, {"0", "0", "1", "0"}}, Case{0, {"0", "0", "1", "1"}}}) {
    // Not part of a set, so nothing but the explicit check() below evaluates it, once per step.
    auto action = make<KtActionDigital>("k");
    action->addInput(make<KtActionInputDigitalKeyboard>(KtKey::SPACE, c.trigger));
    auto untracked = make<KtActionDigital>("u");
    // Uses trigger 0, which a tracked key at rest would meet, so an unmet check shows that the key
    // has no state at all.
    untracked->addInput(make<KtActionInputDigitalKeyboard>(9999, 0));
    Strings got;
    down(KtKey::SPACE);
    step();
    got.push_back(action->check() ? "1" : "0");
    EXPECT_FALSE(untracked->check()) << "not even released";
    step();
    got.push_back(action->check() ? "1" : "0");
    up(KtKey::SPACE);
    step();
    got.push_back(action->check() ? "1" : "0");
    step();
    got.push_back(action->check() ? "1" : "0");
    EXPECT_EQ(got, c.fired) << "trigger " << c.trigger;
  }
}

TEST_F(KtActionManagerDeviceTest, AGamepadButtonFiresItsActionAndAPastTheEndPadNever) {
  auto [device, pad] = plug();
  // Trigger 2 on pad 0, the one pad plugged in.
  go(0)->addInput(make<KtActionInputDigitalGamepad>(KtGamepadInputID::A, 2, 0));
  auto far = make<KtActionDigital>("far");
  // Asks for pad 2 while a single pad is connected.
  far->addInput(make<KtActionInputDigitalGamepad>(KtGamepadInputID::A, 1, 2));
  device->setControlValue(XInputID::A, 1);
  EXPECT_EQ(stepFired(), Strings{"go"});
  // Checked while A is down on pad 0, so the request for a distant pad does not fall back to one
  // that exists.
  EXPECT_FALSE(far->check());
  EXPECT_EQ(stepFired(), Strings{});
  // A released trigger on a pad is met while the button goes down, as the pads compare
  // exact states.
  device->setControlValue(XInputID::A, 0);
  // Brings the button up before the second half, so that the next press starts from a fresh state.
  step();
  auto released = make<KtActionDigital>("r");
  released->addInput(make<KtActionInputDigitalGamepad>(KtGamepadInputID::A, 0, 0));
  device->setControlValue(XInputID::A, 1);
  step();
  // On this step A is just pressed, which trigger 0 accepts; one step later it is pressed and the
  // trigger fails.
  EXPECT_TRUE(released->check());
  step();
  EXPECT_FALSE(released->check());
}

// Set 1 is chosen instead of the default first set, so a reset to the starting state would show as
// "*.".
TEST_F(KtActionManagerDeviceTest, AStateSwitchLeavesTheActiveSetAsItIs) {
  manager->activateSet(1, KtInputDevice::ALL);
  // Resets the inputs first, then takes the manager through losing and regaining focus; none of
  // the three may touch the register or the flags.
  KtG::inputs->reset();
  manager->onFocusLost();
  manager->onFocus();
  EXPECT_EQ(flags(*manager), ".*");
}

// The game's own action file: a pad's A meets the menu set's "menu_select" through the
// engine's gamepad manager, once, on the step it goes down.
TEST_F(KtActionManagerDeviceTest, AScriptedPadsAMeetsMenuSelectOfTheSampleMenuSet) {
  std::ifstream file(std::string(EV_SOURCE_DIR) + "/assets/xml/actions.json");
  // Stops here if the file cannot be opened; otherwise the empty text would surface as a refused
  // document.
  ASSERT_TRUE(file);
  std::stringstream text;
  text << file.rdbuf();
  auto sample = make<KtActionManager>();
  // One manager of a class in the engine's input list: the sample's takes the fixture's place.
  ASSERT_TRUE(KtG::inputs->replace(manager, sample));
  // The callback below captures this list by reference and appends the name of each digital action
  // that fires.
  Strings menu;
  ASSERT_EQ(
      sample->initFromJSON(
          ActionFile::read(text.str(), "actions.json"),
          KtActionDigital::Callback([&](KtActionDigital& a) { menu.push_back(a.name); }), nullptr),
      2)
      << "the menu set and the world map's";
  const int32_t index = sample->getSetIndex("MenuControls");
  // Being at index 0, the menu set is the one active from the start.
  ASSERT_EQ(index, 0);
  sample->activateSet(index, KtInputDevice::ALL, KtInputDeviceID::ALL);
  auto set = sample->getSet(index);
  // The file gives names only, so the inputs have to be attached here.
  for (const auto& action : *set->digitalActions) {
    if (action->name == "menu_select")
      action->addInput(make<KtActionInputDigitalGamepad>(KtGamepadInputID::A, 2, 0));
    // Bound to B, which is never pressed, so that "menu_select" alone is expected and a mix-up of
    // buttons would be noticed.
    if (action->name == "menu_cancel")
      action->addInput(make<KtActionInputDigitalGamepad>(KtGamepadInputID::B, 2, 0));
  }
  auto [device, pad] = plug();
  // A step with the pad at rest comes first, to show that plugging it in fires nothing.
  step();
  EXPECT_TRUE(menu.empty());
  device->setControlValue(XInputID::A, 1);
  step();
  EXPECT_EQ(menu, Strings{"menu_select"});
  step();
  EXPECT_EQ(menu, Strings{"menu_select"}) << "held is no longer just pressed";
}

// Real SDL events through the application's loop, headless, into a running game whose input
// list holds an action manager.
class KtActionManagerSdlTest : public ::testing::Test {
 protected:
  // The order follows what each part needs: the clock is replaced before the application is
  // created, the game is added to the running application, and the manager joins the input list
  // once two frames have passed.
  void SetUp() override {
    vellum::Lib::reset();
    // Time moves only when pump changes now, so the frame numbers in the expected texts do not
    // depend on the speed of the machine.
    vellum::Lib::setTimerSource([this] { return now; });
    loom::app::Config config;
    loom::app::WindowConfig w;
    w.width = 320;
    w.height = 240;
    config.windows.push_back(w);
    app = make<vellum::display::Application>();
    app->create(config);
    game = make<KtGame>(320, 240, &kite::testing::LoggingState::staticClass(), 1.0, 60, 60, true,
                        false);
    vellum::Lib::get_current()->addChild(game);
    // Uses up frames 1 and 2, which makes the first pump of a test frame 3, the "@3" in the
    // results.
    pump(2);
    manager = make<KtActionManager>();
    // The first set added is active for mouse and keyboard, so no activation is needed.
    manager->addSet(make<KtActionSet>("S"));
    KtG::inputs->add(manager);
  }
  // Takes the game off the stage before letting go of it, then clears the engine globals, and
  // releases the application after that. The timer source goes near the end, as its lambda holds
  // this fixture and must not outlive it.
  void TearDown() override {
    vellum::Lib::get_current()->removeChild(game);
    game = nullptr;
    manager = nullptr;
    kite::testing::GameFixture::resetHub();
    app = nullptr;
    vellum::Lib::setTimerSource(nullptr);
    vellum::Lib::reset();
  }
  // Advances the clock before each update, so one update is one frame and now is always a multiple
  // of 17.
  void pump(int frames) {
    for (int i = 0; i < frames; ++i) {
      now += 17;
      app->update();
    }
  }
  // Creates an action in the one set whose callback records "name@frame" and then checks the
  // action again. That inner check must return without firing, or the callback would call itself
  // without end.
  Ref<KtActionDigital> action(const std::string& name) {
    auto a = make<KtActionDigital>(name, KtActionDigital::Callback([this](KtActionDigital& d) {
                                     fired.push_back(d.name + "@" + std::to_string(frames()));
                                     // Game code checking again in the same frame.
                                     d.check();
                                   }));
    manager->getSet(0)->addDigital(a);
    return a;
  }
  // Undoes the step of pump: after the setup now is 34, which gives 2.
  int64_t frames() const { return now / 17; }

  int64_t now = 0;
  Ref<vellum::display::Application> app;
  Ref<KtGame> game;
  Ref<KtActionManager> manager;
  Strings fired;
};

TEST_F(KtActionManagerSdlTest, AKeyPressFiresItsKeyboardActionOnceInItsFrame) {
  auto jump = action("jump");
  jump->addInput(make<KtActionInputDigitalKeyboard>(KtKey::SPACE, 2));
  // Zeroed so that the fields not set below hold no stray values, the repeat flag among them.
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = SDLK_SPACE;
  e.key.keysym.scancode = SDL_SCANCODE_SPACE;
  // SDL returns 1 when the event was queued, 0 when a filter dropped it and a negative number on
  // error.
  ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  pump(1);
  EXPECT_EQ(fired, Strings{"jump@3"});
  // The result is remembered for the frame, so a further check still answers true but does not run
  // the callback.
  EXPECT_TRUE(jump->check()) << "the frame's result, again";
  EXPECT_EQ(fired.size(), 1u) << "no second call in the frame";
  // The key is still down during these two frames, and a held key does not meet trigger 2.
  pump(2);
  EXPECT_EQ(fired.size(), 1u);
  // The same event is sent again with its type changed, so it names the same key.
  e.type = SDL_KEYUP;
  ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  pump(2);
  EXPECT_EQ(fired.size(), 1u);
}

TEST_F(KtActionManagerSdlTest, AWheelEventReachesTheWheelInput) {
  auto up = action("up");
  // Kept in a variable because its state is read directly further down.
  auto wheelUp = make<KtActionDigitalMouseWheel>(true, 2);
  up->addInput(wheelUp);
  auto down = action("down");
  // Listens for the other direction, so a wheel-up event that reached both inputs would fire it
  // too.
  down->addInput(make<KtActionDigitalMouseWheel>(false, 2));
  SDL_Event e{};
  e.type = SDL_MOUSEWHEEL;
  // In SDL a positive y scrolls away from the user. The normal direction set below means the value
  // is not flipped.
  e.wheel.y = 1;
  e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
  ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  pump(1);
  EXPECT_EQ(fired, Strings{"up@3"});
  EXPECT_EQ(wheelUp->input->current, kite::input::KtInputState::JUST_PRESSED);
  // No event arrives in this frame, so the delta is 0 and the notch ends by itself.
  pump(1);
  EXPECT_EQ(wheelUp->input->current, kite::input::KtInputState::JUST_RELEASED);
  e.wheel.y = -1;
  ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  pump(1);
  // The frames were 3 for the first notch, 4 for the empty one and 5 for the notch down. "up"
  // appears once, as the opposite notch does not press it.
  EXPECT_EQ(fired, (Strings{"up@3", "down@5"}));
}

}  // namespace
}  // namespace kite::input::actions
