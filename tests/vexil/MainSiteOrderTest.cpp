// The map index's site order: positions by site id, gaps, duplicates, unreadable ids, the
// refused ones, the errors naming the file, and the cache with its refresh.
#include <gtest/gtest.h>

#include "loom/AssetLibrary.h"
#include "loom/Assets.h"
#include "vellum/core/Error.h"
#include "vexil/data/IndexData.h"
#include "vexil/app/Main.h"
#include "vexil/data/OmniData.h"
#include "vexil/util/StructStringIntPair.h"

namespace com::corvanta::vexil {
namespace {

using vellum::core::make;
using vellum::core::Ref;

// The smallest document the reader accepts. The pearls go in as raw XML, so an empty string makes
// an index without sites, not a broken one.
std::string index(const std::string& pearls) {
  return "<index><pearl_data>" + pearls + "</pearl_data></index>";
}

// "level_id" at each position, "-" for a gap.
std::vector<std::string> order(const Main::PearlVector& list) {
  std::vector<std::string> out;
  // A gap is a null entry in the list; "?" would mark a site that is there but has no level_id, so
  // the two can't be mistaken for each other.
  for (const auto& e : *list) out.push_back(e ? e->str.value_or("?") : "-");
  return out;
}

TEST(MainSiteOrder, SitesStandAtTheirIdsAndLaterOnesReplaceEarlierOnes) {
  struct Case {
    const char* what;
    std::string pearls;
    std::vector<std::string> order;
  };
  // The list is as long as the highest id plus one: ids 0, 2 and 5 give six positions, with 1, 3
  // and 4 null. An id that is no number reads as 0, so "abc" replaces the site already there,
  // while -2 adds no position at all.
  const Case cases[] = {
      {"ids 0, 2 and 5",
       R"(<pearl level_id="a" id="0"/><pearl level_id="b" id="2"/><pearl level_id="c" id="5"/>)",
       {"a", "-", "b", "-", "-", "c"}},
      {"the same id twice", R"(<pearl level_id="a" id="1"/><pearl level_id="b" id="1"/>)",
       {"-", "b"}},
      {"no number lands at 0", R"(<pearl level_id="a" id="0"/><pearl level_id="b" id="abc"/>)",
       {"b"}},
      {"negative ids are left out", R"(<pearl level_id="a" id="-2"/><pearl level_id="b" id="1"/>)",
       {"-", "b"}},
      {"no sites", "", {}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(order(Main::readPearlVector(index(c.pearls), "index.xml")), c.order) << c.what;
  // The highest id still accepted, the edge that the 99999999 case below lies beyond; position 0
  // counts too, so the list is one longer than the id.
  auto top = Main::readPearlVector(
      index(R"(<pearl level_id="z" id=")" + std::to_string(IndexData::MAX_PEARL_ID) + R"("/>)"),
      "index.xml");
  EXPECT_EQ(top->size(), static_cast<size_t>(IndexData::MAX_PEARL_ID) + 1);
}

TEST(MainSiteOrder, ABrokenIndexIsAnErrorNamingTheFileAndWhatIsMissing) {
  const std::pair<std::string, std::string> cases[] = {
      {"<index/>", "maps/index.xml: index is missing element pearl_data"},
      {index(R"(<pearl id="1"/>)"), "maps/index.xml: pearl is missing attribute level_id"},
      {index(R"(<pearl level_id="a"/>)"), "maps/index.xml: pearl is missing attribute id"},
      {index(R"(<pearl level_id="far" id="99999999"/>)"),
       "maps/index.xml: pearl far has the id 99999999, above 4095"},
  };
  for (const auto& [text, message] : cases) {
    try {
      Main::readPearlVector(text, "maps/index.xml");
      // Reached only when nothing was thrown, so a text that is accepted by mistake fails with the
      // message it should have given.
      ADD_FAILURE() << message;
    } catch (const vellum::core::Error& e) {
      EXPECT_EQ(e.message(), message);
    }
  }
}

TEST(MainSiteOrder, TheOrderIsReadOnceUntilAFreshOneIsAskedFor) {
  auto savedHub = OmniData::OMNI;
  auto savedLibrary = loom::Assets::getLibrary("default");
  auto library = make<loom::AssetLibrary>();
  auto put = [&](const std::string& text) {
    // Replaces the entry inside the library object that is registered below, so a later put
    // changes the index without registering again.
    library->entries[IndexData::INDEX_FILE] = {
        "TEXT", std::vector<uint8_t>(text.begin(), text.end()), ""};
  };
  put(index(R"(<pearl level_id="ford" id="0"/><pearl level_id="keep" id="5"/>)"));
  loom::Assets::registerLibrary("default", library);
  OmniData::OMNI = make<OmniData>();

  auto first = Main::getPearlVector();
  EXPECT_EQ(Main::getPearlIndex("keep"), 5);
  EXPECT_EQ(Main::getPearlIndex("nowhere"), -1);
  put(index(R"(<pearl level_id="mill" id="1"/>)"));
  EXPECT_EQ(Main::getPearlVector(), first) << "the same list until refreshed";
  // The request holds for one read: getPearlVector builds a new list and clears the flag itself.
  Main::need_fresh_pearl_list = true;
  auto fresh = Main::getPearlVector();
  EXPECT_NE(fresh, first);
  EXPECT_FALSE(Main::need_fresh_pearl_list);
  EXPECT_EQ(order(fresh), (std::vector<std::string>{"-", "mill"}));

  OmniData::OMNI = savedHub;
  if (savedLibrary)
    loom::Assets::registerLibrary("default", savedLibrary);
  else
    loom::Assets::unregisterLibrary("default");
}

}  // namespace
}  // namespace com::corvanta::vexil
