// The credits screen: the running layout of headings, lines, columns and links, the fading
// credits and their timing, the music, "skip" by every input, the save screen's credits
// button and the ending's hand-over, and the pictures of the roll and of the finale.
#include "ScriptedPad.h"
#include "vexil/data/OmniData.h"
#include "vexil/screens/State_Credits.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <fstream>
#include <future>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "GoldenImage.h"
#include "kite/KtG.h"
#include "kite/addons/ui/KtUIButton.h"
#include "kite/addons/ui/KtUICursor.h"
#include "kite/addons/ui/KtUIText.h"
#include "kite/graphics/KtGraphic.h"
#include "kite/group/KtTypedSpriteGroup.h"
#include "kite/input/gamepad/id/XInputID.h"
#include "kite/input/mouse/KtMouse.h"
#include "kite/system/frontEnds/BitmapFrontEnd.h"
#include "vellum/Lib.h"
#include "vellum/core/Error.h"
#include "vellum/xml/XmlElement.h"
#include "vellum/display/BitmapData.h"
#include "vellum/text/TextField.h"
#include "vellum/text/TextLayout.h"
#include "vellum/events/MouseEvent.h"
#include "vellum/ui/GameInput.h"
#include "vellum/ui/GameInputDevice.h"
#include "vexil/BattleScreenFixture.h"
#include "vexil/app/StateError.h"
#include "vexil/StartUpFixture.h"
#include "vexil/WindowSizes.h"
#include "vexil/screens/State_SaveMenu.h"
#include "vexil/screens/State_Title.h"
#include "vexil/util/StructStringPoint.h"
#include "vexil/util/SoundManager.h"

namespace com::corvanta::vexil {
namespace {

using kite::addons::ui::KtUIButton;
using kite::addons::ui::KtUIText;
using vellum::core::cast;
using vellum::core::Dynamic;
using vellum::core::make;
using vellum::core::Ref;

// What the screen asks of the sound manager, in order.
class MusicLog : public SoundManager {
 public:
  std::vector<std::string> calls;
  void prepareMusic(const std::string& id, bool looped) override {
    calls.push_back("music " + id + (looped ? " looped" : ""));
  }
  void playMusic(double) override { calls.push_back("play"); }
};

class State_CreditsTest : public test::BattleScreenFixture {
 protected:
  void SetUp() override {
    BattleScreenFixture::SetUp();
    music = make<MusicLog>();
    SoundManager::GAME = music;
  }
  void TearDown() override {
    screen = nullptr;
    BattleScreenFixture::TearDown();
  }
  // The screen over these credits (the sample file when empty), once it is built.
  Ref<State_Credits> open(const std::string& credits, bool ending = false,
                          const std::string& track = std::string()) {
    if (!credits.empty()) addText("assets/xml/credits.xml", "<credits>" + credits + "</credits>");
    screen = make<State_Credits>(ending, track);
    kite::KtG::switchState(screen);
    frame(17);
    EXPECT_EQ(kite::KtG::get_state(), screen);
    return screen;
  }
  struct Shown {
    std::string text;
    double y;
    double size;
    bool operator==(const Shown&) const = default;
  };
  // The texts of the scrolling group, in order, with their y and type size.
  std::vector<Shown> scrolling() {
    std::vector<Shown> out;
    for (const auto& m : *screen->group->get_members())
      if (auto t = cast<KtUIText>(m)) out.push_back({t->text, t->y - screen->group->y, t->get_size()});
    return out;
  }
  struct Rolled {
    // Every scrolling text made on the way, once, in the order made (y in the roll).
    std::vector<Shown> texts;
    // The most widgets the roll held at once, the most pictures the bitmap cache held over
    // those of the roll's opening, and the tallest text's height.
    size_t most = 0, cachedMore = 0;
    double tallest = 0;
    // The line height of the first block of lines, as its text lays them out.
    double lineHeight = 0;
  };
  // Carries the roll, `jump` pixels a frame, until all of it has passed the top of the screen
  // (a fading credit's lines may reach further than the roll's length).
  Rolled rollThrough(double jump) {
    Rolled r;
    const size_t opening = kite::KtG::bitmap->_cache->size();
    // By its place in the roll: a dropped widget's address may serve a later one.
    std::set<std::pair<double, double>> seen;
    for (double y = 0; y > -screen->YY - jump || screen->piecesShown() > 0; y -= jump) {
      screen->dorkscroll->y = y;
      frame(17);
      r.most = std::max(r.most, screen->group->get_members()->size());
      const size_t cached = kite::KtG::bitmap->_cache->size();
      r.cachedMore = std::max(r.cachedMore, cached > opening ? cached - opening : 0);
      for (const auto& m : *screen->group->get_members())
        if (auto t = cast<KtUIText>(m); t && seen.insert({t->x, t->y - screen->group->y}).second) {
          r.texts.push_back({t->text, t->y - screen->group->y, t->get_size()});
          r.tallest = std::max(r.tallest, t->get_height());
          if (r.lineHeight == 0 && !t->text.empty())
            r.lineHeight = t->textField->getLineMetrics(0).height;
        }
      if (y < -1e7) {
        ADD_FAILURE() << "the roll never ends";
        break;
      }
    }
    return r;
  }
  Ref<kite::KtState> requested() { return game->_requestedState; }
  Ref<MusicLog> music;
  Ref<State_Credits> screen;
};

TEST_F(State_CreditsTest, LengthsScaleWithTheGameHeightAndTruncate) {
  const int32_t height = kite::KtG::height;
  struct Case {
    int32_t height;
    double v;
    int32_t pt;
  };
  for (const Case& c : {Case{600, 35, 35}, Case{600, 22, 22}, Case{1200, 35, 70},
                        Case{1200, 22.5, 45}, Case{900, 35, 52}, Case{900, 45, 67},
                        Case{900, -35, -52}}) {
    kite::KtG::height = c.height;
    auto s = make<State_Credits>();
    EXPECT_EQ(s->pt(c.v), c.pt) << c.height << " " << c.v;
  }
  kite::KtG::height = height;
  auto s = make<State_Credits>();
  EXPECT_EQ(s->cx(350), 225);
  EXPECT_EQ(s->cx(351), 224) << "224.5, truncated";
  EXPECT_EQ(s->cx(900), -50);
}

TEST_F(State_CreditsTest, HeadingsLinesAndTheRunningLineStep) {
  struct Case {
    const char* what;
    std::string credits;
    std::vector<Shown> shown;
    double yy;
  };
  const std::vector<Case> cases = {
      {"no title: an empty heading (not drawn) and the title gap",
       "<credit><text value='a'/></credit>",
       {{"a\n", 635, 18}},
       600 + 35 + 22 + 45},
      {"$N breaks the title; no lines, no block drawn", "<credit><title value='One$NTwo'/></credit>",
       {{"One\nTwo", 600, 24}},
       600 + 35 + 45},
      {"huge, then the default size keeps huge's line step",
       "<credit size='huge'><title value='H'/><text value='x'/></credit>"
       "<credit><title value='D'/><text value='y'/><text value='z'/></credit>",
       {{"H", 600, 40}, {"x\n", 635, 24}, {"D", 718, 24}, {"y\nz\n", 753, 18}},
       600 + 35 + 38 + 45 + 35 + 38 + 38 + 45},
      {"tiny, small and medium steps",
       "<credit size='tiny'><title value='T'/><text value='t'/></credit><credit size='small'>"
       "<title value='S'/><text value='s'/></credit><credit size='medium'><title value='M'/>"
       "<text value='m'/></credit>",
       {{"T", 600, 18}, {"t\n", 635, 12}, {"S", 696, 20}, {"s\n", 731, 14}, {"M", 794, 22},
        {"m\n", 829, 16}},
       600 + 3 * (35 + 45) + 16 + 18 + 20},
      {"an unknown size is the default one",
       "<credit size='HUGE'><title value='u'/><text value='v'/></credit>",
       {{"u", 600, 24}, {"v\n", 635, 18}},
       600 + 35 + 22 + 45},
  };
  for (const Case& c : cases) {
    open(c.credits);
    EXPECT_EQ(screen->YY, c.yy) << c.what;
    EXPECT_DOUBLE_EQ(screen->max_time, c.yy / 30) << c.what;
    // Each made as the roll brings it near the screen.
    EXPECT_EQ(rollThrough(50).texts, c.shown) << c.what;
  }
}

TEST_F(State_CreditsTest, FourColumnLinesGoLeftMiddleRightLeft) {
  open("<credit columnview='true'><title value='C'/><text value='1'/><text value='2'/>"
       "<text value='3'/><text value='4'/><text value='5' website='w' url='https://x.org'/>"
       "</credit>");
  EXPECT_EQ(scrolling(), (std::vector<Shown>{{"C", 600, 24},
                                             {"1\n4\n", 635, 18},
                                             {"2\n5\n", 635, 18},
                                             {"3\n", 635, 18}}))
      << "a website is not read in column view";
  std::vector<std::pair<double, double>> columns;
  for (const auto& m : *screen->group->get_members())
    if (auto t = cast<KtUIText>(m); t && t->y > 600) columns.push_back({t->x, t->get_width()});
  EXPECT_EQ(columns, (std::vector<std::pair<double, double>>{{0, 250}, {250, 300}, {550, 250}}));
  EXPECT_EQ(screen->YY, 600 + 35 + 2 * 22 + 45) << "two lines went left";
  for (const auto& m : *screen->group->get_members()) EXPECT_FALSE(cast<KtUIButton>(m));
}

// A long credit rolls as blocks of lines, each made as it comes into view and dropped, its
// picture given back, once it has passed, at the largest game height too and for a fading
// credit (whose lines stand from its own place): every line shows once, in order, each block
// where the lines of one text would stand (a huge credit's line step is not its text's line
// height), while the roll holds a few blocks at a time; a line that alone is too tall for a
// picture is left out with a message.
TEST_F(State_CreditsTest, ALongCreditRollsInBlocksMadeAsTheyComeAndATooTallLineIsLeftOut) {
  const int32_t width = kite::KtG::width, height = kite::KtG::height;
  std::string lines;
  for (int i = 1; i <= 2000; ++i) lines += "<text value='backer " + std::to_string(i) + "'/>";
  struct Case {
    int32_t w, h;
    const char* attributes;
    bool columns;
  };
  for (const Case& c :
       {Case{800, 600, "", false}, Case{800, 600, " size='huge'", false},
        Case{1920, 1080, "", false}, Case{1920, 1080, "", true}}) {
    kite::KtG::width = c.w;
    kite::KtG::height = c.h;
    const std::string what = std::to_string(c.h) + c.attributes + (c.columns ? " columns" : "");
    open(std::string("<credit") + c.attributes + (c.columns ? " columnview='true'" : "") + ">" +
         lines + "</credit>");
    ASSERT_EQ(kite::KtG::get_state(), screen) << what;
    EXPECT_LT(scrolling().size(), 10u) << what << ": only the first blocks are made at once";
    const Rolled rolled = rollThrough(c.h / 2.0);
    std::string all[3];
    std::vector<double> tops;
    size_t blocks = 0;
    for (const Shown& t : rolled.texts) {
      if (t.text.empty()) continue;
      all[c.columns ? blocks % 3 : 0] += t.text;
      if (!c.columns || blocks % 3 == 0) tops.push_back(t.y);
      ++blocks;
    }
    EXPECT_LE(rolled.tallest, vellum::display::BitmapData::MAX_DIMENSION) << what;
    const double step =
        c.attributes == std::string(" size='huge'") ? screen->pt(38) : screen->pt(22);
    const double first = c.h + screen->pt(35);
    ASSERT_GT(rolled.lineHeight, 0) << what;
    ASSERT_FALSE(tops.empty()) << what;
    // A block spans a quarter of the screen at the most, by the line step; the blocks shown
    // are those from the top to a quarter screen below the bottom, and the one coming in.
    const size_t lines = screen->blockLines(step);
    EXPECT_LE(lines * step, c.h * State_Credits::BLOCK_SCREENS) << what;
    const double blockHeight = lines * rolled.lineHeight;
    // (and one the half-screen step of this roll has not dropped yet)
    const size_t near =
        static_cast<size_t>(std::ceil((1 + State_Credits::LOOK_AHEAD) * c.h / blockHeight)) + 2;
    EXPECT_LE(rolled.cachedMore, (c.columns ? 3 : 1) * near + 1)
        << what << ": the pictures of the blocks shown";
    EXPECT_LE(rolled.most, (c.columns ? 3 : 1) * near + 1)
        << what << ": the blocks near the screen and the heading";
    // Blocks that draw something: a column with no line is left out.
    const size_t perBlock = (c.columns ? 3 : 1) * lines;
    size_t drawn = 0;
    for (size_t at = 0; at < 2000; at += perBlock)
      drawn += c.columns ? std::min<size_t>(3, 2000 - at) : 1;
    EXPECT_EQ(blocks, drawn) << what;
    if (c.columns) {
      EXPECT_EQ(all[0].substr(0, 20), "backer 1\nbacker 4\nba") << what;
      ASSERT_GE(tops.size(), 2u) << what;
      EXPECT_EQ(tops[1] - first, lines * rolled.lineHeight) << what;
    } else {
      std::string expected;
      for (int i = 1; i <= 2000; ++i) expected += "backer " + std::to_string(i) + "\n";
      EXPECT_EQ(all[0], expected) << what << ": every line once, in order";
      ASSERT_EQ(tops.size(), blocks);
      for (size_t k = 0; k < tops.size(); ++k)
        EXPECT_EQ(tops[k], first + double(k) * lines * rolled.lineHeight) << what << " block " << k;
    }
    EXPECT_EQ(screen->YY, first + (c.columns ? 667 : 2000) * step + screen->pt(45)) << what;
    EXPECT_EQ(screen->piecesShown(), 0u) << what << ": all of it has passed";
    EXPECT_EQ(kite::KtG::get_state(), screen) << what << " rolls";
  }
  kite::KtG::width = width;
  kite::KtG::height = height;

  // One line of 2,000 rows: that block alone is not drawn; the rest of the credit is.
  std::string tall = "<credit><title value='T'/><text value='first'/><text value='";
  for (int i = 0; i < 2000; ++i) tall += "row&#10;";
  tall += "'/></credit><credit><text value='after'/></credit>";
  ::testing::internal::CaptureStderr();
  open(tall);
  screen->dorkscroll->y = -100;
  frame(17);
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("assets/xml/credits.xml: credit 1, text 1-2: Invalid BitmapData size"),
            std::string::npos)
      << said;
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
  EXPECT_EQ(scrolling(),
            (std::vector<Shown>{{"T", 600, 24}, {"", 635, 18}, {"after\n", 759, 18}}))
      << "the block left empty, then the next credit (its empty heading not drawn)";
  frame(17);
  EXPECT_EQ(kite::KtG::get_state(), screen);
}

TEST_F(State_CreditsTest, ALinkIsACentredButtonOverAnEmptyLineThatOpensOnlyWebAddresses) {
  std::vector<std::string> opened;
  vellum::Lib::setURLOpener([&](const std::string& url) {
    opened.push_back(url);
    return true;
  });
  open("<credit><title value='Web'/><text value='before'/>"
       "<text value='ignored' website='example.org' url='https://example.org/a'/>"
       "<text value='' website='local' url='file:///etc/passwd'/></credit>");
  EXPECT_EQ(scrolling(), (std::vector<Shown>{{"Web", 600, 24}, {"before\n\n\n", 635, 18}}));
  std::vector<Ref<KtUIButton>> links;
  for (const auto& m : *screen->group->get_members())
    if (auto b = cast<KtUIButton>(m)) links.push_back(b);
  ASSERT_EQ(links.size(), 2u);
  auto link = links[0];
  EXPECT_EQ(link->label->text, "example.org");
  EXPECT_EQ(link->name, std::optional<std::string>("https://example.org/a"));
  EXPECT_EQ(link->get_width(), 350);
  EXPECT_EQ(link->x, 225) << "centred";
  EXPECT_EQ(link->y - screen->group->y, 635 + 22 - 2) << "two pixels above its line";
  EXPECT_EQ(link->label->get_size(), 18);
  EXPECT_EQ(link->up_color, std::optional<uint32_t>(0x0088FF));
  EXPECT_EQ(link->down_color, std::optional<uint32_t>(0x0088FF));
  EXPECT_EQ(link->over_color, std::optional<uint32_t>(0x00FFFF));
  auto background = kite::KtG::bitmap->get(State_Credits::LINK_BACKGROUND);
  ASSERT_TRUE(background) << "one black background in the cache";
  EXPECT_EQ(background->bitmap->getPixel32(0, 0), 0xFF000000u);
  EXPECT_EQ(background->bitmap->width(), 350);
  EXPECT_EQ(background->bitmap->height(), 18);

  const size_t before = vellum::Lib::urlRequests().size();
  traces.clear();
  link->onUpHandler();
  screen->onButt(*links[1]->name);
  screen->onButt("javascript:alert(1)");
  vellum::Lib::setURLOpener(nullptr);
  EXPECT_EQ(opened, (std::vector<std::string>{"https://example.org/a"}));
  ASSERT_EQ(vellum::Lib::urlRequests().size(), before + 1) << "only the web address is asked for";
  EXPECT_EQ(vellum::Lib::urlRequests().back().target, "_blank");
  ASSERT_EQ(traces.size(), 2u);
  EXPECT_NE(traces[0].find("file:///etc/passwd"), std::string::npos);
  traces.clear();
  links[1]->onUpHandler();
  EXPECT_EQ(traces, (std::vector<std::string>{"assets/xml/credits.xml: credit 1, text 3: not a web "
                                              "address, not opened: file:///etc/passwd"}))
      << "a click names the file and the line";
}

TEST_F(State_CreditsTest, AFadingCreditShowsItsImageOrElseItsTitleAndStaysPairedWithItsEntries) {
  struct Case {
    const char* what;
    const char* img;
    bool image;  // the member is the picture, not the heading
    double y;
  };
  for (const Case& c :
       {Case{"both attributes: the picture", "<img value='emblem' folder='_hd/ui/credits' y_off='150'/>",
             true, 150},
        Case{"no img: the title", "", false, 200},
        Case{"an empty folder: the title", "<img value='emblem' folder='' y_off='150'/>", false,
             200},
        Case{"an empty value: the title", "<img value='' folder='_hd/ui/credits'/>", false, 200}}) {
    open(std::string("<credit end_fade='true' wait='1' time='2'><title value='T' y_off='200'/>") +
         c.img + "</credit>");
    EXPECT_FALSE(screen->fadeMember(0) && screen->fadeMember(0)->visible) << c.what;
    screen->updateFades(1.5);
    auto member = screen->fadeMember(0);
    ASSERT_TRUE(member) << c.what;
    EXPECT_EQ(*screen->group_fade->get_members(), std::vector<Ref<kite::KtSprite>>{member})
        << c.what;
    EXPECT_EQ(!cast<KtUIText>(member), c.image) << c.what;
    EXPECT_EQ(member->y, c.y) << c.what;
    EXPECT_TRUE(member->visible) << c.what;
    if (c.image) {
      EXPECT_EQ(member->get_width(), 80) << "drawn for 1200 rows";
      EXPECT_EQ(member->x, 360) << c.what;
    }
    ASSERT_EQ(screen->list_fade_params.size(), 1u);
    EXPECT_EQ(screen->list_fade_params[0]->pt->x, 1);
    EXPECT_EQ(screen->list_fade_params[0]->pt->y, 2);
    EXPECT_EQ(screen->list_fade_params[0]->str, std::optional<std::string>(""));
    EXPECT_EQ(screen->YY, 600) << "a fading credit takes no room in the roll";
  }

  // An image that fails to load leaves its credit out whole: the next one keeps its member.
  open("<credit end_fade='true' wait='0' time='1'><img value='missing' folder='_hd/ui/credits'/>"
       "</credit><credit end_fade='true' wait='3' time='1'><title value='Next'/></credit>");
  ASSERT_EQ(screen->list_fade_params.size(), 1u);
  EXPECT_EQ(screen->list_fadeout_params.size(), 1u);
  EXPECT_EQ(screen->list_fade_params[0]->pt->x, 3) << "the entries of the credit with a member";
  screen->updateFades(3.5);
  ASSERT_EQ(screen->group_fade->get_members()->size(), 1u);
  auto next = cast<KtUIText>(screen->fadeMember(0));
  ASSERT_TRUE(next);
  EXPECT_EQ(next->text, "Next");
  EXPECT_TRUE(next->visible);
  EXPECT_DOUBLE_EQ(next->alpha, 0.5);
}

// A heading is made as it starts to fade in, in its file place among the members made, and
// dropped once it has faded out for good; one faded in for good is drawn into the picture of
// those that stand, under the fading ones, and its widget let go.
TEST_F(State_CreditsTest, FadesInStaysOrFadesOutOnTime) {
  open("<credit end_fade='true' wait='1' time='2'><title value='Stay' y_off='100'/></credit>"
       "<credit end_fade='true' wait='0' time='2' wait_out='0' time_out='2'>"
       "<title value='Go' y_off='200'/></credit>");
  ASSERT_EQ(screen->list_fadeout_params.size(), 2u);
  EXPECT_FALSE(screen->list_fadeout_params[0]) << "no wait_out, no fade-out";
  ASSERT_TRUE(screen->list_fadeout_params[1]);
  EXPECT_TRUE(screen->group_fade->get_members()->empty()) << "nothing has begun to fade in";
  struct Case {
    double t;
    bool stayShown;
    double stayAlpha;
    // Drawn into the picture of those that stand.
    bool staySettled;
    bool goShown;
    double goAlpha;
    bool finished;
    std::vector<std::string> members;  // of group_fade, in order
  };
  for (const Case& c :
       {Case{0.5, false, 1, false, true, 0.25, false, {"Go"}},
        Case{2, true, 0.5, false, true, 1, false, {"Stay", "Go"}},
        Case{2.9, true, 0.95, false, true, 0.55, false, {"Stay", "Go"}},
        Case{3, false, 1, true, true, 0.5, false, {"Go"}},
        Case{4, false, 1, true, false, 0, false, {"Go"}},
        Case{5.5, false, 1, true, false, 0, true, {}}}) {
    screen->updateFades(c.t);
    auto stay = screen->fadeMember(0), go = screen->fadeMember(1);
    EXPECT_EQ(stay && stay->visible, c.stayShown) << c.t;
    if (c.stayShown) {
      EXPECT_DOUBLE_EQ(stay->alpha, c.stayAlpha) << c.t;
    }
    EXPECT_EQ(screen->fadeSettled(0), c.staySettled) << c.t;
    EXPECT_FALSE(screen->fadeSettled(1)) << c.t << ": it fades out";
    EXPECT_EQ(go && go->visible, c.goShown) << c.t;
    if (c.goShown) {
      EXPECT_DOUBLE_EQ(go->alpha, c.goAlpha) << c.t;
    }
    EXPECT_EQ(screen->fade_finished, c.finished) << c.t;
    std::vector<std::string> members;
    for (const auto& m : *screen->group_fade->get_members())
      if (auto t = cast<KtUIText>(m)) members.push_back(t->text);
    EXPECT_EQ(members, c.members) << c.t;
    const auto& settled = screen->settledPicture();
    EXPECT_EQ(settled != nullptr, c.staySettled) << c.t;
    if (settled) {
      EXPECT_EQ(screen->group_fade->get_members()->front(), settled) << c.t << ": drawn first";
      EXPECT_TRUE(settled->visible);
      EXPECT_DOUBLE_EQ(settled->alpha, 1);
    }
  }
  EXPECT_FALSE(screen->fadeMember(1)) << "faded out for good";
}

// A fading credit's lines that fit on the screen stand under its heading or its picture and
// fade with it, drawn after it and before the next credit: made as it starts to fade in, none
// in the roll, and dropped once it has faded out. Thousands of them hold one credit's at once.
TEST_F(State_CreditsTest, AFadingCreditsFewLinesStandAndFadeWithIt) {
  open("<credit end_fade='true' wait='0' time='2' wait_out='0' time_out='2'>"
       "<title value='Backer 1' y_off='100'/><text value='first line'/><text value='second'/>"
       "</credit>"
       "<credit end_fade='true' wait='1' time='2'><img value='emblem' folder='_hd/ui/credits' "
       "y_off='300'/><text value='under the emblem'/></credit>"
       "<credit end_fade='true' wait='9' time='1'><title value='Later'/><text value='later'/>"
       "</credit>");
  EXPECT_TRUE(scrolling().empty()) << "no fading credit's lines roll";
  EXPECT_TRUE(screen->fadeLines(0).empty()) << "nothing is made before its fade";
  screen->updateFades(1.5);
  ASSERT_EQ(screen->fadeLines(0).size(), 1u);
  ASSERT_EQ(screen->fadeLines(1).size(), 1u);
  EXPECT_TRUE(screen->fadeLines(2).empty());
  auto lines = cast<KtUIText>(screen->fadeLines(0)[0]);
  auto under = cast<KtUIText>(screen->fadeLines(1)[0]);
  ASSERT_TRUE(lines && under);
  EXPECT_EQ(lines->text, "first line\nsecond\n");
  EXPECT_EQ(lines->y, 100 + 35) << "a title gap under the heading";
  EXPECT_EQ(under->y, 300 + screen->fadeMember(1)->get_height()) << "under the picture";
  EXPECT_TRUE(lines->visible);
  EXPECT_DOUBLE_EQ(lines->alpha, screen->fadeMember(0)->alpha);
  EXPECT_DOUBLE_EQ(lines->alpha, 0.75);
  EXPECT_DOUBLE_EQ(under->alpha, 0.25);
  const std::vector<Ref<kite::KtSprite>> order{screen->fadeMember(0), lines, screen->fadeMember(1),
                                               under};
  EXPECT_EQ(*screen->group_fade->get_members(), order) << "each credit's lines after its member";
  screen->updateFades(4.5);
  EXPECT_FALSE(lines->visible) << "faded out with its heading";
  screen->updateFades(5.5);
  EXPECT_TRUE(screen->fadeLines(0).empty()) << "dropped with its heading";
  EXPECT_FALSE(screen->fadeMember(0));
  EXPECT_TRUE(screen->fadeSettled(1)) << "no fade-out: it stays, in the settled picture";
  EXPECT_TRUE(screen->fadeLines(1).empty());
  screen->updateFades(9.5);
  ASSERT_EQ(screen->fadeLines(2).size(), 1u);
  EXPECT_EQ(screen->group_fade->get_members()->back(), screen->fadeLines(2)[0]);
  EXPECT_EQ(screen->group_fade->get_members()->front(), screen->settledPicture());
}

// A fading credit's lines too many for the screen roll up from under its heading once it
// starts to fade in, at the roll's speed and with its alpha, none in the roll: each block is
// made as it comes onto the screen and dropped once it has passed the top, so a mod's hundreds
// of such credits hold a screen's lines at once, not every line from the first frame.
TEST_F(State_CreditsTest, AFadingCreditsManyLinesRollUpFromUnderItAsItFadesIn) {
  for (const bool columns : {false, true}) {
    const std::string what = columns ? "columns" : "lines";
    std::string lines;
    for (int i = 1; i <= 600; ++i) lines += "<text value='backer " + std::to_string(i) + "'/>";
    open(std::string("<credit end_fade='true' wait='0' time='2'") +
         (columns ? " columnview='true'" : "") + "><title value='Backers' y_off='100'/>" + lines +
         "</credit><credit end_fade='true' wait='1' time='1' wait_out='0' time_out='1'>"
         "<title value='Later'/>" +
         lines + "</credit>");
    EXPECT_TRUE(scrolling().empty()) << what << ": no fading credit's lines roll";
    EXPECT_TRUE(screen->fadeLines(0).empty()) << what << ": nothing made before its fade";
    // Room for their blocks, held as widgets.
    screen->heldBudget = SIZE_MAX;
    screen->updateFades(0.5);
    ASSERT_FALSE(screen->fadeLines(0).empty()) << what;
    auto first = cast<KtUIText>(screen->fadeLines(0)[0]);
    ASSERT_TRUE(first);
    const double lineHeight = first->textField->getLineMetrics(0).height;
    EXPECT_EQ(first->y, 100 + 35 - 15) << what << ": under the heading, 30 pixels a second up";
    EXPECT_DOUBLE_EQ(first->alpha, 0.25) << what << ": with its heading's fade";
    EXPECT_TRUE(screen->fadeLines(1).empty()) << what;
    screen->updateFades(1.5);
    const auto members = *screen->group_fade->get_members();
    ASSERT_FALSE(screen->fadeLines(1).empty()) << what;
    const auto at = [&](const Ref<kite::KtSprite>& m) {
      return std::find(members.begin(), members.end(), m) - members.begin();
    };
    EXPECT_LT(at(screen->fadeLines(0).back()), at(screen->fadeMember(1)))
        << what << ": the later credit over the earlier";
    EXPECT_LT(at(screen->fadeMember(1)), at(screen->fadeLines(1).front())) << what;

    // Every line shows once, in order, and no more than a few blocks stand at once.
    std::vector<std::string> shown[3];
    std::set<std::string> seen;
    size_t most = 0;
    double t = 1.5;
    for (; !screen->fade_finished && t < 1000; t += 0.5) {
      screen->updateFades(t);
      const auto made = screen->fadeLines(0);
      most = std::max(most, made.size());
      for (const auto& m : made) {
        EXPECT_LT(m->y, kite::KtG::height) << what << " at " << t;
        EXPECT_GT(m->y + m->get_height(), 0) << what << " at " << t;
        auto text = cast<KtUIText>(m);
        if (text && seen.insert(text->text).second)
          shown[columns ? (text->x < 200 ? 0 : text->x < 500 ? 1 : 2) : 0].push_back(text->text);
      }
    }
    EXPECT_TRUE(screen->fade_finished) << what << ": the fades end once the lines have passed";
    EXPECT_GT(t, (600 * 22.0 / (columns ? 3 : 1)) / 30) << what << ": not before";
    EXPECT_TRUE(screen->fadeLines(0).empty()) << what << ": all of it has passed";
    EXPECT_TRUE(screen->fadeLines(1).empty()) << what << ": faded out, dropped";
    // Blocks of a quarter screen at most: those on the screen and the one coming in.
    const double blockHeight = screen->blockLines(22) * lineHeight;
    EXPECT_LE(most, (columns ? 3 : 1) * (std::ceil(kite::KtG::height / blockHeight) + 1)) << what;
    std::string all;
    for (const auto& block : shown[0]) all += block;
    std::string expected;
    for (int i = 1; i <= 600; i += columns ? 3 : 1) expected += "backer " + std::to_string(i) + "\n";
    EXPECT_EQ(all, expected) << what << ": every line once, in order";
  }
}

using State_CreditsSizeTest = testing::AtWindowSize<State_CreditsTest>;

// The title gap under a heading holds the heading's letters at every window size: the gap,
// the heading's and the lines' sizes all scale with the height (truncated), so the lines'
// letters start below the heading's.
TEST_P(State_CreditsSizeTest, TheTitleGapHoldsTheHeadingAtEverySize) {
  ASSERT_EQ(kite::KtG::height, stageHeight);
  open("<credit><title value='Backers'/><text value='first line'/><text value='second'/></credit>");
  std::vector<Ref<KtUIText>> texts;
  for (const auto& m : *screen->group->get_members())
    if (auto t = cast<KtUIText>(m)) texts.push_back(t);
  ASSERT_EQ(texts.size(), 2u);
  const auto &heading = texts[0], &lines = texts[1];
  EXPECT_EQ(heading->get_size(), screen->pt(24));
  EXPECT_EQ(lines->get_size(), screen->pt(18));
  EXPECT_EQ(lines->y - heading->y, screen->pt(35)) << "the title gap";
  const double headingBottom = heading->y + vellum::text::TextLayout::GUTTER +
                               heading->textField->get_textHeight();
  EXPECT_LE(headingBottom, lines->y + vellum::text::TextLayout::GUTTER)
      << "the heading's letters end above the lines'";
}

INSTANTIATE_TEST_SUITE_P(WindowSizes, State_CreditsSizeTest,
                         ::testing::ValuesIn(testing::WINDOW_SIZES), testing::windowSizeName);

TEST_F(State_CreditsTest, TheRollScrollsAtThirtyAndTheFadesWaitForItsEnd) {
  open("<credit><title value='A'/></credit>"
       "<credit end_fade='true' wait='0' time='1'><title value='End' y_off='280'/></credit>");
  EXPECT_EQ(screen->dorkscroll->velocity->y, -30);
  for (int i = 0; i < 60; ++i) frame(17);
  EXPECT_TRUE(screen->flip_mouse);
  EXPECT_NEAR(screen->group->y, -30 * screen->time, 1.0) << "a second of game time, 30 pixels";
  EXPECT_FALSE(screen->fadeMember(0)) << "the roll has not passed";
  screen->time = screen->max_time + 0.5;
  frame(17);
  auto end = screen->fadeMember(0);
  ASSERT_TRUE(end);
  EXPECT_TRUE(end->visible);
  EXPECT_GT(end->alpha, 0.5);
}

TEST_F(State_CreditsTest, TheMusicOfTheEndingOfANamedTrackOrNone) {
  struct Case {
    bool ending;
    const char* track;
    std::vector<std::string> calls;
  };
  for (const Case& c : {Case{true, "", {"music ending_credits looped", "play"}},
                        Case{true, "finale", {"music finale looped", "play"}},
                        Case{false, "finale", {"music finale looped", "play"}},
                        Case{false, "", {}}}) {
    music->calls.clear();
    open("<credit/>", c.ending, c.track);
    EXPECT_EQ(music->calls, c.calls) << c.ending << " " << c.track;
  }
}

TEST_F(State_CreditsTest, OnlyAClickWithSkipAmongItsParametersLeavesBackToTheSaveScreen) {
  struct Case {
    const char* event;
    Ref<vellum::core::DynamicArray> params;
    bool leaves;
  };
  const std::vector<Case> cases = {
      {"click_button", Dynamic::array({Dynamic("skip")}), true},
      {"click_button", Dynamic::array({Dynamic("other"), Dynamic("skip")}), true},
      {"click_button", Dynamic::array({Dynamic("back")}), false},
      {"click_button", Dynamic::array({}), false},
      {"click_button", nullptr, false},
      {"click_other", Dynamic::array({Dynamic("skip")}), false},
  };
  for (const Case& c : cases) {
    open("<credit/>");
    game->_requestedState = nullptr;
    screen->getEvent(c.event, nullptr, Dynamic(), c.params);
    EXPECT_EQ(static_cast<bool>(cast<State_SaveMenu>(requested())), c.leaves)
        << c.event << " " << (c.params ? c.params->size() : 0);
  }
  // After the ending there is no save screen to go back to: skip leads to the title.
  open("<credit/>", true, "");
  game->_requestedState = nullptr;
  screen->getEvent("click_button", nullptr, Dynamic(), Dynamic::array({Dynamic("skip")}));
  EXPECT_TRUE(cast<State_Title>(requested()));
}

TEST_F(State_CreditsTest, TheEndingHandsOverWithItsMusic) {
  Main::endCutscene("ending", "", std::nullopt);
  auto credits = cast<State_Credits>(requested());
  ASSERT_TRUE(credits);
  EXPECT_TRUE(credits->endingMusic);
  EXPECT_EQ(credits->musicName(), "ending_credits");
  Main::endCutscene("ending", "", std::string("finale"));
  credits = cast<State_Credits>(requested());
  ASSERT_TRUE(credits);
  EXPECT_EQ(credits->musicName(), "finale");
}

// A layout without the sample texts (a mod's cut short) rolls nothing: the error screen tells
// it, naming the layout's file, and the run goes on.
TEST_F(State_CreditsTest, ALayoutWithoutTheSampleTextsGoesToTheErrorScreen) {
  addText("assets/xml/ui/state_credits.xml", "<layout><text name='text_heading' text=''/></layout>");
  screen = make<State_Credits>();
  kite::KtG::switchState(screen);
  frame(17);
  const auto error = cast<StateError>(requested());
  ASSERT_TRUE(error && error->error) << "the error screen tells it";
  EXPECT_EQ(error->error->message(),
            "assets/xml/ui/state_credits.xml: the credits need the texts \"text_heading\" and "
            "\"text_regular\"");
  EXPECT_FALSE(screen->group) << "nothing rolls";
}

// A credits file is taken up to its caps (credits, lines a credit, the bytes of a text) and
// refused whole past one, naming the file and the element; through the screen nothing of it
// rolls, and the error screen tells it.
TEST_F(State_CreditsTest, CreditsPastTheirCapsAreRefusedNamingTheElement) {
  const auto repeat = [](const std::string& s, size_t n) {
    std::string out;
    out.reserve(s.size() * n);
    for (size_t i = 0; i < n; ++i) out += s;
    return out;
  };
  const std::string longest(State_Credits::MAX_TEXT_BYTES, 'x');
  struct Case {
    const char* what;
    std::string credits;
    // Empty when taken; else what the refusal says after the file.
    std::string refusal;
  };
  const std::vector<Case> cases = {
      {"the most credits", repeat("<credit/>", State_Credits::MAX_CREDITS), ""},
      {"a credit more", repeat("<credit/>", State_Credits::MAX_CREDITS + 1),
       "more than 65536 credits"},
      {"the most lines",
       "<credit/><credit>" + repeat("<text/>", State_Credits::MAX_LINES) + "</credit>", ""},
      {"a line more",
       "<credit/><credit>" + repeat("<text/>", State_Credits::MAX_LINES + 1) + "</credit>",
       "<credit> 2: more than 65536 lines"},
      {"the longest texts",
       "<credit><title value='" + longest + "'/><text value='" + longest + "' website='" +
           longest + "' url='" + longest + "'/></credit>",
       ""},
      {"a longer line", "<credit><text/><text value='" + longest + "x'/></credit>",
       "<credit> 1 <text> 2: value of more than 16384 bytes"},
      {"a longer title", "<credit><title value='" + longest + "x'/></credit>",
       "<credit> 1 <title>: value of more than 16384 bytes"},
      {"a longer link", "<credit><text website='" + longest + "x'/></credit>",
       "<credit> 1 <text> 1: website of more than 16384 bytes"},
  };
  for (const Case& c : cases) {
    const auto root =
        vellum::xml::XmlElement::parse("<credits>" + c.credits + "</credits>", "mods/m/credits.xml")
            .firstElement();
    if (c.refusal.empty()) {
      EXPECT_NO_THROW(State_Credits::checkCaps(root)) << c.what;
      continue;
    }
    try {
      State_Credits::checkCaps(root);
      ADD_FAILURE() << c.what << ": taken";
    } catch (const vellum::core::Error& e) {
      EXPECT_EQ(e.message(), "mods/m/credits.xml: " + c.refusal) << c.what;
    }
  }
  open("<credit><title value='Refused'/><text value='" + longest + "x'/></credit>");
  EXPECT_TRUE(scrolling().empty()) << "nothing of a refused file rolls";
  EXPECT_TRUE(cast<StateError>(requested())) << "the error screen tells it";
}

// A file longer than READ_AHEAD_BYTES is parsed and checked apart from the frames: its
// opening frame bakes nothing while the reading is held, the bake has begun READ_FRAMES frames
// in at the latest, and it rolls as a short file of the same credits does; one past a cap is
// refused and told as a short one is.
TEST_F(State_CreditsTest, ALongFileIsReadApartFromTheFramesAndRollsAsAShortOne) {
  const std::string credit = "<credit><title value='T'/><text value='t'/></credit>";
  const size_t count = State_Credits::READ_AHEAD_BYTES / credit.size() + 1;
  std::string credits;
  for (size_t i = 0; i < count; ++i) credits += credit;
  ASSERT_GT(credits.size(), State_Credits::READ_AHEAD_BYTES);
  {
    // The reading held until the opening frame is over, however quick its worker: a frame that
    // waited for it would let it go only at the limit, and that is told.
    std::promise<void> release;
    const std::shared_future<void> released = release.get_future().share();
    auto outwaited = std::make_shared<std::atomic<bool>>(false);
    State_Credits::beforeReading = [released, outwaited] {
      if (released.wait_for(std::chrono::seconds(60)) != std::future_status::ready)
        *outwaited = true;
    };
    struct Release {
      std::promise<void>& release;
      ~Release() {
        release.set_value();
        State_Credits::beforeReading = nullptr;
      }
    } releasing{release};
    open(credits);
    EXPECT_FALSE(*outwaited) << "the opening frame waited for the reading";
    EXPECT_EQ(screen->piecesMade(), 0u) << "the opening frame waits for nothing";
  }
  for (int i = 0; i < State_Credits::READ_FRAMES; ++i) frame(17);
  EXPECT_GT(screen->max_time, 0) << "the bake has begun";
  for (int i = 0; i < 600 && !screen->isBaked(); ++i) frame(17);
  ASSERT_TRUE(screen->isBaked());
  // As one credit of the table above: a title, its line and the gap after, each credit.
  EXPECT_EQ(screen->YY, 600 + 102.0 * static_cast<double>(count));
  EXPECT_DOUBLE_EQ(screen->max_time, screen->YY / 30);
  // Its first credit where a short file's stands, once the roll brings it near.
  screen->dorkscroll->y = -100;
  frame(17);
  const auto shown = scrolling();
  ASSERT_GE(shown.size(), 2u);
  EXPECT_EQ(shown[0], (Shown{"T", 600, 24}));
  EXPECT_EQ(shown[1], (Shown{"t\n", 635, 18}));

  const std::string longest(State_Credits::MAX_TEXT_BYTES, 'x');
  open(credits + "<credit><text value='" + longest + "x'/></credit>");
  for (int i = 0; i < State_Credits::READ_FRAMES && !cast<StateError>(requested()); ++i) frame(17);
  EXPECT_TRUE(scrolling().empty()) << "nothing of a refused file rolls";
  EXPECT_TRUE(cast<StateError>(requested())) << "the error screen tells it";
}

// The sample credits as they roll, three seconds in, and once the finale has faded.
class State_CreditsPictureTest : public State_CreditsTest {
 protected:
  void SetUp() override {
    State_CreditsTest::SetUp();
    // The UI layer's button face, which the program's own library serves built in.
    addImage("kite/kite-ui/img/button.png",
             std::string(EV_SOURCE_DIR) + "/assets/kite/kite-ui/img/button.png");
  }
  void addImage(const std::string& id, const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    library->entries[id] = {"IMAGE", bytes, ""};
  }
  Ref<vellum::display::BitmapData> shot() {
    auto b = make<vellum::display::BitmapData>(800, 600, false, 0xFF000000u);
    b->draw(*game);
    return b;
  }
  // The screen over these credits, without the pointer over them.
  void openUnpointed(const std::string& credits) {
    open(credits);
    kite::KtG::mouse->set_visible(false);
  }
  // A frame that ends `t` seconds into the fades.
  void fadesAt(double t) {
    screen->time = screen->max_time + t - 0.017;
    frame(17);
  }
  struct Compared {
    // Pixels that differ between the two shots; pixels lit in the first.
    int64_t differ = 0, lit = 0;
  };
  static Compared compare(const vellum::display::BitmapData& a,
                          const vellum::display::BitmapData& b) {
    Compared c;
    for (int32_t y = 0; y < a.height(); ++y)
      for (int32_t x = 0; x < a.width(); ++x) {
        c.differ += a.getPixel32(x, y) != b.getPixel32(x, y);
        c.lit += (a.getPixel32(x, y) & 0xFFFFFFu) != 0;
      }
    return c;
  }
};

TEST_F(State_CreditsPictureTest, TheRollAndTheFinale) {
  openUnpointed("");
  while (screen->time < 3) frame(17);
  EXPECT_TRUE(matchesGolden(*shot(), "tests/data/credits_scroll.png"));
  // On to the end of the roll, then frame by frame through the finale: the emblem fades in
  // and out, "The End" fades in and stays.
  screen->time = screen->max_time - 0.1;
  screen->dorkscroll->y = -30 * screen->time;
  // The emblem is made as it fades in and dropped once it has faded out.
  bool emblemShown = false;
  for (int i = 0; i < 900 && !screen->fade_finished; ++i) {
    frame(17);
    emblemShown = emblemShown || (screen->fadeMember(0) && screen->fadeMember(0)->visible);
  }
  EXPECT_TRUE(screen->fade_finished);
  EXPECT_TRUE(emblemShown);
  EXPECT_FALSE(screen->fadeMember(0));
  EXPECT_TRUE(matchesGolden(*shot(), "tests/data/credits_fade.png"));
}

// A credit that stands for good waits for the credits before it to stand or go, and then shows
// in the settled picture as its own widget showed: the screen is the same, pixel for pixel.
TEST_F(State_CreditsPictureTest, ACreditStandingForGoodShowsAsItsWidgetDid) {
  openUnpointed(
      "<credit end_fade='true' wait='0' time='1' wait_out='0' time_out='1'>"
      "<title value='Going' y_off='100'/><text value='with its line'/></credit>"
      "<credit end_fade='true' wait='0' time='1'><title value='Staying' y_off='300'/>"
      "<text value='a line under it'/><text value='and another'/></credit>");
  // The first credit has faded out but is not gone yet: the second stands as its widgets.
  for (double t = 0; t < 2.5; t += 0.25) fadesAt(t);
  fadesAt(2.5);
  ASSERT_FALSE(screen->fadeSettled(0));
  ASSERT_FALSE(screen->fadeSettled(1)) << "the credit before it is still there";
  ASSERT_FALSE(screen->fadeLines(1).empty());
  EXPECT_FALSE(screen->settledPicture());
  const auto live = shot();
  fadesAt(3.5);
  ASSERT_TRUE(screen->fadeSettled(1));
  EXPECT_FALSE(screen->fadeMember(1));
  EXPECT_TRUE(screen->fadeLines(1).empty()) << "its widgets let go";
  const Compared c = compare(*live, *shot());
  EXPECT_GT(c.lit, 1000) << "the second credit shows";
  EXPECT_EQ(c.differ, 0) << "pixels changed as it settled";
}

// Fading credits of one timing in a row fade as one picture, made as they start to fade in and
// dropped once they have faded out; shown, it is the screen their widgets make, pixel for
// pixel. Credits whose timings differ from their neighbours' fade each as its own.
TEST_F(State_CreditsPictureTest, CreditsOfOneTimingInARowFadeAsOnePicture) {
  const auto credits = [](bool alike) {
    std::string file;
    for (size_t i = 0; i < State_Credits::GROUP_AT; ++i)
      file += "<credit end_fade='true' wait='0' time='1' wait_out='" +
              std::string(alike || i % 2 ? "5" : "6") + "' time_out='1'><title value='Credit " +
              std::to_string(i + 1) + "' y_off='" + std::to_string(30 + 60 * i) +
              "'/><text value='its line'/></credit>";
    return file;
  };
  Ref<vellum::display::BitmapData> shown[2];
  for (const bool alike : {false, true}) {
    const std::string what = alike ? "of one timing" : "timings apart";
    openUnpointed(credits(alike));
    fadesAt(0.5);
    const auto members = *screen->group_fade->get_members();
    if (alike) {
      ASSERT_EQ(members.size(), 1u) << what << ": one picture";
      EXPECT_EQ(screen->fadeMember(0), members[0]);
      EXPECT_EQ(screen->fadeMember(State_Credits::GROUP_AT - 1), members[0]);
      EXPECT_FALSE(cast<KtUIText>(members[0]));
      EXPECT_TRUE(screen->fadeLines(0).empty());
    } else {
      EXPECT_EQ(members.size(), 2 * State_Credits::GROUP_AT) << what << ": a heading and a line each";
    }
    EXPECT_NEAR(screen->fadeMember(0)->alpha, 0.5, 0.02) << what;
    EXPECT_TRUE(screen->fadeMember(0)->visible) << what;
    for (double t = 0.75; t < 3; t += 0.25) fadesAt(t);
    shown[alike] = shot();
    for (double t = 3; t < 12 && !screen->fade_finished; t += 0.25) fadesAt(t);
    EXPECT_TRUE(screen->fade_finished) << what;
    EXPECT_TRUE(screen->group_fade->get_members()->empty()) << what << ": all of it dropped";
    EXPECT_FALSE(screen->fadeMember(0)) << what;
  }
  const Compared c = compare(*shown[0], *shown[1]);
  EXPECT_GT(c.lit, 5000) << "the credits show";
  EXPECT_EQ(c.differ, 0) << "pixels differ as one picture";
}

// The lines of such a group too many for the screen roll as bands a quarter screen high, each
// holding the lines of all of them that fall in it: the roll shows as their own blocks did,
// pixel for pixel, and holds the bands near the screen alone.
TEST_F(State_CreditsPictureTest, TheRollingLinesOfAGroupRollAsBandsOfThemAll) {
  const size_t lines = 40;
  // No title and a line only every GROUP_AT rows of each credit: nothing overlaps.
  const auto credits = [&](bool alike) {
    std::string file;
    for (size_t c = 0; c < State_Credits::GROUP_AT; ++c) {
      file += "<credit end_fade='true' wait='0' time='1' wait_out='" +
              std::string(alike || c % 2 ? "50" : "51") + "' time_out='1'>";
      for (size_t l = 0; l < lines; ++l)
        file += "<text value='" +
                (l % State_Credits::GROUP_AT == c ? "line " + std::to_string(l + 1) : "") + "'/>";
      file += "</credit>";
    }
    return file;
  };
  Ref<vellum::display::BitmapData> shown[2];
  for (const bool alike : {false, true}) {
    const std::string what = alike ? "of one timing" : "timings apart";
    openUnpointed(credits(alike));
    // Held as widgets, a block each, where they are apart.
    if (!alike) screen->heldBudget = SIZE_MAX;
    size_t most = 0;
    double t = 0;
    for (; t < 10; t += 0.25) {
      fadesAt(t);
      most = std::max(most, screen->group_fade->get_members()->size());
    }
    shown[alike] = shot();
    // 40 lines of 22 pixels have passed the top after 30 seconds.
    for (; t < 32; t += 0.25) {
      fadesAt(t);
      most = std::max(most, screen->group_fade->get_members()->size());
    }
    EXPECT_TRUE(screen->group_fade->get_members()->empty()) << what << ": all of it has passed";
    if (alike) {
      // Bands a quarter screen high, from the top to a quarter screen below the bottom.
      EXPECT_LE(most, (1 + State_Credits::LOOK_AHEAD) / State_Credits::BLOCK_SCREENS + 2)
          << what << ": the bands near the screen at the most";
      EXPECT_TRUE(screen->fadeLines(0).empty()) << what;
    } else {
      EXPECT_GE(most, State_Credits::GROUP_AT) << what << ": a block each";
    }
  }
  const Compared c = compare(*shown[0], *shown[1]);
  EXPECT_GT(c.lit, 5000) << "the lines show";
  EXPECT_EQ(c.differ, 0) << "pixels differ as bands";
}

// Fading credits past the held pictures' budget are drawn by one stand-in that makes their
// pieces afresh and lets them go: on timings of their own (alternating, so none group), an
// image, lines that roll, they show as their widgets did, pixel for pixel, and with no budget
// one credit at a time holds its widgets.
TEST_F(State_CreditsPictureTest, CreditsPastTheBudgetShowAsTheirWidgetsDidHoldingNone) {
  std::string file;
  for (int i = 0; i < 4; ++i)
    file += "<credit end_fade='true' wait='" + std::to_string(i % 2) +
            "' time='1' wait_out='2' time_out='1'><title value='Credit " + std::to_string(i + 1) +
            "' y_off='" + std::to_string(20 + 70 * i) + "'/><text value='its line'/></credit>";
  file += "<credit end_fade='true' wait='1' time='2'>"
          "<img value='emblem' folder='_hd/ui/credits' y_off='320'/></credit>"
          "<credit end_fade='true' wait='6.5' time='1' wait_out='6' time_out='1'>"
          "<title value='' y_off='420'/>";
  for (int l = 1; l <= 40; ++l) file += "<text value='rolling line " + std::to_string(l) + "'/>";
  file += "</credit>";
  // Where pieces drawn afresh overlap they blend as one picture: the lines roll once the
  // others have gone or stand.
  const std::vector<double> times = {0.5, 1.25, 1.75, 2.5, 3.5, 4.25, 5.5, 7, 8.5, 10};
  std::vector<Ref<vellum::display::BitmapData>> shots[2];
  for (const bool deferred : {false, true}) {
    const std::string what = deferred ? "drawn afresh" : "held";
    openUnpointed(file);
    screen->heldBudget = deferred ? 0 : SIZE_MAX;
    size_t at = 0;
    for (double t = 0; t <= times.back() + 1e-9; t += 0.25) {
      fadesAt(t);
      if (deferred) {
        size_t holding = 0;
        for (size_t i = 0; i < 6; ++i)
          holding += screen->fadeMember(i) || !screen->fadeLines(i).empty();
        EXPECT_LE(holding, 1u) << what << " at " << t;
        EXPECT_LE(screen->group_fade->get_members()->size(), 5u)
            << what << " at " << t << ": the stand-in, the settled picture and one credit's";
      }
      if (at < times.size() && std::abs(t - times[at]) < 1e-9) {
        shots[deferred].push_back(shot());
        ++at;
      }
    }
    EXPECT_FALSE(screen->fadeDeferred(0)) << what << ": the first to fade in holds its own";
    EXPECT_EQ(screen->fadeDeferred(2), deferred) << what;
    for (double t = times.back(); t < 40 && !screen->fade_finished; t += 0.25) fadesAt(t);
    EXPECT_TRUE(screen->fade_finished) << what;
    EXPECT_TRUE(screen->fadeSettled(4)) << what << ": the image stands for good";
    EXPECT_EQ(screen->group_fade->get_members()->size(), 1u)
        << what << ": the settled picture alone, the stand-in gone";
  }
  ASSERT_EQ(shots[0].size(), times.size());
  ASSERT_EQ(shots[1].size(), times.size());
  for (size_t i = 0; i < times.size(); ++i) {
    const Compared c = compare(*shots[0][i], *shots[1][i]);
    EXPECT_GT(c.lit, 300) << "at " << times[i] << ": the credits show";
    EXPECT_EQ(c.differ, 0) << "at " << times[i];
  }
}

// A link of a credit drawn afresh is made as a button while the pointer is over it, so it
// lights up and takes its click, and let go once the pointer leaves.
TEST_F(State_CreditsPictureTest, ALinkDrawnAfreshIsMadeUnderThePointer) {
  std::vector<std::string> opened;
  vellum::Lib::setURLOpener([&](const std::string& url) {
    opened.push_back(url);
    return true;
  });
  // The first credit holds its widgets, so the next, with no budget, is drawn afresh.
  openUnpointed("<credit end_fade='true' wait='0' time='1' wait_out='5' time_out='1'>"
                "<title value='First' y_off='400'/></credit>"
                "<credit end_fade='true' wait='0' time='1' wait_out='5' time_out='1'>"
                "<title value='Web' y_off='100'/>"
                "<text value='' website='example.org' url='https://example.org/a'/></credit>");
  screen->heldBudget = 0;
  fadesAt(1.5);
  ASSERT_TRUE(screen->fadeDeferred(1));
  EXPECT_FALSE(screen->pointedLink());
  const auto away = shot();
  // The link stands under the heading, a title gap down, centred: 350 wide at 225.
  stage->setPointerPosition(400, 100 + 35 + 9);
  fadesAt(1.75);
  fadesAt(2);
  const auto link = cast<KtUIButton>(screen->pointedLink());
  ASSERT_TRUE(link) << "made under the pointer";
  EXPECT_EQ(link->x, 225);
  EXPECT_EQ(link->y, 135);
  EXPECT_EQ(link->label->text, "example.org");
  EXPECT_GT(compare(*away, *shot()).differ, 0) << "it lights up";
  link->onUpHandler();
  EXPECT_EQ(opened, (std::vector<std::string>{"https://example.org/a"}));
  vellum::Lib::setURLOpener(nullptr);
  stage->setPointerPosition(400, 500);
  fadesAt(2.25);
  fadesAt(2.5);
  EXPECT_FALSE(screen->pointedLink()) << "let go once the pointer leaves";
  EXPECT_EQ(compare(*away, *shot()).differ, 0) << "and shows as before";
}

// Thousands of fading credits of one timing are drawn into their one picture ahead of their
// fade, a frame's pixels at a time over many frames of the roll, each piece once: the picture
// is whole as the fade begins, nothing is made again while it fades and stands, and a skip
// then answers in the next frame. Credits of timings a sixteenth of their fade apart count as
// one timing; links and images join them.
TEST_F(State_CreditsTest, ThousandsFadingAsOneAreDrawnAheadAFramesPixelsAtATimeAndOnce) {
  struct Case {
    const char* what;
    std::string inner;
    // Seconds between one credit's wait and the next's.
    double apart;
  };
  for (const Case& c : {Case{"a title and a line", "", 0}, Case{"own timings", "", 0.001},
                        Case{"a link each", "<text value='' website='example.org' "
                                            "url='https://example.org/'/>", 0},
                        Case{"an image each", "<img value='emblem' folder='_hd/ui/credits'/>", 0}}) {
    constexpr size_t COUNT = 2000;
    std::string file;
    for (size_t i = 0; i < COUNT; ++i)
      file += "<credit end_fade='true' wait='" + std::to_string(c.apart * static_cast<double>(i)) +
              "' time='1' wait_out='10' time_out='1'>" + c.inner + "<title value='Credit " +
              std::to_string(i + 1) + "'/><text value='its line'/></credit>";
    open(file);
    // Baked a few hundred credits a frame, as the roll begins.
    EXPECT_FALSE(screen->isBaked()) << c.what;
    for (int i = 0; i < 60 && !screen->isBaked(); ++i) frame(17);
    ASSERT_EQ(screen->list_fade_params.size(), COUNT) << c.what;
    const size_t g = screen->fadeGroup(0);
    ASSERT_NE(g, SIZE_MAX) << c.what << ": they fade as one";
    if (c.apart > 0) {
      EXPECT_NE(screen->fadeGroup(COUNT - 1), g) << c.what << ": the last fade two seconds on";
      EXPECT_NE(screen->fadeGroup(COUNT - 1), SIZE_MAX) << c.what << ": with those near it";
    } else {
      EXPECT_EQ(screen->fadeGroup(COUNT - 1), g) << c.what;
    }
    // The roll of fading credits alone passes in 20 seconds, at 1/60 s a frame.
    size_t most = 0, frames = 0;
    while (screen->time < screen->max_time) {
      const size_t before = screen->piecesMade();
      frame(17);
      const size_t made = screen->piecesMade() - before;
      most = std::max(most, made);
      frames += made > 0;
    }
    for (size_t i = 0; i < COUNT; ++i)
      if (!screen->groupDrawn(screen->fadeGroup(i))) {
        ADD_FAILURE() << c.what << ": credit " << i + 1 << "'s picture is not whole before its fade";
        break;
      }
    EXPECT_GT(frames, 3u) << c.what << ": over many frames";
    EXPECT_LT(most, COUNT / 3) << c.what << ": a few hundred pieces a frame at the most";
    const size_t drawn = screen->piecesMade();
    for (int i = 0; i < 120; ++i) frame(17);
    EXPECT_TRUE(screen->fadeMember(0) && screen->fadeMember(0)->visible) << c.what;
    EXPECT_EQ(screen->piecesMade(), drawn) << c.what << ": nothing made again as it fades";
    screen->getEvent("click_button", nullptr, Dynamic(), Dynamic::array({Dynamic("skip")}));
    EXPECT_TRUE(cast<State_SaveMenu>(requested())) << c.what << ": skip answers at once";
  }
}

// Skip answers at once however many credits there are; what the closed screen held is let go
// over the frames after the one that opens the save screen, a slice a frame, and all of it.
TEST_F(State_CreditsTest, WhatAClosedScreenHeldIsLetGoOverTheFramesAfterIt) {
  constexpr size_t COUNT = 12000;
  std::string file;
  for (size_t i = 0; i < COUNT; ++i)
    file += "<credit end_fade='true' time='1' wait_out='10' time_out='1'><title value='C" +
            std::to_string(i) + "'/><text value='a line'/></credit>";
  open(file);
  while (!screen->isBaked()) frame(17);
  ASSERT_EQ(screen->list_fade_params.size(), COUNT);
  const std::weak_ptr<StructStringPoint> first = screen->list_fade_params.front(),
                                         last = screen->list_fadeout_params.back();
  screen->getEvent("click_button", nullptr, Dynamic(), Dynamic::array({Dynamic("skip")}));
  ASSERT_TRUE(cast<State_SaveMenu>(requested()));
  frame(17);
  ASSERT_TRUE(cast<State_SaveMenu>(kite::KtG::get_state()));
  EXPECT_FALSE(first.expired() || last.expired()) << "nothing let go in the save screen's opening";
  // A fader and two fade entries a credit.
  const size_t frames = (3 * COUNT + State_Credits::LET_GO_RECORDS - 1) / State_Credits::LET_GO_RECORDS;
  ASSERT_GT(frames, 1u);
  frame(17);
  EXPECT_FALSE(first.expired()) << "a slice a frame";
  for (size_t k = 1; k < frames; ++k) frame(17);
  EXPECT_TRUE(first.expired() && last.expired()) << "all let go after " << frames << " frames";
}

// Credits drawn afresh by the stand-in (past the held budget, each on a timing of its own) are
// painted a frame's pixels at a time: a painting of hundreds spreads over frames, the picture
// before standing meanwhile, and each painting ends, the latest shown.
TEST_F(State_CreditsTest, TheStandInPaintsHundredsAFramesPixelsAtATime) {
  constexpr size_t COUNT = 300;
  std::string file;
  for (size_t i = 0; i < COUNT; ++i)
    file += "<credit end_fade='true' wait='" + std::to_string(0.02 * static_cast<double>(i)) +
            "' time='0.2' wait_out='30' time_out='1'>" +
            "<title value='Credit " + std::to_string(i + 1) + "' y_off='" +
            std::to_string(i % 250) + "'/><text value='its line'/></credit>";
  open(file);
  screen->heldBudget = 0;
  for (int i = 0; i < 60 && !screen->isBaked(); ++i) frame(17);
  screen->time = screen->max_time;
  size_t most = 0;
  for (int i = 0; i < 390; ++i) {
    const size_t before = screen->piecesMade();
    frame(17);
    most = std::max(most, screen->piecesMade() - before);
  }
  EXPECT_TRUE(screen->fadeDeferred(COUNT - 1));
  EXPECT_GT(most, 0u);
  EXPECT_LT(most, COUNT) << "not every credit painted in one frame";
  // Standing, they are painted no more.
  for (int i = 0; i < 120; ++i) frame(17);
  const size_t painted = screen->piecesMade();
  for (int i = 0; i < 30; ++i) frame(17);
  EXPECT_EQ(screen->piecesMade(), painted) << "the last painting shown, nothing painted again";
}

// Through the game's own start: the save screen's credits button, and "skip" by mouse, by the
// keyboard's pointer keys and Enter, and by a pad's menu select.
class State_CreditsRoadTest : public testing::StartUpFixture {
 protected:
  void TearDown() override {
    vellum::ui::GameInput::removeAllDevices();
    StartUpFixture::TearDown();
  }
  void clickOn(kite::KtObject& b) {
    stage->setPointerPosition(b.x + b.get_width() / 2, b.y + b.get_height() / 2);
    step();
    stage->dispatchEvent(
        *make<vellum::events::MouseEvent>(vellum::events::MouseEvent::MOUSE_DOWN, true, false));
    step();
    stage->dispatchEvent(
        *make<vellum::events::MouseEvent>(vellum::events::MouseEvent::MOUSE_UP, true, false));
  }
  Ref<State_Credits> credits() {
    auto s = make<State_Credits>();
    kite::KtG::switchState(s);
    EXPECT_GE(stepUntilSettledOn(s), 0);
    return s;
  }
  static Ref<kite::KtObject> skip(const Ref<State_Credits>& s) {
    return cast<kite::KtObject>(s->_ui->getAsset("btn_skip"));
  }
};

TEST_F(State_CreditsRoadTest, TheSaveScreensCreditsAndSkipByMouse) {
  ASSERT_GE(startAtTitle(), 0);
  auto menu = make<State_SaveMenu>();
  kite::KtG::switchState(menu);
  ASSERT_GE(stepUntilSettledOn(menu), 0);
  auto button = cast<kite::KtObject>(menu->_ui->getAsset("btn_credits"));
  ASSERT_TRUE(button);
  clickOn(*button);
  ASSERT_GE(stepUntil<State_Credits>(), 0);
  auto s = cast<State_Credits>(kite::KtG::get_state());
  EXPECT_FALSE(s->endingMusic);
  EXPECT_EQ(s->musicName(), "") << "the menu's music plays on";
  ASSERT_GE(stepUntilSettledOn(s), 0);
  clickOn(*skip(s));
  EXPECT_GE(stepUntil<State_SaveMenu>(), 0) << "back where the credits were opened";
}

TEST_F(State_CreditsRoadTest, SkipByTheKeyboardsPointerAndEnter) {
  ASSERT_GE(startAtTitle(), 0);
  auto s = credits();
  ASSERT_TRUE(VEXILState::virtualMouse);
  ASSERT_TRUE(steerOnto(*skip(s), 30, 6));
  key("keyDown", 13);
  step();
  key("keyUp", 13);
  EXPECT_GE(stepUntil<State_SaveMenu>(60), 0);
}

TEST_F(State_CreditsRoadTest, SkipByAPadsMenuSelect) {
  using kite::input::gamepad::id::XInputID;
  vellum::ui::GameInput::removeAllDevices();
  ASSERT_GE(startAtTitle(), 0);
  OmniData::OMNI->options->set("controls.device", std::string("gamepad"));
  ScriptedPad pad([this] { step(); });
  pad.press(XInputID::A);
  auto s = credits();
  ASSERT_TRUE(s->usingGamepad && s->cursor);
  ASSERT_TRUE(s->cursor->jumpTo(cast<kite::addons::ui::IKtUIWidget>(skip(s))));
  pad.device->setControlValue(XInputID::A, 1);
  step();
  pad.device->setControlValue(XInputID::A, 0);
  EXPECT_GE(stepUntil<State_SaveMenu>(60), 0);
}

}  // namespace
}  // namespace com::corvanta::vexil
