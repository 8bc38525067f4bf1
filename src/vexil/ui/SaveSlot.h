#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "kite/addons/ui/KtUI.h"
#include "vexil/progress/SaveDocument.h"

namespace kite::addons::ui {
class TooltipData;
}
namespace kite::editors {
class KtUIEntitySprite;
}

namespace com::corvanta::vexil {

class BattleLayout;
class BonusProgress;
class GameProgress;
class ISaveSlotOwner;
class JournalProgress;
class PartySaveData;

// One save slot of the save screen, built from its layout element ("save_slot", attribute
// "slot"): it reads "SAVE_SLOT_<n>.evg" when it is made and puts itself into a mode, each a
// layout mode of the element: "empty", "play", "new_game_plus", "play_plus", "export_only".
// Its buttons carry their action and the slot number and report to the screen through the
// event bus. A read error of the file is caught here: one trace line names the file, so one bad
// slot cannot take the screen down. A file that is there but reads as no save puts the slot in
// the mode "damaged": empty for its buttons (a new game there keeps the file aside first), but
// with its own look and a text naming the file, so no game is started over it unawares.
class SaveSlot : public kite::addons::ui::KtUI {
  VELLUM_CLASS(SaveSlot)
 public:
  static constexpr const char* BUTTONS[] = {"btn_play", "btn_new", "btn_file", "btn_delete",
                                            "btn_plus"};
  // A hero icon whose bottom passes this share of the panel is cut there.
  static constexpr double CROP_SHARE = 0.92;
  // Key codes 49 to 53 (1 to 5) switch the mode, in this order.
  static constexpr const char* KEY_MODES[] = {"empty", "play", "new_game_plus", "play_plus",
                                              "export_only"};

  void init(const XmlElement& element, IEventGetter* receiver, int32_t slot = -1);

  vellum::core::Ref<PartySaveData> data;
  vellum::core::Ref<GameProgress> prog;
  vellum::core::Ref<GameProgress> prog_plus;
  vellum::core::Ref<BonusProgress> bonus;
  vellum::core::Ref<BonusProgress> bonus_plus;
  vellum::core::Ref<JournalProgress> journal;
  vellum::core::Ref<JournalProgress> journal_plus;
  vellum::core::Ref<BattleLayout> battle_layout;
  // The screen owns the slot and outlives it.
  ISaveSlotOwner* ptr_state = nullptr;
  bool valid = false;
  int32_t slot_id = 0;
  bool empty = false;
  // The slot's file is there and reads as no save.
  bool damaged = false;
  bool newGamePlus = false;
  bool playPlus = false;
  bool play = false;

  virtual bool hasData() const { return data != nullptr; }
  // The eight objects in the reader's order: data, prog, bonus, journal, prog_plus,
  // bonus_plus, journal_plus, battle_layout.
  virtual SaveDocument::SaveObjects getSaveObjects() const;
  // The save document of a save screen's slot, from its save objects; an empty element for a
  // slot without them (an empty slot has nothing to export).
  static vellum::xml::XmlElement exportSaveSlot(const vellum::core::Ref<SaveSlot>& slot);
  virtual void loadStuff(const XmlElement& element);
  void setMode(const std::string& mode, const std::string& target = std::string()) override;
  // x blue, y gold, summed over the passes asked for.
  virtual vellum::core::Ref<vellum::geom::Point> getStars(bool normal, bool plus) const;
  virtual vellum::core::Ref<kite::addons::ui::TooltipData> getTTData(const std::string& title,
                                                                     const std::string& body);
  // The direct routes: the action at params[0] reaches the screen's handler.
  virtual void _onClickButton(const Params& params);
  virtual void onPress();
  virtual void onPlus();
  virtual void onExport();
  virtual void onImport();
  virtual void onDel();
  virtual void cleanSlot() { valid = false; }
  virtual void showParty();

  void update(double elapsed) override;
  void destroy() override;

  // "N Hour(s), " when there are hours, then "M Min".
  static std::string playTime(double seconds);
  // The day of a save time (ms since 1970, local time), "YYYY-MM-DD".
  static std::string saveDate(int64_t millis);
  // The shortest decimal form: 3, 1.5.
  static std::string starText(double count);
  // The bitmap cache key of a slot's cropped hero icon.
  static std::string cropKey(int32_t slot);

 protected:
  virtual void initSlot();
  // The protected hero's large icon in place of "icon", centred in the panel unless it
  // reaches past CROP_SHARE of it.
  virtual void placeHeroIcon();
  // The star pictures of the art style in place of "star_blue" and "star_gold".
  virtual void placeStars();
  // Cuts the icon at the limit line (screen y) into a bitmap kept under cropKey(slot_id).
  virtual void cropHeroIcon(const vellum::core::Ref<kite::editors::KtUIEntitySprite>& icon,
                            double limit);
  void readSave();
  // The layout's label of "btn_new", which every mode but "new_game_plus" shows.
  std::optional<std::string> _newGameLabel;
};

}  // namespace com::corvanta::vexil
