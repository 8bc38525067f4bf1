// Input-glyph buttons built by a layout through its owner's manager, in keyboard and gamepad
// form, pressed by scripted pads, and drawn against two goldens.
#include "vexil/app/MagicButtonManager.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "GoldenImage.h"
#include "kite/KtG.h"
#include "kite/addons/ui/CursorFixture.h"
#include "kite/addons/ui/KtMultiGamepad.h"
#include "kite/addons/ui/KtMultiGamepadAnalogStick.h"
#include "kite/addons/ui/KtUI.h"
#include "kite/addons/ui/KtUIAssets.h"
#include "kite/addons/ui/KtUIButton.h"
#include "kite/addons/ui/KtUISpriteButton.h"
#include "kite/addons/ui/KtUIState.h"
#include "kite/graphics/KtGraphic.h"
#include "kite/group/KtTypedGroupBase.h"
#include "kite/group/KtTypedSpriteGroupBase.h"
#include "kite/input/actions/KtActionInputDigitalGamepad.h"
#include "kite/input/actions/KtActionManager.h"
#include "kite/input/gamepad/KtGamepad.h"
#include "kite/input/gamepad/KtGamepadInputID.h"
#include "kite/input/gamepad/KtGamepadModel.h"
#include "kite/input/gamepad/id/XInputID.h"
#include "kite/input/mouse/KtMouse.h"
#include "kite/text/KtText.h"
#include "vellum/core/Boxed.h"
#include "vellum/display/BitmapData.h"
#include "vexil/data/HotKeys.h"
#include "vexil/app/Main.h"
#include "vexil/data/OmniData.h"
#include "vexil/OptionsTestUtil.h"

namespace com::corvanta::vexil {
namespace {

using kite::KtSprite;
using kite::addons::ui::IEventGetter;
using kite::addons::ui::KtUI;
using kite::addons::ui::KtUISpriteButton;
using kite::input::gamepad::KtGamepadModel;
using kite::input::gamepad::id::XInputID;
using vellum::core::Dynamic;
using vellum::core::make;
using vellum::core::Ref;
using vellum::xml::XmlElement;

// A screen's part of the contract: answers "ui_get:magic_button" through its manager and
// records the layout's events.
class Owner : public IEventGetter {
 public:
  Ref<MagicButtonManager> manager = make<MagicButtonManager>();
  std::vector<std::string> events;
  // Logs the event as its name, a space and the sender's name, with "null" for no sender. Tests
  // therefore match on the start of an entry.
  void getEvent(const std::string& name, const Sender& sender, const Dynamic&,
                const Params&) override {
    events.push_back(name + " " + (sender ? sender->get_name().value_or("") : "null"));
  }
  Dynamic getRequest(const std::string& name, const Sender& sender, const Dynamic&,
                     const Params& params) override {
    if (name != "ui_get:magic_button" || !params || params->empty()) return Dynamic();
    // The sender has to be the layout being loaded, and the first parameter the magic_button
    // element. The manager needs both, so anything else gets an empty answer.
    auto ui = std::dynamic_pointer_cast<KtUI>(std::shared_ptr<kite::addons::ui::IKtUIWidget>(sender));
    auto element = vellum::core::unbox<XmlElement>((*params)[0]);
    if (!ui || !element) return Dynamic();
    Ref<KtSprite> widget = manager->makeMagicButton(ui, *element);
    // A null widget is turned into an empty answer, which leaves the button out of the layout:
    // hasAsset is then false for its name.
    return widget ? Dynamic(widget) : Dynamic();
  }
};

// The screen the buttons' click events reach.
class Screen : public kite::addons::ui::KtUIState {
 public:
  std::vector<std::string>* events = nullptr;
  // Records the event first and then passes it on, so the base class still handles it. The log
  // pointer is null until the fixture sets it.
  void getEvent(const std::string& name, const Sender& sender, const Dynamic& data,
                const Params& params) override {
    if (events) events->push_back(name + " " + (sender ? sender->get_name().value_or("") : "null"));
    KtUIState::getEvent(name, sender, data, params);
  }
};

// The buttons differ in one respect each: "go" has a form for both devices, "pad_only" and
// "no_alt" have none for the keyboard, "info" names an action besides its hotkey, and "right"
// turns the text and is bound to a stick. The marks in the sprite path are filled in on building,
// so ps4 and key "a" give "ps4/a.png".
const char* LAYOUT = R"xml(<layout>
  <definition name="button_gamepad" width="90" height="30" label="Go">
    <sprite src="_hd/ui/glyphs/%CONSOLE%/%BUTTON%"/>
  </definition>
  <definition name="button_gamepad_wide" width="120" height="30" label="Info">
    <sprite src="_hd/ui/glyphs/%CONSOLE%/%BUTTON%"/>
  </definition>
  <definition name="button_keys" width="90" height="30" label="Go (Enter)"/>
  <magic_button name="go" x="10" y="10" alt_def="button_keys" hotkey="accept"/>
  <magic_button name="pad_only" x="10" y="50" gamepad_only="true" hotkey="accept"/>
  <magic_button name="no_alt" x="10" y="90" hotkey="back"/>
  <magic_button name="info" x="120" y="10" action="menu_select" hotkey="accept"
                use_def="button_gamepad_wide"/>
  <magic_button name="right" x="120" y="50" hotkey="scroll">
    <text align="right"/>
  </magic_button>
</layout>)xml";

// One button, light text on the stock frame.
const char* PICTURE = R"xml(<layout>
  <definition name="button_gamepad" width="80" height="28" label="Accept">
    <sprite src="_hd/ui/glyphs/%CONSOLE%/%BUTTON%"/>
    <text color="0xFFF0F0F0"/>
  </definition>
  <definition name="button_keys" width="110" height="28" label="Accept (Enter)">
    <text color="0xFFF0F0F0"/>
  </definition>
  <magic_button name="go" x="8" y="8" alt_def="button_keys" hotkey="accept"/>
</layout>)xml";

// Sets up a hub with just the options, hotkeys and actions these tests use, and a screen that
// shares the owner's event log. The layout is built later by each test, since the device, the
// model and the plugged pad decide which form the buttons take.
class MagicButtonManagerTest : public kite::addons::ui::testing::CursorFixture {
 protected:
  void SetUp() override {
    CursorFixture::SetUp();
    // The generated glyphs, and the stock button frame the program finds by its manifest id.
    _library->roots.push_back(std::string(EV_SOURCE_DIR) + "/assets");
    const std::string stock = kite::addons::ui::KtUIAssets::IMG_BUTTON;
    std::ifstream in(std::string(EV_SOURCE_DIR) + "/assets/" + stock, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Without the stock image the buttons would have no frame to draw, so a missing file ends the
    // set-up here instead of failing later in a less clear way.
    ASSERT_FALSE(bytes.empty()) << "make-content draws the stock button";
    _library->entries[stock] = {"IMAGE", std::move(bytes), ""};
    // The hub is a global, so the one in force is kept for TearDown to put back.
    saved = OmniData::OMNI;
    OmniData::OMNI = make<OmniData>();
    device("gamepad", "ps4");
    // A layout's hotkey attribute names the verb, and the glyph takes its name from the key bound
    // to it: "accept" shows a.png and "back" shows b.png.
    auto list = std::make_shared<HotKeys::List>();
    for (auto [key, verb] : {std::pair{"a", "accept"}, {"b", "back"},
                             {"left_analog_stick_x_plus", "scroll"}})
      list->push_back(make<HotKey>(key, verb, 1));
    OmniData::OMNI->the_hotkeys = make<HotKeys>("pad", HotKeyType::Gamepad, list);
    auto actions = make<kite::input::actions::KtActionManager>();
    actions->initFromJSON(nlohmann::ordered_json::parse(
                              R"({"actionSets":[{"name":"MenuControls","digitalActions":["menu_select"]}]})"),
                          nullptr, nullptr);
    // The action sits on Y while the hotkey "accept" sits on A, so the glyph of a button that
    // carries both tells which of them was used.
    actions->getSet(0)->digitalActions->at(0)->addInput(
        make<kite::input::actions::KtActionInputDigitalGamepad>(
            kite::input::gamepad::KtGamepadInputID::Y, 2, 0));
    actions->activateSet(0, kite::input::actions::KtInputDevice::ALL);
    OmniData::OMNI->actionManager = actions;
    screen = make<Screen>();
    // Clicks that reach the screen land in the same log as the layout's events, so a test reads
    // one list.
    screen->events = &owner.events;
    open(screen);
  }
  void TearDown() override {
    // The layout goes first, while the hub it was built with is still in force. A test that built
    // none leaves a null here.
    if (ui) ui->destroy();
    ui = nullptr;
    OmniData::OMNI = saved;
    CursorFixture::TearDown();
  }
  // Puts a new options object in place of the old one. Tests call it before build, so that the
  // buttons are made for the chosen device.
  void device(const std::string& device, const std::string& model) {
    OmniData::OMNI->options =
        testing::optionsOf({{"controls.device", device}, {"controls.gamepad.model", model}});
  }
  // The layout gets the owner as its event getter, which is how its magic_button elements arrive
  // at Owner::getRequest. The former layout is not destroyed here, so a test that builds twice has
  // to destroy the first one itself.
  Ref<KtUI> build(const char* layout = LAYOUT) {
    ui = make<KtUI>(XmlElement(), &owner);
    ui->load(XmlElement::parse(layout, "magic.xml").firstElement());
    screen->add(ui);
    return ui;
  }
  // Gives null where the asset is no sprite button, so it also tells a glyph form from a plain
  // one.
  Ref<KtUISpriteButton> glyphButton(const std::string& name) {
    return std::dynamic_pointer_cast<KtUISpriteButton>(ui->getAsset(name));
  }
  // The glyph's image and the label text of a glyph button.
  std::pair<Ref<KtSprite>, Ref<kite::text::KtText>> parts(const Ref<KtUISpriteButton>& b) {
    auto group = std::dynamic_pointer_cast<kite::group::KtTypedSpriteGroupBase>(b->label);
    Ref<KtSprite> glyph;
    Ref<kite::text::KtText> text;
    for (int32_t i = 0; group && i < group->innerGroup()->length; ++i) {
      auto m = std::dynamic_pointer_cast<KtSprite>(group->innerGroup()->basicMemberAt(i));
      // A text is a sprite too, so it is tried first; the other way round the label would be taken
      // for the glyph.
      if (auto t = std::dynamic_pointer_cast<kite::text::KtText>(m))
        text = t;
      else if (m)
        glyph = m;
    }
    return {glyph, text};
  }
  // "none" means there is no glyph button of that name, and "?" that the button is there but its
  // image has no asset key. The two differ so that a failed comparison shows which it was.
  std::string glyphPath(const std::string& name) {
    auto b = glyphButton(name);
    if (!b) return "none";
    auto glyph = parts(b).first;
    return glyph && glyph->graphic && glyph->graphic->assetsKey ? *glyph->graphic->assetsKey
                                                                 : "?";
  }
  Owner owner;
  Ref<Screen> screen;
  Ref<KtUI> ui;
  Ref<OmniData> saved;
};

TEST_F(MagicButtonManagerTest, KeyboardFormIsThePlainButtonOfAltDefOrNothing) {
  device("keyboard", "ps4");
  // A pad is plugged in on purpose: the keyboard setting wins over it.
  plug();
  build();
  auto go = ui->getAsset("go");
  ASSERT_TRUE(go);
  EXPECT_TRUE(std::dynamic_pointer_cast<kite::addons::ui::KtUIButton>(go));
  EXPECT_FALSE(ui->hasAsset("pad_only")) << "gamepad_only";
  EXPECT_FALSE(ui->hasAsset("no_alt")) << "no alt_def";
  EXPECT_TRUE(owner.manager->listDigital->empty()) << "nothing registered";
  // The templates are kept untouched for the rebuilds.
  ASSERT_EQ(owner.manager->xmlMap->size(), 5u);
  // "go" was just built from its alt_def, yet the stored element shows nothing of that choice. A
  // later refresh can then pick the other form from the same element.
  EXPECT_FALSE(owner.manager->xmlMap->at("go").hasAttribute("use_def"));
}

TEST_F(MagicButtonManagerTest, AGamepadDeviceWithoutAPadIsKeyboardMode) {
  // The set-up chose "gamepad" and ps4, but no pad is plugged in.
  build();
  EXPECT_TRUE(std::dynamic_pointer_cast<kite::addons::ui::KtUIButton>(ui->getAsset("go")));
  EXPECT_FALSE(ui->hasAsset("pad_only"));
}

TEST_F(MagicButtonManagerTest, GamepadFormShowsTheGlyphOfTheBindingAndItsButtonClicksIt) {
  auto [dev, pad] = plug();
  pad->set_model(KtGamepadModel::PS4);
  build();
  EXPECT_EQ(glyphPath("go"), "assets/gfx/_hd/ui/glyphs/ps4/a.png");
  EXPECT_EQ(glyphPath("pad_only"), "assets/gfx/_hd/ui/glyphs/ps4/a.png");
  EXPECT_EQ(glyphPath("no_alt"), "assets/gfx/_hd/ui/glyphs/ps4/b.png");
  auto go = glyphButton("go");
  auto [glyph, text] = parts(go);
  ASSERT_TRUE(glyph && text);
  // The button is exactly as wide as its two parts, with no gap counted between them.
  EXPECT_DOUBLE_EQ(go->get_width(), glyph->get_width() + text->get_width());
  EXPECT_LT(glyph->x, text->x) << "glyph on the left";
  // The three are "go", "pad_only" and "no_alt". "info" has an action and isn't registered, and
  // "right" goes to the analog list.
  ASSERT_EQ(owner.manager->listDigital->size(), 3u);

  // The pad's A clicks both buttons bound to "accept", by the manager's per-frame update.
  owner.events.clear();
  dev->setControlValue(XInputID::A, 1);
  // The step lets the pad take in the new value before the manager asks for it; the other way
  // round the press would not be seen yet.
  step();
  owner.manager->update(0);
  int clicks = 0;
  // rfind with position 0 asks whether the entry starts with the event's name, whichever button
  // sent it. "go" and "pad_only" give 2, while "no_alt" waits for B.
  for (const auto& e : owner.events) clicks += e.rfind("click_button", 0) == 0;
  EXPECT_EQ(clicks, 2);
  // The control is still at 1, so this step turns the press into a held button.
  step();
  owner.events.clear();
  owner.manager->update(0);
  EXPECT_TRUE(owner.events.empty()) << "held is no new press";
}

TEST_F(MagicButtonManagerTest, ModelTextsAutoAndTheActionGlyph) {
  auto [dev, pad] = plug();
  // With "auto" the glyph folder follows the plugged pad's model, so the same setting gives
  // xbox360 here and ps4 in the second build.
  device("gamepad", "auto");
  pad->set_model(KtGamepadModel::XINPUT);
  build();
  EXPECT_EQ(glyphPath("go"), "assets/gfx/_hd/ui/glyphs/xbox360/a.png") << "xinput is xbox360";
  // Both action and hotkey: the action's first pad input names the glyph; not registered.
  EXPECT_EQ(glyphPath("info"), "assets/gfx/_hd/ui/glyphs/xbox360/y.png");
  // The manager lists its buttons by weak reference, so each has to be locked for the comparison.
  for (const auto& b : *owner.manager->listDigitalBtn) EXPECT_NE(b.lock(), glyphButton("info"));
  ui->destroy();
  device("gamepad", "auto");
  pad->set_model(KtGamepadModel::PS4);
  // A new manager starts with empty lists, so nothing registered for the destroyed layout is
  // carried into the second build.
  owner.manager = make<MagicButtonManager>();
  build();
  EXPECT_EQ(glyphPath("go"), "assets/gfx/_hd/ui/glyphs/ps4/a.png");
}

TEST_F(MagicButtonManagerTest, RightAlignedTextPutsTheGlyphAfterItAndAStickKeyRegistersAStick) {
  auto [dev, pad] = plug();
  build();
  auto right = glyphButton("right");
  ASSERT_TRUE(right);
  auto [glyph, text] = parts(right);
  ASSERT_TRUE(glyph && text);
  EXPECT_GT(glyph->x, text->x);
  EXPECT_DOUBLE_EQ(right->get_width(), glyph->get_width() + text->get_width());
  ASSERT_EQ(owner.manager->listAnalog->size(), 1u);
  // The inputs and their buttons are in two lists that run in parallel: the input at index 0
  // clicks the button at index 0.
  EXPECT_EQ(owner.manager->listAnalogBtn->at(0).lock(), right);
  owner.events.clear();
  dev->setControlValue(0, 1);  // the standard layout's first axis: the left stick's x
  step();
  owner.manager->update(0);
  ASSERT_EQ(owner.events.size(), 1u);
  EXPECT_EQ(owner.events[0].rfind("click_button", 0), 0u);

  // A new pad reaches both kinds of registered input.
  auto [dev2, pad2] = plug("Second");
  // The new pad is handed to inputs that are already registered, without building the buttons
  // again.
  owner.manager->set_gamepad(pad2);
  EXPECT_EQ(owner.manager->listAnalog->at(0)->gamepad, pad2);
  EXPECT_EQ(owner.manager->listDigital->at(0)->gamepad, pad2);
}

TEST_F(MagicButtonManagerTest, RefreshTurnsTheKeyboardFormIntoGlyphsInPlaceAndBack) {
  build();
  auto plain = ui->getAsset("go");
  ASSERT_TRUE(std::dynamic_pointer_cast<kite::addons::ui::KtUIButton>(plain));
  // The two forms can differ in width, so it is the centre that has to stay, not the left edge.
  const double cx = plain->x + plain->get_width() / 2;
  auto [dev, pad] = plug();
  owner.manager->set_gamepad(pad);
  owner.manager->refresh(ui);
  auto glyph = glyphButton("go");
  ASSERT_TRUE(glyph);
  EXPECT_DOUBLE_EQ(glyph->x + glyph->get_width() / 2, cx) << "centred where the old one was";
  EXPECT_FALSE(ui->hasAsset("pad_only")) << "never built, so never rebuilt";
  // The pad leaves both the input system and the manager before the refresh, which then falls back
  // to the plain button and empties the list of inputs.
  vellum::ui::GameInput::removeDevice(dev);
  owner.manager->set_gamepad(nullptr);
  owner.manager->refresh(ui);
  EXPECT_TRUE(std::dynamic_pointer_cast<kite::addons::ui::KtUIButton>(ui->getAsset("go")));
  EXPECT_TRUE(owner.manager->listDigital->empty());
}

// The button with its alt_def in keyboard form and with its ps4 glyph, drawn headless.
TEST_F(MagicButtonManagerTest, Pictures) {
  struct Case {
    bool pad;
    const char* golden;
  };
  // The keyboard picture comes first, while no pad is plugged in: the options say "gamepad" in
  // both cases, so the pad alone makes the difference.
  for (const Case& c : {Case{false, "tests/data/magic_button_keyboard.png"},
                        Case{true, "tests/data/magic_button_ps4.png"}}) {
    if (ui) ui->destroy();
    owner.manager = make<MagicButtonManager>();
    Ref<vellum::ui::GameInputDevice> dev;
    if (c.pad) {
      auto plugged = plug();
      dev = plugged.first;
      plugged.second->set_model(KtGamepadModel::PS4);
    }
    build(PICTURE);
    // The cursor is hidden so that it can't show up in the picture.
    kite::KtG::mouse->set_visible(false);
    for (int i = 0; i < 2; ++i) step();
    // The canvas holds the wider form with a margin: the keyboard button starts at 8, 8 and is 110
    // by 28, so it ends at 118, 36 within 130 by 44.
    auto shot = make<vellum::display::BitmapData>(130, 44, false, 0xFF181C24u);
    shot->draw(*game);
    EXPECT_TRUE(matchesGolden(*shot, c.golden)) << c.golden;
    if (dev) vellum::ui::GameInput::removeDevice(dev);
  }
}

}  // namespace
}  // namespace com::corvanta::vexil
