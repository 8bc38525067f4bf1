// The options popup over a started game: its button step and events, the pages it opens, the
// page base's bindings, cancel and save, and the audio page's reach into the sound manager.
#include "vexil/screens/State_Options.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "GoldenImage.h"
#include "kite/KtG.h"
#include "kite/KtGame.h"
#include "kite/addons/ui/KtUI.h"
#include "kite/addons/ui/KtUICheckBox.h"
#include "kite/addons/ui/KtUICursor.h"
#include "kite/addons/ui/KtUINumericStepper.h"
#include "kite/addons/ui/KtUITypedButton.h"
#include "kite/input/actions/KtActionDigital.h"
#include "kite/input/keyboard/KtKey.h"
#include "kite/input/mouse/KtMouse.h"
#include "vellum/core/BackgroundWriter.h"
#include "vellum/core/Num.h"
#include "vellum/display/BitmapData.h"
#include "vellum/display/Stage.h"
#include "vellum/events/MouseEvent.h"
#include "vexil/StartUpFixture.h"
#include "vexil/app/Main.h"
#include "vexil/app/Popup_Confirmation.h"
#include "vexil/data/OmniData.h"
#include "vexil/data/OptionsData.h"
#include "vexil/screens/Popup_MapPreview.h"
#include "vexil/screens/State_Battle.h"
#include "vexil/screens/State_OptionsHolder.h"
#include "vexil/screens/State_Overworld.h"
#include "vexil/screens/State_SaveMenu.h"
#include "vexil/screens/State_Title.h"
#include "vexil/ui/Popup_Options_SubMenu_Audio.h"
#include "vexil/util/GameClock.h"
#include "vexil/util/SoundManager.h"
#include "vexil/util/UU.h"

namespace com::corvanta::vexil {
namespace {

using enums::GameState;
using kite::KtG;
using vellum::core::cast;
using vellum::core::Dynamic;
using vellum::core::make;
using vellum::core::Ref;

class State_OptionsTest : public testing::StartUpFixture {
 protected:
  void SetUp() override {
    StartUpFixture::SetUp();
    ASSERT_GE(startAtTitle(), 0);
    step();
  }
  Ref<State_Options> open(GameState from = GameState::Title) {
    Main::openStateOptions(from);
    step();
    step();
    return cast<State_Options>(KtG::get_state()->subState);
  }
  static void click(const Ref<State_Options>& options, std::initializer_list<Dynamic> params) {
    options->getEvent("click_button", nullptr, Dynamic(), Dynamic::array(params));
  }
  Ref<Popup_Options_SubMenu_Audio> openAudio(const Ref<State_Options>& options) {
    click(options, {"audio", "class=Popup_Options_SubMenu_Audio"});
    step();
    step();
    return cast<Popup_Options_SubMenu_Audio>(options->subState);
  }
  static std::string optionsFile() { return Main::saveFolder() + "options.xml"; }
  // The options file as saved: a write still queued lands first (start-up saves it in the
  // background too, and a loaded machine may not have finished).
  static std::string savedOptions() {
    vellum::core::BackgroundWriter::waitFor(optionsFile());
    return UU::readCapped(optionsFile(), 1 << 20);
  }
  void stepFor(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60) + 3; ++i) step();
  }
  // A new game on the first slot, by the map's battle button and its preview's begin into the
  // first battle.
  void enterTheFirstBattle() {
    auto press = [](std::initializer_list<Dynamic> params) {
      cast<VEXILState>(KtG::get_state())
          ->getEvent("click_button", nullptr, Dynamic(), Dynamic::array(params));
    };
    press({"saves"});
    ASSERT_GE(stepUntil<State_SaveMenu>(), 0);
    step();
    press({"play", 1});
    ASSERT_GE(chooseDefaultNewGame(), 0);
    ASSERT_GE(acceptNaming(), 0);
    ASSERT_GE(stepUntil<State_Overworld>(), 0);
    step();
    press({"battle"});
    step();
    auto preview = cast<Popup_MapPreview>(KtG::get_state()->subState);
    ASSERT_NE(preview, nullptr);
    preview->getEvent("click_button", nullptr, Dynamic(), Dynamic::array({"begin"}));
    ASSERT_GE(stepUntil<State_Battle>(), 0);
  }
};

// The button step away from a battle: the battle words do nothing, "close" closes, and every
// parameter naming a page file opens that page, of the class its "class=" names.
TEST_F(State_OptionsTest, TheButtonStepOpensThePageItsParametersName) {
  struct Case {
    std::vector<Dynamic> params;
    const char* opens;  // class name, "" for no page
    bool rootVisible;
    bool closed;
  };
  const Case cases[] = {
      {{"audio", "class=Popup_Options_SubMenu_Audio"}, "Popup_Options_SubMenu_Audio", false, false},
      {{"class=Popup_Options_SubMenu_Audio", "audio"}, "Popup_Options_SubMenu_Audio", false, false},
      {{"audio"}, "Popup_Options_SubMenu", false, false},
      {{"audio", "class=Nonsense"}, "", false, false},
      {{"no_such_page"}, "", true, false},
      {{"quit", "back"}, "", true, false},
      {{"audio", "close"}, "", true, true},
  };
  for (const auto& c : cases) {
    auto options = open();
    ASSERT_NE(options, nullptr);
    auto params = std::make_shared<vellum::core::DynamicArray>(c.params);
    options->getEvent("click_button", nullptr, Dynamic(), params);
    step();
    step();
    const std::string what = Dynamic(params).toString();
    if (c.closed) {
      EXPECT_EQ(KtG::get_state()->subState, nullptr) << what;
      continue;
    }
    ASSERT_EQ(KtG::get_state()->subState, options) << what;
    EXPECT_EQ(options->_ui->visible, c.rootVisible) << what;
    if (*c.opens) {
      ASSERT_NE(options->subState, nullptr) << what;
      EXPECT_EQ(vellum::core::Reflect::is<Popup_Options_SubMenu_Audio>(options->subState.get()),
                std::string(c.opens) == "Popup_Options_SubMenu_Audio")
          << what;
      EXPECT_EQ(cast<Popup_Options_SubMenu>(options->subState)->optionName, "audio");
    } else {
      EXPECT_EQ(options->subState, nullptr) << what;
    }
    KtG::get_state()->closeSubState();
    step();
  }
}

// Over a battle the first battle word found acts alone; restart and quit ask first.
TEST_F(State_OptionsTest, OverABattleTheFirstBattleWordActsAndRestartAndQuitAreConfirmed) {
  auto options = open(GameState::Battle);
  ASSERT_NE(options, nullptr);
  auto shown = [&](const char* name) { return options->_ui->getAsset(name)->visible; };
  EXPECT_TRUE(shown("btn_options"));
  EXPECT_FALSE(shown("btn_audio")) << "the pause menu";
  click(options, {"options"});
  EXPECT_TRUE(shown("btn_audio"));
  EXPECT_FALSE(shown("btn_video")) << "no page that switches screens over a battle";
  click(options, {"quit", "back"});
  step();
  EXPECT_TRUE(shown("btn_options")) << "back acts, quit does not";
  EXPECT_EQ(options->subState, nullptr);
  for (const char* word : {"quit", "restart"}) {
    click(options, {word});
    step();
    step();
    auto dialog = cast<Popup_Confirmation>(options->subState);
    ASSERT_NE(dialog, nullptr) << word;
    EXPECT_EQ(dialog->_event_code, std::string("confirm_") + word);
    options->closeSubState();
    step();
  }
}

// A confirmed restart closes the popup at once and sends "restart" 0.05 s later; a cancel
// answer does nothing.
TEST_F(State_OptionsTest, AConfirmedRestartClosesAndSendsTheRestartALittleLater) {
  auto options = open(GameState::Battle);
  ASSERT_NE(options, nullptr);
  options->getEvent("confirm_restart", nullptr, Dynamic("cancel"), nullptr);
  step();
  EXPECT_EQ(KtG::get_state()->subState, options);
  auto title = cast<State_Title>(KtG::get_state());
  options->getEvent("confirm_restart", nullptr, Dynamic("ok"), nullptr);
  step();
  EXPECT_EQ(KtG::get_state()->subState, nullptr) << "closed at once";
  // The title beneath does not restart anything; the delayed event reaching it harmlessly is
  // all there is to see of it here.
  stepFor(0.1);
  EXPECT_EQ(KtG::get_state(), title);
}

// Closing rebuilds the screen beneath only when the art style changed, or the save folder
// changed over the save screen; a kind returnToState does not build just closes.
TEST_F(State_OptionsTest, ClosingRebuildsOnlyWhenAChangeNeedsAFreshScreen) {
  auto paths = OmniData::OMNI->paths;
  ASSERT_NE(paths, nullptr);
  {
    auto options = open(GameState::Title);
    paths->set("save", std::string("/tmp/elsewhere/"));
    EXPECT_FALSE(options->needsRebuild()) << "over the title";
    KtG::get_state()->closeSubState();
    step();
  }
  {
    auto options = open(GameState::Save);
    paths->set("save", std::string("/tmp/elsewhere-2/"));
    EXPECT_TRUE(options->needsRebuild()) << "over the save screen";
    KtG::get_state()->closeSubState();
    step();
  }
  auto opts = OmniData::OMNI->options;
  const std::string style = opts->getString("video.graphics.sprites");
  opts->set("video.graphics.sprites", std::string(style == "hd" ? "orig" : "hd"));
  {
    auto options = open(GameState::Title);
    EXPECT_TRUE(options->needsRebuild()) << "an art-style change, whatever the screen";
    auto title = KtG::get_state();
    click(options, {"close"});
    step();
    EXPECT_NE(KtG::get_state(), title) << "the loading step took over";
  }
}

TEST_F(State_OptionsTest, ABattleKindThatCannotBeRebuiltJustCloses) {
  auto opts = OmniData::OMNI->options;
  opts->set("video.graphics.sprites",
            std::string(opts->getString("video.graphics.sprites") == "hd" ? "orig" : "hd"));
  auto options = open(GameState::Battle);
  auto title = KtG::get_state();
  click(options, {"close"});
  step();
  EXPECT_EQ(KtG::get_state(), title);
  EXPECT_EQ(title->subState, nullptr);
}

TEST_F(State_OptionsTest, ANullOptionTreeIsRefusedByName) {
  auto trees = std::make_shared<State_Options::OptionsArray>();
  trees->push_back(OmniData::OMNI->options);
  trees->push_back(nullptr);
  try {
    make<State_Options>(trees, GameState::Title, nullptr);
    FAIL() << "made";
  } catch (const vellum::core::Error& e) {
    EXPECT_NE(std::string(e.what()).find("option tree 1"), std::string::npos) << e.what();
  }
}

// The audio page's widgets show the options, in the binding's order for a stepper.
TEST_F(State_OptionsTest, TheAudioPageShowsTheOptions) {
  auto page = openAudio(open());
  ASSERT_NE(page, nullptr);
  auto stepper = cast<kite::addons::ui::KtUINumericStepper>(page->_ui->getAsset("stepper_music"));
  ASSERT_NE(stepper, nullptr);
  EXPECT_DOUBLE_EQ(stepper->stepSize, 0.05);
  EXPECT_DOUBLE_EQ(stepper->min, 0);
  EXPECT_DOUBLE_EQ(stepper->max, 1);
  EXPECT_DOUBLE_EQ(stepper->value, 0.8);
  auto mute = cast<kite::addons::ui::KtUICheckBox>(page->_ui->getAsset("check_mute_music"));
  ASSERT_NE(mute, nullptr);
  EXPECT_FALSE(mute->checked);
  EXPECT_DOUBLE_EQ(SoundManager::VOLUME_MUSIC, 0.8) << "opening alone changes no sound";
}

// A stepper's bounds come from the ".range" option, and one without keeps its own; the value
// is set last, so it lands within the new bounds.
TEST_F(State_OptionsTest, WidgetsAreSetInTheBindingOrder) {
  auto page = make<Popup_Options_SubMenu>("audio", nullptr, nullptr);
  auto tree = Dynamic::map();
  auto a = Dynamic::map();
  a->set("n", 5.0);
  tree->set("a", a);
  page->optionsArray->push_back(OmniData::OMNI->options);
  page->optionsArray->push_back(make<OptionsData>(Dynamic(tree)));

  auto ranged = make<kite::addons::ui::KtUINumericStepper>(0, 0, 1, 0, -10, 10);
  page->initWidgetFromData(ranged, "audio.volume.music", Dynamic(3.0));
  EXPECT_DOUBLE_EQ(ranged->max, 1);
  EXPECT_DOUBLE_EQ(ranged->value, 1) << "kept within the option's range";
  EXPECT_DOUBLE_EQ(ranged->stepSize, 0.05);

  auto unranged = make<kite::addons::ui::KtUINumericStepper>(0, 0, 1, 0, -10, 10);
  page->initWidgetFromData(unranged, "a.n", Dynamic(5.0));
  EXPECT_DOUBLE_EQ(unranged->min, -10);
  EXPECT_DOUBLE_EQ(unranged->max, 10) << "no range: its own bounds";
  EXPECT_DOUBLE_EQ(unranged->value, 5);
  EXPECT_DOUBLE_EQ(unranged->stepSize, 0) << "no step: 0";

  const std::pair<const char*, bool> boxes[] = {
      {"TRUE", true}, {"1", true}, {"true", true}, {"yes", false}, {"0", false}};
  for (const auto& [text, checked] : boxes) {
    auto box = make<kite::addons::ui::KtUICheckBox>();
    box->set_checked(!checked);
    page->initWidgetFromData(box, "audio.mute.music", Dynamic(text));
    EXPECT_EQ(box->checked, checked) << text;
  }
}

// A widget's event writes its first parameter's option: "nosound" after the key still
// writes; "nosound" first names no option and writes nothing.
TEST_F(State_OptionsTest, AnEventWritesTheOptionOfItsFirstParameter) {
  auto page = openAudio(open());
  ASSERT_NE(page, nullptr);
  auto stepper = cast<kite::addons::ui::KtUINumericStepper>(page->_ui->getAsset("stepper_sfx"));
  stepper->set_value(0.4);
  page->getEvent("click_numeric_stepper", stepper, Dynamic(),
                 Dynamic::array({"nosound", "audio.volume.sfx"}));
  EXPECT_DOUBLE_EQ(OmniData::OMNI->options->getFloat("audio.volume.sfx"), 0.8);
  page->getEvent("click_numeric_stepper", stepper, Dynamic(),
                 Dynamic::array({"audio.volume.sfx", "nosound"}));
  EXPECT_DOUBLE_EQ(OmniData::OMNI->options->getFloat("audio.volume.sfx"), 0.4);
  EXPECT_DOUBLE_EQ(SoundManager::VOLUME_SFX, 0.4);
  auto box = cast<kite::addons::ui::KtUICheckBox>(page->_ui->getAsset("check_mute_sfx"));
  box->set_checked(true);
  page->getEvent("click_check_box", box, Dynamic(), Dynamic::array({"audio.mute.sfx"}));
  EXPECT_TRUE(OmniData::OMNI->options->getBool("audio.mute.sfx"));
  EXPECT_TRUE(SoundManager::MUTE_SFX);
}

// A key in two trees is written into both, and a cancel puts the first tree's old value from
// before the first change back into both, writing no file.
TEST_F(State_OptionsTest, TwoChangesThenCancelRestoreTheFirstOldValueEverywhere) {
  auto tree = Dynamic::map();
  auto audio = Dynamic::map();
  auto volume = Dynamic::map();
  volume->set("music", 0.3);
  audio->set("volume", volume);
  tree->set("audio", audio);
  auto second = make<OptionsData>(Dynamic(tree));
  auto trees = std::make_shared<Popup_Options_SubMenu::OptionsArray>();
  trees->push_back(OmniData::OMNI->options);
  trees->push_back(second);
  auto page = make<Popup_Options_SubMenu>("audio", trees, nullptr);
  const std::string before = savedOptions();
  page->setOption("audio.volume.music", 0.5);
  page->setOption("audio.volume.music", 0.6);
  page->setOption("audio.nothing.here", 1.0);
  EXPECT_DOUBLE_EQ(second->getFloat("audio.volume.music"), 0.6);
  EXPECT_TRUE(second->get("audio.nothing.here").isNull()) << "never added";
  page->cancel(false);
  EXPECT_DOUBLE_EQ(OmniData::OMNI->options->getFloat("audio.volume.music"), 0.8);
  EXPECT_DOUBLE_EQ(second->getFloat("audio.volume.music"), 0.8) << "the first tree's value";
  EXPECT_EQ(savedOptions(), before) << "no file written";
}

// "close" on a page keeps the change and writes the options file; the root shows again.
TEST_F(State_OptionsTest, ClosingAPageSavesAndShowsTheRootAgain) {
  auto options = open();
  auto page = openAudio(options);
  ASSERT_NE(page, nullptr);
  page->setOption("audio.volume.music", 0.35);
  page->getEvent("click_button", nullptr, Dynamic(), Dynamic::array({"close"}));
  step();
  step();
  EXPECT_EQ(options->subState, nullptr);
  EXPECT_TRUE(options->_ui->visible);
  EXPECT_NE(savedOptions().find("0.35"), std::string::npos);
}

// An options file that cannot be written keeps the page open under a dialog naming it, for
// "close" and "menu" alike; once the file can be written, "close" closes.
TEST_F(State_OptionsTest, AFailedSaveKeepsThePageOpenUnderADialogNamingTheFile) {
  // A value each, as a file is written only when a value changed.
  const std::pair<const char*, double> clicks[] = {{"close", 0.4}, {"menu", 0.45}};
  for (const auto& [word, volume] : clicks) {
    auto options = open();
    auto page = openAudio(options);
    ASSERT_NE(page, nullptr) << word;
    page->setOption("audio.volume.music", volume);
    // A folder where the file should be: no writer can replace it.
    vellum::core::BackgroundWriter::waitFor(optionsFile());
    std::filesystem::remove(optionsFile());
    std::filesystem::create_directories(optionsFile() + "/held");
    page->getEvent("click_button", nullptr, Dynamic(), Dynamic::array({word, "audio"}));
    stepFor(0.05);
    EXPECT_EQ(options->subState, page) << word << ": the page stays";
    auto dialog = cast<Popup_Confirmation>(page->subState);
    ASSERT_NE(dialog, nullptr) << word;
    EXPECT_EQ(dialog->_event_code, Popup_Options_SubMenu::SAVE_FAILED_EVENT);
    EXPECT_NE(dialog->_body.find(optionsFile()), std::string::npos) << dialog->_body;
    page->closeSubState();
    step();
    std::filesystem::remove_all(optionsFile());
    page->getEvent("click_button", nullptr, Dynamic(), Dynamic::array({"close"}));
    step();
    step();
    EXPECT_EQ(options->subState, nullptr) << word;
    EXPECT_NE(savedOptions().find("\"" + vellum::core::Num::toText(volume) + "\""),
              std::string::npos)
        << word;
    KtG::get_state()->closeSubState();
    step();
  }
}

// "menu" saves, closes and hands the click to the root 0.01 s later.
TEST_F(State_OptionsTest, AMenuButtonReachesTheRootAfterThePageCloses) {
  auto options = open();
  auto page = openAudio(options);
  ASSERT_NE(page, nullptr);
  page->setOption("audio.volume.sfx", 0.45);
  page->getEvent("click_button", nullptr, Dynamic(), Dynamic::array({"menu", "audio"}));
  stepFor(0.05);
  EXPECT_NE(savedOptions().find("0.45"), std::string::npos) << "saved";
  auto again = cast<Popup_Options_SubMenu>(options->subState);
  ASSERT_NE(again, nullptr) << "the root opened the page named again";
  EXPECT_NE(again, page);
}

// The audio options reach the sound manager at once, the volume within 0..1 while the tree
// keeps what was written, and a cancel lifts a mute set on the page.
TEST_F(State_OptionsTest, AudioChangesAreHeardAtOnceAndACancelBringsTheOldSoundBack) {
  ASSERT_EQ(SoundManager::GAME->getCurrMusic(), "title");
  auto options = open();
  auto page = openAudio(options);
  ASSERT_NE(page, nullptr);
  const std::pair<double, double> volumes[] = {{0.3, 0.3}, {1.5, 1}, {-0.2, 0}};
  for (const auto& [written, heard] : volumes) {
    page->setOption("audio.volume.music", written);
    EXPECT_DOUBLE_EQ(OmniData::OMNI->options->getFloat("audio.volume.music"), written);
    EXPECT_DOUBLE_EQ(SoundManager::VOLUME_MUSIC, heard) << written;
    EXPECT_DOUBLE_EQ(SoundManager::bgm1->get_volume(), heard * SoundManager::vol_mus_mult)
        << "the playing music follows";
  }
  page->setOption("audio.mute.music", true);
  EXPECT_TRUE(SoundManager::MUTE_MUSIC);
  EXPECT_DOUBLE_EQ(SoundManager::bgm1->get_volume(), 0);
  page->setOption("audio.volume.music", 0.5);
  EXPECT_DOUBLE_EQ(SoundManager::bgm1->get_volume(), 0) << "still silent";
  EXPECT_DOUBLE_EQ(SoundManager::VOLUME_MUSIC, 0.5) << "kept for when the mute goes";
  // The pad's or keyboard's cancel on the page is the page's cancel.
  if (!page->aCancel) page->setupActions();
  ASSERT_NE(page->aCancel, nullptr);
  const std::string before = savedOptions();
  page->onActionDigital(*page->aCancel);
  step();
  step();
  EXPECT_FALSE(SoundManager::MUTE_MUSIC);
  EXPECT_DOUBLE_EQ(SoundManager::VOLUME_MUSIC, 0.8);
  EXPECT_EQ(options->subState, nullptr);
  EXPECT_EQ(savedOptions(), before) << "a cancel writes nothing";
  // On the root the same action closes the popup.
  if (!options->aCancel) options->setupActions();
  ASSERT_NE(options->aCancel, nullptr);
  options->onActionDigital(*options->aCancel);
  step();
  step();
  EXPECT_EQ(KtG::get_state()->subState, nullptr);
}

// The mouse on "btn_audio" opens the audio page.
TEST_F(State_OptionsTest, TheMouseOnTheAudioButtonOpensTheAudioPage) {
  auto options = open();
  ASSERT_NE(options, nullptr);
  auto button = cast<kite::KtObject>(options->_ui->getAsset("btn_audio"));
  ASSERT_TRUE(button && button->visible);
  stage->setPointerPosition(button->x + button->get_width() / 2,
                            button->y + button->get_height() / 2);
  step();
  stage->dispatchEvent(
      *make<vellum::events::MouseEvent>(vellum::events::MouseEvent::MOUSE_DOWN, true, false));
  step();
  stage->dispatchEvent(
      *make<vellum::events::MouseEvent>(vellum::events::MouseEvent::MOUSE_UP, true, false));
  for (int i = 0; i < 4; ++i) step();
  EXPECT_NE(cast<Popup_Options_SubMenu_Audio>(options->subState), nullptr);
}

// A window-size change ends with a fresh popup that reopened the page: over the title built
// again, whose closing needs no further rebuild, or, for a kind the holder does not build, over
// the holder itself, which always rebuilds. A popup opened the ordinary way afterwards replays
// nothing.
TEST_F(State_OptionsTest, AWindowSizeChangeReopensThePageOverTheScreenBuiltAgainOrTheHolder) {
  const struct {
    GameState from;
    bool overTheHolder;
  } cases[] = {{GameState::Title, false}, {GameState::Town, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.overTheHolder ? "a kind the holder hosts" : "the title");
    auto title = KtG::get_state();
    auto options = open(c.from);
    ASSERT_NE(options, nullptr);
    options->getEvent("change_window_size", nullptr, Dynamic(),
                      Dynamic::array({"audio", "class=Popup_Options_SubMenu_Audio"}));
    ASSERT_GE(stepUntil<State_OptionsHolder>(), 0);
    Ref<State_Options> hosted;
    for (int i = 0; i < 300 && !hosted; ++i) {
      step();
      hosted = cast<State_Options>(KtG::get_state()->subState);
    }
    ASSERT_NE(hosted, nullptr);
    EXPECT_NE(hosted, options);
    EXPECT_EQ(cast<State_OptionsHolder>(KtG::get_state()) != nullptr, c.overTheHolder);
    if (!c.overTheHolder) {
      EXPECT_NE(cast<State_Title>(KtG::get_state()), nullptr);
      EXPECT_NE(KtG::get_state(), title) << "a title built again";
    }
    EXPECT_EQ(hosted->returnState, c.from);
    EXPECT_EQ(hosted->uiOffset, nullptr);
    step();
    EXPECT_NE(cast<Popup_Options_SubMenu_Audio>(hosted->subState), nullptr);
    EXPECT_EQ(State_Options::reloadOptionParams, nullptr);
    EXPECT_EQ(hosted->needsRebuild(), c.overTheHolder) << "only the holder rebuilds";
    if (c.overTheHolder) break;
    hosted->closeSubState();
    click(hosted, {"close"});
    for (int i = 0; i < 5; ++i) step();
    EXPECT_EQ(KtG::get_state()->subState, nullptr) << "closed at once";
  }
}

// Over a battle a window-size change (the desktop's: the pause menu offers no page that
// resizes) leaves the popup and the screen beneath where they are.
TEST_F(State_OptionsTest, AWindowSizeChangeOverABattleLeavesItsScreen) {
  auto screen = KtG::get_state();
  auto options = open(GameState::Battle);
  ASSERT_NE(options, nullptr);
  options->getEvent("change_window_size", nullptr, Dynamic(), nullptr);
  for (int i = 0; i < 5; ++i) step();
  EXPECT_EQ(KtG::get_state(), screen);
  EXPECT_EQ(KtG::get_state()->subState, options);
  EXPECT_EQ(State_Options::reloadOptionParams, nullptr);
}

// The keyboard's arrows walk the UI cursor onto the music stepper's minus (the first press
// only shows the cursor), and the cursor's click there lowers the music by one step, heard at
// once.
TEST_F(State_OptionsTest, TheKeyboardCursorLowersTheMusicWithTheSteppersMinus) {
  auto page = openAudio(open());
  ASSERT_NE(page, nullptr);
  ASSERT_NE(page->cursor, nullptr);
  auto stepper = cast<kite::addons::ui::KtUINumericStepper>(page->_ui->getAsset("stepper_music"));
  ASSERT_NE(stepper, nullptr);
  using kite::input::keyboard::KtKey;
  ASSERT_NE(stepper->button_minus, nullptr);
  auto* minus = dynamic_cast<kite::addons::ui::IKtUIWidget*>(stepper->button_minus.get());
  int presses = 0;
  for (; presses < 8 && page->cursor->getCurrentWidget().get() != minus; ++presses) {
    key("keyDown", KtKey::RIGHT);
    step();
    key("keyUp", KtKey::RIGHT);
    step();
  }
  ASSERT_EQ(page->cursor->getCurrentWidget().get(), minus) << "the arrows reach the minus";
  EXPECT_GE(presses, 2) << "the cursor starts elsewhere, and its first press only shows it";
  page->cursor->_doPress();
  step();
  page->cursor->_doRelease();
  for (int i = 0; i < 3; ++i) step();
  EXPECT_NEAR(stepper->value, 0.75, 1e-9);
  EXPECT_NEAR(OmniData::OMNI->options->getFloat("audio.volume.music"), 0.75, 1e-9);
  EXPECT_NEAR(SoundManager::VOLUME_MUSIC, 0.75, 1e-9);
}

// The root menu over the title, and the audio page over the hidden root.
TEST_F(State_OptionsTest, TheRootMenuAndTheAudioPageLookAsTheyShould) {
  auto shoot = [&](const char* golden) {
    KtG::mouse->set_visible(false);
    for (int i = 0; i < 20; ++i) step();
    auto shot = make<vellum::display::BitmapData>(800, 600, false, 0xFF000000u);
    shot->draw(*game);
    EXPECT_TRUE(matchesGolden(*shot, golden));
  };
  auto options = open();
  ASSERT_NE(options, nullptr);
  shoot("tests/data/ui_options_root.png");
  ASSERT_NE(openAudio(options), nullptr);
  shoot("tests/data/ui_options_audio.png");
}

// Over a battle a confirmed restart or quit closes the popup at once and reaches the battle
// 0.05 s later: a fresh battle of the same site (where the quit is then tried), or the world map.
TEST_F(State_OptionsTest, AConfirmedRestartOrQuitReachesTheBattleBeneathALittleLater) {
  ASSERT_NO_FATAL_FAILURE(enterTheFirstBattle());
  struct Case {
    const char* event;
    bool battleAfter;
  };
  const Case cases[] = {{"confirm_restart", true}, {"confirm_quit", false}};
  for (const auto& c : cases) {
    auto battle = cast<State_Battle>(KtG::get_state());
    ASSERT_NE(battle, nullptr) << c.event;
    for (int i = 0; i < 30; ++i) step();
    // The site's start tutorial goes first.
    if (battle->subState) battle->closeSubState();
    step();
    battle->openOptions();
    step();
    step();
    auto options = cast<State_Options>(battle->subState);
    ASSERT_NE(options, nullptr) << c.event;
    EXPECT_EQ(options->returnState, GameState::Battle);
    options->getEvent(c.event, nullptr, Dynamic("ok"), nullptr);
    step();
    EXPECT_EQ(battle->subState, nullptr) << c.event << ": closed at once";
    EXPECT_EQ(KtG::get_state(), battle) << c.event << ": the battle still runs";
    const auto request = KtG::game->_requestedState;
    step();
    EXPECT_EQ(KtG::game->_requestedState, request) << c.event << ": not yet";
    stepFor(State_Options::CONFIRM_DELAY_SECONDS + 0.5);
    if (c.battleAfter) {
      auto again = cast<State_Battle>(KtG::get_state());
      ASSERT_NE(again, nullptr) << c.event;
      EXPECT_NE(again, battle) << c.event << ": a fresh battle";
      EXPECT_EQ(again->_pearlId, battle->_pearlId);
    } else {
      EXPECT_NE(cast<State_Overworld>(KtG::get_state()), nullptr) << c.event;
    }
  }
}

// The pause menu over a battle stopped at "||" runs at the real time its dialogs set: its
// Quit asks its question, and the battle is stopped again once the menu closes.
TEST_F(State_OptionsTest, ThePauseMenuOverAStoppedBattleTakesItsButtons) {
  ASSERT_NO_FATAL_FAILURE(enterTheFirstBattle());
  auto battle = cast<State_Battle>(KtG::get_state());
  ASSERT_NE(battle, nullptr);
  for (int i = 0; i < 30; ++i) step();
  if (battle->subState) battle->closeSubState();
  step();
  battle->changeTimeIndex(0);
  ASSERT_EQ(GameClock::timeMult, 0);
  battle->openOptions();
  step();
  step();
  auto options = cast<State_Options>(battle->subState);
  ASSERT_NE(options, nullptr);
  EXPECT_EQ(GameClock::timeMult, 1) << "the menu's own time";
  options->getEvent("click_button", nullptr, Dynamic(), Dynamic::array({"quit"}));
  for (int i = 0; i < 30; ++i) step();
  auto question = cast<Popup_Confirmation>(options->subState);
  ASSERT_NE(question, nullptr) << "Quit asked nothing";
  EXPECT_EQ(question->get_eventCode(), "confirm_quit");
  options->closeSubState();
  step();
  battle->closeSubState();
  for (int i = 0; i < 5; ++i) step();
  EXPECT_EQ(battle->subState, nullptr);
  EXPECT_EQ(GameClock::timeMult, 0) << "the battle stands stopped again";
}

}  // namespace
}  // namespace com::corvanta::vexil
