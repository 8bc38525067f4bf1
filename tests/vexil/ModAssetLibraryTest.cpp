#include "vexil/data/ModAssetLibrary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "TempFolder.h"
#include "vellum/core/Error.h"
#include "loom/text/Font.h"
#include "vellum/display/BitmapData.h"
#include "vellum/xml/XmlElement.h"

namespace com::corvanta::vexil {
namespace {

namespace fs = std::filesystem;
using vellum::core::make;
using vellum::core::Ref;

class ModAssetLibraryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    mod = root / "MyMod";
    fs::create_directories(mod);
    base = make<loom::AssetLibrary>();
    auto add = [&](const std::string& id, const std::string& type, const std::string& text) {
      base->entries[id] = {type, std::vector<uint8_t>(text.begin(), text.end()), ""};
    };
    add("assets/xml/options/pc.xml", "TEXT", "base options");
    add("xml/options/pc.xml", "TEXT", "base plain");
    add("settings.xml", "TEXT", "base settings");
    add("assets/gfx/a.png", "IMAGE", "");
  }
  void put(const std::string& rel, const std::string& text) {
    fs::create_directories((mod / rel).parent_path());
    std::ofstream(mod / rel, std::ios::binary) << text;
  }
  Ref<ModAssetLibrary> library(bool withFallback = true) {
    return make<ModAssetLibrary>(mod.string(), withFallback ? base : nullptr);
  }

  testfiles::TempFolder temp{"evig-modlib"};
  const fs::path root = temp.path();
  fs::path mod;
  Ref<loom::AssetLibrary> base;
};

TEST_F(ModAssetLibraryTest, TheModsFileShadowsTheBaseOneUntilItIsGone) {
  put("xml/options/pc.xml", "mod options");
  auto lib = library();
  EXPECT_TRUE(lib->fallBackToDefault);
  EXPECT_EQ(lib->getText("assets/xml/options/pc.xml"), "mod options");
  EXPECT_EQ(lib->getText("xml/options/pc.xml"), "mod options");
  EXPECT_EQ(lib->file("assets/xml/options/pc.xml"), mod.string() + "/xml/options/pc.xml");
  EXPECT_EQ(lib->getPath("assets/xml/options/pc.xml"),
            fs::canonical(mod / "xml/options/pc.xml").string());
  fs::remove(mod / "xml/options/pc.xml");
  EXPECT_EQ(lib->getText("assets/xml/options/pc.xml"), "base options");
  EXPECT_EQ(lib->getText("xml/options/pc.xml"), "base plain");
  // Added after construction: served at once.
  put("maps/index.xml", "<maps/>");
  EXPECT_TRUE(lib->exists("assets/maps/index.xml", "FONT")) << "a mod file answers every type";
  EXPECT_TRUE(lib->isLocal("assets/maps/index.xml", "SOUND"));
  EXPECT_EQ(lib->getBytes("assets/maps/index.xml")->size(), 7u);
}

// A mod's layout in plain pixels where the game's own takes the window's unit from the shared
// units is stood in for by the game's own, told once in one line by the mod's file as a layout
// lacking what the game reads is: it opened at 1:1 with a line and no notice. Where the game's
// own is in pixels too, or the mod's sets its own unit, the mod's is served.
TEST_F(ModAssetLibraryTest, AModsLayoutInPixelsWhereTheGamesOwnTakesTheUnitIsStoodIn) {
  const std::string units = "<layout><include name=\"ui/units\"/><sprite x=\"10pt\"/></layout>";
  const std::string pixels = "<layout><sprite name=\"back\" x=\"190\" y=\"150\"/></layout>";
  const std::string own = "<layout><point_size value=\"screen.height/600\"/></layout>";
  for (const char* id : {"assets/xml/ui/popup_tips.xml", "assets/xml/ui/kept.xml"})
    base->entries[id] = {"TEXT", std::vector<uint8_t>(units.begin(), units.end()), ""};
  base->entries["assets/xml/ui/plain.xml"] = {
      "TEXT", std::vector<uint8_t>(pixels.begin(), pixels.end()), ""};
  put("xml/ui/popup_tips.xml", pixels);
  put("xml/ui/plain.xml", pixels);
  put("xml/ui/kept.xml", own);
  auto lib = library();
  (void)ModAssetLibrary::takeDamagedFiles();
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(lib->getText("assets/xml/ui/popup_tips.xml"), units);
    EXPECT_EQ(lib->getText("assets/xml/ui/plain.xml"), pixels);
    EXPECT_EQ(lib->getText("assets/xml/ui/kept.xml"), own);
  }
  const auto told = ModAssetLibrary::takeDamagedFiles();
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0].why, fs::canonical(mod / "xml/ui/popup_tips.xml").string() +
                             ": a layout in plain pixels (no <include name=\"ui/units\"/>) where "
                             "the game's own takes the window's unit");
}

TEST_F(ModAssetLibraryTest, OnlyTheFirstAssetsPrefixGoes) {
  put("assets/x.txt", "twice");
  put("kite/sounds/beep.ogg", "beep");
  auto lib = library(false);
  EXPECT_EQ(lib->getText("assets/assets/x.txt"), "twice");
  EXPECT_EQ(lib->getText("assets/x.txt"), std::nullopt);
  EXPECT_EQ(lib->getText("kite/sounds/beep.ogg"), "beep");
}

TEST_F(ModAssetLibraryTest, WithoutAFallbackUnknownIdsAreEmpty) {
  auto lib = library(false);
  EXPECT_FALSE(lib->fallBackToDefault);
  EXPECT_FALSE(lib->exists("assets/xml/options/pc.xml"));
  EXPECT_FALSE(lib->isLocal("assets/xml/options/pc.xml"));
  EXPECT_EQ(lib->getPath("assets/xml/options/pc.xml"), "");
  EXPECT_EQ(lib->getBytes("assets/xml/options/pc.xml"), std::nullopt);
  EXPECT_EQ(lib->getText("assets/xml/options/pc.xml"), std::nullopt);
  EXPECT_EQ(lib->getImage("assets/gfx/a.png"), nullptr);
  EXPECT_EQ(lib->getFont("assets/fonts/a.ttf"), nullptr);
  EXPECT_EQ(lib->getAudioBuffer("assets/audio/a.ogg"), nullptr);
  EXPECT_TRUE(lib->list().empty());
}

TEST_F(ModAssetLibraryTest, OnlyRegularFilesInsideTheModFolderAnswer) {
  fs::create_directories(root / "secret");
  std::ofstream(root / "secret" / "key.txt") << "secret";
  fs::create_directories(mod / "xml");
  fs::create_symlink(root / "secret" / "key.txt", mod / "xml" / "linked.txt");
  fs::create_directory_symlink(root / "secret", mod / "dirlink");
  put("inner/real.txt", "real");
  fs::create_symlink(mod / "inner" / "real.txt", mod / "xml" / "inside.txt");
  auto lib = library(false);
  EXPECT_FALSE(lib->check("assets/xml/linked.txt")) << "a link leading out of the mod";
  EXPECT_FALSE(lib->check("dirlink/key.txt"));
  EXPECT_EQ(lib->getText("assets/xml/linked.txt"), std::nullopt);
  EXPECT_TRUE(lib->check("assets/xml/inside.txt")) << "a link within the mod is fine";
  EXPECT_EQ(lib->getText("assets/xml/inside.txt"), "real");
  EXPECT_FALSE(lib->check("assets/xml")) << "a folder is no asset";
  EXPECT_FALSE(lib->check("assets/"));
  for (const auto& id : std::vector<std::string>{"assets/../secret/key.txt", "../secret/key.txt",
                                                 "/etc/passwd", std::string("a\0b", 3)})
    EXPECT_THROW(lib->exists(id), vellum::core::Error) << id;
}

TEST_F(ModAssetLibraryTest, TypesOfTheTopLevelByTheirFirstDot) {
  put("settings.xml", "<settings/>");
  put("icon.png", "");
  put("README", "");
  put("THEME.OGG", "");
  put("a.b.xml", "");
  fs::create_directories(mod / "xml");
  auto lib = library();
  EXPECT_EQ(lib->type, (std::map<std::string, std::string>{{"README", "BINARY"},
                                                           {"THEME.OGG", "SOUND"},
                                                           {"a.b.xml", "BINARY"},
                                                           {"icon.png", "IMAGE"},
                                                           {"settings.xml", "TEXT"},
                                                           {"xml", "BINARY"}}));
}

TEST_F(ModAssetLibraryTest, ListHasTheModsNamesThenTheFallbacksOnce) {
  put("settings.xml", "<settings/>");
  put("xml/options/pc.xml", "x");
  auto lib = library();
  put("late.txt", "late");
  auto all = lib->list();
  std::vector<std::string> expected{"settings.xml", "xml"};
  for (const auto& id : base->list())
    if (id != "settings.xml") expected.push_back(id);
  EXPECT_EQ(all, expected) << "the fallback's settings.xml is listed once; late.txt not at all";
  // With a type, the mod's names count only when they answer it: every file does, a folder not.
  auto images = lib->list("IMAGE");
  EXPECT_EQ(images, (std::vector<std::string>{"settings.xml", "assets/gfx/a.png"}));
}

// A mod's layout that gives none (no XML, cut short, no root element, past the reader's cap) is
// told once a run (for the game's error screen), naming the mod's file and the place, and the
// game's own layout is served whole in its place, wherever it is read: what is built from it is
// never half of the mod's. A layout the game lacks, or cannot read either, is served as the mod
// has it (its reader tells it); so is any other text.
TEST_F(ModAssetLibraryTest, AModsLayoutThatCannotBeReadIsToldOnceAndTheGamesOwnIsServed) {
  const std::string own = "<layout><include name=\"ui/units\"/><sprite x=\"10pt\"/></layout>";
  struct Case {
    const char* what;
    std::string id, mine;
    std::optional<std::string> game;  // the game's own text of the id
    bool standsIn;
    const char* told;  // after the mod's file
  };
  const std::string big(vellum::xml::XmlElement::MAX_BYTES + 1, ' ');
  const Case cases[] = {
      {"cut short", "assets/xml/ui/popup_tips.xml", own.substr(0, own.size() / 2), own, true,
       ": Error parsing "},
      {"no root element", "assets/xml/ui/options/root.xml", "<!-- none -->", own, true,
       ": the layout has no root element"},
      {"past the cap", "assets/xml/ui/units.xml", "<layout>" + big + "</layout>", own, true,
       ": the layout is larger than "},
      {"the game has none", "assets/xml/ui/mine.xml", "<layout><sprite", std::nullopt, false, ""},
      {"the game's is broken too", "assets/xml/ui/both.xml", "<layout><sprite", "<layout", false,
       ""},
      {"another document", "assets/xml/scenes/scripts.xml", "<scenes><scene", own, true,
       ": Error parsing "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.game) {
      base->entries[c.id] = {"TEXT", std::vector<uint8_t>(c.game->begin(), c.game->end()), ""};
    }
    put(c.id.substr(std::string("assets/").size()), c.mine);
    auto lib = library();
    (void)ModAssetLibrary::takeDamagedFiles();
    const auto first = lib->getText(c.id), second = lib->getText(c.id);
    std::string told;
    for (const auto& damage : ModAssetLibrary::takeDamagedFiles()) told += damage.why + "\n";
    EXPECT_EQ(first, c.standsIn ? *c.game : c.mine);
    EXPECT_EQ(second, first);
    if (!c.standsIn) {
      EXPECT_EQ(told, "");
      continue;
    }
    const std::string file = fs::canonical(mod / c.id.substr(std::string("assets/").size())).string();
    const size_t at = told.find(file + c.told);
    EXPECT_NE(at, std::string::npos) << told;
    EXPECT_EQ(told.find(file, at + 1), std::string::npos) << "told once: " << told;
    if (std::string(c.what) == "cut short") {
      EXPECT_NE(told.find(" at line ", at), std::string::npos);
    }
  }
  // Without a fallback, the game's own still stands in for a damaged layout.
  auto bare = make<ModAssetLibrary>(mod.string(), nullptr);
  bare->shipped = base;
  put("xml/ui/popup_tips.xml", "<layout><sprite");
  EXPECT_EQ(bare->getText("assets/xml/ui/popup_tips.xml"), own);
  (void)ModAssetLibrary::takeDamagedFiles();
}

// A mod's layout that reads but lacks a widget the game's own names, or holds it as another kind,
// stands in the same way, told once naming the mod's file and the widget: a screen asks its
// layout for those widgets by name and ended the run without one. Changing what a widget looks
// like, moving it, adding widgets or leaving out a directive's name are the mod's to make.
TEST_F(ModAssetLibraryTest, AModsLayoutLackingAWidgetOfTheGamesIsToldOnceAndTheGamesOwnIsServed) {
  const std::string own =
      "<layout><include name=\"ui/units\"/><sprite name=\"back\" x=\"0\"/>"
      "<text name=\"text_title\" text=\"\"/><radio_group name=\"radios\"><text size=\"12\"/>"
      "<radio name=\"1\"/></radio_group><mode name=\"open\"><show name=\"back\"/></mode></layout>";
  struct Case {
    const char* what;
    std::string mine;
    const char* told;  // after the mod's file; "" when the mod's is served
  };
  const Case cases[] = {
      {"a widget left out", "<layout><sprite name='back'/><radio_group name='radios'><radio name='1'/>"
                            "</radio_group></layout>",
       ": the layout has no widget \"text_title\" (a text in the game's own)"},
      {"a nested widget left out",
       "<layout><sprite name='back'/><text name='text_title'/><radio_group name='radios'/></layout>",
       ": the layout has no widget \"1\" (a radio in the game's own)"},
      {"another kind", "<layout><sprite name='back'/><sprite name='text_title'/><radio_group "
                       "name='radios'><radio name='1'/></radio_group></layout>",
       ": the widget \"text_title\" is a sprite, not a text as in the game's own"},
      {"a kind in capitals", "<layout><include name='ui/units'/><SPRITE name='back'/><Text name='text_title'/><radio_group "
                             "name='radios'><radio name='1'/></radio_group></layout>",
       ""},
      {"moved, restyled, more widgets, no modes",
       "<layout><include name='ui/units'/><group name='g'><text name='text_title' size='30' "
       "color='0xFFFF0000'/></group>"
       "<sprite name='back' x='40'/><sprite name='extra'/><radio_group name='radios'>"
       "<radio name='1'/></radio_group></layout>",
       ""},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A file a case: each is told once a run.
    const std::string rel = "xml/ui/layout_" + std::to_string(n++) + ".xml";
    base->entries["assets/" + rel] = {"TEXT", std::vector<uint8_t>(own.begin(), own.end()), ""};
    put(rel, c.mine);
    auto lib = library();
    (void)ModAssetLibrary::takeDamagedFiles();
    const auto first = lib->getText("assets/" + rel);
    const auto second = lib->getText("assets/" + rel);
    std::string told;
    for (const auto& damage : ModAssetLibrary::takeDamagedFiles()) told += damage.why + "\n";
    const bool standsIn = *c.told != '\0';
    EXPECT_EQ(first, standsIn ? own : c.mine);
    EXPECT_EQ(second, first);
    const std::string file = fs::canonical(mod / rel).string();
    EXPECT_EQ(told, standsIn ? file + c.told + "\n" : "") << "told once, by the mod's file";
  }
}

// A mod's file that reads as its kind but lacks what the game reads from its own stands in the
// same way, told once naming the mod's file and what it lacks: a tree of a dialogue project the
// game starts and each value its trees set a variable to, a row of a table (a locale table's key,
// in any case), a layout's definition or default, the window's unit. More of each, or the unit
// taken from the shared units, is the mod's.
TEST_F(ModAssetLibraryTest, AModsFileLackingWhatTheGameReadsFromItsOwnIsToldOnceAndTheGamesOwnIsServed) {
  const auto tree = [](const char* name, int nodes) {
    std::string list;
    for (int i = 0; i < nodes; ++i) list += std::string(i ? "," : "") + "{\"ID\": " + std::to_string(i) + "}";
    return std::string("{\"id\": 0, \"displayName\": \"") + name + "\", \"nodes\": [" + list + "]}";
  };
  const auto project = [](const std::string& trees) {
    return "{\"project\": {\"name\": \"p\"}, \"trees\": [" + trees + "]}";
  };
  // A project of one tree "mods" whose set nodes give the variable `name` (id 7, after the
  // variables `more` declares) each of `values`, in turn.
  const auto sets = [](const std::string& name, const std::string& more,
                       const std::vector<std::string>& values) {
    std::string nodes;
    for (size_t i = 0; i < values.size(); ++i)
      nodes += std::string(i ? "," : "") + "{\"type\": \"set\", \"id\": " + std::to_string(i + 1) +
               ", \"variable\": 7, \"operation\": \"=\", \"value\": \"" + values[i] +
               "\", \"link\": " + std::to_string(i + 2) + "}";
    return "{\"project\": {\"name\": \"p\", \"variables\": [" + more +
           "{\"id\": 7, \"displayName\": \"" + name +
           "\"}]}, \"trees\": [{\"id\": 0, \"displayName\": \"mods\", \"nodes\": [" + nodes + "]}]}";
  };
  // A project of one tree "mods" whose one node tests the variable of that id; it holds id 7.
  const auto branch = [](int variable) {
    return "{\"project\": {\"name\": \"p\", \"variables\": [{\"id\": 7, \"displayName\": \"v\"}]}, "
           "\"trees\": [{\"id\": 0, \"displayName\": \"mods\", \"nodes\": [{\"type\": \"branch\", "
           "\"id\": 1, \"variable\": " +
           std::to_string(variable) +
           ", \"value\": \"x\", \"condition\": \"==\", \"trueLink\": -1, \"falseLink\": -1}]}]}";
  };
  struct Case {
    const char* id;
    std::string own, mine;
    const char* told;  // after the mod's file; "" when the mod's is served
  };
  const std::string layout =
      "<layout><definition name=\"title\" size=\"11\"/><default name=\"text\" size=\"9\"/>"
      "<point_size value=\"screen.height/600\"/><sprite name=\"back\"/></layout>";
  const Case cases[] = {
      {"assets/colloquy/a.mpf", project(tree("mods", 2) + "," + tree("other", 1)),
       project(tree("other", 3)),
       ": the dialogue project has no tree \"mods\" with nodes (the game's own holds it, and the game starts it)"},
      {"assets/colloquy/b.mpf", project(tree("mods", 2)), project(tree("mods", 0)),
       ": the dialogue project has no tree \"mods\" with nodes (the game's own holds it, and the game starts it)"},
      {"assets/colloquy/c.mpf", project(tree("mods", 2)), project(tree("extra", 1) + "," + tree("mods", 1)), ""},
      // The values its trees' set nodes give variables, by the variable's name: what the game
      // acts on. Trees renamed from another project's set none of them.
      {"assets/colloquy/d.mpf", sets("event", "", {"export", "explore"}),
       sets("what", "", {"export", "explore"}),
       ": the dialogue project's tree \"mods\" never sets \"event\" to \"explore\" (the game's "
       "own does, and the game acts on it)"},
      {"assets/colloquy/e.mpf", sets("event", "", {"export", "explore"}),
       sets("event", "", {"explore"}),
       ": the dialogue project's tree \"mods\" never sets \"event\" to \"export\" (the game's "
       "own does, and the game acts on it)"},
      // A branch on a variable the project lacks stops the runner: one that holds it is the mod's.
      {"assets/colloquy/g.mpf", project(tree("mods", 1)), branch(9),
       ": the dialogue project's tree \"mods\" tests variable 9, which the project does not hold"},
      {"assets/colloquy/h.mpf", project(tree("mods", 1)), branch(7), ""},
      {"assets/colloquy/f.mpf", sets("event", "", {"export", "explore"}),
       sets("event", "{\"id\": 3, \"displayName\": \"extra\"}, ", {"explore", "export", "more"}),
       ""},
      {"assets/locales/en-US/a.tsv", "FLAG\tTEXT\n$A\ta\n$B\tb\n", "FLAG\tTEXT\n$A\tA\n$C\tc\n",
       ": the table has no row \"$B\" (1 of the game's own 2 rows)"},
      {"assets/locales/en-US/b.tsv", "FLAG\tTEXT\n$A\ta\n$B\tb\n", "FLAG\tTEXT\n$b\tB\n$a\tA\n$C\tc\n", ""},
      {"assets/tables/a.tsv", "level\texp\n1\t0\n2\t10\n3\t30\n", "level\texp\n1\t0\n2\t10\n",
       ": the table has no row \"3\" (1 of the game's own 3 rows)"},
      {"assets/xml/ui/a.xml", layout,
       "<layout><default name=\"text\"/><point_size value=\"1\"/><sprite name=\"back\"/></layout>",
       ": the layout has no definition \"title\" (the game's own defines it)"},
      {"assets/xml/ui/b.xml", layout,
       "<layout><definition name=\"TITLE\"/><point_size value=\"1\"/><sprite name=\"back\"/></layout>",
       ": the layout has no default \"text\" (the game's own defines it)"},
      {"assets/xml/ui/c.xml", layout,
       "<layout><definition name=\"title\"/><default name=\"text\"/><sprite name=\"back\"/></layout>",
       ": the layout has no <point_size> (the game's own sets the window's unit there)"},
      {"assets/xml/ui/d.xml", layout,
       "<layout><include name=\"ui/units\"/><definition name=\"title\"/><definition name=\"more\"/>"
       "<default name=\"text\"/><sprite name=\"back\"/></layout>",
       ""},
      // The plain texts, by their name: the talk's mouths, a picture stitched of pieces, a text
      // shown as it stands.
      {"assets/gfx/c/mouth.txt", "wren:1,2\nbrannoc:3,4\n", "ford_sky.png\nwren:5,6\n",
       ": the mouth file places no mouth on \"brannoc\" (the game's own places one on each, and the talk draws it)"},
      {"assets/gfx/d/mouth.txt", "wren:1,2\n", "wren:x,y\n",
       ": the mouth file places no mouth on \"wren\" (the game's own places one on each, and the talk draws it)"},
      {"assets/gfx/e/mouth.txt", "wren:1,2\n", "extra:0,0\nWREN\nwren:7,8\n", ""},
      {"assets/gfx/bkg/a.stitch.txt", "sky.png\nwater.png:0,40\n", "wren:135,208\nbrannoc:135,208\n",
       ": no picture \"wren\" (line 1) to draw the others onto"},
      {"assets/gfx/bkg/b.stitch.txt", "sky.png\nwater.png:0,40\n", "sky.png\ncursor.png:4,4\n",
       ": no picture \"cursor.png\" (line 2)"},
      {"assets/gfx/bkg/c.stitch.txt", "sky.png\nwater.png:0,40\n", "sky.png\nwater.png:a,b\n",
       ": the place of \"water.png\" (line 2) is no number"},
      {"assets/gfx/bkg/d.stitch.txt", "sky.png\nwater.png:0,40\n", "\n\n",
       ": the stitch file names no picture"},
      {"assets/gfx/bkg/e.stitch.txt", "sky.png\nwater.png:0,40\n", "water.png\nsky.png:0,-9\nown.png:1,1\n", ""},
      {"assets/xml/meta.txt", "kite\n", " \t\n", ": the text holds nothing to show (only blanks)"},
      {"assets/xml/meta_b.txt", "kite\n", "wren:135,208\n", ""},
  };
  base->entries["assets/gfx/bkg/sky.png"] = {"IMAGE", {}, ""};
  base->entries["assets/gfx/bkg/water.png"] = {"IMAGE", {}, ""};
  put("gfx/bkg/own.png", "a picture of the mod's");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    base->entries[c.id] = {"TEXT", std::vector<uint8_t>(c.own.begin(), c.own.end()), ""};
    const std::string rel = std::string(c.id).substr(std::string("assets/").size());
    put(rel, c.mine);
    auto lib = library();
    (void)ModAssetLibrary::takeDamagedFiles();
    const auto first = lib->getText(c.id);
    const auto second = lib->getText(c.id);
    std::string told;
    for (const auto& damage : ModAssetLibrary::takeDamagedFiles()) told += damage.why + "\n";
    const bool standsIn = *c.told != '\0';
    EXPECT_EQ(first, standsIn ? c.own : c.mine);
    EXPECT_EQ(second, first);
    const std::string file = fs::canonical(mod / rel).string();
    EXPECT_EQ(told, standsIn ? file + c.told + "\n" : "") << "told once, by the mod's file";
  }
}

// A mod's own layout, document or plain text (a stitched picture's), with no file of the game's
// beside it, that holds no document or text (empty, a picture's bytes) or, for a layout, another
// document than a layout is refused naming
// the mod's file, as one cut short is by its reader: read as none, the part it makes was left
// out with no word. One cut short is the reader's to refuse; a file the game has is stood in for.
TEST_F(ModAssetLibraryTest, AModsOwnDocumentThatHoldsNoneIsRefusedNamingItsFile) {
  struct Case {
    const char* rel;
    std::string mine;
    const char* refused;  // after the mod's file; "" when it is served
  };
  const Case cases[] = {
      {"xml/ui/part_a.xml", "", ": the layout is empty"},
      {"xml/ui/part_b.xml", " \n", ": the layout is empty"},
      {"xml/ui/part_c.xml", std::string("\x89PNG\r\n\x1a\n\0\0", 10), ": not text (a control byte at line 2)"},
      {"xml/ui/part_d.xml", "<tips><tip/></tips>", ": the layout's root is <tips>, not <layout>"},
      {"xml/ui/part_e.xml", "<layout><sprite name=\"screen\"", ""},
      {"xml/ui/part_f.xml", "<layout><sprite name=\"screen\"/></layout>", ""},
      {"xml/mine.xml", "", ": the document is empty"},
      {"xml/mine_b.xml", "<tips/>", ""},
      {"gfx/bkg/mine.stitch.txt", "", ": the text is empty"},
      {"gfx/bkg/mine_b.stitch.txt", std::string("\x89PNG\r\n\x1a\n\0\0", 10), ": not text (a control byte at line 2)"},
      {"gfx/bkg/mine_c.stitch.txt", "sky.png\n", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rel);
    put(c.rel, c.mine);
    auto lib = library();
    const std::string id = std::string("assets/") + c.rel;
    if (*c.refused == '\0') {
      EXPECT_EQ(lib->getText(id), c.mine);
      continue;
    }
    try {
      (void)lib->getText(id);
      ADD_FAILURE() << "served";
    } catch (const vellum::core::Error& e) {
      EXPECT_EQ(e.message(), fs::canonical(mod / c.rel).string() + c.refused);
    }
  }
}

// A well-formed file of another kind, where the kind has one: a document whose root or elements
// are another document's, a JSON document of other members, a table of other columns. Empty
// where the kind has none (pictures, sounds, fonts, plain texts: another kind's bytes are all
// they can hold wrongly).
std::string anotherKindOf(const fs::path& assets, const std::string& rel) {
  const auto slurpBytes = [](const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  };
  using Reader = ModAssetLibrary::Reader;
  switch (ModAssetLibrary::readerOf("assets/" + rel)) {
    case Reader::Document:
    case Reader::Layout:
      return slurpBytes(assets / (rel == "xml/tips.xml" ? "xml/items.xml" : "xml/tips.xml"));
    case Reader::Json:
      return slurpBytes(assets / (rel == "xml/actions.json" ? "colloquy/goodies.mpf" : "xml/actions.json"));
    case Reader::Table:
      return slurpBytes(assets / (rel.rfind("locales/", 0) == 0 ? "tables/exp.tsv" : "locales/en-US/ui.tsv"));
    case Reader::Text:
      // The mouths where the pieces of a picture belong, and the pieces where the mouths do; any
      // text is a line the title shows.
      if (rel.ends_with("mouth.txt")) return slurpBytes(assets / "gfx/_hd/cutscenes/bkg/ford_night.stitch.txt");
      if (rel.ends_with("stitch.txt")) return slurpBytes(assets / "gfx/_orig/cutscenes/char/mouth.txt");
      return std::string();
    default:
      return std::string();
  }
}

// Every file of the game's asset folder a mod may replace and a run reads through the mod's
// library (the world map's mip pieces among them), damaged as a
// broken download or a slip leaves it (cut to half its bytes, another kind's bytes under its
// name, empty, a well-formed file of another kind), is answered with the game's own file whole,
// through the very reads the game's loaders make (the text, the picture, the picture's file for
// a decode ahead, a sound's bytes, the font), and told once, by the mod's file: the run goes
// on. Data tables cut short ended the run; pictures, locale and level tables, plain texts,
// sounds and fonts were passed over with no word, and a file of another kind read as empty.
TEST(ModAssetLibraryFilesTest, EveryFileOfTheGameDamagedInAModIsToldOnceAndTheGamesOwnIsServed) {
  const fs::path assets = fs::path(EV_SOURCE_DIR) / "assets";
  std::vector<std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(assets)) {
    if (!entry.is_regular_file()) continue;
    files.push_back(entry.path().lexically_relative(assets).generic_string());
  }
  std::sort(files.begin(), files.end());
  ASSERT_GT(files.size(), 100u);
  const auto slurpBytes = [](const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  };
  const std::string picture = slurpBytes(assets / "locales/_flags/eo.png");
  const std::string text = "<notes>not a picture</notes>\n";
  testfiles::TempFolder temp{"evig-modfiles"};
  const Ref<loom::AssetLibrary> game = make<loom::AssetLibrary>();
  game->roots = {assets.string()};
  const char* const damages[] = {"cut short", "not of its kind", "empty", "another kind"};
  using Reader = ModAssetLibrary::Reader;
  for (const std::string& rel : files) {
    const std::string id = "assets/" + rel;
    const Reader reader = ModAssetLibrary::readerOf(id);
    ASSERT_NE(reader, Reader::None) << rel << ": no reader tells its damage";
    const std::string whole = slurpBytes(assets / rel);
    for (const std::string damage : damages) {
      SCOPED_TRACE(rel + ", " + damage);
      const std::string other = anotherKindOf(assets, rel);
      if (damage == "another kind" && other.empty()) continue;
      // A mod a damage: each file is told once a run.
      const fs::path mod = temp.path() / damage;
      fs::create_directories((mod / rel).parent_path());
      // Cut within a line: a text cut just after a line break is a shorter whole text.
      size_t half = whole.size() / 2;
      while (reader != Reader::Picture && half > 1 && whole[half - 1] == '\n') --half;
      const std::string damaged = damage == "cut short"         ? whole.substr(0, half)
                                  : damage == "not of its kind" ? (reader == Reader::Picture ? text : picture)
                                  : damage == "another kind"    ? other
                                                                : std::string();
      std::ofstream(mod / rel, std::ios::binary) << damaged;
      const std::string file = fs::canonical(mod / rel).string();
      auto lib = make<ModAssetLibrary>(mod.string(), game);
      (void)ModAssetLibrary::takeDamagedFiles();
      if (reader == Reader::Picture) {
        const auto own = game->getImage(id);
        ASSERT_TRUE(own);
        const auto shown = lib->getImage(id);
        ASSERT_TRUE(shown) << "the game's own picture, not none";
        EXPECT_EQ(shown->width(), own->width());
        EXPECT_EQ(shown->height(), own->height());
        EXPECT_EQ(lib->imageFile(id), game->imageFile(id)) << "decoded ahead from the game's own";
      } else if (reader == Reader::Sound) {
        EXPECT_EQ(lib->getBytes(id), game->getBytes(id));
        EXPECT_EQ(lib->getBytes(id), game->getBytes(id)) << "read again";
      } else if (reader == Reader::Font) {
        const auto own = game->getFont(id), served = lib->getFont(id);
        ASSERT_TRUE(served && own);
        EXPECT_EQ(served->familyName(), own->familyName()) << "the game's own font";
        EXPECT_FALSE(served->familyName().empty());
      } else {
        EXPECT_EQ(lib->getText(id), game->getText(id));
        EXPECT_EQ(lib->getText(id), game->getText(id)) << "read again";
      }
      const auto told = ModAssetLibrary::takeDamagedFiles();
      ASSERT_EQ(told.size(), 1u) << "told once";
      EXPECT_EQ(told[0].file, file);
      EXPECT_EQ(told[0].name, damage + "/" + rel) << "the mod's folder and the file in it";
      EXPECT_EQ(told[0].why.rfind(file + ": ", 0), 0u) << "by the mod's file: " << told[0].why;
      EXPECT_GT(told[0].why.size(), file.size() + 2) << "and what is wrong";
    }
  }
}

// A mod's picture whose PNG chunks run whole or whose JPEG ends in its marker is the mod's, and
// so is a document of the game's own root holding every kind of element the game's own holds,
// a JSON document sharing a member, a table naming every column of the game's own, and a text
// the game's own is no whole text beside: a table the mod ends with no line break
// where the game's own does too, a row as short as the game's own rows. A file the game lacks
// is the mod's as it stands, damaged or not (its reader tells it), but one holding no text at
// all (AModsOwnDocumentThatHoldsNoneIsRefusedNamingItsFile).
TEST_F(ModAssetLibraryTest, AModsFileThatReadsAsItsKindIsServedAsItStands) {
  const auto add = [&](const std::string& id, const std::string& text) {
    base->entries[id] = {"TEXT", std::vector<uint8_t>(text.begin(), text.end()), ""};
  };
  add("assets/tables/levels.tsv", "level\texp\n1\t0\n2\t10");
  add("assets/locales/en-US/ui.tsv", "FLAG\tTEXT\n$A\ta\n$B\n");
  add("assets/xml/meta.txt", "kite\n");
  add("assets/xml/things.xml", "<data><graphic id='a'/><colour/></data>");
  add("assets/locales/eo/fonts.xml", "<data/>");
  add("assets/xml/actions.json", "{\"actionSets\": [], \"version\": 1}");
  add("assets/tables/exp.tsv", "level\texp_add\n1\t0\n");
  add("assets/colloquy/list.json", "[1, 2]");
  struct Case {
    std::string id, mine;
    bool mods;  // served as the mod has it
  };
  const Case cases[] = {
      {"assets/tables/levels.tsv", "level\texp\n1\t0\n2\t20", true},
      {"assets/tables/levels.tsv", "level\texp\n1\t0\n2", false},
      {"assets/locales/en-US/ui.tsv", "FLAG\tTEXT\n$A\tA\n$B\n", true},
      {"assets/locales/en-US/ui.tsv", "FLAG\tTEXT\n$A\tA\n$B", false},
      {"assets/xml/meta.txt", "my mod\r\n", true},
      {"assets/xml/meta.txt", "my mod", false},
      {"assets/xml/meta.txt", "my\x01mod\n", false},
      {"assets/xml/mine.txt", "cut sho", true},
      {"assets/xml/mine.xml", "<a", true},
      // Of its kind: the game's own root and every kind of element it holds under it; members,
      // elements or columns added.
      {"assets/xml/things.xml", "<data><colour/><graphic id='b'/><more/></data>", true},
      {"assets/xml/things.xml", "<data><graphic id='b'/><more/></data>", false},
      {"assets/xml/things.xml", "<data/>", false},
      {"assets/xml/things.xml", "<data><enemy_data/></data>", false},
      {"assets/xml/things.xml", "<tips><graphic/></tips>", false},
      {"assets/locales/eo/fonts.xml", "<data><font value='a' replace='b'/></data>", true},
      {"assets/xml/actions.json", "{\"actionSets\": [{}], \"mine\": true}", true},
      {"assets/xml/actions.json", "{\"project\": {}}", false},
      {"assets/xml/actions.json", "[1, 2]", false},
      {"assets/colloquy/list.json", "[3]", true},
      {"assets/colloquy/list.json", "{\"a\": 1}", false},
      {"assets/tables/exp.tsv", "level\tnote\texp_add\n1\ta\t0\n", true},
      {"assets/tables/exp.tsv", "FLAG\tTEXT\n$A\ta\n", false},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id + ": " + c.mine);
    // A mod a case: each file is told once a run.
    mod = root / ("case" + std::to_string(n++));
    put(c.id.substr(std::string("assets/").size()), c.mine);
    auto lib = library();
    (void)ModAssetLibrary::takeDamagedFiles();
    EXPECT_EQ(lib->getText(c.id), c.mods ? c.mine
                                         : std::string(base->entries[c.id].bytes.begin(),
                                                       base->entries[c.id].bytes.end()));
    EXPECT_EQ(ModAssetLibrary::takeDamagedFiles().size(), c.mods ? 0u : 1u);
  }
}

// A mod's picture refused as too small for what the game cuts from it: the game's own answers the
// id from then on, told once by the mod's file and why; nothing is refused where the mod has no
// picture of the id (the game's own is what it is) or the game none to stand in.
TEST_F(ModAssetLibraryTest, AModsPictureRefusedAsTooSmallIsAnsweredWithTheGamesOwnFromThenOn) {
  const auto png = [](int32_t w, int32_t h) {
    auto b = make<vellum::display::BitmapData>(w, h, true, 0xFF336699u);
    const auto bytes = b->encode(b->rect());
    return std::string(bytes.begin(), bytes.end());
  };
  const std::string own = png(560, 140);
  base->entries["assets/gfx/plate.png"] = {"IMAGE", std::vector<uint8_t>(own.begin(), own.end()),
                                           ""};
  put("gfx/plate.png", png(48, 32));
  put("gfx/mine.png", png(4, 4));
  auto lib = library();
  (void)ModAssetLibrary::takeDamagedFiles();
  ASSERT_EQ(lib->getImage("assets/gfx/plate.png")->width(), 48) << "the mod's, before it is judged";
  EXPECT_TRUE(lib->refusePicture("assets/gfx/plate.png", "the picture is 48x32, too small"));
  EXPECT_TRUE(lib->refusePicture("assets/gfx/plate.png", "the picture is 48x32, too small"));
  const auto served = lib->getImage("assets/gfx/plate.png");
  ASSERT_TRUE(served);
  EXPECT_EQ(served->width(), 560);
  EXPECT_EQ(served->height(), 140);
  EXPECT_EQ(lib->imageFile("assets/gfx/plate.png"), base->imageFile("assets/gfx/plate.png"))
      << "nor decoded ahead from the mod's file";
  EXPECT_FALSE(lib->refusePicture("assets/gfx/a.png", "x")) << "the mod has none: the game's own";
  EXPECT_FALSE(lib->refusePicture("assets/gfx/mine.png", "x")) << "the game has none to stand in";
  EXPECT_EQ(lib->getImage("assets/gfx/mine.png")->width(), 4);
  const auto told = ModAssetLibrary::takeDamagedFiles();
  ASSERT_EQ(told.size(), 1u);
  const std::string file = fs::canonical(mod / "gfx/plate.png").string();
  EXPECT_EQ(told[0].why, file + ": the picture is 48x32, too small");
  EXPECT_EQ(told[0].name, "MyMod/gfx/plate.png");
}

// A mod's layout that puts a widget the game's own names outside the window, and a mod's dialogue
// project whose links a run cannot follow, stand in the same way, told once by the mod's file.
TEST_F(ModAssetLibraryTest, AModsLayoutPlacingAWidgetOutOrAProjectLinkingNowhereIsStoodIn) {
  const auto add = [&](const std::string& id, const std::string& text) {
    base->entries[id] = {"TEXT", std::vector<uint8_t>(text.begin(), text.end()), ""};
  };
  add("assets/xml/ui/state_x.xml", "<layout><button name='btn_saves' x='40%' y='50%'/></layout>");
  const std::string project =
      R"({"project": {"variables": [{"id": 0, "displayName": "v", "type": "string"}]}, "trees": [{"id": 0,
          "categoryId": 0, "displayName": "t", "nodes": [{"type": "text", "id": 1, "name": "a", "link": LINK}]}]})";
  const auto linking = [&](const std::string& link) {
    std::string text = project;
    return text.replace(text.find("LINK"), 4, link);
  };
  add("assets/colloquy/x.mpf", linking("-1"));
  struct Case {
    std::string id, mine;
    const char* told;  // after the mod's file; "" when the mod's is served
  };
  const Case cases[] = {
      {"assets/xml/ui/state_x.xml", "<layout><button name='btn_saves' x='60%' y='10%'/><text name='mine' x='-5%'/></layout>", ""},
      {"assets/xml/ui/state_x.xml", "<layout><button name='btn_saves' x='-400%' y='900%'/></layout>",
       ": the widget \"btn_saves\" at x=\"-400%\" puts it outside the window"},
      {"assets/xml/ui/state_x.xml",
       "<layout><button name='btn_saves' x='40%' y='50%'/><mode name='m'><position name='btn_saves' y='99999'/></mode></layout>",
       ": the widget \"btn_saves\" at y=\"99999\" puts it outside the window"},
      {"assets/colloquy/x.mpf", linking("1"), ": the dialogue tree \"t\" (id 0), node 1: its link 1 is itself"},
      {"assets/colloquy/x.mpf", linking("999"),
       ": the dialogue tree \"t\" (id 0), node 1: its link 999 names no node of the tree"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mine);
    mod = root / ("case" + std::to_string(n++));
    put(c.id.substr(std::string("assets/").size()), c.mine);
    auto lib = library();
    (void)ModAssetLibrary::takeDamagedFiles();
    const auto own = base->entries[c.id].bytes;
    EXPECT_EQ(lib->getText(c.id), *c.told ? std::string(own.begin(), own.end()) : c.mine);
    std::string told;
    for (const auto& damage : ModAssetLibrary::takeDamagedFiles()) told += damage.why + "\n";
    if (*c.told) {
      EXPECT_EQ(told.rfind(fs::canonical(mod / c.id.substr(7)).string() + c.told, 0), 0u) << told;
    } else {
      EXPECT_EQ(told, "");
    }
  }
}

}  // namespace
}  // namespace com::corvanta::vexil
