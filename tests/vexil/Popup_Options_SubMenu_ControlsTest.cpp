// The controls page over the title and its binding buttons: capture from keys and a scripted
// pad, conflicts within a group, the preset switch on a capture, the four-button reset.
#include "vexil/app/GameInput.h"
#include "vexil/ui/Popup_Options_SubMenu_Controls.h"

#include <gtest/gtest.h>

#include "GoldenImage.h"

#include "kite/KtG.h"
#include "kite/input/mouse/KtMouse.h"
#include "vellum/display/BitmapData.h"
#include "kite/addons/ui/KtUI.h"
#include "kite/graphics/KtGraphic.h"
#include "kite/addons/ui/KtUIButton.h"
#include "kite/addons/ui/KtUIRadioGroup.h"
#include "kite/addons/ui/KtUISprite.h"
#include "kite/addons/ui/KtUISpriteButton.h"
#include "kite/addons/ui/KtUIText.h"
#include "kite/input/gamepad/KtGamepadModel.h"
#include "kite/input/gamepad/id/XInputID.h"
#include "kite/input/keyboard/KtKey.h"
#include "vellum/ui/GameInput.h"
#include "vellum/ui/GameInputDevice.h"
#include "vexil/StartUpFixture.h"
#include "vexil/app/Main.h"
#include "vexil/data/HotKeys.h"
#include "vexil/data/OmniData.h"
#include "vexil/data/OptionsData.h"
#include "vexil/progress/AchievementChecker.h"
#include "vexil/progress/AchievementData.h"
#include "vexil/screens/State_Options.h"
#include "vexil/screens/State_Title.h"

namespace com::corvanta::vexil {
namespace {

using kite::KtG;
using kite::addons::ui::KtUIButton;
using kite::addons::ui::KtUIRadioGroup;
using kite::addons::ui::KtUISpriteButton;
using kite::input::gamepad::id::XInputID;
using kite::input::keyboard::KtKey;
using vellum::core::cast;
using vellum::core::Dynamic;
using vellum::core::make;
using vellum::core::Ref;

class ControlsTest : public testing::StartUpFixture {
 protected:
  void SetUp() override {
    StartUpFixture::SetUp();
    ASSERT_GE(startAtTitle(), 0);
    step();
  }
  void TearDown() override {
    vellum::ui::GameInput::removeAllDevices();
    StartUpFixture::TearDown();
  }
  Ref<Popup_Options_SubMenu_Controls> openPage() {
    Main::openStateOptions(enums::GameState::Title);
    step();
    step();
    options = cast<State_Options>(KtG::get_state()->subState);
    if (!options) return nullptr;
    options->getEvent("click_button", nullptr, Dynamic(),
                      Dynamic::array({"controls", "class=Popup_Options_SubMenu_Controls"}));
    step();
    step();
    return cast<Popup_Options_SubMenu_Controls>(options->subState);
  }
  static std::string option(const std::string& key) {
    return OmniData::OMNI->options->getString(key);
  }
  static Ref<KtUIButton> textButton(const Ref<Popup_Options_SubMenu_Controls>& page,
                                    const std::string& name) {
    return cast<KtUIButton>(page->_ui->getAsset(name));
  }
  static std::string label(const Ref<KtUIButton>& b) { return b && b->label ? b->label->text : "?"; }
  // A click on a binding button as the layout sends it.
  static void clickBinding(const Ref<Popup_Options_SubMenu_Controls>& page,
                           const Ref<kite::addons::ui::KtUITypedButton>& b) {
    page->getEvent("click_button", std::dynamic_pointer_cast<kite::addons::ui::IKtUIWidget>(b),
                   Dynamic(), b->get_params());
  }
  void pressKey(int32_t code) {
    key("keyDown", code, code >= KtKey::A && code <= KtKey::Z ? code + 32 : 0);
    step();
    key("keyUp", code);
    step();
  }
  void plugPad() {
    device = make<vellum::ui::GameInputDevice>("Pad", "Pad");
    device->addStandardControls();
    vellum::ui::GameInput::addDevice(device);
    device->setControlValue(XInputID::X, 1);
    step();
    device->setControlValue(XInputID::X, 0);
    step();
  }
  Ref<State_Options> options;
  Ref<vellum::ui::GameInputDevice> device;
};

// Opening shows the keyboard bindings as short key texts, in the keyboard mode, without the
// reset hint, and unlocks the page's achievement.
TEST_F(ControlsTest, OpeningShowsTheKeyboardBindingsAndUnlocksTheAchievement) {
  auto page = openPage();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->_ui->get_currMode(), "no_reset");
  EXPECT_EQ(label(textButton(page, "key_time_pause")), "Sp");
  EXPECT_EQ(label(textButton(page, "key_menu")), "Esc");
  EXPECT_TRUE(page->_ui->getAsset("key_time_pause")->visible);
  EXPECT_FALSE(page->_ui->getAsset("gamepad_accept")->visible);
  auto record = OmniData::OMNI->achievementChecker->getAchievement("MENU_CONTROLS");
  ASSERT_NE(record, nullptr);
  EXPECT_TRUE(record->achieved);
  EXPECT_EQ(OmniData::OMNI->the_hotkeys, OmniData::OMNI->getHotkeys("standard"));
}

// The font size follows the label's length: one character big, none or two small, more tiny.
TEST_F(ControlsTest, TheLabelsFontSizeFollowsItsLength) {
  auto page = openPage();
  ASSERT_NE(page, nullptr);
  auto m = page->keyButtonManager;
  auto b = textButton(page, "key_time_plus");
  ASSERT_NE(b, nullptr);
  ASSERT_GT(m->bigFontSize, 0);
  const struct {
    const char* text;
    double size;
  } cases[] = {{"Entr", m->tinyFontSize}, {"9", m->bigFontSize}, {"F1", m->smallFontSize},
               {"", m->smallFontSize}};
  for (const auto& c : cases) {
    m->setBtnText(b, c.text);
    EXPECT_EQ(b->label->get_size(), c.size) << c.text;
  }
  EXPECT_EQ(m->smallFontSize, 11);
  EXPECT_EQ(m->tinyFontSize, 9);
}

// Conflicts: a captured key empties every other text button that shows it, in any case, the
// menus' group and the battle's alike (the battle reads both: Escape on boost never boosted,
// since it opens the pause menu), and buttons in no group too.
TEST_F(ControlsTest, AConflictEmptiesEveryMatchingButtonOfTheKeyboard) {
  auto m = make<UI_KeyButtonManager>();
  auto button = [](const char* key, const char* text) {
    auto b = make<KtUIButton>(0, 0, std::string(text));
    b->set_params(Dynamic::array({key}));
    return b;
  };
  auto target = button("controls.keyboard.boost", "G");
  auto same1 = button("controls.keyboard.recall", "q");
  auto same2 = button("controls.keyboard.time.pause", "Q");
  auto other = button("controls.keyboard.cursor.up", "Q");
  auto loose1 = button("controls.keyboard.spell.i0", "W");
  auto loose2 = button("controls.keyboard.spell.i1", "W");
  for (auto b : {target, same1, same2, other, loose1, loose2}) m->add(b);
  m->setButtonLists(std::make_shared<UI_KeyButtonManager::ButtonList>(
                        UI_KeyButtonManager::ButtonList{target, same1, same2}),
                    std::make_shared<UI_KeyButtonManager::ButtonList>(
                        UI_KeyButtonManager::ButtonList{other}));
  m->setOption("controls.keyboard.boost", "Q", target, true);
  EXPECT_EQ(target->label->text, "Q");
  EXPECT_EQ(same1->label->text, "") << "lower case matches";
  EXPECT_EQ(same2->label->text, "") << "every match, not the first only";
  EXPECT_EQ(other->label->text, "") << "another group";
  m->setOption("controls.keyboard.spell.i0", "W", loose1, true);
  EXPECT_EQ(loose2->label->text, "") << "two buttons in no group";
  EXPECT_EQ(m->getBtn("controls.keyboard.time.pause"), same2);
  EXPECT_EQ(m->getBtn("controls.keyboard.nothing"), nullptr);
  m->destroy();
}

// A key captured on the standard preset: the preset's own key changes nothing; another switches
// the keyboard to "custom", copies the former bindings into the options, and the custom set is
// in force at once. On the custom preset a capture writes the option directly.
TEST_F(ControlsTest, ACaptureOnAStandardPresetSwitchesToTheCustomOne) {
  auto page = openPage();
  ASSERT_NE(page, nullptr);
  auto pause = textButton(page, "key_time_pause");
  OmniData::OMNI->options->set("controls.keyboard.recall", "X");  // stale custom value
  clickBinding(page, pause);
  EXPECT_EQ(page->keyButtonManager->selectedBtn, pause);
  pressKey(KtKey::SPACE);
  EXPECT_EQ(page->keyButtonManager->selectedBtn, nullptr);
  EXPECT_EQ(option("controls.keyboard.preset"), "standard") << "its own key";
  EXPECT_EQ(label(pause), "Sp");

  clickBinding(page, pause);
  pressKey(KtKey::P);
  EXPECT_EQ(option("controls.keyboard.preset"), "custom");
  EXPECT_EQ(option("controls.keyboard.time.pause"), "P");
  EXPECT_EQ(option("controls.keyboard.recall"), "F") << "the standard's binding copied";
  EXPECT_EQ(cast<KtUIRadioGroup>(page->_ui->getAsset("radio_presets_keyboard"))->get_selectedId(),
            std::optional<std::string>("custom"));
  ASSERT_EQ(OmniData::OMNI->the_hotkeys, OmniData::OMNI->getHotkeys("custom"));
  EXPECT_EQ(OmniData::OMNI->the_hotkeys->getHotKey("time", 0)->key, "P");

  clickBinding(page, textButton(page, "key_boost"));
  pressKey(KtKey::O);
  EXPECT_EQ(option("controls.keyboard.boost"), "O");
  EXPECT_EQ(OmniData::OMNI->the_hotkeys->getHotKey("boost", 1)->key, "O");
}

// Refused captures leave the button waiting: a pad input on a keyboard button, and a key that
// would leave "menu" without a key.
TEST_F(ControlsTest, ARefusedCaptureLeavesTheButtonWaiting) {
  auto page = openPage();
  ASSERT_NE(page, nullptr);
  auto m = page->keyButtonManager;
  auto up = textButton(page, "key_cursor_up");
  const struct {
    const char* key;
    const char* name;
    bool fromKeyboard;
    bool accepted;
  } cases[] = {
      {"controls.keyboard.cursor.up", "", true, false},          // the empty name
      {"controls.keyboard.cursor.up", "A", false, false},        // the pad's A on a key button
      {"controls.gamepad.accept", "A", true, false},             // the key A on a pad button
      {"controls.gamepad.accept", "A", false, true},
      {"controls.gamepad.accept", "left_analog_stick_x_minus", false, true},
      {"controls.gamepad.accept", "", false, false},             // a stick at exactly 0
      {"controls.keyboard.cursor.up", "ESCAPE", true, false},    // menu would lose its key
      {"controls.keyboard.cursor.up", "BACKSPACE", true, false}, // back would
      {"controls.keyboard.cursor.up", "ENTER", true, false},     // accept would
      {"controls.keyboard.cursor.up", "W", true, true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(m->accepts(c.key, c.name, up, c.fromKeyboard), c.accepted)
        << c.key << " " << c.name;
  clickBinding(page, up);
  pressKey(KtKey::ESCAPE);
  EXPECT_EQ(m->selectedBtn, up) << "menu would lose its key";
  EXPECT_EQ(label(textButton(page, "key_menu")), "Esc");
  EXPECT_EQ(option("controls.keyboard.cursor.up"), "UP");
  clickBinding(page, up);
  EXPECT_EQ(m->selectedBtn, nullptr) << "a second click restores";
  EXPECT_EQ(label(up), "Up");
  EXPECT_EQ(up->colorTransform.blueOffset, 0);
}

// A waiting text button is tinted and blinks between "" and "__" every quarter second.
TEST_F(ControlsTest, AWaitingButtonBlinks) {
  auto page = openPage();
  ASSERT_NE(page, nullptr);
  auto b = textButton(page, "key_boost");
  clickBinding(page, b);
  EXPECT_EQ(b->colorTransform.blueOffset, 128);
  EXPECT_EQ(label(b), "");
  std::vector<std::string> seen;
  std::vector<int> at;
  for (int i = 1; i <= 65; ++i) {
    step();
    if (seen.empty() || seen.back() != label(b)) {
      seen.push_back(label(b));
      at.push_back(i);
    }
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"", "__", "", "__", ""}));
  for (size_t i = 2; i < at.size(); ++i) EXPECT_NEAR(at[i] - at[i - 1], 15, 1) << "a quarter second";
}

// On the pad device, with a scripted pad: a pad button is captured by an image button; a key in
// the same frame wins; the left stick wins over the right, the X axis over Y.
TEST_F(ControlsTest, PadCapturesOrderKeysBeforeButtonsAndLeftXFirst) {
  plugPad();
  OmniData::OMNI->options->set("controls.device", "gamepad");
  OmniData::OMNI->options->set("controls.gamepad.preset", "gamepad_custom");
  auto page = openPage();
  ASSERT_NE(page, nullptr);
  auto boost = cast<KtUISpriteButton>(page->_ui->getAsset("gamepad_boost"));
  ASSERT_NE(boost, nullptr);
  EXPECT_TRUE(boost->visible);
  EXPECT_EQ(page->keyButtonManager->getLabelFor(boost), "Y");
  auto capture = [&](auto&& press) {
    clickBinding(page, boost);
    press();
    step();
    device->setControlValue(0, 0);
    device->setControlValue(1, 0);
    device->setControlValue(2, 0);
    device->setControlValue(3, 0);
    device->setControlValue(XInputID::BACK, 0);
    key("keyUp", KtKey::Q);
    step();
    return option("controls.gamepad.boost");
  };
  EXPECT_EQ(capture([&] { device->setControlValue(XInputID::BACK, 1); }), "BACK");
  // "recall" showed BACK: it takes boost's former binding.
  EXPECT_EQ(option("controls.gamepad.recall"), "Y");
  EXPECT_EQ(capture([&] {
              device->setControlValue(2, 0.9);
              device->setControlValue(0, -0.9);
              device->setControlValue(1, 0.9);
            }),
            "left_analog_stick_x_minus");
  EXPECT_EQ(capture([&] { device->setControlValue(3, 0.9); }), "right_analog_stick_y_plus");
}

// Holding both triggers and shoulders on the custom pad preset restores "gamepad_default";
// on the standard preset it does nothing.
TEST_F(ControlsTest, HoldingTheFourButtonsRestoresTheDefaultPadOnlyOnTheCustomPreset) {
  plugPad();
  for (const char* preset : {"gamepad_default", "gamepad_custom"}) {
    OmniData::OMNI->options->set("controls.device", "gamepad");
    OmniData::OMNI->options->set("controls.gamepad.preset", preset);
    OmniData::OMNI->options->set("controls.gamepad.boost", "X");
    // As a start-up would have read it.
    OmniData::OMNI->getHotkeys("gamepad_custom")->synchWithOptions(OmniData::OMNI->options);
    auto page = openPage();
    ASSERT_NE(page, nullptr) << preset;
    const bool custom = std::string(preset) == "gamepad_custom";
    auto hint = page->_ui->getAsset("text_reset");
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->visible, custom) << preset << ": the custom set differs from the default";
    ASSERT_NE(page->_ui->getAsset("reset_img_left_trigger"), nullptr);
    for (int32_t raw : {XInputID::LEFT_TRIGGER, XInputID::RIGHT_TRIGGER, XInputID::LB, XInputID::RB})
      device->setControlValue(raw, 1);
    for (int i = 0; i < 3; ++i) step();
    for (int32_t raw : {XInputID::LEFT_TRIGGER, XInputID::RIGHT_TRIGGER, XInputID::LB, XInputID::RB})
      device->setControlValue(raw, 0);
    step();
    EXPECT_EQ(option("controls.gamepad.boost"), custom ? "Y" : "X") << preset;
    EXPECT_FALSE(hint->visible) << preset;
    EXPECT_EQ(option("controls.gamepad.preset"), preset);
    page->getEvent("click_button", nullptr, Dynamic(), Dynamic::array({"cancel"}));
    step();
    KtG::get_state()->closeSubState();
    step();
  }
}

// The image folder follows the model option; an unknown one reads as the Xbox pad.
TEST_F(ControlsTest, TheImageFolderFollowsTheModelOption) {
  auto m = make<UI_KeyButtonManager>();
  const struct {
    const char* option;
    const char* folder;
  } cases[] = {{"xbox360", "/xbox360/"}, {"ps4", "/ps4/"}, {"nonsense", "/xbox360/"}};
  for (const auto& c : cases) {
    OmniData::OMNI->options->set("controls.gamepad.model", c.option);
    const std::string key = m->getGamepadImg("A", UI_KeyButtonManager::IMAGE_FOLDER,
                                             GameInput::getGamepadModelFromOptions(), c.option);
    EXPECT_NE(key.find(std::string("buttons/gamepad") + c.folder + "a"), std::string::npos)
        << c.option << " " << key;
  }
  EXPECT_EQ(UI_KeyButtonManager::getGamepadImgName("LEFT_SHOULDER"), "left_shoulder");
  EXPECT_EQ(UI_KeyButtonManager::getGamepadImgName("left_analog_stick_y_plus"),
            "left_analog_stick_y_plus");
  EXPECT_EQ(UI_KeyButtonManager::getGamepadImgName("SPACE"), "blank");
}

// Choosing a device or a preset by its radio shows that set's bindings and makes it the set in
// force, but leaves the binding options alone; the custom preset shows them again.
TEST_F(ControlsTest, ChoosingAPresetShowsItsBindingsAndLeavesTheOptions) {
  OmniData::OMNI->options->set("controls.keyboard.preset", "custom");
  OmniData::OMNI->options->set("controls.keyboard.boost", "O");
  OmniData::OMNI->getHotkeys("custom")->synchWithOptions(OmniData::OMNI->options);
  auto page = openPage();
  ASSERT_NE(page, nullptr);
  auto choose = [&](const char* group, const char* id) {
    auto radio = cast<KtUIRadioGroup>(page->_ui->getAsset(group));
    ASSERT_NE(radio, nullptr) << group;
    radio->set_selectedId(std::string(id));
    page->getEvent("click_radio_group",
                   std::dynamic_pointer_cast<kite::addons::ui::IKtUIWidget>(radio), Dynamic(),
                   radio->get_params());
  };
  auto boost = textButton(page, "key_boost");
  EXPECT_EQ(label(boost), "O");
  choose("radio_presets_keyboard", "standard");
  EXPECT_EQ(label(boost), "G");
  EXPECT_EQ(option("controls.keyboard.boost"), "O");
  EXPECT_EQ(OmniData::OMNI->the_hotkeys, OmniData::OMNI->getHotkeys("standard"));
  choose("radio_presets_keyboard", "custom");
  EXPECT_EQ(label(boost), "O");
  EXPECT_EQ(OmniData::OMNI->the_hotkeys, OmniData::OMNI->getHotkeys("custom"));

  choose("radio_device", "gamepad");
  EXPECT_EQ(option("controls.device"), "gamepad");
  EXPECT_TRUE(page->_ui->getAsset("gamepad_boost")->visible);
  EXPECT_FALSE(boost->visible);
  EXPECT_EQ(OmniData::OMNI->the_hotkeys, OmniData::OMNI->getHotkeys("gamepad_default"));
  EXPECT_EQ(page->keyButtonManager->getLabelFor(
                cast<KtUISpriteButton>(page->_ui->getAsset("gamepad_boost"))),
            "Y");
}

// Keyboard bindings copied to the buttons and back name the same keys.
TEST_F(ControlsTest, KeyboardBindingsSurviveTheLabelRoundTrip) {
  OmniData::OMNI->options->set("controls.keyboard.preset", "custom");
  const std::pair<const char*, const char*> keys[] = {
      {"controls.keyboard.boost", "PAGEUP"},  {"controls.keyboard.recall", "NUMPADTHREE"},
      {"controls.keyboard.time.plus", "F11"}, {"controls.keyboard.spell.i0", "ZERO"},
      {"controls.keyboard.menu", "ESCAPE"},   {"controls.keyboard.time.pause", "SPACE"}};
  for (const auto& [key, name] : keys) OmniData::OMNI->options->set(key, name);
  auto page = openPage();
  ASSERT_NE(page, nullptr);
  page->visualsMatchOptions();
  page->optionsMatchVisuals();
  for (const auto& [key, name] : keys) EXPECT_EQ(option(key), name) << key;
}

// The keyboard page with "Boost" waiting for its key, and the pad page drawn with the
// PlayStation pictures.
TEST_F(ControlsTest, Pictures) {
  struct Case {
    const char* device;
    const char* model;
    const char* waiting;  // the button clicked, or ""
    const char* golden;
  };
  const Case cases[] = {
      {"keyboard", "auto", "key_boost", "tests/data/options_controls_keyboard.png"},
      {"gamepad", "ps4", "", "tests/data/options_controls_ps4.png"},
  };
  for (const auto& c : cases) {
    OmniData::OMNI->options->set("controls.device", c.device);
    OmniData::OMNI->options->set("controls.gamepad.model", c.model);
    auto page = openPage();
    ASSERT_NE(page, nullptr) << c.golden;
    if (*c.waiting) clickBinding(page, textButton(page, c.waiting));
    KtG::mouse->set_visible(false);
    for (int i = 0; i < 20; ++i) step();
    auto shot = make<vellum::display::BitmapData>(800, 600, false, 0xFF000000u);
    shot->draw(*game);
    EXPECT_TRUE(matchesGolden(*shot, c.golden));
    page->getEvent("click_button", nullptr, Dynamic(), Dynamic::array({"cancel"}));
    step();
    KtG::get_state()->closeSubState();
    step();
  }
}

// After a capture the handler is called once, with the waiting button's key and the captured
// name, when the buttons have changed already; the button that gave way causes no call. While
// nothing waits, update reads no input.
TEST_F(ControlsTest, TheChangeHandlerRunsOnceAfterTheButtonsChanged) {
  auto page = openPage();
  ASSERT_NE(page, nullptr);
  auto m = page->keyButtonManager;
  auto boost = textButton(page, "key_boost");
  auto recall = textButton(page, "key_recall");
  std::vector<std::string> calls;
  m->changeCallback = [&](const std::string& key, const std::string& name) {
    calls.push_back(key + "=" + name + " boost:" + label(boost) + " recall:" + label(recall));
    page->changeKey(key, name);
  };
  pressKey(KtKey::F);
  EXPECT_TRUE(calls.empty()) << "nothing waits";
  clickBinding(page, boost);
  pressKey(KtKey::F);
  EXPECT_EQ(calls, (std::vector<std::string>{"controls.keyboard.boost=F boost:F recall:"}));
  EXPECT_EQ(m->selectedBtn, nullptr);
  EXPECT_EQ(option("controls.keyboard.recall"), "") << "the emptied binding is written empty";
  pressKey(KtKey::F);
  EXPECT_EQ(calls.size(), 1u) << "one capture, one call";
}

// The automatic model keeps its layout label without a pad and names the pad's model with one;
// a model change redraws the pad buttons.
TEST_F(ControlsTest, TheAutomaticModelLabelAndAModelChange) {
  OmniData::OMNI->options->set("controls.device", "gamepad");
  OmniData::OMNI->options->set("controls.gamepad.model", "xbox360");
  auto page = openPage();
  ASSERT_NE(page, nullptr);
  auto models = cast<KtUIRadioGroup>(page->_ui->getAsset("radio_gamepad_model"));
  ASSERT_NE(models, nullptr);
  EXPECT_EQ(models->getLabel(0), std::optional<std::string>("Automatic")) << "no pad";
  auto boost = cast<KtUISpriteButton>(page->_ui->getAsset("gamepad_boost"));
  auto graphicKey = [&] {
    return boost->label && boost->label->get_graphic() ? boost->label->get_graphic()->key.value_or("")
                                                      : std::string();
  };
  EXPECT_NE(graphicKey().find("xbox360/y"), std::string::npos) << graphicKey();
  page->setOption("controls.gamepad.model", Dynamic(std::string("ps4")));
  EXPECT_NE(graphicKey().find("ps4/y"), std::string::npos) << graphicKey();
  page->getEvent("click_button", nullptr, Dynamic(), Dynamic::array({"cancel"}));
  step();
  KtG::get_state()->closeSubState();
  step();

  plugPad();
  page = openPage();
  ASSERT_NE(page, nullptr);
  models = cast<KtUIRadioGroup>(page->_ui->getAsset("radio_gamepad_model"));
  EXPECT_EQ(models->getLabel(0), std::optional<std::string>("Automatic: Xbox pad"));
}

// A preset id that names no set keeps the set in force.
TEST_F(ControlsTest, APresetNamingNoSetKeepsTheSetInForce) {
  auto page = openPage();
  ASSERT_NE(page, nullptr);
  auto before = OmniData::OMNI->the_hotkeys;
  ASSERT_NE(before, nullptr);
  page->setHotkeys("no_such_preset", "keyboard");
  EXPECT_EQ(OmniData::OMNI->the_hotkeys, before);
  EXPECT_EQ(page->getHotKeyValue("no_such_preset", "controls.keyboard.boost"), std::nullopt);
  EXPECT_EQ(page->getHotKeyValue("gamepad_default", "controls.gamepad.boost"),
            std::optional<std::string>("Y"));
}

// Closing writes the rebound key into options.xml; a cancel puts the old value back.
TEST_F(ControlsTest, CloseSavesTheBindingAndCancelRestoresIt) {
  for (const char* how : {"cancel", "close"}) {
    auto page = openPage();
    ASSERT_NE(page, nullptr) << how;
    clickBinding(page, textButton(page, "key_boost"));
    pressKey(KtKey::O);
    ASSERT_EQ(option("controls.keyboard.boost"), "O") << how;
    page->getEvent("click_button", nullptr, Dynamic(), Dynamic::array({how}));
    step();
    step();
    const bool saved = std::string(how) == "close";
    EXPECT_EQ(option("controls.keyboard.boost"), saved ? "O" : "G") << how;
    EXPECT_EQ(option("controls.keyboard.preset"), saved ? "custom" : "standard") << how;
    const std::string file = read(Main::saveFolder() + "options.xml");
    EXPECT_EQ(file.find("<boost value=\"O\"/>") != std::string::npos, saved) << how;
    KtG::get_state()->closeSubState();
    step();
  }
}

}  // namespace
}  // namespace com::corvanta::vexil
