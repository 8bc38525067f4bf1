/*
 * Runs the save slot screen: playing, deleting, importing and exporting saves, and installing or
 * exporting mods. The layout asks getRequest for its slot widgets, and afterwards getEvent
 * receives both button presses and popup answers and passes them to the handlers. Work that waits
 * for the player leaves its state in members, such as import_id, import_xml and importSaves, and
 * resumes when the answer event or file callback arrives. Mod dialogs talk to the code through
 * colloquy variables, so those must be set before the dialog moves on. Actions that change a
 * slot's file end by building the screen anew, so that the widgets read the files again.
 */
#include "vexil/screens/State_SaveMenu.h"

#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include <iostream>

#include "kite/KtG.h"
#include "kite/addons/transition/KtTransitionableState.h"
#include "kite/addons/ui/Anchor.h"
#include "kite/addons/ui/FontDef.h"
#include "kite/addons/ui/KtUI.h"
#include "kite/addons/ui/KtUICursor.h"
#include "kite/addons/ui/KtUIButton.h"
#include "kite/addons/ui/KtUISprite.h"
#include "kite/addons/ui/KtUITooltipManager.h"
#include "kite/addons/ui/TooltipData.h"
#include "kite/addons/ui/TooltipStyle.h"
#include "kite/addons/ui/U.h"
#include "kite/addons/util/PNGEncoder.h"
#include "kite/math/KtRandom.h"
#include "kite/system/frontEnds/BitmapFrontEnd.h"
#include "kite/util/KtTimer.h"
#include "lexicon/Replace.h"
#include "loom/AssetLibrary.h"
#include "loom/ui/FileDialog.h"
#include "loom/utils/Bytes.h"
#include "vellum/Assets.h"
#include "vellum/Lib.h"
#include "vellum/core/Boxed.h"
#include "vellum/core/DurableFile.h"
#include "vellum/core/Error.h"
#include "vellum/core/PathCheck.h"
#include "vellum/core/Reflect.h"
#include "vellum/core/Trace.h"
#include "vellum/display/BitmapData.h"
#include "vellum/events/IOErrorEvent.h"
#include "vellum/net/FileFilter.h"
#include "vellum/text/TextFormat.h"
#include "vellum/text/TextFormatAlign.h"
#include "vexil/app/Main.h"
#include "vexil/app/Popup_Confirmation.h"
#include "vexil/battle/BattleLayout.h"
#include "vexil/data/ModArchive.h"
#include "vexil/data/ModFileCheck.h"
#include "vexil/data/ModZip.h"
#include "vexil/data/OmniData.h"
#include "vexil/party/PartySaveData.h"
#include "vexil/progress/BonusProgress.h"
#include "vexil/progress/GameProgress.h"
#include "vexil/progress/JournalProgress.h"
#include "vexil/progress/SaveDocument.h"
#include "vexil/progress/SaveLoad.h"
#include "vexil/screens/State_Credits.h"
#include "vexil/screens/State_LoadGame.h"
#include "vexil/screens/State_Title.h"
#include "vexil/ui/LocaleButton.h"
#include "vexil/ui/Popup_Localization.h"
#include "vexil/ui/Popup_NewGame.h"
#include "vexil/ui/SaveSlot.h"
#include "vexil/util/Conventions.h"
#include "vexil/util/GameInfo.h"
#include "vexil/util/LexiconEx.h"
#include "vexil/util/SoundManager.h"
#include "vexil/util/UU.h"

namespace com::corvanta::vexil {

namespace fs = std::filesystem;
using vellum::core::Dynamic;
using vellum::core::Error;
using vellum::core::make;
using vellum::core::Ref;
using kite::addons::ui::KtUIButton;

namespace {
// The comma expression makes the assignment part of a constant's initialiser, so the rule is
// registered during static initialisation without a call from anywhere.
const bool modsRule =
    (ModFileCheck::textNodeRules()[State_SaveMenu::MODS_PROJECT] = &ColloquyState::textNodeDamage, true);

// One choice in the mod export. The name selects the task and its progress text, the variable is
// the dialog flag that turns it on, and the two lists hold pieces of text looked for inside asset
// ids.
struct Category {
  const char* name;
  const char* variable;
  std::vector<const char*> include;
  std::vector<const char*> exclude;
};

// Table order is export order. The lists keep categories apart: "assets/maps/a.tmx" is left out of
// data by its exclusion and taken by maps.
const std::vector<Category>& categories() {
  static const std::vector<Category> table = {
      {"data", "export_data", {"assets/"}, {"assets/gfx", "assets/audio", "assets/maps"}},
      {"maps", "export_maps", {"assets/maps"}, {}},
      {"sprites",
       "export_sprites",
       {"assets/gfx/_hd", "assets/gfx/_orig"},
       {"assets/gfx/_hd/cutscenes", "assets/gfx/_orig/cutscenes"}},
      {"cutscenes",
       "export_cutscenes",
       {"assets/gfx/_orig/cutscenes/char", "assets/gfx/_hd/cutscenes/char"},
       {}},
      {"backgrounds",
       "export_backgrounds",
       {"assets/gfx/_orig/cutscenes/bkg", "assets/gfx/_hd/cutscenes/bkg"},
       {}},
      {"music", "export_music", {"assets/audio/music"}, {}},
      {"sfx", "export_sfx", {"assets/audio/sfx"}, {}},
  };
  return table;
}

void note(const std::string& text) {
  vellum::core::Trace::trace(Dynamic(text));
}

// The bytes an export copies for an id: the library's, but for a game font, which the program
// holds as a class of its own (a font, not bytes, and no path to give), the file its id names
// below the working folder, which that class reads. None when there is no such file.
std::optional<std::vector<uint8_t>> exportedBytes(const std::string& id) {
  // Anything that is not a font, and any font that does have a path, comes from the asset library;
  // only a font without a path goes on to the file lookup.
  if (!vellum::Assets::exists(id, "FONT") || !vellum::Assets::getPath(id).empty())
    return vellum::Assets::getBytes(id);
  std::error_code ec;
  const fs::path cwd = fs::current_path(ec);
  // With no working folder to search below, the font counts as having no file and is skipped
  // without an error.
  if (ec) return std::nullopt;
  const std::string file = loom::AssetLibrary::fileBelow(cwd.string(), id);
  if (file.empty()) return std::nullopt;
  auto bytes = loom::utils::Bytes::readFile(file);
  // A file that was found but cannot be read is an error, unlike a missing one; churnExport
  // catches it and goes on with the next id.
  if (!bytes) throw Error(file + ": cannot be read (" + std::strerror(errno) + ")");
  return std::move(bytes->data);
}

}  // namespace

void State_SaveMenu::init(const Ref<kite::addons::transition::TransitionData>& transIn,
                          const Ref<kite::addons::transition::TransitionData>& transOut) {
  ColloquyState::init(transIn, transOut);
}

void State_SaveMenu::create() {
  // The layout id and action set are assigned ahead of the base create so that they are in place
  // when it runs.
  _xml_id = std::string(LAYOUT_ID);
  actionSet = "MenuControls";
  ColloquyState::create();
  // The slots' buttons stand in a column over the bottom bar: each arrow goes where it points,
  // so Down from the last slot reaches the bar and Left and Right walk it.
  if (cursor) cursor->byDirection = true;
  // These steps look up widgets in the layout, so they come after the base create.
  _load();
  UU::playTitleMusic();
  initializeButtons();
}

// Stretches the overlay over the whole screen; without a layout or an overlay nothing is done.
void State_SaveMenu::_load() {
  if (!_ui) return;
  auto overlay = _ui->getAsset("overlay", true);
  if (!overlay) return;
  const double w = overlay->get_width();
  const double h = overlay->get_height();
  // Guards the divisions below against an overlay with no size.
  if (w > 0 && h > 0 && overlay->scale) {
    // Multiplies the present scale and does not replace it: an overlay 400 wide on a 1200-wide
    // screen has its scale tripled.
    overlay->scale->x *= kite::KtG::width / w;
    overlay->scale->y *= kite::KtG::height / h;
  }
  // The hitbox is brought up to date with the new scale before the overlay is moved to the corner.
  overlay->updateHitbox();
  overlay->x = 0;
  overlay->y = 0;
}

void State_SaveMenu::initializeButtons() {
  if (_ui) {
    // The three buttons are optional in the layout; each later use checks for null.
    auto config = vellum::core::cast<KtUIButton>(_ui->getAsset("btn_config", true));
    auto mods = vellum::core::cast<KtUIButton>(_ui->getAsset("btn_mods", true));
    auto locale = vellum::core::cast<KtUIButton>(_ui->getAsset("btn_locale", true));
    if (tooltips) {
      if (config)
        tooltips->add(config, getTTData("$MISC_SAVE_DATA", "",
                                        make<kite::addons::ui::Anchor>(0, 0, "right", "top",
                                                                       "right", "bottom")));
      if (mods) tooltips->add(mods, getTTData("$MISC_MODS"));
      if (locale) tooltips->add(locale, getTTData("$MISC_LANGUAGES"));
    }
    if (mods) fixifyButton(mods, "mods");
    if (config) fixifyButton(config, "config_folder");
    if (locale) {
      // Without locale data the button is built with an empty code.
      const std::string code = OmniData::OMNI && OmniData::OMNI->LOCALE_DATA
                                   ? OmniData::OMNI->LOCALE_DATA->get_locale()
                                   : "";
      localeButton = make<LocaleButton>(code, locale);
    }
  }
  // The callback holds the screen weakly, so a timer that fires after the player has left neither
  // keeps the screen alive nor touches it.
  std::weak_ptr<State_SaveMenu> weak = self<State_SaveMenu>();
  auto timer = make<kite::util::KtTimer>();
  // Runs once after the delay; lookForSaves may open a popup over the finished screen.
  timer->start(LOOK_FOR_SAVES_DELAY,
               kite::util::KtTimer::Callback([weak](const Ref<kite::util::KtTimer>&) {
                 if (auto me = weak.lock()) me->lookForSaves();
               }),
               1);
}

// Title and body are text keys, looked up here; an empty one stays empty. With no anchor given,
// the tip is centred on the top edge of its button.
Ref<kite::addons::ui::TooltipData> State_SaveMenu::getTTData(
    const std::string& title, const std::string& body,
    const Ref<kite::addons::ui::Anchor>& anchor) {
  auto tip = make<kite::addons::ui::TooltipData>();
  tip->title = title.empty() ? std::string() : UU::sysTxt(title, "fu");
  tip->body = body.empty() ? std::string() : UU::sysTxt(body, "fu");
  tip->anchor =
      anchor ? anchor : make<kite::addons::ui::Anchor>(0, 0, "center", "top", "center", "bottom");
  auto style = make<kite::addons::ui::TooltipStyle>();
  if (tooltips && tooltips->defaultStyle && tooltips->defaultStyle->titleFormat) {
    // The format is cloned before its alignment changes, since the default style is shared by the
    // manager's other tooltips.
    style->titleFormat = tooltips->defaultStyle->titleFormat->clone();
    if (style->titleFormat->format)
      style->titleFormat->format->align = vellum::text::TextFormatAlign::CENTER;
  }
  style->titleWidth = std::trunc(UU::pt600(120));
  style->bodyWidth = std::trunc(UU::pt600(120));
  style->autoSizeVertical = true;
  style->autoSizeHorizontal = true;
  style->bottomPadding = std::trunc(UU::pt600(2));
  tip->style = style;
  return tip;
}

// Puts an icon on a button, then centres the label again.
void State_SaveMenu::fixifyButton(const Ref<KtUIButton>& button, const std::string& icon) {
  if (!button) return;
  const bool hd = OmniData::OMNI && OmniData::OMNI->isSpriteModeHD();
  // HD art is scaled against a height of 1200, so a 900-pixel screen gives 0.75; the other art
  // uses the pt600 unit.
  const double factor = hd ? kite::KtG::height / 1200.0 : UU::pt600(1);
  kite::addons::ui::ScaleOptions options;
  options.smooth = hd;
  const auto key = kite::addons::ui::U::loadMonoScaledImage(
      kite::addons::ui::U::gfx(std::string(hd ? "_hd" : "_orig") + "/ui/buttons/" + icon),
      factor, options);
  // A missing picture leaves the button as text.
  if (!key) return;
  auto sprite = make<kite::addons::ui::KtUISprite>(0, 0, kite::system::KtGraphicAsset(*key));
  button->addIcon(sprite);
  // The label keeps still when pressed, and is centred on the button across a wider field.
  if (button->labelOffsets.size() > 2 && button->labelOffsets[2])
    button->labelOffsets[2]->set(button->labelOffsets[2]->x, 0);
  if (auto label = button->label) {
    // The field is half as wide again as the button, giving longer translations room on both
    // sides.
    const double width = button->get_width() * 1.5;
    label->set_fieldWidth(width);
    label->set_width(width);
    // Only the horizontal offset is recomputed; the first state's vertical offset is kept, or 0 if
    // there is none, and applied to all states.
    const double y =
        !button->labelOffsets.empty() && button->labelOffsets[0] ? button->labelOffsets[0]->y : 0;
    // Half the difference of the widths centres the field: a 100-pixel button with a 150-pixel
    // field gives -25, an overhang of 25 on each side.
    button->setAllLabelOffsets((button->frameWidth - width) * 0.5, y);
  }
}

// Answers the layout's request for a slot by building the widget and remembering it. Other
// requests go to the base screen.
Dynamic State_SaveMenu::getRequest(const std::string& id, const Sender& sender, const Dynamic& data,
                                   const Params& params) {
  if (id == "ui_get:save_slot") {
    vellum::xml::XmlElement element;
    // Data that holds no XML element leaves the element empty, and the widget is built from that.
    if (auto boxed = vellum::core::unbox<vellum::xml::XmlElement>(data)) element = *boxed;
    auto slot = make<SaveSlot>(element, _ui.get());
    saveSlots.push_back(slot);
    // saveSlotData runs parallel to saveSlots: the same index gives a widget and the layout
    // element it came from, which resetSaveSlot needs to build it again.
    if (saveSlotData.size() < saveSlots.size()) saveSlotData.resize(saveSlots.size());
    saveSlotData[saveSlots.size() - 1] = _ui ? _ui->unparentXML(element) : element;
    return Dynamic(Ref<vellum::core::Object>(slot));
  }
  return ColloquyState::getRequest(id, sender, data, params);
}

Ref<SaveSlot> State_SaveMenu::getSaveSlot(int32_t slot) {
  // Matches the widget's own slot number and not its place in the list; null means the layout made
  // no such slot.
  for (const auto& widget : saveSlots)
    if (widget && widget->slot_id == slot) return widget;
  return nullptr;
}

void State_SaveMenu::destroy() {
  // The base screen is torn down first, then the widgets this class still refers to.
  ColloquyState::destroy();
  if (localeButton) localeButton->destroy();
  localeButton = nullptr;
  for (const auto& widget : saveSlots)
    if (widget) widget->destroy();
  saveSlots.clear();
}

void State_SaveMenu::onHotKey(const std::string& name, int32_t value, int32_t kind) {
  ColloquyState::onHotKey(name, value, kind);
  // Goes back to the title only with no popup open, so that the key can serve the popup instead.
  if (kind == 2 && name == "back" && !subState)
    kite::KtG::switchState(vellum::core::make<State_Title>());
}

// Two kinds of event arrive here. One with parameters is a button press, whose first parameter
// names the action and whose second may give a slot; one without is an answer from a popup or
// dialog, carried in data.
void State_SaveMenu::getEvent(const std::string& id, const Sender& sender, const Dynamic& data,
                              const Params& params) {
  ColloquyState::getEvent(id, sender, data, params);
  // A list holding a single null counts as no parameters, so such an event is treated as an
  // answer.
  const bool press = params && !params->empty() && !(params->size() == 1 && params->at(0).isNull());
  if (press) {
    if (id != "click_button") return;
    const std::string action = params->at(0).isNull() ? std::string() : params->at(0).toString();
    // A press without a numeric slot yields -1, which matches no slot; onPress turns it away by
    // its range check.
    const int32_t slot =
        params->size() >= 2 && params->at(1).isNumber() ? params->at(1).as<int32_t>() : -1;
    if (action == "title" || action == "back")
      kite::KtG::switchState(vellum::core::make<State_Title>());
    else if (action == "play" || action == "new")
      onPress(slot);
    else if (action == "play_plus")
      onPressPlus(slot);
    else if (action == "import")
      onImport(slot);
    else if (action == "export")
      onExport(slot);
    else if (action == "delete")
      onPressDel(slot);
    else if (action == "config")
      onPressConfig();
    else if (action == "mods")
      onPressMods();
    else if (action == "locales")
      onPressLocale();
    else if (action == "options")
      Main::openStateOptions(enums::GameState::Save);
    else if (action == "credits")
      kite::KtG::switchState(vellum::core::make<State_Credits>());
    return;
  }
  if (id == IMPORT_EVENT) {
    // An answer that is not text becomes empty, which confirmImportFile treats as a no.
    confirmImportFile(data.isString() ? data.as<std::string>() : std::string());
    return;
  }
  if (id == LEGACY_EVENT) {
    // Without a waiting set of old saves there is nothing for the answer to act on.
    if (!importSaves || importSaves->empty()) return;
    // Takes the set that tryImportSaves pushed. It is removed whatever the answer, so it cannot be
    // imported twice, and only "cancel" prevents the import.
    LegacyTexts saves = std::move(importSaves->back());
    importSaves->pop_back();
    if (!(data.isString() && data.as<std::string>() == "cancel")) doImportSaves(saves);
    return;
  }
  const std::string answer = data.isNull() ? std::string() : data.toString();
  if (id == "refresh_locale") {
    // A new screen is built so that its texts are looked up again in the chosen language.
    kite::KtG::switchState(make<State_SaveMenu>());
    return;
  }
  if (id == "confirm_newgame") {
    // The new game popup answers with a map that must hold a numeric "slot"; "custom" is optional
    // and passed on as null when absent. Anything else starts no game.
    if (data.kind() != Dynamic::Kind::Map) return;
    const auto record = data.asMap();
    const Dynamic number = record->exists("slot") ? record->get("slot") : Dynamic();
    if (!number.isNumber()) return;
    doPress(number.as<int32_t>(), false,
            record->exists("custom") ? record->get("custom") : Dynamic());
    return;
  }
  if (id == "confirm_delete") {
    confirmDelete(answer);
    return;
  }
  // What remains are commands sent by the mods dialog; other events and data that is not text are
  // ignored.
  if (id != "colloquy" || !data.isString()) return;
  const std::string command = data.as<std::string>();
  if (command == "select_zip")
    onSelectZip();
  else if (command == "export_mod")
    onExportMod();
  else if (command == "explore")
    onExplore();
  else if (command == "unload_mod")
    onUnloadMod();
}

void State_SaveMenu::onPress(int32_t slot) {
  // Slots count from 1 and the list from 0, so slot 3 is saveSlots[2]. A number outside the list
  // does nothing.
  if (slot < 1 || static_cast<size_t>(slot) > saveSlots.size() || !saveSlots[slot - 1]) return;
  if (saveSlots[slot - 1]->empty) {
    // An empty slot first asks how to begin; the popup's "confirm_newgame" event then leads to
    // doPress.
    openSubState(make<Popup_NewGame>(slot));
    return;
  }
  doPress(slot, false, Dynamic());
}

void State_SaveMenu::onPressPlus(int32_t slot) {
  doPress(slot, true, Dynamic());
}

void State_SaveMenu::onPressDel(int32_t slot) {
  // Remembers the slot across the popup, since the yes or no answer carries no slot number and
  // deleteGame reads it from here.
  Main::activeSaveSlot = slot;
  showConfirmDelete();
}

void State_SaveMenu::showConfirmDelete() {
  auto question = make<Popup_Confirmation>(
      "$UI_SAVE_CONFIRM_DELETE", "$UI_SAVE_CONFIRM_DELETE_TEXT", std::string("confirm_delete"),
      Popup_Confirmation::Button{"$MISC_YES", "yes"}, Popup_Confirmation::Button{"$MISC_NO", "no"},
      std::nullopt);
  question->keepsOnCancel();
  openSubState(question);
}

void State_SaveMenu::confirmDelete(const std::string& answer) {
  // Any answer other than "yes" leaves the save alone.
  if (answer == "yes") deleteGame();
}

void State_SaveMenu::deleteGame() {
  Main::deleteSaveFile(Main::activeSaveSlot);
  rebuildScreen();
}

// If the system cannot open the folder, a popup built for that path is shown instead.
void State_SaveMenu::onPressConfig() {
  const std::string folder = UU::fetchPath("save");
  if (!folder.empty() && !UU::openOSWindow(folder))
    openSubState(Popup_Confirmation::folderNotShown(folder));
}

void State_SaveMenu::onPressLocale() {
  auto chooser = make<Popup_Localization>();
  chooser->backCloses = true;
  openSubState(chooser);
}

void State_SaveMenu::doPress(int32_t slot, bool plus, const Dynamic& custom) {
  activate(false);
  // Must be set before startLoad, because loadGame takes the slot from here and not from a
  // parameter.
  Main::activeSaveSlot = slot;
  if (OmniData::OMNI) {
    // Both star counts return to zero before the load, so figures from a game played earlier do
    // not carry over.
    OmniData::OMNI->normalStars = std::make_shared<vellum::geom::Point>(0.0, 0.0);
    OmniData::OMNI->plusStars = std::make_shared<vellum::geom::Point>(0.0, 0.0);
  }
  if (SoundManager::GAME) SoundManager::GAME->fadeOutAll(0.25);
  startLoad(true, plus, custom);
}

// Keeps a record of the load's settings in members, then passes the same values on.
void State_SaveMenu::startLoad(bool real, bool plus, const Dynamic& custom) {
  load_real = real;
  start_load = true;
  load_plus = plus;
  loadGame(real, plus, custom);
}

void State_SaveMenu::loadGame(bool real, bool plus, const Dynamic& custom) {
  State_LoadGame::loadGame(Main::activeSaveSlot, real, plus, custom);
}

void State_SaveMenu::activate(bool) {}

void State_SaveMenu::onPressMods() {
  // Starts the dialog with blank choice and error texts. The code below reports back through these
  // variables, and the dialog's nodes can then read them.
  auto variables = Dynamic::map();
  variables->set("string_choice", std::string());
  variables->set("error", std::string());
  variables->set("mod_loaded", GameInfo::MOD_IS_ACTIVE);
  variables->set("steam", false);
  initColloquy(MODS_PROJECT, variables);
  runColloquy("mods");
}

// Breaks a path at its separators so that it fits the popup. A line ends once it holds 30
// characters or more: "/home/player/games/vexil/mods/cool" gives "/home/player/games/vexil/mods/",
// exactly 30, and then "cool/". A single long folder name is never split.
std::string State_SaveMenu::wrapLocation(const std::string& location, const std::string& slash) {
  std::string text = "\n\n";
  std::string line;
  size_t start = 0;
  while (true) {
    size_t end = location.find(slash, start);
    const bool last = end == std::string::npos;
    // Every piece gets a separator, the last one included, so a path that already ends in one
    // comes out with two.
    line += location.substr(start, last ? std::string::npos : end - start) + slash;
    if (last) break;
    if (line.size() >= 30) {
      text += line + "\n";
      line.clear();
    }
    start = end + slash.size();
  }
  if (line.size() >= 30) {
    text += line + "\n";
    line.clear();
  }
  text += line + "\n";
  // Folds doubled separators into one. The next replacement handles the same pair when a line
  // break fell between them.
  text = lexicon::Replace::all(text, slash + slash, slash);
  return lexicon::Replace::all(text, slash + "\n" + slash, slash + "\n");
}

// Fills the placeholders in a dialog node's text just before it is shown. The error marker is
// dealt with first and returns, so a body holding both markers has only the error replaced.
std::string State_SaveMenu::fixBodyString(const std::string& nodeName, const std::string& body) {
  if (body.find("<ERROR>") != std::string::npos) {
    // The error code picks the text key: "mod_exists" looks up "$MISC_ERROR_MOD_EXISTS".
    const std::string key = "$MISC_ERROR_" + UU::upperText(textVariable("error"));
    return lexicon::Replace::flags(body, {"<ERROR>"}, std::vector<std::string>{UU::sysTxt(key)});
  }
  if (body.find("<LOCATION>") == std::string::npos) return body;
  std::string location;
  if (nodeName == "export_complete") {
    // The folder export made: its name, "untitled" included, is in "new_mod_name".
    std::string name = textVariable("new_mod_name");
    if (name.empty()) name = textVariable("input_text");
    location = UU::fetchPath("mod") + UU::getSlash() + name;
  } else if (nodeName == "install_complete") {
    location = textVariable("unzip_path");
  }
  // Nodes other than the two above, or an empty path, keep their text and marker unchanged.
  if (location.empty()) return body;
  location = UU::fixSlashes(location);
  // Stored for onExplore, which opens the folder named in this variable, so the player gets the
  // folder just shown.
  mc->setVariable("location", location);
  return "\n" + lexicon::Replace::flags(body, {"<LOCATION>"},
                                         std::vector<std::string>{wrapLocation(location, UU::getSlash())});
}

std::string State_SaveMenu::textVariable(const std::string& name) {
  Dynamic value = mc->getVariable(name);
  // A variable that is unset or of another type reads as empty text.
  return value.kind() == Dynamic::Kind::String ? value.as<std::string>() : std::string();
}

// Dialog scripts may store a flag as a boolean, a number or text; all three are accepted, and any
// other kind, null included, is false.
bool State_SaveMenu::flagVariable(const std::string& name) {
  Dynamic value = mc->getVariable(name);
  switch (value.kind()) {
    case Dynamic::Kind::Bool:
    case Dynamic::Kind::Int:
    case Dynamic::Kind::Float:
      return value.as<bool>();
    case Dynamic::Kind::String:
      return UU::boolify(value.as<std::string>());
    default:
      return false;
  }
}

// ---- install

void State_SaveMenu::onSelectZip() {
  // Both dialog callbacks hold the screen weakly, since the player may choose a file after the
  // screen has gone.
  std::weak_ptr<State_SaveMenu> weak = self<State_SaveMenu>();
  auto dialog = vellum::core::make<loom::ui::FileDialog>();
  dialog->onCancel.add([weak] {
    auto me = weak.lock();
    if (!me) return;
    // The empty choice tells the dialog that no file was picked.
    me->mc->setVariable("string_choice", std::string());
    me->proceed();
  });
  dialog->onSelect.add([weak](const std::string& path) {
    auto me = weak.lock();
    if (!me) return;
    me->mc->setVariable("string_choice", path);
    me->proceed();
    auto installed = me->unzipMod(path);
    // Set only on success; after a failure unzipMod has already put its reason in "error".
    if (installed) me->mc->setVariable("unzip_path", ModZip::findRootPath(*installed));
    // Called after the result is stored, so the nodes that follow can read "error" or
    // "unzip_path".
    me->runOn();
  });
  try {
    dialog->open("zip,*");
  } catch (const Error& e) {
    Main::handleError(e, "State_SaveMenu.onSelectZip()");
  }
}

// Installs a mod archive in three stages: check everything that can be checked unpacked, unpack
// into a staging folder, then rename the result into place. It returns the written paths as they
// stand after the rename, or nothing with the "error" variable set.
std::optional<std::vector<std::string>> State_SaveMenu::unzipMod(const std::string& path) {
  const std::string s = UU::getSlash();
  const std::string mods = UU::fetchPath("mod");
  // Logs the detailed reason and gives the dialog only a short code; returning nullopt lets each
  // failing check be a single return.
  auto fail = [&](const char* error, const std::string& why) {
    note("mod install: " + why);
    mc->setVariable("error", std::string(error));
    return std::nullopt;
  };
  std::optional<ModArchive> archive;
  try {
    archive.emplace(ModArchive::open(path));
  } catch (const Error& e) {
    return fail("unzip", e.what());
  }
  // One refused entry turns the whole archive down, so a mod is never installed with some of its
  // files left out.
  if (const auto* bad = archive->firstRefused())
    return fail("unzip", path + ": entry \"" + bad->name + "\" is refused: " + bad->refused);
  auto top = archive->topFolder();
  if (!top) return fail("unzip", path + ": the entries do not lie in one top folder");
  // The top folder becomes the mod's id: a hidden name is no id (and could be a staging folder).
  if (!vellum::core::PathCheck::isPlainName(*top))
    return fail("mod_bad", path + ": \"" + *top + "\" is no mod id");
  // The check below uses symlink_status, which looks at a link itself, so even a link pointing
  // nowhere counts as a taken name.
  const std::string root = mods + s + *top;
  std::error_code ec;
  // Installed already, or the name is taken by something else: nothing is written.
  if (fs::exists(fs::symlink_status(root, ec))) return fail("mod_exists", root + " exists already");

  // The archive's own settings decide before anything is unpacked: the very entry that is
  // unpacked as the mod's settings file.
  const auto* settings = archive->at({*top, "settings.xml"});
  // A folder named "settings.xml" does not count as the settings file.
  if (!settings || settings->folder) return fail("mod_bad", path + ": holds no settings.xml");
  std::string label = path + ": " + settings->name;
  // The catches separate two cases: settings that do not parse mean a bad mod, while an entry that
  // cannot be read means a failed unzip.
  try {
    auto bytes = archive->read(*settings);
    if (!UU::checkModSettingsText(std::string(bytes.begin(), bytes.end()), label))
      return fail("mod_bad", label + " is not for this game");
  } catch (const vellum::xml::XmlElement::ParseError& e) {
    return fail("mod_bad", e.what());
  } catch (const Error& e) {
    return fail("unzip", e.what());
  }

  // An error here is not examined; if the folder is still missing, the staging folder below cannot
  // be made and that failure is reported.
  fs::create_directories(mods, ec);
  UU::sweepModsFolder(mods);
  // Staging lies inside the mods folder so that the final step can be a rename, which works only
  // within one file system.
  const vellum::core::DurableFile::WorkFolder work(mods, UU::MOD_STAGING_PREFIX);
  const std::string& staging = work.path();
  if (staging.empty())
    return fail("unzip", mods + ": no staging folder (" + std::strerror(errno) + ")");
  std::vector<std::string> written;
  try {
    written = ModZip::unzip(*archive, staging, true, std::nullopt, std::string(), true);
  } catch (const Error& e) {
    // Clears away whatever was unpacked before the failure.
    UU::recursiveDel(staging);
    return fail("unzip", e.what());
  }
  try {
    // Moves only the top folder into place, in one step, so a half-unpacked mod never appears
    // under its real name. It also refuses if the name was taken after the earlier check.
    if (!vellum::core::DurableFile::renameNoReplace(staging + s + *top, root)) {
      UU::recursiveDel(staging);
      return fail("mod_exists", root + " exists already");
    }
  } catch (const Error& e) {
    UU::recursiveDel(staging);
    return fail("unzip", root + ": cannot be made (" + e.message() + ")");
  }
  UU::recursiveDel(staging);
  // Swaps the staging prefix for the mods folder: with mods at "/m" and staging at "/m/tmp",
  // "/m/tmp/cool/a.xml" becomes "/m/cool/a.xml".
  for (auto& p : written) p = mods + p.substr(staging.size());
  return written;
}

void State_SaveMenu::onExplore() {
  std::string location = textVariable("location");
  std::error_code ec;
  // The folder may have been removed since its path was shown, so it is checked again.
  if (location.empty() || !fs::exists(location, ec)) return;
  if (!UU::openOSWindow(location)) openSubState(Popup_Confirmation::folderNotShown(location));
}

void State_SaveMenu::onUnloadMod() {
  UU::reboot();
}

// ---- export

bool State_SaveMenu::isExportName(const std::string& name) {
  // The limit counts bytes. Only ASCII letters, digits, space, underscore and hyphen are accepted:
  // "My Mod-2" passes, while "../x" fails on its first dot, as does any name with an accented
  // letter.
  if (name.empty() || name.size() > MAX_MOD_NAME) return false;
  // Read as unsigned so that bytes of 128 and above compare as large values and fall outside the
  // ranges.
  for (unsigned char c : name) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
              c == ' ' || c == '_' || c == '-';
    if (!ok) return false;
  }
  return true;
}

// Creates the mod folder with its settings and icon, then copies the chosen asset categories in
// small batches through exportNext, exportStuff and churnExport.
void State_SaveMenu::onExportMod() {
  std::string name = textVariable("new_mod_name");
  if (name.empty()) {
    name = "untitled";
    mc->setVariable("new_mod_name", name);
  }
  // The name becomes a folder of the mods folder: nothing that could lead elsewhere.
  if (!isExportName(name)) {
    mc->setVariable("error", std::string("mod_bad"));
    return;
  }
  const std::string s = UU::getSlash();
  const std::string folder = UU::fetchPath("mod") + s + name;
  // Emptied first, so categories from an earlier export are not copied again.
  churnTasks.clear();
  for (const auto& c : categories())
    if (flagVariable(c.variable)) churnTasks.emplace_back(c.name);
  const std::string settings = UU::fixDoubleSlash(folder + s + "settings.xml");
  try {
    std::error_code ec;
    // An existing folder is accepted; what marks it as a mod already there is the settings file
    // tested next.
    if (!fs::is_directory(folder, ec)) fs::create_directories(folder);
    // Tested before the first write, so an existing mod keeps its settings and icon.
    if (fs::exists(fs::symlink_status(settings, ec))) {
      mc->setVariable("error", std::string("mod_exists"));
      return;
    }
    UU::writeFileAtomically(settings, UU::getDefaultModSettings(name));
    // The icon is one colour drawn from the engine's seeded generator.
    auto icon = vellum::core::make<vellum::display::BitmapData>(
        512, 512, false, static_cast<uint32_t>(kite::KtG::random->color()) | 0xFF000000u);
    const std::vector<uint8_t> png = kite::addons::util::PNGEncoder::encode(*icon);
    vellum::core::DurableFile::write(
        UU::fixDoubleSlash(folder + s + "icon.png"),
        std::string_view(reinterpret_cast<const char*>(png.data()), png.size()));
  } catch (const std::exception& e) {
    note(std::string("mod export: ") + e.what());
    return;
  }
  // The settings and icon are in place before the first category starts.
  currentTask = 0;
  exportNext(folder);
}

// Starts the next chosen category, or ends the progress display when none is left. churnExport
// calls it again as each category finishes.
void State_SaveMenu::exportNext(const std::string& folder) {
  if (currentTask >= 0 && static_cast<size_t>(currentTask) < churnTasks.size()) {
    std::string category = churnTasks[static_cast<size_t>(currentTask)];
    // Advanced before exportStuff, because a short or empty category can finish inside that call
    // and come straight back here.
    ++currentTask;
    exportStuff(category, folder);
  } else {
    finishProgress();
  }
}

// Collects the ids of one category. An unknown name gives an empty list, which churnExport passes
// over at once.
void State_SaveMenu::exportStuff(const std::string& category, const std::string& folder) {
  const Category* c = nullptr;
  for (const auto& entry : categories())
    if (category == entry.name) c = &entry;
  auto ids = std::make_shared<std::vector<std::string>>();
  if (c) {
    for (auto& id : vellum::Assets::list()) {
      // Only the asset folder's own files have a place in a mod folder.
      if (id.rfind("assets/", 0) != 0) continue;
      auto has = [&](const char* text) { return id.find(text) != std::string::npos; };
      // An id needs one included text and none of the excluded ones:
      // "assets/gfx/_hd/cutscenes/char/a.png" is dropped by sprites and taken by cutscenes.
      if (std::any_of(c->include.begin(), c->include.end(), has) &&
          std::none_of(c->exclude.begin(), c->exclude.end(), has))
        ids->push_back(std::move(id));
    }
  }
  // The count is fixed here, because the shared list shrinks with every file and could not serve
  // as the total for the progress display.
  churnExport(category, folder, 0, static_cast<int32_t>(ids->size()), ids, 0, BATCH_LIMIT);
}

// Copies one file per call and then arranges the next call. Within a batch it calls itself
// directly; when the batch is used up it continues from a timer, so the screen can update in
// between.
void State_SaveMenu::churnExport(const std::string& category, const std::string& folder,
                                 int32_t index, int32_t count, const IdList& ids, int32_t batch,
                                 int32_t limit) {
  // Stops the whole export: neither the next file nor the next category is started. Files already
  // copied stay.
  if (progressCanceled) return;
  const int32_t start = vellum::Lib::getTimer();
  if (!ids->empty()) {
    // Taken from the back, which is cheap for a vector; the order of copying does not matter.
    std::string id = ids->back();
    ids->pop_back();
    try {
      // Ids come from the libraries (a mod's or the manifest's among them): each must stay
      // inside the new folder.
      std::string rel = id.substr(7);
      // The prefix "assets/" has been cut off, its 7 characters, so "assets/gfx/a.png" is checked
      // and written as "gfx/a.png" below the mod folder.
      loom::AssetLibrary::checkId(rel);
      std::string target = UU::fixSlashes(folder + "/" + rel);
      std::error_code ec;
      // Links in the folder's path are resolved here and in the file's parent below, so the two
      // are compared by where they really lie and not by their spelling.
      fs::path root = fs::canonical(folder, ec);
      fs::path parent = fs::path(target).parent_path();
      if (rel.empty() || ec) throw Error(target + " has no place in " + folder);
      fs::create_directories(parent, ec);
      fs::path realParent = fs::weakly_canonical(parent, ec);
      if (ec || !vellum::core::PathCheck::isInside(realParent, root))
        throw Error(target + " would lie outside " + folder);
      auto bytes = exportedBytes(id);
      // An id without bytes is passed over in silence; only a write that fails is reported.
      if (bytes && !UU::writeFileNoFollow(target, *bytes))
        throw Error(target + ": cannot be written (" + std::strerror(errno) + ")");
    } catch (const std::exception& e) {
      // One file that cannot be copied does not end the export.
      note(std::string("mod export: ") + e.what());
    }
  }
  // A slow file uses up the rest of the batch, which forces the timer branch below and keeps a
  // frame from running long.
  if (vellum::Lib::getTimer() - start > BATCH_MS) batch = limit;
  // Shows the share done before this file: with 4 files the values are 0, 0.25, 0.5 and 0.75. An
  // empty category shows 0, which avoids dividing by zero.
  updateProgress(UU::sysTxt("$DATA_DUMP_" + Conventions::upper(category), "fu", true), index, count,
                 count > 0 ? static_cast<double>(index) / count : 0.0);
  ++index;
  // An empty category ends here too, with index 1 against a count of 0.
  if (index >= count) {
    exportNext(folder);
  } else if (batch < limit) {
    // The batch number bounds how deep these nested calls can go.
    churnExport(category, folder, index, count, ids, batch + 1, limit);
  } else {
    std::weak_ptr<State_SaveMenu> weak = self<State_SaveMenu>();
    // A fresh timer call unwinds the nested calls and starts again with batch 0. The list is
    // shared with the callback, so what remains to be copied lives on between batches.
    vellum::core::make<kite::util::KtTimer>()->start(
        0,
        [weak, category, folder, index, count, ids, limit](const Ref<kite::util::KtTimer>&) {
          if (auto me = weak.lock()) me->churnExport(category, folder, index, count, ids, 0, limit);
        },
        1);
  }
}

// import and export

namespace {

// The one-shot delay between a chosen file and its read.
constexpr double IMPORT_READ_DELAY = 0.1;

// Looks up the label for the player; the code is what comes back as the popup's answer.
Popup_Confirmation::Button yesNo(const char* key, const char* code) {
  return Popup_Confirmation::Button{UU::sysTxt(key, "fu", true), code};
}

}  // namespace

void State_SaveMenu::rebuildScreen() {
  // Both transitions are skipped, so the change looks like a refresh in place and not like leaving
  // the screen.
  kite::addons::transition::KtTransitionableState::skipNextTransIn = true;
  kite::addons::transition::KtTransitionableState::skipNextTransOut = true;
  kite::KtG::switchState(vellum::core::make<State_SaveMenu>());
}

bool State_SaveMenu::slotHasData(int32_t slot) {
  // Asks the widget when there is one; otherwise the slot has data if its file reads as a save.
  if (auto widget = getSaveSlot(slot)) return widget->hasData();
  return static_cast<bool>(Main::readSaveFile(slot));
}

vellum::xml::XmlElement State_SaveMenu::exportSaveSlot(int32_t slot) {
  if (auto widget = getSaveSlot(slot)) return SaveSlot::exportSaveSlot(widget);
  // No widget (the screen without its layout): the slot's file read afresh.
  return SaveDocument::generateSaveXML(SaveLoad::readSaveObjects(slot));
}

// Logs the failure and shows it to the player with the file and the reason. Import and export
// share the body text and differ in the title.
void State_SaveMenu::showFileError(const char* titleKey, const std::string& what,
                                   const std::string& file, const std::string& why) {
  note(what + ": " + file + ": " + why);
  openSubState(vellum::core::make<Popup_Confirmation>(
      UU::sysTxt(titleKey, "", true),
      UU::sysTxt("$UI_SAVE_IMPORT_FAILED_TEXT", "", true) + "\n" + file + "\n" + why,
      std::string(IMPORT_ERROR_EVENT), Popup_Confirmation::Button{"$MISC_OK", "ok"}));
}

void State_SaveMenu::showExportError(const std::string& file, const std::string& why) {
  showFileError("$UI_SAVE_EXPORT_FAILED", "export", file, why);
}

void State_SaveMenu::showImportError(const std::string& file, const std::string& why) {
  showFileError("$UI_SAVE_IMPORT_FAILED", "import", file, why);
}

// Opens the save dialog for a slot's document. Selecting, cancelling and a failed write each end
// in onExportComplete, which makes the screen active again.
void State_SaveMenu::onExport(int32_t slot) {
  const std::string slotText = std::to_string(slot);
  try {
    const vellum::xml::XmlElement document = exportSaveSlot(slot);
    // A slot without a save has nothing to write.
    if (!document) return;
    // Kept in a member so that the file reference outlives this call while the dialog is open.
    fileReference = vellum::core::make<FancyFileReference>("evg");
    fileReference->addEventListener(vellum::events::Event::CANCEL,
                                    vellum::events::Listener::bind(this, &State_SaveMenu::onExportCancel));
    fileReference->addEventListener(vellum::events::Event::SELECT,
                                    vellum::events::Listener::bind(this, &State_SaveMenu::onExportComplete));
    // A write that fails ends the export as a cancel would, with the reason shown.
    auto weak = std::weak_ptr<State_SaveMenu>(self<State_SaveMenu>());
    fileReference->addEventListener(
        vellum::events::IOErrorEvent::IO_ERROR, vellum::events::Listener([weak](vellum::events::Event& e) {
          auto me = weak.lock();
          if (!me) return;
          // Makes the screen active before the error popup opens over it.
          me->onExportCancel(e);
          auto* io = dynamic_cast<vellum::events::IOErrorEvent*>(&e);
          me->showExportError(me->fileReference ? me->fileReference->nativePath : std::string(),
                              io ? io->text : std::string());
        }));
    // The screen stays inactive while the dialog is open; every way out of the dialog has to undo
    // this.
    activateScreen(false);
    // The slot file's own printing: every attribute value escaped, so the file reads back.
    fileReference->save(SaveDocument::printSaveXML(document), EXPORT_PREFIX + slotText + ".evg");
  } catch (const Error& e) {
    Main::handleError(e, "State_SaveMenu.onExport(" + slotText + ")");
  }
}

void State_SaveMenu::onExportComplete(vellum::events::Event&) {
  if (fileReference) {
    // Binding the same object and method again is how the listener to remove is named.
    fileReference->removeEventListener(vellum::events::Event::CANCEL,
                                       vellum::events::Listener::bind(this, &State_SaveMenu::onExportCancel));
    fileReference->removeEventListener(vellum::events::Event::SELECT,
                                       vellum::events::Listener::bind(this, &State_SaveMenu::onExportComplete));
  }
  activateScreen(true);
}

void State_SaveMenu::onExportCancel(vellum::events::Event& event) {
  // A cancel needs the same clean-up as a finished export.
  onExportComplete(event);
}

void State_SaveMenu::onImport(int32_t slot) {
  // Remembers the target slot through the dialog, the timed read and a possible question;
  // importFromXML writes to it at the end.
  import_id = slot;
  const std::string number = std::to_string(GameInfo::GAME_NUMBER);
  // The locale's texts: the dialog may open before the screen's layout is built.
  const std::string games = lexicon::Replace::flags(UU::sysTxt("$UI_EV_SAVE_FILES", "", true),
                                                    {"<X>"}, std::vector<std::string>{number});
  const std::vector<Ref<vellum::net::FileFilter>> filters{
      vellum::core::make<vellum::net::FileFilter>(games, "*." + UU::getEVExtension()),
      vellum::core::make<vellum::net::FileFilter>(UU::sysTxt("$UI_ALL_FILES", "", true), "*.*")};
  fileReference = vellum::core::make<FancyFileReference>("evg");
  // Gives the reader the size limit up front; onImportComplete checks the data against it again.
  fileReference->maxBytes = Main::MAX_SAVE_BYTES;
  // The file passes through onImportSelect, a timed load, onImportComplete and processImport
  // before importFromXML writes the slot.
  fileReference->addEventListener(vellum::events::Event::SELECT,
                                  vellum::events::Listener::bind(this, &State_SaveMenu::onImportSelect));
  fileReference->addEventListener(vellum::events::Event::CANCEL,
                                  vellum::events::Listener::bind(this, &State_SaveMenu::onImportCancel));
  fileReference->addEventListener(
      vellum::events::IOErrorEvent::IO_ERROR,
      vellum::events::Listener::bind(this, &State_SaveMenu::onImportBrowseFail));
  try {
    activateScreen(false);
    fileReference->browse(filters);
  } catch (const Error& e) {
    Main::handleError(e, "State_SaveMenu.onImport(" + std::to_string(slot) + ")");
  }
}

void State_SaveMenu::onImportCancel(vellum::events::Event&) {
  // Nothing has been read or changed yet, so waking the screen is enough.
  activateScreen(true);
}

void State_SaveMenu::onImportBrowseFail(vellum::events::Event& event) {
  activateScreen(true);
  // An event of another type gives a null pointer, and the popup then shows an empty reason. No
  // file was chosen, so the name is empty as well.
  auto* io = dynamic_cast<vellum::events::IOErrorEvent*>(&event);
  showImportError(std::string(), io ? io->text : std::string());
}

void State_SaveMenu::onImportSelect(vellum::events::Event&) {
  activateScreen(true);
  // From here a failure is the file's, told by the load's own listener.
  if (fileReference)
    fileReference->removeEventListener(
        vellum::events::IOErrorEvent::IO_ERROR,
        vellum::events::Listener::bind(this, &State_SaveMenu::onImportBrowseFail));
  // The timer's callback owns this reference, so the chosen file can still be read if the member
  // is replaced in the meantime.
  Ref<FancyFileReference> ref = fileReference;
  std::weak_ptr<State_SaveMenu> weak = self<State_SaveMenu>();
  vellum::core::make<kite::util::KtTimer>()->start(
      IMPORT_READ_DELAY,
      [weak, ref](const Ref<kite::util::KtTimer>&) {
        auto me = weak.lock();
        if (!me || !ref) return;
        // Set before the load starts, so error popups can name the file.
        me->import_file = ref->nativePath;
        // Added once per reference, so a repeated selection does not process the file twice.
        if (!ref->hasEventListener(vellum::events::Event::COMPLETE)) {
          ref->addEventListener(vellum::events::Event::COMPLETE,
                                vellum::events::Listener::bind(me.get(), &State_SaveMenu::onImportComplete));
          // Both held weakly: the dialog's own listener must not keep the dialog alive.
          std::weak_ptr<State_SaveMenu> again = me;
          std::weak_ptr<FancyFileReference> dialog = ref;
          ref->addEventListener(vellum::events::IOErrorEvent::IO_ERROR,
                                vellum::events::Listener([again, dialog](vellum::events::Event& e) {
                                  auto* io = dynamic_cast<vellum::events::IOErrorEvent*>(&e);
                                  auto m = again.lock();
                                  auto d = dialog.lock();
                                  if (m && d)
                                    m->showImportError(d->nativePath, io ? io->text : std::string());
                                }));
        }
        // The completion and error listeners are in place before the load begins, so neither
        // outcome can be missed.
        ref->load();
        ref->removeEventListener(vellum::events::Event::SELECT,
                                 vellum::events::Listener::bind(me.get(), &State_SaveMenu::onImportSelect));
        ref->removeEventListener(vellum::events::Event::CANCEL,
                                 vellum::events::Listener::bind(me.get(), &State_SaveMenu::onImportCancel));
      },
      1);
}

// Turns the loaded bytes into an XML root; each failure is shown with the file's name and leaves
// the slot untouched.
void State_SaveMenu::onImportComplete(vellum::events::Event& event) {
  auto* ref = event.targetAs<vellum::net::FileReference>();
  if (!ref) return;
  import_file = ref->nativePath;
  vellum::xml::XmlElement root;
  try {
    // Checked before parsing, so an oversized file is turned away without building a document from
    // it.
    if (ref->data.size() > Main::MAX_SAVE_BYTES) throw Error("the file is larger than a save may be");
    root = vellum::xml::XmlElement::parse(ref->data, ref->name).firstElement();
  } catch (const Error& e) {
    showImportError(import_file, e.message());
    return;
  }
  if (!root) {
    showImportError(import_file, "the file holds no XML element");
    return;
  }
  processImport(root);
}

// Decides whether a document can be imported at once or needs the player's consent because its
// version differs.
void State_SaveMenu::processImport(vellum::xml::XmlElement document) {
  // A save wrapped in an outer element is unwrapped to its "data" child; otherwise the root itself
  // is used.
  if (document && document.hasElement("data")) document = document.element("data");
  SaveDocument::VersionStatus status;
  try {
    if (!document) throw Error("the file holds no XML element");
    status = SaveDocument::getVersionStatus(document);
  } catch (const Error& e) {
    showImportError(import_file, e.message());
    return;
  }
  // A comparison of 1 means the file is older and -1 that it is newer. A legacy file counts as
  // older whatever its numbers say.
  const bool older = status.isLegacy || status.engineCompare == 1 || status.gameCompare == 1;
  const bool newer = !status.isLegacy && (status.engineCompare == -1 || status.gameCompare == -1);
  // Equal versions need no question.
  if (!older && !newer) {
    importFromXML(document);
    return;
  }
  // Waits here for confirmImportFile. If one number is older and the other newer, as with 1 and
  // -1, the question warns of a newer file.
  import_xml = document;
  FIX_FLAG = !newer;
  // Its yes writes over the slot.
  auto question = vellum::core::make<Popup_Confirmation>(
      "", UU::sysTxt(newer ? "$UI_SAVE_IMPORT_NEWER" : "$UI_SAVE_IMPORT_OLDER", "", true),
      std::string(IMPORT_EVENT), yesNo("$MISC_YES", "yes"), yesNo("$MISC_NO", "no"));
  question->keepsOnCancel();
  openSubState(question);
}

void State_SaveMenu::confirmImportFile(const std::string& answer) {
  // Taken out and cleared before use, so the same document cannot be imported by a second answer.
  vellum::xml::XmlElement waiting = import_xml;
  import_xml = vellum::xml::XmlElement();
  if (answer == "yes" && waiting) importFromXML(waiting);
  FIX_FLAG = false;
  activate(false);
}

// Replaces the slot's file with the imported save. It returns true only once the file is written;
// every earlier exit leaves the slot as it was, and all but the missing slot number show a popup.
bool State_SaveMenu::importFromXML(const vellum::xml::XmlElement& document) {
  // The reader runs the import fixers on every document, once; the flag only tells that the
  // answer to an older file's warning has been given.
  FIX_FLAG = false;
  std::shared_ptr<SaveDocument::SaveObjects> objects;
  try {
    objects = SaveLoad::getSaveFromXML(document);
  } catch (const Error& e) {
    std::cout << "IMPORT ERROR = " << e.message() << std::endl;
    showImportError(import_file, e.message());
    return false;
  }
  std::cout << "importFromXML() error = " << (objects ? 0 : 1) << std::endl;
  // The reader can also fail by returning null without throwing, which is reported as a fault in
  // the party.
  if (!objects) {
    std::cout << "IMPORT ERROR = 1" << std::endl;
    showImportError(import_file, "party");
    return false;
  }
  // Without a chosen slot there is nowhere to write.
  if (import_id == -1) return false;
  const std::string slotText = std::to_string(import_id);
  // The whole slot is read back before anything is written: a refused import leaves the
  // slot's old file as it was.
  std::string text;
  try {
    text = Main::readableSaveText(*objects, "slot " + slotText + " as written");
  } catch (const Error& e) {
    showImportError(import_file, e.message());
    return false;
  }
  if (!Main::writeXMLtoSave(slotText, text)) {
    showImportError(import_file, Main::slotFile(slotText) + " could not be written");
    return false;
  }
  // The new screen reads the slot's new file.
  rebuildScreen();
  return true;
}

// Swaps one slot's widget for a new one built from its stored layout element, leaving the rest of
// the screen alone.
void State_SaveMenu::resetSaveSlot(size_t index) {
  if (!_ui || index >= saveSlots.size() || index >= saveSlotData.size() || !saveSlots[index])
    return;
  // Holds the old widget past its replacement in the list, since its name, buttons and destroy
  // call are still needed.
  auto old = saveSlots[index];
  // The layout knows its widgets by name: a nameless one has no place to be put back into.
  const std::string name = old->get_name().value_or("");
  if (name.empty()) return;
  // The slot is rebuilt to show its file afresh: its old crop must not stand in.
  if (kite::KtG::bitmap) kite::KtG::bitmap->removeByKey(SaveSlot::cropKey(old->slot_id));
  // The tooltip manager would keep the old buttons alive and hoverable.
  if (tooltips)
    for (const char* id : SaveSlot::BUTTONS)
      if (auto button = old->getAsset(id, true)) tooltips->remove(button);
  auto fresh = make<SaveSlot>(saveSlotData[index], _ui.get());
  saveSlots[index] = fresh;
  // If the layout cannot replace the widget directly, it is removed and the new one added under
  // the same name, so lookups by name go on working.
  if (!_ui->replaceAsset(name, fresh, false, false, false)) {
    _ui->removeAsset(name, false);
    _ui->addAsset(fresh, name);
  }
  // Destroyed last, once the list, the tooltips and the layout have stopped using it.
  old->destroy();
}

// Offers to bring in saves from an earlier place, but only without an active mod and with all
// three slots empty, so the import cannot overwrite a current game.
void State_SaveMenu::lookForSaves() {
  if (GameInfo::MOD_IS_ACTIVE) return;
  for (int32_t slot = 1; slot <= 3; ++slot)
    if (slotHasData(slot)) return;
  LegacyTexts saves;
  // For any other game the list stays empty, and tryImportSaves then asks nothing.
  if (GameInfo::GAME_NAME + std::to_string(GameInfo::GAME_NUMBER) == "EmberVigil1")
    for (int32_t slot = 1; slot <= 3; ++slot) saves.push_back(Main::readSaveFileRaw(slot, true));
  tryImportSaves(saves);
}

void State_SaveMenu::tryImportSaves(const LegacyTexts& saves) {
  if (!importSaves) importSaves = std::make_shared<std::vector<LegacyTexts>>();
  // Nothing is stored unless there is something to import, so each stored set has a popup whose
  // answer takes it out again.
  if (!saveExists(saves)) return;
  importSaves->push_back(saves);
  openSubState(vellum::core::make<Popup_Confirmation>(
      UU::sysTxt("$UI_LEGACY_SAVES_DETECTED"), UU::sysTxt("$UI_LEGACY_IMPORT_SAVES"),
      std::string(LEGACY_EVENT), yesNo("$MISC_YES", "okay"), yesNo("$MISC_NO", "cancel")));
}

bool State_SaveMenu::saveExists(const LegacyTexts& saves) {
  // A file that exists but is empty counts as no save.
  return std::any_of(saves.begin(), saves.end(),
                     [](const std::optional<std::string>& s) { return s && !s->empty(); });
}

std::string State_SaveMenu::strstr(const LegacyTexts& saves) {
  std::string out;
  // One letter per slot: saves in the first and third of three slots give "YNY".
  for (const auto& s : saves) out += s && !s->empty() ? 'Y' : 'N';
  return out;
}

// Brings each old save into the slot of the same number, passing it through the same reading and
// checking as a chosen file.
void State_SaveMenu::doImportSaves(const LegacyTexts& saves) {
  for (size_t i = 0; i < saves.size(); ++i) {
    if (!saves[i] || saves[i]->empty()) continue;
    const int32_t slot = static_cast<int32_t>(i) + 1;
    const std::string source = "earlier SAVE_SLOT_" + std::to_string(slot) + ".evg";
    // Each slot has its own try, so a save that does not read is logged and skipped while the
    // others still come in.
    try {
      const vellum::xml::XmlElement data = Main::readSaveText(*saves[i], source);
      if (!data) throw Error(source + ": no save document");
      auto objects = SaveLoad::getSaveFromXML(data);
      if (!objects) throw Error(source + ": the party does not read");
      // The text is built and checked in full before the slot's file is written.
      const std::string text = Main::readableSaveText(*objects, source + " as written");
      if (!Main::writeXMLtoSave(std::to_string(slot), text))
        throw Error(Main::slotFile(std::to_string(slot)) + " could not be written");
    } catch (const Error& e) {
      note("earlier saves: skipped " + std::string(e.message()));
    }
  }
  rebuildScreen();
}

}  // namespace com::corvanta::vexil

VELLUM_DEFINE_CLASS(com::corvanta::vexil::State_SaveMenu, "com.corvanta.vexil.State_SaveMenu",
                    com::corvanta::vexil::ColloquyState) {
  c.constructor();
}
