// tools/make-content, run in a scratch folder.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "TempFolder.h"
#include "evig1/AssetManifest.h"
#include "evig1/FontAsset.h"
#include "loom/text/Font.h"
#include "loom/text/FontFace.h"
#include "loom/text/GlyphCache.h"
#include "vellum/display/BitmapData.h"

#include "ToolPaths.h"
#include "TestFiles.h"

namespace {

namespace fs = std::filesystem;

using testfiles::readAll;

class MakeContentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = temp.path();
  }
  void TearDown() override { fs::remove_all(dir); }
  // The generated half alone, which the tests below check file by file.
  int run() { return runWith("--generated '" + dir.string() + "'"); }
  // The tool with `arguments`, its output kept in out and err. The arguments are the test's
  // own and the tool's path the build's: no outside text reaches the shell.
  int runWith(const std::string& arguments) {
    const fs::path outFile = dir.string() + ".out", errFile = dir.string() + ".err";
    std::string command = std::string("'") + EV_MAKE_CONTENT + "' " + arguments + " >'" +
                          outFile.string() + "' 2>'" + errFile.string() + "'";
    int status = std::system(command.c_str());
    out = readAll(outFile);
    err = readAll(errFile);
    fs::remove(outFile);
    fs::remove(errFile);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  static void write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
  }
  testfiles::TempFolder temp{"evig-make-content"};
  fs::path dir;
  std::string out, err;
};

TEST_F(MakeContentTest, OptionsAndAnUnwritableFolderEndWithOneLine) {
  // "--help" is no folder to fill: the usage line, and nothing made.
  ASSERT_EQ(runWith("--help"), 0);
  EXPECT_EQ(out.rfind("usage: make-content", 0), 0u) << out;
  EXPECT_FALSE(fs::exists("--help"));
  EXPECT_EQ(runWith("--bogus"), 2);
  EXPECT_EQ(err.rfind("make-content: unknown option \"--bogus\"\nusage: make-content", 0), 0u)
      << err;
  EXPECT_EQ(out, "");
  // Below a plain file no folder can be made (whoever runs the test).
  write(dir / "file", "x");
  EXPECT_EQ(runWith("'" + (dir / "file/content").string() + "'"), 1);
  EXPECT_EQ(err.rfind("make-content: cannot write into ", 0), 0u) << err;
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
}

TEST_F(MakeContentTest, MakesTheGameFontsAndListsEveryOtherAssetFile) {
  write(dir / "assets/audio/music/theme.ogg", "m");
  write(dir / "assets/audio/sfx/hit.ogg", "s");
  write(dir / "assets/xml/options/pc.xml", "<options/>");
  write(dir / "assets/images/ui/logo.png", "p");
  write(dir / "assets/data/blob.dat", "b");
  write(dir / "assets/xml/.hidden", "h");
  write(dir / "notes.txt", "not an asset");
  ASSERT_EQ(run(), 0);

  for (const auto& row : FontAsset::table()) {
    auto font = loom::text::Font::fromFile((dir / std::string(row.id)).string());
    ASSERT_TRUE(font->src()) << row.id;
    std::string name(row.name);
    const char* family =
        name == "Glagolitsa" ? "Glagolitsa"
        : name.find("Georgia") != std::string::npos || name.find("Serif") != std::string::npos
            ? "DejaVu Serif"
        : name.find("Mono") != std::string::npos ? "DejaVu Sans Mono"
                                                 : "DejaVu Sans";
    EXPECT_EQ(font->familyName(), family) << row.id;
    const bool bold =
        name.find("Bold") != std::string::npos || name.find("bold") != std::string::npos;
    const bool slanted =
        name.find("Italic") != std::string::npos || name.find("Oblique") != std::string::npos;
    EXPECT_EQ(font->src()->bold(), bold) << row.id;
    EXPECT_EQ(font->src()->italic(), slanted) << row.id;
  }

  std::vector<AssetManifest::Record> expected{
      {"assets/audio/music/theme.ogg", "assets/audio/music/theme.ogg", "MUSIC"},
      {"assets/audio/sfx/hit.ogg", "assets/audio/sfx/hit.ogg", "SOUND"},
      {"assets/data/blob.dat", "assets/data/blob.dat", "BINARY"},
      {"assets/images/ui/logo.png", "assets/images/ui/logo.png", "IMAGE"},
      {"assets/xml/options/pc.xml", "assets/xml/options/pc.xml", "TEXT"}};
  // The generated music and effects, listed with the rest and small in all.
  uintmax_t audioBytes = 0;
  for (const char* music :
       {"title_intro", "title", "happy", "battle", "ending_credits", "victory", "failure",
        "town_theme", "river_night"}) {
    const std::string id = std::string("assets/audio/music/") + music + ".ogg";
    expected.push_back({id, id, "MUSIC"});
    audioBytes += fs::file_size(dir / id);
  }
  for (const char* sfx : {"click_1", "click_2", "scroll_1", "scroll_2", "hit_1", "hit_2", "hit_3",
                          "hit_4", "hit_5", "hit_weak_1", "hit_weak_2", "hit_weak_3", "splash_enter", "splash_exit", "clang_1", "clang_2",
                          "clang_3", "level_up_1", "ember_1", "ember_2", "ember_splash_1",
                          "ember_loop", "defender_killed_1", "summon", "boost_1", "boost_2",
                          "boost_3", "boost_4", "boost_5", "stone_chunk_1", "flute_short",
                          "flute_long", "axe_each_1",
                          "axe_each_2", "death_1", "death_2", "death_3", "spell_zap_1", "stun",
                          "get", "hint", "bell", "thunder"}) {
    const std::string id = std::string("assets/audio/sfx/") + sfx + ".ogg";
    expected.push_back({id, id, "SOUND"});
    audioBytes += fs::file_size(dir / id);
  }
  EXPECT_LT(audioBytes, 1u << 20);
  // The item icon strips and the stat icons of both art styles.
  for (const char* style : {"_orig", "_hd"}) {
    for (const char* kind :
         {"weapon_sword", "weapon_axe", "weapon_bow", "armor_helm", "armor_leather",
          "accessory_ring", "accessory_charm",
          "nonequip_herb"}) {
      for (const char* big : {"", "_big"}) {
        const std::string id = std::string("assets/gfx/") + style + "/items/" + kind + big + ".png";
        expected.push_back({id, id, "IMAGE"});
      }
    }
    for (const char* icon :
         {"heal", "attack", "speed", "defense", "armor", "regen", "range", "dodge", "unknown",
          "first", "last", "strong", "weak", "cheap", "effect", "chance", "specific", "save",
          "attack_heal", "bulldog", "unsaved", "boss"}) {
      const std::string id =
          std::string("assets/gfx/") + style + "/ui/doodads/stat_" + icon + ".png";
      expected.push_back({id, id, "IMAGE"});
    }
  }
  // The sample flags, each one picture in both places.
  for (const char* flag :
       {"assets/gfx/locales/en_us.png", "assets/locales/_flags/en-US.png",
        "assets/gfx/locales/fr_fr.png", "assets/locales/_flags/fr-FR.png",
        "assets/gfx/locales/eo.png", "assets/locales/_flags/eo.png"}) {
    expected.push_back({flag, flag, "IMAGE"});
    EXPECT_GT(fs::file_size(dir / flag), 0u) << flag;
  }
  // The achievement badges of the sample achievements, achieved and locked, in both art
  // styles with the blank one; the banner's plate.
  for (const char* style : {"_hd", "_orig"}) {
    for (const char* badge :
         {"menu_tips", "menu_controls", "menu_access", "use_targets", "boost_tech_1",
          "boost_tech_2", "boost_tech_3", "win_first", "beat_game", "sword_bearer", "first_star",
          "two_banners", "keen_edge", "keeper_grown", "no_leaks"})
      for (const char* end : {".png", "_null.png"}) {
        const std::string id = std::string("assets/gfx/") + style + "/ui/achievements/" + badge + end;
        expected.push_back({id, id, "IMAGE"});
      }
    const std::string blank = std::string("assets/gfx/") + style + "/ui/achievements/blank.png";
    expected.push_back({blank, blank, "IMAGE"});
  }
  expected.push_back({"assets/gfx/_hd/ui/achievements/achievement_back.png",
                      "assets/gfx/_hd/ui/achievements/achievement_back.png", "IMAGE"});
  // The stock UI images, known by their path below "assets/", and the white rectangles.
  for (const char* image :
       {"button", "button_arrow_down", "button_arrow_left", "button_arrow_right",
        "button_arrow_up", "button_thin", "button_toggle", "check_mark", "check_box", "chrome",
        "chrome_light", "chrome_flat", "chrome_inset", "radio", "radio_dot", "tab", "tab_back",
        "box", "dropdown_mark", "plus_mark", "minus_mark", "hilight", "invis", "swatch",
        "tooltip_arrow", "finger_small", "finger_big"}) {
    const std::string id = std::string("kite/kite-ui/img/") + image + ".png";
    expected.push_back({id, "assets/" + id, "IMAGE"});
  }
  for (const char* white : {"assets/gfx/_hd/ui/doodads/white_rectangle.png",
                            "assets/gfx/_hd/ui/doodads/white_rectangle_soft.png",
                            "assets/gfx/_hd/ui/doodads/pt_bubble.png",
                            "assets/gfx/_hd/ui/doodads/tutorial_arrow.png",
                            "assets/gfx/_hd/ui/doodads/speech_bubble.png",
                            "assets/gfx/_orig/ui/doodads/speech_bubble.png",
                            "assets/gfx/_hd/ui/gem_frame.png",
                            "assets/gfx/_hd/ui/credits/emblem.png",
                            "assets/gfx/_hd/ui/buttons/music_on.png",
                            "assets/gfx/_hd/ui/buttons/sound_on.png",
                            "assets/gfx/_hd/ui/buttons/music_off.png",
                            "assets/gfx/_hd/ui/buttons/sound_off.png",
                            "assets/gfx/_hd/ui/buttons/btn_scroll_up.png",
                            "assets/gfx/_hd/ui/buttons/btn_scroll_up_over.png",
                            "assets/gfx/_hd/ui/buttons/btn_scroll_down.png",
                            "assets/gfx/_hd/ui/buttons/btn_scroll_down_over.png",
                            "assets/gfx/_hd/ui/buttons/config_folder.png",
                            "assets/gfx/_hd/ui/buttons/mods.png",
                            "assets/gfx/_orig/ui/buttons/config_folder.png",
                            "assets/gfx/_orig/ui/buttons/mods.png"})
    expected.push_back({white, white, "IMAGE"});
  // The map preview's difficulty stars, full size and small, and their outlines.
  for (const char* star : {"button_star_grey", "button_star_blue", "button_star_gold",
                           "button_star_small_grey", "button_star_small_blue",
                           "button_star_small_gold", "star_outline", "star_small_outline"}) {
    const std::string id = std::string("assets/gfx/_hd/ui/buttons/") + star + ".png";
    expected.push_back({id, id, "IMAGE"});
  }
  // The battle screen's chrome panels, plain and wide.
  for (const char* chrome : {"battle_panel", "selected_panel", "wide/battle_panel",
                             "wide/selected_panel", "stats_panel", "wide/stats_panel"}) {
    const std::string id = std::string("assets/gfx/_hd/ui/chrome/") + chrome + ".png";
    expected.push_back({id, id, "IMAGE"});
  }
  // The wave bar's chrome: its panel (plain and wide), the counter frame, the wave blocks of
  // both art styles and the start-location sigils; the map preview's endless sign and unknown
  // monster; the wave bar's endless sign.
  for (const char* art : {"_hd/ui/chrome/enemy_panel", "_hd/ui/chrome/wide/enemy_panel",
                          "_hd/ui/chrome/next_block", "_hd/ui/doodads/sigils",
                          "_orig/ui/doodads/sigils", "_hd/ui/doodads/infinity_black",
                          "_hd/ui/doodads/infinity_white",
                          "_hd/enemies/unknown/icon", "_orig/enemies/unknown/icon"}) {
    const std::string id = std::string("assets/gfx/") + art + ".png";
    expected.push_back({id, id, "IMAGE"});
  }
  for (const char* style : {"_hd", "_orig"})
    for (const char* block : {"enemy_block", "enemy_block_over", "enemy_block_gold",
                              "enemy_block_gold_over"}) {
      const std::string id = std::string("assets/gfx/") + style + "/ui/chrome/" + block + ".png";
      expected.push_back({id, id, "IMAGE"});
    }
  // The party screen's title bars, one per grade, plain and wide.
  for (const char* grade : {"perfect", "pass", "fail", "bonus"})
    for (const char* form : {"", "_wide"}) {
      const std::string id = std::string("assets/gfx/_hd/ui/party/titlebar_") + grade + form + ".png";
      expected.push_back({id, id, "IMAGE"});
    }
  // The game's finger cursor.
  expected.push_back({"assets/gfx/_hd/ui/finger.png", "assets/gfx/_hd/ui/finger.png", "IMAGE"});
  // The main object's drawn pointer.
  expected.push_back({"assets/gfx/_hd/ui/cursor.png", "assets/gfx/_hd/ui/cursor.png", "IMAGE"});

  // The input glyphs of two pad models.
  for (const char* model : {"xbox360", "ps4"})
    for (const char* button : {"a", "b", "x", "y", "start", "dpad_up", "dpad_down", "dpad_left",
                               "dpad_right", "blank"}) {
      const std::string id =
          std::string("assets/gfx/_hd/ui/glyphs/") + model + "/" + button + ".png";
      expected.push_back({id, id, "IMAGE"});
    }
  // The controls page's binding pictures: the glyphs twice the size, and the pad's other inputs.
  for (const char* model : {"xbox360", "ps4"}) {
    std::vector<std::string> inputs = {"a", "b", "x", "y", "start", "dpad_up", "dpad_down",
                                       "dpad_left", "dpad_right", "blank", "left_shoulder",
                                       "right_shoulder", "left_trigger", "right_trigger", "back"};
    for (const char* side : {"left", "right"})
      for (const char* push : {"x_minus", "x_plus", "y_minus", "y_plus"})
        inputs.push_back(std::string(side) + "_analog_stick_" + push);
    for (const auto& input : inputs) {
      const std::string id = std::string("assets/gfx/_hd/ui/buttons/gamepad/") + model + "/" + input + ".png";
      expected.push_back({id, id, "IMAGE"});
    }
  }
  // The sample creatures' sheets and colour layers, and the archer's atlas description.
  for (const char* sheet :
       {"enemies/mire_rat", "enemies/bog_hulk", "enemies/bog_hulk_moss", "enemies/bog_hulk_mud",
        "enemies/bog_hulk_icon", "enemies/bog_hulk_icon_moss", "enemies/bog_hulk_icon_mud",
        "defenders/mcguffin", "defenders/mcguffin_robe", "defenders/berserker",
        "defenders/berserker_cloak", "defenders/berserker_paint", "defenders/archer",
        "defenders/archer_plain", "defenders/berserker_big", "defenders/berserker_crop",
        "defenders/berserker_head", "defenders/shadow", "ui/doodads/boost_doodad",
        "defenders/archer_head", "defenders/archer_plain_head", "effects/arrow",
        // the icons at twice the size and cropped, with their colour layers
        "defenders/berserker_big_cloak", "defenders/berserker_big_paint",
        "defenders/berserker_crop_cloak", "defenders/berserker_crop_paint",
        "defenders/mcguffin_big", "defenders/mcguffin_big_robe", "defenders/mcguffin_crop",
        "defenders/mcguffin_crop_robe", "defenders/archer_big", "defenders/archer_plain_big",
        "defenders/archer_crop", "defenders/archer_plain_crop"}) {
    const std::string id = std::string("assets/gfx/_orig/") + sheet + ".png";
    expected.push_back({id, id, "IMAGE"});
  }
  // The berserker's high-definition skins and their colour layers, the defenders' shadow
  // and the boost badge; the archer's heads, the rat at full and half size and the arrow.
  for (const char* sheet : {"defenders/berserker", "defenders/berserker_half",
                            "defenders/berserker_crop", "defenders/berserker_head",
                            "defenders/shadow", "ui/doodads/boost_doodad",
                            "defenders/archer_head", "defenders/archer_plain_head",
                            "enemies/mire_rat", "enemies/mire_rat_50", "effects/arrow",
                            "defenders/berserker_cloak", "defenders/berserker_paint",
                            "defenders/berserker_crop_cloak", "defenders/berserker_crop_paint",
                            "defenders/berserker_half_cloak", "defenders/berserker_half_paint"}) {
    const std::string id = std::string("assets/gfx/_hd/") + sheet + ".png";
    expected.push_back({id, id, "IMAGE"});
  }
  expected.push_back(
      {"assets/gfx/_orig/defenders/archer.xml", "assets/gfx/_orig/defenders/archer.xml", "TEXT"});
  // The sample battle maps' pictures (the bonus missions' and the side quest's too) and the
  // battle map art, with the thumbnail's end, ally and teleport markers.
  for (const char* map :
       {"assets/maps/harrow_ford.png", "assets/maps/thorn_weir.png", "assets/maps/ford_sweep.png",
        "assets/maps/weir_night.png", "assets/maps/mire_path.png",
        "assets/gfx/_hd/tiles/star.png", "assets/gfx/_hd/tiles/swirl.png",
        "assets/gfx/_orig/tiles/tile_meadow.png",
        "assets/gfx/_orig/tiles/tile_gravel.png", "assets/gfx/_orig/tiles/tile_stone.png",
        "assets/gfx/_orig/tiles/doodad_meadow.png", "assets/gfx/_orig/tiles/doodad_stone.png",
        "assets/gfx/_orig/tiles/feature_cairn_0.png", "assets/gfx/_orig/tiles/feature_cairn_1.png",
        "assets/gfx/_orig/tiles/heat.png", "assets/gfx/_hd/tiles/sigils.png",
        "assets/gfx/_orig/ui/battle_selecter.png", "assets/gfx/_orig/features/mcguffin_crater.png"})
    expected.push_back({map, map, "IMAGE"});
  // The sample effects in both art styles and the floating numbers' glyph sheets.
  for (const char* effect : {"spark", "death_defender", "psi_get", "dark_smoke", "exalted_barrier",
                             "wave_pond", "splash_front_pond", "splash_back_pond", "shadow", "death",
                             "ember", "ember_burst", "twinkle", "spit_glob", "fx_dust"})
    for (const char* style : {"_orig", "_hd"}) {
      const std::string id = std::string("assets/gfx/") + style + "/effects/" + effect + ".png";
      expected.push_back({id, id, "IMAGE"});
    }
  // The pixel wind's blobs, high-definition only.
  for (const char* blob : {"blob_big", "blob_medium", "blob_small"}) {
    const std::string id = std::string("assets/gfx/_hd/effects/") + blob + ".png";
    expected.push_back({id, id, "IMAGE"});
  }
  // The status icons in both art styles.
  for (const char* kind : {"slow", "stun", "poison", "burn", "chill", "freeze", "bleed", "confused"})
    for (const char* style : {"_orig", "_hd"}) {
      const std::string id = std::string("assets/gfx/") + style + "/effects/status_" + kind + ".png";
      expected.push_back({id, id, "IMAGE"});
    }
  // The range rings' outline quarters, seven sizes by three stroke classes.
  for (int size = 16; size <= 1024; size *= 2)
    for (int stroke : {0, 4, 8}) {
      const std::string id = "assets/gfx/_hd/ui/circle/" + std::to_string(size) + "_" +
                             std::to_string(stroke) + ".png";
      expected.push_back({id, id, "IMAGE"});
    }
  // The skill orbs, boxes, outline and gradient, the sample skills' and spell's icons.
  for (const char* art :
       {"ui/doodads/orbs", "ui/doodads/point_box", "ui/doodads/skill_orb_outline",
        "ui/chrome/vertical_gradient_soft", "ui/icons/mcguffin/a_zap", "ui/icons/mcguffin/a_zap_white",
        "ui/icons/mcguffin/a_blink", "ui/icons/mcguffin/a_blink_white", "ui/icons/mcguffin/a_global",
        "ui/icons/mcguffin/a_global_white", "ui/icons/mcguffin/a_surge", "ui/icons/mcguffin/a_surge_white",
        "ui/icons/mcguffin/p_calm", "ui/icons/mcguffin/p_calm_white",
        "ui/icons/mcguffin/p_resolve", "ui/icons/mcguffin/p_resolve_white",
        "ui/icons/mcguffin/p_insight", "ui/icons/mcguffin/p_insight_white", "ui/icons/berserker/a_cleave",
        "ui/icons/berserker/a_cleave_white", "ui/icons/berserker/p_thick_skin",
        "ui/icons/berserker/p_thick_skin_white", "ui/icons/berserker/p_brawn",
        "ui/icons/berserker/p_brawn_white", "ui/icons/berserker/p_grit",
        "ui/icons/berserker/p_grit_white", "spells/zap", "spells/x", "ui/icons/archer/a_shot",
        "ui/icons/archer/a_shot_white", "ui/icons/archer/p_keen_eye",
        "ui/icons/archer/p_keen_eye_white", "ui/icons/archer/p_steady_hand",
        "ui/icons/archer/p_steady_hand_white", "ui/icons/archer/p_hardy",
        "ui/icons/archer/p_hardy_white"}) {
    const std::string id = std::string("assets/gfx/_hd/") + art + ".png";
    expected.push_back({id, id, "IMAGE"});
  }
  // The hero panel's dial, the spells' icons, overlay and cursor in both styles, and the
  // keeper's battle portraits.
  for (const char* art :
       {"_hd/ui/dial", "_hd/spells/global", "_hd/spells/surge", "_hd/spells/blink",
        "_hd/spells/illegal", "_hd/spells/cursor", "_orig/spells/zap", "_orig/spells/global",
        "_orig/spells/surge", "_orig/spells/blink", "_orig/spells/x", "_orig/spells/illegal",
        "_orig/spells/cursor", "_hd/defenders/mcguffin/h/portraits/battle",
        "_hd/defenders/mcguffin/g/portraits/battle", "_orig/defenders/mcguffin/h/portraits/battle",
        "_orig/defenders/mcguffin/g/portraits/battle"}) {
    const std::string id = std::string("assets/gfx/") + art + ".png";
    expected.push_back({id, id, "IMAGE"});
  }
  // The global spells' tile sweep strips.
  for (const char* art : {"_orig/effects/fx_rubble", "_hd/effects/fx_rubble"}) {
    const std::string id = std::string("assets/gfx/") + art + ".png";
    expected.push_back({id, id, "IMAGE"});
  }
  // The shop's money icon and equip marks in both styles, and the upgrade arrow.
  for (const char* style : {"_hd", "_orig"})
    for (const char* art : {"scrap_icon_small", "scrap_icon", "equip_good_icon", "equip_icon",
                            "equip_bad_icon"}) {
      const std::string id = std::string("assets/gfx/") + style + "/ui/doodads/" + art + ".png";
      expected.push_back({id, id, "IMAGE"});
    }
  // The sample speakers' portraits and their ghost forms in both styles.
  for (const char* style : {"_hd", "_orig"})
    for (const char* art : {"ash_happy", "ash_ghost_happy", "mcguffin_happy", "mcguffin_ghost_happy"}) {
      const std::string id = std::string("assets/gfx/") + style + "/ui/portraits/" + art + ".png";
      expected.push_back({id, id, "IMAGE"});
    }
  expected.push_back(
      {"assets/gfx/_hd/ui/upgrade_arrow.png", "assets/gfx/_hd/ui/upgrade_arrow.png", "IMAGE"});
  // The world map's node spheres and marker in both styles.
  for (const char* style : {"_hd", "_orig"}) {
    for (const char* sphere : {"red", "blue", "gold", "purple", "black"}) {
      const std::string id = std::string("assets/gfx/") + style + "/worldmap/" + sphere + "sphere.png";
      expected.push_back({id, id, "IMAGE"});
    }
    const std::string marker = std::string("assets/gfx/") + style + "/ui/doodads/map_marker.png";
    expected.push_back({marker, marker, "IMAGE"});
    // The stars, the line dot and the terrain tile sets.
    for (const char* art : {"star_grey", "star_blue", "star_gold", "star_grey_blue", "star_grey_gold",
                            "star_gold_blue", "star_blue_gold", "dot"}) {
      const std::string id = std::string("assets/gfx/") + style + "/worldmap/" + art + ".png";
      expected.push_back({id, id, "IMAGE"});
    }
    for (const char* terrain : {"grass", "water", "forest", "road"}) {
      const std::string id = std::string("assets/gfx/") + style + "/tiles/tile_overworld_" + terrain + ".png";
      expected.push_back({id, id, "IMAGE"});
    }
  }
  // The features' images in both styles, and the Tiled overworld with its images and the
  // 8 x 6 base pieces of each mip level.
  for (const char* style : {"_hd", "_orig"})
    for (const char* feature : {"bridge", "roof", "well"}) {
      const std::string id = std::string("assets/gfx/") + style + "/worldmap/" + feature + ".png";
      expected.push_back({id, id, "IMAGE"});
    }
  expected.push_back({"assets/tiled/overworld/map.tmx", "assets/tiled/overworld/map.tmx", "TEXT"});
  for (const char* terrain : {"water", "forest", "road"})
    for (int n = 0; n < 16; ++n) {
      const std::string id =
          std::string("assets/tiled/overworld/tiles/") + terrain + "_" + std::to_string(n) + ".png";
      expected.push_back({id, id, "IMAGE"});
    }
  for (const char* image : {"props/tree", "props/bridge", "props/roof"}) {
    const std::string id = std::string("assets/tiled/overworld/") + image + ".png";
    expected.push_back({id, id, "IMAGE"});
  }
  for (const char* level : {"1_00", "0_67", "0_50"})
    for (int n = 0; n < 48; ++n) {
      const std::string id = std::string("assets/tiled/overworld/mip/") + level + "/" + std::to_string(n) + ".png";
      expected.push_back({id, id, "IMAGE"});
    }
  // The world map terrain's layer images.
  for (const char* terrain : {"grass", "water", "forest", "road"}) {
    const std::string id = std::string("assets/maps/overworld_") + terrain + ".png";
    expected.push_back({id, id, "IMAGE"});
  }
  for (const char* sheet : {"num_orig", "all_orig", "num_hd", "all_hd"}) {
    const std::string id = std::string("assets/gfx/numbers/") + sheet + ".png";
    expected.push_back({id, id, "IMAGE"});
  }
  // The sample cutscene's bubble and arrows, the town square in both aspects and its lamp post.
  for (const char* art : {"ui/cutscene/speech_bubble", "ui/cutscene/speech_bubble_black", "ui/cutscene/speech_arrow",
                          "ui/cutscene/speech_arrow_2", "cutscenes/bkg/harrow_square",
                          "cutscenes/bkg/wide/harrow_square", "cutscenes/bkg/fore/lamp_post"}) {
    const std::string id = std::string("assets/gfx/_hd/") + art + ".png";
    expected.push_back({id, id, "IMAGE"});
  }
  // The stitched ford's pieces and each background folder's placeholder; the portraits, their
  // mouths and lights in both styles; the mouth files and the ford's descriptions.
  for (const char* art : {"ford_sky", "ford_water", "image_not_found", "wide/ford_sky",
                          "wide/ford_water", "wide/image_not_found", "fore/image_not_found"}) {
    const std::string id = std::string("assets/gfx/_hd/cutscenes/bkg/") + art + ".png";
    expected.push_back({id, id, "IMAGE"});
  }
  for (const char* style : {"_hd", "_orig"}) {
    for (const char* art : {"wren", "wren_mouth", "brannoc", "brannoc_mouth", "ferryman", "image_not_found",
                            "light/lamp_wren", "light/fire_brannoc", "light/image_not_found"}) {
      const std::string id = std::string("assets/gfx/") + style + "/cutscenes/char/" + art + ".png";
      expected.push_back({id, id, "IMAGE"});
    }
    const std::string mouth = std::string("assets/gfx/") + style + "/cutscenes/char/mouth.txt";
    expected.push_back({mouth, mouth, "TEXT"});
  }
  for (const char* stitch : {"ford_night.stitch", "ford_night_hd.stitch", "wide/ford_night.stitch",
                             "wide/ford_night_hd.stitch"}) {
    const std::string id = std::string("assets/gfx/_hd/cutscenes/bkg/") + stitch + ".txt";
    expected.push_back({id, id, "TEXT"});
  }
  // The sample town's market in both aspects and its secret panel's pieces.
  for (const char* art : {"cutscenes/bkg/ford_market", "cutscenes/bkg/wide/ford_market",
                          "ui/secret/up", "ui/secret/down", "ui/secret/left", "ui/secret/right",
                          "ui/secret/flute", "ui/secret/reward_btn", "ui/secret/reward_btn_over"}) {
    const std::string id = std::string("assets/gfx/_hd/") + art + ".png";
    expected.push_back({id, id, "IMAGE"});
  }
  std::sort(expected.begin(), expected.end(),
            [](const auto& a, const auto& b) { return a.id < b.id; });
  const std::string text = readAll(dir / "manifest");
  EXPECT_EQ(AssetManifest::read(text, "manifest"), expected);

  // One summary line.
  EXPECT_NE(out.find(" written, 0 unchanged)\n"), std::string::npos) << out;
  EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
  // A second run finds everything made and changes nothing.
  const auto time = fs::last_write_time(dir / "manifest");
  ASSERT_EQ(run(), 0);
  EXPECT_NE(out.find("(0 written, "), std::string::npos) << out;
  EXPECT_EQ(fs::last_write_time(dir / "manifest"), time);
  EXPECT_EQ(readAll(dir / "manifest"), text);
}

// Into another folder the tool copies the committed assets in, so the folder is one the game and
// its tools start from; what the folder holds already stays as it is.
// The cutscene's symbol face is drawn by the tool: each printable character has a sign of
// its own, ink where the plain face has other ink, and a space stays empty.
// The shop's marks beside a hero's head: the better item's points up, the worse one's down,
// in both art styles (the coloured rows widen from the tip to the base).
TEST_F(MakeContentTest, TheBetterItemsMarkPointsUpAndTheWorseOnesDown) {
  ASSERT_EQ(run(), 0) << err;
  for (const char* style : {"_hd", "_orig"})
    for (const auto& [art, up] : {std::pair{"equip_good_icon", true}, {"equip_bad_icon", false}}) {
      SCOPED_TRACE(std::string(style) + " " + art);
      auto mark = vellum::display::BitmapData::fromFile(
          (dir / "assets/gfx" / style / "ui/doodads" / (std::string(art) + ".png")).string());
      ASSERT_TRUE(mark);
      // The widest run of opaque pixels in the upper and in the lower quarter.
      const auto widest = [&](int32_t from, int32_t to) {
        int32_t most = 0;
        for (int32_t y = from; y < to; ++y) {
          int32_t row = 0;
          for (int32_t x = 0; x < mark->width(); ++x) row += (mark->getPixel32(x, y) >> 24) != 0;
          most = std::max(most, row);
        }
        return most;
      };
      const int32_t h = mark->height();
      const int32_t top = widest(0, h / 4), bottom = widest(h * 3 / 4, h);
      if (up)
        EXPECT_LT(top, bottom);
      else
        EXPECT_GT(top, bottom);
    }
}

TEST_F(MakeContentTest, TheSymbolFaceGivesEachCharacterItsOwnSign) {
  ASSERT_EQ(run(), 0);
  const fs::path file = dir / "assets/fonts/glagolitsa.ttf";
  auto symbols = loom::text::Font::fromFile(file.string());
  auto plain = loom::text::Font::fromFile((dir / "assets/fonts/verdana.ttf").string());
  ASSERT_TRUE(symbols->src() && plain->src());
  loom::text::FontFace& face = *symbols->src();
  EXPECT_FALSE(face.bold());
  EXPECT_FALSE(face.italic());
  EXPECT_GT(face.metrics(40).ascent, 0);
  loom::text::GlyphCache cache(4 * 1024 * 1024);
  std::map<std::vector<uint8_t>, char32_t> seen;
  std::vector<char32_t> characters;
  for (char32_t c = 0x21; c <= 0x7E; ++c) characters.push_back(c);
  for (char32_t c : {U'é', U'ß', U'Ü'}) characters.push_back(c);
  for (char32_t c : characters) {
    const uint32_t index = face.glyphIndex(c);
    ASSERT_NE(index, 0u) << uint32_t(c);
    const loom::text::Glyph& g = cache.get(face, 40, index, false, false);
    ASSERT_GT(g.width * g.height, 0) << uint32_t(c);
    EXPECT_GT(g.advance, 0) << uint32_t(c);
    // The picture with its place: two characters never look alike.
    std::vector<uint8_t> key = g.coverage;
    for (int32_t v : {g.left, g.top, g.width, g.height}) key.push_back(static_cast<uint8_t>(v));
    const auto [at, fresh] = seen.emplace(key, c);
    EXPECT_TRUE(fresh) << uint32_t(c) << " looks like " << uint32_t(at->second);
    const loom::text::Glyph& p =
        cache.get(*plain->src(), 40, plain->src()->glyphIndex(c), false, false);
    EXPECT_FALSE(p.coverage == g.coverage && p.width == g.width) << uint32_t(c);
  }
  const loom::text::Glyph& space = cache.get(face, 40, face.glyphIndex(U' '), false, false);
  EXPECT_EQ(std::count_if(space.coverage.begin(), space.coverage.end(), [](uint8_t v) { return v; }),
            0);
  EXPECT_EQ(face.glyphIndex(U'\u4E00'), 0u) << "outside Latin-1 there is no sign";
}

TEST_F(MakeContentTest, AnotherFolderGetsTheCommittedAssetsAndKeepsItsOwnFiles) {
  const fs::path index = dir / "assets/locales/index.xml";
  ASSERT_EQ(runWith("'" + dir.string() + "'"), 0) << err;
  EXPECT_NE(out.find(" of them copied from the game's own)"), std::string::npos) << out;
  ASSERT_TRUE(fs::exists(index));
  EXPECT_EQ(readAll(index), readAll(fs::path(EV_SOURCE_DIR) / "assets/locales/index.xml"));
  const auto records = AssetManifest::read(readAll(dir / "manifest"), "manifest");
  EXPECT_TRUE(std::any_of(records.begin(), records.end(),
                          [](const auto& r) { return r.id == "assets/locales/index.xml"; }))
      << "listed in the manifest";
  const std::string check = "ASAN_OPTIONS=detect_leaks=0 '" + std::string(EV_DATACHECK) + "' '" +
                            dir.string() + "' >/dev/null 2>&1";
  const int status = std::system(check.c_str());
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the start-up reads the folder";

  const std::string edited = readAll(index) + "<!-- a mod's edit -->\n";
  write(index, edited);
  ASSERT_EQ(runWith("'" + dir.string() + "'"), 0) << err;
  EXPECT_EQ(readAll(index), edited);
  EXPECT_EQ(out.find("copied"), std::string::npos) << "nothing left to copy: " << out;
}

// Run from inside the folder it fills (no folder named, or the working folder named: a row
// each), the tool still copies the game's committed assets in: the generated ones it just made
// there are not the game's own content.
class MakeContentInsideTest : public MakeContentTest,
                              public ::testing::WithParamInterface<const char*> {};

TEST_P(MakeContentInsideTest, RunFromInsideTheFolderItStillCopiesTheCommittedAssets) {
  const std::string named = GetParam();
  const std::string inside = "'" + std::string(EV_MAKE_CONTENT) + "'" + named;
  const std::string command = "cd '" + dir.string() + "' && " + inside + " >'" + dir.string() +
                              "/out.txt' 2>&1";
  const int status = std::system(command.c_str());
  const std::string said = readAll(dir / "out.txt");
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << said;
  EXPECT_NE(said.find(" of them copied from the game's own)"), std::string::npos) << said;
  EXPECT_EQ(readAll(dir / "assets/locales/index.xml"),
            readAll(fs::path(EV_SOURCE_DIR) / "assets/locales/index.xml"));
}

INSTANTIATE_TEST_SUITE_P(Named, MakeContentInsideTest, ::testing::Values("", " ."),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           return std::string(*info.param ? "TheWorkingFolder" : "NoFolder");
                         });

}  // namespace
