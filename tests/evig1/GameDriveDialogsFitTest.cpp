// The dialogs a player opens beside the campaign road, at the window sizes players meet, as
// the game driver's --fit and --texts steps report them: each stands where the 800x600 one
// does, scaled by the window's height and centred across, over the world map, over the party's
// 4:3 stage and over the battle's pause menu alike; and what it shows scales with it.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <future>
#include <map>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "GameDriveRun.h"
#include "GoldenImage.h"
#include "TempFolder.h"
#include "vellum/display/BitmapData.h"
#include "vexil/WindowSizes.h"

namespace {

using Window = com::corvanta::vexil::testing::WindowSize;
constexpr const auto& WINDOWS = com::corvanta::vexil::testing::WINDOW_SIZES;

// A dialog reached by the steps from the one before: `layer` is the class judged centred and
// scaled (none for a page laid across the window by fractions of its width); `shot` names its
// picture, kept as a reference at 1280x720.
struct Dialog {
  const char* name;
  const char* steps;
  const char* layer;
  const char* shot = nullptr;
};
const char* const TO_THE_MAP =
    "--until State_LoadGame --frames 30 --click btn_affirm --until State_Title --frames 60"
    " --click btn_saves --until State_SaveMenu --click slot_1/btn_new --click btn_default"
    " --until State_YouGot --frames 60 --click btn_continue --until State_Overworld --frames 60";
const Dialog DIALOGS[] = {
    {"tips", "--click tips_btn --frames 30", "Popup_Tips", "dialog_tips_1280x720.png"},
    {"scenes", "--click btn_close --frames 30 --click movies_btn --frames 30", "Popup_Movies",
     "dialog_scenes_1280x720.png"},
    {"achievements",
     "--click btn_close --frames 30 --click options_btn --frames 30 --click btn_achievements"
     " --frames 40",
     "Popup_Options_SubMenu_Achievements", "dialog_achievements_1280x720.png"},
    {"rename",
     "--click btn_close --frames 30 --click btn_close --frames 30 --click party_btn --frames 40"
     " --dismiss Popup_Tutorial btn_next --frames 20 --click redesign --frames 30",
     "Popup_InputText", "dialog_rename_1280x720.png"},
    {"re-assign", "--click btn_cancel --frames 30 --click btn_skills --frames 40 --click respec"
                  " --frames 30",
     "Popup_Confirmation", "dialog_re-assign_1280x720.png"},
    // Brannoc placed before the first wave, the battle won, and the same site and difficulty
    // begun again: the starting formation is offered (and declined). The preview offers the
    // next difficulty then; EASY_STAR is the point of the easy one's star in the window.
    {"formation",
     "--click btn_cancel --frames 30 --click continue --until State_Overworld --frames 60"
     " --click btn_battle --frames 30 --click btn_begin --until State_Battle --frames 40"
     " --dismiss Popup_Tutorial btn_next --frames 30 --key Z --frames 5 --square 4,4"
     " --frames 60 --call instaVictory --until State_Party --frames 60 --click continue"
     " --frames 60 --click btn_continue --until State_Overworld --frames 60 --click btn_battle"
     " --frames 30 --point EASY_STAR --frames 10 --click btn_begin --until State_Battle"
     " --frames 60",
     "Popup_Confirmation", "dialog_formation_1280x720.png"},
    {"restart",
     "--click btn_cancel --frames 30 --dismiss Popup_Tutorial btn_next --frames 30"
     " --dismiss Popup_Tutorial btn_next --frames 60 --click tall/options --frames 40"
     " --click btn_restart --frames 30",
     "Popup_Confirmation", "dialog_restart_1280x720.png"},
    {"quit", "--click btn_cancel --frames 30 --click btn_quit --frames 30", "Popup_Confirmation",
     "dialog_quit_1280x720.png"},
    {"battle", "--click btn_cancel --frames 30 --key ESCAPE --frames 30", "State_Battle"},
};

struct Box {
  double x = 0, y = 0, w = 0, h = 0;
  double middleX() const { return x + w / 2; }
};

// What one --fit --texts pair said: each layer's content box and offset from the window's
// middle, the widgets that leave the window, and the shown texts by widget id.
struct Seen {
  std::map<std::string, std::pair<Box, Box>> layers;  // content, and its offset as x,y
  std::vector<std::string> outs;
  std::map<std::string, Box> texts;
};

std::vector<Seen> seenIn(const std::string& out) {
  static const std::regex fit(
      R"re(^fit (\S+) window=\S+ content=(-?\d+),(-?\d+) (\d+)x(\d+) off=(-?\d+),(-?\d+).*$)re");
  static const std::regex text(R"re(^text (\S+) (-?\d+),(-?\d+) (\d+)x(\d+) .*$)re");
  std::vector<Seen> all;
  bool fitting = false;
  std::istringstream in(out);
  for (std::string l; std::getline(in, l);) {
    const bool fitLine = l.rfind("fit ", 0) == 0;
    if (fitLine && !fitting) all.emplace_back();
    fitting = fitLine || (fitting && (l.rfind("out ", 0) == 0 || l.rfind("pic ", 0) == 0));
    if (all.empty()) continue;
    std::smatch m;
    if (std::regex_match(l, m, fit)) {
      all.back().layers[m[1]] = {
          Box{std::stod(m[2]), std::stod(m[3]), std::stod(m[4]), std::stod(m[5])},
          Box{std::stod(m[6]), std::stod(m[7]), 0, 0}};
    } else if (l.rfind("out ", 0) == 0) {
      all.back().outs.push_back(l);
    } else if (std::regex_match(l, m, text)) {
      all.back().texts[m[1]] = Box{std::stod(m[2]), std::stod(m[3]), std::stod(m[4]),
                                   std::stod(m[5])};
    }
  }
  return all;
}

struct Drive {
  gameDriveRun::DriveRun run;
  std::vector<Seen> seen;
  std::map<std::string, vellum::core::Ref<vellum::display::BitmapData>> shots;
};

// The middle of the preview's easy star (its region "reg_star_1" of the 800pt design) in the
// window: the design scaled by the height and centred across.
std::string easyStar(const Window& window) {
  const double k = window.height / 600.0;
  return std::to_string(std::lround(window.width / 2.0 + (325 - 400) * k)) + "," +
         std::to_string(std::lround(232 * k));
}

Drive driveThrough(const Window& window) {
  const testfiles::TempFolder dir("evig-dialogs");
  std::string steps = TO_THE_MAP;
  for (const Dialog& d : DIALOGS) {
    steps += std::string(" ") + d.steps + " --fit --texts";
    if (d.shot) steps += " --shot '" + (dir.path() / d.shot).string() + "'";
  }
  for (size_t at; (at = steps.find("EASY_STAR")) != std::string::npos;)
    steps.replace(at, 9, easyStar(window));
  Drive r{gameDriveRun::drive(steps + " -- -nosplash -window " + window.name()), {}, {}};
  r.seen = seenIn(r.run.out);
  for (const Dialog& d : DIALOGS)
    if (d.shot && std::filesystem::exists(dir.path() / d.shot))
      r.shots[d.shot] = vellum::display::BitmapData::fromFile((dir.path() / d.shot).string());
  return r;
}

// The rounding of a scaled layout's lengths stays within this.
constexpr double ROUNDING = 4;

std::string what(const Box& b) {
  std::ostringstream s;
  s << b.x << "," << b.y << " " << b.w << "x" << b.h;
  return s.str();
}

// The texts of a layer's rows "ROW/#N", in member order, for the rows whose id begins so.
std::vector<std::vector<Box>> rowsOf(const Seen& seen, const std::string& prefix) {
  std::map<std::string, std::map<int, Box>> rows;
  static const std::regex member(R"re(^([^/]+)/#(\d+)$)re");
  for (const auto& [id, box] : seen.texts) {
    std::smatch m;
    if (id.rfind(prefix, 0) == 0 && std::regex_match(id, m, member))
      rows[m[1]][std::stoi(m[2])] = box;
  }
  std::vector<std::vector<Box>> out;
  for (const auto& [row, members] : rows) {
    out.emplace_back();
    for (const auto& [index, box] : members) out.back().push_back(box);
  }
  return out;
}

class GameDriveDialogsFitTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::vector<std::future<Drive>> runs;
    for (const Window& w : WINDOWS) runs.push_back(std::async(std::launch::async, driveThrough, w));
    drives = new std::vector<Drive>;
    for (auto& r : runs) drives->push_back(r.get());
  }
  static void TearDownTestSuite() {
    delete drives;
    drives = nullptr;
  }
  // The report of the dialog at the window, or a failure saying how far the drive came.
  static const Seen* at(size_t window, size_t dialog) {
    const Drive& d = (*drives)[window];
    if (dialog < d.seen.size()) return &d.seen[dialog];
    ADD_FAILURE() << WINDOWS[window].name() << ": " << DIALOGS[dialog].name
                  << " not reached: " << d.run.err;
    return nullptr;
  }
  static std::vector<Drive>* drives;
};
std::vector<Drive>* GameDriveDialogsFitTest::drives = nullptr;

TEST_F(GameDriveDialogsFitTest, EachDialogStandsCentredAndScaledAsAt800x600) {
  ASSERT_TRUE(WIFEXITED((*drives)[0].run.status));
  ASSERT_EQ(WEXITSTATUS((*drives)[0].run.status), 0) << (*drives)[0].run.out << (*drives)[0].run.err;
  for (size_t n = 0; n < std::size(DIALOGS); ++n) {
    const Dialog& dialog = DIALOGS[n];
    const Seen* design = at(0, n);
    if (!design || !dialog.layer) continue;
    ASSERT_TRUE(design->layers.count(dialog.layer)) << dialog.name << " at 800x600";
    const auto& [box800, off800] = design->layers.at(dialog.layer);
    for (size_t s = 0; s < std::size(WINDOWS); ++s) {
      const Window& window = WINDOWS[s];
      SCOPED_TRACE(std::string(dialog.name) + " at " + window.name());
      const Seen* seen = at(s, n);
      if (!seen) continue;
      for (const std::string& line : seen->outs)
        EXPECT_NE(line.rfind(std::string("out ") + dialog.layer + " ", 0), 0u) << line;
      auto found = seen->layers.find(dialog.layer);
      ASSERT_NE(found, seen->layers.end());
      const auto& [box, off] = found->second;
      const double k = window.height / 600.0;
      EXPECT_NEAR(box.w, box800.w * k, ROUNDING) << what(box) << " against " << what(box800);
      EXPECT_NEAR(box.h, box800.h * k, ROUNDING) << what(box) << " against " << what(box800);
      EXPECT_NEAR(off.x, off800.x * k, ROUNDING) << "off centre across: " << what(box);
      EXPECT_NEAR(off.y, off800.y * k, ROUNDING) << "off centre down: " << what(box);
      EXPECT_GE(box.x, 0);
      EXPECT_LE(box.x + box.w, window.width);
    }
  }
}

size_t indexOf(const char* name) {
  for (size_t n = 0; n < std::size(DIALOGS); ++n)
    if (std::string(DIALOGS[n].name) == name) return n;
  return std::size(DIALOGS);
}

// The scenes' tab labels grow with the window, and the page buttons' label style, a template,
// is not drawn before any scene has been watched (it stood at the window's top left).
TEST_F(GameDriveDialogsFitTest, TheScenesTabsScaleAndTheirTemplateStaysHidden) {
  const size_t n = indexOf("scenes");
  const Seen* design = at(0, n);
  ASSERT_TRUE(design);
  for (size_t s = 0; s < std::size(WINDOWS); ++s) {
    SCOPED_TRACE(WINDOWS[s].name());
    const Seen* seen = at(s, n);
    if (!seen) continue;
    EXPECT_FALSE(seen->texts.count("btn_txt")) << what(seen->texts.at("btn_txt"));
    for (const char* tab : {"act1/label", "act2/label", "act3/label"}) {
      ASSERT_TRUE(design->texts.count(tab) && seen->texts.count(tab)) << tab;
      EXPECT_GE(seen->texts.at(tab).h, std::floor(design->texts.at(tab).h * WINDOWS[s].height / 600.0) - 2)
          << tab;
    }
  }
}

// Each achievement's description stands under its title's letters, not over them.
TEST_F(GameDriveDialogsFitTest, AnAchievementsDescriptionStandsUnderItsTitle) {
  const size_t n = indexOf("achievements");
  for (size_t s = 0; s < std::size(WINDOWS); ++s) {
    SCOPED_TRACE(WINDOWS[s].name());
    const Seen* seen = at(s, n);
    if (!seen) continue;
    const auto rows = rowsOf(*seen, "achievement_");
    ASSERT_FALSE(rows.empty());
    for (const auto& row : rows) {
      ASSERT_GE(row.size(), 2u);
      EXPECT_GE(row[1].y, row[0].y + row[0].h) << what(row[0]) << " over " << what(row[1]);
    }
  }
}

// The battle's own questions (the starting formation here; cash-out shares its placing) stand
// where the pause menu's Quit question does, centred on the window: placed by the battlefield's
// middle they stood off to the left of the menu behind them.
TEST_F(GameDriveDialogsFitTest, TheFormationQuestionStandsCentredOnTheWindow) {
  const size_t formation = indexOf("formation"), quit = indexOf("quit");
  for (size_t s = 0; s < std::size(WINDOWS); ++s) {
    SCOPED_TRACE(WINDOWS[s].name());
    const Seen* asked = at(s, formation);
    const Seen* menu = at(s, quit);
    if (!asked || !menu) continue;
    ASSERT_TRUE(asked->layers.count("Popup_Confirmation") &&
                menu->layers.count("Popup_Confirmation"));
    const auto& [box, off] = asked->layers.at("Popup_Confirmation");
    const Box& centred = menu->layers.at("Popup_Confirmation").second;
    EXPECT_NEAR(off.x, centred.x, ROUNDING) << what(box);
    EXPECT_NEAR(off.y, centred.y, ROUNDING) << what(box);
  }
}

// The wave counter stands centred in its box, under the Next button that shares its width:
// left in it, its first digit went under the box's frame.
TEST_F(GameDriveDialogsFitTest, TheWaveCounterStandsCentredUnderNext) {
  const size_t n = indexOf("battle");
  for (size_t s = 0; s < std::size(WINDOWS); ++s) {
    SCOPED_TRACE(WINDOWS[s].name());
    const Seen* seen = at(s, n);
    if (!seen) continue;
    ASSERT_TRUE(seen->texts.count("wave_text") && seen->texts.count("wave_next/label"));
    EXPECT_NEAR(seen->texts.at("wave_text").middleX(), seen->texts.at("wave_next/label").middleX(),
                2)
        << what(seen->texts.at("wave_text"));
  }
}

TEST_F(GameDriveDialogsFitTest, AtTheDefaultWindowEachLooksAsItsReferencePicture) {
  const Drive& d = (*drives)[2];
  ASSERT_EQ(WINDOWS[2].width, 1280);
  for (const Dialog& dialog : DIALOGS) {
    if (!dialog.shot) continue;
    auto found = d.shots.find(dialog.shot);
    ASSERT_NE(found, d.shots.end()) << dialog.shot << ": " << d.run.err;
    EXPECT_TRUE(matchesGolden(*found->second, std::string("tests/data/") + dialog.shot));
  }
}

}  // namespace
