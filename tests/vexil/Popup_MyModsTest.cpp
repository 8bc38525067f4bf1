// The mod chooser over a game screen: a gem per folder of the mods folder, dead gems for
// folders whose settings do not read, choosing, playing and editing a mod, its cancel, the
// list's spacing and the icon limit; its picture against the reference.
#include "TempFolder.h"
#include "vexil/ui/Popup_MyMods.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "GoldenImage.h"
#include "kite/addons/ui/KtUI.h"
#include "kite/addons/ui/KtUICursor.h"
#include "kite/addons/ui/KtUIList.h"
#include "kite/addons/ui/KtUIState.h"
#include "kite/addons/ui/KtUIText.h"
#include "kite/addons/util/PNGEncoder.h"
#include "kite/system/frontEnds/BitmapFrontEnd.h"
#include "kite/ui/KtButton.h"
#include "kite/input/keyboard/KtKey.h"
#include "kite/input/mouse/KtMouse.h"
#include "vellum/Lib.h"
#include "vellum/display/BitmapData.h"
#include "vexil/ScreenFixture.h"
#include "vexil/app/Main.h"
#include "vexil/data/OmniData.h"
#include "vexil/data/OptionsData.h"
#include "vexil/util/LexiconEx.h"
#include "vexil/ui/CursorButton.h"
#include "vexil/util/UU.h"

namespace com::corvanta::vexil {
namespace {

namespace fs = std::filesystem;
using kite::KtG;
using vellum::core::Dynamic;
using vellum::core::make;
using vellum::core::Ref;

// Turns each event that gets past its filter into one line of text, "name data count", so a test
// can compare a whole answer at once. The chooser's cancel, for example, is kept as
// "confirm_colloquy_browse cancel 1".
class AnsweredScreen : public VEXILState {
 public:
  std::vector<std::string> answers;
  void getEvent(const std::string& name, const Sender& sender, const Dynamic& data,
                const Params& params) override {
    VEXILState::getEvent(name, sender, data, params);
    // A find from position 0 is a prefix test, so "click_button" and any other click event is
    // dropped along with "finish_load". With those gone, an empty list means that no dialog has
    // answered.
    if (name.rfind("click", 0) == 0 || name == "finish_load") return;
    // Null params count as 0, the same as an empty array.
    answers.push_back(name + " " + data.toString() + " " + std::to_string(params ? params->size() : 0));
  }
};

void write(const fs::path& path, const std::string& text) {
  // Makes the missing parents too. The fixture removes the mods folder at the start, so the first
  // file written under it brings it back.
  fs::create_directories(path.parent_path());
  // The stream is a temporary that closes at the end of the statement, so the text is on disk
  // before a dialog reads it.
  std::ofstream(path, std::ios::binary) << text;
}

// The title and author go into the XML as they are, so a caller must escape them: "&lt;MOD&gt;"
// here reads back as "<MOD>". The description is derived from the title, "About Beta" for "Beta".
std::string settings(const std::string& title, const std::string& author) {
  return "<settings><mod id=\"M\"/><game name=\"EV1\" version=\"1\"/><title value=\"" + title +
         "\"/><author name=\"" + author + "\"/><description value=\"About " + title +
         "\"/></settings>";
}

// Encodes a plain one-colour picture. The bitmap is made without transparency, and the colour is
// written with a full alpha byte, as in 0xFFC03030.
void writeIcon(const fs::path& path, int32_t width, int32_t height, uint32_t color) {
  auto bitmap = make<vellum::display::BitmapData>(width, height, false, color);
  auto png = kite::addons::util::PNGEncoder::encode(*bitmap);
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png.data()),
                                              static_cast<std::streamsize>(png.size()));
}

class Popup_MyModsTest : public testing::SampleScreenFixture {
 protected:
  // The size is set in the constructor so that it is in place before SetUp runs.
  Popup_MyModsTest() {
    width = 800;
    height = 600;
  }
  void SetUp() override {
    SampleScreenFixture::SetUp();
    mods = temp / "mods";
    // Leaves no mods folder at all, not an empty one. The test of the missing folder needs this on
    // its first pass.
    fs::remove_all(mods);
    // The hub is a global, so the one found here is kept and put back in TearDown. The test's own
    // hub gets its texts and paths before the screen is made.
    _savedHub = OmniData::OMNI;
    OmniData::OMNI = make<OmniData>();
    OmniData::OMNI->LOCALE_DATA = make<LexiconEx>();
    OmniData::OMNI->LOCALE_DATA->init("en-US", nullptr, true, true);
    auto tree = Dynamic::map();
    // Just a path: nothing here makes the "saves" folder. If it existed it would be one more
    // folder under the mods folder and would change the gem counts.
    tree->set("save", (mods / "saves").string());
    tree->set("mods", mods.string());
    OmniData::OMNI->paths = make<OptionsData>(Dynamic(tree));
    kite::addons::ui::KtUIState::static_tongue = OmniData::OMNI->LOCALE_DATA;
    KtG::mouse->set_visible(false);
    screen = make<AnsweredScreen>();
    KtG::switchState(screen);
    frame(17);
  }
  void TearDown() override {
    // The opener and restarter set by the tests capture local variables by reference. They are
    // cleared here because those variables are gone once the test body has ended.
    vellum::Lib::setURLOpener(nullptr);
    UU::setRestarter(nullptr);
    screen = nullptr;
    SampleScreenFixture::TearDown();
    // Put back after the base has torn down, so whatever is closed there still finds the hub it
    // was opened with.
    OmniData::OMNI = _savedHub;
    fs::remove_all(mods);
  }
  // Opens the chooser and runs 12 frames of 17, about a fifth of a second, in which it reads the
  // mods folder. The test's folders and files must therefore be written before this call. The
  // second argument is the name under which the chooser's answer reaches the screen.
  Ref<Popup_MyMods> openChooser() {
    auto d = make<Popup_MyMods>("My mods", "confirm_colloquy_browse",
                                Popup_Confirmation::Button{"Back", "cancel"});
    screen->openSubState(d);
    for (int i = 0; i < 12; ++i) frame(17);
    return d;
  }
  // Mod "alpha" with a red icon, "beta" without one.
  void twoMods() {
    // The folder name "alpha" is what identifies the mod later, in getModInfo, currMod and the
    // restart arguments. "Alpha" is just the title shown.
    write(mods / "alpha" / "settings.xml", settings("Alpha", "Ann"));
    writeIcon(mods / "alpha" / "icon.png", 32, 32, 0xFFC03030u);
    write(mods / "beta" / "settings.xml", settings("Beta", "Bo"));
  }
  // Collects the live and dead gems in the list's order. Without a list, as when the mods folder
  // holds no folders, the result is empty. The cast skips members of another type.
  static std::vector<Ref<kite::addons::ui::KtUI>> gems(const Ref<Popup_MyMods>& d) {
    std::vector<Ref<kite::addons::ui::KtUI>> out;
    if (!d->modList) return out;
    for (const auto& m : *d->modList->group->members)
      if (auto g = std::dynamic_pointer_cast<kite::addons::ui::KtUI>(m)) out.push_back(g);
    return out;
  }
  // Finds a live gem by its folder name. Dead gems have no name, so they are never returned, and
  // an unknown name gives null.
  static Ref<kite::addons::ui::KtUI> gem(const Ref<Popup_MyMods>& d, const std::string& name) {
    for (const auto& g : gems(d))
      if (g->name == name) return g;
    return nullptr;
  }
  // A gem's click area: the button of the one shared "transbutton" graphic.
  static Ref<CursorButton> clickArea(const Ref<kite::addons::ui::KtUI>& g) {
    // The graphic is looked up on each call and compared by identity. Null is ruled out first,
    // since otherwise a button without a graphic would match a graphic that is not there.
    const auto shared = KtG::bitmap->get("transbutton");
    for (const auto& m : *g->group->members)
      if (auto b = std::dynamic_pointer_cast<CursorButton>(m))
        if (shared && b->graphic == shared) return b;
    return nullptr;
  }
  // False both for a widget that is hidden and for one the layout does not have. A test that must
  // tell these apart asks getAsset itself.
  static bool shows(const Ref<kite::addons::ui::KtUI>& layout, const char* id) {
    auto w = layout->getAsset(id, true);
    return w && w->visible;
  }
  testfiles::TempFolder temp{"evig-mymods"};
  fs::path mods;
  Ref<AnsweredScreen> screen;
  Ref<OmniData> _savedHub;
};

// The spacing is the room left over, shared among the gaps between the gems that fit. In 300, five
// gems of 56 take 280, and the remaining 20 over four gaps gives 5. In 120, two take 112 and the
// single gap gets 8. In 100 just one fits, so there is no gap to give the remaining 44 to. A gem
// size of 0 must give 0 and not a division by zero.
TEST(Popup_MyModsMath, GemsFillTheAreaAndOneOrNoneFittingHasNoGap) {
  struct Case {
    double area, gem, spacing;
  };
  const Case cases[] = {{300, 56, 5},  {120, 56, 8}, {112, 56, 0}, {56, 56, 0},
                        {100, 56, 0},  {50, 56, 0},  {300, 0, 0},  {0, 56, 0}};
  for (const auto& c : cases)
    EXPECT_EQ(Popup_MyMods::gemSpacing(c.area, c.gem), c.spacing) << c.area << " / " << c.gem;
}

TEST_F(Popup_MyModsTest, AMissingOrFileOnlyFolderShowsNoListAndIsMade) {
  // The first pass finds no mods folder and expects the chooser to make it. The second finds that
  // folder holding one loose file, which must count for as little as an empty folder.
  for (bool files : {false, true}) {
    if (files) write(mods / "notes.txt", "x");
    auto d = openChooser();
    EXPECT_TRUE(fs::is_directory(mods));
    EXPECT_FALSE(d->modList);
    EXPECT_TRUE(d->modInfo.empty());
    EXPECT_EQ(d->_ui->get_currMode(), "unselected");
    EXPECT_TRUE(shows(d->_ui, "btn_share")) << "the layout's visibility";
    // The chooser is closed and a frame run so that the second pass opens a new one over a bare
    // screen.
    screen->closeSubState();
    frame(17);
  }
}

TEST_F(Popup_MyModsTest, FoldersWhoseSettingsDoNotReadGetDeadGemsWithOneTraceLine) {
  twoMods();
  fs::create_directories(mods / "nosettings");
  // Cut off inside a tag, so the XML itself does not parse. The "noauthor" file below is well
  // formed and fails for its missing author instead.
  write(mods / "broken" / "settings.xml", "<settings><title value=");
  write(mods / "noauthor" / "settings.xml",
        "<settings><title value=\"T\"/><description value=\"D\"/></settings>");
  write(mods / "loose.txt", "x");
  ::testing::internal::CaptureStderr();
  auto d = openChooser();
  const std::string traced = ::testing::internal::GetCapturedStderr();
  ASSERT_TRUE(d->modList);
  // The five are alpha, beta, nosettings, broken and noauthor; loose.txt gets none.
  EXPECT_EQ(gems(d).size(), 5u) << "one gem a folder, files skipped";
  // Only folders whose settings were read have an entry here, so it is shorter than the list of
  // gems: 2 against 5.
  ASSERT_EQ(d->modInfo.size(), 2u);
  EXPECT_TRUE(d->getModInfo("alpha") && d->getModInfo("beta"));
  EXPECT_EQ(d->getModInfo("alpha")->author, "Ann");
  EXPECT_EQ(d->getModInfo("beta")->description, "About Beta");
  EXPECT_TRUE(d->getModInfo("alpha")->icon);
  EXPECT_FALSE(d->getModInfo("beta")->icon);
  EXPECT_FALSE(d->getModInfo("broken"));
  // Five gems less the two live ones leaves three without a name.
  int unnamed = 0;
  for (const auto& g : gems(d)) unnamed += g->name ? 0 : 1;
  EXPECT_EQ(unnamed, 3) << "dead gems have no name";
  EXPECT_NE(traced.find((mods / "broken" / "settings.xml").string()), std::string::npos) << traced;
  EXPECT_NE(traced.find((mods / "noauthor" / "settings.xml").string() + ": no \"author\""),
            std::string::npos)
      << traced;
  EXPECT_EQ(traced.find("nosettings"), std::string::npos) << "a missing file is no fault";
  // The opposite of the empty chooser, where this button is visible.
  EXPECT_FALSE(shows(d->_ui, "btn_share"));
  EXPECT_TRUE(shows(gem(d, "alpha"), "icon2"));
  EXPECT_FALSE(gem(d, "beta")->getAsset("icon2", true)) << "no picture: the default icon";
  auto text = [](const Ref<kite::addons::ui::KtUI>& g, const char* id) {
    return std::dynamic_pointer_cast<kite::addons::ui::KtUIText>(g->getAsset(id, true))->text;
  };
  EXPECT_EQ(text(gem(d, "alpha"), "title"), "Alpha");
  EXPECT_EQ(text(gem(d, "beta"), "author"), "Bo");
}

TEST_F(Popup_MyModsTest, ChoosingShowsTheModAndOnlyItsGemIsHighlighted) {
  twoMods();
  auto d = openChooser();
  auto a = gem(d, "alpha"), b = gem(d, "beta");
  ASSERT_TRUE(a && b);
  EXPECT_FALSE(shows(a, "select"));
  // Called directly, as a click on the gem would do it; the pointer's and the keys' ways to a
  // choice have their own tests below.
  d->onSelectGem(a, true);
  EXPECT_EQ(d->currMod, "alpha");
  EXPECT_EQ(d->_ui->get_currMode(), "selected");
  EXPECT_TRUE(shows(a, "select"));
  // The layout has two picture widgets and shows one at a time: "icon2" for a mod with its own
  // icon.png, "mod_icon" for one without. Going from alpha to beta must switch them back, or
  // alpha's picture would stay beside beta's title.
  EXPECT_TRUE(shows(d->_ui, "icon2"));
  EXPECT_FALSE(shows(d->_ui, "mod_icon"));
  d->onSelectGem(b, true);
  EXPECT_EQ(d->currMod, "beta");
  EXPECT_FALSE(shows(a, "select"));
  EXPECT_TRUE(shows(b, "select"));
  EXPECT_FALSE(shows(d->_ui, "icon2"));
  EXPECT_TRUE(shows(d->_ui, "mod_icon"));
  EXPECT_EQ(std::dynamic_pointer_cast<kite::addons::ui::KtUIText>(d->_ui->getAsset("mod_title", true))->text,
            "Beta");
}

// A pointer click on a gem goes through its click area, a button of the one shared
// "transbutton" graphic laid over the gem's "back": it chooses that mod, and a click beside
// the gems chooses none.
TEST_F(Popup_MyModsTest, APointerClickOnAGemsSharedClickAreaChoosesItsMod) {
  twoMods();
  auto d = openChooser();
  ASSERT_TRUE(KtG::bitmap->get("transbutton"));
  auto a = gem(d, "alpha"), b = gem(d, "beta");
  ASSERT_TRUE(a && b);
  auto areaA = clickArea(a), areaB = clickArea(b);
  ASSERT_TRUE(areaA && areaB) << "each gem's area draws the one shared graphic";
  auto back = std::dynamic_pointer_cast<kite::KtObject>(b->getAsset("back", true));
  ASSERT_TRUE(back);
  EXPECT_EQ(areaB->get_width(), back->get_width()) << "the area covers the gem's back";
  EXPECT_EQ(areaB->get_height(), back->get_height());

  auto clickOn = [&](double x, double y) { clickAtWith(x, y, [&] { frame(17); }); };
  // Left as well as up: the order of the folders is not fixed, so the other gem may lie above
  // alpha, and a point moved up alone could fall on it.
  clickOn(areaA->x - 40, areaA->y - 40);
  for (int i = 0; i < 3; ++i) frame(17);
  // An unset currMod and an empty one both mean that nothing is chosen.
  EXPECT_FALSE(d->currMod.has_value() && !d->currMod->empty()) << "beside the gems";
  clickOn(areaB->x + areaB->get_width() / 2, areaB->y + areaB->get_height() / 2);
  for (int i = 0; i < 3; ++i) frame(17);
  EXPECT_EQ(d->currMod, "beta");
  EXPECT_TRUE(shows(b, "select"));
  EXPECT_FALSE(shows(a, "select"));
}

// The gems are built after the layout's widgets were given to the keys' hand: each live gem's
// click area is one it reaches, Down and Up walk them and Return chooses as a click does.
TEST_F(Popup_MyModsTest, TheKeysHandWalksTheGemsAndReturnChoosesOne) {
  twoMods();
  // Adds a dead gem, which may come anywhere in the list, even between the two live ones. The walk
  // below must pass it by.
  fs::create_directories(mods / "nosettings");
  auto d = openChooser();
  ASSERT_TRUE(d->cursor);
  auto top = gem(d, "alpha"), low = gem(d, "beta");
  ASSERT_TRUE(top && low);
  // The folders come in the order the disk lists them.
  if (low->y < top->y) std::swap(top, low);
  auto areaTop = clickArea(top), areaLow = clickArea(low);
  ASSERT_TRUE(areaTop && areaLow);
  for (const auto& g : gems(d))
    if (!g->name) {
      EXPECT_FALSE(clickArea(g)) << "a dead gem has nothing to choose";
    }
  EXPECT_TRUE(d->cursor->jumpTo(areaLow));
  // The second jump also leaves the hand on the top gem, which is where the walk down begins.
  EXPECT_TRUE(d->cursor->jumpTo(areaTop));
  // No player's bindings here: the arrows and Return stand for them.
  d->cursor->setDefaultKeys(kite::addons::ui::KtUICursor::KEYS_ARROWS);
  using kite::input::keyboard::KtKey;
  // The key is held for two frames and then left up for two, so the next tap counts as a new press
  // and not as the same one still held.
  auto tap = [&](int32_t code) {
    key("keyDown", code);
    frame(17);
    frame(17);
    key("keyUp", code);
    frame(17);
    frame(17);
  };
  // The first press may only show the hand where it stands.
  auto walkTo = [&](const Ref<CursorButton>& area, int32_t code) {
    // Stops as soon as the hand is on the area and gives up after two taps, so a hand that needs
    // more steps than that fails the test.
    for (int i = 0; i < 2 && d->cursor->getCurrentWidget() != area; ++i) tap(code);
    return d->cursor->getCurrentWidget() == area;
  };
  ASSERT_TRUE(walkTo(areaLow, KtKey::DOWN)) << "Down from the top gem reaches the next";
  EXPECT_FALSE(d->currMod.has_value() && !d->currMod->empty()) << "walking chooses nothing";
  tap(KtKey::ENTER);
  EXPECT_EQ(d->currMod, low->name);
  EXPECT_TRUE(shows(low, "select"));
  ASSERT_TRUE(walkTo(areaTop, KtKey::UP)) << "Up goes back";
  tap(KtKey::ENTER);
  EXPECT_EQ(d->currMod, top->name);
  EXPECT_TRUE(shows(top, "select"));
  EXPECT_FALSE(shows(low, "select"));
}

TEST_F(Popup_MyModsTest, PlayAsksThenRestartsWithTheModAndEditOpensItsFolder) {
  twoMods();
  std::vector<std::string> opened, args;
  // Returning true tells the caller that the folder was shown. The failing answer has its own test
  // below.
  vellum::Lib::setURLOpener([&](const std::string& a) {
    opened.push_back(a);
    return true;
  });
  // Stands in for the real restart: it keeps the arguments, and the test process goes on running.
  UU::setRestarter([&](const std::string&, const std::vector<std::string>& a) { args = a; });
  auto d = openChooser();
  auto click = [&](const char* code) {
    d->getEvent("click_button", nullptr, Dynamic(), Dynamic::array({code}));
    frame(17);
  };
  // Before a choice the three buttons must do nothing, and a click event without params must be
  // survived as well.
  click("play");
  click("edit");
  click("share");
  d->getEvent("click_button", nullptr, Dynamic(), nullptr);
  EXPECT_FALSE(d->subState) << "nothing chosen: nothing asks";
  EXPECT_TRUE(opened.empty());
  d->onSelectGem(gem(d, "alpha"), true);
  click("edit");
  EXPECT_EQ(opened, (std::vector<std::string>{(mods / "alpha").string()}));
  click("play");
  auto ask = std::dynamic_pointer_cast<Popup_Confirmation>(d->subState);
  ASSERT_TRUE(ask);
  EXPECT_EQ(ask->_title, "Play this mod?");
  EXPECT_EQ(ask->_body, "The game restarts with Alpha.");
  EXPECT_EQ(ask->_event_code, "confirm_mod");
  // The answers are handed to the chooser directly, so one question can be answered twice: first
  // "cancel", which must not restart, then "affirm", which must.
  d->getEvent("confirm_mod", ask, Dynamic("cancel"), nullptr);
  EXPECT_TRUE(args.empty());
  d->getEvent("confirm_mod", ask, Dynamic("affirm"), nullptr);
  // The mod is passed by its folder name "alpha", not by the title "Alpha" that the question
  // shows.
  EXPECT_EQ(args, (std::vector<std::string>{"-mod", "alpha", "-nosplash"}));
  EXPECT_TRUE(screen->answers.empty());
}

// Edit on a desktop that shows no folder says so on screen, naming the mod's folder.
TEST_F(Popup_MyModsTest, EditSaysOnScreenWhenTheDesktopShowsNoFolder) {
  twoMods();
  vellum::Lib::setURLOpener([](const std::string&) { return false; });
  auto d = openChooser();
  d->onSelectGem(gem(d, "alpha"), true);
  ::testing::internal::CaptureStdout();
  // Standard output is captured around the click and dropped, which keeps anything printed out of
  // the test log.
  d->getEvent("click_button", nullptr, Dynamic(), Dynamic::array({"edit"}));
  frame(17);
  ::testing::internal::GetCapturedStdout();
  auto told = std::dynamic_pointer_cast<Popup_Confirmation>(d->subState);
  ASSERT_TRUE(told);
  EXPECT_EQ(told->_event_code, Popup_Confirmation::FOLDER_NOT_SHOWN_EVENT);
  EXPECT_NE(told->_body.find((mods / "alpha").string()), std::string::npos) << told->_body;
}

TEST_F(Popup_MyModsTest, CancelAnswersTheOpenerAfterClosing) {
  twoMods();
  auto d = openChooser();
  d->getEvent("click_button", nullptr, Dynamic(), Dynamic::array({"cancel"}));
  frame(17);
  // The name given in openChooser, the data "cancel" and one param. Exactly one entry also shows
  // that the answer is not sent twice.
  EXPECT_EQ(screen->answers, (std::vector<std::string>{"confirm_colloquy_browse cancel 1"}));
  EXPECT_FALSE(screen->subState);
}

TEST_F(Popup_MyModsTest, MoreGemsThanFitShowTheNextButtonAndIconsAboveTheLimitAreRefused) {
  for (int i = 0; i < 7; ++i)
    write(mods / ("mod" + std::to_string(i)) / "settings.xml", settings("M" + std::to_string(i), "A"));
  // One pixel over the limit on one side is enough to be refused, while mod1 at exactly the limit
  // is accepted. The height of 1 keeps both pictures small. The refused size appears in the trace
  // as "1025 x 1".
  writeIcon(mods / "mod0" / "icon.png", Popup_MyMods::MAX_ICON_SIDE + 1, 1, 0xFF00FF00u);
  writeIcon(mods / "mod1" / "icon.png", Popup_MyMods::MAX_ICON_SIDE, 1, 0xFF00FF00u);
  ::testing::internal::CaptureStderr();
  auto d = openChooser();
  const std::string traced = ::testing::internal::GetCapturedStderr();
  ASSERT_TRUE(d->modList);
  // Five gems of 56 and four gaps of 5 fill an area of 300 exactly, the first case of the spacing
  // test.
  EXPECT_EQ(d->modList->spacing, 5);
  EXPECT_EQ(d->modList->amountNext, 2) << "five of seven fit";
  EXPECT_EQ(d->modList->amountPrevious, 0);
  EXPECT_FALSE(d->getModInfo("mod0")->icon);
  EXPECT_TRUE(d->getModInfo("mod1")->icon);
  EXPECT_NE(traced.find("1025 x 1"), std::string::npos) << traced;
}

TEST_F(Popup_MyModsTest, TwinTitlesAreBothListedAndATitleHoldingTheMarkerIsShownOnce) {
  // Once parsed, both titles read "Same <MOD>", which holds the same marker the question's text
  // uses for the title. Replacing it repeatedly would find the marker again inside the inserted
  // title and give "Same Same <MOD>".
  write(mods / "first" / "settings.xml", settings("Same &lt;MOD&gt;", "A"));
  write(mods / "second" / "settings.xml", settings("Same &lt;MOD&gt;", "B"));
  auto d = openChooser();
  ASSERT_EQ(gems(d).size(), 2u);
  d->onSelectGem(gem(d, "second"), true);
  EXPECT_EQ(d->currMod, "second") << "found by its folder, not its title";
  d->getEvent("click_button", nullptr, Dynamic(), Dynamic::array({"play"}));
  frame(17);
  auto ask = std::dynamic_pointer_cast<Popup_Confirmation>(d->subState);
  ASSERT_TRUE(ask);
  EXPECT_EQ(ask->_body, "The game restarts with Same <MOD>.");
}

TEST_F(Popup_MyModsTest, ThePreviousButtonComesAfterOneStepDown) {
  for (int i = 0; i < 7; ++i)
    write(mods / ("mod" + std::to_string(i)) / "settings.xml", settings("M" + std::to_string(i), "A"));
  auto d = openChooser();
  ASSERT_TRUE(d->modList);
  // One step down moves one gem out at the top and brings one in at the bottom. Of the two that
  // did not fit, one is now above and one below.
  d->modList->onClick(1);
  EXPECT_EQ(d->modList->amountPrevious, 1);
  EXPECT_EQ(d->modList->amountNext, 1);
}

TEST_F(Popup_MyModsTest, Picture) {
  twoMods();
  auto d = openChooser();
  d->onSelectGem(gem(d, "alpha"), true);
  // The pointer is hidden and one more frame run before the shot, so it cannot appear in the
  // picture.
  KtG::mouse->set_visible(false);
  frame(17);
  // The same size as the fixture's screen, on opaque black, so the comparison covers the whole
  // game and not just the dialog.
  auto shot = make<vellum::display::BitmapData>(800, 600, false, 0xFF000000u);
  shot->draw(*game);
  EXPECT_TRUE(matchesGolden(*shot, "tests/data/ui_popup_mymods.png"));
}

}  // namespace
}  // namespace com::corvanta::vexil
