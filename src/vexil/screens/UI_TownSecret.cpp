/*
 * Turns a secret's data into hidden hotspots and a list of codes, feeds input to those codes and
 * hands over the reward of a solved one. setup must run first, since it dresses the layout's
 * widgets and fills list_codes. Keys are passed to the matching button's handlers, while
 * clickSecret maps a button's role to an input kind for checkCodes. A solved code joins rewardList
 * and lights the reward button; clickReward then pays the last code in that list, marks it
 * complete in the normal pass's progress, saves and switches to the reward screen.
 */
#include "vexil/screens/UI_TownSecret.h"

#include <algorithm>

#include "kite/KtG.h"
#include "kite/KtState.h"
#include "kite/addons/ui/IKtUIWidget.h"
#include "kite/addons/ui/KtUIButton.h"
#include "kite/addons/ui/KtUISprite.h"
#include "kite/addons/ui/U.h"
#include "kite/input/keyboard/KtKey.h"
#include "kite/input/keyboard/KtKeyboard.h"
#include "kite/tweens/KtTween.h"
#include "vellum/core/Error.h"
#include "vellum/core/Num.h"
#include "vellum/core/Reflect.h"
#include "vellum/display/BitmapData.h"
#include "vexil/app/InventoryFullNotice.h"
#include "vexil/app/Main.h"
#include "vexil/data/OmniData.h"
#include "vexil/enums/ItemClasses.h"
#include "vexil/items/Inventory.h"
#include "vexil/items/InventoryEntry.h"
#include "vexil/party/PartyData.h"
#include "vexil/progress/GameProgress.h"
#include "vexil/screens/State_YouGot.h"
#include "vexil/util/Conventions.h"
#include "vexil/util/SecretCode.h"
#include "vexil/util/SoundManager.h"
#include "vexil/util/UU.h"

namespace com::corvanta::vexil {

using kite::addons::ui::IKtUIWidget;
using kite::addons::ui::KtUIButton;
using kite::addons::ui::KtUISprite;
using kite::addons::ui::U;
using vellum::core::cast;
using vellum::core::make;
using vellum::core::Ref;
using vellum::display::BitmapData;

namespace {

constexpr const char* IMAGE_FOLDER = "_hd/ui/secret/";
constexpr const char* REWARD = "reward_btn";

// Gives an empty string for a null sprite, for one that is no UI widget and for a widget without a
// name, so callers can compare the result without checks.
std::string nameOf(const Ref<kite::KtSprite>& sprite) {
  auto* widget = dynamic_cast<IKtUIWidget*>(sprite.get());
  return widget ? widget->get_name().value_or("") : std::string();
}

bool hasParam(const Ref<KtUIButton>& button, const std::string& value) {
  if (!button || !button->params) return false;
  for (const auto& p : *button->params)
    if (!p.isNull() && p.toString() == value) return true;
  return false;
}

// Integer text as the reward reads it: anything else is 0.
int32_t intOr0(const std::string& text) {
  return vellum::core::Num::parseInt(text);
}

}  // namespace

void UI_TownSecret::init(const Ref<kite::addons::ui::KtUI>& ui_, const vellum::xml::XmlElement& secret) {
  ui = ui_;
  morseDownTime = 0;
  morseIsDown = false;
  theTween = nullptr;
  setup(secret);
}

void UI_TownSecret::destroy() {
  ui = nullptr;
  destroyCodes();
}

// A solved code sits in both lists, so its destroy is reached once through each. The lists are
// cleared only after both walks.
void UI_TownSecret::destroyCodes() {
  for (const auto& c : list_codes)
    if (c) c->destroy();
  for (const auto& c : rewardList)
    if (c) c->destroy();
  list_codes.clear();
  rewardList.clear();
}

void UI_TownSecret::update(double elapsed) {
  checkInput();
  if (morseIsDown) morseDownTime += elapsed;
}

// Names the same images that setup loads, so the two must change together: one per named widget,
// plus the "_over" picture of the reward button.
std::vector<std::string> UI_TownSecret::picturesFor(const std::string& secretData) {
  std::vector<std::string> ids;
  if (secretData.empty()) return ids;
  try {
    const vellum::xml::XmlElement secret =
        vellum::xml::XmlElement::parse(secretData, "the secret of a town").firstElement();
    if (!secret) return ids;
    for (const vellum::xml::XmlElement& widget : U::xml(U::xml_str(secret, "ui")).elements()) {
      const std::string name = widget.attribute("name");
      if (name.empty()) continue;
      ids.push_back(U::gfx(IMAGE_FOLDER + name));
      if (name == REWARD) ids.push_back(U::gfx(std::string(IMAGE_FOLDER) + REWARD + "_over"));
    }
  } catch (const std::exception&) {
    // Data that cannot be parsed gives an empty list, not the ids gathered before the error. Here
    // a failure only means nothing is decoded ahead, whereas setup throws on a missing image.
    ids.clear();
  }
  return ids;
}

// Expects a freshly loaded layout: positions are converted in place and "secret" is appended to
// each button's params, so a second run on the same ui would scale and tag its widgets again.
void UI_TownSecret::setup(const vellum::xml::XmlElement& secret) {
  layoutName = U::xml_str(secret, "ui");
  if (!ui) return;
  const double gameWidth = kite::KtG::width;
  // Centres a layout 800 units wide. If pt600(800) came to 1000 in a game 1600 wide, the margin
  // would be (1600 - 1000) / 2 = 300, added to x only.
  const auto margin = static_cast<int32_t>((gameWidth - UU::pt600(800)) / 2);
  auto bitmapOf = [&](const std::string& name) {
    auto bitmap = U::getBmp(U::gfx(IMAGE_FOLDER + name));
    if (!bitmap)
      throw vellum::core::Error("the secret layout \"" + layoutName + "\" names the widget \"" +
                                name + "\", whose image " + IMAGE_FOLDER + name +
                                " cannot be loaded");
    return bitmap;
  };
  // Set only in the button branch, so a plain sprite bearing the reward's name does not count and
  // setup still throws below.
  bool hasReward = false;
  for (const auto& widget : ui->getAllAssets()) {
    if (!widget) continue;
    const std::string name = nameOf(widget);
    const double x = UU::pt600(widget->x) + margin;
    const double y = UU::pt600(widget->y);
    auto image = bitmapOf(name);
    const int32_t w = image->width(), h = image->height();
    if (auto button = cast<KtUIButton>(widget)) {
      Ref<BitmapData> second = image, outer;
      if (name == REWARD) {
        hasReward = true;
        second = bitmapOf(std::string(REWARD) + "_over");
        outer = image;
      } else {
        // A hidden hotspot: only the pointer over it shows the art, and the keys' finger
        // passes it by.
        outer = make<BitmapData>(w, h, true, 0x00000000);
        button->pointerOnly = true;
      }
      // Three frames side by side, with the middle one as the highlight: for an image 40 wide they
      // start at 0, 40 and 80. The first and last are the same picture, so pressing shows no art
      // of its own.
      auto strip = make<BitmapData>(w * 3, h, true, 0x00000000);
      const vellum::geom::Rectangle all(0, 0, w, h);
      strip->copyPixels(*outer, all, vellum::geom::Point(0, 0));
      strip->copyPixels(*second, vellum::geom::Rectangle(0, 0, second->width(),
                                                         second->height()),
                        vellum::geom::Point(w, 0));
      strip->copyPixels(*outer, all, vellum::geom::Point(2 * w, 0));
      button->loadGraphic(strip, true, w, h);
      button->antialiasing = true;
      button->scale->x = button->scale->y = UU::pt1200(1);
      button->updateHitbox();
      if (!button->params) button->params = make<vellum::core::DynamicArray>();
      button->params->push_back(vellum::core::Dynamic("secret"));
      // The layout's own params decide which button is the morse key; doKey later sends the space
      // bar to it.
      if (hasParam(button, "morse")) morseWidget = button;
    } else if (auto sprite = cast<KtUISprite>(widget)) {
      sprite->loadGraphic(image);
      sprite->antialiasing = true;
      sprite->scale->x = sprite->scale->y = UU::pt1200(1);
      sprite->updateHitbox();
    }
    // Matches any name containing "reward", not just the button's. The button itself comes back
    // through showLight or show.
    if (name.find("reward") != std::string::npos) widget->set_visible(false);
    widget->set_x(x);
    widget->set_y(y);
  }
  if (!hasReward)
    throw vellum::core::Error("the secret layout \"" + layoutName + "\" has no button \"" +
                              REWARD + "\"");

  // Drops the codes of an earlier setup first, so that none is listed twice.
  destroyCodes();
  auto hub = OmniData::OMNI;
  auto normal = hub ? hub->gameProgress_normal : nullptr;
  for (const auto& e : secret.elements("code")) {
    const std::string id = U::xml_str(e, "id");
    // Solved codes are looked up in the normal pass's progress whichever pass is being played,
    // under the key clickReward writes. Without that progress every code is loaded.
    if (normal && normal->getGenericTrigger("code_" + id).value_or("") == "complete") continue;
    auto code = make<SecretCode>(U::xml_str(e, "input"), U::xml_str(e, "sequence"), id);
    code->reward = U::xml_str(e, "reward");
    list_codes.push_back(code);
  }
}

// Starts the timing of a morse press; update adds the elapsed time and clickSecret reads the sum
// to tell a dot from a dash.
void UI_TownSecret::pressSecret(const Button&, const std::string& role) {
  if (role != "morse") return;
  morseIsDown = true;
  morseDownTime = 0;
}

void UI_TownSecret::show(bool value) {
  if (!ui) return;
  ui->set_active(value);
  ui->set_visible(value);
  // ID 1 is the mark showLight leaves once a code is solved. Without this test, opening the screen
  // could reveal the button before there is anything to collect.
  if (auto reward = ui->getAsset(REWARD)) reward->set_visible(reward->ID == 1);
}

void UI_TownSecret::clickSecret(const Button& button, const std::string& role) {
  const std::string name = button ? nameOf(button) : std::string();
  if (role == "arrow") {
    checkCodes(SecretCode::INPUT_ARROWS, name);
  } else if (role == "number") {
    checkCodes(SecretCode::INPUT_NUMBERS, name);
  } else if (role == "letter") {
    checkCodes(SecretCode::INPUT_TEXT, name);
  } else if (role == "morse") {
    // The limit itself still counts as a dot; only a longer hold is a dash.
    const bool dot = morseDownTime <= DOT_TIME;
    checkCodes(SecretCode::INPUT_MORSE, dot ? "." : "-");
    if (SoundManager::GAME) SoundManager::GAME->playSFX(dot ? "flute_short" : "flute_long");
  } else if (role == "reward") {
    clickReward();
  }
}

// Offers one symbol to every active code that accepts its kind, so several codes can advance, or
// be solved, on the same input.
void UI_TownSecret::checkCodes(const std::string& kind, const std::string& symbol) {
  // Letters and arrows feed each other's codes: the "up" arrow arrives as "u", so it also serves a
  // text code containing u, and the letter u serves an arrow code. Numbers and morse reach only
  // codes of their own kind.
  auto shared = [](const std::string& k) {
    return k == SecretCode::INPUT_TEXT || k == SecretCode::INPUT_ARROWS;
  };
  std::string offered = symbol;
  if (kind == SecretCode::INPUT_ARROWS) {
    if (symbol == "up") offered = "u";
    else if (symbol == "down") offered = "d";
    else if (symbol == "left") offered = "l";
    else if (symbol == "right") offered = "r";
  }
  // Index walk: a code appended to the reward list does not change this list.
  for (size_t i = 0; i < list_codes.size(); ++i) {
    const Ref<SecretCode> code = list_codes[i];
    if (!code || !code->active) continue;
    if (!((shared(kind) && shared(code->input)) || code->input == kind)) continue;
    code->doInput(offered);
    if (code->get_complete()) {
      rewardList.push_back(code);
      showLight(true);
    }
  }
}

void UI_TownSecret::showLight(bool value) {
  auto reward = ui ? cast<KtUIButton>(ui->getAsset(REWARD)) : nullptr;
  if (!reward) return;
  reward->set_blend(vellum::display::BlendMode::Add);
  reward->set_visible(value);
  reward->ID = 1;
  // The running tween is kept and tested, so a second solved code does not stack another pulse on
  // the same alpha.
  if (value && !theTween && kite::tweens::KtTween::manager) {
    auto options = make<kite::tweens::TweenOptions>();
    options->type = kite::tweens::KtTween::PINGPONG;
    theTween = kite::tweens::KtTween::tween(reward, kite::tweens::KtTween::Values{{"alpha", 0}},
                                            1, options);
  }
}

void UI_TownSecret::clickReward() {
  if (rewardList.empty()) return;
  const Ref<SecretCode> code = rewardList.back();
  auto hub = OmniData::OMNI;
  // A reward is split at its dashes into item class, two further item values and a count.
  // "a-b-0-3" asks for 3 items; with any other number of parts than four the count is 0.
  const std::vector<std::string> parts = Conventions::split(code->reward, '-');
  const int32_t asked = parts.size() == 4 ? intOr0(parts[3]) : 0;
  // The inventory holds no more than its cap: a larger count would only be refused (and one
  // near 2^31 would hold the game in this loop).
  const int32_t count = std::min<int32_t>(asked, static_cast<int32_t>(Inventory::MAX_SAVED_ITEMS));
  auto inventory = hub && hub->party_data ? hub->party_data->_inventory : nullptr;
  // The code is used up only when its items fit: otherwise it stays lit for later.
  if (parts.size() >= 3 && inventory && count > 0 &&
      !inventory->hasRoom(static_cast<size_t>(count))) {
    if (auto state = kite::KtG::get_state())
      state->openSubState(InventoryFullNotice::make("$UI_INVENTORY_FULL_SECRET",
                                                    {{"<COUNT>", std::to_string(count)}}));
    return;
  }
  // Marked used before the reward's form is checked, so a reward of fewer than three parts still
  // spends its code, and setup leaves it out next time.
  code->active = false;
  if (hub && hub->gameProgress_normal)
    hub->gameProgress_normal->setGenericTrigger("code_" + code->id, "complete");
  if (parts.size() < 3) return;
  int32_t given = 0;
  // Ends early only when an item is refused and the inventory is full, so given then holds the
  // number handled before that refusal.
  for (; given < count && inventory; ++given)
    if (!inventory->addItem(make<InventoryEntry>(enums::ItemClasses::fromString(parts[0]),
                                                 parts[1], intOr0(parts[2]))) &&
        !inventory->hasRoom())
      break;
  // The screen tells what the party got.
  const std::string reward = given < asked && inventory ? parts[0] + "-" + parts[1] + "-" +
                                                              parts[2] + "-" + std::to_string(given)
                                                        : code->reward;
  Main::last_screen = Main::SCREEN_TOWN;
  // Given as it is made: the slot holds the gift and the code used before the screen tells it.
  Main::saveGame();
  // The null hero and the cost of -1 keep this from being taken for a recruit; the "item," prefix
  // names the kind of reward.
  kite::KtG::switchState(make<State_YouGot>(nullptr, -1, "item," + reward));
}

// Passes on at most one press and one release per frame; a negative code means there was none.
void UI_TownSecret::checkInput() {
  const auto& keys = kite::KtG::keys;
  if (!keys || !keysEnabled) return;
  const int32_t down = keys->firstJustPressed();
  if (down >= 0) doKey(down, true);
  const int32_t up = keys->firstJustReleased();
  if (up >= 0) doKey(up, false);
}

// Drives the button's own handlers, so a key takes the same route as the pointer. Keys without a
// name, or without a button of that name, do nothing.
void UI_TownSecret::doKey(int32_t key, bool down) {
  if (!ui) return;
  const auto& names = kite::input::keyboard::KtKey::toStringMap();
  auto at = names.find(key);
  if (at == names.end()) return;
  std::string name = at->second;
  Ref<kite::KtSprite> target;
  if (name == "SPACE" && morseWidget) {
    target = morseWidget;
  } else {
    static const char* DIGITS[] = {"ZERO", "ONE", "TWO",   "THREE", "FOUR",
                                   "FIVE", "SIX", "SEVEN", "EIGHT", "NINE"};
    // Widgets are named by digit or in lower case: "SEVEN" becomes "7", "UP" becomes "up" and "A"
    // becomes "a".
    for (int i = 0; i < 10; ++i)
      if (name == DIGITS[i]) name = std::string(1, static_cast<char>('0' + i));
    for (char& c : name)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    target = ui->getAsset(name);
  }
  auto button = cast<KtUIButton>(target);
  if (!button) return;
  if (down) button->onDownHandler();
  else button->onUpHandler();
}

}  // namespace com::corvanta::vexil

VELLUM_DEFINE_CLASS(com::corvanta::vexil::UI_TownSecret, "com.corvanta.vexil.UI_TownSecret",
                    vellum::core::Object) {}
