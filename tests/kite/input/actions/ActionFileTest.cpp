/*
 * Exercises the two ways into an action file. The static read turns text into a document or throws
 * an Error whose message opens with the file name and the place of the trouble, while load takes
 * the name of a registered text, adds its sets to a manager, returns how many it added and reports
 * trouble as trace lines. The fixture tests register their texts first, clear the traces and then
 * load, so that the lines compared come from load alone.
 */
#include "kite/input/actions/ActionFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kite/addons/ui/UITestUtil.h"
#include "vellum/core/Error.h"

namespace kite::input::actions {
namespace {

using vellum::core::Error;
using vellum::core::make;

// Joins n copies with commas between them and none at the end, as JSON allows no trailing comma;
// many("x", 3) gives "x,x,x" and n = 0 gives an empty string.
std::string many(const char* item, size_t n) {
  std::string out;
  for (size_t i = 0; i < n; ++i) out += (i ? "," : "") + std::string(item);
  return out;
}

TEST(ActionFile, RefusesWholeWhatIsNoActionFileNamingFileAndElement) {
  // One byte past the limit: with 256 allowed, this name has 257.
  const std::string longName(ActionFile::MAX_NAME_BYTES + 1, 'n');
  struct Case {
    std::string text;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"{", "a.json: not JSON"},
      {"[1]", "a.json: the document is not an object"},
      {R"({"sets":[]})", "a.json: no \"actionSets\" array"},
      {R"({"actionSets":{}})", "a.json: no \"actionSets\" array"},
      {R"({"actionSets":[{"name":"A"},3]})", "a.json: actionSets[1] is not an object"},
      {R"({"actionSets":[{"name":"A","digitalActions":["ok",")" + longName + R"("]}]})",
       "a.json: actionSets[0].digitalActions[1] is longer than 256 bytes"},
      {R"({"actionSets":[)" + many(R"({"name":"s"})", ActionFile::MAX_SETS + 1) + "]}",
       "a.json: actionSets holds more than 256 sets"},
      {R"({"actionSets":[{"name":"A","digitalActions":[)" +
           many(R"("a")", ActionFile::MAX_ACTIONS + 1) + "]}]}",
       "a.json: actionSets[0].digitalActions holds more than 1024 actions"},
      {R"({"actionSets":[{"name":[[[[[[[[1]]]]]]]]}]})", "a.json: nested deeper than"},
      {std::string(ActionFile::MAX_BYTES + 1, ' '), "a.json: larger than"},
  };
  // A case passes through the throw alone; a normal return reaches ADD_FAILURE.
  for (const Case& c : cases) {
    try {
      (void)ActionFile::read(c.text, "a.json");
      // Cut to 80 characters because the largest case is longer than MAX_BYTES.
      ADD_FAILURE() << "accepted: " << c.text.substr(0, 80);
    } catch (const Error& e) {
      // With a start of 0, rfind can match at the very beginning only, so this is a prefix test.
      // Two of the expected texts stop before the limit's number, and the message may go on after
      // them.
      EXPECT_EQ(e.message().rfind(c.message, 0), 0u) << e.message();
    }
  }
}

class ActionFileLoadTest : public kite::addons::ui::testing::UIFixture {};

TEST_F(ActionFileLoadTest, AMissingOrBrokenFileLoadsNothingAndSaysSoOnce) {
  auto manager = make<KtActionManager>();
  // Set A is well formed and comes before the nested value, so a reader that added sets as it went
  // would leave one behind.
  addText("bad.json",
          R"({"actionSets":[{"name":"A"},{"name":"B","digitalActions":[[[[[[[[1]]]]]]]]}]})");
  addText("good.json", R"({"actionSets":[{"name":"A"},{"name":"B","digitalActions":["x"]}]})");
  traces.clear();
  EXPECT_EQ(ActionFile::load(*manager, "missing.json", nullptr, nullptr), 0);
  EXPECT_EQ(ActionFile::load(*manager, "bad.json", nullptr, nullptr), 0);
  EXPECT_EQ(manager->get_numSets(), 0) << "nothing half-read";
  ASSERT_EQ(traces.size(), 2u);
  EXPECT_NE(traces[0].find("missing.json"), std::string::npos);
  EXPECT_EQ(traces[1].rfind("bad.json: nested deeper than", 0), 0u) << traces[1];
  // The same manager is used again to show that two failed loads do not hinder a later one.
  EXPECT_EQ(ActionFile::load(*manager, "good.json", nullptr, nullptr), 2);
}

// A set object that yields no set is left out with one line naming file and element; the
// file's other sets load in their order.
TEST_F(ActionFileLoadTest, ANamelessSetOrOneWithANonArrayMemberIsSkippedWithOneLine) {
  struct Case {
    const char* json;
    const char* sets;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {R"({"actionSets":[{"digitalActions":["lost"]},{"name":"A"}]})",
       "A",
       {"f.json: actionSets[0] has no \"name\"; the set is skipped"}},
      {R"({"actionSets":[{"name":"A"},{"name":"B","digitalActions":"up"},{"name":"C"}]})",
       "A C",
       {"f.json: actionSets[1].digitalActions is not an array; the set is skipped"}},
      {R"({"actionSets":[{"name":"A","analogActions":{}},{"analogActions":3}]})",
       "",
       {"f.json: actionSets[0].analogActions is not an array; the set is skipped",
        "f.json: actionSets[1] has no \"name\"; the set is skipped"}},
      // Null is a value, not an array.
      {R"({"actionSets":[{"name":"A","digitalActions":null},{"name":"B","analogActions":[]}]})",
       "B",
       {"f.json: actionSets[0].digitalActions is not an array; the set is skipped"}},
  };
  for (const Case& c : cases) {
    // Sets are appended to those a manager holds, so a shared one would carry names over from the
    // case before.
    auto manager = make<KtActionManager>();
    addText("f.json", c.json);
    traces.clear();
    ActionFile::load(*manager, "f.json", nullptr, nullptr);
    std::string sets;
    for (const auto& s : manager->sets) sets += (sets.empty() ? "" : " ") + s->name;
    EXPECT_EQ(sets, c.sets) << c.json;
    // Compares the whole list, so an extra line fails as surely as a missing one.
    EXPECT_EQ(traces, c.lines) << c.json;
  }
}

}  // namespace
}  // namespace kite::input::actions
