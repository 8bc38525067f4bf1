// The puppet records and the puppet factory: lookup by the lower-cased name, the art style's
// skin and the screen's scale, and the sprite without image for a skin the graphics lack.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "kite/KtG.h"
#include "kite/editors/EntityGraphics.h"
#include "kite/editors/EntitySprite.h"
#include "vellum/core/Dynamic.h"
#include "vellum/display/BitmapData.h"
#include "vellum/xml/XmlElement.h"
#include "vexil/BattleModelFixture.h"
#include "vexil/creatures/Factory_Puppet.h"
#include "vexil/data/OptionsData.h"
#include "vexil/creatures/PuppetEntry.h"
#include "vexil/SpriteModeOptions.h"

namespace com::corvanta::vexil {
namespace {

using vellum::core::make;
using vellum::core::Ref;

// Gives each test a factory built on the fixture's hub, with helpers that switch the art style and
// build a puppet record from inline XML. Tests change the hub's options, its puppet list and the
// global screen height, then ask the same factory again, so they also check that nothing from an
// earlier call leaks into a later one.
class Factory_PuppetTest : public test::BattleModelFixture {
 protected:
  void SetUp() override {
    BattleModelFixture::SetUp();
    // The screen height is a static shared by the whole process, so it is put back in TearDown or
    // later tests would run at the last height set here.
    savedHeight = kite::KtG::height;
    factory = make<Factory_Puppet>(hub.get());
  }
  // Undoes SetUp in reverse: the factory goes before the base fixture takes down the battle data
  // it was built on.
  void TearDown() override {
    kite::KtG::height = savedHeight;
    factory->destroy();
    BattleModelFixture::TearDown();
  }
  void setHD(bool hd) { hub->options = test::spriteModeOptions(hd); }
  static Ref<PuppetEntry> entry(const std::string& xml) {
    return PuppetEntry::fromXML(vellum::xml::XmlElement::parse(xml, "test").firstElement());
  }
  int32_t savedHeight = 0;
  Ref<Factory_Puppet> factory;
};

TEST_F(Factory_PuppetTest, RecordsAreFoundByTheirLowerCasedNameFirstOneWins) {
  EXPECT_EQ(factory->data_id, "puppet");
  ASSERT_TRUE(factory->getEntry("brannoc"));
  // Only the record's name is lower-cased, when it is read ("Ox" becomes "ox", while "G" and "S"
  // keep their case); the name asked for is matched as given, so callers must pass it in lower
  // case.
  EXPECT_FALSE(factory->getEntry("Brannoc"));
  auto dusk = factory->getEntry("brannoc_dusk");  // named by its id
  ASSERT_TRUE(dusk);
  // Colours print as signed 32-bit ARGB: -8363968 is 0xFF806040 and -12566432 is 0xFF404060.
  EXPECT_EQ(dusk->toString(), "{name:brannoc_dusk,graphic:berserker,skin:dusk,colors:[-8363968,-12566432]}");
  EXPECT_EQ(entry("<puppet name=\"Ox\" graphic=\"G\" skin=\"S\"/>")->toString(),
            "{name:ox,graphic:G,skin:S,colors:null}");
  hub->list_puppets->push_back(entry("<puppet name=\"brannoc\" graphic=\"other\"/>"));
  EXPECT_EQ(factory->getEntry("brannoc")->graphic, "berserker");
  EXPECT_FALSE(factory->get("nobody"));
}

TEST_F(Factory_PuppetTest, TheSpriteTakesTheArtStylesSkinAndTheScreensScale) {
  // The original style scales by whole steps of 500 rows: 499 gives 0, 500 to 999 give 1 (48 high)
  // and 1000 gives 2 (96). The HD style scales in proportion to 600 rows, so 720 gives 48 * 1.2 =
  // 57.6, which the tolerance of 1 accepts as 58.
  struct Case {
    bool hd;
    int32_t height;
    const char* name;
    const char* skin;
    int32_t frameHeight;
  } const cases[] = {
      {false, 500, "brannoc", "plain", 48},     {false, 499, "brannoc", "plain", 0},
      {false, 600, "brannoc", "plain", 48},     {false, 999, "brannoc", "plain", 48},
      {false, 1000, "brannoc", "plain", 96},    {true, 600, "brannoc", "plain_hd", 48},
      {true, 720, "brannoc", "plain_hd", 58},   {true, 600, "brannoc_dusk", "dusk", 24},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.height));
    setHD(c.hd);
    kite::KtG::height = c.height;
    auto sprite = factory->get(c.name);
    ASSERT_TRUE(sprite);
    // Shown this high, whether the sheet was redrawn at the scale or is scaled when drawn.
    EXPECT_NEAR(sprite->frameHeight * sprite->scale->y, c.frameHeight, 1);
    // The skin passed is the record's own, without "_hd"; the factory picks the style's variant,
    // and "dusk" stays "dusk" even in HD.
    auto g = factory->getGraphic("berserker", nullptr, factory->getEntry(c.name)->skin);
    EXPECT_EQ(g->skinName, c.skin);
    EXPECT_EQ(g->scaleSmooth, c.hd);
    EXPECT_EQ(g->scaleX, 1) << "each call sets the scale back";
  }
}

TEST_F(Factory_PuppetTest, ASkinTheGraphicsLackGivesASpriteWithoutImage) {
  setHD(false);
  kite::KtG::height = 600;
  hub->list_puppets->push_back(entry("<puppet name=\"ghost\" graphic=\"berserker\" skin=\"none\"/>"));
  auto sprite = factory->get("ghost");
  ASSERT_TRUE(sprite);
  EXPECT_EQ(sprite->frameHeight, 0);
  EXPECT_FALSE(factory->getGraphic("berserker", nullptr, "none")->get_skin());
  // A graphic name stays one file of the puppets' folder.
  EXPECT_THROW(factory->getGraphic("../defenders/archer", nullptr), vellum::core::Error);
  // A graphic that isn't there gives null, unlike a name that leaves the folder, which throws.
  EXPECT_FALSE(factory->getGraphic("no_such_puppet", nullptr));
}

}  // namespace
}  // namespace com::corvanta::vexil

namespace com::corvanta::vexil {
namespace {

// The shared graphics are rewritten by each call; a sprite built before keeps its own look.
TEST_F(Factory_PuppetTest, TwoPuppetsOfOneGraphicKeepTheirOwnSkinsAndColours) {
  setHD(false);
  kite::KtG::height = 600;
  auto frame = [](const Ref<kite::editors::EntitySprite>& s) {
    auto pixels = s->updateFramePixels();
    std::vector<uint32_t> out;
    for (int32_t y = 0; y < pixels->height(); ++y)
      for (int32_t x = 0; x < pixels->width(); ++x) out.push_back(pixels->getPixel32(x, y));
    return out;
  };
  // All three are built before any frame is drawn, so the dusk puppet has already rewritten the
  // shared graphics when the first one's pixels are read.
  auto plain = factory->get("brannoc");
  auto dusk = factory->get("brannoc_dusk");
  auto again = factory->get("brannoc");
  ASSERT_TRUE(plain && dusk && again);
  EXPECT_EQ(frame(plain), frame(again));
  const auto shown = frame(plain);
  // At least one pixel must be non-zero, since two blank frames would also pass the equality check
  // above.
  EXPECT_NE(std::count(shown.begin(), shown.end(), 0u), static_cast<std::ptrdiff_t>(shown.size()))
      << "the first puppet still shows its skin";
  EXPECT_EQ(factory->getGraphic("berserker", nullptr, "dusk")->skinName, "dusk");
}

}  // namespace
}  // namespace com::corvanta::vexil
