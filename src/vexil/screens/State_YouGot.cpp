/*
 * Shows one reward of the campaign (a spell, money, an item, a new hero, a recruit or the
 * new-game-plus notice) and hands it over when the player continues. `init` parses the reward
 * string and records the reward as started with the game progress; `create` picks the layout mode
 * and fills it through one of the `show` methods. A continue click then runs the matching
 * `onContinue` method, which books the reward as got, and the screen gives way to
 * `State_Transition` or to a call on `Main`. The record's kind and value strings must be the same
 * at start and at booking.
 */
#include "vexil/screens/State_YouGot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "kite/KtG.h"
#include "kite/KtSprite.h"
#include "kite/addons/ui/KtUI.h"
#include "kite/addons/ui/KtUIButton.h"
#include "kite/addons/ui/KtUICursor.h"
#include "kite/addons/ui/KtUIInputText.h"
#include "kite/addons/ui/KtUIRegion.h"
#include "kite/addons/ui/KtUIText.h"
#include "kite/addons/ui/U.h"
#include "kite/editors/EntitySprite.h"
#include "kite/editors/KtUIEntitySprite.h"
#include "kite/util/KtTimer.h"
#include "lexicon/Replace.h"
#include "vellum/Assets.h"
#include "vellum/core/Error.h"
#include "vellum/core/Num.h"
#include "vellum/core/Reflect.h"
#include "vexil/app/InventoryFullNotice.h"
#include "vexil/app/Main.h"
#include "vexil/app/Popup_Confirmation.h"
#include "vexil/app/VEXILStateModule.h"
#include "vexil/creatures/Factory_Defender.h"
#include "vexil/data/GraphicStyleData.h"
#include "vexil/data/OmniData.h"
#include "vexil/data/SquareScale.h"
#include "vexil/enums/ItemClasses.h"
#include "vexil/items/Inventory.h"
#include "vexil/items/Item.h"
#include "vexil/items/ItemIndex.h"
#include "vexil/items/ItemSlot.h"
#include "vexil/party/Character.h"
#include "vexil/party/CharacterClass.h"
#include "vexil/party/HeroEntry.h"
#include "vexil/party/HeroName.h"
#include "vexil/party/PartyData.h"
#include "vexil/progress/GameProgress.h"
#include "vexil/screens/State_Transition.h"
#include "vexil/spells/Spell.h"
#include "vexil/ui/CursorRegion.h"
#include "vexil/ui/UI_Recruit.h"
#include "vexil/util/Conventions.h"
#include "vexil/util/LexiconEx.h"
#include "vexil/util/SoundManager.h"
#include "vexil/util/StructStringStringInt.h"
#include "vexil/util/UU.h"

namespace com::corvanta::vexil {

using kite::addons::ui::KtUIButton;
using kite::addons::ui::KtUIInputText;
using kite::addons::ui::KtUIText;
using kite::addons::ui::U;
using vellum::core::cast;
using vellum::core::make;
using vellum::core::Num;
using vellum::core::Ref;

namespace {

// Replaces each flag in the text with the value at the same index, so both lists must run in step:
// {"<NUM>", "<THING>"} goes with {"3", name}.
std::string fill(const std::string& text, const std::vector<std::string>& flags,
                 const std::vector<std::string>& values) {
  return lexicon::Replace::flags(text, flags, values);
}

// The global hub may be null, which is why the callers test the result before reaching into it.
Ref<OmniData> omni() {
  return OmniData::OMNI;
}

// A slot fits when both the item class and the type match; one of the two is not enough. The item
// is read unchecked, so callers must rule out null first, as both do.
bool classTakes(const Ref<CharacterClass>& cls, const Ref<Item>& item) {
  if (!cls || !cls->itemSlots) return false;
  for (const auto& slot : *cls->itemSlots)
    if (slot && slot->itemClass == item->itemClass && slot->type == item->itemType) return true;
  return false;
}

}  // namespace

// Order matters: the fields are set first, `readThing` derives the reward from `_thing`, and only
// then can `recordOnMaking` tell which kind it is.
void State_YouGot::init(const Ref<Character>& hero, std::optional<int32_t> recruitCost,
                        const std::string& thing) {
  VEXILState::init();
  _char = hero;
  // -1 stands for no cost given. A cost of 0 is still above -1, so a hero handed over with it
  // counts as a recruit, while one without a cost is a hero to be named.
  _recruitCost = recruitCost.value_or(-1);
  _thing = thing;
  _isRecruit = hero && _recruitCost > -1;
  _xml_id = std::string(LAYOUT_ID);
  readThing();
  recordOnMaking();
}

// Picks one kind in the order spell, money, item, hero, so a hero passed along with a spell is not
// recorded. An item the index did not know leaves `_item_obj` null and is not recorded as an item.
void State_YouGot::recordOnMaking() {
  // Recorded as the screen is made, not as it opens: the save of the step that asked for it
  // follows at once, and that write holds the reward pending with the story moved on.
  if (_newgameplus) return;
  if (_spell && !_spell->empty())
    recordStarted("spell", *_spell);
  else if (_money >= 1)
    recordStarted("money", moneyValue());
  else if (_item_obj)
    recordStarted("item", _orig_item_str.value_or(""));
  else if (_char)
    recordStarted("hero", _char->get_charClass());
}

// Works from the raw arguments and not from a made screen, so pictures can be asked for before one
// exists. The kinds are told apart by the first field, as in `readThing`; items and the
// new-game-plus notice add no picture here.
std::vector<std::string> State_YouGot::picturesFor(const Ref<Character>& hero,
                                                   const std::string& thing) {
  std::vector<std::string> ids;
  auto o = omni();
  if (!o) return ids;
  const bool hd = o->isSpriteModeHD();
  // Keeps the first occurrence of each id in order and drops ids without an asset, so the list
  // holds no duplicates and nothing that cannot be loaded.
  const auto add = [&ids](const std::vector<std::string>& more) {
    for (const std::string& id : more)
      if (vellum::Assets::exists(id) && std::find(ids.begin(), ids.end(), id) == ids.end())
        ids.push_back(id);
  };
  const auto portrait = [&](const Ref<Character>& c) {
    if (o->factory_defender && c) add(o->factory_defender->getIconPictures(c, nullptr, "icon", true, false));
  };
  const auto f = Conventions::split(thing, ',');
  const std::string kind = f.empty() ? std::string() : f[0];
  if (kind == "spell") {
    portrait(o->party_data ? o->party_data->_mcguffin : nullptr);
    // The bubble is asked for in its HD form in both sprite modes because `showSpell` draws that
    // one whatever the mode.
    add({U::gfx("speech_bubble", "_hd", "ui", "doodads")});
    if (f.size() > 1 && !f[1].empty()) add({U::gfx(f[1], hd ? "_hd" : "_orig", "spells")});
  } else if (kind == "scrap" || kind == "gold" || kind == "money") {
    add({U::gfx("scrap_icon", hd ? "_hd" : "_orig", "ui", "doodads")});
  } else if (thing.empty()) {
    portrait(hero);
  }
  return ids;
}

std::vector<std::string> State_YouGot::picturesAhead() const { return picturesFor(_char, _thing); }

// For a hero already in the party the real character is drawn, with an empty reward string so that
// `picturesFor` takes its portrait branch. Otherwise the pictures are looked up by class alone.
std::vector<std::string> State_YouGot::namingPictures(const std::string& heroClass) {
  auto o = omni();
  if (!o || !o->factory_defender) return {};
  if (auto hero = o->party_data ? o->party_data->getHero(heroClass) : nullptr)
    return picturesFor(hero, std::string());
  // Still to join: a story hero, drawn in the hero's skin.
  return o->factory_defender->getGraphicPictures(heroClass, "defenders", "hero", "icon", true,
                                                 false, false);
}

// Splits "<kind>,<fields>" into the members the other methods test. An empty string leaves them
// untouched, which is the case of a plain hero or recruit; an unknown kind does the same, and
// without a hero `create` then finds nothing to show.
void State_YouGot::readThing() {
  if (_thing.empty()) return;
  const auto f = Conventions::split(_thing, ',');
  const std::string& kind = f[0];
  if (kind == "spell") {
    // A third field is joined back on with a comma: "spell,a,b" gives "a,b", while "spell,a" and
    // "spell,a,undefined" both give "a". An empty spell name counts as no spell in every later
    // test.
    _spell = f.size() > 1 ? std::optional<std::string>(f[1]) : std::nullopt;
    if (f.size() > 2 && !f[2].empty() && f[2] != "undefined")
      _spell = _spell.value_or("") + "," + f[2];
    _orig_spell_str = _spell;
  } else if (kind == "scrap" || kind == "gold" || kind == "money") {
    // The story's amount as the purse holds it: past 32 bits, the largest.
    _money = f.size() > 1 ? Num::heldInt(Num::parseFloat(f[1])) : 0;
    // The rest of the string, commas and all: the campaign replays an open reward from the
    // recorded "<amount>,<text>", so a text with a comma must come back whole.
    const size_t second = f.size() > 2 ? _thing.find(',', _thing.find(',') + 1) : std::string::npos;
    // For "gold,50,Hello, hero" the commas searched for stand at 4 and 7, so the text is
    // everything from 8 on, "Hello, hero", and `moneyValue` rebuilds "50,Hello, hero". With two
    // fields or fewer there is no text.
    _money_text = second != std::string::npos ? std::optional<std::string>(_thing.substr(second + 1))
                                              : std::nullopt;
  } else if (kind == "newgame+" || kind == "newgameplus") {
    _newgameplus = true;
  } else if (kind == "item") {
    const std::string list = f.size() > 1 ? f[1] : std::string();
    // Entries are separated by '|' and their parts by '-', as class-type-level-count.
    // "A-B-2-1|C-D-0-1" has two entries, so `_more_items` is 1, and the first one is shown as type
    // "B" at level 2 with a count of 1. Missing level and count read as 0.
    _all_items = std::make_shared<std::vector<std::string>>(Conventions::split(list, '|'));
    _more_items = static_cast<int32_t>(_all_items->size()) - 1;
    // The whole list is kept, not just the entry shown, because it is the value the reward is
    // recorded, booked and passed on with.
    _orig_item_str = list;
    const auto e = Conventions::split((*_all_items)[0], '-');
    const auto itemClass = enums::ItemClasses::fromString(e[0]);
    const std::string type = e.size() > 1 ? e[1] : std::string();
    const int32_t level = e.size() > 2 ? Num::parseInt(e[2]) : 0;
    _the_item_count = e.size() > 3 ? Num::parseInt(e[3]) : 0;
    try {
      _item_obj = ItemIndex::hubItem(itemClass, type, level);
    } catch (const std::exception&) {
      // An entry the item index does not know shows nothing.
      _item_obj = nullptr;
    }
  }
}

// Tests the kinds in a fixed order and shows the first that fits. An amount of 0 or less is no
// money reward and falls through to the later tests.
void State_YouGot::create() {
  actionSet = "MenuControls";
  VEXILState::create();
  if (cursor) cursor->byDirection = true;
  if (!_ui) return;
  // What this screen tells was saved with its record before it was made.
  Main::slotOnDisk();
  if (_newgameplus) {
    _ui->setMode("newgameplus");
    showNewGamePlus();
  } else if (_spell && !_spell->empty()) {
    _ui->setMode("spell");
    if (!showSpell(*_spell)) {
      // A pending one would be reopened, empty, at every check: it is booked as got.
      recordGot("spell", *_spell);
      std::fputs(("the reward screen has nothing to show for the spell \"" + *_spell +
                  "\"; it is booked as got\n")
                     .c_str(),
                 stderr);
      std::fflush(stderr);
      _nothing = true;
    }
  } else if (_money >= 1) {
    _ui->setMode("money");
    showMoney(_money, _money_text.value_or(""));
  } else if (_item_obj) {
    _ui->setMode("item");
    showItem(_item_obj);
  } else if (_char && _isRecruit) {
    _ui->setMode("recruit");
    showRecruit(_char);
  } else if (_char) {
    _ui->setMode("character");
    showCharacter(_char);
  } else {
    _nothing = true;
  }
  // Covers both an unknown spell and a reward with no content. The text and icon assets are hidden
  // one by one, and those the layout lacks are skipped; the continue button stays as the way out.
  if (_nothing) {
    _ui->setMode("one_button_continue");
    for (const char* id : {"text_title", "text_body", "text_title_big", "text_blurb",
                           "text_recruit", "text_cant_equip", "text_input", "reg_icon",
                           "btn_cant_equip"})
      if (auto a = _ui->getAsset(id)) a->set_visible(false);
  }
  // The sound comes after a short delay. The timer is held in a member so that `destroy` can
  // cancel it; left running, it could play after the screen has gone.
  _getTimer = make<kite::util::KtTimer>();
  _getTimer->start(GET_SOUND_DELAY, kite::util::KtTimer::Callback([](const auto&) {
                     if (SoundManager::GAME) SoundManager::GAME->playSFX("get", true);
                   }));
  UU::roundThing(_ui);
}

// A continue taken from the name field ends the step at once, since `onContinue` may already have
// asked for another screen or opened a notice. An open sub-state blocks this path, so a key meant
// for a popup does not accept the name behind it.
void State_YouGot::update(double elapsed) {
  // Read by the module before the keys: while the name has them, letters only type.
  _nameKeys.follow(cursor.get());
  if (module) module->fieldTypes = _nameKeys.typing() && !_nameKeys.arrowLeaves();
  // Return or A with the hand on the name takes it, as on Continue.
  if (!subState && _nameKeys.pressedOnStop(cursor.get())) {
    onContinue();
    return;
  }
  VEXILState::update(elapsed);
}

void State_YouGot::destroy() {
  _nameKeys.detach();
  if (_getTimer) _getTimer->cancel();
  _getTimer = nullptr;
  VEXILState::destroy();
}

// Books only a recruit or an item. Spells, money and a hero to be named are booked in their
// continue methods, together with being handed over, so closing the screen without continuing
// leaves them started and not yet got.
void State_YouGot::bookOnClose() {
  if (_nothing) return;
  if (_char && _isRecruit)
    recordGot("hero", _char->get_charClass());
  else if (!_char && !(_spell && !_spell->empty()) && _money < 1 && _item_obj)
    recordGot("item", _orig_item_str.value_or(""));
}

// Used for recording and for booking alike, so both carry the same string. A missing text still
// leaves the comma: 50 without text gives "50,".
std::string State_YouGot::moneyValue() const {
  return std::to_string(_money) + "," + _money_text.value_or("");
}

// Does nothing when no campaign is in play; the same holds for `recordGot`.
void State_YouGot::recordStarted(const std::string& kind, const std::string& value) {
  if (auto progress = omni() ? omni()->get_currGameProgress() : nullptr)
    progress->startedYouGot(kind, value);
}

void State_YouGot::recordGot(const std::string& kind, const std::string& value) {
  if (auto progress = omni() ? omni()->get_currGameProgress() : nullptr)
    progress->gotYouGot(kind, value);
}

// A missing asset, or one that is not a text, is passed over, so the `show` methods can name texts
// a layout does not have. `_ui` itself must exist, which `create` makes sure of before calling
// them.
void State_YouGot::setText(const std::string& id, const std::string& text) {
  if (auto t = cast<KtUIText>(_ui->getAsset(id))) t->set_text(text);
}

// Reads the height of "reg_icon", so it must run before `placeIcon` takes that region away; -1 is
// passed when the region is missing. An empty sprite replaces a missing portrait, so callers get a
// non-null result.
Ref<kite::KtSprite> State_YouGot::heroIcon(const Ref<Character>& hero) {
  Ref<kite::KtSprite> icon;
  auto o = omni();
  if (o && o->factory_defender) {
    auto spot = _ui->getAsset("reg_icon");
    icon = o->factory_defender->getIcon(hero, nullptr, true, true, false,
                                        spot ? spot->get_height() : -1);
  }
  return icon ? icon : make<kite::KtSprite>(0.0, 0.0);
}

// Centres the icon in the placeholder region: a region at x 100 and 80 wide puts an icon 50 wide
// at 115. The region is then removed, so a second icon placed this way would keep its own
// position.
void State_YouGot::placeIcon(const Ref<kite::KtSprite>& icon) {
  if (!icon) return;
  if (auto spot = _ui->getAsset("reg_icon")) {
    icon->set_x(spot->x + (spot->get_width() - icon->get_width()) * 0.5);
    icon->set_y(spot->y + (spot->get_height() - icon->get_height()) * 0.5);
    _ui->removeAsset("reg_icon");
  }
  _ui->add(icon);
}

// Centres the body text between the icon's lower edge and 5 pixels above the button. With the icon
// ending at 300, the button at 505 and a text 60 high, the gap is 200 and the text starts at 370.
// The icon must be placed and the text set beforehand, as both enter into the sum.
void State_YouGot::placeBody(const Ref<kite::KtSprite>& icon) {
  auto body = _ui->getAsset("text_body");
  auto button = _ui->getAsset("btn_continue");
  if (!body || !button || !icon) return;
  const double bottom = icon->y + icon->get_height();
  const double gap = (button->y - 5) - bottom;
  body->set_y(bottom + (gap - body->get_height()) * 0.5);
}

// Centres the blurb between the top of the screen and the panel: a panel at 120.7 and a blurb 40
// high give y = 40. Call it after the blurb's text is set, because the text's height is used.
void State_YouGot::placeBlurb() {
  auto blurb = _ui->getAsset("text_blurb");
  auto back = _ui->getAsset("back");
  if (!blurb || !back) return;
  blurb->set_y((std::floor(back->y) - blurb->get_height()) * 0.5);
}

// Answers for the heroes in the party now, whereas `anyClassCanEquip` asks every class in the
// game. Together they let `showItem` tell "not yet" from "never".
bool State_YouGot::partyCanEquip(const Ref<Item>& item) {
  auto o = omni();
  if (!item || !o || !o->party_data) return false;
  auto all = o->party_data->getAllCharacters(true);
  if (!all) return false;
  // Only neighbours are compared, so a class that turns up again later in the list is checked once
  // more; that costs time but does not change the answer.
  std::optional<std::string> lastClass;
  for (const auto& hero : *all) {
    if (!hero) continue;
    const std::string cls = hero->get_charClass();
    // Heroes of one class side by side answer alike.
    if (lastClass && *lastClass == cls) continue;
    lastClass = cls;
    if (o->list_classes)
      for (const auto& c : *o->list_classes)
        if (c && c->id == cls && classTakes(c, item)) return true;
  }
  return false;
}

bool State_YouGot::anyClassCanEquip(const Ref<Item>& item) {
  auto o = omni();
  if (!item || !o || !o->list_classes) return false;
  for (const auto& cls : *o->list_classes)
    if (cls && classTakes(cls, item)) return true;
  return false;
}

// Lays out the first item of the list. "Never" means that no class has a fitting slot; an item
// that some class outside the party could use gets the "not yet" text with its name in it.
void State_YouGot::showItem(const Ref<Item>& item) {
  const bool equippable = partyCanEquip(item);
  const bool never = !equippable && !anyClassCanEquip(item);
  if (_more_items < 1 && !never && !equippable) {
    _ui->setMode("cant_equip");
    if (auto b = _ui->getAsset("btn_cant_equip")) b->set_active(false);
  }
  // With further items in the list the continue button tells how many are left instead of its
  // usual label.
  if (_more_items >= 1)
    if (auto b = cast<KtUIButton>(_ui->getAsset("btn_continue")); b && b->label)
      b->label->set_text(fill(UU::sysTxt("$MISC_X_MORE"), {"<X>"},
                                                 {std::to_string(_more_items)}));
  if (!equippable)
    setText("text_cant_equip",
            never ? UU::sysTxt("$YOU_GOT_NO_EQUIP")
                  : fill(UU::sysTxt("$YOU_GOT_NO_EQUIP_YET"), {"<THING>"},
                                            {UU::upperText(item->get_name())}));
  if (_more_items < 1 && !equippable) _ui->setMode("one_button_continue");

  auto o = omni();
  const bool hd = o && o->isSpriteModeHD();
  // The original style's size in both: the item index draws the HD art at it.
  const double h = o && o->GRAPHICS ? o->GRAPHICS->getHeight("item_big") : 0;
  // The figure is meant for a window 1200 high: a height of 100 in a window of 600 gives an icon
  // size of 50. Without style data the size is 0.
  const double size = std::floor(kite::KtG::height / 1200.0 * h);
  Ref<kite::KtSprite> icon;
  if (o && o->itemIndex)
    icon = o->itemIndex->getIcon(item->itemClass, item->itemType, item->level, true, size,
                                 nullptr, hd);
  if (!icon) icon = make<kite::KtSprite>(0.0, 0.0);
  placeIcon(icon);

  // The description serves as a key into the "items" texts; when it is not found there, it is
  // shown as it stands.
  std::string body = item->getDescription();
  if (o && o->LOCALE_DATA)
    body = o->LOCALE_DATA->get(body, std::string("items"), true).value_or(body);
  setText("text_body", body);

  const std::string name = U::FU_(item->get_name());
  // A count of exactly 1 shows the bare name, which has no flags to fill. Any other count,
  // including the 0 of an entry without one, uses the sentence with number and name.
  const std::string base = _the_item_count == 1 ? UU::FU_(item->get_name())
                                                : UU::sysTxt("$YOU_GOT_X") + "!";
  setText("text_title", fill(base, {"<NUM>", "<THING>"},
                                                {std::to_string(_the_item_count), name}));
  placeBody(icon);
}

void State_YouGot::showNewGamePlus() {
  setText("text_body", UU::sysTxt("$YOU_GOT_NEW_GAME_PLUS_TEXT"));
  setText("text_title", UU::sysTxt("$YOU_GOT_NEW_GAME_PLUS_TITLE"));
}

// The text arrives as a key and is looked up only when there is one; an empty key clears the body.
void State_YouGot::showMoney(int32_t amount, const std::string& bodyKey) {
  auto o = omni();
  const bool hd = o && o->isSpriteModeHD();
  auto icon = make<kite::KtSprite>(0.0, 0.0);
  // The original's picture grows with the window's height; the HD one stands at its size.
  const std::string path = U::gfx("scrap_icon", hd ? "_hd" : "_orig", "ui", "doodads");
  if (auto key = U::loadMonoScaledImage(
          path, SquareScale::figureScale(kite::KtG::height / 600.0, SquareScale::fineness(path))))
    icon->loadGraphic(*key);
  placeIcon(icon);
  setText("text_body", bodyKey.empty() ? std::string() : UU::sysTxt(bodyKey));
  setText("text_title", fill(UU::sysTxt("$YOU_GOT_MONEY"), {"<MONEY>"},
                                                {std::to_string(amount)}));
  placeBody(icon);
}

// Returns false before anything is added to the layout when the party, its `_mcguffin` or the
// spell is missing. `create` relies on that to book the reward and fall back to the empty screen.
bool State_YouGot::showSpell(const std::string& spell) {
  auto o = omni();
  auto party = o ? o->party_data : nullptr;
  auto keeper = party ? party->_mcguffin : nullptr;
  Ref<Spell> data;
  if (keeper) {
    // A spell the lookup throws on is treated like one it returns nothing for, so a bad name in
    // the story data does not end the game.
    try {
      data = party->getSpell(spell, keeper, 1);
    } catch (const std::exception&) {
      data = nullptr;
    }
  }
  // The title and description need the spell's data.
  if (!data) return false;
  const bool hd = o->isSpriteModeHD();
  Ref<kite::KtSprite> head;
  if (o->factory_defender) {
    auto spot = _ui->getAsset("reg_icon");
    head = o->factory_defender->getIcon(keeper, nullptr, true, true, false,
                                        spot ? spot->get_height() : -1);
  }
  if (!head) head = make<kite::KtSprite>(0.0, 0.0);
  placeIcon(head);
  setText("text_blurb", fill(UU::sysTxt("$MCGUFFIN_LEARN_SPELL"), {"<MCG>"},
                                                {keeper->get_name()}));
  auto bubble = make<kite::KtSprite>(0.0, 0.0);
  if (auto key = U::loadMonoScaledImage(U::gfx("speech_bubble", "_hd", "ui", "doodads"),
                                        kite::KtG::height / 1200.0))
    bubble->loadGraphic(*key);
  _ui->add(bubble);
  // The bubble starts at the portrait's right edge and is raised by a fifth of its own height: 100
  // high puts it 20 above the portrait's top. The portrait must therefore be placed first.
  bubble->set_x(head->x + head->get_width());
  bubble->set_y(head->y - std::floor(bubble->get_height() * 0.2));
  auto icon = make<kite::KtSprite>(0.0, 0.0);
  const std::string spellPath = U::gfx(spell, hd ? "_hd" : "_orig", "spells");
  if (auto key = U::loadMonoScaledImage(
          spellPath,
          SquareScale::figureScale(kite::KtG::height / 600.0, SquareScale::fineness(spellPath))))
    icon->loadGraphic(*key);
  icon->set_y(bubble->y + (bubble->get_height() - icon->get_height()) * 0.5);
  // Centres the icon in the square at the bubble's right end, leaving the left part to the tail.
  // In a bubble 120 by 100 with an icon of 60 the square begins at 20 and the icon at 40, which
  // leaves 20 on each side.
  icon->set_x(bubble->x + (bubble->get_width() - bubble->get_height()) +
              (bubble->get_height() - icon->get_height()) * 0.5);
  _ui->add(icon);
  setText("text_title_big", UU::sysTxt("$SKILL_" + UU::upperText(keeper->get_charClass()) +
                                           "_A_" + UU::upperText(data->name),
                                       "u"));
  setText("text_body", data->getText(data->_x, data->_y, data->_z));
  placeBlurb();
  return true;
}

// Only a hero to be named comes here, so this is where the name field gets its keys. The current
// name is filled in with the caret behind it, and can be accepted as it is or typed over.
void State_YouGot::showCharacter(const Ref<Character>& hero) {
  if (auto input = cast<KtUIInputText>(_ui->getAsset("text_input"))) {
    HeroName::fit(*input);
    input->set_text(HeroName::shown(hero->get_name()));
    input->set_hasFocus(true);
    input->set_caretIndex(input->textLength());
    _nameKeys.attach(*_ui, input, "text_input_pick", cursor.get());
  }
  placeIcon(heroIcon(hero));
  auto o = omni();
  if (hero->get_isHero() && o && o->factory_defender) {
    // Kept beyond the biography shown here: `onContinueChar` hands out the equipment listed in
    // this entry. A recruit goes through `showRecruit`, which does not fetch it.
    _hero_data = o->factory_defender->getHeroEntry(hero->get_charClass());
    if (_hero_data) {
      if (_hero_data->bio) setText("text_blurb", UU::sysTxt(*_hero_data->bio));
      placeBlurb();
    }
  }
}

void State_YouGot::showRecruit(const Ref<Character>& hero) {
  // As the recruit panel previewed him, whole: the naming reward's big icon is the bust a
  // portrait box cuts from below, which no other screen shows of a recruit.
  Ref<kite::KtSprite> figure;
  auto o = omni();
  if (auto spot = _ui->getAsset("reg_icon"); spot && o && o->factory_defender) {
    auto graphics = o->factory_defender->getIconGraphic(hero, nullptr, "icon", true);
    if (graphics && graphics->get_skin()) {
      auto icon = make<kite::editors::EntitySprite>(0.0, 0.0);
      UI_Recruit::drawPreview(graphics, icon,
                              make<kite::addons::ui::KtUIRegion>(spot->x, spot->y,
                                                                 spot->get_width(),
                                                                 spot->get_height()),
                              true);
      // The region is removed only once a preview has been drawn, because the fallback below still
      // needs it for the portrait's size and place.
      _ui->removeAsset("reg_icon");
      _ui->add(icon);
      figure = icon;
    }
  }
  if (!figure) placeIcon(heroIcon(hero));
  std::string className;
  try {
    // A class name that cannot be had leaves a blank in the sentence; the recruit still joins.
    className = UU::sysTxt(hero->get_className());
  } catch (const std::exception&) {
    className.clear();
  }
  setText("text_recruit", fill(UU::sysTxt("$YOU_GOT_JOIN"),
                                                  {"<NAME>", "<CLASS>"},
                                                  {hero->get_name(), className}));
}

// The base class sees the event first. A button with no parameter, or one other than continue and
// equip, only gives the name field its focus back, as does a refused name.
void State_YouGot::getEvent(const std::string& name, const Sender& sender,
                            const vellum::core::Dynamic& data, const Params& params) {
  VEXILState::getEvent(name, sender, data, params);
  if (name == "click_button") {
    const std::string first =
        params && !params->empty() && !params->at(0).isNull() ? params->at(0).toString() : "";
    if (first == "continue")
      onContinue();
    else if (first == "equip")
      onEquip();
    else
      restoreInputFocus();
  } else if (name == ChosenNameField::REFUSED_EVENT) {
    restoreInputFocus();
  } else if (name == InventoryFullNotice::EVENT && _gearRefused) {
    // The flag is cleared before leaving, so a repeated notice event does not leave the screen
    // twice. It also keeps such notices from acting on a screen that opened none.
    _gearRefused = false;
    leaveAfterChar();
  }
}

// The recruit's end is left to `Main`, with the class as value; a story hero goes straight to the
// hub, which moves the campaign on.
void State_YouGot::leaveAfterChar() {
  if (_isRecruit)
    Main::endYouGotScreen("character", _char->get_charClass());
  else
    kite::KtG::switchState(make<State_Transition>());
}

// Without a name field this does nothing, so it may be called from every kind of reward.
void State_YouGot::restoreInputFocus() {
  if (!_ui) return;
  auto input = cast<KtUIInputText>(_ui->getAsset("text_input"));
  if (input && !input->hasFocus) input->set_hasFocus(true);
  // The keys' hand shown goes with it, or its next frame would take the focus away again.
  if (cursor && cursor->visible && _nameKeys.pick()) cursor->jumpTo(_nameKeys.pick());
}

// Books the item just as continuing does and differs only in the kind passed on, "item_equip"
// instead of "item".
void State_YouGot::onEquip() {
  recordGot("item", _orig_item_str.value_or(""));
  Main::endYouGotScreen("item_equip", _orig_item_str.value_or(""));
}

// Each path must leave the screen exactly once. The item, hero and new-game-plus branches do so
// themselves and return; spell and money set `done` and share the switch at the end.
void State_YouGot::onContinue() {
  if (_nothing) {
    // What was booked on the way in is kept.
    Main::saveGame(true, true);
    kite::KtG::switchState(make<State_Transition>());
    return;
  }
  bool done = false;
  if (_spell && !_spell->empty()) done = onContinueSpell();
  // The hero branch returns in either case: false means that the name was refused or that the
  // full-inventory notice is open, and the player has to stay here for now.
  if (_char) {
    if (onContinueChar()) leaveAfterChar();
    return;
  } else if (_money > 0) {
    done = onContinueMoney();
  } else if (_item_obj) {
    onContinueItem();
    Main::endYouGotScreen("item", _orig_item_str.value_or(""));
    return;
  } else if (_newgameplus) {
    const auto f = Conventions::split(_thing, ',');
    // "newgame+,a,b" passes on "a" and "b". With fewer than three fields both are passed empty, so
    // a lone second field is not used.
    const bool both = f.size() >= 3;
    Main::endPartyScreen(both ? f[1] : "", both ? f[2] : "", nullptr, false);
    return;
  }
  if (done) kite::KtG::switchState(make<State_Transition>());
}

bool State_YouGot::onContinueItem() {
  recordGot("item", _orig_item_str.value_or(""));
  return true;
}

// Learning and booking both come before the save, so the file holds either both or neither. Saved
// in between, the spell could be booked and lost, or learned and offered again.
bool State_YouGot::onContinueSpell() {
  if (auto o = omni(); o && o->party_data) o->party_data->learnSpell(_orig_spell_str.value_or(""));
  recordGot("spell", _orig_spell_str.value_or(""));
  // The story saved before this screen opened: a restart would lose the spell unsaved.
  Main::saveGame(true, true);
  return true;
}

// Follows the same order as the spell: pay, book, then save, so a reload can neither pay twice nor
// lose the amount.
bool State_YouGot::onContinueMoney() {
  if (auto o = omni(); o && o->party_data) o->party_data->getGold(_money);
  recordGot("money", moneyValue());
  // As for a spell: the gold paid is kept at once.
  Main::saveGame(true, true);
  return true;
}

std::string State_YouGot::storedName(const std::string& typed) {
  return HeroName::kept(typed);
}

// Returns whether the screen may be left now. The name check comes first, so a refused name
// changes neither the hero nor the party.
bool State_YouGot::onContinueChar() {
  if (!_isRecruit && _ui) {
    if (auto input = cast<KtUIInputText>(_ui->getAsset("text_input"))) {
      if (_nameKeys.refuses(this)) return false;
      _char->set_name(storedName(input->text));
    }
  }
  auto o = omni();
  int32_t refused = 0;
  if (o && o->party_data) {
    // The hero joins under the final name and before the equipment is made, which is created
    // directly on this character. In a new-game-plus campaign (`PLAY_PLUS`) the starting equipment
    // is left out.
    o->party_data->addCharacter(_char);
    if (_char->get_isHero() && _hero_data && !o->PLAY_PLUS && _hero_data->equipment)
      for (const auto& entry : *_hero_data->equipment) {
        if (!entry) continue;
        const auto cls = enums::ItemClasses::fromString(entry->a);
        if (cls == enums::ItemClass::Empty) continue;
        // An entry the item catalogue lacks is skipped like an unknown class: a hero joining
        // must not stop the story.
        try {
          // Creation is tried first and the room is asked for only if it fails. A piece that fails
          // while there is still room is not counted, so the notice speaks only of a full
          // inventory.
          if (!o->party_data->createItemOn(cls, entry->b.value_or(""), entry->x, _char) &&
              !o->party_data->_inventory->hasRoom())
            ++refused;
        } catch (const vellum::core::Error&) {
          continue;
        }
      }
  }
  // Booking and saving come before the notice, so quitting while it is open does not undo the
  // joining.
  recordGot("hero", _char->get_charClass());
  Main::saveGame(true, true);
  if (refused > 0) {
    // Joined and saved: the notice only tells what the full inventory could not take.
    _gearRefused = true;
    openSubState(InventoryFullNotice::make("$UI_INVENTORY_FULL_JOIN",
                                           {{"<NAME>", _char->get_name()}}));
    // False keeps `onContinue` from switching screens under the notice; its closing event reaches
    // `getEvent`, which then leaves.
    return false;
  }
  return true;
}

}  // namespace com::corvanta::vexil

VELLUM_DEFINE_CLASS(com::corvanta::vexil::State_YouGot, "com.corvanta.vexil.State_YouGot",
                    com::corvanta::vexil::VEXILState) {}
