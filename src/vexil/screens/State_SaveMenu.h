#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "vellum/core/Dynamic.h"
#include "vellum/events/Event.h"
#include "vellum/xml/XmlElement.h"
#include "vexil/data/HotKeys.h"
#include "vexil/screens/ColloquyState.h"
#include "vexil/ui/ISaveSlotOwner.h"
#include "vexil/util/FancyFileReference.h"

namespace kite::addons::ui {
class TooltipData;
class Anchor;
class KtUIButton;
}  // namespace kite::addons::ui

namespace com::corvanta::vexil {

class LocaleButton;
class SaveSlot;

// The save screen: the layout "ui/state_save" with a SaveSlot per slot (each layout element
// "save_slot" asks for one), the folder, mods, language, options and credits buttons, "back" to
// the title, and the mods menu's commands, which its dialogue tree fires as the UI event
// "colloquy" with the command as data: installing a mod from a zip archive, opening a folder,
// leaving the active mod by a restart and exporting the game's assets into a new mod folder.
// An empty slot's play opens the new-game dialog; the game starts when it answers.
//
// An install refuses the whole archive unless it is safe to unpack: every entry acceptable to
// ModArchive, all in one top folder whose name is free in the mods folder, holding a settings
// file of this game. It is unpacked into a fresh staging folder inside the mods folder and
// renamed into place only when every entry was written; nothing stays behind on failure.
class State_SaveMenu : public ColloquyState, public ISaveSlotOwner {
  VELLUM_CLASS(State_SaveMenu)
 public:
  // The export's batch limit: at most this many files follow the first in one frame.
  static constexpr int32_t BATCH_LIMIT = 100;
  // A batch ends early once one file took longer than this (ms).
  static constexpr int32_t BATCH_MS = 10;
  static constexpr size_t MAX_MOD_NAME = 64;

  using IdList = std::shared_ptr<std::vector<std::string>>;

  static constexpr const char* LAYOUT_ID = "ui/state_save";

  void init(const vellum::core::Ref<kite::addons::transition::TransitionData>& transIn = nullptr,
            const vellum::core::Ref<kite::addons::transition::TransitionData>& transOut = nullptr);

  // A button press (parameters other than none, [] or [null]) acts on "click_button" alone:
  // "title"/"back", "play"/"new", "play_plus", "import", "export", "delete" with the slot,
  // "config", "mods", "locales", "options", "credits". Otherwise the event is an answer:
  // "refresh_locale", "confirm_newgame" ({slot, custom}; null was a cancel), "confirm_import",
  // "confirm_delete", "confirm_import_saves_legacy", and "colloquy" with the command as data:
  // "select_zip", "export_mod", "explore", "unload_mod" ("workshop" does nothing).
  void getEvent(const std::string& id, const Sender& sender, const vellum::core::Dynamic& data,
                const Params& params = nullptr) override;
  void create() override;
  // "ui_get:save_slot": a new SaveSlot of the requesting element, kept in saveSlots.
  vellum::core::Dynamic getRequest(const std::string& id, const Sender& sender,
                                   const vellum::core::Dynamic& data,
                                   const Params& params = nullptr) override;
  void destroy() override;
  // The bound Back, with no dialog open, leaves for the title as the Back button does.
  void onHotKey(const std::string& name, int32_t value, int32_t kind) override;

  // Stretches "overlay" over the game area.
  virtual void _load();
  // The buttons' tooltips and icons, the language flag, and lookForSaves 0.25 s later.
  virtual void initializeButtons();
  static constexpr double LOOK_FOR_SAVES_DELAY = 0.25;
  // The first widget of that number, or null.
  virtual vellum::core::Ref<SaveSlot> getSaveSlot(int32_t slot);
  virtual vellum::core::Ref<kite::addons::ui::TooltipData> getTTData(
      const std::string& title, const std::string& body = std::string(),
      const vellum::core::Ref<kite::addons::ui::Anchor>& anchor = nullptr);
  virtual void fixifyButton(const vellum::core::Ref<kite::addons::ui::KtUIButton>& button,
                            const std::string& icon);

  // --- play flow ---
  // An empty slot opens the new-game dialog for it; a slot with a game plays it.
  void onPress(int32_t slot) override;
  virtual void onPressPlus(int32_t slot);
  virtual void doPress(int32_t slot, bool plus, const vellum::core::Dynamic& custom);
  virtual void startLoad(bool real = true, bool plus = false,
                         const vellum::core::Dynamic& custom = vellum::core::Dynamic());
  virtual void loadGame(bool real = true, bool plus = false,
                        const vellum::core::Dynamic& custom = vellum::core::Dynamic());
  // An empty hook.
  virtual void activate(bool on = true);
  virtual void activateScreen(bool on) { screen_is_active = on; }

  // --- delete flow: a confirmation, then the file goes and the screen is rebuilt ---
  void onPressDel(int32_t slot) override;
  virtual void showConfirmDelete();
  virtual void confirmDelete(const std::string& answer);
  virtual void deleteGame();

  // Opens the save folder in the desktop's file browser; nothing without one.
  virtual void onPressConfig();
  virtual void onPressLocale();

  // In the order the layout asked for them, so the widget of slot n is at n - 1.
  std::vector<vellum::core::Ref<SaveSlot>> saveSlots;
  // A detached copy of each widget's element, at the widget's index.
  std::vector<vellum::xml::XmlElement> saveSlotData;
  vellum::core::Ref<LocaleButton> localeButton;
  bool screen_is_active = true;

  // The mods menu: the dialogue "assets/colloquy/mods/mods.mpf", tree "mods".
  static constexpr const char* MODS_PROJECT = "assets/colloquy/mods/mods.mpf";
  virtual void onPressMods();
  // "<ERROR>" becomes the text of the "error" variable's "$MISC_ERROR_" key; otherwise
  // "<LOCATION>" becomes the folder of an export or install, wrapped for the popup and kept
  // in the variable "location" for "explore".
  std::string fixBodyString(const std::string& nodeName, const std::string& body) override;
  // The location split at the separator into lines of at least 30 characters.
  static std::string wrapLocation(const std::string& location, const std::string& slash);

  bool start_load = false;
  bool load_real = false;
  bool load_plus = false;

  virtual void onSelectZip();
  // The installed paths, or none ("error" then says why).
  virtual std::optional<std::vector<std::string>> unzipMod(const std::string& archive);
  virtual void onExplore();
  virtual void onUnloadMod();
  virtual void onExportMod();
  virtual void exportNext(const std::string& folder);
  virtual void exportStuff(const std::string& category, const std::string& folder);
  virtual void churnExport(const std::string& category, const std::string& folder, int32_t index,
                           int32_t count, const IdList& ids, int32_t batch = 0,
                           int32_t limit = BATCH_LIMIT);

  // Whether a player's text can name a new mod folder: letters, digits, blanks, "_" and "-",
  // 1 to MAX_MOD_NAME characters.
  static bool isExportName(const std::string& name);

  // The categories still to export, in order, and the index of the next one.
  std::vector<std::string> churnTasks;
  int32_t currentTask = 0;

  // ---- import and export
  //
  // A slot goes out as a file the player names ("export" with the slot) and comes in from one
  // ("import" with the slot: overwritten without a question). An imported file is read under
  // Main::MAX_SAVE_BYTES; one that is no save document (no XML, no "version", "engine"
  // without "game") or whose sections do not read is refused with an error popup naming the
  // file, and nothing is written. A file of another version waits in import_xml for the
  // answer "confirm_import". While every slot is empty and no mod runs, the earlier edition's
  // saves are offered ("confirm_import_saves_legacy").

  // The entries of the earlier edition's slots 1 to 3; none where a file could not be read.
  using LegacyTexts = std::vector<std::optional<std::string>>;
  static constexpr const char* IMPORT_EVENT = "confirm_import";
  static constexpr const char* LEGACY_EVENT = "confirm_import_saves_legacy";
  static constexpr const char* IMPORT_ERROR_EVENT = "import_error";
  static constexpr const char* EXPORT_PREFIX = "ember_vigil_save_slot_";

  void onImport(int32_t slot) override;
  virtual void onImportSelect(vellum::events::Event& event);
  virtual void onImportComplete(vellum::events::Event& event);
  virtual void onImportCancel(vellum::events::Event& event);
  // No file could be asked for (no chooser on the desktop): the reason, on screen.
  void onImportBrowseFail(vellum::events::Event& event);
  // Refuses an unreadable file, imports a file of this version at once, asks for any other.
  virtual void processImport(vellum::xml::XmlElement document);
  // "yes" imports the waiting document; every answer drops it and clears FIX_FLAG.
  virtual void confirmImportFile(const std::string& answer = std::string());
  // Reads every section into fresh records and writes them into import_id; true when the
  // slot was written (the screen is then rebuilt).
  virtual bool importFromXML(const vellum::xml::XmlElement& document);
  void onExport(int32_t slot) override;
  virtual void onExportComplete(vellum::events::Event& event);
  virtual void onExportCancel(vellum::events::Event& event);
  // Looks for the earlier edition's saves once the buttons are set up.
  virtual void lookForSaves();
  virtual void tryImportSaves(const LegacyTexts& saves);
  static bool saveExists(const LegacyTexts& saves);
  // Each text is read as a save (fixers included) before its slot is written; one that does
  // not read is named in one trace line and skipped.
  virtual void doImportSaves(const LegacyTexts& saves);
  // "Y" for an entry that holds text, "N" otherwise.
  static std::string strstr(const LegacyTexts& saves);
  // The save document of a slot for an export (a document level holding "data"): the
  // records its widget holds, written afresh; none when the slot holds no save.
  virtual vellum::xml::XmlElement exportSaveSlot(int32_t slot);
  // Whether the slot holds a readable save.
  virtual bool slotHasData(int32_t slot);
  // A new save screen, with no transition either way, so the slots show what was written.
  virtual void rebuildScreen();
  // Rebuilds the widget at that index of saveSlots from its stored element, in its place and
  // under its name in the layout; the old one is destroyed. Out of range does nothing.
  virtual void resetSaveSlot(size_t index);
  // The error popup of an import: the file and why it was refused.
  virtual void showImportError(const std::string& file, const std::string& why);
  // An export that wrote nothing: the same answer under its own title.
  void showExportError(const std::string& file, const std::string& why);
  // The answer both give: the title, what failed for the log, the file and the reason.
  void showFileError(const char* titleKey, const std::string& what, const std::string& file,
                     const std::string& why);
  int32_t import_id = -1;
  vellum::xml::XmlElement import_xml;
  // The waiting document is of an older version: its warning's answer clears this.
  bool FIX_FLAG = false;
  vellum::core::Ref<FancyFileReference> fileReference;
  std::shared_ptr<std::vector<LegacyTexts>> importSaves;
  // The name of the file being imported, for its error popup.
  std::string import_file;
  // ---- end of import and export

 protected:
  std::string textVariable(const std::string& name);
  bool flagVariable(const std::string& name);
};

}  // namespace com::corvanta::vexil
