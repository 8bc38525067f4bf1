// The save screen's slots and its event table over the readers' fixtures, on the game's own
// start-up: today's save in slot 1, a damaged party in slot 2, nothing in slot 3.
#include "vexil/progress/SaveLoad.h"
#include "vexil/ui/SaveSlot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "GoldenImage.h"
#include "ScriptedPad.h"
#include "kite/KtG.h"
#include "kite/addons/transition/KtTransitionableState.h"
#include "kite/addons/ui/FontDef.h"
#include "kite/addons/ui/IHasParams.h"
#include "kite/addons/ui/KtUIButton.h"
#include "kite/addons/ui/KtUIText.h"
#include "kite/addons/ui/KtUITooltipManager.h"
#include "kite/addons/ui/TooltipData.h"
#include "kite/addons/ui/TooltipStyle.h"
#include "kite/editors/KtUIEntitySprite.h"
#include "kite/graphics/KtGraphic.h"
#include "kite/input/gamepad/id/XInputID.h"
#include "kite/input/mouse/KtMouse.h"
#include "kite/math/KtPoint.h"
#include "kite/system/frontEnds/BitmapFrontEnd.h"
#include "vellum/FileTestUtil.h"
#include "loom/Assets.h"
#include "vexil/util/LexiconEx.h"
#include "vellum/core/DurableFile.h"
#include "vellum/core/Trace.h"
#include "vellum/display/BitmapData.h"
#include "vellum/events/MouseEvent.h"
#include "vellum/text/TextFormat.h"
#include "vellum/ui/GameInput.h"
#include "vellum/ui/GameInputDevice.h"
#include "vexil/StartUpFixture.h"
#include "vexil/app/Main.h"
#include "vexil/app/Popup_Confirmation.h"
#include "vexil/app/VirtualMouse.h"
#include "vexil/creatures/Factory_Defender.h"
#include "vexil/data/OmniData.h"
#include "vexil/data/OptionsData.h"
#include "vexil/party/Character.h"
#include "vexil/party/CharacterClass.h"
#include "vexil/party/CharacterSave.h"
#include "vexil/party/PartyData.h"
#include "vexil/party/PartySaveData.h"
#include "vexil/progress/GameProgress.h"
#include "vexil/screens/State_SaveMenu.h"
#include "vexil/screens/State_Title.h"
#include "vexil/screens/State_Transition.h"
#include "vexil/ui/Popup_NewGame.h"
#include "vexil/util/UU.h"

namespace com::corvanta::vexil {
namespace {

using kite::KtG;
using vellum::core::cast;
using vellum::core::Dynamic;
using vellum::core::make;
using vellum::core::Ref;

std::string fixtureText(const std::string& name) {
  return vellum::testing::readText(std::filesystem::path(EV_SOURCE_DIR) / "tests/data/saves" / name);
}

// The readers' fixture speaks of classes the sample game does not have: its two classes here.
std::string inSampleClasses(std::string text) {
  for (const auto& [from, to] : {std::pair<std::string, std::string>{"\"knight\"", "\"berserker\""},
                                 {"\"mage\"", "\"archer\""}})
    for (size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size())
      text.replace(at, from.size(), to);
  return text;
}

TEST(SaveSlot, PlayTimeDateAndStarTexts) {
  struct Row {
    double seconds;
    const char* shown;
  };
  for (const Row& r : {Row{0, "0 Min"}, Row{59, "0 Min"}, Row{59.9, "0 Min"}, Row{60, "1 Min"},
                       Row{3599, "59 Min"}, Row{3600, "1 Hour, 0 Min"}, Row{7260, "2 Hours, 1 Min"},
                       Row{36000 + 59 * 60, "10 Hours, 59 Min"}})
    EXPECT_EQ(SaveSlot::playTime(r.seconds), r.shown) << r.seconds;
  {
    // In the player's language once a locale is loaded.
    const auto saved = OmniData::OMNI;
    OmniData::OMNI = make<OmniData>();
    loom::Assets::initialize();
    OmniData::OMNI->LOCALE_DATA = make<LexiconEx>();
    OmniData::OMNI->LOCALE_DATA->init("fr-FR", nullptr, true, true);
    EXPECT_EQ(SaveSlot::playTime(59), "0 min");
    EXPECT_EQ(SaveSlot::playTime(3600), "1 heure, 0 min");
    EXPECT_EQ(SaveSlot::playTime(7260), "2 heures, 1 min");
    OmniData::OMNI = saved;
  }
  EXPECT_EQ(SaveSlot::starText(3), "3");
  EXPECT_EQ(SaveSlot::starText(1.5), "1.5");
  EXPECT_EQ(SaveSlot::starText(0), "0");
  const std::string day = SaveSlot::saveDate(int64_t{1700000000} * 1000);
  ASSERT_EQ(day.size(), 10u) << day;
  EXPECT_EQ(day.substr(0, 8), "2023-11-") << "the day alone, no time of day";
}

class SaveSlotTest : public testing::StartUpFixture {
 protected:
  void SetUp() override {
    StartUpFixture::SetUp();
    ASSERT_GE(startAtTitle(), 0);
    write(Main::slotFile("1"), inSampleClasses(fixtureText("current.evg")));
    write(Main::slotFile("2"), fixtureText("damaged.evg"));
    step();
    press({"saves"});
    ASSERT_GE(stepUntil<State_SaveMenu>(), 0);
    step();
    menu = cast<State_SaveMenu>(KtG::get_state());
    ASSERT_NE(menu, nullptr);
  }
  void TearDown() override {
    menu = nullptr;
    StartUpFixture::TearDown();
  }
  static void press(std::initializer_list<Dynamic> params, const std::string& id = "click_button") {
    cast<VEXILState>(KtG::get_state())->getEvent(id, nullptr, Dynamic(), Dynamic::array(params));
  }
  static Dynamic action(const Ref<SaveSlot>& slot, const char* button, size_t at) {
    auto* withParams = dynamic_cast<kite::addons::ui::IHasParams*>(slot->getAsset(button).get());
    if (!withParams || !withParams->get_params() || withParams->get_params()->size() <= at)
      return Dynamic();
    return withParams->get_params()->at(at);
  }
  // Steps until a new save screen has replaced this one and settled.
  bool rebuilt() {
    for (int i = 0; i < 600 && KtG::get_state() == menu; ++i) step();
    return KtG::get_state() != menu && cast<State_SaveMenu>(KtG::get_state()) &&
           stepUntilSettled<State_SaveMenu>() >= 0;
  }
  Ref<State_SaveMenu> menu;
};

TEST_F(SaveSlotTest, EachFixtureSlotTakesItsModeAndShowsWhatItHolds) {
  ASSERT_EQ(menu->saveSlots.size(), 3u);
  struct Row {
    int32_t slot;
    const char* mode;
    bool empty, playPlus, hasData;
  };
  // Today's save has begun its second pass (the plus pass shows sites): "play_plus". The
  // damaged party gives no party: that slot's buttons are an empty one's, but it shows damaged
  // (its own look, a text naming its file), unlike the missing one.
  const Row rows[] = {{1, "play_plus", false, true, true},
                      {2, "damaged", true, false, false},
                      {3, "empty", true, false, false}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.slot);
    auto slot = menu->saveSlots[r.slot - 1];
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->slot_id, r.slot);
    EXPECT_EQ(menu->getSaveSlot(r.slot), slot);
    EXPECT_EQ(slot->get_name(), "slot_" + std::to_string(r.slot));
    EXPECT_EQ(slot->get_currMode(), r.mode);
    EXPECT_EQ(slot->empty, r.empty);
    EXPECT_EQ(slot->playPlus, r.playPlus);
    EXPECT_FALSE(slot->newGamePlus || slot->play);
    EXPECT_TRUE(slot->valid);
    EXPECT_EQ(slot->getAsset("btn_plus")->visible, r.playPlus);
    EXPECT_EQ(slot->hasData(), r.hasData);
    EXPECT_EQ(slot->getSaveObjects().size(), 8u);
    // Every button carries the slot's number; the file button imports into an empty slot.
    for (const char* id : SaveSlot::BUTTONS) EXPECT_EQ(action(slot, id, 1), Dynamic(r.slot)) << id;
    EXPECT_EQ(action(slot, "btn_file", 0), Dynamic(std::string(r.empty ? "import" : "export")));
    EXPECT_EQ(slot->getAsset("btn_new")->visible, r.empty);
    EXPECT_EQ(slot->getAsset("btn_play")->visible, !r.empty);
    EXPECT_EQ(menu->saveSlotData.at(r.slot - 1).attribute("slot"), std::to_string(r.slot));
    const bool damaged = std::string(r.mode) == "damaged";
    EXPECT_EQ(slot->damaged, damaged);
    EXPECT_EQ(slot->getAsset("damaged")->visible, damaged);
    EXPECT_EQ(slot->getAsset("damaged_back")->visible, damaged);
    const std::string text = slot->getKtText("damaged")->text;
    if (damaged) {
      EXPECT_EQ(text, UU::sysTxt("$SAVE_SLOT_DAMAGED_TEXT") + "\nSAVE_SLOT_2.evg");
      EXPECT_NE(text.find("nothing is lost"), std::string::npos) << text;
    } else {
      EXPECT_EQ(text, "");
    }
  }
  for (const auto& o : menu->saveSlots[2]->getSaveObjects()) EXPECT_EQ(o, nullptr);
  EXPECT_EQ(menu->getSaveSlot(4), nullptr);
  EXPECT_EQ(menu->getSaveSlot(0), nullptr);

  auto first = menu->saveSlots[0];
  const auto hero = first->data->mcguffin;
  EXPECT_EQ(first->getKtText("name")->text,
            hero->_name + "\nLevel " + std::to_string(hero->_level));
  EXPECT_EQ(first->getKtText("time")->text,
            SaveSlot::playTime(std::trunc(first->prog->secPlayed) +
                               (first->prog_plus ? std::trunc(first->prog_plus->secPlayed) : 0)));
  EXPECT_EQ(first->getKtText("date")->text, SaveSlot::saveDate(first->prog->timeLastSaved));
  auto stars = first->getStars(true, true);
  EXPECT_EQ(first->getKtText("text_star_blue")->text, ": " + SaveSlot::starText(stars->x));
  EXPECT_EQ(first->getKtText("text_star_gold")->text, ": " + SaveSlot::starText(stars->y));
  EXPECT_EQ(first->getAsset("icon_text"), nullptr) << "the count font is taken out";
}

TEST_F(SaveSlotTest, ModesSwitchFlagsButtonsAndTooltipsAndTheKeysChangeOnlyTheLook) {
  auto slot = menu->saveSlots[2];
  auto newLabel = cast<kite::addons::ui::KtUIButton>(slot->getAsset("btn_new"))->label;
  ASSERT_NE(newLabel, nullptr);
  const std::string layoutLabel = newLabel->text;
  slot->setMode("new_game_plus");
  EXPECT_TRUE(slot->newGamePlus);
  EXPECT_FALSE(slot->empty);
  EXPECT_EQ(action(slot, "btn_new", 0), Dynamic(std::string("play_plus")));
  EXPECT_EQ(newLabel->text, UU::sysTxt("$SAVE_SLOT_NEW_GAME_PLUS_TITLE"))
      << "the button of a beaten campaign begins the second pass and says so";
  auto newButton = cast<kite::KtObject>(slot->getAsset("btn_new"));
  ASSERT_NE(menu->tooltips, nullptr);
  slot->setMode("empty");
  EXPECT_TRUE(slot->empty);
  EXPECT_EQ(action(slot, "btn_new", 0), Dynamic(std::string("new")));
  EXPECT_EQ(newLabel->text, layoutLabel);
  // Key 2 on a slot without a save: "play" with no data.
  slot->setMode("play");
  EXPECT_TRUE(slot->play);
  EXPECT_FALSE(slot->empty);
  EXPECT_FALSE(slot->hasData());
  slot->setMode("export_only");
  EXPECT_FALSE(slot->empty || slot->play || slot->newGamePlus || slot->playPlus);
  slot->setMode("play_plus");
  EXPECT_TRUE(slot->playPlus);
  slot->setMode("no such mode");
  EXPECT_FALSE(slot->empty || slot->play || slot->newGamePlus || slot->playPlus);
}

// A beaten campaign's slot: its new-game button, which starts the second pass, stands where
// the second pass's own button stands, on the screen, every time the slot shows that mode.
TEST_F(SaveSlotTest, TheNewGamePlusButtonStandsOnTheScreenInEveryVisitOfItsMode) {
  auto slot = menu->saveSlots[0];
  auto newButton = cast<kite::KtObject>(slot->getAsset("btn_new"));
  auto plusButton = cast<kite::KtObject>(slot->getAsset("btn_plus"));
  auto playButton = cast<kite::KtObject>(slot->getAsset("btn_play"));
  ASSERT_TRUE(newButton && plusButton && playButton);
  for (int visit = 0; visit < 3; ++visit) {
    slot->setMode("new_game_plus");
    EXPECT_TRUE(newButton->visible);
    EXPECT_EQ(newButton->x, plusButton->x) << visit;
    EXPECT_EQ(newButton->y, plusButton->y) << visit;
    EXPECT_LE(newButton->x + newButton->get_width(), kite::KtG::width) << visit;
    slot->setMode("empty");
    EXPECT_EQ(newButton->x, playButton->x) << visit << ": back at its own place";
    EXPECT_EQ(newButton->y, playButton->y) << visit;
    slot->setMode("play");
  }
}

TEST_F(SaveSlotTest, AnEmptySlotAsksForTheNewGameAndItsAnswerStartsIt) {
  // Not presses: none, [] and [null]; a press of another id; an answer id with parameters.
  menu->getEvent("click_button", nullptr, Dynamic(), Dynamic::array({}));
  menu->getEvent("click_button", nullptr, Dynamic(), Dynamic::array({Dynamic()}));
  press({"new", 3}, "over_button");
  press({"juggle", 3});
  menu->getEvent("confirm_newgame", nullptr, Dynamic(), Dynamic::array({"new", 3}));
  step();
  EXPECT_EQ(menu->subState, nullptr);
  // "play" and "new" alike open the dialog for the empty slot.
  for (const char* act : {"play", "new"}) {
    press({act, 3});
    step();
    auto dialog = cast<Popup_NewGame>(menu->subState);
    ASSERT_NE(dialog, nullptr) << act;
    EXPECT_EQ(dialog->slot, 3);
    dialog->close();
    step();
  }
  // A cancel's null answer starts nothing.
  menu->getEvent("confirm_newgame", nullptr, Dynamic(), nullptr);
  step();
  EXPECT_FALSE(menu->start_load);
  auto record = Dynamic::map();
  record->set("slot", 3);
  auto custom = Dynamic::map();
  custom->set("xpMult", 3);
  record->set("custom", Dynamic(custom));
  menu->getEvent("confirm_newgame", nullptr, Dynamic(record), Dynamic::array({}));
  EXPECT_TRUE(menu->start_load && menu->load_real && !menu->load_plus);
  EXPECT_EQ(Main::activeSaveSlot, 3);
  ASSERT_GE(stepUntil<State_Transition>(), 0);
}

TEST_F(SaveSlotTest, ASlotWithAGamePlaysAtOnceAndPlayPlusStartsTheSecondPass) {
  press({"play_plus", 1});
  EXPECT_TRUE(menu->start_load && menu->load_plus);
  EXPECT_EQ(Main::activeSaveSlot, 1);
  EXPECT_EQ(menu->subState, nullptr) << "no dialog for a slot with a game";
}

// The second pass as a restart finds it: the game saved while that pass is played and read back
// by a new save screen puts the slot in "play_plus", whose own button says it plays the second
// pass and resumes it with the party as saved; the first pass's button stays "Play".
TEST_F(SaveSlotTest, TheSecondPassSavedInPlayIsResumedByTheSlotsOwnButton) {
  press({"play_plus", 1});
  ASSERT_GE(stepUntil<State_Transition>(), 0);
  auto hub = OmniData::OMNI;
  ASSERT_TRUE(hub->PLAY_PLUS);
  hub->party_data->_mcguffin->set_name("Ysolde");
  hub->party_data->_mcguffin->set_level(7);
  Main::saveGame();
  hub->party_data->_mcguffin->set_name("Unsaved");
  KtG::switchState(make<State_SaveMenu>());
  ASSERT_GE(stepUntilSettled<State_SaveMenu>(), 0);
  auto again = cast<State_SaveMenu>(KtG::get_state());
  ASSERT_NE(again, nullptr);
  auto slot = again->getSaveSlot(1);
  ASSERT_NE(slot, nullptr);
  EXPECT_EQ(slot->get_currMode(), "play_plus");
  EXPECT_TRUE(slot->playPlus);
  EXPECT_EQ(slot->getKtText("name")->text, "Ysolde\nLevel 7");
  auto plus = cast<kite::addons::ui::KtUIButton>(slot->getAsset("btn_plus"));
  auto play = cast<kite::addons::ui::KtUIButton>(slot->getAsset("btn_play"));
  ASSERT_TRUE(plus && play && plus->label && play->label);
  EXPECT_TRUE(plus->visible);
  EXPECT_EQ(plus->label->text, UU::sysTxt("$SAVE_SLOT_PLAY_PLUS_TITLE"));
  EXPECT_EQ(action(slot, "btn_plus", 0), Dynamic(std::string("play_plus")));
  EXPECT_TRUE(play->visible);
  EXPECT_EQ(play->label->text, "Play");
  EXPECT_EQ(action(slot, "btn_play", 0), Dynamic(std::string("play")));

  hub->PLAY_PLUS = false;
  again->getEvent("click_button", nullptr, Dynamic(), Dynamic::array({"play_plus", 1}));
  EXPECT_TRUE(again->load_plus);
  EXPECT_TRUE(hub->PLAY_PLUS);
  ASSERT_NE(hub->party_data->_mcguffin, nullptr);
  EXPECT_EQ(hub->party_data->_mcguffin->get_name(), "Ysolde");
  EXPECT_EQ(hub->party_data->_mcguffin->get_level(), 7);
  ASSERT_GE(stepUntil<State_Transition>(), 0);
}

TEST_F(SaveSlotTest, DeleteAsksAndOnlyYesRemovesTheFileAndRebuildsTheScreen) {
  press({"delete", 1});
  step();
  auto ask = cast<Popup_Confirmation>(menu->subState);
  ASSERT_NE(ask, nullptr);
  EXPECT_EQ(ask->_event_code, "confirm_delete");
  EXPECT_EQ(Main::activeSaveSlot, 1);
  for (const char* answer : {"no", "cancel", ""}) {
    menu->getEvent("confirm_delete", nullptr, Dynamic(std::string(answer)), nullptr);
    step();
    EXPECT_TRUE(written(Main::slotFile("1"))) << answer;
  }
  EXPECT_EQ(KtG::get_state(), menu);
  menu->getEvent("confirm_delete", nullptr, Dynamic(std::string("yes")), nullptr);
  EXPECT_FALSE(std::filesystem::exists(Main::slotFile("1")));
  EXPECT_TRUE(kite::addons::transition::KtTransitionableState::skipNextTransIn);
  ASSERT_TRUE(rebuilt());
  auto again = cast<State_SaveMenu>(KtG::get_state());
  EXPECT_TRUE(again->saveSlots.at(0)->empty);
}

TEST_F(SaveSlotTest, ALanguageChangeRebuildsAndBackLeavesForTheTitle) {
  menu->getEvent("refresh_locale", nullptr, Dynamic(), nullptr);
  ASSERT_TRUE(rebuilt());
  step();
  press({"back"});
  ASSERT_GE(stepUntil<State_Title>(), 0);
}

TEST_F(SaveSlotTest, ASlotsPlayButtonStartsItsGameByTheMouse) {
  // Slot 1 holds a game: its play button under the pointer starts it.
  auto slot = menu->saveSlots[0];
  auto button = cast<kite::KtObject>(slot->getAsset("btn_play"));
  ASSERT_NE(button, nullptr);
  ASSERT_GE(stepUntilUncovered(), 0);
  // The slot's widgets stand in the screen's coordinates.
  stage->setPointerPosition(button->x + button->get_width() / 2,
                            button->y + button->get_height() / 2);
  step();
  stage->dispatchEvent(
      *make<vellum::events::MouseEvent>(vellum::events::MouseEvent::MOUSE_DOWN, true, false));
  step();
  stage->dispatchEvent(
      *make<vellum::events::MouseEvent>(vellum::events::MouseEvent::MOUSE_UP, true, false));
  step();
  EXPECT_TRUE(menu->start_load) << "the mouse's click reached the screen";
  EXPECT_EQ(Main::activeSaveSlot, 1);
}

// The keyboard steers the pointer onto an empty slot's new-game button and Enter, the click hot
// key, presses it: the dialog opens for that slot.
TEST_F(SaveSlotTest, TheKeyboardCursorAndEnterOpenTheNewGameOfAnEmptySlot) {
  auto slot = menu->saveSlots[2];
  auto button = cast<kite::KtObject>(slot->getAsset("btn_new"));
  ASSERT_TRUE(button && button->visible);
  ASSERT_GE(stepUntilUncovered(), 0);
  ASSERT_TRUE(VEXILState::virtualMouse);
  ASSERT_TRUE(steerOnto(*button, 40, 8));
  key("keyDown", 13);
  step();
  key("keyUp", 13);
  for (int i = 0; i < 5 && !menu->subState; ++i) step();
  auto dialog = cast<Popup_NewGame>(menu->subState);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->slot, 3);
  EXPECT_FALSE(menu->start_load);
}

// A pad's menu cancel closes the new-game dialog: its answer is null and nothing starts.
TEST_F(SaveSlotTest, APadsMenuCancelClosesTheNewGameDialogWithNoGame) {
  using kite::input::gamepad::id::XInputID;
  vellum::ui::GameInput::removeAllDevices();
  OmniData::OMNI->options->set("controls.device", std::string("gamepad"));
  ScriptedPad pad([this] { step(); });
  pad.pressA();
  press({"new", 3});
  for (int i = 0; i < 5 && !menu->subState; ++i) step();
  auto dialog = cast<Popup_NewGame>(menu->subState);
  ASSERT_NE(dialog, nullptr);
  for (int i = 0; i < 5; ++i) step();
  pad.press(XInputID::B);
  for (int i = 0; i < 10 && menu->subState; ++i) step();
  EXPECT_EQ(menu->subState, nullptr) << "the dialog closed";
  EXPECT_FALSE(menu->start_load) << "a cancel starts nothing";
  EXPECT_EQ(KtG::get_state(), menu);
  vellum::ui::GameInput::removeAllDevices();
}

// "btn_config" and "btn_mods" carry their pictures, and their labels are centred across a field
// half again as wide as the button, still when pressed; tooltip titles are centred.
TEST_F(SaveSlotTest, TheFolderAndModsButtonsCarryTheirIconsAndCentredLabels) {
  for (const auto& [id, icon] :
       {std::pair{"btn_config", "config_folder"}, std::pair{"btn_mods", "mods"}}) {
    SCOPED_TRACE(id);
    auto button = cast<kite::addons::ui::KtUIButton>(menu->get__ui()->getAsset(id));
    ASSERT_NE(button, nullptr);
    ASSERT_NE(button->graphic, nullptr);
    EXPECT_NE(button->graphic->key.value_or("").find(",icon:"), std::string::npos)
        << "the picture is stamped on";
    EXPECT_NE(button->graphic->key.value_or("").find(icon), std::string::npos);
    ASSERT_NE(button->label, nullptr);
    const double width = button->get_width() * 1.5;
    EXPECT_DOUBLE_EQ(button->label->get_fieldWidth(), width);
    ASSERT_GE(button->labelOffsets.size(), 3u);
    const double y = button->labelOffsets[0]->y;
    for (const auto& offset : button->labelOffsets) {
      ASSERT_NE(offset, nullptr);
      EXPECT_DOUBLE_EQ(offset->x, (button->frameWidth - width) * 0.5);
      EXPECT_DOUBLE_EQ(offset->y, y) << "the label keeps still when pressed";
    }
  }
  auto tip = menu->getTTData("$MISC_MODS");
  ASSERT_TRUE(tip->style && tip->style->titleFormat && tip->style->titleFormat->format);
  EXPECT_EQ(tip->style->titleFormat->format->align, vellum::text::TextFormatAlign::CENTER);
  ASSERT_TRUE(menu->tooltips && menu->tooltips->defaultStyle &&
              menu->tooltips->defaultStyle->titleFormat);
  EXPECT_NE(tip->style->titleFormat, menu->tooltips->defaultStyle->titleFormat)
      << "a copy: the manager's own style stays as it was";
}

// A reset rebuilds one slot from its stored element: it reads the file as it is now and takes
// the old widget's place and name; the old one is destroyed, the others stay.
TEST_F(SaveSlotTest, AResetSlotReadsItsFileAfreshInTheOldOnesPlace) {
  auto ui = menu->get__ui();
  ASSERT_NE(ui, nullptr);
  const auto before = menu->saveSlots;
  auto old = before[2];
  ASSERT_TRUE(old->empty);
  ASSERT_EQ(ui->getAsset("slot_3"), old);
  auto members = ui->get_members();
  const auto indexOf = [&](const Ref<SaveSlot>& slot) {
    const auto it = std::find(members->begin(), members->end(), slot);
    return it == members->end() ? -1 : static_cast<int>(it - members->begin());
  };
  const int place = indexOf(old);
  ASSERT_GE(place, 0);
  const double backY = old->getAsset("back")->y;
  write(Main::slotFile("3"), inSampleClasses(fixtureText("current.evg")));
  // A crop left from the slot's former look must not stand in for the new file.
  KtG::bitmap->add(kite::system::KtGraphicAsset(make<vellum::display::BitmapData>(2, 2)), false,
                   SaveSlot::cropKey(3));

  menu->resetSaveSlot(2);
  auto fresh = menu->saveSlots[2];
  ASSERT_NE(fresh, old);
  EXPECT_EQ(menu->saveSlots.size(), 3u);
  EXPECT_EQ(menu->saveSlots[0], before[0]);
  EXPECT_EQ(menu->saveSlots[1], before[1]);
  EXPECT_EQ(fresh->slot_id, 3);
  EXPECT_EQ(fresh->get_name(), "slot_3");
  EXPECT_TRUE(fresh->hasData());
  EXPECT_FALSE(fresh->empty);
  EXPECT_EQ(fresh->get_currMode(), before[0]->get_currMode()) << "the same file, the same mode";
  EXPECT_EQ(fresh->ptr_state, menu.get());
  EXPECT_EQ(ui->getAsset("slot_3"), fresh);
  EXPECT_EQ(menu->getSaveSlot(3), fresh);
  EXPECT_FALSE(KtG::bitmap->checkCache(SaveSlot::cropKey(3)));
  EXPECT_EQ(indexOf(fresh), place) << "in the old widget's place among the layout's members";
  EXPECT_EQ(indexOf(old), -1) << "the old widget is out of the layout";
  EXPECT_EQ(old->get_receiver(), nullptr) << "and destroyed";
  EXPECT_EQ(old->data, nullptr);
  EXPECT_EQ(fresh->getAsset("back")->y, backY) << "where the old one stood";

  // Its buttons act for slot 3 again: play now plays it.
  EXPECT_EQ(action(fresh, "btn_play", 1), Dynamic(3));
  for (size_t bad : {size_t{3}, size_t{99}}) {
    menu->resetSaveSlot(bad);
    EXPECT_EQ(menu->saveSlots.size(), 3u) << bad;
    EXPECT_EQ(menu->saveSlots[2], fresh) << bad;
  }
  for (int i = 0; i < 3; ++i) step();
  EXPECT_EQ(KtG::get_state(), menu) << "the screen goes on";
}

// The class-icon row leaves out the "sorceror" and "antimcguffin" classes, whatever heroes
// the party has of them: every other class with a hero shows its icon and count.
TEST_F(SaveSlotTest, TheClassIconRowLeavesOutTheSorcerorAndTheAntimcguffin) {
  for (const char* id : {"sorceror", "antimcguffin"})
    OmniData::OMNI->list_classes->push_back(make<CharacterClass>(id, id));
  std::string text = inSampleClasses(fixtureText("current.evg"));
  const std::string hero =
      "<character handle=\"x\" name=\"X\" sex=\"m\" hero=\"false\"><info level=\"1\" "
      "xp=\"0\"/><skills points=\"0\"/><colors/></character>";
  const size_t party = text.find("<party>");
  ASSERT_NE(party, std::string::npos);
  text.insert(party + 7, "<class_entry value=\"sorceror\">" + hero +
                             "</class_entry><class_entry value=\"antimcguffin\">" + hero + hero +
                             "</class_entry>");
  write(Main::slotFile("3"), text);
  menu->resetSaveSlot(2);
  auto slot = menu->saveSlots[2];
  ASSERT_TRUE(slot->hasData());
  ASSERT_TRUE(slot->data->list_classes);
  EXPECT_EQ(*slot->data->list_classes,
            (std::vector<std::string>{"sorceror", "antimcguffin", "berserker", "archer"}));
  std::vector<std::string> counts;
  for (const auto& m : *slot->get_members())
    if (auto t = cast<kite::addons::ui::KtUIText>(m); t && !t->text.empty() && t->text[0] == 'x')
      counts.push_back(t->text);
  EXPECT_EQ(counts, (std::vector<std::string>{"x2", "x1"})) << "the berserkers and the archer";
}

// The three fixture slots: today's save in its second pass, the damaged party's slot in its
// own look naming its file, and an empty slot.
TEST_F(SaveSlotTest, Picture) {
  ASSERT_GE(stepUntilUncovered(), 0);
  for (int i = 0; i < 10; ++i) step();
  KtG::mouse->set_visible(false);
  step();
  auto shot = make<vellum::display::BitmapData>(800, 600, false, 0xFF000000u);
  shot->draw(*game);
  EXPECT_TRUE(matchesGolden(*shot, "tests/data/ui_state_save.png"));
}

// Two slots whose heroes differ only in colour, their icons moved down past 92 % of the panel:
// each shows the top of its own hero, kept under its own key (one shared key showed the first
// slot's hero in every slot).
class SaveSlotCropTest : public testing::StartUpFixture {};

TEST_F(SaveSlotCropTest, EachSlotCutsItsOwnHeroAtTheLimitLine) {
  ASSERT_GE(startAtTitle(), 0);
  const std::string today = inSampleClasses(fixtureText("current.evg"));
  std::string other = today;
  const size_t at = other.find("0xFFC08040");
  ASSERT_NE(at, std::string::npos);
  other.replace(at, 10, "0xFF2060E0");
  write(Main::slotFile("1"), today);
  write(Main::slotFile("3"), other);
  step();
  cast<VEXILState>(KtG::get_state())
      ->getEvent("click_button", nullptr, Dynamic(), Dynamic::array({"saves"}));
  ASSERT_GE(stepUntil<State_SaveMenu>(), 0);
  auto menu = cast<State_SaveMenu>(KtG::get_state());
  ASSERT_EQ(menu->saveSlots.size(), 3u);
  for (int32_t n : {1, 2, 3})
    EXPECT_FALSE(KtG::bitmap->checkCache(SaveSlot::cropKey(n)))
        << n << ": the sample layout's icons stand inside the line";

  constexpr double ICON_Y = 60;  // the placeholder's top, in the slot's element
  std::vector<Ref<vellum::display::BitmapData>> crops;
  std::vector<Ref<SaveSlot>> made;
  for (int32_t n : {1, 3}) {
    SCOPED_TRACE(n);
    auto element = menu->saveSlotData.at(n - 1).copy();
    bool moved = false;
    for (auto child : element.elements())
      if (child.attribute("name") == "icon") {
        child.setAttribute("y", std::to_string(static_cast<int>(ICON_Y)));
        moved = true;
      }
    ASSERT_TRUE(moved);
    auto slot = make<SaveSlot>(element, menu->get__ui().get());
    made.push_back(slot);
    ASSERT_TRUE(slot->hasData());
    ASSERT_TRUE(KtG::bitmap->checkCache(SaveSlot::cropKey(n)));
    auto crop = KtG::bitmap->get(SaveSlot::cropKey(n))->bitmap;
    ASSERT_NE(crop, nullptr);
    // The same hero drawn afresh at the placeholder's size.
    auto back = slot->getAsset("back");
    auto fresh = OmniData::OMNI->factory_defender->getIcon(nullptr, slot->data->mcguffin, true,
                                                           true, false, 110);
    ASSERT_NE(fresh, nullptr);
    fresh->drawFrame(true);
    ASSERT_NE(fresh->framePixels, nullptr);
    const double limit = back->y + SaveSlot::CROP_SHARE * back->get_height();
    const double bottom = back->y + ICON_Y + fresh->get_height();
    ASSERT_GT(bottom - limit, 1) << "the icon reaches past the line";
    EXPECT_EQ(crop->width(), static_cast<int32_t>(fresh->get_width()));
    EXPECT_EQ(crop->height(),
              static_cast<int32_t>(fresh->get_height() + std::trunc(limit - bottom)));
    EXPECT_LT(crop->height(), static_cast<int32_t>(fresh->get_height())) << "cut, not whole";
    int32_t differing = 0;
    for (int32_t y = 0; y < crop->height(); ++y)
      for (int32_t x = 0; x < crop->width(); ++x)
        differing += crop->getPixel32(x, y) != fresh->framePixels->getPixel32(x, y);
    EXPECT_EQ(differing, 0) << "the top of this slot's own hero";
    // The slot's hero icon shows the cut, and keeps it while it plays.
    Ref<kite::editors::KtUIEntitySprite> icon;
    for (const auto& member : *slot->get_members())
      if (auto entity = cast<kite::editors::KtUIEntitySprite>(member); entity && !icon)
        icon = entity;
    ASSERT_NE(icon, nullptr);
    slot->update(0.5);
    icon->drawFrame(true);
    ASSERT_NE(icon->framePixels, nullptr);
    EXPECT_EQ(icon->framePixels->height(), crop->height());
    EXPECT_EQ(icon->y, back->y + ICON_Y) << "a cut icon keeps its place";
    crops.push_back(crop);
  }
  ASSERT_EQ(crops.size(), 2u);
  EXPECT_NE(crops[0], crops[1]);
  int32_t differing = 0;
  for (int32_t y = 0; y < crops[0]->height(); ++y)
    for (int32_t x = 0; x < crops[0]->width(); ++x)
      differing += crops[0]->getPixel32(x, y) != crops[1]->getPixel32(x, y);
  EXPECT_GT(differing, 0) << "the two heroes' colours show";
  for (const auto& slot : made) slot->destroy();
}

// A slot whose file the reader refuses with an error shows damaged, with one trace line naming
// the file; the other slots and the screen go on.
class SaveSlotReadErrorTest : public testing::StartUpFixture {};

TEST_F(SaveSlotReadErrorTest, ASlotTheReaderRefusesShowsDamagedAndTracesItsFile) {
  ASSERT_GE(startAtTitle(), 0);
  std::string text = inSampleClasses(fixtureText("current.evg"));
  const size_t from = text.find("<hidden>");
  const size_t to = text.find("</hidden>");
  ASSERT_TRUE(from != std::string::npos && to != std::string::npos);
  text.erase(from, to + std::string("</hidden>").size() - from);
  write(Main::slotFile("2"), text);
  ASSERT_THROW(SaveLoad::getSaveFromXML(Main::readSaveFile(2)), vellum::core::Error)
      << "the fixture is one the reader refuses";
  const auto objects = SaveLoad::readSaveObjects(2, true);
  ASSERT_EQ(objects.size(), 8u);
  EXPECT_FALSE(objects[0]) << "a refused slot reads as no save, never out of its callers";
  write(Main::slotFile("1"), inSampleClasses(fixtureText("current.evg")));
  std::vector<std::string> traced;
  vellum::core::Trace::set([&](const Dynamic& v, const vellum::core::Trace::PosInfos*) {
    traced.push_back(v.toString());
  });
  step();
  cast<VEXILState>(KtG::get_state())
      ->getEvent("click_button", nullptr, Dynamic(), Dynamic::array({"saves"}));
  const int arrived = stepUntil<State_SaveMenu>();
  vellum::core::Trace::set(nullptr);
  ASSERT_GE(arrived, 0);
  auto menu = cast<State_SaveMenu>(KtG::get_state());
  ASSERT_EQ(menu->saveSlots.size(), 3u);
  EXPECT_TRUE(menu->saveSlots[1]->empty);
  EXPECT_TRUE(menu->saveSlots[1]->damaged);
  EXPECT_EQ(menu->saveSlots[1]->get_currMode(), "damaged");
  EXPECT_FALSE(menu->saveSlots[1]->hasData());
  EXPECT_FALSE(menu->saveSlots[0]->empty) << "the other slots read as ever";
  const auto named = std::count_if(traced.begin(), traced.end(), [](const std::string& line) {
    return line.find("SAVE_SLOT_2.evg") != std::string::npos;
  });
  EXPECT_EQ(named, 1) << "one line names the file";
}

}  // namespace
}  // namespace com::corvanta::vexil
