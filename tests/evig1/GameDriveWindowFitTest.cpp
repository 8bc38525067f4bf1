// The battle, its pause menu and the party screen in a window larger than 800 x 600, as a
// player meets them on the campaign road: the battle and the party screen fill the window's
// height and stand centred across it, the pause menu stands centred over the window, and at
// 1280 x 720 each looks as its reference picture.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "GameDriveRun.h"
#include "GoldenImage.h"
#include "TempFolder.h"
#include "vellum/display/BitmapData.h"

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
