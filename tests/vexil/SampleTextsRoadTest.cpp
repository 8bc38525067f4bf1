// The texts the sample campaign shows, over the game's own data: the town scene's speakers, the
// journal's keeper page and a recruit's line name the party's heroes as they are called now,
// with their class; no skill text of a story hero holds a missing number or a raw key; the
// title's secret names the item it grants.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "kite/KtG.h"
#include "kite/addons/ui/KtUIText.h"
#include "kite/text/KtText.h"
#include "loom/Assets.h"
#include "vellum/core/Dynamic.h"
#include "vellum/xml/XmlElement.h"
#include "vexil/GameDataRoadFixture.h"
#include "vexil/creatures/GameTexts.h"
#include "vexil/data/OptionsData.h"
#include "vexil/enums/ItemClass.h"
#include "vexil/enums/WaitTarget.h"
#include "vexil/items/Inventory.h"
#include "vexil/items/Item.h"
#include "vexil/items/ItemIndex.h"
#include "vexil/party/Character.h"
#include "vexil/party/CharacterClass.h"
#include "vexil/party/HeroEntry.h"
#include "vexil/party/PartyData.h"
#include "vexil/party/Skill.h"
#include "vexil/party/SkillTree.h"
#include "vexil/progress/GameProgress.h"
#include "vexil/screens/State_Cutscene.h"
#include "vexil/screens/State_YouGot.h"
#include "vexil/ui/Popup_Journal.h"
#include "vexil/util/LexiconEx.h"
#include "vexil/util/StructStringNumPair.h"
#include "vexil/util/StructStringStringPair.h"
#include "vexil/util/UU.h"

namespace com::corvanta::vexil {
namespace {

using kite::KtG;
using vellum::core::cast;
using vellum::core::Dynamic;
using vellum::core::make;
using vellum::core::Ref;

class SampleTextsRoadTest : public testing::GameDataRoadFixture {
 protected:
  void SetUp() override {
    GameDataRoadFixture::SetUp();
    hub->gameProgress_normal = make<testing::SettledProgress>();
    // A first pass as the story plays it: the keeper joins unnamed and is then named by the
    // player; the berserker joins unnamed.
    hub->party_data = make<PartyData>();
    ASSERT_TRUE(story("mcguffin"));
    hub->gameProgress_normal->getSilentHero("mcguffin");
    keeper = hub->party_data->_mcguffin;
    ASSERT_TRUE(keeper);
    keeper->set_name("Ysolde");
    hub->party_data->addCharacter(keeper);
    hub->gameProgress_normal->getSilentHero("berserker");
  }
  void TearDown() override {
    keeper = nullptr;
    GameDataRoadFixture::TearDown();
  }
  Ref<HeroEntry> story(const std::string& cls) {
    for (const auto& h : *hub->list_heroes)
      if (h && h->_class == cls) return h;
    ADD_FAILURE() << "no story hero of class " << cls;
    return nullptr;
  }

  Ref<Character> keeper;
};

// Also once the game was loaded again, whose party keeps its hero names in lower case.
TEST_F(SampleTextsRoadTest, TheTownSceneCallsItsSpeakersAsThePartyNamesThem) {
  for (bool loaded : {false, true}) {
    if (loaded)
      for (const auto& p : *hub->party_data->_list_hero_names) p->b = UU::lowerText(p->b.value_or(""));
    auto scene = make<State_Cutscene>(std::optional<std::string>("harrow_town"));
    KtG::switchState(scene);
    for (int i = 0; i < 600 && KtG::get_state() != scene; ++i) pump(1);
    ASSERT_EQ(KtG::get_state(), scene);
    std::vector<std::string> speakers;
    for (int i = 0; i < 3000 && KtG::get_state() == scene; ++i) {
      if (scene->waitTarget == enums::WaitTarget::USER_CLICK) {
        if (scene->textBox && scene->textBox->visible) speakers.push_back(scene->textBox->text);
        scene->getEvent("click_button", nullptr, Dynamic(), Dynamic::array({"next"}));
      }
      pump(1);
    }
    EXPECT_EQ(speakers, (std::vector<std::string>{"Ysolde", "Stranger", "Ferryman", "Ysolde",
                                                  "Stranger", "Ysolde", "Stranger"}))
        << (loaded ? "loaded" : "new");
  }
}

TEST_F(SampleTextsRoadTest, TheJournalsKeeperLineNamesTheKeeper) {
  auto journal = make<Popup_Journal>();
  const std::string line =
      hub->LOCALE_DATA->get(std::string("$JOURNAL_INDEX_KEEPER"), std::string("journal"), true)
          .value_or("");
  EXPECT_EQ(journal->fillNames(line), "Ysolde's pages, kept by YSOLDE.");
}

TEST_F(SampleTextsRoadTest, ARecruitJoinsNamedWithItsClass) {
  struct Case {
    const char* cls;
    const char* line;
  };
  for (const Case& c : {Case{"berserker", "Odran the berserker joins your party!"},
                        Case{"archer", "Odran the archer joins your party!"}}) {
    auto hero = make<Character>(c.cls, "odran", "Odran", 0.0, 1, nullptr, false);
    auto screen = make<State_YouGot>(hero, 40, "");
    KtG::switchState(screen);
    for (int i = 0; i < 600 && KtG::get_state() != screen; ++i) pump(1);
    ASSERT_EQ(KtG::get_state(), screen) << c.cls;
    pump(2);
    ASSERT_TRUE(screen->_ui) << c.cls;
    auto text = cast<kite::addons::ui::KtUIText>(screen->_ui->getAsset("text_recruit"));
    ASSERT_TRUE(text) << c.cls;
    EXPECT_EQ(text->text, c.line);
  }
}

// Every skill of every class with a story hero, at its first level: its description and tooltip
// hold no missing number and no raw key, and a trait's stat is told by its sentence.
TEST_F(SampleTextsRoadTest, StoryHeroesSkillTextsHoldNoMissingNumberNorRawKey) {
  EXPECT_EQ(keeper->skill_points, 0) << "the keeper has no point it could spend";
  auto field = make<kite::addons::ui::KtUIText>(0, 0, 200);
  auto clean = [](const std::string& where, const std::string& text) {
    EXPECT_EQ(text.find("NaN"), std::string::npos) << where << ": " << text;
    EXPECT_EQ(text.find('$'), std::string::npos) << where << ": " << text;
  };
  for (const char* cls : {"mcguffin", "berserker"}) {
    Ref<Character> hero = cls == std::string("mcguffin") ? keeper
                                                         : hub->party_data->getHero(cls);
    ASSERT_TRUE(hero) << cls;
    auto klass = PartyData::getCharacterClass(cls);
    ASSERT_TRUE(klass && klass->skillTree) << cls;
    for (const auto& list : {klass->skillTree->attacks, klass->skillTree->passives}) {
      if (!list) continue;
      for (const auto& skill : *list) {
        if (!skill) continue;
        const std::string where = std::string(cls) + " " + skill->name.value_or("");
        SCOPED_TRACE(where);
        clean(where,
              GameTexts::getSkillDescription(hero, nullptr, skill, 1, field)->str.value_or(""));
        auto tip =
            GameTexts::getSkillTooltipStrings(hero, skill, 1, false, std::nullopt, nullptr, field);
        clean(where + " tooltip", tip->a.value_or("") + "\n" + tip->b.value_or(""));
        const std::string stat = skill->GetInfo("stat");
        if (skill->GetInfo("type") == "stat_boost") {
          EXPECT_NE(tip->b.value_or(""), "*" + stat) << where << ": the stat's own name is no sentence";
          EXPECT_NE(GameTexts::statTxt(stat, false, "u"), stat) << where;
        }
      }
    }
  }
  auto calm = PartyData::getCharacterClass("mcguffin")->getSkill("calm");
  EXPECT_EQ(GameTexts::getSkillDescription(keeper, nullptr, calm, 1, field)->str.value_or(""),
            "+5 PSI");
}

// The custom settings show the failure penalty as the factor it is (-0.5 by default): its
// tooltip tells that number, not a share the stepper never shows.
TEST_F(SampleTextsRoadTest, TheFailurePenaltysTooltipTellsTheNumberItsStepperShows) {
  const std::string layout = loom::Assets::getText("assets/xml/ui/popup_newgamecustom.xml").value_or("");
  EXPECT_NE(layout.find("name=\"fail\""), std::string::npos);
  EXPECT_NE(layout.find("value=\"-0.5\""), std::string::npos) << "the party's own default";
  EXPECT_EQ(hub->party_data->failPenalty, -0.5);
  EXPECT_NE(UU::sysTxt("$MISC_FAIL_TT_TEXT").find("-0.5 takes half"), std::string::npos);
}

TEST_F(SampleTextsRoadTest, TheTitlesSecretNamesTheItemItGrants) {
  const std::string offer =
      hub->LOCALE_DATA->get(std::string("$T1N2"), std::string("goodies"), true).value_or("");
  auto ring = hub->itemIndex->getItem(enums::ItemClass::Accessory, "ring", 1);
  ASSERT_TRUE(ring);
  const std::string name = UU::lowerText(ring->get_name());
  EXPECT_NE(UU::lowerText(offer).find(name), std::string::npos) << offer;
  const std::string project = loom::Assets::getText("assets/colloquy/goodies.mpf").value_or("");
  EXPECT_NE(project.find("\"_,accessory,ring,1\""), std::string::npos) << "the offer shows the ring";
  // Taking it sets the flag whose goodie is that ring.
  hub->options->set("goodies.get_book_secret", Dynamic(true));
  EXPECT_EQ(hub->party_data->synchWithGoodies(), 1);
  EXPECT_FALSE(hub->party_data->_inventory->getAllItems(enums::ItemClass::Accessory, "ring")->empty());
}

}  // namespace
}  // namespace com::corvanta::vexil
