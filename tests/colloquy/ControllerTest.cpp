/*
 * Drives the dialogue runner against a host that logs its callbacks as strings, so a test can
 * compare what was shown or set, and in which order. A test loads a tree by name and calls run
 * repeatedly: set and branch nodes are worked through within one call, while a text or custom node
 * goes to the host and pauses the run. Results are read from the returned state, the log and the
 * runner's current node. The fixture shares one host among the runners it starts, and the host's
 * back pointer must be set before a text node is shown.
 */
#include "colloquy/Controller.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "vellum/core/Error.h"

namespace colloquy {
namespace {

using Json = nlohmann::ordered_json;
using vellum::core::Dynamic;
using vellum::core::make;
using vellum::core::Ref;

// Writes down what the runner shows and reports, and where the runner stood meanwhile.
class RecordingHost : public IColloquyHost {
 public:
  // Reading currentNode during the callback shows that the runner still stands on the node being
  // displayed. This dereferences runner, so it must point to a live controller by then.
  void showTextNode(const Ref<TreeNodeText>& node) override {
    events.push_back("text " + node->name + " at " + std::to_string(runner->currentNode));
  }
  void showCustomNode(const Ref<ColloquyTreeNode>& node) override {
    events.push_back("custom " + std::to_string(node->ID));
  }
  // The "(int)" mark tells the number 7 from the text "7", which toString alone would print alike.
  // For a refused write the logged value is the one the variable still holds.
  void onSetVariable(VariableState state, const std::string& name, const Dynamic& value) override {
    events.push_back(std::string(state == VariableState::SUCCESS ? "set " : "locked ") + name +
                     " " + value.toString() + (value.kind() == Dynamic::Kind::Int ? " (int)" : ""));
  }
  // Not owned. It can't be passed to the constructor, since the controller itself needs the host
  // to be built first.
  Controller* runner = nullptr;
  std::vector<std::string> events;
};

// Variables gold (INT, settable), locked (INT, not settable), flag (BOOL) and trees over them.
const char* const PROJECT = R"({
  "project": {
    "variables": [
      {"id": 1, "displayName": "gold", "validation": "int", "set": true},
      {"id": 2, "displayName": "locked", "validation": "int"},
      {"id": 3, "displayName": "flag", "validation": "bool", "set": true}],
    "customVariables": [],
    "treeCategories": [{"id": 0, "displayName": "mods"}, {"id": 1, "displayName": "extras"}]
  },
  "trees": [
    {"id": 1, "displayName": "hello", "nodes": [
      {"type": "text", "id": 10, "name": "hi", "link": 11},
      {"type": "text", "id": 11, "name": "bye"}]},
    {"id": 2, "displayName": "chain", "nodes": [
      {"type": "branch", "id": 20, "variable": 3, "value": "false", "condition": "==",
       "trueLink": 21, "falseLink": 22},
      {"type": "set", "id": 21, "variable": 1, "value": "7", "link": 23},
      {"type": "text", "id": 22, "name": "unreached"},
      {"type": "text", "id": 23, "name": "after"}]},
    {"id": 3, "displayName": "end", "nodes": [
      {"type": "branch", "id": 30, "variable": 3, "value": "true", "condition": "==",
       "trueLink": 31}]},
    {"id": 4, "displayName": "twin", "nodes": [{"type": "text", "id": 40, "name": "first"}]},
    {"id": 5, "displayName": "twin", "nodes": [{"type": "text", "id": 50, "name": "second"}]},
    {"id": 6, "categoryId": 1, "displayName": "menu",
     "nodes": [{"type": "text", "id": 60, "name": "extras"}]},
    {"id": 7, "categoryId": -1, "displayName": "menu",
     "nodes": [{"type": "text", "id": 70, "name": "uncategorised"}]},
    {"id": 8, "categoryId": 0, "displayName": "menu",
     "nodes": [{"type": "text", "id": 80, "name": "mods"}]},
    {"id": 9, "displayName": "sets", "nodes": [
      {"type": "set", "id": 90, "variable": 2, "value": "5", "link": 91},
      {"type": "set", "id": 91, "variable": 99, "value": "5", "link": 92},
      {"type": "set", "id": 92, "variable": 1, "operation": "+", "value": "3", "link": 93},
      {"type": "set", "id": 93, "variable": 1, "operation": "-", "value": "0x10", "link": 94},
      {"type": "text", "id": 94, "name": "done", "link": 404}]},
    {"id": 10, "displayName": "broken", "nodes": [
      {"type": "branch", "id": 100, "variable": 42, "trueLink": 101, "falseLink": 101}]},
    {"id": 11, "displayName": "empty", "nodes": []},
    {"id": 12, "displayName": "bare"},
    {"id": 13, "displayName": "loop", "nodes": [
      {"type": "set", "id": 130, "variable": 1, "value": "1", "link": 131},
      {"type": "branch", "id": 131, "variable": 1, "value": "1", "condition": "==",
       "trueLink": 130}]},
    {"id": 14, "displayName": "repeats", "nodes": [
      {"type": "text", "id": 140, "name": "one", "link": 140},
      {"type": "text", "id": 140, "name": "two"}]}
  ]})";

// GoogleTest makes a new fixture for each test, so variable changes and logged events don't leak
// from one test to the next.
class ControllerTest : public ::testing::Test {
 protected:
  void SetUp() override { runner = start(PROJECT); }
  // Builds a controller on the shared host and points the host at it. The host keeps a plain
  // pointer, so the caller has to hold the returned Ref while running. If construction throws,
  // host.runner keeps its former value.
  Ref<Controller> start(const std::string& text,
                        Ref<vellum::core::DynamicMap> variables = Dynamic::map()) {
    auto made = make<Controller>(&host, Colloquy::readDocument(text, "test.mpf"), variables,
                                 std::string("test.mpf"));
    host.runner = made.get();
    return made;
  }
  // Declared before runner, so it is destroyed after it and the controller's host pointer stays
  // valid until the controller is released.
  RecordingHost host;
  Ref<Controller> runner;
};

// The node id -1 means that there is nowhere to go, which run reports as a normal end and not as
// an error.
TEST_F(ControllerTest, BeforeAnyTreeARunEndsAndShowsNothing) {
  EXPECT_EQ(runner->currentNode, -1);
  EXPECT_FALSE(runner->currentTree);
  EXPECT_EQ(runner->run(), TreeState::TERMINATED);
  EXPECT_TRUE(host.events.empty());
  EXPECT_THROW(runner->loadTree("nothing"), vellum::core::Error)
      << "no tree of that name and none to restart";
  EXPECT_EQ(runner->run(), TreeState::TERMINATED);
}

// Node 10 links to 11, so the first pause leaves the runner on 11. Node 11 has no link, so the
// second pause leaves it on -1, and further runs just report the end.
TEST_F(ControllerTest, ARunStopsAtEachTextNodeWhileTheHostShowsIt) {
  runner->loadTree("hello");
  EXPECT_EQ(runner->currentNode, 10);
  EXPECT_EQ(runner->run(), TreeState::PAUSED);
  EXPECT_EQ(runner->currentNode, 11);
  EXPECT_EQ(runner->run(), TreeState::PAUSED);
  EXPECT_EQ(runner->currentNode, -1);
  EXPECT_EQ(runner->run(), TreeState::TERMINATED);
  EXPECT_EQ(runner->run(), TreeState::TERMINATED);
  EXPECT_EQ(host.events, (std::vector<std::string>{"text hi at 10", "text bye at 11"}))
      << "the runner moves on after the host has shown the node";
}

TEST_F(ControllerTest, BranchSetAndTextRunInOneCallWithTheSetReportedFirst) {
  // The flag starts as false, so the branch's test against "false" holds and leads to 21. That
  // node sets gold and links to text node 23, all within one run.
  runner->loadTree("chain");
  EXPECT_EQ(runner->run(), TreeState::PAUSED);
  EXPECT_EQ(host.events, (std::vector<std::string>{"set gold 7 (int)", "text after at 23"}));
  EXPECT_EQ(runner->getVariable("gold").kind(), Dynamic::Kind::Int) << "the text 7 stored as 7";

  host.events.clear();
  // Now the same test fails and the false link 22 is taken.
  runner->setVariable("flag", true);
  runner->loadTree("chain");
  EXPECT_EQ(runner->run(), TreeState::PAUSED);
  EXPECT_EQ(host.events, (std::vector<std::string>{"text unreached at 22"}));

  host.events.clear();
  // With flag still true, the branch picks link 31. An id that isn't in the tree is an error,
  // whereas the absent false link reads as -1 and ends the run.
  runner->loadTree("end");
  EXPECT_EQ(runner->run(), TreeState::ERROR) << "the true link 31 is not in the tree";
  runner->setVariable("flag", false);
  runner->loadTree("end");
  EXPECT_EQ(runner->run(), TreeState::TERMINATED) << "the false link -1 ends the same run";
  EXPECT_TRUE(host.events.empty());
}

// Starting gold at 5 makes the assignment visible: adding 3 would give 8, but the event reports 3.
// The next node then stores "0x10" as 16 and doesn't subtract it. Node 91 names variable 99, which
// doesn't exist, so it logs no event and the run goes on.
TEST_F(ControllerTest, SetNodesWriteOnlySettableVariablesAndEveryOperationAssigns) {
  runner->setVariable("gold", 5);
  runner->loadTree("sets");
  EXPECT_EQ(runner->run(), TreeState::PAUSED);
  EXPECT_EQ(host.events, (std::vector<std::string>{"locked locked 0 (int)", "set gold 3 (int)",
                                                   "set gold 16 (int)", "text done at 94"}))
      << "a missing variable is skipped, \"+\" and \"-\" assign";
  EXPECT_EQ(runner->getVariable("locked"), Dynamic(0));
  // The bad link surfaces one call late: the text node is shown and pauses first, and the next run
  // looks for 404. The runner stays there, so a repeated call fails again.
  EXPECT_EQ(runner->run(), TreeState::ERROR) << "the text node's link 404 is no node";
  EXPECT_EQ(runner->currentNode, 404);
  EXPECT_EQ(runner->run(), TreeState::ERROR);
}

// Without a category the first tree of that name in the list wins, so "twin" gives tree 4 and
// "menu" gives tree 6. A category that the project doesn't list, such as "games", selects the tree
// whose categoryId is -1. Names are case-sensitive, so "Menu" matches no tree.
TEST_F(ControllerTest, LoadTreeChoosesByNameAndCategoryInListOrder) {
  struct Case {
    const char* name;
    const char* category;
    const char* shown;
  };
  const Case cases[] = {{"twin", "", "first"},          {"menu", "", "extras"},
                        {"menu", "extras", "extras"},   {"menu", "mods", "mods"},
                        {"menu", "games", "uncategorised"}, {"Menu", "", "extras"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " / " + c.category);
    host.events.clear();
    // Gives each case a known current tree, which the "Menu" row needs as the one to restart.
    runner->loadTree("menu", "extras");
    runner->loadTree(c.name, c.category);
    EXPECT_EQ(runner->run(), TreeState::PAUSED);
    // An assertion and not an expectation, because indexing an empty list on the next line would
    // be undefined behaviour.
    ASSERT_EQ(host.events.size(), 1u);
    // Cuts off " at" and the node id, leaving the word text and the node name to compare.
    EXPECT_EQ(host.events[0].substr(0, host.events[0].find(" at")), std::string("text ") + c.shown)
        << "a name no tree has restarts the current tree";
  }
  // Variables handed to loadTree are written to the runner as part of loading.
  auto variables = Dynamic::map();
  variables->set("gold", 12);
  runner->loadTree("hello", "", variables);
  EXPECT_EQ(runner->getVariable("gold"), Dynamic(12));
}

// An empty node list and a missing one are treated alike. The current tree changes before the
// exception is thrown, so the runner is left with the new tree and node 10 of the old one. That id
// isn't in the new tree, hence the error from run.
TEST_F(ControllerTest, ATreeWithoutNodesIsRefusedButBecomesCurrent) {
  runner->loadTree("hello");
  for (const char* name : {"empty", "bare"}) {
    SCOPED_TRACE(name);
    EXPECT_THROW(runner->loadTree(name), vellum::core::Error);
    EXPECT_EQ(runner->currentTree->displayName, name);
    EXPECT_EQ(runner->currentNode, 10) << "the old node is kept";
    EXPECT_EQ(runner->run(), TreeState::ERROR);
  }
}

// Stricter than a set node, which skips a missing variable: a branch can't choose a link without a
// value, so run throws and stays on the node.
TEST_F(ControllerTest, ABranchOnAMissingVariableIsAnError) {
  runner->loadTree("broken");
  EXPECT_THROW(runner->run(), vellum::core::Error);
  EXPECT_EQ(runner->currentNode, 100);
}

// Each round passes one set node and one branch, and neither pauses, so the loop would never
// return without a limit. With as many sets as branches, the host hears of half the bound.
TEST_F(ControllerTest, ACycleOfBranchAndSetNodesEndsInErrorAfterTheBound) {
  runner->loadTree("loop");
  EXPECT_EQ(runner->run(), TreeState::ERROR);
  EXPECT_EQ(host.events.size(), static_cast<size_t>(Controller::MAX_QUIET_NODES / 2))
      << "half of the nodes run were set nodes";

  // A chain exactly as long as the bound still reaches its text node.
  Json doc = Json::parse(R"({"project": {"variables": [{"id": 1, "displayName": "n",
      "validation": "int", "set": true}]}, "trees": [{"displayName": "long", "nodes": []}]})");
  // A reference into doc, so later edits to nodes change the document that the second controller
  // is built from.
  auto& nodes = doc["trees"][0]["nodes"];
  // Ids run from 0 to the bound minus one and each node links to the next, giving exactly
  // MAX_QUIET_NODES set nodes. The value equals the id, so the final n shows that the last of them
  // ran.
  for (int32_t i = 0; i < Controller::MAX_QUIET_NODES; ++i)
    nodes.push_back({{"type", "set"}, {"id", i}, {"variable", 1}, {"value", i}, {"link", i + 1}});
  nodes.push_back({{"type", "text"}, {"id", Controller::MAX_QUIET_NODES}, {"name", "end"}});
  RecordingHost quiet;
  auto longRunner = make<Controller>(&quiet, doc, Dynamic::map());
  quiet.runner = longRunner.get();
  longRunner->loadTree("long");
  EXPECT_EQ(longRunner->run(), TreeState::PAUSED);
  EXPECT_EQ(quiet.events.back(), "text end at " + std::to_string(Controller::MAX_QUIET_NODES));
  EXPECT_EQ(longRunner->getVariable("n"), Dynamic(Controller::MAX_QUIET_NODES - 1));

  // Replaces the closing text node with one more set node and moves the text one id further, so
  // the bound is passed before a text node is reached.
  nodes.back() = {{"type", "set"}, {"id", Controller::MAX_QUIET_NODES}, {"variable", 1},
                  {"link", Controller::MAX_QUIET_NODES + 1}};
  nodes.push_back({{"type", "text"}, {"id", Controller::MAX_QUIET_NODES + 1}});
  // quiet.runner still points to longRunner. That does no harm here, because the run fails before
  // a text node is shown and set events don't read the pointer.
  auto overRunner = make<Controller>(&quiet, doc, Dynamic::map());
  overRunner->loadTree("long");
  EXPECT_EQ(overRunner->run(), TreeState::ERROR) << "one node more than the bound";
}

// Lookup by id returns the first match, so the second node 140 can't be reached. The first one
// links to its own id and is therefore shown again on the next run. The flag "$T14N140" is built
// from tree id 14 and node id 140.
TEST_F(ControllerTest, NodesAreFoundByTheirFirstIdAndOtherKindsGoToTheHost) {
  runner->loadTree("repeats");
  EXPECT_EQ(runner->run(), TreeState::PAUSED);
  EXPECT_EQ(runner->run(), TreeState::PAUSED);
  EXPECT_EQ(host.events, (std::vector<std::string>{"text one at 140", "text one at 140"}));
  EXPECT_EQ(runner->getNode(140, runner->currentTree)->locFlag, "$T14N140");
  EXPECT_FALSE(runner->getNode(141, runner->currentTree));
  EXPECT_FALSE(runner->getNode(140, nullptr));

  // A node of a kind the reader never makes still reaches the host.
  auto custom = make<ColloquyTreeNode>();
  custom->ID = 1;
  custom->type = TreeNodeType::CUSTOM;
  auto tree = make<ColloquyTree>();
  // The node list is optional and starts out unset, so it has to be created before a node can be
  // added.
  tree->nodes.emplace();
  tree->nodes->push_back(custom);
  // Assigning the tree and node directly bypasses loadTree, so this tree needs neither a name nor
  // a place in the project.
  runner->currentTree = tree;
  runner->currentNode = 1;
  host.events.clear();
  EXPECT_EQ(runner->run(), TreeState::PAUSED);
  EXPECT_EQ(host.events, (std::vector<std::string>{"custom 1"}));
  EXPECT_EQ(runner->currentNode, -1);
}

// Setting an unknown name creates a variable, while reading one gives null. A write from the game
// ignores the settable flag but still converts by type, so the text "9" is stored as the number 9
// in locked.
TEST_F(ControllerTest, VariablesByNameAddCustomOnesAndOutliveTrees) {
  EXPECT_TRUE(runner->getVariable("missing").isNull());
  runner->setVariable("missing", std::string("now"));
  EXPECT_EQ(runner->getVariable("missing"), Dynamic("now"));
  runner->setVariable("locked", std::string("9"));
  EXPECT_EQ(runner->getVariable("locked"), Dynamic(9)) << "the game writes locked variables";
  runner->loadTree("hello");
  EXPECT_EQ(runner->getVariable("missing"), Dynamic("now"));

  // This local hides the fixture's start method, hence this->start below.
  auto start = Dynamic::map();
  start->set("gold", 4);
  start->set("error", std::string());
  auto seeded = this->start(PROJECT, start);
  EXPECT_EQ(seeded->getVariable("gold"), Dynamic(4));
  EXPECT_EQ(seeded->getVariable("error"), Dynamic(""));
  start->set("gold", 5);
  EXPECT_EQ(seeded->getVariable("gold"), Dynamic(4)) << "the runner keeps values, not the map";
  EXPECT_THROW(seeded->setVariables(nullptr), vellum::core::Error) << "a missing map";
  EXPECT_THROW(this->start(PROJECT, nullptr), vellum::core::Error);
}

// Without a project there are no variables to look up, so access by name throws. An empty map
// passes because it holds no name to write.
TEST_F(ControllerTest, ADocumentWithoutAProjectRunsNothingAndRefusesVariables) {
  auto empty = start(R"({"trees": []})");
  EXPECT_FALSE(empty->colloquy);
  EXPECT_EQ(empty->run(), TreeState::TERMINATED);
  EXPECT_THROW(empty->loadTree("hello"), vellum::core::Error);
  EXPECT_THROW(empty->getVariable("gold"), vellum::core::Error);
  EXPECT_THROW(empty->setVariable("gold", 1), vellum::core::Error);
  EXPECT_NO_THROW(empty->setVariables(Dynamic::map()));
  auto one = Dynamic::map();
  one->set("gold", 1);
  try {
    // The exception comes out of the controller's constructor, which applies the starting
    // variables. Its message must contain the file name given there.
    start(R"({"trees": []})", one);
    ADD_FAILURE() << "a variable for no project";
  } catch (const vellum::core::Error& e) {
    EXPECT_NE(e.message().find("test.mpf"), std::string::npos) << e.message();
  }
}

// The sample projects the fuzz corpus starts from run as a dialogue screen would run them.
TEST_F(ControllerTest, TheSampleModsProjectRunsItsMenuByTheGamesVariables) {
  std::ifstream in(std::string(EV_SOURCE_DIR) + "/fuzz/corpus/colloquy_project/mods.mpf");
  std::stringstream text;
  text << in.rdbuf();
  // A file that can't be opened leaves the stream empty, so a wrong path stops the test here and
  // not in the parser.
  ASSERT_FALSE(text.str().empty());
  // The steam variable decides which event the project sets between its two text nodes. Each round
  // builds a new runner, so nothing carries over from the other setting.
  for (bool steam : {false, true}) {
    SCOPED_TRACE(steam);
    host.events.clear();
    auto start = Dynamic::map();
    start->set("steam", steam);
    start->set("error", std::string());
    auto mods = this->start(text.str(), start);
    EXPECT_EQ(mods->colloquy->translations->front()->data.at("$T1N1"), "Mods change the game.");
    mods->loadTree("start", "menu");
    EXPECT_EQ(mods->run(), TreeState::PAUSED);
    EXPECT_EQ(mods->run(), TreeState::PAUSED);
    EXPECT_EQ(mods->run(), TreeState::TERMINATED);
    const std::string event = steam ? "workshop" : "select_zip";
    EXPECT_EQ(host.events, (std::vector<std::string>{"text welcome at 1", "set event " + event,
                                                     "text installed at 7"}));
    mods->loadTree("start", "errors");
    EXPECT_EQ(mods->run(), TreeState::PAUSED);
    EXPECT_EQ(mods->run(), TreeState::TERMINATED) << "the custom node was dropped";
  }
}

}  // namespace
}  // namespace colloquy
