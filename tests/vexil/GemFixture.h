#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kite/KtG.h"
#include "kite/addons/ui/SceneLibrary.h"
#include "kite/addons/ui/KtUIButton.h"
#include "kite/addons/ui/KtUISprite.h"
#include "kite/addons/ui/KtUIText.h"
#include "vexil/BattleFieldInteractionFixture.h"
#include "vexil/data/GraphicStyleData.h"
#include "vexil/ui/LevelUpGem.h"
#include "vexil/util/LexiconEx.h"
#include "vexil/util/UU.h"
#include "vexil/app/Main.h"
#include "vexil/PartyFixture.h"
#include "vexil/data/RewardParameters.h"
#include "vexil/util/SoundManager.h"
#include "vexil/data/HotKeys.h"
#include "vexil/data/OptionsData.h"
#include "vexil/screens/State_Party.h"
#include "vexil/ui/UI_EquipMenu.h"
#include "kite/addons/ui/KtUICursor.h"
#include "kite/input/actions/KtActionManager.h"
#include "kite/input/gamepad/id/XInputID.h"
#include "vellum/ui/GameInput.h"
#include "vellum/ui/GameInputDevice.h"

namespace com::corvanta::vexil::testing {

// A sound manager that only notes the effects asked for.
class NotingSounds : public SoundManager {
 public:
  std::vector<std::string> played;
  void playRandomSFX(const std::string& id) override { played.push_back(id); }
};

// The pointer driver with the stage's keys in reach.
class KeyDriver : public test::PointerDriver {
 public:
  const vellum::core::Ref<kite::KtGame>& theGame() const { return game; }
  void press(int32_t code) {
    key("keyDown", code);
    step();
    step();
    key("keyUp", code);
    step();
    step();
  }
  // One typed character: its key down with the character and the text the layout typed, then
  // the key up.
  void typeChar(int32_t code, int32_t charCode) {
    key("keyDown", code, charCode);
    text(std::string(1, static_cast<char>(charCode)));
    step();
    key("keyUp", code, charCode);
    step();
  }
  // Text as a layout types it, a character a key: an ASCII character by its US key, any other
  // by a key of no engine code (the layout's own, as a French e acute).
  void typeText(const std::string& utf8) {
    for (size_t at = 0; at < utf8.size();) {
      size_t n = 1;
      while (at + n < utf8.size() && (static_cast<unsigned char>(utf8[at + n]) & 0xC0) == 0x80) ++n;
      const unsigned char first = static_cast<unsigned char>(utf8[at]);
      const int32_t ascii = first < 0x80 ? first : 0;
      const int32_t code = first >= 'a' && first <= 'z' ? first - 'a' + 'A' : ascii;
      key("keyDown", code, ascii);
      text(utf8.substr(at, n));
      step();
      key("keyUp", code, ascii);
      step();
      at += n;
    }
  }
};

// The party fixture's hub in a running 800 × 600 game whose current state records the UI
// events, with an empty party, the art-style heights the gems read, the English texts and a
// noting sound manager.
class GemFixture : public PartyFixture {
 protected:
  void SetUp() override {
    pointer.begin(stageWidth, stageHeight);
    PartyFixture::SetUp();
    // The UI layer's stock images, so buttons and boxes have their size.
    kite::testing::SceneLibrary::addStockImages(*library);
    hub->party_data = vellum::core::make<PartyData>();
    hub->GRAPHICS = vellum::core::make<GraphicStyleData>();
    for (auto [id, h] : {std::pair{"party_character_icon", 48}, {"party_character_icon_hd", 192},
                         {"item", 24}, {"item_hd", 64}, {"item_big", 48}, {"item_big_hd", 128}})
      hub->GRAPHICS->addHeight(id, h);
    hub->LOCALE_DATA = vellum::core::make<LexiconEx>();
    hub->LOCALE_DATA->init("en-US", nullptr, true, true);
    oldSounds = SoundManager::GAME;
    sounds = vellum::core::make<NotingSounds>();
    SoundManager::GAME = sounds;
  }
  void TearDown() override {
    for (auto& g : made) g->destroy();
    made.clear();
    SoundManager::GAME = oldSounds;
    PartyFixture::TearDown();
    pointer.end();
  }

  // The menu controls a screen's create reads: the options choosing `device`, the keyboard's
  // hot keys and an action manager.
  void controls(const std::string& device = "keyboard") {
    auto choice = vellum::core::Dynamic::map();
    choice->set("device", device);
    auto tree = vellum::core::Dynamic::map();
    tree->set("controls", choice);
    hub->options = vellum::core::make<OptionsData>(vellum::core::Dynamic(tree));
    hub->the_hotkeys = vellum::core::make<HotKeys>("keys", HotKeyType::Keyboard);
    hub->actionManager = vellum::core::make<kite::input::actions::KtActionManager>();
  }
  Ref<Character> member(const std::string& cls, const std::string& handle, int32_t level = 5,
                        bool isHero = false) {
    auto c = vellum::core::make<Character>(cls, handle, "sir " + handle, 0.0, level, nullptr,
                                           isHero);
    hub->party_data->addCharacter(c);
    return c;
  }
  // A gem at the button (100, 100, 220 × 64 unless given), on the recording screen.
  Ref<LevelUpGem> gem(const Ref<Character>& c, bool withGold = true, double y = 100,
                      double width = 220, double height = 64) {
    using kite::addons::ui::KtUIButton;
    using kite::addons::ui::KtUIText;
    auto btn = vellum::core::make<KtUIButton>(100.0, y, std::string(""));
    btn->resize(width, height);
    Ref<KtUIButton> gold;
    if (withGold) {
      gold = vellum::core::make<KtUIButton>(326.0, y + 6, std::string(""));
      gold->resize(20, 20);
    }
    // The party screen's text sizes, taken in the layouts' unit.
    auto pt = [](double size) { return static_cast<int32_t>(UU::pt600(size)); };
    auto name = vellum::core::make<KtUIText>(0.0, 0.0, 150.0, std::string(""), pt(12));
    auto lvl = vellum::core::make<KtUIText>(0.0, 0.0, 150.0, std::string(""), pt(10));
    auto bonus = vellum::core::make<KtUIText>(0.0, 0.0, 40.0, std::string(""), pt(10));
    auto item = vellum::core::make<kite::addons::ui::KtUISprite>(0.0, 0.0);
    item->makeGraphic(20, 20, 0);
    auto g = vellum::core::make<LevelUpGem>(c, btn, name, lvl, bonus, item, gold);
    pointer.screen->add(g);
    made.push_back(g);
    return g;
  }
  // The game's window, set by a test of several sizes before SetUp.
  int32_t stageWidth = 800;
  int32_t stageHeight = 600;
  Ref<InventoryEntry> wear(const Ref<Character>& c, ItemClass cls, const std::string& type,
                           int32_t level, int32_t slot) {
    auto e = hub->party_data->_inventory->addItem(entry(cls, type, level));
    hub->party_data->equipItem(c, e, slot);
    return e;
  }
  // The party screen opened from the world map, once its layout has loaded.
  Ref<State_Party> openParty(enums::GameState from = enums::GameState::Overworld,
                             const std::string& mode = std::string(),
                             const vellum::core::Ref<vellum::core::DynamicArray>& params = nullptr,
                             const vellum::core::Ref<RewardParameters>& rewards = nullptr) {
    auto controls = vellum::core::Dynamic::map();
    controls->set("device", std::string("keyboard"));
    auto tree = vellum::core::Dynamic::map();
    tree->set("controls", controls);
    hub->options = vellum::core::make<OptionsData>(vellum::core::Dynamic(tree));
    hub->the_hotkeys = vellum::core::make<HotKeys>("keys", HotKeyType::Keyboard);
    hub->actionManager = vellum::core::make<kite::input::actions::KtActionManager>();
    auto s = vellum::core::make<State_Party>(from, rewards, mode, std::string(), params);
    kite::KtG::switchState(s);
    pointer.step();
    pointer.step();
    return s;
  }
  // A pad plugged in and driving the screen's cursor, whose A clicks (the screen's module
  // leaves the click to its actions); unplug it with GameInput::removeDevice.
  template <class Screen>
  Ref<vellum::ui::GameInputDevice> plugPad(const Ref<Screen>& screen) {
    auto device = vellum::core::make<vellum::ui::GameInputDevice>("Pad", "Pad");
    device->addStandardControls();
    vellum::ui::GameInput::addDevice(device);
    pointer.step();
    EXPECT_TRUE(screen->cursor->get_gamepad());
    screen->cursor->setDefaultKeys(kite::addons::ui::KtUICursor::GAMEPAD_DPAD);
    EXPECT_FALSE(screen->cursor->keysClick->empty());
    return device;
  }
  void pressPadA(const Ref<vellum::ui::GameInputDevice>& device) {
    using kite::input::gamepad::id::XInputID;
    device->setControlValue(XInputID::A, 1);
    pointer.step();
    pointer.step();
    device->setControlValue(XInputID::A, 0);
    pointer.step();
    pointer.step();
  }
  std::vector<std::string> seenNames() const {
    std::vector<std::string> out;
    for (const auto& s : pointer.screen->seen) out.push_back(s.name);
    return out;
  }

  KeyDriver pointer;
  Ref<NotingSounds> sounds;
  Ref<SoundManager> oldSounds;
  std::vector<Ref<LevelUpGem>> made;
};

// The keeper, a knight "k" and a berserker "b" in the party, and the party screen they open.
class KeeperKnightBerserkerFixture : public GemFixture {
 protected:
  void SetUp() override {
    GemFixture::SetUp();
    hero = vellum::core::make<Character>("mcguffin", "", "keeper", 0.0, 5, nullptr, true);
    hub->party_data->addCharacter(hero);
    k = member("knight", "k");
    b = member("berserker", "b");
  }
  void TearDown() override {
    party = nullptr;
    GemFixture::TearDown();
  }
  Ref<Character> hero, k, b;
  Ref<State_Party> party;
};

}  // namespace com::corvanta::vexil::testing
