// The town screen's opening over the game's own data: the pictures it names before it is built
// are those its opening draws, so that, decoded ahead, the opening decodes none of them itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "kite/KtG.h"
#include "kite/system/frontEnds/BitmapFrontEnd.h"
#include "vellum/Assets.h"
#include "vellum/display/BitmapData.h"
#include "vexil/SpriteModeOptions.h"
#include "vexil/creatures/Factory_Defender.h"
#include "vexil/data/GameSessionData.h"
#include "vexil/GameDataRoadFixture.h"
#include "vexil/party/PartyData.h"
#include "vexil/screens/State_Overworld.h"
#include "vexil/screens/State_Town.h"
#include "vexil/ui/UI_Recruit.h"

namespace com::corvanta::vexil {
namespace {

using kite::KtG;
using vellum::core::make;
using vellum::core::Ref;

constexpr const char* TOWN = "ford_market";

// The sample's first town, whose classes are the berserker and the archer, with a party of the
// keeper and the berserker hero; nothing cached.
class TownOpeningRoadTest : public testing::GameDataRoadFixture {
 protected:
  void SetUp() override {
    GameDataRoadFixture::SetUp();
    hub->gameProgress_normal = make<testing::SettledProgress>();
    hub->factory_defender = make<Factory_Defender>();
    // The session shares one definition an entity file, as the game's does.
    savedSession = GameSessionData::SESSION;
    GameSessionData::SESSION = make<GameSessionData>();
    hub->party_data = make<PartyData>();
    hub->gameProgress_normal->getSilentHero("mcguffin");
    hub->gameProgress_normal->getSilentHero("berserker");
    // The world map reads the towns.
    KtG::switchState(make<State_Overworld>());
    ASSERT_TRUE(reach<State_Overworld>());
  }
  void TearDown() override {
    vellum::Assets::watchDecodes(nullptr);
    freshCaches();
    GameSessionData::SESSION = savedSession;
    GameDataRoadFixture::TearDown();
  }
  Ref<GameSessionData> savedSession;
  static void freshCaches() {
    vellum::Assets::cache.clear();
    if (KtG::bitmap) KtG::bitmap->clearCache();
  }
  // The pictures the town's opening (its creation and first frames) and then a click on the
  // recruit panel's second class decode themselves.
  std::vector<std::string> openTownAndSecondClass() {
    std::vector<std::string> decoded;
    vellum::Assets::watchDecodes(&decoded);
    KtG::switchState(make<State_Town>(std::string(TOWN)));
    pump(3);
    auto town = vellum::core::cast<State_Town>(KtG::get_state());
    EXPECT_TRUE(town && town->recruit && town->recruit->tabBtns.size() == 2);
    if (town && town->recruit && town->recruit->tabBtns.size() == 2)
      town->recruit->selectRecruitTab(town->recruit->tabBtns[1].btn);
    vellum::Assets::watchDecodes(nullptr);
    KtG::switchState(make<State_Overworld>());
    reach<State_Overworld>();
    return decoded;
  }
  static bool holds(const std::vector<std::string>& list, const std::string& id) {
    return std::find(list.begin(), list.end(), id) != list.end();
  }
};

// The list names nothing in vain, and with its pictures at hand the opening and a class's tab
// decode only their layouts' pictures: no class's art, not the town's picture and none of the
// stones of its secret.
TEST_F(TownOpeningRoadTest, TheTownNamesThePicturesItsRecruitPanelAndPictureDrawInEitherArtStyle) {
  for (bool hd : {false, true}) {
    SCOPED_TRACE(hd ? "hd" : "original");
    hub->options = test::spriteModeOptions(hd);
    freshCaches();
    // Named without touching the session's definition a sprite may be about to load.
    auto hero = hub->party_data->getCharactersFromClass("berserker")->front();
    auto prepared = hub->factory_defender->getIconGraphic(hero, nullptr, "head");
    ASSERT_TRUE(prepared);
    const std::string preparedSkin = prepared->skinName;
    const std::vector<std::string> named = State_Town::picturesFor(TOWN);
    EXPECT_EQ(prepared->skinName, preparedSkin);
    const std::vector<std::string> cold = openTownAndSecondClass();
    for (const std::string& id : named) EXPECT_TRUE(holds(cold, id)) << id << " is never drawn";
    ASSERT_FALSE(named.empty());
    EXPECT_EQ(std::count(cold.begin(), cold.end(), named.front()), 1)
        << "the town's picture is decoded once, though its scale reads it twice";
    EXPECT_TRUE(std::any_of(named.begin(), named.end(), [](const std::string& id) {
      return id.find("/defenders/berserker") != std::string::npos;
    })) << "the first class's preview and the hero's icon";
    EXPECT_TRUE(std::any_of(named.begin(), named.end(), [](const std::string& id) {
      return id.find("/defenders/archer") != std::string::npos;
    })) << "the second class's preview";
    for (const char* stone : {"up", "down", "left", "right", "flute", "reward_btn", "reward_btn_over"})
      EXPECT_TRUE(holds(named, std::string("assets/gfx/_hd/ui/secret/") + stone + ".png"))
          << "the secret's " << stone;

    freshCaches();
    std::vector<Ref<vellum::display::BitmapData>> atHand;
    for (const std::string& id : named) atHand.push_back(vellum::Assets::getBitmapData(id));
    const std::vector<std::string> warm = openTownAndSecondClass();
    std::vector<std::string> rest;
    for (const std::string& id : cold)
      if (!holds(named, id)) rest.push_back(id);
    EXPECT_EQ(warm, rest);
    for (const std::string& id : warm) {
      EXPECT_EQ(id.find("/defenders/"), std::string::npos) << id;
      EXPECT_EQ(id.find("/ui/secret/"), std::string::npos) << id;
      EXPECT_NE(id.rfind(State_Town::PICTURE_FOLDER, 0), 0u) << id;
    }
  }
}

}  // namespace
}  // namespace com::corvanta::vexil
