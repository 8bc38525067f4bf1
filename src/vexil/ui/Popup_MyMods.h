#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "vexil/app/Popup_Confirmation.h"

namespace kite::addons::ui {
class KtUI;
class KtUIButton;
class KtUIList;
}  // namespace kite::addons::ui
namespace kite::graphics {
class KtGraphic;
}
namespace vellum::display {
class BitmapData;
}

namespace com::corvanta::vexil {

// The mod chooser over "ui/popup_mymods": one gem (the layout's definition "mod_gem") per
// folder of the mods folder, in a paged list; a chosen gem shows its mod in the detail area,
// "play" asks and then restarts the program with "-mod" and the folder's name, "edit" opens
// the folder. A folder whose settings do not read gets a gem that cannot be chosen.
class Popup_MyMods : public Popup_Confirmation {
  VELLUM_CLASS(Popup_MyMods)
 public:
  static constexpr const char* LAYOUT = "ui/popup_mymods";
  // A larger "icon.png" is not decoded: the default icon shows.
  static constexpr int32_t MAX_ICON_SIDE = 1024;

  struct ModInfo {
    std::string id;
    std::string title;
    std::string author;
    std::string description;
    bool shared = false;
    bool subscribed = false;
    vellum::core::Ref<vellum::display::BitmapData> icon;
  };

  void init(const std::string& title = "", const std::string& eventCode = "confirm_popup",
            const std::optional<Button>& cancel = std::nullopt);

  vellum::core::Ref<kite::addons::ui::KtUIList> modList;
  std::vector<ModInfo> modInfo;
  std::optional<std::string> currMod;

  void postCreate() override;
  void getEvent(const std::string& name, const Sender& sender, const vellum::core::Dynamic& data,
                const Params& params = nullptr) override;
  void destroy() override;

  virtual void onEdit();
  virtual void onPlay();
  virtual void playMod();
  virtual std::vector<vellum::core::Ref<kite::addons::ui::KtUI>> getModGems();
  virtual void initModGem(const vellum::core::Ref<kite::addons::ui::KtUI>& gem,
                          const std::string& folder, const std::string& name);
  // The shared three-frame click area: clear, white at alpha 0x20, clear.
  virtual vellum::core::Ref<kite::graphics::KtGraphic> getTransButton();
  virtual void onSelectGem(const vellum::core::Ref<kite::addons::ui::KtUI>& gem, bool selected);
  virtual void replaceIcon(const vellum::core::Ref<kite::addons::ui::KtUI>& layout,
                           const vellum::core::Ref<vellum::display::BitmapData>& bitmap,
                           const std::string& iconId);
  virtual void showMod(const ModInfo* info);
  virtual const ModInfo* getModInfo(const std::string& id);

  // The gap between n gems of height g filling h from edge to edge; 0 when at most one fits.
  static double gemSpacing(double areaHeight, double gemHeight);
  // A paged list's previous (scroll up) and next (scroll down) buttons: the four
  // "_hd/ui/buttons/btn_scroll_*" images scaled for the game height, labels cloned from the
  // layout's text "btn_txt" (which is hidden). Without "btn_txt" the system's error names it.
  static std::pair<vellum::core::Ref<kite::addons::ui::KtUIButton>,
                   vellum::core::Ref<kite::addons::ui::KtUIButton>>
  getPrevNextButtons(const vellum::core::Ref<kite::addons::ui::KtUI>& layout);
  // The picture of an "icon.png": null when missing, undecodable or above MAX_ICON_SIDE.
  static vellum::core::Ref<vellum::display::BitmapData> readIcon(const std::string& path);
};

}  // namespace com::corvanta::vexil
