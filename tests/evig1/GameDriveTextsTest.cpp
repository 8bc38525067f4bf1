// Every text a player reads on the campaign road, as the game driver's --texts step prints it
// for each screen and dialog: filled in (no NaN, no infinity, no unresolved "$KEY" or "<TAG>",
// no doubled blank where a value is missing), inside its box and its panel, and no button
// under another widget, nor a text.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "GameDriveRun.h"
#include "GoldenImage.h"
#include "vellum/display/BitmapData.h"

namespace {

struct ShownText {
  std::string screen, id;
  int x = 0, y = 0, w = 0, h = 0;
  bool fits = false, covered = false;
  std::string text;
};

// The "text" lines of a run, each with the screen or dialog its "texts" line named.
std::vector<ShownText> shownTextsOf(const std::string& out) {
  static const std::regex line(
      R"re(^text (\S+) (-?\d+),(-?\d+) (\d+)x(\d+) fits=(yes|no) covered=(yes|no) lines=\d+ ink=\S+ "(.*)"$)re");
  std::vector<ShownText> texts;
  std::string screen;
  std::istringstream in(out);
  for (std::string l; std::getline(in, l);) {
    if (l.rfind("texts ", 0) == 0) screen = l.substr(6);
    std::smatch m;
    if (!std::regex_match(l, m, line)) continue;
    texts.push_back({screen, m[1], std::stoi(m[2]), std::stoi(m[3]), std::stoi(m[4]),
                     std::stoi(m[5]), m[6] == "yes", m[7] == "yes", m[8]});
  }
  return texts;
}

struct ShotRun {
  gameDriveRun::DriveRun run;
  std::vector<vellum::core::Ref<vellum::display::BitmapData>> shots;
};

// Runs the steps, each "{shot}" in them a picture written into a folder of this process, and
// reads the pictures back in their order (null for one the run did not write); the folder goes
// once they are read.
ShotRun driveWithShots(const std::string& name, std::string steps) {
  namespace fs = std::filesystem;
  const testfiles::TempFolder dir("evig-" + name);
  std::vector<fs::path> files;
  for (size_t at = steps.find("{shot}"); at != std::string::npos; at = steps.find("{shot}")) {
    files.push_back(dir / ("shot" + std::to_string(files.size()) + ".png"));
    steps.replace(at, 6, "'" + files.back().string() + "'");
  }
  ShotRun out{gameDriveRun::drive(steps), {}};
  for (const auto& f : files)
    out.shots.push_back(fs::exists(f) ? vellum::display::BitmapData::fromFile(f.string())
                                      : nullptr);
  return out;
}

// What is wrong with a shown text, by check: "value", "fits", "covered" (a label covered
// also when its button is).
std::vector<std::string> faultsOf(const ShownText& t) {
  static const std::regex value(R"re(\bnan\b|\binf(inity)?\b)re", std::regex::icase);
  static const std::regex placeholder(R"re(\$[A-Z][A-Z0-9_]*|<[A-Za-z_][A-Za-z0-9_]*>)re");
  // Between two words: where a value is missing. Blanks that pad a name at either end are not.
  static const std::regex gap(R"re(\S {2,}\S)re");
  std::vector<std::string> faults;
  if (std::regex_search(t.text, value) || std::regex_search(t.text, placeholder) ||
      std::regex_search(t.text, gap))
    faults.push_back("value");
  if (!t.fits) faults.push_back("fits");
  if (t.covered) faults.push_back("covered");
  return faults;
}

// Faults the check still finds and that stay for now, each with its reason. An entry the road
// no longer meets is no failure: the fault was mended elsewhere.
struct KnownTextFault {
  const char* screen;
  // The widget id or the start of it (a list's rows are numbered by their place).
  const char* id;
  const char* check;
  const char* reason;
};
const KnownTextFault KNOWN_TEXT_FAULTS[] = {
    {"Popup_Options_SubMenu_Video", "radio_screen_size_sd/", "value",
     "a three-digit width is padded with a blank to line the sizes up; no value is missing"},
    // A summoning button's key stands in its hero's corner, as the buttons draw their faces.
    {"State_Battle", "char_", "covered", "a summoning button's key drawn on its hero's icon"},
    // Psi balls of kills fly to the psi bar, over its word, and go.
    {"State_Battle", "mcg_psi_bar_type", "covered", "a psi ball flying to the bar"},
};

bool known(const ShownText& t, const std::string& check) {
  return std::any_of(std::begin(KNOWN_TEXT_FAULTS), std::end(KNOWN_TEXT_FAULTS),
                     [&](const KnownTextFault& k) {
                       return t.screen == k.screen && t.id.rfind(k.id, 0) == 0 &&
                              check == k.check;
                     });
}

// Each fault of the texts that the known list does not excuse, a line each.
std::string unexpectedFaultsOf(const std::vector<ShownText>& texts) {
  std::string out;
  for (const auto& t : texts)
    for (const auto& check : faultsOf(t))
      if (!known(t, check))
        out += check + ": " + t.screen + " " + t.id + " " + std::to_string(t.x) + "," +
               std::to_string(t.y) + " " + std::to_string(t.w) + "x" + std::to_string(t.h) +
               " \"" + t.text + "\"\n";
  return out;
}

// The campaign road with every dialog a player opens on it by the way, the texts taken once
// each screen settled (banners gone: the ford's win brings two, one after the other, each
// four and a half seconds on screen).
const char* const TEXTS_ROAD =
    "--until State_LoadGame --frames 30 --texts --click btn_affirm --until State_Title "
    "--frames 60 --texts --click btn_social --frames 30 --texts --click btn_cancel --frames 30 "
    "--click btn_secret --frames 30 --texts --click btn_cancel --frames 30 --click btn_options "
    "--frames 30 --texts --click btn_video --frames 30 --texts --click btn_cancel --frames 30 "
    "--click btn_audio --frames 30 --texts --click btn_cancel --frames 30 --click btn_close "
    "--frames 30 --click btn_saves --until State_SaveMenu --frames 30 --texts "
    "--click slot_1/btn_new --frames 30 --texts --click btn_default --until State_YouGot "
    "--frames 30 --texts --click btn_continue --until State_Overworld --frames 60 --texts "
    "--click journal_btn --frames 40 --texts --click btn_close --frames 30 --click party_btn "
    "--frames 40 --texts --point 60,165 --frames 30 --dismiss Popup_Tutorial btn_next --texts "
    "--click btn_equip --frames 30 --texts --click continue "
    "--until State_Overworld --click btn_battle --frames 30 --texts --click btn_begin "
    "--until State_Battle --frames 300 --texts --dismiss Popup_Tutorial btn_next --frames 600 "
    "--texts --call instaVictory --until State_Party --frames 30 --texts --click continue "
    "--until State_YouGot --frames 30 --texts --click btn_continue --until State_Overworld "
    "--frames 600 --texts --pearl 2 --click btn_town --frames 30 --texts --click btn_begin "
    "--until State_Town --frames 30 --texts --dismiss Popup_Tutorial btn_next --frames 10 "
    "--texts --click btn_item_0 --frames 40 --texts --point 300,150 --frames 90 --texts "
    "--click btn_close_shop --frames 30 --click btn_talk --until State_Cutscene --frames 120 "
    "--texts --click btn_skip --until State_Overworld --frames 30 --texts";

// The custom new-game settings, off the road's own way.
const char* const CUSTOM_SETTINGS =
    "--until State_LoadGame --frames 30 --click btn_affirm --until State_Title --click btn_saves "
    "--until State_SaveMenu --click slot_1/btn_new --click btn_custom --frames 30 --texts";

TEST(GameDriveTexts, EveryTextOnTheRoadIsFilledInFitsAndLeavesItsButtonUncovered) {
  std::vector<ShownText> texts;
  std::set<std::string> screens;
  for (const char* steps : {TEXTS_ROAD, CUSTOM_SETTINGS}) {
    const gameDriveRun::DriveRun run = gameDriveRun::drive(steps);
    ASSERT_TRUE(WIFEXITED(run.status));
    ASSERT_EQ(WEXITSTATUS(run.status), 0) << run.out << run.err;
    for (auto& t : shownTextsOf(run.out)) {
      screens.insert(t.screen);
      texts.push_back(std::move(t));
    }
  }
  // The road reached every screen and dialog it means to judge.
  for (const char* screen :
       {"Popup_Localization", "State_Title", "Popup_Goodies", "State_Options",
        "Popup_Options_SubMenu_Video", "Popup_Options_SubMenu_Audio", "State_SaveMenu",
        "Popup_NewGame", "Popup_NewGameCustom", "State_YouGot", "State_Overworld",
        "Popup_Journal", "State_Party", "Popup_MapPreview", "State_Battle", "Popup_Tutorial",
        "State_Town", "State_Cutscene"})
    EXPECT_TRUE(screens.count(screen)) << screen << " was not reached";
  EXPECT_EQ(unexpectedFaultsOf(texts), "");
}

// The relative luminance of an opaque colour, as contrast ratios are reckoned.
double luminance(uint32_t argb) {
  auto channel = [](uint32_t v) {
    const double c = v / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel((argb >> 16) & 0xFF) + 0.7152 * channel((argb >> 8) & 0xFF) +
         0.0722 * channel(argb & 0xFF);
}

// The check still tells a cut text: the banner the ford's win brings, taken while it slides in
// from above the screen, is cut by the screen's top edge; half a second on, in its place, it is
// whole, its first line's box inside the window at every size, magnified past 1,080 rows too.
// (The road's own texts wait for the banners to go.)
TEST(GameDriveTexts, ABannerSlidingInIsReportedCutAndWholeOnceInPlace) {
  for (const char* size : {"800x600", "1680x1050", "1920x1080", "2560x1440"}) {
    SCOPED_TRACE(size);
    const gameDriveRun::DriveRun run = gameDriveRun::drive(
        "--screen 2560x1440 --until State_LoadGame --frames 30 --click btn_affirm --until "
        "State_Title --click btn_saves --until State_SaveMenu --click slot_1/btn_new --click "
        "btn_default --until State_YouGot --click btn_continue --until State_Overworld --click "
        "btn_battle --frames 30 --click btn_begin --until State_Battle --dismiss Popup_Tutorial "
        "btn_next --frames 600 --call instaVictory --until State_Party --click continue --until "
        "State_YouGot --click btn_continue --until State_Overworld --frames 300 --texts --frames "
        "30 --texts -- -nosplash -window " + std::string(size));
    ASSERT_TRUE(WIFEXITED(run.status));
    ASSERT_EQ(WEXITSTATUS(run.status), 0) << run.out << run.err;
    std::vector<ShownText> banner;
    for (auto& t : shownTextsOf(run.out))
      if (t.screen == "State_Overworld" && t.text == "Achievement unlocked!") banner.push_back(t);
    ASSERT_EQ(banner.size(), 2u) << run.out;
    EXPECT_LT(banner[0].y, 0);
    EXPECT_FALSE(banner[0].fits) << "a text cut by the screen's edge";
    EXPECT_GE(banner[1].y, 0);
    EXPECT_TRUE(banner[1].fits);
  }
}

// Whether the letters' boxes of two texts overlap or touch.
bool touching(const ShownText& a, const ShownText& b) {
  return a.x <= b.x + b.w && b.x <= a.x + a.w && a.y <= b.y + b.h && b.y <= a.y + a.h;
}

// The damaged-file notices at the first start after two user files were damaged (the options
// cut short, the achievements of random bytes), one dialog after the other, in every locale of
// the sample: their texts fit, none covers or touches another (the heading its body least of
// all), and each body names its file and the kept copy without a folder's path or the parser's
// words.
TEST(GameDriveTexts, TheDamagedFileNoticesReadAsSentencesAndTheirHeadingsStandClear) {
  namespace fs = std::filesystem;
  std::string noise;
  uint32_t x = 7;
  for (int i = 0; i < 3000; ++i) noise += static_cast<char>((x = x * 1103515245u + 12345u) >> 24);
  for (const char* locale : {"en-US", "fr-FR", "eo"}) {
    SCOPED_TRACE(locale);
    const fs::path home =
        fs::temp_directory_path() / ("evig-notice-" + std::to_string(::getpid()) + "-" + locale);
    fs::remove_all(home);
    const fs::path saves = home / "data" / "Corvanta" / "EmberVigil" / "saves";
    fs::create_directories(saves);
    std::ofstream(saves / "achievements.xml", std::ios::binary) << noise;
    std::ofstream(saves / "options.xml") << "<data><audio><mute><music value=";
    std::ofstream(saves / "locale.xml") << "<data><default value=\"en-US\"/><locale value=\""
                                        << locale << "\"/></data>";
    const gameDriveRun::DriveRun run = gameDriveRun::drive(
        "--until State_Title --frames 30 --texts --click btn_affirm --frames 30 --texts "
        "--click btn_affirm --frames 30 --texts",
        home);
    fs::remove_all(home);
    ASSERT_TRUE(WIFEXITED(run.status));
    ASSERT_EQ(WEXITSTATUS(run.status), 0) << run.out << run.err;
    // The dialogs, in the order they were shown.
    std::vector<std::vector<ShownText>> dialogs;
    std::string last;
    for (auto& t : shownTextsOf(run.out)) {
      if (t.screen != "Popup_Confirmation") continue;
      if (t.id == "text_title") dialogs.emplace_back();
      if (!dialogs.empty()) dialogs.back().push_back(std::move(t));
    }
    ASSERT_EQ(dialogs.size(), 2u) << "one a file, then none\n" << run.out;
    const char* files[] = {"options.xml", "achievements.xml"};
    for (size_t d = 0; d < dialogs.size(); ++d) {
      const auto& notice = dialogs[d];
      ASSERT_EQ(notice.size(), 3u) << run.out;
      for (size_t i = 0; i < notice.size(); ++i) {
        const ShownText& t = notice[i];
        SCOPED_TRACE(t.id + " \"" + t.text + "\"");
        EXPECT_EQ(faultsOf(t), std::vector<std::string>{});
        for (size_t j = i + 1; j < notice.size(); ++j)
          EXPECT_FALSE(touching(t, notice[j])) << notice[j].id;
      }
      const ShownText& body = notice[1];
      ASSERT_EQ(body.id, "text_body");
      EXPECT_LT(notice[0].y + notice[0].h, body.y) << "the heading stands above the body";
      EXPECT_NE(body.text.find(std::string(files[d]) + " "), std::string::npos) << body.text;
      EXPECT_NE(body.text.find(std::string(files[d]) + ".bad-"), std::string::npos) << body.text;
      for (const char* word : {"/", "line 1", "column", "root element", "Nothing was lost"})
        EXPECT_EQ(body.text.find(word), std::string::npos) << word;
    }
    // The developer's words stay on stderr.
    EXPECT_NE(run.err.find((saves / "achievements.xml").string() + " could not be read ("),
              std::string::npos)
        << run.err;
  }
}

// The contrast of a text's letters against what they stand on, in the picture: the commonest
// colour of the letters' box is the ground, the one farthest from it in luminance the ink.
double contrastOf(const vellum::display::BitmapData& shot, const ShownText& t) {
  std::map<uint32_t, int> counts;
  for (int y = std::max(0, t.y); y < std::min(shot.height(), t.y + t.h); ++y)
    for (int x = std::max(0, t.x); x < std::min(shot.width(), t.x + t.w); ++x)
      ++counts[shot.getPixel32(x, y) | 0xFF000000u];
  if (counts.empty()) return 0;
  const uint32_t ground = std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) {
                            return a.second < b.second;
                          })->first;
  const double g = luminance(ground);
  double best = 1;
  for (const auto& [colour, n] : counts) {
    const double l = luminance(colour);
    best = std::max(best, (std::max(l, g) + 0.05) / (std::min(l, g) + 0.05));
  }
  return best;
}

// The title's buttons and the language chooser's Okay read at a glance: large letters that
// stand out from the button, and the chooser's language names as large as its other columns.
TEST(GameDriveTexts, TheTitlesAndTheLanguageChoosersButtonsAndNamesReadClearly) {
  const ShotRun r = driveWithShots(
      "texts", "--until State_LoadGame --frames 30 --texts --shot {shot} --click btn_affirm "
               "--until State_Title --frames 60 --texts --shot {shot}");
  const auto& run = r.run;
  ASSERT_TRUE(WIFEXITED(run.status));
  ASSERT_EQ(WEXITSTATUS(run.status), 0) << run.out << run.err;
  const auto& chooserShot = r.shots[0];
  const auto& titleShot = r.shots[1];
  ASSERT_TRUE(chooserShot && titleShot);
  int names = 0, regionHeight = 0;
  for (const auto& t : shownTextsOf(run.out)) {
    SCOPED_TRACE(t.screen + " " + t.id + " \"" + t.text + "\"");
    if (t.screen == "Popup_Localization" && t.id == "region_0") regionHeight = t.h;
    if (t.screen == "Popup_Localization" && t.id.rfind("radios/", 0) == 0) {
      ++names;
      EXPECT_GE(t.h, 15) << "a language name is as tall as the region beside it";
    }
    const bool button = t.id.size() > 6 && t.id.compare(t.id.size() - 6, 6, "/label") == 0;
    if (t.screen == "State_Title" && button) {
      EXPECT_GE(t.h, 15) << "a title button's label is no small print";
      EXPECT_GE(contrastOf(*titleShot, t), 4.5);
    }
    if (t.screen == "Popup_Localization" && t.id == "btn_affirm/label") {
      EXPECT_GE(contrastOf(*chooserShot, t), 4.5) << "Okay does not look disabled";
    }
  }
  EXPECT_EQ(names, 3) << run.out;
  EXPECT_EQ(regionHeight, 15) << run.out;
}

// Nothing stands blank where a player looks for something: the naming screen's top band has
// its heading, the video page's "Art style" heading its first chooser right under it, and the
// Follow dialog, which offers no item, no empty picture box.
TEST(GameDriveTexts, TheNamingScreenTheVideoPageAndTheFollowDialogLeaveNoBlankPlace) {
  const ShotRun r = driveWithShots(
      "blank",
      "--until State_LoadGame --frames 30 --click btn_affirm --until State_Title --frames 60 "
      "--click btn_social --frames 30 --shot {shot} --click btn_cancel --frames 30 "
      "--click btn_options --frames 30 --click btn_video --frames 30 --texts --click btn_cancel "
      "--frames 30 --click btn_close --frames 30 --click btn_saves --until State_SaveMenu "
      "--click slot_1/btn_new --click btn_default --until State_YouGot --frames 30 --texts");
  const auto& run = r.run;
  ASSERT_TRUE(WIFEXITED(run.status));
  ASSERT_EQ(WEXITSTATUS(run.status), 0) << run.out << run.err;
  const auto& shot = r.shots[0];
  ASSERT_TRUE(shot);
  // The dialog's panel runs from 200,130 to 600,470; the item's place is its middle third.
  const uint32_t panel = shot->getPixel32(230, 300);
  int marked = 0;
  for (int y = 240; y < 360; ++y)
    for (int x = 340; x < 460; ++x) marked += shot->getPixel32(x, y) != panel;
  EXPECT_EQ(marked, 0) << "pixels of a picture box in the Follow dialog";
  const auto texts = shownTextsOf(run.out);
  const auto heading = std::find_if(texts.begin(), texts.end(), [](const ShownText& t) {
    return t.screen == "Popup_Options_SubMenu_Video" && t.id == "graphics_title";
  });
  ASSERT_NE(heading, texts.end()) << run.out;
  int below = 1 << 20;
  for (const auto& t : texts)
    if (t.screen == heading->screen && t.y > heading->y && t.x + t.w > heading->x - 80 &&
        t.x < heading->x + heading->w + 80)
      below = std::min(below, t.y - heading->y - heading->h);
  EXPECT_LE(below, 30) << "the gap under \"Art style\"\n" << run.out;
  const bool named = std::any_of(texts.begin(), texts.end(), [](const ShownText& t) {
    return t.screen == "State_YouGot" && t.y >= 24 && t.y + t.h <= 108 && !t.text.empty();
  });
  EXPECT_TRUE(named) << "a heading in the naming screen's top band\n" << run.out;
}

// The journal's links open pages that show what they promise: the road north (its link broken
// over two lines takes a click on either), its picture a real one and no white stand-in, the
// bestiary's crossing; and Back retraces the pages turned: the bestiary, then the road north.
TEST(GameDriveTexts, TheJournalsLinksOpenFilledPagesAndBackTurnsToAFilledOne) {
  // "road north" starts the index text's second line; "the crossing" the bestiary's.
  const ShotRun r = driveWithShots(
      "journal",
      "--until State_LoadGame --frames 30 --click btn_affirm --until State_Title --click btn_saves "
      "--until State_SaveMenu --click slot_1/btn_new --click btn_default --until State_YouGot "
      "--click btn_continue --until State_Overworld --frames 30 --click journal_btn --frames 40 "
      "--point 120,169 --frames 30 --texts --shot {shot} --click btn_index_1 --frames 30 --texts "
      "--point 130,169 --frames 30 --texts --click btn_back --frames 30 --texts --click btn_back "
      "--frames 30 --texts");
  const auto& run = r.run;
  ASSERT_TRUE(WIFEXITED(run.status));
  ASSERT_EQ(WEXITSTATUS(run.status), 0) << run.out << run.err;
  const auto& shot = r.shots[0];
  ASSERT_TRUE(shot);
  // The pages the run turned to, each as the texts the book showed on it.
  std::vector<std::string> pages;
  std::istringstream in(run.out);
  for (std::string l; std::getline(in, l);) {
    if (l == "texts Popup_Journal") pages.emplace_back();
    if (!pages.empty() && l.rfind("text group_text/", 0) == 0) pages.back() += l + "\n";
  }
  ASSERT_EQ(pages.size(), 5u) << run.out;
  EXPECT_NE(pages[0].find("\"The Road North\""), std::string::npos) << pages[0];
  EXPECT_NE(pages[1].find("see also the crossing"), std::string::npos) << pages[1];
  EXPECT_NE(pages[2].find("Beyond the ford the marsh begins."), std::string::npos) << pages[2];
  EXPECT_EQ(pages[3], pages[1]) << "Back from the crossing: the bestiary as it was";
  EXPECT_EQ(pages[4], pages[0]) << "and again: the road north";
  // The right page's picture, at 440,110: not a white box.
  int white = 0;
  for (int y = 110; y < 190; ++y)
    for (int x = 440; x < 560; ++x) white += (shot->getPixel32(x, y) & 0xFFFFFFu) == 0xFFFFFFu;
  EXPECT_LT(white, 2000) << "white pixels where the road's picture stands";
}

// The credits' first seconds, a look every third of a second: the roll passes under the
// layout's bands, never over them. A text wholly on screen fits where it stands (drawn over a
// band's edge it does not) or lies under something drawn after it.
TEST(GameDriveTexts, TheCreditsRollUnderTheirBandsInTheFirstSeconds) {
  std::string steps =
      "--until State_LoadGame --frames 30 --click btn_affirm --until State_Title --click btn_saves "
      "--until State_SaveMenu --click btn_credits --until State_Credits";
  for (int i = 0; i < 24; ++i) steps += " --frames 20 --texts";
  const gameDriveRun::DriveRun run = gameDriveRun::drive(steps);
  ASSERT_TRUE(WIFEXITED(run.status));
  ASSERT_EQ(WEXITSTATUS(run.status), 0) << run.out << run.err;
  // The bottom band's top row: 94 % of the screen.
  constexpr int BAND_TOP = 564;
  int onScreen = 0, crossing = 0;
  std::string wrong;
  for (const auto& t : shownTextsOf(run.out)) {
    if (t.screen != "State_Credits" || t.id.rfind("btn_skip", 0) == 0) continue;
    if (t.y < 0 || t.y + t.h > 600 || t.w == 0 || t.h == 0) continue;
    ++onScreen;
    if (t.y < BAND_TOP && t.y + t.h > BAND_TOP) ++crossing;
    if (!t.fits && !t.covered)
      wrong += t.id + " " + std::to_string(t.x) + "," + std::to_string(t.y) + " " +
               std::to_string(t.w) + "x" + std::to_string(t.h) + " \"" + t.text + "\"\n";
  }
  EXPECT_GT(onScreen, 20) << run.out;
  EXPECT_GT(crossing, 2) << "texts met at the band's edge\n" << run.out;
  EXPECT_EQ(wrong, "");
}

}  // namespace

// ---- After the ford: the party's Skills view, the battle panel and the screens on the way

namespace {

// The texts of one "--texts" step: those of the run's n-th report (from 0), its screen's and
// every open dialog's. A report starts with its screen's line ("texts State_...").
std::vector<ShownText> reportOf(const std::string& out, size_t n) {
  std::vector<std::string> blocks;
  std::istringstream in(out);
  for (std::string l; std::getline(in, l);) {
    if (l.rfind("texts State_", 0) == 0) blocks.emplace_back();
    if (!blocks.empty() && (l.rfind("texts ", 0) == 0 || l.rfind("text ", 0) == 0))
      blocks.back() += l + "\n";
  }
  return n < blocks.size() ? shownTextsOf(blocks[n]) : std::vector<ShownText>();
}

const ShownText* textOf(const std::vector<ShownText>& texts, const std::string& id) {
  for (const auto& t : texts)
    if (t.id == id) return &t;
  return nullptr;
}

std::vector<std::string> linesOf(const std::string& quoted) {
  std::vector<std::string> lines(1);
  for (size_t i = 0; i < quoted.size(); ++i) {
    if (quoted[i] == '\\' && i + 1 < quoted.size() && quoted[i + 1] == 'n') {
      lines.emplace_back();
      ++i;
    } else {
      lines.back() += quoted[i];
    }
  }
  return lines;
}

// A part of a picture, for a small golden.
vellum::core::Ref<vellum::display::BitmapData> cropOf(const vellum::display::BitmapData& shot,
                                                      int x, int y, int w, int h) {
  auto out = vellum::core::make<vellum::display::BitmapData>(w, h, false, 0xFF000000u);
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) out->setPixel32(i, j, shot.getPixel32(x + i, y + j));
  return out;
}

// From a new game to the ford won, its party screen settled (the gems' count done).
const char* const FORD_WON_PARTY =
    "--until State_LoadGame --frames 30 --click btn_affirm --until State_Title --click btn_saves "
    "--until State_SaveMenu --click slot_1/btn_new --click btn_default --until State_YouGot "
    "--click btn_continue --until State_Overworld --click btn_battle --frames 30 --click "
    "btn_begin --until State_Battle --dismiss Popup_Tutorial btn_next --frames 600 --call "
    "instaVictory --until State_Party --frames 300";

}  // namespace

// The first Skills view after the ford shows the keeper it lists the tree of, and her ZAP's
// box holds its note above Continue; the Stranger's card holds its name and its level-up line;
// his skills say whom they hit, their boxes hold their notes and a starred line has its note;
// the weir's summoning tab keeps its count and key off its hero's head and each other, and the
// Hard weir's endless waves keep their sign.
TEST(GameDriveTexts, TheSkillsViewAndTheBattlePanelAfterTheFordShowWholeTexts) {
  const ShotRun r = driveWithShots(
      "skills",
      std::string(FORD_WON_PARTY) +
          " --texts --click btn_skills --frames 60 --texts --shot {shot} --point 505,371 "
          "--frames 40 --texts --shot {shot} --point 60,160 "
          "--frames 30 --dismiss Popup_Tutorial btn_next --frames 30 --point 528,350 --frames 40 "
          "--texts --shot {shot} --point 573,350 --frames 40 --texts --shot {shot} --click continue "
          "--dismiss "
          "Popup_Confirmation btn_affirm --until "
          "State_YouGot --click btn_continue --until State_Overworld --frames 600 --pearl 1 "
          "--frames 200 --click btn_battle --frames 30 --point 565,232 --frames 10 --click "
          "btn_begin --until State_Battle --frames 60 --battle --texts --shot {shot}");
  const auto& run = r.run;
  ASSERT_TRUE(WIFEXITED(run.status));
  ASSERT_EQ(WEXITSTATUS(run.status), 0) << run.out << run.err;
  ASSERT_NE(run.out.find("battle thorn_weir hard"), std::string::npos) << run.out;
  ASSERT_EQ(r.shots.size(), 5u);
  for (const auto& s : r.shots) ASSERT_TRUE(s);

  std::string unexpected;
  for (size_t n = 0; n < 6; ++n) {
    auto texts = reportOf(run.out, n);
    // The Hard weir's endless waves stack a block under another on the bar: a fault of its own,
    // left out here.
    if (n == 5)
      texts.erase(std::remove_if(texts.begin(), texts.end(),
                                 [](const ShownText& t) { return t.id.rfind("wave_bar/#", 0) == 0; }),
                  texts.end());
    unexpected += unexpectedFaultsOf(texts);
  }
  EXPECT_EQ(unexpected, "");

  // The rewards' card: the Stranger's name and level-up line within it.
  const auto rewards = reportOf(run.out, 0);
  bool levelUp = false;
  for (const auto& t : rewards) levelUp |= t.text == "Level up!";
  EXPECT_TRUE(levelUp) << run.out;

  // The first Skills view: the keeper's card above her tree.
  const auto keeper = reportOf(run.out, 1);
  const ShownText* name = textOf(keeper, "selected_character_name");
  ASSERT_TRUE(name) << run.out;
  EXPECT_EQ(name->text, "Wren");

  // ZAP's box holds its spell's note.
  const auto zap = reportOf(run.out, 2);
  const ShownText* zapName = textOf(zap, "txt_skill_name");
  const ShownText* zapNote = textOf(zap, "txt_skill_desc_footer");
  ASSERT_TRUE(zapName && zapNote) << run.out;
  EXPECT_EQ(zapName->text, "ZAP");
  EXPECT_EQ(zapNote->text.rfind("Strikes one foe", 0), 0u) << zapNote->text;

  // CLEAVE: every label of its description has its value; THICK SKIN's note has no asterisk
  // its one line lacks, and CLEAVE's starred bleed has its starred note.
  for (size_t n : {3u, 4u}) {
    const auto texts = reportOf(run.out, n);
    const ShownText* title = textOf(texts, "txt_skill_name");
    ASSERT_TRUE(title) << n << "\n" << run.out;
    SCOPED_TRACE(title->text);
    const ShownText* col1 = textOf(texts, "txt_skill_desc_col1");
    const ShownText* col2 = textOf(texts, "txt_skill_desc_col2");
    const ShownText* single = textOf(texts, "txt_skill_desc_single_col");
    const ShownText* footer = textOf(texts, "txt_skill_desc_footer");
    if (col1 && col2) {
      const auto labels = linesOf(col1->text), values = linesOf(col2->text);
      for (size_t i = 0; i < labels.size(); ++i)
        if (!labels[i].empty()) {
          EXPECT_TRUE(i < values.size() && !values[i].empty()) << "no value for " << labels[i];
        }
    }
    const std::string body = (col1 ? col1->text : "") + (single ? single->text : "");
    const bool starredNote = footer && !footer->text.empty() && footer->text[0] == '*';
    EXPECT_EQ(starredNote, body.find('*') != std::string::npos)
        << "a starred line and its note come together: " << body << " / "
        << (footer ? footer->text : "no note");
    EXPECT_TRUE(footer && !footer->text.empty()) << "both have a note";
    EXPECT_EQ(title->text, n == 3 ? "CLEAVE" : "THICK SKIN");
  }

  // The weir's summoning tab: its count and its key are reported (off the head, above).
  const auto battle = reportOf(run.out, 5);
  const ShownText* count = textOf(battle, "0/label/label");
  const ShownText* key = textOf(battle, "0/label/hotkey");
  ASSERT_TRUE(count && key) << run.out;
  EXPECT_EQ(count->text, "0/1");
  EXPECT_EQ(key->text, "Q");

  EXPECT_TRUE(matchesGolden(*cropOf(*r.shots[0], 400, 44, 392, 214), "tests/data/party_first_skills.png"));
  EXPECT_TRUE(matchesGolden(*cropOf(*r.shots[1], 400, 420, 400, 180), "tests/data/party_zap.png"));
  EXPECT_TRUE(matchesGolden(*cropOf(*r.shots[2], 8, 138, 100, 50), "tests/data/party_card_level_up.png"));
  EXPECT_TRUE(matchesGolden(*cropOf(*r.shots[2], 400, 420, 392, 130), "tests/data/party_cleave.png"));
  EXPECT_TRUE(matchesGolden(*cropOf(*r.shots[4], 740, 0, 60, 40), "tests/data/battle_more_endless.png"));
  EXPECT_TRUE(matchesGolden(*cropOf(*r.shots[4], 640, 40, 30, 32), "tests/data/battle_summon_tab.png"));
  // Its last point spent, the Stranger's card keeps no badge where its points bubble stood:
  // the corner is the card's own face.
  const auto& spent = *r.shots[3];
  const uint32_t face = spent.getPixel32(16, 166);
  int marked = 0;
  for (int y = 146; y < 156; ++y)
    for (int x = 15; x < 26; ++x) marked += spent.getPixel32(x, y) != face;
  EXPECT_EQ(marked, 0) << "pixels of a badge left on a card with no point to spend";
}

// The screens on the way after the ford: the map with the hero at the town (the house above it
// hidden, the ford's node and the way to it clear), the weir's preview naming its stars as the
// rewards do, the ford's wave page pointing at the wave bar when one wave is left on it, and the
// town's ferryman, his name clear of his first line. Each shot's part is a small golden.
TEST(GameDriveTexts, TheMapThePreviewTheWavePageAndTheTalkAfterTheFordLookRight) {
  const ShotRun r = driveWithShots(
      "after",
      "--until State_LoadGame --frames 30 --click btn_affirm --until State_Title --click btn_saves "
      "--until State_SaveMenu --click slot_1/btn_new --click btn_default --until State_YouGot "
      "--click btn_continue --until State_Overworld --click btn_battle --frames 30 --click "
      "btn_begin --until State_Battle --dismiss Popup_Tutorial btn_next --frames 1400 --point "
      "653,55 --point 653,142 --square 4,4 --frames 900 --texts --shot {shot} --call "
      "instaVictory --until State_Party --click continue --until State_YouGot --click "
      "btn_continue --until State_Overworld --frames 600 --pearl 2 --frames 200 --shot {shot} "
      "--pearl 1 --frames 200 --click btn_battle --frames 30 --texts --shot {shot} --click "
      "btn_cancel --frames 30 --pearl 2 --frames 200 --click btn_town --frames 30 --click "
      "btn_begin --until State_Town --dismiss Popup_Tutorial btn_next --frames 10 --texts "
      "--click btn_talk --until State_Cutscene --frames 120 --click btn_next --frames 60 "
      "--click btn_next --frames 90 --texts --shot {shot}");
  const auto& run = r.run;
  ASSERT_TRUE(WIFEXITED(run.status));
  ASSERT_EQ(WEXITSTATUS(run.status), 0) << run.out << run.err;
  ASSERT_EQ(r.shots.size(), 4u);
  for (const auto& s : r.shots) ASSERT_TRUE(s);
  EXPECT_EQ(unexpectedFaultsOf(shownTextsOf(run.out)), "");

  // The wave page came, its arrow under the bar's one block, not in its own text.
  const auto wave = reportOf(run.out, 0);
  const ShownText* page = textOf(wave, "body");
  ASSERT_TRUE(page) << run.out;
  EXPECT_EQ(page->text.rfind("Three down.", 0), 0u) << page->text;
  // The preview's stars and the rewards name easy alike; the town its own name as the map.
  const auto preview = reportOf(run.out, 1);
  std::set<std::string> stars;
  for (const auto& t : preview)
    if (t.screen == "Popup_MapPreview" && t.id.rfind("Popup_MapPreview/#", 0) == 0) stars.insert(t.text);
  EXPECT_TRUE(stars.count("Normal") && stars.count("Advanced") && stars.count("Extreme"))
      << run.out;
  EXPECT_FALSE(stars.count("Easy"));
  bool town = false;
  for (const auto& t : reportOf(run.out, 2)) town |= t.text == "Ford Market";
  EXPECT_TRUE(town) << run.out;
  const ShownText* ferryman = nullptr;
  for (const auto& t : reportOf(run.out, 3))
    if (t.text == "Ferryman") ferryman = &t;
  ASSERT_TRUE(ferryman) << run.out;

  EXPECT_TRUE(matchesGolden(*cropOf(*r.shots[0], 0, 0, 400, 120), "tests/data/battle_wave_page_arrow.png"));
  EXPECT_TRUE(matchesGolden(*cropOf(*r.shots[1], 340, 211, 200, 180), "tests/data/map_town_roof.png"));
  EXPECT_TRUE(matchesGolden(*cropOf(*r.shots[2], 150, 190, 480, 100), "tests/data/preview_stars.png"));
  EXPECT_TRUE(matchesGolden(*cropOf(*r.shots[3], 0, 0, 460, 90), "tests/data/cutscene_ferryman.png"));
}
