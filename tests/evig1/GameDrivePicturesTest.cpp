// Every picture the road's stops draw stands at one size in both art styles: the same road
// driven in the original and in the HD style at the design's size, the default window's and
// full screen's, and each picture --pictures reports in the HD style drawn within a tenth of
// its original twin's (the box its ink takes: an HD picture may stand in a frame of clear
// pixels its twin has not), matched by the screen or dialog, the stop and the asset both
// styles name it by, in drawing order; and each drawn as often in both.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <future>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "GameDriveRun.h"
#include "TempFolder.h"
#include "vexil/WindowSizes.h"

namespace {

using WindowSize = com::corvanta::vexil::testing::WindowSize;
constexpr const auto& SIZES = com::corvanta::vexil::testing::DESIGN_DEFAULT_FULL;

// A stop of the road: the steps from the stop before, after which every picture is reported.
struct Stop {
  const char* name;
  const char* steps;
};
// The title's Secrets and the ring they offer, a new game with scrap to spend, the ford's battle
// with the Stranger placed beside the track hitting its rats, its numbers floating, a rat's
// panel opened by a click on it and again once the zap stuns it, the zap's cursor as it is cast
// again, its results and reward, the
// market's shop, a purchase's quick equip and the recruits, a hire and its result, the party
// screen with the recruit's card chosen, his redesign, the question on leaving with a skill
// point spent, the bonus missions' first preview; the town's talk, the map's Tips and Scenes
// and a scene played from there.
const Stop ROAD[] = {
    {"title", "--until State_LoadGame --frames 30 --click btn_affirm --until State_Title --frames 60"},
    {"the Secrets' ring", "--click btn_secret --frames 30"},
    {"options", "--click btn_cancel --frames 30 --click btn_options --frames 30"},
    {"save menu",
     "--click btn_close --frames 30 --click btn_saves --until State_SaveMenu --frames 30"},
    {"new game's reward",
     "--click slot_1/btn_new --frames 30 --click btn_custom --frames 30 --click gold:plus"
     " --frames 2 --click gold:plus --frames 2 --click gold:plus --frames 2 --click gold:plus"
     " --frames 2 --click gold:plus --frames 2 --click gold:plus --frames 2 --click gold:plus"
     " --frames 2 --click gold:plus --frames 10 --click btn_affirm --until State_YouGot"
     " --frames 60"},
    {"world map", "--click btn_continue --until State_Overworld --frames 60"},
    {"map preview", "--click btn_battle --frames 30"},
    {"battle",
     "--click btn_begin --until State_Battle --frames 300 --dismiss Popup_Tutorial btn_next"
     " --frames 30 --key Q --frames 5 --key Z --frames 5 --square 4,4 --frames 440"},
    {"battle's numbers", "--frames 70"},
    {"enemy panel", "--enemy 0 --frames 20"},
    {"a stunned rat's panel",
     "--key 2 --frames 5 --enemy 0 --frames 2 --key Backspace --frames 5 --enemy 0 --frames 10"},
    // The zap aimed again and cast: the spell's cursor (the dark disc behind the original's bolt
    // is its icon's own plate, which the HD icon, the skills orbs' glyph, has not).
    {"the zap's cursor", "--key 2 --frames 5 --enemy 0 --frames 10"},
    {"results", "--key Backspace --frames 5 --call instaVictory --until State_Party --frames 600"},
    {"scrap found", "--click continue --until State_YouGot --frames 30"},
    {"town preview",
     "--click btn_continue --until State_Overworld --frames 600 --pearl 2 --click btn_town"
     " --frames 30"},
    {"town",
     "--click btn_begin --until State_Town --frames 30 --dismiss Popup_Tutorial btn_next"
     " --frames 10"},
    {"shop", "--click btn_item_0 --frames 40"},
    {"quick equip",
     "--click shop/shop_tab2 --frames 20 --click shop/merch1/backing --frames 10 --click"
     " shop/merch1/btn_buy --frames 40"},
    {"recruits",
     "--click btn_close --frames 30 --click btn_close_shop --frames 30 --click btn_recruit"
     " --frames 40"},
    {"hired",
     "--click recruit/recruit_hire_btn --frames 30 --click btn_affirm --until State_YouGot"
     " --frames 30"},
    {"party",
     "--click btn_continue --frames 60 --until State_Town --frames 30 --click"
     " recruit/recruit_close --frames 30 --click btn_leave --until State_Overworld --frames 60"
     " --click party_btn --frames 40 --dismiss Popup_Tutorial btn_next --frames 20 --click"
     " gems/#4 --frames 10 --dismiss Popup_Tutorial btn_next --frames 20"},
    {"redesign", "--click redesign --frames 30"},
    {"keep these skills",
     "--click btn_cancel_redesign --frames 30 --click skills/#9 --frames 10 --click continue"
     " --frames 30"},
    {"bonus mission preview",
     "--click btn_affirm --until State_Overworld --frames 60 --click bonus_btn --frames 30"
     " --click btn_select --frames 30"},
    // The town's talk at the ferryman's line, the map's Tips and Scenes dialogs, and the talk
    // played again from the Scenes dialog as a cutscene, on to the night by the ford.
    {"talk",
     "--click btn_cancel --frames 30 --click btn_close --frames 30 --click btn_town --frames 30"
     " --click btn_begin --until State_Town --frames 30 --click btn_talk --until State_Cutscene"
     " --frames 120 --click btn_next --frames 60 --click btn_next --frames 90"},
    {"tips", "--click btn_skip --until State_Overworld --frames 60 --click tips_btn --frames 30"},
    {"scenes", "--click btn_close --frames 30 --click movies_btn --frames 30"},
    {"cutscene",
     "--click act1/#0/#0/#1 --until State_Cutscene --frames 120 --click btn_next --frames 60"
     " --click btn_next --frames 60 --click btn_next --frames 60 --click btn_next --frames 60"
     " --click btn_next --frames 60 --click btn_next --frames 90"},
};

// What the census leaves, each with why: a picture of the class at the stop (every stop for
// none) whose asset starts so (and, when given, of that widget) is not held to its twin.
struct Left {
  const char* stop;
  const char* layer;
  const char* asset;
  const char* id;
  const char* why;
};
const Left LEFT[] = {
    // The map's ground is of another making in each style: the original's tiles, path dots
    // and feature pictures, the HD map's Tiled pieces, which draw its path and features in
    // them; what stands on it (sites, stars, marker, buttons) is held.
    {"", "State_Overworld", "worldmap/dot", "", "the original's path, in the HD ground's pieces"},
    {"", "State_Overworld", "worldmap/bridge", "", "the original's feature, in the HD ground"},
    {"", "State_Overworld", "worldmap/roof", "", "the original's feature, in the HD ground"},
    {"", "State_Overworld", "worldmap/well", "", "the original's feature, in the HD ground"},
    // Drawn in the twin's box, on a plate of the box's size in both styles, the HD stat art
    // draws its sign in proportions of its own: the shield is 46x27 of 64 where the original's
    // is 12x6 of 16, so no one factor holds both its width and its height within a tenth (15x7
    // against 13x8 at 1280x720); the wings 46x34 against 12x8; the regeneration's cross 44 of
    // 64 against 10 of 16 (12x12 against 10x10 once smoothed at 800x600).
    {"", "State_Party", "ui/doodads/stat_", "", "the HD stat art's own proportions"},
    // The quick equip's mark is its twin's size in the art (12.5x12.8 against 12x13 in the
    // 16-pixel box): smoothed down fourfold its arrow's point falls below half its opacity, so
    // its ink reads 12x11.
    {"quick equip", "Popup_QuickEquip", "", "head_status", "the HD arrow's point smoothed away"},
    // The original's status icon is a disc on a square opaque to its corners, whose dark rim
    // reads as its ground (14 of 16 pixels); the HD disc, rim and all, is 62 of 64.
    {"a stunned rat's panel", "State_Battle", "effects/status_", "", "the original's ground"},
    // The psi orb's HD frames draw it in proportions of their own from frame to frame, stood at
    // their twins' size over the whole sheet: its eighth is 36 of 64 against 8 of 16.
    {"a stunned rat's panel", "State_Battle", "effects/psi_get", "", "the HD orb's own frames"},
};

// What a stop is there to show, drawn (and inked) in both styles: a picture of the asset, by a
// widget whose id starts so, so that a road which no longer reaches it, or a report that no
// longer sees it, fails rather than holding nothing.
struct Reached {
  const char* stop;
  const char* id;
  const char* asset;
};
const Reached REACHED[] = {
    {"the Secrets' ring", "icon", "items/accessory_ring"},
    {"the Secrets' ring", "Popup_Goodies/", "effects/twinkle"},
    {"battle's numbers", "State_Battle/", "text:\""},
    // The panel's pictures: the HD style draws its rat from a copy of its own, named by no
    // asset, at some sizes.
    {"enemy panel", "battle_enemy_menu/", ""},
    {"a stunned rat's panel", "battle_enemy_menu/", "effects/status_stun"},
    {"the zap's cursor", "spell_cursor", "spells/zap.png"},
};

const Left* leftOut(const std::string& stop, const std::string& layer, const std::string& asset,
                    const std::string& id) {
  for (const Left& l : LEFT)
    if ((!*l.stop || stop == l.stop) && layer == l.layer && asset.rfind(l.asset, 0) == 0 &&
        (!*l.id || id == l.id))
      return &l;
  return nullptr;
}

struct Picture {
  std::string layer, id, asset;
  int w = 0, h = 0;
  bool inked = false;
  int inkW = 0, inkH = 0;
};

// The pictures of each --pictures call in turn: a call starts at a layer's heading that the
// call before already had (a screen and its dialogs are each headed once a call).
std::vector<std::vector<Picture>> picturesOf(const std::string& out) {
  static const std::regex line(
      R"re(^picture (\S+) (.+) (-?\d+),(-?\d+) (\d+)x(\d+) ink=(none|(\d+)x(\d+))$)re");
  std::vector<std::vector<Picture>> calls;
  std::vector<std::string> headed;
  std::string layer;
  bool inCall = false;
  std::istringstream in(out);
  for (std::string l; std::getline(in, l);) {
    if (l.rfind("pictures ", 0) == 0) {
      layer = l.substr(9);
      if (!inCall || std::find(headed.begin(), headed.end(), layer) != headed.end()) {
        calls.emplace_back();
        headed.clear();
      }
      headed.push_back(layer);
      inCall = true;
      continue;
    }
    std::smatch m;
    if (inCall && std::regex_match(l, m, line)) {
      Picture p{layer, m[1], m[2], std::stoi(m[5]), std::stoi(m[6]), m[7] != "none", 0, 0};
      if (p.inked) p.inkW = std::stoi(m[8]), p.inkH = std::stoi(m[9]);
      calls.back().push_back(p);
      continue;
    }
    inCall = false;
  }
  return calls;
}

gameDriveRun::DriveRun driveInStyle(const std::string& steps, bool hd, const WindowSize& size) {
  const testfiles::TempFolder home("evig-pictures");
  gameDriveRun::writeOptions(home.path(),
                             std::string("<options><video><graphics><sprites value=\"") +
                                 (hd ? "hd" : "original") +
                                 "\"/></graphics></video><achievements><popup value=\"false\"/>"
                                 "</achievements></options>");
  return gameDriveRun::drive(steps + " -- -nosplash -window " + size.name(), home.path());
}

// Within a tenth, and a pixel of rounding.
bool near(int original, int hd) { return std::abs(hd - original) <= std::max(1, original / 10); }

TEST(GameDrivePictures, EveryPictureOfTheRoadIsDrawnAtItsOriginalTwinsSizeInTheHDStyle) {
  std::string steps;
  for (const Stop& s : ROAD) steps += std::string(s.steps) + " --pictures ";
  // Every run at once: each takes a minute or two.
  std::vector<std::future<gameDriveRun::DriveRun>> runs;
  for (const WindowSize& size : SIZES)
    for (bool hd : {false, true})
      runs.push_back(std::async(std::launch::async, driveInStyle, steps, hd, size));
  size_t run = 0;
  for (const WindowSize& size : SIZES) {
    SCOPED_TRACE(size.name());
    const gameDriveRun::DriveRun original = runs[run++].get();
    const gameDriveRun::DriveRun hd = runs[run++].get();
    ASSERT_TRUE(WIFEXITED(original.status) && WEXITSTATUS(original.status) == 0)
        << original.out << original.err;
    ASSERT_TRUE(WIFEXITED(hd.status) && WEXITSTATUS(hd.status) == 0) << hd.out << hd.err;
    const auto originals = picturesOf(original.out), fines = picturesOf(hd.out);
    ASSERT_EQ(originals.size(), std::size(ROAD)) << original.out;
    ASSERT_EQ(fines.size(), std::size(ROAD)) << hd.out;
    for (size_t stop = 0; stop < std::size(ROAD); ++stop) {
      const std::string name = ROAD[stop].name;
      SCOPED_TRACE(name);
      for (const Reached& r : REACHED) {
        if (name != r.stop) continue;
        for (const auto* pictures : {&originals[stop], &fines[stop]}) {
          const bool drawn =
              std::any_of(pictures->begin(), pictures->end(), [&r](const Picture& p) {
                return p.inked && p.id.rfind(r.id, 0) == 0 && p.asset.rfind(r.asset, 0) == 0;
              });
          EXPECT_TRUE(drawn) << r.id << " " << r.asset << " is not drawn in the "
                             << (pictures == &originals[stop] ? "original" : "HD") << " style";
        }
      }
      // A picture that paints nothing (a placeholder, a frame left empty) has no size to show.
      std::vector<const Picture*> shown[2];
      for (const Picture& p : originals[stop])
        if (p.inked && !leftOut(name, p.layer, p.asset, p.id)) shown[0].push_back(&p);
      for (const Picture& p : fines[stop])
        if (p.inked && !leftOut(name, p.layer, p.asset, p.id)) shown[1].push_back(&p);
      // Twins by the screen, the asset and the widget, then by the screen and the asset, then
      // by the screen and the widget (a figure the original style recolours into a picture of
      // its own, which no asset names), each in drawing order.
      std::vector<std::pair<const Picture*, const Picture*>> twins;
      const std::function<bool(const Picture&, const Picture&)> ways[] = {
          [](const Picture& o, const Picture& f) {
            return o.layer == f.layer && o.asset == f.asset && o.id == f.id;
          },
          [](const Picture& o, const Picture& f) {
            return o.layer == f.layer && o.asset == f.asset;
          },
          [](const Picture& o, const Picture& f) { return o.layer == f.layer && o.id == f.id; }};
      for (const auto& same : ways)
        for (auto& o : shown[0]) {
          if (!o) continue;
          for (auto& f : shown[1])
            if (f && same(*o, *f)) {
              twins.emplace_back(o, f);
              o = f = nullptr;
              break;
            }
        }
      for (int style = 0; style < 2; ++style)
        for (const Picture* p : shown[style])
          if (p)
            ADD_FAILURE() << p->layer << " " << p->id << " " << p->asset << " is drawn in the "
                          << (style ? "HD" : "original") << " style only";
      for (const auto& [o, f] : twins)
        EXPECT_TRUE(near(o->inkW, f->inkW) && near(o->inkH, f->inkH))
            << o->layer << " " << o->id << " " << o->asset << " " << o->inkW << "x" << o->inkH
            << " in the original style (box " << o->w << "x" << o->h << "), " << f->inkW << "x"
            << f->inkH << " in HD (box " << f->w << "x" << f->h << ")";
    }
  }
}

}  // namespace
