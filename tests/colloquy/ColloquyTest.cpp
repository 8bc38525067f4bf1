/*
 * Reads dialogue projects from JSON text, looks up and writes their variables, and checks that
 * their trees can be followed to an end. The JSON literals pass through read(), which parses with
 * readDocument and builds with fromJSON; only the last test opens real project files. The expected
 * values fix the fallback rules, where a member that is absent, null or of the wrong kind can each
 * read differently. One test replaces the process-wide trace handler and clears it again before
 * its checks.
 */
#include "colloquy/Colloquy.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "colloquy/TreeNodeBranch.h"
#include "colloquy/TreeNodeSet.h"
#include "colloquy/TreeNodeText.h"
#include "vellum/core/Error.h"
#include "vellum/core/Trace.h"

namespace colloquy {
namespace {

using Json = nlohmann::ordered_json;
using vellum::core::Dynamic;
using vellum::core::Ref;

// No test opens this path: it is the label handed to the reader, and the error and trace checks
// look for it in the messages.
const char* const SOURCE = "assets/colloquy/mods/mods.mpf";

// Gives none when the document has no "project" member, so callers assert the result before using
// it. An Error from either step passes through, which errorOf relies on.
Ref<Colloquy> read(const std::string& text) {
  return Colloquy::fromJSON(Colloquy::readDocument(text, SOURCE), SOURCE);
}

// The message of the Error the body raises; empty when it raises none.
template <typename F>
std::string errorOf(F&& body) {
  // Only the engine's Error is turned into text; any other exception leaves this function and
  // fails the test that called it.
  try {
    body();
  } catch (const vellum::core::Error& e) {
    return e.message();
  }
  return {};
}

TEST(ColloquyTest, AnEmptyProjectHoldsNoCollectionsAtAll) {
  auto p = read(R"({"project": {}})");
  ASSERT_TRUE(p);
  EXPECT_EQ(p->name, "");
  EXPECT_FALSE(p->variables);
  EXPECT_FALSE(p->customVariables);
  EXPECT_FALSE(p->voices);
  EXPECT_FALSE(p->treeCategories);
  EXPECT_FALSE(p->languages);
  EXPECT_FALSE(p->trees);
  EXPECT_FALSE(p->translations);

  // Member names are matched by letter case, so "Project" does not count, and trees alone do not
  // make a project either.
  for (const char* text : {R"({"trees": []})", "[]", "5", "null", R"({"Project": {}})"}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(read(text)) << "no \"project\", no project";
  }

  // An object or a text where a list belongs leaves the collection none, just as if the member
  // were absent; nothing is raised.
  auto wrong = read(R"({"project": {"name": null, "variables": {}, "trees": [{}]},
                        "trees": {"id": 1}, "translations": "en"})");
  ASSERT_TRUE(wrong);
  EXPECT_EQ(wrong->name, "null") << "a null text member";
  EXPECT_FALSE(wrong->variables) << "not an array";
  EXPECT_FALSE(wrong->trees) << "trees inside the project are not read, and these are no array";
  EXPECT_FALSE(wrong->translations);

  // The presence of "project" decides, not its kind. The tree made from 7 has no id member at all
  // and so keeps -1, unlike an id that is present but unreadable, which gives 0.
  auto scalar = read(R"({"project": 5, "trees": [7]})");
  ASSERT_TRUE(scalar) << "a project that is no object reads its defaults";
  EXPECT_FALSE(scalar->variables);
  ASSERT_TRUE(scalar->trees);
  ASSERT_EQ(scalar->trees->size(), 1u) << "every element becomes a tree";
  EXPECT_EQ((*scalar->trees)[0]->ID, -1);
  EXPECT_FALSE((*scalar->trees)[0]->nodes);
}

TEST(ColloquyTest, TreesAndNodesReadTheirMembersByKind) {
  // Type names are matched in any letter case ("TEXT", "Branch"). Eight nodes are listed and two
  // dropped, so the indexes below count the six that remain, not the places in this text.
  auto p = read(R"({"project": {}, "trees": [
      {"id": 2, "categoryID": 5, "displayName": "intro", "nodes": [
        {"type": "TEXT", "id": 4},
        {"type": "custom", "id": 5},
        {"id": 6},
        {"type": "set", "id": "abc", "link": "9", "operation": "+", "value": 7},
        {"type": "Branch", "id": 8, "value": 5, "condition": ">=", "trueLink": 1,
         "falseLink": "0x2"},
        {"type": "branch", "id": 9, "value": null, "condition": "=>"},
        {"type": "branch", "id": 10},
        {"type": "text", "id": 11, "name": null, "voice": 2.50, "link": 3.9}]},
      {"id": "x", "categoryId": "abc", "displayName": 1.5, "nodes": {}}]})");
  ASSERT_TRUE(p && p->trees);
  ASSERT_EQ(p->trees->size(), 2u);
  const auto& tree = (*p->trees)[0];
  EXPECT_EQ(tree->ID, 2);
  EXPECT_EQ(tree->categoryID, -1) << "\"categoryID\" is not the member \"categoryId\"";
  EXPECT_EQ(tree->displayName, "intro");
  ASSERT_TRUE(tree->nodes);
  ASSERT_EQ(tree->nodes->size(), 6u) << "custom and untyped nodes are dropped";

  auto text = std::dynamic_pointer_cast<TreeNodeText>((*tree->nodes)[0]);
  ASSERT_TRUE(text);
  EXPECT_EQ(text->type, TreeNodeType::TEXT);
  EXPECT_EQ(text->ID, 4);
  EXPECT_EQ(text->link, -1);
  EXPECT_EQ(text->name, "");
  // The key is put together from the tree's id and the node's: tree 2, node 4. The set node below
  // shows that it takes the id as read, so "abc" becomes 0 and the key $T2N0.
  EXPECT_EQ(text->locFlag, "$T2N4");

  auto set = std::dynamic_pointer_cast<TreeNodeSet>((*tree->nodes)[1]);
  ASSERT_TRUE(set);
  EXPECT_EQ(set->ID, 0) << "a present id that holds no number reads 0, not -1";
  // Numbers held as text are read as numbers: "9" gives 9 here, and the branch's "0x2" is taken as
  // hexadecimal and gives 2.
  EXPECT_EQ(set->link, 9);
  EXPECT_EQ(set->variable, 0) << "a set node without \"variable\"";
  EXPECT_EQ(set->operation, Operator::INCREMENT);
  EXPECT_EQ(set->value, "7");
  EXPECT_EQ(set->locFlag, "$T2N0");

  auto branch = std::dynamic_pointer_cast<TreeNodeBranch>((*tree->nodes)[2]);
  ASSERT_TRUE(branch);
  // The same missing member reads 0 on a set node and -1 on a branch node, so the two readers
  // cannot share one default.
  EXPECT_EQ(branch->variable, -1) << "a branch node without \"variable\"";
  // The kind is checked apart from the value, so the test does not hang on how Dynamic compares a
  // number with a text.
  EXPECT_EQ(branch->value.kind(), Dynamic::Kind::String);
  EXPECT_EQ(branch->value, Dynamic("5"));
  EXPECT_EQ(branch->condition, Condition::GREATER_THAN_EQUAL);
  EXPECT_EQ(branch->trueLink, 1);
  EXPECT_EQ(branch->falseLink, 2);

  auto nullValue = std::dynamic_pointer_cast<TreeNodeBranch>((*tree->nodes)[3]);
  ASSERT_TRUE(nullValue);
  EXPECT_TRUE(nullValue->value.isNull()) << "a null value stays null";
  // An operator that is not known keeps its node and marks the condition, rather than raising or
  // dropping the node.
  EXPECT_EQ(nullValue->condition, Condition::UNKNOWN);
  auto noValue = std::dynamic_pointer_cast<TreeNodeBranch>((*tree->nodes)[4]);
  ASSERT_TRUE(noValue);
  EXPECT_EQ(noValue->value, Dynamic("")) << "a missing value is the empty text";

  auto named = std::dynamic_pointer_cast<TreeNodeText>((*tree->nodes)[5]);
  ASSERT_TRUE(named);
  EXPECT_EQ(named->name, "null");
  // A number in a text member is written anew from its value, so 2.50 loses its last zero; in the
  // link below, 3.9 loses its fraction and gives 3.
  EXPECT_EQ(named->voice, "2.5");
  EXPECT_EQ(named->link, 3);

  const auto& odd = (*p->trees)[1];
  EXPECT_EQ(odd->ID, 0);
  EXPECT_EQ(odd->categoryID, 0);
  EXPECT_EQ(odd->displayName, "1.5");
  EXPECT_FALSE(odd->nodes);
}

TEST(ColloquyTest, ProjectCollectionsKeepTheirOrderAndRules) {
  std::vector<std::string> traces;
  // The handler gathers the lines in the local vector, so the test can count what one reading
  // reports.
  vellum::core::Trace::set([&](const Dynamic& v, const vellum::core::Trace::PosInfos*) {
    traces.push_back(v.asString());
  });
  auto p = read(R"({"project": {"name": "mods",
      "voices": [{"displayName": "x"}, {}, {"displayName": ""}, {"displayName": null},
                 {"displayName": "y"}],
      "treeCategories": [{"id": 2, "displayName": "b"}, {"id": 0, "displayName": "a"},
                         {"displayName": "lost"}, {"id": -3, "displayName": "lost"},
                         {"id": 4000000000, "displayName": "huge"},
                         {"id": 1024, "displayName": "too far"},
                         {"id": 2000000, "displayName": "too far"},
                         {"id": 3, "displayName": null}],
      "languages": [{"code": "en", "displayName": "English"}, {"displayName": "none"},
                    {"code": "en", "displayName": "British"}],
      "variables": [{"id": 1, "displayName": "a"}, 5],
      "customVariables": []}})");
  // The handler refers to the local vector and must not outlive it. It is cleared before the first
  // ASSERT, because a failing ASSERT returns from the test at once.
  vellum::core::Trace::set({});
  ASSERT_TRUE(p);
  EXPECT_EQ(p->name, "mods");
  ASSERT_TRUE(p->voices);
  // Five elements give three voices: one without a name and one with an empty name are dropped,
  // while a null name becomes the text "null" and stays.
  EXPECT_EQ(*p->voices, (std::vector<std::string>{"x", "null", "y"}));
  ASSERT_TRUE(p->treeCategories);
  // A category's id is its index in the list, whatever the order in the file. Id 1 is named by no
  // entry and stays a gap; id 3 has a null name, which stores no text but still makes the list
  // four long.
  const std::vector<std::optional<std::string>> categories = {"a", std::nullopt, "b",
                                                              std::nullopt};
  // 4000000000 less 4294967296 is -294967296, so it is passed over like the -3 and the entry
  // without an id.
  EXPECT_EQ(*p->treeCategories, categories)
      << "4000000000 keeps its low 32 bits, a negative id, which stores nothing";
  ASSERT_EQ(traces.size(), 1u) << "one line for the file";
  EXPECT_NE(traces[0].find(SOURCE), std::string::npos) << traces[0];
  // The two counted are ids 1024 and 2000000, both too far out for the list. The negative ids and
  // the missing one are not in the count.
  EXPECT_NE(traces[0].find("2 tree categories"), std::string::npos) << traces[0];
  ASSERT_TRUE(p->languages);
  // A language without a code is kept under the empty code, and a later entry with the same code
  // replaces the earlier one.
  EXPECT_EQ(*p->languages,
            (std::map<std::string, std::string>{{"", "none"}, {"en", "British"}}));
  ASSERT_TRUE(p->variables);
  ASSERT_EQ(p->variables->size(), 2u);
  EXPECT_EQ((*p->variables)[0]->displayName, "a");
  EXPECT_EQ((*p->variables)[1]->ID, 0) << "an element that is no object reads its defaults";
  ASSERT_TRUE(p->customVariables);
  EXPECT_TRUE(p->customVariables->empty()) << "an empty list is not an absent one";
}

TEST(ColloquyTest, TranslationsTakeTheArrayMembersAndRefuseEntriesThatAreNoText) {
  auto p = read(R"({"project": {}, "translations": [
      {"en": [{"flag": "k", "content": "v"}, {"content": "w"}, {"flag": "", "content": "z"},
              "loose", {"flag": "empty"}]},
      {"note": "skipped", "de": [{"flag": "a", "content": "1"}],
       "fr": [{"flag": "a", "content": "2"}, {"flag": "b", "content": "3"}]},
      7]})");
  ASSERT_TRUE(p && p->translations);
  ASSERT_EQ(p->translations->size(), 3u);
  EXPECT_EQ((*p->translations)[0]->code, "en");
  // Entries with no flag or an empty one are dropped, and so is the loose text. A flag without
  // content is kept with empty text.
  EXPECT_EQ((*p->translations)[0]->data,
            (std::map<std::string, std::string>{{"empty", ""}, {"k", "v"}}));
  EXPECT_EQ((*p->translations)[1]->code, "fr") << "the last array member names the table";
  // "a" reads 2, not 1: the "de" entries are left out altogether, not merged into the last table.
  EXPECT_EQ((*p->translations)[1]->data,
            (std::map<std::string, std::string>{{"a", "2"}, {"b", "3"}}));
  // The element 7 still makes a table, without code or data, so the tables keep the places they
  // have in the file.
  EXPECT_EQ((*p->translations)[2]->code, "");
  EXPECT_TRUE((*p->translations)[2]->data.empty());

  // A missing flag or content is tolerated, but one that is present must be text. Null is refused
  // here, although a null displayName elsewhere reads as "null".
  for (const char* entry : {R"({"flag": 3, "content": "v"})", R"({"flag": "k", "content": null})",
                            R"({"flag": ["k"]})"}) {
    SCOPED_TRACE(entry);
    std::string message = errorOf([&] {
      read(std::string(R"({"project": {}, "translations": [{"en": [)") + entry + "]}]}");
    });
    EXPECT_NE(message.find("Invalid Cast"), std::string::npos) << message;
    EXPECT_NE(message.find(SOURCE), std::string::npos) << message;
  }
}

TEST(ColloquyTest, ReadingADocumentCapsItsTextAndNamesTheAsset) {
  std::string message = errorOf([] { Colloquy::readDocument("{\"project\": ", SOURCE); });
  // Searching backwards from position 0 can match only at the start, so this fixes the prefix and
  // leaves the parser's own wording after it free.
  EXPECT_EQ(message.rfind(std::string(SOURCE) + ": not JSON: ", 0), 0u) << message;

  // The brackets are never closed, yet the message expected is about depth: the limit must be met
  // before the parser reaches the end of the text.
  std::string deep(200, '[');
  message = errorOf([&] { Colloquy::readDocument(deep, SOURCE); });
  EXPECT_EQ(message.rfind(std::string(SOURCE) + ": ", 0), 0u) << message;
  EXPECT_NE(message.find("nested deeper"), std::string::npos) << message;

  // Blanks are JSON too, so a document exactly at the cap reads and one byte more does not.
  std::string full(Colloquy::MAX_BYTES - 2, ' ');
  // The blanks fall two bytes short of the cap, and the braces bring the text to exactly
  // MAX_BYTES.
  full += "{}";
  EXPECT_TRUE(Colloquy::readDocument(full, SOURCE).is_object());
  full += ' ';
  message = errorOf([&] { Colloquy::readDocument(full, SOURCE); });
  EXPECT_EQ(message.rfind(std::string(SOURCE) + ": longer than 4194304 bytes", 0), 0u) << message;
}

// One declared variable and some custom ones, as the lookups' cases need them.
Ref<Colloquy> project(const char* custom, const char* declared = R"([{"id": 3,
    "displayName": "gold", "validation": "int"}])") {
  // Both arguments are pasted in as raw JSON, so each must be a whole array. The declared list
  // defaults to a single int variable, gold, with id 3.
  return read(std::string(R"({"project": {"variables": )") + declared +
              R"(, "customVariables": )" + custom + "}}");
}

TEST(ColloquyTest, GetVariableTriesIdAndNameOnEachVariableInTurn) {
  auto p = project(R"([{"id": 3, "displayName": "silver"}, {"id": 9, "displayName": ""}])");
  struct Case {
    int32_t id;
    const char* name;
    const char* expected;
  };
  // Declared variables come before custom ones, and each is tried by id and by name before the
  // next. So 3 with "silver" finds gold by its id, while 7 with "silver" falls back on the name.
  // An empty name matches nothing, not even variable 9, whose own name is empty.
  const Case cases[] = {{3, "", "gold"},          {-1, "silver", "silver"}, {7, "silver", "silver"},
                        {3, "silver", "gold"},    {9, "", ""},              {-1, "", nullptr},
                        {-1, "Silver", nullptr},  {4, "", nullptr}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.id) + " " + c.name);
    auto found = p->getVariable(c.id, c.name);
    // A null expectation means that nothing is found; an empty one means a variable is found whose
    // name is empty.
    if (!c.expected) {
      EXPECT_FALSE(found);
    } else {
      ASSERT_TRUE(found);
      EXPECT_EQ(found->displayName, c.expected);
    }
  }
}

TEST(ColloquyTest, SetVariableWritesTheFoundVariableOrAddsOneOfTheValuesKind) {
  auto p = project(R"([{"id": 0}, {"id": 4}, {"id": 2}])");
  p->setVariable(-1, "mod_loaded", true);
  ASSERT_EQ(p->customVariables->size(), 4u);
  auto added = p->customVariables->back();
  // The new id is one above the highest custom id, 4, not above the last in the list, 2, nor the
  // list's length, 3.
  EXPECT_EQ(added->ID, 5);
  EXPECT_EQ(added->displayName, "mod_loaded");
  EXPECT_EQ(added->type, ColloquyVariableType::BOOL);
  EXPECT_TRUE(added->settable && added->gettable);
  EXPECT_EQ(added->get_value(), Dynamic(true));
  // The second write finds the variable by name and changes that same object, so the reference
  // taken earlier sees the new value.
  p->setVariable(-1, "mod_loaded", false);
  EXPECT_EQ(p->customVariables->size(), 4u);
  EXPECT_EQ(added->get_value(), Dynamic(false));

  p->setVariable(5, "", true);
  EXPECT_EQ(p->customVariables->size(), 4u) << "ID 5 is mod_loaded now";
  // No variable has id 8, so one is added, and the id it is stored under is not the one asked for.
  p->setVariable(8, "", 1);
  EXPECT_EQ(p->customVariables->back()->ID, 9) << "a given id plus one";

  auto gold = p->getVariable(3);
  gold->settable = false;
  p->setVariable(-1, "gold", Dynamic(2.5));
  EXPECT_EQ(gold->get_value(), Dynamic(2)) << "truncated, and the game writes even a locked one";

  struct Case {
    Dynamic value;
    std::optional<ColloquyVariableType> type;
  };
  // The value picks the type. A whole number that fits 32 bits is an INT, so 2.0 is one;
  // 4294967296.0 is whole but too large and becomes a FLOAT. An empty text still makes a variable,
  // while null, a map and an array make none.
  const Case cases[] = {{Dynamic(2.0), ColloquyVariableType::INT},
                        {Dynamic(2.5), ColloquyVariableType::FLOAT},
                        {Dynamic(4294967296.0), ColloquyVariableType::FLOAT},
                        {std::string(), ColloquyVariableType::STRING},
                        {Dynamic(), std::nullopt},
                        {Dynamic::map(), std::nullopt},
                        {Dynamic::array(), std::nullopt}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value.toString());
    // Each case gets a project without variables, so the one added is always the first and takes
    // id 0.
    auto fresh = project("[]", "[]");
    fresh->setVariable(-1, "url", c.value);
    if (!c.type) {
      EXPECT_TRUE(fresh->customVariables->empty());
      continue;
    }
    ASSERT_EQ(fresh->customVariables->size(), 1u);
    EXPECT_EQ(fresh->customVariables->front()->type, c.type);
    EXPECT_EQ(fresh->customVariables->front()->ID, 0);
    // The references themselves are compared: the lookup hands out the stored variable, not a
    // copy.
    EXPECT_EQ(fresh->getVariable(-1, "url"), fresh->customVariables->front());
  }
}

TEST(ColloquyTest, AbsentVariableListsCountAsEmpty) {
  // A number in place of the list leaves it none, which the lookup and the write below must both
  // bear.
  auto p = read(R"({"project": {"customVariables": 3}})");
  ASSERT_TRUE(p);
  EXPECT_FALSE(p->getVariable(0, "x"));
  // A null value has no variable type, so the write ends without making the list; the 7 that
  // follows makes it.
  p->setVariable(-1, "x", Dynamic());
  EXPECT_FALSE(p->customVariables) << "nothing added, so nothing made";
  p->setVariable(-1, "x", 7);
  ASSERT_TRUE(p->customVariables);
  ASSERT_EQ(p->customVariables->size(), 1u);
  EXPECT_EQ(p->customVariables->front()->ID, 0);
  EXPECT_EQ(p->getVariable(-1, "x")->get_value(), Dynamic(7));
  EXPECT_FALSE(p->variables);

  auto byId = project("[]", "[]");
  byId->setVariable(5, "", true);
  ASSERT_EQ(byId->customVariables->size(), 1u);
  EXPECT_EQ(byId->customVariables->front()->ID, 6) << "no variable 5: a new one numbered 6";
  EXPECT_EQ(byId->customVariables->front()->displayName, "");

  auto declared = project("[]", R"([{"id": 10, "displayName": "d"}])");
  declared->setVariable(-1, "new", 1);
  // The id is 0, not 11. A custom id may therefore equal a declared one, and a lookup by that id
  // finds the declared variable first.
  EXPECT_EQ(declared->customVariables->front()->ID, 0) << "declared ids do not count";
}

// A project's trees as the runner follows them. The base tree shows node 1, branches at 2 on
// variable 0, sets at 3 and ends; each row changes one node and names what is refused.
TEST(ColloquyTest, UnfollowableNamesEveryLinkOrReferenceARunCannotFollow) {
  // Hides the function of the same name above. The tree is always "menu" with id 0, which is why
  // the messages name it and the keys begin with $T0.
  const auto project = [](const std::string& nodes) {
    return read(R"({"project": {"variables": [{"id": 0, "displayName": "choice", "type": "string"}]},
                    "trees": [{"id": 0, "categoryId": 0, "displayName": "menu", "nodes": [)" +
                nodes + "]}]}");
  };
  // The three base nodes run 1 to 2, then to 3 or the end, and 3 to the end. A link of -1 ends the
  // run; another negative such as -7 is refused as naming no node.
  const std::string text1 = R"({"type": "text", "id": 1, "name": "ask", "link": 2, "voice": "radios"})";
  const std::string branch2 = R"({"type": "branch", "id": 2, "variable": 0, "value": "a", "condition": "==", "trueLink": 3, "falseLink": -1})";
  const std::string set3 = R"({"type": "set", "id": 3, "variable": 0, "operation": "=", "value": "b", "link": -1})";
  struct Case {
    std::string nodes, refused;  // empty: followed
  };
  // Links are judged without the variables' values. In the last row node 3 sets "b", so the branch
  // on "a" would leave by its falseLink, but the round from 2 to 3 and back is still refused. The
  // second row's round is allowed because it passes text node 1, yet a text node linking straight
  // to itself is not.
  const std::vector<Case> cases = {
      {text1 + "," + branch2 + "," + set3, ""},
      // A shown node may come back round: the player moves the run on.
      {text1 + "," + branch2 + "," + R"({"type": "set", "id": 3, "variable": 0, "operation": "=", "value": "b", "link": 1})", ""},
      {R"({"type": "text", "id": 1, "name": "ask", "link": 1})", "node 1: its link 1 is itself"},
      {text1 + "," + R"({"type": "branch", "id": 2, "variable": 0, "value": "a", "condition": "==", "trueLink": 3, "falseLink": 2})" + "," + set3,
       "node 2: its falseLink 2 is itself"},
      {R"({"type": "text", "id": 1, "name": "ask", "link": 999})", "node 1: its link 999 names no node of the tree"},
      {text1 + "," + R"({"type": "branch", "id": 2, "variable": 0, "value": "a", "condition": "==", "trueLink": -7, "falseLink": -1})",
       "node 2: its trueLink -7 names no node of the tree"},
      {text1 + "," + R"({"type": "branch", "id": 2, "variable": 9, "value": "a", "condition": "==", "trueLink": -1, "falseLink": -1})",
       "node 2: its variable 9 is none of the project's"},
      {text1 + "," + branch2 + "," + R"({"type": "set", "id": 3, "variable": 4, "operation": "=", "value": "b", "link": -1})",
       "node 3: its variable 4 is none of the project's"},
      // Branch and set nodes round again with nothing shown: the runner gives up on them.
      {text1 + "," + branch2 + "," + R"({"type": "set", "id": 3, "variable": 0, "operation": "=", "value": "b", "link": 2})",
       "node 3: its links go round to node 2 with no node shown between"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.nodes);
    const std::string why = project(c.nodes)->unfollowable();
    if (c.refused.empty()) {
      EXPECT_EQ(why, "");
    } else {
      // Only a part of the message is matched, but that part holds the tree's name and id, the
      // node and the reason.
      EXPECT_NE(why.find("the dialogue tree \"menu\" (id 0), " + c.refused), std::string::npos) << why;
    }
  }
  // The host's rule for what it shows: the text node's key and voice.
  const auto keys = [](const TreeNodeText& node) {
    // The callback answers with an empty text to accept a node, or with the reason for refusing
    // it, which is then reported behind the node's id.
    return node.locFlag == "$T0N1" ? std::string() : "no table holds the key " + node.locFlag;
  };
  // Passes although the callback accepts only $T0N1: the branch and set nodes, 2 and 3, are not
  // put to it.
  EXPECT_EQ(project(text1 + "," + branch2 + "," + set3)->unfollowable(keys), "");
  EXPECT_NE(project(R"({"type": "text", "id": 4, "name": "ask", "link": -1})")->unfollowable(keys).find(
                "node 4: no table holds the key $T0N4"),
            std::string::npos);
}

// A long chain of branches, each linking twice to the next, is walked once, not by its paths.
TEST(ColloquyTest, UnfollowableWalksALongTreeOnce) {
  std::string nodes;
  // Each node but the last links twice to the next, which makes 2 to the power 3999 paths. A walk
  // that took each path anew would never finish, so the test guards the time as well as the
  // answer.
  constexpr int N = 4000;
  for (int i = 1; i <= N; ++i)
    nodes += (i > 1 ? "," : "") + std::string(R"({"type": "branch", "id": )") + std::to_string(i) +
             R"(, "variable": 0, "value": "a", "condition": "==", "trueLink": )" +
             std::to_string(i < N ? i + 1 : -1) + R"(, "falseLink": )" + std::to_string(i < N ? i + 1 : -1) + "}";
  auto project = read(R"({"project": {"variables": [{"id": 0, "displayName": "c", "type": "string"}]},
                          "trees": [{"id": 0, "displayName": "t", "nodes": [)" + nodes + "]}]}");
  EXPECT_EQ(project->unfollowable(), "");
}

// The game's own projects are followed throughout.
TEST(ColloquyTest, TheGamesOwnProjectsAreFollowable) {
  for (const char* file : {"/assets/colloquy/mods/mods.mpf", "/assets/colloquy/goodies.mpf"}) {
    // The path starts from the checkout's folder, so the working folder does not matter.
    std::ifstream in(std::string(EV_SOURCE_DIR) + file);
    std::stringstream text;
    text << in.rdbuf();
    // A file that cannot be opened leaves the text empty, and this names it instead of letting the
    // parser complain of an empty document.
    ASSERT_FALSE(text.str().empty()) << file;
    // Called without a callback, so the links and variables are checked here, but not whether a
    // table holds the text nodes' keys.
    EXPECT_EQ(Colloquy::fromJSON(Colloquy::readDocument(text.str(), file), file)->unfollowable(), "")
        << file;
  }
}

}  // namespace
}  // namespace colloquy
