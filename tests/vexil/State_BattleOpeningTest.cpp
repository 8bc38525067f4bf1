// The battle screen's opening: the pictures it names to be decoded ahead (and the hub names
// for it) are those its opening loads, so decoded ahead the opening decodes none of them
// itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "kite/KtG.h"
#include "kite/system/frontEnds/BitmapFrontEnd.h"
#include "loom/AssetLibrary.h"
#include "loom/Assets.h"
#include "vellum/Assets.h"
#include "vexil/BattleScreenFixture.h"
#include "vexil/data/BonusData.h"
#include "vexil/data/IndexData.h"
#include "vexil/data/PearlData.h"
#include "vexil/data/PearlParams.h"
#include "vexil/screens/State_Transition.h"

namespace com::corvanta::vexil {
namespace {

using vellum::core::make;
using vellum::core::Ref;

// The fixture's assets from a library that names each picture's file, as the program's does,
// so its pictures can be decoded ahead.
class FileNamingLibrary : public loom::AssetLibrary {
 public:
  std::string imageFile(const std::string& id) override { return getPath(id); }
};

bool has(const std::vector<std::string>& ids, const std::string& id) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

bool startsWith(const std::string& text, const std::string& prefix) {
  return text.rfind(prefix, 0) == 0;
}

// Decodes the opening still does that are not the battle's own to list: the layout's stock
// and frame pictures (the layout's list), the map's tile art (drawn first by the world map's
// preview of the battle, which opens before every battle begun from the map, and held by the
// cache since) and the icon of the achievement this first battle of the party unlocks.
bool notTheBattles(const std::string& id) {
  return startsWith(id, "kite/") || id == "assets/gfx/_hd/ui/gem_frame.png" ||
         startsWith(id, "assets/gfx/_orig/tiles/") || startsWith(id, "assets/gfx/_hd/tiles/tile") ||
         startsWith(id, "assets/gfx/_orig/ui/achievements/");
}

class State_BattleOpeningTest : public test::BattleScreenFixture {
 protected:
  void TearDown() override {
    vellum::Assets::watchDecodes(nullptr);
    vellum::Assets::decodeAhead({});
    BattleScreenFixture::TearDown();
  }
  // Nothing decoded before: the caches hold none of the opening's pictures.
  static void coldCaches() {
    vellum::Assets::cache.clear();
    kite::KtG::bitmap->clearCache();
  }
  // What the opening of the sample battle decodes on the game thread, each id once: ids of
  // files only (a probe for a file that is not there decodes nothing).
  std::vector<std::string> decodedByTheOpening() {
    std::vector<std::string> decoded;
    vellum::Assets::watchDecodes(&decoded);
    auto screen = openBattle<State_Battle>();
    vellum::Assets::watchDecodes(nullptr);
    EXPECT_EQ(kite::KtG::get_state(), screen);
    EXPECT_TRUE(screen->_model) << "the battle opened";
    std::vector<std::string> files;
    for (const std::string& id : decoded)
      if (!has(files, id) && vellum::Assets::exists(id)) files.push_back(id);
    return files;
  }
};

TEST_F(State_BattleOpeningTest, TheListNamesEveryPictureTheOpeningDecodes) {
  const auto listed = State_Battle::picturesFor("harrow_ford", "easy");
  coldCaches();
  const auto decoded = decodedByTheOpening();
  ASSERT_FALSE(decoded.empty());
  for (const std::string& id : decoded)
    if (!notTheBattles(id)) {
      EXPECT_TRUE(has(listed, id)) << id << " is decoded but not listed";
    }
  // The map, an enemy of the waves, a layer of the protected hero, the hero's portrait.
  for (const std::string& id :
       {std::string("assets/maps/harrow_ford.png"),
        std::string("assets/gfx/_orig/enemies/mire_rat.png"),
        std::string("assets/gfx/_orig/defenders/mcguffin_robe.png"),
        Factory_Defender::portraitPath(keeper, "battle")})
    EXPECT_TRUE(has(listed, id)) << id;
  // Decoded ahead, the list waits within the budget the decoder keeps.
  size_t bytes = 0;
  for (const std::string& id : listed)
    if (auto picture = vellum::Assets::exists(id) ? vellum::Assets::getBitmapData(id) : nullptr)
      bytes += static_cast<size_t>(picture->width()) * static_cast<size_t>(picture->height()) * 4;
  EXPECT_LT(bytes, vellum::Assets::BITMAP_CACHE_BYTES / 2);
}

// Decoded ahead, the opening takes the pixels of its list, also where it asks for one picture
// several times without the cache: it decodes none of them itself.
TEST_F(State_BattleOpeningTest, DecodedAheadTheOpeningDecodesNoneOfItsPictures) {
  auto naming = make<FileNamingLibrary>();
  naming->roots = library->roots;
  naming->entries = library->entries;
  loom::Assets::registerLibrary("default", naming);
  coldCaches();
  const auto listed = State_Battle::picturesFor("harrow_ford", "easy");
  vellum::Assets::decodeAhead(listed);
  vellum::Assets::settleDecodesAhead();
  const auto decoded = decodedByTheOpening();
  // The rat's sheet is decoded again: a colour pass of its sprite draws on (or disposes) the
  // bitmap the cache shares, so the next request no longer finds it as decoded.
  const std::string recoloured = "assets/gfx/_orig/enemies/mire_rat.png";
  for (const std::string& id : decoded)
    if (id != recoloured) {
      EXPECT_FALSE(has(listed, id)) << id << " is listed but decoded by the opening";
    }
  EXPECT_TRUE(has(decoded, "assets/gfx/_hd/ui/gem_frame.png")) << "unlisted ones are decoded";
}

// The hub names the pictures of the battle it passes on to, at its difficulty; a bonus
// mission's too; none for a battle it fakes.
TEST_F(State_BattleOpeningTest, TheHubNamesThePicturesOfTheBattleItEnters) {
  auto site = hub->index->getPearlData("harrow_ford");
  ASSERT_TRUE(site);
  const auto medium = State_Battle::picturesFor("harrow_ford", "medium");
  ASSERT_FALSE(medium.empty());
  EXPECT_EQ(make<State_Transition>(make<PearlParams>(site, nullptr, "medium"))->picturesAhead(),
            medium);
  auto bonus = make<BonusData>();
  bonus->id = "harrow_ford";
  EXPECT_EQ(make<State_Transition>(make<PearlParams>(nullptr, bonus, "easy"))->picturesAhead(),
            State_Battle::picturesFor("harrow_ford", "easy"));
  const bool fake = Main::FAKE_BATTLES;
  Main::FAKE_BATTLES = true;
  EXPECT_TRUE(make<State_Transition>(make<PearlParams>(site, nullptr, "easy"))->picturesAhead().empty());
  Main::FAKE_BATTLES = fake;
  EXPECT_EQ(make<State_Battle>("harrow_ford", "medium")->picturesAhead(), medium);
}

}  // namespace
}  // namespace com::corvanta::vexil
