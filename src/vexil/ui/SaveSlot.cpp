/*
 * Shows one save slot from its file and passes clicks on its buttons to the screen that owns it.
 * init() loads the layout, readSave() turns the file into eight save objects or marks the slot
 * damaged, and initSlot() picks a mode and fills in hero, stars, play time, date and party.
 * setMode() gives the shared buttons their action, slot number and tooltips. Clicks return through
 * _onClickButton() and go to the owner in ptr_state with slot_id. The slot destroys its save
 * objects in destroy().
 */
#include "vexil/ui/SaveSlot.h"

#include <cmath>
#include <ctime>
#include <filesystem>
#include <sstream>

#include "kite/KtG.h"
#include "kite/addons/ui/Anchor.h"
#include "kite/addons/ui/FontDef.h"
#include "kite/addons/ui/IHasParams.h"
#include "kite/addons/ui/IKtUIState.h"
#include "kite/addons/ui/KtUIButton.h"
#include "kite/addons/ui/KtUISprite.h"
#include "kite/addons/ui/KtUIText.h"
#include "kite/addons/ui/KtUITooltipManager.h"
#include "kite/addons/ui/TooltipData.h"
#include "kite/addons/ui/TooltipFixedPosition.h"
#include "kite/addons/ui/TooltipStyle.h"
#include "kite/addons/ui/U.h"
#include "kite/editors/KtUIEntitySprite.h"
#include "kite/graphics/KtGraphic.h"
#include "kite/input/KtBaseKeyList.h"
#include "kite/input/keyboard/KtKeyboard.h"
#include "kite/math/KtPoint.h"
#include "kite/system/frontEnds/BitmapFrontEnd.h"
#include "kite/util/KtDestroyUtil.h"
#include "vellum/core/Error.h"
#include "vellum/core/Reflect.h"
#include "vellum/core/Trace.h"
#include "vellum/display/BitmapData.h"
#include "vellum/geom/Rectangle.h"
#include "vexil/app/Main.h"
#include "vexil/battle/BattleLayout.h"
#include "vexil/creatures/Factory_Defender.h"
#include "vexil/data/OmniData.h"
#include "vexil/data/SquareScale.h"
#include "vexil/party/CharacterSave.h"
#include "vexil/party/PartySaveData.h"
#include "vexil/progress/BonusProgress.h"
#include "vexil/progress/GameProgress.h"
#include "vexil/progress/JournalProgress.h"
#include "vexil/progress/SaveDocument.h"
#include "vexil/progress/SaveLoad.h"
#include "vexil/ui/ISaveSlotOwner.h"
#include "vexil/util/Conventions.h"
#include "vexil/util/UU.h"

namespace com::corvanta::vexil {

using kite::addons::ui::KtUI;
using kite::addons::ui::KtUIText;
using vellum::core::cast;
using vellum::core::Dynamic;
using vellum::core::make;
using vellum::core::Ref;

namespace {

// The locale's text of a key; its English wording while no locale holds it (no tables loaded).
std::string shownText(const std::string& key, const char* english) {
  const std::string text = UU::sysTxt(key, "", true);
  // A lookup that hands back the key itself counts as not found, just like an empty text.
  return text.empty() || text == key ? std::string(english) : text;
}

}  // namespace

// The base gets an empty element, so the real one is loaded only by loadStuff(), once slot_id is
// settled. readSave() has to come before initSlot(), which chooses the mode from what was read.
void SaveSlot::init(const XmlElement& element, IEventGetter* receiver, int32_t slot) {
  auto* receiverUI = dynamic_cast<KtUI*>(receiver);
  Ref<KtUI> super = receiverUI ? receiverUI->self<KtUI>() : nullptr;
  KtUI::init(XmlElement(), receiver, super, receiverUI ? receiverUI->get_tongue() : nullptr);
  // A slot of -1 means the number stands in the element's "slot" attribute, or is 0 when it has
  // none.
  slot_id = slot == -1 ? kite::addons::ui::U::xml_i(element, "slot", 0) : slot;
  loadStuff(element);
  valid = true;
  readSave();
  // The owner is the receiver itself or, when the receiver is a UI, that UI's own receiver; the
  // search goes no further up. With neither, the click handlers do nothing.
  if (auto* screen = dynamic_cast<ISaveSlotOwner*>(receiver))
    ptr_state = screen;
  else if (receiverUI)
    ptr_state = dynamic_cast<ISaveSlotOwner*>(receiverUI->get_receiver());
  initSlot();
}

void SaveSlot::loadStuff(const XmlElement& element) {
  load(element);
  set_name(kite::addons::ui::U::xml_name(element));
}

// Ends in one of three states: save objects set, damaged set, or neither, which is a slot without
// a file. It does not throw for a bad file that readSlot() reports by exception, so initSlot()
// still runs.
void SaveSlot::readSave() {
  SaveDocument::SaveObjects objects;
  std::string why;
  try {
    objects = SaveLoad::readSlot(slot_id, "", why);
  } catch (const std::exception& e) {
    // One unreadable slot shows damaged; the others and the screen go on.
    vellum::core::Trace::trace(Dynamic("SaveSlot " + std::to_string(slot_id) + ": " +
                                       Main::slotFile(std::to_string(slot_id)) + ": " + e.what()));
    damaged = true;
    return;
  }
  // All eight objects are taken by index below, so a shorter list can't be used, nor one without
  // party data at its head.
  if (objects.size() < 8 || !objects[0]) {
    const std::string file = Main::slotFile(std::to_string(slot_id));
    std::error_code ec;
    // Tells a broken save from an unused slot: with no file the slot is merely empty.
    // symlink_status() does not follow links, so a link whose target is gone still counts as a
    // file.
    damaged = std::filesystem::exists(std::filesystem::symlink_status(file, ec));
    // A slot shown damaged is told by its file and what is wrong with it, once the reader has
    // not told it already (its lines begin with the file).
    if (damaged && why.rfind(file, 0) != 0) {
      // No reason, or the bare "not a save", explains little, so the file is read once more just
      // for a better one; the text itself is thrown away.
      if (why.empty() || why == "not a save") {
        try {
          Main::readSaveText(UU::readCapped(file, Main::MAX_SAVE_BYTES), file, &why);
        } catch (const vellum::core::Error& e) {
          why = e.message();
        }
      }
      // rfind() with position 0 matches only at the start, so the file name is put in front once
      // and never doubled.
      if (why.rfind(file, 0) != 0) why = file + ": " + (why.empty() ? "not a save" : why);
      vellum::core::Trace::trace(Dynamic("SaveSlot " + std::to_string(slot_id) + ": " + why));
    }
    return;
  }
  // These positions are the same as in getSaveObjects(). Changing one order without the other
  // would export objects under the wrong role.
  data = cast<PartySaveData>(objects[0]);
  prog = cast<GameProgress>(objects[1]);
  bonus = cast<BonusProgress>(objects[2]);
  journal = cast<JournalProgress>(objects[3]);
  prog_plus = cast<GameProgress>(objects[4]);
  bonus_plus = cast<BonusProgress>(objects[5]);
  journal_plus = cast<JournalProgress>(objects[6]);
  battle_layout = cast<BattleLayout>(objects[7]);
}

SaveDocument::SaveObjects SaveSlot::getSaveObjects() const {
  return {data, prog, bonus, journal, prog_plus, bonus_plus, journal_plus, battle_layout};
}

// An empty element is the answer for "nothing to export": no slot, no data or no campaign
// progress.
vellum::xml::XmlElement SaveSlot::exportSaveSlot(const Ref<SaveSlot>& slot) {
  if (!slot || !slot->hasData() || !slot->prog) return XmlElement();
  return SaveDocument::generateSaveXML(slot->getSaveObjects());
}

void SaveSlot::initSlot() {
  // True only when progress was read but the hero is missing or has no class. Such a slot is shown
  // as empty or damaged and then cleaned; one without progress leaves this false and skips
  // cleanSlot().
  const bool noHero = prog && (!data || !data->mcguffin || data->mcguffin->_charClass.empty());
  if (!prog || noHero) {
    setMode(damaged ? "damaged" : "empty");
    removeAsset("icon_text", true);
    if (noHero) cleanSlot();
    return;
  }
  const bool beaten = prog->checkGameBeaten(false) > 0;
  const bool plusBegun = prog_plus && !prog_plus->visiblePearls.empty();
  // A begun second pass wins over a beaten campaign: beaten with visible pearls in prog_plus gives
  // "play_plus", beaten without them "new_game_plus", and anything else "play".
  setMode(plusBegun ? "play_plus" : beaten ? "new_game_plus" : "play");

  const auto& hero = data->mcguffin;
  placeStars();
  placeHeroIcon();
  if (auto name = getKtText("name", true))
    name->set_text(hero->_name + "\n" + UU::FU(shownText("$MISC_LEVEL", "level")) + " " +
                   std::to_string(hero->_level));
  // Each pass is cut to whole seconds before adding: 59.9 and 59.9 give 118, not 119.
  double seconds = std::trunc(prog->secPlayed);
  if (prog_plus) seconds += std::trunc(prog_plus->secPlayed);
  if (auto time = getKtText("time", true)) time->set_text(playTime(seconds));
  if (auto date = getKtText("date", true)) date->set_text(saveDate(prog->timeLastSaved));
  auto stars = getStars(true, true);
  if (auto blue = getKtText("text_star_blue", true)) blue->set_text(": " + starText(stars->x));
  if (auto gold = getKtText("text_star_gold", true)) gold->set_text(": " + starText(stars->y));
  showParty();
}

void SaveSlot::placeStars() {
  // HD art is scaled by the window's height against 1200 rows, so 720 rows give 0.6, and it is
  // smoothed; the original art takes a whole factor and stays unsmoothed.
  const bool hd = OmniData::OMNI && OmniData::OMNI->isSpriteModeHD();
  // At the window's scale, as the slot around them: the original art's 800 x 600 size times
  // the height's unit (a whole 1 at 720 rows had left them the one picture drawn 1:1).
  const double scale = hd ? kite::KtG::height / 1200.0 : SquareScale::wholeFactor(1);
  kite::addons::ui::ScaleOptions options;
  options.smooth = hd;
  for (const char* id : {"star_blue", "star_gold"}) {
    const auto key = kite::addons::ui::U::loadMonoScaledImage(
        kite::addons::ui::U::gfx(std::string(hd ? "_hd" : "_orig") + "/worldmap/" + id), scale,
        options);
    // Without the picture the placeholder stays.
    if (!key || !getAsset(id, true)) continue;
    replaceAsset(id, make<kite::addons::ui::KtUISprite>(0, 0, kite::system::KtGraphicAsset(*key)));
  }
}

// Relies on initSlot() having checked data->mcguffin. The placeholder gives the icon its height
// and place and is then removed, even when the factory makes no icon.
void SaveSlot::placeHeroIcon() {
  auto holder = getAsset("icon", true);
  auto back = getAsset("back", true);
  auto factory = OmniData::OMNI ? OmniData::OMNI->factory_defender : nullptr;
  if (!holder || !factory) return;
  auto icon = factory->getIcon(nullptr, data->mcguffin, true, true, false, holder->get_height());
  removeAsset("icon", true);
  if (!icon) return;
  // The placeholder has already left the layout, but the local reference keeps the object alive
  // for these reads.
  icon->x = holder->x;
  icon->y = holder->y;
  // Widgets stand in the screen's coordinates: the panel's own top is its y.
  if (back) {
    const double limit = back->y + CROP_SHARE * back->get_height();
    // An icon that ends above the limit is centred in the panel: a panel at y 100 and 200 high
    // with an icon 80 high gives y 160. One that reaches the limit keeps the placeholder's y and
    // is cut off there.
    if (icon->y + icon->get_height() < limit)
      icon->y = std::trunc(back->y + (back->get_height() - icon->get_height()) * 0.5);
    else
      cropHeroIcon(icon, limit);
  }
  add(icon);
}

std::string SaveSlot::cropKey(int32_t slot) {
  return "save_icon_crop" + std::to_string(slot);
}

// Replaces the icon's picture with a copy cut at the limit. A bitmap already cached under the
// slot's key is used as it is and not composed again; without a cache the icon stays uncut.
void SaveSlot::cropHeroIcon(const Ref<kite::editors::KtUIEntitySprite>& icon, double limit) {
  auto* cache = kite::KtG::bitmap.get();
  if (!cache) return;
  // Keyed by the slot: under one key every slot showed the first slot's hero.
  const std::string key = cropKey(slot_id);
  Ref<vellum::display::BitmapData> bitmap;
  if (cache->checkCache(key))
    if (auto cached = cache->get(key)) bitmap = cached->bitmap;
  if (!bitmap) {
    // The icon's current frame as drawn (its colour layers in it), not its whole sheet.
    auto pixels = icon->composedFrame();
    // Zero or negative here, as the caller crops only an icon that reaches the limit. An icon at y
    // 20 and 120 high with limit 110 gives 110 - 140 = -30, so the copy is 90 high.
    const double over = std::trunc(limit - (icon->y + icon->get_height()));
    // At least one pixel each way, so that even an icon lying wholly below the limit gets a bitmap
    // with a size.
    const int32_t w = std::max(1, Conventions::toInt(std::trunc(icon->get_width())));
    const int32_t h = std::max(1, Conventions::toInt(std::trunc(icon->get_height() + over)));
    bitmap = make<vellum::display::BitmapData>(w, h, true, 0u);
    if (pixels)
      bitmap->copyPixels(*pixels, vellum::geom::Rectangle(0, 0, w, h), vellum::geom::Point(0, 0),
                         true);
    cache->add(kite::system::KtGraphicAsset(bitmap), false, key);
  }
  icon->loadGraphic(kite::system::KtGraphicAsset(bitmap), false, 0, 0, false, key);
  // The colour layers are already merged into the bitmap, so the separate ones are let go, and
  // only after composedFrame() has read them.
  icon->releaseLayers();
}

// Lays out one icon per hero class in a row, with the number of heroes of that class beneath it.
void SaveSlot::showParty() {
  auto space = getAsset("space_icon", true);
  auto countText = getKtText("icon_text", true);
  // The placeholder's font is copied before its removal, and the removal comes before the early
  // return, so the placeholder goes even when there is no party to show.
  auto font = countText ? kite::addons::ui::FontDef::copyFromKtText(countText) : nullptr;
  removeAsset("icon_text", true);
  auto factory = OmniData::OMNI ? OmniData::OMNI->factory_defender : nullptr;
  if (!space || !factory || !data || !data->list_classes) return;
  double runX = space->x;
  double firstWidth = -1;
  for (const std::string& id : *data->list_classes) {
    if (id == "sorceror" || id == "antimcguffin") continue;
    auto heroes = data->getListFromString(id);
    // A class that is passed over does not advance runX, so the row has no gaps. The first hero of
    // a list is the picture for the whole class.
    if (!heroes || heroes->empty() || !heroes->front()) continue;
    auto icon = factory->getIcon(nullptr, heroes->front(), false, true, false, space->get_height());
    if (!icon) continue;
    add(icon);
    auto count = make<KtUIText>(0.0, 0.0, std::trunc(icon->get_width()),
                                "x" + std::to_string(heroes->size()));
    if (font) font->applyKt(count);
    add(count);
    if (firstWidth < 0) firstWidth = icon->get_width();
    icon->x = runX;
    icon->y = space->y + (space->get_height() - icon->get_height()) * 0.5;
    // Wider icons are shifted so that their centres keep the step of the first: with a first width
    // of 40, one of 60 moves 10 to the left. The step itself is the placeholder's width, whatever
    // the icon's.
    if (icon->get_width() > firstWidth) icon->x -= (icon->get_width() - firstWidth) * 0.5;
    runX += space->get_width();
    // Lifts the centred icon by half the count's height, so the pair is centred rather than the
    // icon alone. The count's y is taken from the icon afterwards and must stay below this line.
    icon->y -= std::trunc(count->get_height() * 0.5);
    count->x = icon->x;
    count->y = icon->y + icon->get_height() + UU::pt600(1);
  }
}

// Safe to call repeatedly is not assumed of the labels and tooltips: each call sets the button
// actions, flags and damaged text afresh for the mode given.
void SaveSlot::setMode(const std::string& mode, const std::string& target) {
  KtUI::setMode(mode, target);
  for (const char* id : BUTTONS) {
    auto* button = dynamic_cast<kite::addons::ui::IHasParams*>(getAsset(id, true).get());
    if (!button) continue;
    // Position 0 is the action that _onClickButton() reads and position 1 the slot number. A
    // shorter list is padded to two entries before either is written.
    auto params = button->get_params();
    if (!params) continue;
    while (params->size() < 2) params->emplace_back();
    (*params)[1] = Dynamic(slot_id);
    // One file button and one new-game button serve every mode: their action follows it.
    const std::string name = id;
    if (name == "btn_file")
      (*params)[0] =
          Dynamic(std::string(mode == "empty" || mode == "damaged" ? "import" : "export"));
    if (name == "btn_new")
      (*params)[0] = Dynamic(std::string(mode == "new_game_plus" ? "play_plus" : "new"));
  }
  // A beaten campaign's new-game button starts the second pass, not a game over this one.
  if (auto button = vellum::core::cast<kite::addons::ui::KtUIButton>(getAsset("btn_new", true));
      button && button->label) {
    // Kept from the first call only, because by a later one the label may already carry the second
    // pass's title. This lets a slot go from "new_game_plus" back to its own wording.
    if (!_newGameLabel) _newGameLabel = button->label->text;
    button->label->set_text(mode == "new_game_plus" ? UU::sysTxt("$SAVE_SLOT_NEW_GAME_PLUS_TITLE")
                                                    : *_newGameLabel);
  }
  // At most one of these is set again below; "export_only" leaves all four false.
  empty = newGamePlus = playPlus = play = false;

  auto* leaf = KtUI::getLeafUIState();
  auto tips = leaf ? leaf->get_tooltips() : nullptr;
  // Within this method the name add means this tooltip helper and hides the widget method add(). A
  // button the mode does not show, or a missing tooltip manager, is passed over.
  auto add = [&](const char* id, const char* title, const char* body) {
    if (auto asset = getAsset(id, true); asset && tips) tips->add(asset, getTTData(title, body));
  };
  auto remove = [&](const char* id) {
    if (auto asset = getAsset(id, true); asset && tips) tips->remove(asset);
  };
  auto fileAndDelete = [&](bool withDelete) {
    add("btn_file", "$SAVE_SLOT_EXPORT_TITLE", "$SAVE_SLOT_EXPORT_TEXT");
    if (!withDelete) return;
    auto del = getAsset("btn_delete", true);
    if (!del || !tips) return;
    auto tip = getTTData("$SAVE_SLOT_DELETE_TITLE", "$SAVE_SLOT_DELETE_TEXT");
    // Beside Delete the box covered File, left of it: it stands left of File, as File's does,
    // where it covers no button.
    if (auto file = getAsset("btn_file", true); file && file->x < del->x)
      tip->pinned = make<kite::addons::ui::TooltipFixedPosition>(
          file, make<kite::addons::ui::Anchor>(0, 0, "left", "center", "right", "center"));
    tips->add(del, tip);
  };
  if (mode == "new_game_plus") {
    newGamePlus = true;
    add("btn_new", "$SAVE_SLOT_NEW_GAME_PLUS_TITLE", "$SAVE_SLOT_NEW_GAME_PLUS_TEXT");
    remove("btn_play");
    fileAndDelete(true);
  } else if (mode == "play_plus") {
    playPlus = true;
    add("btn_plus", "$SAVE_SLOT_PLAY_PLUS_TITLE", "$SAVE_SLOT_PLAY_PLUS_TEXT");
    remove("btn_play");
    fileAndDelete(true);
  } else if (mode == "play") {
    play = true;
    remove("btn_play");
    fileAndDelete(true);
  } else if (mode == "export_only") {
    remove("btn_play");
    fileAndDelete(false);
  } else if (mode == "empty" || mode == "damaged") {
    // A damaged slot counts as empty too, so this flag alone does not tell the two apart.
    empty = true;
    remove("btn_new");
    add("btn_file", "$SAVE_SLOT_IMPORT_TITLE", "$SAVE_SLOT_IMPORT_TEXT");
  }
  // Written in every mode, so the damage notice disappears when the slot changes to another. Only
  // the file's name is shown, without its folder.
  if (auto text = getKtText("damaged", true)) {
    const std::string file =
        std::filesystem::path(Main::slotFile(std::to_string(slot_id))).filename().string();
    text->set_text(mode == "damaged" ? UU::sysTxt("$SAVE_SLOT_DAMAGED_TEXT") + "\n" + file
                                     : std::string());
  }
}

// Adds up the chosen passes, x apart from y: 10 and 3 with 4 and 1 give 14 and 4. The point is
// never null, and a missing pass adds nothing, so initSlot() reads it unchecked.
Ref<vellum::geom::Point> SaveSlot::getStars(bool normal, bool plus) const {
  auto stars = std::make_shared<vellum::geom::Point>(0.0, 0.0);
  auto addUp = [&](const Ref<GameProgress>& progress) {
    if (!progress) return;
    auto counted = progress->countStarsAchieved();
    if (!counted) return;
    stars->x += counted->x;
    stars->y += counted->y;
  };
  if (normal) addUp(prog);
  if (plus) addUp(prog_plus);
  return stars;
}

Ref<kite::addons::ui::TooltipData> SaveSlot::getTTData(const std::string& title,
                                                       const std::string& body) {
  auto tip = make<kite::addons::ui::TooltipData>();
  tip->title = UU::sysTxt(title);
  tip->body = UU::sysTxt(body);
  tip->anchor = make<kite::addons::ui::Anchor>(0, 0, "left", "center", "right", "center");
  auto style = make<kite::addons::ui::TooltipStyle>();
  style->titleWidth = std::trunc(UU::pt600(200));
  style->bodyWidth = std::trunc(UU::pt600(200));
  style->bottomPadding = std::trunc(UU::pt600(2));
  tip->style = style;
  return tip;
}

// Acts on the string that stands first in the button's parameters; any other type, and any action
// not listed, does nothing here.
void SaveSlot::_onClickButton(const Params& params) {
  if (!params || params->empty() || !params->at(0).isString()) return;
  const std::string action = params->at(0).asString();
  if (action == "play")
    onPress();
  else if (action == "play_plus")
    onPlus();
  else if (action == "export")
    onExport();
  else if (action == "import")
    onImport();
  else if (action == "delete")
    onDel();
}

// Like the other forwarding handlers, it does nothing while no owner was found in init().
void SaveSlot::onPress() {
  if (ptr_state) ptr_state->onPress(slot_id);
}
void SaveSlot::onPlus() {}
void SaveSlot::onExport() {
  if (ptr_state) ptr_state->onExport(slot_id);
}
void SaveSlot::onImport() {
  if (ptr_state) ptr_state->onImport(slot_id);
}
void SaveSlot::onDel() {
  if (ptr_state) ptr_state->onPressDel(slot_id);
}

void SaveSlot::update(double elapsed) {
  KtUI::update(elapsed);
  auto keys = kite::KtG::keys;
  if (!keys || !keys->justPressed) return;
  for (int32_t i = 0; i < 5; ++i) {
    // Key code 49 + i picks KEY_MODES[i], so 51 picks KEY_MODES[2]. The first match ends the
    // check, and only the mode changes, not the save objects.
    if (keys->justPressed->check(49 + i)) {
      setMode(KEY_MODES[i]);
      return;
    }
  }
}

void SaveSlot::destroy() {
  KtUI::destroy();
  // Takes the member by reference, so the slot's own pointer is cleared after the object is
  // destroyed. The owner in ptr_state is not the slot's to destroy and is only forgotten.
  auto drop = [](auto& object) {
    kite::util::KtDestroyUtil::destroy(object);
    object = nullptr;
  };
  drop(data);
  drop(prog);
  drop(prog_plus);
  drop(bonus);
  drop(bonus_plus);
  drop(journal);
  drop(journal_plus);
  drop(battle_layout);
  ptr_state = nullptr;
}

// Seconds left over are dropped and the hours are left out when zero: 7380 gives 123 minutes,
// shown in English as "2 Hours, 3 Min", while 59 gives "0 Min".
std::string SaveSlot::playTime(double seconds) {
  const int64_t secs = static_cast<int64_t>(std::trunc(seconds));
  const int64_t minutes = secs / 60;
  const int64_t hours = minutes / 60;
  auto filled = [](const std::string& key, const char* english, int64_t n) {
    return UU::uReplace(shownText(key, english), "<X>", std::to_string(n), false);
  };
  std::string text;
  if (hours != 0)
    text = (hours == 1 ? filled("$SAVE_SLOT_HOUR", "<X> Hour", hours)
                       : filled("$SAVE_SLOT_HOURS", "<X> Hours", hours)) + ", ";
  return text + filled("$SAVE_SLOT_MINUTES", "<X> Min", minutes % 60);
}

std::string SaveSlot::saveDate(int64_t millis) {
  // The stamp is in milliseconds and time_t in seconds. The day is that of the machine's own time
  // zone, and a time that can't be converted gives an empty text.
  const std::time_t when = static_cast<std::time_t>(millis / 1000);
  std::tm local{};
  if (!localtime_r(&when, &local)) return std::string();
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d", &local);
  return text;
}

std::string SaveSlot::starText(double count) {
  std::ostringstream s;
  // The default of 6 digits would show 1234567 as 1.23457e+06; with 15 it stays whole, and 14.0
  // still prints as "14".
  s.precision(15);
  s << count;
  return s.str();
}

}  // namespace com::corvanta::vexil

VELLUM_DEFINE_CLASS(com::corvanta::vexil::SaveSlot, "com.corvanta.vexil.SaveSlot",
                    kite::addons::ui::KtUI) {
  c.constructor();
}
