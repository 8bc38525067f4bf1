/*
 * Exercises the factories that turn XML documents into creature records and art. The first test
 * builds each kind by class name and checks its place in the inheritance chain; the later ones
 * follow a document from loadFile through processXML to bakeData, then look up records by name.
 * The rest concern getGraphicSub, which picks and prepares an entity's skin from a definition
 * cached in the session. That definition is shared and rewritten by each call, so a result is only
 * good until the next call for the same entity. Hub and session are globals, which the fixture
 * swaps out and puts back around each test.
 */
#include "vexil/creatures/Factory_Basic.h"

#include <gtest/gtest.h>

#include "vellum/core/Reflect.h"
#include "vexil/creatures/Factory_Creature.h"

namespace {

using com::corvanta::vexil::Factory_Basic;
using com::corvanta::vexil::Factory_Creature;
using vellum::core::Reflect;

// The start-up builds the battle factories by name: each kind is made so and stands in the
// chain the battle walks (every factory is a basic one; enemies and defenders are creature
// factories, effects are not), and cleaning a fresh factory through the base is harmless twice.
TEST(Factory_Basic, FactoriesAreMadeByNameInOneChain) {
  struct Case {
    const char* name;
    bool creature;
  };
  const Case cases[] = {{"com.corvanta.vexil.Factory_Basic", false},
                        {"com.corvanta.vexil.Factory_Creature", true},
                        {"com.corvanta.vexil.Factory_Enemy", true},
                        {"com.corvanta.vexil.Factory_Defender", true},
                        {"com.corvanta.vexil.Factory_Effect", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto made = Reflect::createInstance(c.name);
    ASSERT_TRUE(made);
    // The object reports the name it was requested by, so a name that led to a different factory
    // would be caught here.
    EXPECT_EQ(made->getClass().name(), c.name);
    // The chain is checked twice, through the reflection layer and through dynamic_cast below,
    // since the two could disagree.
    EXPECT_TRUE(Reflect::is<Factory_Basic>(made.get()));
    EXPECT_EQ(Reflect::is<Factory_Creature>(made.get()), c.creature);
    auto* factory = dynamic_cast<Factory_Basic*>(made.get());
    ASSERT_NE(factory, nullptr);
    factory->clean();
    factory->clean();
  }
}

}  // namespace

#include <stdexcept>
#include <string>
#include <vector>

#include "kite/addons/ui/AssetFixture.h"
#include "kite/editors/EntityGraphics.h"
#include "kite/editors/EntitySkin.h"
#include "loom/AssetLibrary.h"
#include "OptionsTestUtil.h"
#include "vellum/core/Error.h"
#include "vellum/core/Trace.h"
#include "vellum/display/BitmapData.h"
#include "vexil/creatures/EntityParams.h"
#include "vexil/data/GameSessionData.h"
#include "vexil/app/Main.h"
#include "vexil/data/OmniData.h"
#include "vexil/creatures/VEXILEntitySprite.h"

namespace com::corvanta::vexil {
namespace {

using kite::editors::EntityGraphics;
using vellum::core::make;
using vellum::core::Ref;

// Counts its bakes; throws what it is told to from the bake.
class CountingFactory : public Factory_Creature {
 public:
  int bakes = 0;
  std::string rootSeen;
  int failWith = 0;  // 1: the system's error, 2: another exception
  // Counts and notes the root element before it throws, so a test can tell a bake that failed from
  // one that never started. After init no document has been given yet, and the name is left empty.
  void bakeData() override {
    ++bakes;
    rootSeen = myXML ? myXML.name() : "";
    if (failWith == 1) throw vellum::core::Error("no such class");
    if (failWith == 2) throw std::runtime_error("out of memory");
  }
};

// The source tree's assets, an empty hub (original art unless made HD) and a session whose
// entity cache the test may drop.
class FactoryTest : public kite::addons::ui::testing::AssetFixture {
 protected:
  // Saves the two globals before replacing them, so other tests in the process get their own back.
  // The default roots make the source tree's entity files reachable, while addText can still add
  // documents of a test's own. Traces go into log, one line each, because loadFile reports its
  // errors that way.
  void SetUp() override {
    AssetFixture::SetUp();
    _library->roots = loom::AssetLibrary::defaultRoots();
    savedHub = OmniData::OMNI;
    savedSession = GameSessionData::SESSION;
    OmniData::OMNI = make<OmniData>();
    GameSessionData::SESSION = make<GameSessionData>();
    vellum::core::Trace::set([this](const vellum::core::Dynamic& v, const vellum::core::Trace::PosInfos*) {
      log += v.asString() + "\n";
    });
  }
  // The trace sink is removed first: it captures this fixture, and a trace arriving after the
  // fixture is gone would write into freed memory.
  void TearDown() override {
    vellum::core::Trace::set({});
    OmniData::OMNI = savedHub;
    GameSessionData::SESSION = savedSession;
    AssetFixture::TearDown();
  }
  Ref<OmniData> savedHub;
  Ref<GameSessionData> savedSession;
  std::string log;
};

TEST_F(FactoryTest, InitAndEachDocumentBakeOnceAndOnlyTheSystemsErrorsAreShown) {
  auto f = make<CountingFactory>();
  int called = 0;
  f->init(vellum::core::Callable<void()>([&] { ++called; }));
  EXPECT_EQ(f->bakes, 1);
  EXPECT_EQ(called, 0) << "the hook is only kept";
  f->processXML("<?xml version=\"1.0\"?><defender><a/></defender>");
  f->processXML("<enemy/>");
  // One bake from init and one for each of the two documents.
  EXPECT_EQ(f->bakes, 3);
  EXPECT_EQ(f->rootSeen, "enemy") << "each document replaces the last";
  addText("assets/xml/f.xml", "<classes/>");
  f->loadFile("assets/xml/f.xml");
  EXPECT_EQ(f->rootSeen, "classes");
  EXPECT_TRUE(log.empty()) << log;
  struct Case {
    const char* path;
    int failWith;
    const char* shown;
  };
  addText("assets/xml/bad.xml", "<classes><open></classes>");
  // The padding alone has MAX_BYTES characters, so the two tags put the document 19 bytes over the
  // cap. It is well formed, which leaves its size as the only reason to refuse it.
  addText("assets/xml/huge.xml",
          "<classes>" + std::string(vellum::xml::XmlElement::MAX_BYTES, ' ') + "</classes>");
  // The rows fail at different stages: the asset is missing, the bake throws, the tags do not
  // match, the text is too long. All four have to end as one trace with the same opening and the
  // method's name at the end.
  for (const Case& c : {Case{"assets/xml/none.xml", 0, "there is no text asset assets/xml/none.xml"},
                        Case{"assets/xml/f.xml", 1, "no such class"},
                        Case{"assets/xml/bad.xml", 0, "bad.xml"},
                        Case{"assets/xml/huge.xml", 0, "huge.xml"}}) {
    SCOPED_TRACE(c.path);
    // The check below wants the message at the very start of the log, so the previous row's line
    // has to be gone.
    log.clear();
    f->failWith = c.failWith;
    f->loadFile(c.path);
    EXPECT_EQ(log.rfind("Error: Error loading XML file. ", 0), 0u) << log;
    EXPECT_NE(log.find(c.shown), std::string::npos) << log;
    EXPECT_NE(log.find("  (Factory_Basic.loadFile())"), std::string::npos) << log;
  }
  EXPECT_EQ(f->rootSeen, "classes") << "the document over the cap was never baked";
  // An exception of another kind is not turned into a trace; it passes through loadFile to the
  // caller.
  f->failWith = 2;
  EXPECT_THROW(f->loadFile("assets/xml/f.xml"), std::runtime_error);
  f->destroy();
  EXPECT_FALSE(f->callback_finished);
  EXPECT_FALSE(f->myXML);
}

TEST_F(FactoryTest, RecordsAreFoundByExactName) {
  auto f = make<Factory_Basic>();
  auto rat = make<EntityParams>();
  rat->name = "rat";
  // The art's name differs from the creature's on purpose, so the lookups below show which of the
  // two they return.
  rat->graphics = make<EntityGraphics>();
  rat->graphics->name = "rat_art";
  auto bare = make<EntityParams>();
  bare->name = "ghost";
  f->list_params->push_back(rat);
  f->list_params->push_back(bare);
  EXPECT_EQ(f->getParams("rat"), rat);
  EXPECT_FALSE(f->getParams("Rat"));
  auto copy = f->getGraphics("rat");
  ASSERT_TRUE(copy);
  // The caller gets an object of its own and can change it without touching the record.
  EXPECT_NE(copy, rat->graphics);
  EXPECT_EQ(copy->name, "rat_art");
  // Null covers both cases: a record that has no graphics, and a name with no record at all.
  EXPECT_FALSE(f->getGraphics("ghost"));
  EXPECT_FALSE(f->getGraphics("imp"));
  EXPECT_EQ(f->getGraphicStr("rat"), "rat_art");
  // With no record, the name asked for is returned unchanged instead of an empty string.
  EXPECT_EQ(f->getGraphicStr("imp"), "imp");
  EXPECT_FALSE(f->getGraphicClass());
  f->destroy();
  EXPECT_TRUE(f->list_params->empty());
  // The test still holds rat, so it can see that destroy took the record itself apart and did not
  // merely empty the list.
  EXPECT_FALSE(rat->graphics) << "the records are destroyed";
}

TEST_F(FactoryTest, GraphicSubReadsAnEntityOncePerSessionAndRewritesThatOneDefinition) {
  auto f = make<Factory_Creature>();
  // The skin asked for here is not part of the cache key, which is the type and the name,
  // "defenders:berserker". The next call leaves the skin out and still gets the same object.
  auto a = f->getGraphicSub("berserker", "defenders", nullptr, "hero", "");
  auto b = f->getGraphicSub("berserker", "defenders");
  EXPECT_EQ(a, b) << "the session's one definition";
  EXPECT_EQ(GameSessionData::SESSION->getEntityGraphics("defenders:berserker"), a);
  EXPECT_EQ(a->ignoreColor.asInt(), 1);
  // Takes the cache away. The fixture kept the earlier session and restores it afterwards.
  GameSessionData::SESSION = nullptr;
  auto c = f->getGraphicSub("berserker", "defenders");
  auto d = f->getGraphicSub("berserker", "defenders");
  EXPECT_NE(c, d) << "without a session every call reads the file";
  EXPECT_NE(c, a);
}

TEST_F(FactoryTest, GraphicSubBuildsTheSkinNameOfTheArtStyle) {
  // The name is the skin, then the suffix, then the flags' endings. With HD, "hero", "icon" and
  // crop it becomes "hero_icon_crop_hd". Crop counts only for the icon and gives way to big; big
  // never gets "_hd"; half adds "_half" only in HD and without a suffix.
  struct Case {
    bool hd;
    const char* skin;
    const char* suffix;
    bool big, crop, half;
    const char* name;
  };
  const Case cases[] = {
      {false, "hero", "icon", false, false, false, "hero_icon"},
      {false, "generic", "", false, false, false, "generic"},
      {false, "generic", "icon", false, false, false, "generic_icon"},
      {false, "hero", "head", true, false, false, "hero_head_big"},
      {false, "hero", "icon", true, true, false, "hero_icon_big"},
      {false, "hero", "icon", false, true, false, "hero_icon_crop"},
      {false, "hero", "head", false, true, false, "hero_head"},
      {false, "hero", "", false, false, true, "hero"},
      {true, "hero", "icon", false, false, false, "hero_icon_hd"},
      {true, "hero", "", false, false, true, "hero_hd_half"},
      {true, "hero", "icon", false, false, true, "hero_icon_hd"},
      {true, "hero", "icon", false, true, false, "hero_icon_crop_hd"},
      {true, "hero", "head", false, true, false, "hero_head_hd"},
      {true, "hero", "icon", true, false, false, "hero_icon_big"},
      {true, "generic", "nothing", false, false, false, "generic_nothing"},
  };
  auto f = make<Factory_Creature>();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The style is changed for each row on the same factory, so it has to be read at each call and
    // not remembered.
    OmniData::OMNI->options =
        testing::optionsOf({{"video.graphics.sprites", c.hd ? "hd" : "original"}});
    auto g = f->getGraphicSub("berserker", "defenders");
    // Spoils the scale of the shared definition. The next call returns that same object and has to
    // set it back to 1, or one user's scaling would carry over to the next.
    g->scaleX = g->scaleY = 3;
    g = f->getGraphicSub("berserker", "defenders", nullptr, c.skin, c.suffix, c.big, true, c.crop,
                         c.half);
    EXPECT_EQ(g->skinName, c.name);
    // Smoothing follows the chosen style and not the skin found: "hero_icon_big" in the HD rows
    // has no HD art in its name but is still marked smooth.
    EXPECT_EQ(g->scaleSmooth, c.hd);
    EXPECT_EQ(g->scaleX, 1);
    EXPECT_EQ(g->scaleY, 1);
  }
}

TEST_F(FactoryTest, GraphicSubGivesTheSkinItsColoursAndASpriteKeepsItsLook) {
  auto f = make<Factory_Creature>();
  using Colors = Factory_Creature::Colors;
  // The hero skin's file gives the cloak 0xC02828 and the paint 0x2A6AC0: a creature's own
  // colours stand over them as far as they go, and one without any wears the file's, whoever
  // was prepared before.
  struct Row {
    // Null and an empty list are separate rows that have to give the same result, the file's own
    // colours.
    std::shared_ptr<Colors> own;
    Colors worn;
  };
  const Row rows[] = {
      {std::make_shared<Colors>(Colors{0xFF112233u, 0xFF445566u, 0xFF778899u}),
       {0xFF112233u, 0xFF445566u, 0xFF778899u}},
      {std::make_shared<Colors>(Colors{0xFF112233u}), {0xFF112233u, 0x2A6AC0u}},
      {nullptr, {0xC02828u, 0x2A6AC0u}},
      {std::make_shared<Colors>(), {0xC02828u, 0x2A6AC0u}},
  };
  vellum::core::Ref<EntityGraphics> g;
  for (const Row& r : rows) {
    g = f->getGraphicSub("berserker", "defenders", r.own, "hero", "");
    // The colours are read through two pointers, so a missing skin or list stops the test here
    // instead of crashing it.
    ASSERT_TRUE(g->get_skin() && g->get_skin()->list_colors);
    const auto& worn = *g->get_skin()->list_colors;
    // A short list is filled up from the file: one own colour, 0x112233, is followed by the file's
    // second, 0x2A6AC0. The comparison below masks out the alpha byte, which the file's values do
    // not carry here.
    ASSERT_EQ(worn.size(), r.worn.size()) << (r.own ? r.own->size() : 0);
    for (size_t i = 0; i < worn.size(); ++i)
      EXPECT_EQ(worn[i] & 0xFFFFFFu, r.worn[i] & 0xFFFFFFu) << i;
    // Applies to the first row only, where three own colours cover the file's two. The skin then
    // holds the creature's list itself and not a copy, so a later change to that list would show
    // in the skin too.
    if (r.own && r.own->size() >= r.worn.size()) {
      EXPECT_EQ(g->get_skin()->list_colors, r.own) << "a whole list is worn as it is";
    }
  }

  auto sprite = make<VEXILEntitySprite>(0.0, 0.0, g);
  // Redraws the frame first, then returns its pixels as a separate vector, so the earlier picture
  // can still be compared after the definition has changed.
  auto pixels = [](kite::KtSprite& s) {
    s.updateFramePixels();
    return s.framePixels->getVector(s.framePixels->rect());
  };
  const auto before = pixels(*sprite);
  // Rewrites the definition that the sprite was loaded from, as happens when another creature of
  // the same class is prepared.
  f->getGraphicSub("berserker", "defenders", nullptr, "generic", "");
  EXPECT_EQ(g->skinName, "generic") << "the shared definition is rewritten";
  EXPECT_EQ(pixels(*sprite), before) << "the loaded sprite keeps its look";
}

TEST_F(FactoryTest, AnEntityNameThatLeavesItsFolderIsRefusedNamingIt) {
  auto f = make<Factory_Creature>();
  // The rows climb out through the name, through the type, with a bare ".." and with a backslash,
  // which also separates folders on Windows.
  for (auto [name, type] : {std::pair{"../enemies/mire_rat", "defenders"},
                            std::pair{"mire_rat", "../xml"}, std::pair{"..", "defenders"},
                            std::pair{"a\\b", "defenders"}}) {
    SCOPED_TRACE(name);
    try {
      f->getGraphicSub(name, type);
      // Reached only when nothing was thrown. An exception of another type is not caught here and
      // fails the test as well.
      ADD_FAILURE() << "accepted";
    } catch (const vellum::core::Error& e) {
      // The message has to carry the refused path as it was put together, for example
      // "entities/defenders/../enemies/mire_rat", so whoever edits the data can find the wrong
      // entry.
      EXPECT_NE(std::string(e.what()).find(std::string("entities/") + type + "/" + name),
                std::string::npos)
          << e.what();
    }
  }
}

}  // namespace
}  // namespace com::corvanta::vexil
