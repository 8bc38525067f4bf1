// Action sets: built from a set object of the action file, holding actions by identity,
// evaluated digital first while active, described as JSON and given Steam inputs.
#include "kite/input/actions/KtActionSet.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kite/GameFixture.h"
#include "kite/input/actions/KtActionInputDigitalSteam.h"

namespace kite::input::actions {
namespace {

using nlohmann::ordered_json;
using vellum::core::make;
using vellum::core::Ref;
using Strings = std::vector<std::string>;

// Malformed text makes the parse throw before fromJSON runs, so a null result means that
// well-formed JSON was refused. Without callbacks a test looks only at how the set is built.
Ref<KtActionSet> fromText(const char* text, const KtActionDigital::Callback& digital = nullptr,
                          const KtActionAnalog::Callback& analog = nullptr) {
  return KtActionSet::fromJSON(ordered_json::parse(text), digital, analog);
}

// Flattens a set into one comparable string: the name, a star while it is active, then the digital
// names, a bar and the analog names. Two digital actions "up" and one analog "look" in set A give
// A*(up,up|look); a null set gives none.
std::string shape(const Ref<KtActionSet>& set) {
  if (!set) return "none";
  std::string out = set->name + (set->active ? "*" : "") + "(";
  // The comma goes before every name but the first, so an empty list leaves nothing between the
  // bracket and the bar.
  for (size_t i = 0; i < set->digitalActions->size(); ++i)
    out += (i ? "," : "") + (*set->digitalActions)[i]->name;
  out += "|";
  for (size_t i = 0; i < set->analogActions->size(); ++i)
    out += (i ? "," : "") + (*set->analogActions)[i]->name;
  return out + ")";
}

TEST(KtActionSet, IsBuiltFromASetObjectOrNotAtAll) {
  struct Case {
    const char* json;
    const char* set;
  };
  // A missing list becomes an empty one, but a missing name refuses the whole set. Names that are
  // not strings are kept as their JSON text, so 3 names the set "3" and {"a":1} names an action by
  // that text. Unknown members are ignored, and a new set starts active.
  const Case cases[] = {
      {R"({"name":"A"})", "A*(|)"},
      {R"({"digitalActions":["up"]})", "none"},
      {R"({"name":"A","digitalActions":["up","up"],"analogActions":["look"]})", "A*(up,up|look)"},
      {R"({"name":"A","digitalActions":[],"other":{"x":1}})", "A*(|)"},
      {R"({"name":3,"analogActions":[true,{"a":1}]})", R"(3*(|true,{"a":1}))"},
      // A member that is there but no array spoils the set rather than giving it a missing list.
      {R"({"name":"A","digitalActions":"up"})", "none"},
      {R"({"name":"A","analogActions":null})", "none"},
      {R"("A")", "none"},
      {R"(["A"])", "none"},
      {"null", "none"},
  };
  for (const Case& c : cases) EXPECT_EQ(shape(fromText(c.json)), c.set) << c.json;
  auto twice = fromText(R"({"name":"A","digitalActions":["up","up"]})");
  EXPECT_NE((*twice->digitalActions)[0], (*twice->digitalActions)[1]) << "two distinct actions";
  // A handle of -1 stands for no Steam handle, and every loaded action begins with it.
  EXPECT_EQ((*twice->digitalActions)[0]->steamHandle, -1);
  EXPECT_TRUE((*twice->digitalActions)[0]->inputs->empty());
}

TEST(KtActionSet, HoldsEachActionObjectOnceWhateverItsName) {
  auto set = make<KtActionSet>("S");
  auto go = make<KtActionDigital>("go");
  EXPECT_TRUE(set->addDigital(go));
  EXPECT_FALSE(set->addDigital(go));
  // Same name but another object, so it is accepted: duplicates are found by identity, not by
  // name.
  EXPECT_TRUE(set->addDigital(make<KtActionDigital>("go")));
  EXPECT_EQ(set->digitalActions->size(), 2u);
  auto look = make<KtActionAnalog>("look");
  EXPECT_TRUE(set->addAnalog(look));
  EXPECT_FALSE(set->addAnalog(look));
  EXPECT_FALSE(set->addDigital(nullptr));
  // Destroying the set destroys the actions it holds and drops both lists. The local references
  // keep the objects themselves readable for the checks below.
  set->destroy();
  EXPECT_FALSE(set->digitalActions);
  EXPECT_FALSE(set->analogActions);
  EXPECT_FALSE(go->inputs) << "destroyed with its set";
  EXPECT_FALSE(look->inputs);
}

TEST(KtActionSet, RemovingDestroysUnlessToldNotAndAnActionNotHeldIsLeftAlone) {
  auto set = make<KtActionSet>("S");
  auto a = make<KtActionDigital>("a"), b = make<KtActionDigital>("b");
  auto look = make<KtActionAnalog>("look");
  set->addDigital(a);
  set->addDigital(b);
  set->addAnalog(look);
  // The second argument decides whether the removed action is also destroyed; with false it only
  // leaves the list.
  EXPECT_TRUE(set->removeDigital(a, false));
  EXPECT_TRUE(a->inputs) << "kept alive and whole";
  auto other = make<KtActionSet>("T");
  EXPECT_TRUE(other->addDigital(a)) << "free to join another set";
  EXPECT_TRUE(set->removeDigital(b));
  EXPECT_FALSE(b->inputs) << "destroyed by default";
  EXPECT_TRUE(set->digitalActions->empty());
  auto stranger = make<KtActionAnalog>("x");
  EXPECT_FALSE(set->removeAnalog(stranger));
  EXPECT_TRUE(stranger->inputs) << "nothing destroyed";
  // Removal destroys by default, so the inputs still present on the next line show that an action
  // not held is turned away before anything is destroyed.
  EXPECT_FALSE(set->removeDigital(a)) << "a now belongs to the other set";
  EXPECT_TRUE(a->inputs);
  EXPECT_TRUE(set->removeAnalog(look));
  EXPECT_TRUE(set->analogActions->empty());
}

class KtActionSetUpdateTest : public kite::testing::GameFixture {
 protected:
  // The base fixture must be set up before the game starts. The 17 ms frame then moves the frame
  // stamp off 0, because a check at stamp 0 reads no input and no callback would come.
  void SetUp() override {
    GameFixture::SetUp();
    start();
    frame(17);
  }
};

// An input always met, so every evaluated action calls back.
class Always : public KtActionInputDigital {
 public:
  bool check(KtAction*) override { return true; }
};
class AlwaysAnalog : public KtActionInputAnalog {
 public:
  // Values other than 0 are what make an analog input with this trigger count as met.
  void update() override { updateVals(1, 1); }
  // Takes no arguments, so that make can build the input without any; the base init gets an
  // unknown device, ID 0 and trigger 1.
  void init() { KtActionInputAnalog::init(KtInputDevice::UNKNOWN, 0, 1); }
};

TEST_F(KtActionSetUpdateTest, AnActiveSetEvaluatesDigitalActionsFirstAndAnInactiveOneNothing) {
  Strings fired;
  // The text lists analogActions before digitalActions, so the expected order a, b, look can only
  // come from update, not from the order of the members.
  auto set =
      fromText(R"({"name":"S","analogActions":["look"],"digitalActions":["a","b"]})",
               KtActionDigital::Callback([&](KtActionDigital& d) { fired.push_back(d.name); }),
               KtActionAnalog::Callback([&](KtActionAnalog& a) { fired.push_back(a.name); }));
  // Loaded actions start without inputs and would stay silent, so each gets one that is always
  // met.
  for (const auto& d : *set->digitalActions) d->addInput(make<Always>());
  (*set->analogActions)[0]->addInput(make<AlwaysAnalog>());
  set->update();
  EXPECT_EQ(fired, (Strings{"a", "b", "look"}));
  fired.clear();
  // Without a new frame the actions would not be evaluated again anyway, and the silence below
  // would prove nothing about the active flag.
  frame(17);
  set->active = false;
  set->update();
  EXPECT_TRUE(fired.empty());
  // Loaded actions without inputs never trigger.
  auto loaded =
      fromText(R"({"name":"L","digitalActions":["x"]})",
               KtActionDigital::Callback([&](KtActionDigital& d) { fired.push_back(d.name); }));
  frame(17);
  loaded->update();
  EXPECT_TRUE(fired.empty());
}

TEST(KtActionSet, DescribesItselfInTheFixedMemberOrder) {
  auto empty = make<KtActionSet>("E");
  EXPECT_EQ(empty->toJSON(),
            "{\n\t\"name\": \"E\",\n\t\"digitalActions\": [],\n\t\"analogActions\": [],\n"
            "\t\"active\": true\n}");
  auto set = fromText(R"({"name":"S","digitalActions":["go"],"analogActions":["look"]})");
  (*set->analogActions)[0]->steamHandle = 7;
  set->active = false;
  // Type 0 marks a digital action and 1 an analog one. Inputs and callbacks do not appear in the
  // text, while the handle and the active flag do.
  EXPECT_EQ(
      set->toJSON(),
      "{\n"
      "\t\"name\": \"S\",\n"
      "\t\"digitalActions\": [\n"
      "\t\t{\n\t\t\t\"type\": 0,\n\t\t\t\"name\": \"go\",\n\t\t\t\"steamHandle\": -1\n\t\t}\n"
      "\t],\n"
      "\t\"analogActions\": [\n"
      "\t\t{\n\t\t\t\"type\": 1,\n\t\t\t\"name\": \"look\",\n\t\t\t\"steamHandle\": 7\n\t\t}\n"
      "\t],\n"
      "\t\"active\": false\n"
      "}");
  // The entries read back are objects rather than strings, so each action is named by its whole
  // JSON text; the check therefore asks only that an action is there, not that it is called "go".
  EXPECT_FALSE(KtActionSet::fromJSON(ordered_json::parse(set->toJSON()), nullptr, nullptr)
                   ->digitalActions->empty())
      << "read back, objects are names of their own text";
}

TEST(KtActionSet, SteamInputsAreAttachedOnlyToActionsWithAHandle) {
  auto loaded = fromText(R"({"name":"S","digitalActions":["a"],"analogActions":["b"]})");
  loaded->attachSteamController(0);
  EXPECT_TRUE((*loaded->digitalActions)[0]->inputs->empty()) << "loaded actions have no handle";
  EXPECT_TRUE((*loaded->analogActions)[0]->inputs->empty());

  auto go = (*loaded->digitalActions)[0];
  auto look = (*loaded->analogActions)[0];
  // Two different handles, so that the inputID checks below can tell whether each input took the
  // handle of its own action.
  go->steamHandle = 3;
  look->steamHandle = 4;
  loaded->attachSteamController(5);
  // Attaching the same controller again must add nothing, or one press would be read through two
  // inputs.
  loaded->attachSteamController(5);
  ASSERT_EQ(go->inputs->size(), 1u) << "one input a controller";
  // This reference outlives the detaching below, which allows the destroyed flag to be checked
  // afterwards.
  auto digital = (*go->inputs)[0];
  EXPECT_EQ(digital->device, KtInputDevice::STEAM_CONTROLLER);
  EXPECT_EQ(digital->inputID, 3);
  EXPECT_EQ(digital->deviceID, 5);
  EXPECT_EQ(digital->trigger, 2);
  ASSERT_EQ(look->inputs->size(), 1u);
  // The list holds inputs by a base type, so the analog fields need a cast; the assertion stops
  // the test if the input is of another kind.
  auto analog = vellum::core::cast<KtActionInputAnalog>((*look->inputs)[0]);
  ASSERT_TRUE(analog);
  EXPECT_EQ(analog->inputID, 4);
  EXPECT_EQ(analog->trigger, 1);
  EXPECT_EQ(analog->axis, KtInputAxis::EITHER_AXIS);
  // Inputs are told apart by controller as well, so controller 6 gets its own beside that of
  // controller 5.
  loaded->attachSteamController(6);
  EXPECT_EQ(go->inputs->size(), 2u);
  // Passing false detaches: only the input with deviceID 5 goes, and the one for controller 6
  // stays on both actions.
  loaded->attachSteamController(5, false);
  ASSERT_EQ(go->inputs->size(), 1u);
  EXPECT_EQ((*go->inputs)[0]->deviceID, 6);
  EXPECT_FALSE(digital->destroyed) << "taken off, not destroyed";
  EXPECT_EQ(look->inputs->size(), 1u);
}

}  // namespace
}  // namespace kite::input::actions
