// The battle, its pause menu and the party screen in a window larger than 800 x 600, as a
// player meets them on the campaign road: the battle and the party screen fill the window's
// height and stand centred across it, the pause menu stands centred over the window, and at
// 1280 x 720 each looks as its reference picture.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "GameDriveRun.h"
#include "GoldenImage.h"
#include "MagnifiedWindows.h"
#include "TempFolder.h"
#include "vellum/display/BitmapData.h"
#include "vexil/WindowSizes.h"

namespace {

using vellum::core::Ref;
using vellum::display::BitmapData;

struct FitSize {
  int32_t w, h;
};
// A row in a test's line: its size, not its bytes.
void PrintTo(const FitSize& s, std::ostream* out) { *out << s.w << "x" << s.h; }

// The columns and rows that hold any pixel but black.
struct LitExtent {
  int32_t left = -1, right = -1, top = -1, bottom = -1;
};

LitExtent litExtent(const BitmapData& b) {
  LitExtent e;
  for (int32_t y = 0; y < b.height(); ++y)
    for (int32_t x = 0; x < b.width(); ++x) {
      if ((b.getPixel(x, y) & 0xFFFFFFu) == 0) continue;
      if (e.left < 0 || x < e.left) e.left = x;
      if (x > e.right) e.right = x;
      if (e.top < 0) e.top = y;
      e.bottom = y;
    }
  return e;
}

// The first and last column of the row with exactly this colour.
std::pair<int32_t, int32_t> colourRun(const BitmapData& b, int32_t y, uint32_t colour) {
  int32_t first = -1, last = -1;
  for (int32_t x = 0; x < b.width(); ++x)
    if ((b.getPixel(x, y) | 0xFF000000u) == colour) {
      if (first < 0) first = x;
      last = x;
    }
  return {first, last};
}

struct FitShots {
  gameDriveRun::DriveRun run;
  Ref<BitmapData> battle, pause, party;
};

// The road to the ford's battle, its two start tutorials dismissed, the pause menu, and the
// party screen after the victory under it, in a window of the size (by the pointer alone, so no
// finger shows).
FitShots driveThroughTheBattle(const FitSize& s) {
  namespace fs = std::filesystem;
  const testfiles::TempFolder dir("evig-fit");
  const std::string at = dir.path().string() + "/";
  const std::string settle = " --frames 60";
  const std::string steps =
      "--until State_LoadGame --frames 30 --click btn_affirm --until State_Title" + settle +
      " --click btn_saves --until State_SaveMenu --click slot_1/btn_new --click btn_default"
      " --until State_YouGot" + settle + " --click btn_continue --until State_Overworld" + settle +
      " --click btn_battle --frames 30 --click btn_begin --until State_Battle --frames 40"
      " --dismiss Popup_Tutorial btn_next --frames 30 --dismiss Popup_Tutorial btn_next"
      " --frames 120 --shot '" + at + "battle.png' --click tall/options --frames 40 --shot '" +
      at + "pause.png' --frames 30 --call instaVictory --until State_Party" +
      settle + " --frames 200 --shot '" + at + "party.png' -- -nosplash -window " +
      std::to_string(s.w) + "x" + std::to_string(s.h);
  FitShots out{gameDriveRun::drive(steps), nullptr, nullptr, nullptr};
  auto read = [&](const char* name) -> Ref<BitmapData> {
    const fs::path f = dir / name;
    return fs::exists(f) ? BitmapData::fromFile(f.string()) : nullptr;
  };
  out.battle = read("battle.png");
  out.pause = read("pause.png");
  out.party = read("party.png");
  return out;
}

class GameDriveWindowFitTest : public ::testing::TestWithParam<FitSize> {};

// The pause menu's panel colour (the options' root page), drawn opaque over the dimmed battle.
constexpr uint32_t FIT_PAUSE_PANEL = 0xFF2A3444u;

TEST_P(GameDriveWindowFitTest, TheBattleAndThePartyFillTheHeightCentredAndThePauseMenuIsCentred) {
  const FitSize s = GetParam();
  const FitShots r = driveThroughTheBattle(s);
  ASSERT_EQ(r.run.status, 0) << r.run.out << r.run.err;
  ASSERT_TRUE(r.battle && r.pause && r.party);
  // The 800 x 600 design, scaled by the height: 960 wide at 720 rows, 1440 at 1080.
  const int32_t designW = s.h * 800 / 600;
  const int32_t left = (s.w - designW) / 2;
  for (const auto& [name, shot] : {std::pair{"battle", r.battle}, {"party", r.party}}) {
    SCOPED_TRACE(name);
    ASSERT_EQ(shot->width(), s.w);
    ASSERT_EQ(shot->height(), s.h);
    const LitExtent e = litExtent(*shot);
    EXPECT_EQ(e.top, 0) << "from the window's top";
    EXPECT_EQ(e.bottom, s.h - 1) << "no black rows below";
    EXPECT_NEAR(e.left, left, 2);
    EXPECT_NEAR(e.right, left + designW - 1, 2);
    EXPECT_LE(std::abs(e.left + e.right + 1 - s.w), 3) << "centred across";
  }
  const auto [first, last] = colourRun(*r.pause, s.h / 2, FIT_PAUSE_PANEL);
  ASSERT_GE(first, 0) << "the pause menu's panel across the middle row";
  EXPECT_LE(std::abs(first + last + 1 - s.w), 3) << first << ".." << last;
  EXPECT_GT(last - first, s.w / 3) << "the panel grows with the window";
  if (s.w == 1280) {
    EXPECT_TRUE(matchesGolden(*r.battle, "tests/data/battle_1280x720.png"));
    EXPECT_TRUE(matchesGolden(*r.pause, "tests/data/battle_pause_1280x720.png"));
    EXPECT_TRUE(matchesGolden(*r.party, "tests/data/party_1280x720.png"));
  }
}

INSTANTIATE_TEST_SUITE_P(Windows, GameDriveWindowFitTest,
                         ::testing::Values(FitSize{1280, 720}, FitSize{1920, 1080}),
                         [](const ::testing::TestParamInfo<FitSize>& i) {
                           return std::to_string(i.param.w) + "x" + std::to_string(i.param.h);
                         });

}  // namespace

namespace {

// A screen at rest composes nothing more, in a window of the game's size and in one taller
// than the game's largest height, which shows it magnified (a frame composed there is also
// scaled up whole).
TEST(GameDriveWindowRest, AScreenAtRestComposesNothingMagnifiedOrNot) {
  for (const char* window : {"1920x1080", "1920x1440"}) {
    SCOPED_TRACE(window);
    const auto run = gameDriveRun::drive(
        std::string("--screen 2560x1600 --frames 120 --composed --frames 120 --composed -- "
                    "-nosplash -window ") +
        window);
    ASSERT_EQ(run.status, 0) << run.err;
    std::vector<unsigned long> counts;
    for (size_t at = run.out.find("composed "); at != std::string::npos;
         at = run.out.find("composed ", at + 1))
      counts.push_back(std::stoul(run.out.substr(at + 9)));
    ASSERT_EQ(counts.size(), 2u) << run.out;
    EXPECT_GT(counts[0], 0u);
    EXPECT_EQ(counts[1], counts[0]) << "frames composed at rest";
  }
}

}  // namespace

namespace {

using com::corvanta::vexil::testing::WINDOW_SHAPES;
using com::corvanta::vexil::testing::WindowShape;

// The road's screens, each reached from the one before: the title, the save menu, the credits
// (skipped back to the save menu), a new game's hero screen and world map, the ford's preview
// and its battle, the party screen after the victory, the ford market's town and its talk. The credits
// roll their lines up through the window: one below or above it is still to come or gone by,
// only one leaving it at a side is cut. The battle and the party stand 4:3 between side bars
// in a wider window.
struct ShapeStop {
  const char* name;
  const char* steps;
  bool rolls = false;
  bool sideBars = false;
  // A scene drawn for 16:9 at the widest stands between bands in a window wider than its stage,
  // 16:9 of the height rounded up.
  bool barsPast16x9 = false;
};
const ShapeStop SHAPE_ROAD[] = {
    {"title", "--until State_LoadGame --frames 30 --click btn_affirm --until State_Title --frames 60"},
    {"save menu", "--click btn_saves --until State_SaveMenu --frames 30"},
    {"credits", "--click btn_credits --until State_Credits --frames 120", true},
    {"you got",
     "--click btn_skip --until State_SaveMenu --frames 30 --click slot_1/btn_new --click"
     " btn_default --until State_YouGot --frames 60"},
    {"world map", "--click btn_continue --until State_Overworld --frames 60"},
    {"preview", "--click btn_battle --frames 30"},
    {"battle",
     "--click btn_begin --until State_Battle --frames 40 --dismiss Popup_Tutorial btn_next"
     " --frames 100",
     false, true},
    {"party", "--call instaVictory --until State_Party --frames 200", false, true},
    {"town",
     "--click continue --until State_YouGot --click btn_continue --until State_Overworld"
     " --frames 60 --pearl 2 --click btn_town --frames 30 --click btn_begin --until State_Town"
     " --dismiss Popup_Tutorial btn_next --frames 30"},
    {"cutscene", "--click btn_talk --until State_Cutscene --frames 120", false, false, true},
};

// Whether an "out" line's box lies across the game's frame, as the last "fit" line before it
// gives the frame.
bool acrossTheFrame(const std::string& out, const std::string& all) {
  int x = 0, w = 0, frame = 0;
  if (std::sscanf(out.c_str(), "out %*s %*s %d,%*d %dx%*d", &x, &w) != 2) return false;
  const size_t at = all.rfind("window=", all.find(out));
  if (at == std::string::npos || std::sscanf(all.c_str() + at, "window=%dx", &frame) != 1)
    return false;
  return x >= 0 && x + w <= frame;
}

class GameDriveWindowShapeTest
    : public ::testing::TestWithParam<std::tuple<WindowShape, bool>> {};

// At every window shape, in each art style, on every screen of the road: no widget leaves the
// window (the game's frame: --fit's figures), and at every size the picture reaches the last
// column and row, each within a tenth of the light of the one beside it (darkEdges; the last row
// alone on a screen between side bars), where a window narrower than 4:3 cut the screens at both
// sides, the magnified town left its last column black, at 1024 x 768 the battle's side column
// ended a column short and at 1366 x 768 the town's and the scene's pictures a column short.
TEST_P(GameDriveWindowShapeTest, EveryScreenOfTheRoadIsWholeInTheWindow) {
  const auto& [shape, hd] = GetParam();
  const std::string size = shape.size.name();
  const testfiles::TempFolder home("evig-shape-home"), shots("evig-shape-shots");
  gameDriveRun::writeOptions(home.path(),
                             std::string("<options><video><graphics><sprites value=\"") +
                                 (hd ? "hd" : "original") +
                                 "\"/></graphics></video><achievements><popup value=\"false\"/>"
                                 "</achievements></options>");
  std::string steps = "--screen " + size;
  for (size_t i = 0; i < std::size(SHAPE_ROAD); ++i)
    steps += std::string(" ") + SHAPE_ROAD[i].steps + " --fit --shot '" +
             (shots.path() / (std::to_string(i) + ".png")).string() + "'";
  const auto run =
      gameDriveRun::drive(steps + " -- -nosplash -window " + size, home.path());
  ASSERT_EQ(run.status, 0) << run.out << run.err;
  // The "out" lines among each stop's "fit" and "pic" lines, by the stop.
  std::vector<std::string> outs(std::size(SHAPE_ROAD));
  int stop = -1;
  bool inFit = false;
  std::istringstream lines(run.out);
  for (std::string l; std::getline(lines, l);) {
    const bool fit = l.rfind("fit ", 0) == 0;
    if (fit && !inFit) ++stop;
    inFit = fit || (inFit && (l.rfind("out ", 0) == 0 || l.rfind("pic ", 0) == 0));
    if (l.rfind("out ", 0) != 0 || stop < 0 || stop >= int(outs.size())) continue;
    if (SHAPE_ROAD[stop].rolls && acrossTheFrame(l, run.out)) continue;
    outs[stop] += l + "\n";
  }
  ASSERT_EQ(stop + 1, int(std::size(SHAPE_ROAD))) << run.out;
  for (size_t i = 0; i < std::size(SHAPE_ROAD); ++i) {
    SCOPED_TRACE(SHAPE_ROAD[i].name);
    EXPECT_EQ(outs[i], "") << "widgets out of the window";
    const auto shot =
        BitmapData::fromFile((shots.path() / (std::to_string(i) + ".png")).string());
    ASSERT_TRUE(shot);
    ASSERT_EQ(shot->width(), shape.size.width);
    ASSERT_EQ(shot->height(), shape.size.height);
    const int64_t w = shape.size.width, h = shape.size.height;
    const bool columns = SHAPE_ROAD[i].sideBars       ? w * 3 <= h * 4
                         : SHAPE_ROAD[i].barsPast16x9 ? w * 9 < h * 16 + 9
                                                      : true;
    EXPECT_EQ(testfiles::darkEdges(*shot, columns), "");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, GameDriveWindowShapeTest,
    ::testing::Combine(::testing::ValuesIn(WINDOW_SHAPES), ::testing::Bool()),
    [](const ::testing::TestParamInfo<std::tuple<WindowShape, bool>>& i) {
      return std::string(std::get<0>(i.param).name) + "_" + std::get<0>(i.param).size.name() +
             (std::get<1>(i.param) ? "_HD" : "_Original");
    });

}  // namespace
