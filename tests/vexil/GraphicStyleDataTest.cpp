/*
 * Checks the table of style modes, heights, values and fonts, first with entries added by hand and
 * then with XML read by the loader. For the XML tests the fixture's bake() puts a text in place as
 * graphics.xml, runs the loader's graphics step and hands back the table the hub then holds.
 * Scales and font sizes also depend on two globals, the engine's game height and the current
 * session, which the tests overwrite and the fixture puts back.
 */
#include "vexil/data/GraphicStyleData.h"

#include <gtest/gtest.h>

#include <cmath>

#include "kite/KtG.h"
#include "kite/addons/ui/BorderDef.h"
#include "vexil/UserFoldersFixture.h"
#include "vexil/app/DataLoader.h"
#include "vexil/app/Main.h"
#include "vexil/data/GameSessionData.h"
#include "vexil/data/OmniData.h"

namespace com::corvanta::vexil {
namespace {

using enums::GraphicStyle;
using vellum::core::make;

// Keeps the engine's game size and the session cache as they were.
class GraphicStyleDataTest : public testing::UserFoldersFixture {
 protected:
  void SetUp() override {
    UserFoldersFixture::SetUp();
    oldHeight = kite::KtG::height;
    oldSession = GameSessionData::SESSION;
  }
  void TearDown() override {
    // Put back here and not at the end of a test, since a failed ASSERT leaves the test body early
    // while TearDown still runs.
    kite::KtG::height = oldHeight;
    GameSessionData::SESSION = oldSession;
    UserFoldersFixture::TearDown();
  }
  // The text must be in place before the loader runs. A refused table leaves here as a
  // vellum::core::Error, so callers that expect one wrap this call.
  vellum::core::Ref<GraphicStyleData> bake(const std::string& text) {
    addText("assets/xml/graphics.xml", text);
    make<DataLoader>(hub)->bakeGraphics();
    return hub->GRAPHICS;
  }
  int32_t oldHeight = 0;
  vellum::core::Ref<GameSessionData> oldSession;
};

TEST(GraphicStyle, TextForms) {
  // Case is ignored but the whole text has to match: a trailing blank ("hd ") or a mere beginning
  // ("origin") gives Unknown, as does no text at all.
  const std::pair<std::optional<std::string>, GraphicStyle> cases[] = {
      {"orig", GraphicStyle::Original},  {"ORIGINAL", GraphicStyle::Original},
      {"Orig", GraphicStyle::Original},  {"hd", GraphicStyle::HD},
      {"HD", GraphicStyle::HD},          {"hd ", GraphicStyle::Unknown},
      {"", GraphicStyle::Unknown},       {std::nullopt, GraphicStyle::Unknown},
      {"origin", GraphicStyle::Unknown}, {"unknown", GraphicStyle::Unknown}};
  for (const auto& [text, style] : cases)
    EXPECT_EQ(GraphicStyleData::strToStyle(text), style) << text.value_or("(none)");
  // The short form does not come back: "orig" is read as Original, which is written "original".
  EXPECT_EQ(GraphicStyleData::styleToStr(GraphicStyleData::strToStyle("orig")), "original");
  EXPECT_EQ(GraphicStyleData::styleToStr(GraphicStyle::HD), "hd");
  EXPECT_EQ(GraphicStyleData::styleToStr(GraphicStyle::Unknown), "unknown");
}

TEST(GraphicStyle, ModesPreferAGivenListOverTexts) {
  auto g = make<GraphicStyleData>();
  g->addMode("m", nullptr, std::vector<std::string>{"hd"});
  auto given = std::make_shared<std::vector<GraphicStyle>>(1, GraphicStyle::Original);
  g->addMode("m", given, std::vector<std::string>{"hd"});
  // Compares pointers: the mode holds the very list it was given, not one built from the texts.
  EXPECT_EQ(g->modes.at("m"), given);
  // With neither a list nor texts the mode keeps what it had.
  g->addMode("m", nullptr, std::nullopt);
  EXPECT_EQ(g->modes.at("m"), given);
  EXPECT_TRUE(g->isModeSupported("m", GraphicStyle::Original));
  EXPECT_FALSE(g->isModeSupported("m", GraphicStyle::HD));
  EXPECT_FALSE(g->isModeSupported("m", std::nullopt));
  EXPECT_FALSE(g->isModeSupported("n", GraphicStyle::Original));
}

TEST_F(GraphicStyleDataTest, ScalesFromTheHeights) {
  auto g = make<GraphicStyleData>();
  // No height is stored yet, so the result is 64 over the -1 that getHeight reports for an absent
  // id.
  EXPECT_EQ(g->getEffectiveScale("square", 64, true), -64);
  g->addHeight("square_hd", 128);
  g->addHeight("square", 0);
  // The flag picks the "_hd" entry: 64 / 128 = 0.5. With false the plain "square" is read.
  EXPECT_EQ(g->getEffectiveScale("square", 64, true), 0.5);
  // A height of 0 gives no scale, not an infinite one.
  EXPECT_EQ(g->getEffectiveScale("square", 64, false), -64);

  kite::KtG::height = 540;
  // Without a usable "native_hd" height, absent here and 0 below, the factor is 1; with 1080 it is
  // 540 / 1080 = 0.5.
  EXPECT_EQ(g->get_hdScaleFactor(), 1.0);
  g->addHeight("native_hd", 0);
  EXPECT_EQ(g->get_hdScaleFactor(), 1.0);
  g->addHeight("native_hd", 1080);
  EXPECT_EQ(g->get_hdScaleFactor(), 0.5);

  g->addHeight("square", 32);
  GameSessionData::SESSION = nullptr;
  // The session's square height over the table's "square": -1 stands in when there is no session,
  // and with one it is 48 / 32 = 1.5.
  EXPECT_EQ(g->get_battleSquareScale(), -1.0 / 32);
  GameSessionData::SESSION = make<GameSessionData>();
  GameSessionData::SESSION->squareHeight = 48;
  EXPECT_EQ(g->get_battleSquareScale(), 1.5);

  EXPECT_EQ(g->getHeight("nothing"), -1);
  // An absent value is NaN, which equals nothing, itself included, so it needs isnan and not
  // EXPECT_EQ.
  EXPECT_TRUE(std::isnan(g->getValue("nothing")));
}

// Sizes are meant for a height of 600 and truncated: 15 x 500 / 600 = 12.5 gives 12. A product
// that falls to 0 (20 x 25 / 600) keeps the size it was given.
TEST(GraphicStyle, FontSizesFollowTheGameHeight) {
  EXPECT_EQ(GraphicStyleData::scaledFontSize(20, 900), 30);
  EXPECT_EQ(GraphicStyleData::scaledFontSize(20, 600), 20);
  EXPECT_EQ(GraphicStyleData::scaledFontSize(20, 25), 20);
  EXPECT_EQ(GraphicStyleData::scaledFontSize(15, 500), 12);
}

TEST_F(GraphicStyleDataTest, TheGraphicsStepReadsModesHeightsValuesAndFonts) {
  auto g = bake(R"(<graphics>
      <mode id="Sprites" values="Original,HD"/>
      <mode id="cutscenes" values="original, hd"/>
      <mode id="bare"/>
      <scaling>
        <object id="Square" height="32"/>
        <object id="square" height="40"/>
        <object id="ratio" value="0.5"/>
        <object id="odd" height="tall" value="wide"/>
        <object id="cutscene_hd_scale" height="1080"/>
        <object id="cutscene_original_scale" height="600"/>
      </scaling>
      <scaling><object id="second" height="1"/></scaling>
      <fontdef name="Title" size="20"/>
      <fontdef id="Label" size="10"/>
    </graphics>)");
  EXPECT_TRUE(g->isModeSupported("sprites", GraphicStyle::HD));
  // Ids are lower-cased when the table is read, but a lookup is not, so callers must ask in lower
  // case.
  EXPECT_FALSE(g->isModeSupported("Sprites", GraphicStyle::HD));
  // The blank after the comma stays part of the name.
  EXPECT_TRUE(g->isModeSupported("cutscenes", GraphicStyle::Original));
  EXPECT_FALSE(g->isModeSupported("cutscenes", GraphicStyle::HD));
  // A mode without values is still stored, with Unknown as a style it supports.
  EXPECT_TRUE(g->isModeSupported("bare", GraphicStyle::Unknown));
  // "Square" and "square" become one id, and the later height, 40, replaces 32.
  EXPECT_EQ(g->getHeight("square"), 40);
  EXPECT_EQ(g->getHeight("ratio"), -1);
  EXPECT_EQ(g->getValue("ratio"), 0.5);
  // A height that is no number is stored as 0, unlike the -1 of an absent one; a value that is no
  // number reads as NaN.
  EXPECT_EQ(g->getHeight("odd"), 0);
  EXPECT_TRUE(std::isnan(g->getValue("odd")));
  // Only the first scaling element is read.
  EXPECT_EQ(g->getHeight("second"), -1);
  // A font goes by its name or, failing that, its id, lower-cased as well; false asks for the
  // stored size, unscaled.
  EXPECT_EQ(g->getFontDef("title", false)->get_size(), 20);
  EXPECT_TRUE(g->getFontDef("label"));
  EXPECT_FALSE(g->getFontDef("Title"));
}

TEST_F(GraphicStyleDataTest, FontDefinitionsAreScaledToTheGameHeightOnACopy) {
  auto g = bake(R"(<graphics><scaling><object id="cutscene_hd_scale" height="1080"/>
      <object id="cutscene_original_scale" height="600"/></scaling>
      <fontdef name="title" size="20" border="outline" border_color="0x000000" border_size="3"/>
      <fontdef name="plain" size="1"/></graphics>)");
  const int32_t height = kite::KtG::height;
  struct Case {
    int32_t height;
    int32_t size;
    double border;
  };
  // 900: 20 x 1.5 = 30 and 3 x 1.5 = 4.5 truncated; 25: both products fall to 0, so both stay.
  for (const Case& c : {Case{900, 30, 4}, Case{600, 20, 3}, Case{25, 20, 3}}) {
    // The height is read at each getFontDef call, so a change takes effect without another bake.
    kite::KtG::height = c.height;
    auto def = g->getFontDef("title");
    ASSERT_TRUE(def);
    EXPECT_EQ(def->get_size(), c.size) << c.height;
    ASSERT_TRUE(def->border);
    EXPECT_EQ(def->border->size, c.border) << c.height;
  }
  kite::KtG::height = 300;
  EXPECT_EQ(g->getFontDef("plain")->get_size(), 1) << "half of 1 truncates to 0: kept";
  kite::KtG::height = height;
  auto stored = g->getFontDef("title", false);
  EXPECT_EQ(stored, g->getFontDef("title", false)) << "unscaled is the stored one";
  // Still 20 and 3 after the scaled reads above, so those changed copies and not the stored
  // definition or its border.
  EXPECT_EQ(stored->get_size(), 20);
  EXPECT_EQ(stored->border->size, 3);
  EXPECT_FALSE(g->getFontDef("missing"));
}

TEST_F(GraphicStyleDataTest, AScalingTableWithoutBothCutsceneHeightsIsRefusedNamingTheFile) {
  // Neither height, each one alone, and an HD height of 0, which is refused like a missing one.
  for (const char* objects :
       {"", R"(<object id="cutscene_hd_scale" height="1080"/>)",
        R"(<object id="cutscene_original_scale" height="600"/>)",
        R"(<object id="cutscene_hd_scale" height="0"/><object id="cutscene_original_scale" height="600"/>)"}) {
    try {
      bake(std::string("<graphics><scaling>") + objects + "</scaling></graphics>");
      // ADD_FAILURE does not end the test, so the remaining tables are still tried.
      ADD_FAILURE() << "accepted: " << objects;
    } catch (const vellum::core::Error& e) {
      const std::string message = e.message();
      EXPECT_NE(message.find("assets/xml/graphics.xml"), std::string::npos) << message;
      EXPECT_NE(message.find("cutscene_"), std::string::npos) << message;
    }
  }
}

TEST_F(GraphicStyleDataTest, WithoutScalingOrTableThereAreNoHeightsOrFonts) {
  auto g = bake(R"(<graphics><mode id="sprites" values="hd"/><fontdef name="title"/></graphics>)");
  EXPECT_TRUE(g->isModeSupported("sprites", GraphicStyle::HD));
  EXPECT_EQ(g->getHeight("square"), -1);
  // The fontdef in the text is not kept, because fonts are stored only when there is a scaling
  // element. Its absence is no error here, though one without the cutscene heights is.
  EXPECT_FALSE(g->getFontDef("title"));

  auto previous = hub->GRAPHICS;
  library->roots.clear();
  auto empty = bake("");
  // A bake that yields nothing still gives the hub a new, empty table, so no modes or heights
  // linger from the one before.
  EXPECT_NE(empty, previous);
  EXPECT_TRUE(empty->modes.empty());
  EXPECT_TRUE(empty->heights.empty());
}

TEST_F(GraphicStyleDataTest, TheShippedTableHasTheHeightsTheGameAsksFor) {
  // Calls the loader directly, since bake() would put a text of the test's own in place of the
  // shipped table.
  make<DataLoader>(hub)->bakeGraphics();
  auto g = hub->GRAPHICS;
  // Above 0 rules out both an absent id (-1) and a height that could not be read (0).
  for (const char* id :
       {"native_hd", "native_hd_overworld", "minimum", "overworld", "overworld_hd",
        "overworld_character", "overworld_character_hd", "overworld_feature_hd", "square",
        "square_hd", "tile", "tile_hd", "item", "item_hd", "item_big", "item_big_hd", "head",
        "stat", "wave_block", "ui_sigil_hd", "party_character_portrait_hd", "cutscene_hd_scale",
        "cutscene_original_scale", "hd_scale", "over_scale"})
    EXPECT_GT(g->getHeight(id), 0) << id;
  EXPECT_TRUE(g->isModeSupported("sprites", GraphicStyle::Original));
  EXPECT_TRUE(g->isModeSupported("cutscenes", GraphicStyle::Original));
  EXPECT_EQ(g->fontdefs.size(), 2u);
  EXPECT_TRUE(g->getFontDef("spell_icon", false));
}

}  // namespace
}  // namespace com::corvanta::vexil
