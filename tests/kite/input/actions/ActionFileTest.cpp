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

std::string many(const char* item, size_t n) {
  std::string out;
  for (size_t i = 0; i < n; ++i) out += (i ? "," : "") + std::string(item);
  return out;
}

TEST(ActionFile, RefusesWholeWhatIsNoActionFileNamingFileAndElement) {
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
      {R"({"actionSets":[{"digitalActions":[]}]})", "a.json: actionSets[0] has no \"name\""},
      {R"({"actionSets":[{"name":"A","analogActions":"x"}]})",
       "a.json: actionSets[0].analogActions is not an array"},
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
  for (const Case& c : cases) {
    try {
      (void)ActionFile::read(c.text, "a.json");
      ADD_FAILURE() << "accepted: " << c.text.substr(0, 80);
    } catch (const Error& e) {
      EXPECT_EQ(e.message().rfind(c.message, 0), 0u) << e.message();
    }
  }
}

class ActionFileLoadTest : public kite::addons::ui::testing::UIFixture {};

TEST_F(ActionFileLoadTest, AMissingOrBrokenFileLoadsNothingAndSaysSoOnce) {
  auto manager = make<KtActionManager>();
  addText("bad.json", R"({"actionSets":[{"name":"A"},{"name":"B","digitalActions":"x"}]})");
  addText("good.json", R"({"actionSets":[{"name":"A"},{"name":"B","digitalActions":["x"]}]})");
  traces.clear();
  EXPECT_EQ(ActionFile::load(*manager, "missing.json", nullptr, nullptr), 0);
  EXPECT_EQ(ActionFile::load(*manager, "bad.json", nullptr, nullptr), 0);
  EXPECT_EQ(manager->get_numSets(), 0) << "nothing half-read";
  ASSERT_EQ(traces.size(), 2u);
  EXPECT_NE(traces[0].find("missing.json"), std::string::npos);
  EXPECT_EQ(traces[1], "bad.json: actionSets[1].digitalActions is not an array");
  EXPECT_EQ(ActionFile::load(*manager, "good.json", nullptr, nullptr), 2);
}

}  // namespace
}  // namespace kite::input::actions
