#pragma once

#include <string>

#include "vexil/ui/Popup_Options_SubMenu.h"

namespace com::corvanta::vexil {

// The folders page: the save folder and the mod folder of the folder-settings tree, each shown
// as a text, chosen in the platform's folder chooser, and reset to its default by a button shown
// only while the folder is another. A chosen folder is taken only when a file can be written
// there, so that later saves do not fail unseen.
class Popup_Options_SubMenu_Misc : public Popup_Options_SubMenu {
  VELLUM_CLASS(Popup_Options_SubMenu_Misc)
 public:
  // The event code of the dialog that says a chosen folder cannot be used.
  static constexpr const char* FOLDER_REFUSED_EVENT = "options_folder_refused";
  static constexpr const char* FOLDER_NOT_ASKED_EVENT = "options_folder_not_asked";

  void init(const std::string& name = std::string(),
            std::shared_ptr<OptionsArray> options = nullptr,
            const vellum::core::Ref<kite::math::KtPoint>& offset = nullptr);

  std::string default_mod_path;
  std::string default_save_path;
  // The widget showing the folder being chosen and its field ("save_path_value" and "text").
  std::string browseTarget;
  std::string browseTargetField;
  std::string browseOption;

  void destroy() override;
  void getEvent(const std::string& name, const Sender& sender, const vellum::core::Dynamic& data,
                const Params& params = nullptr) override;
  void refresh() override;
  void setOption(const std::string& key, const vellum::core::Dynamic& value) override;

  // "save" or "mods".
  virtual void resetPath(const std::string& which);
  // Kind "folder" opens the folder chooser for the option; the target is "<widget>.<field>".
  virtual void browseFor(const std::string& kind, const std::string& option,
                         const std::string& target);
  virtual void onBrowseResult(const std::string& path);
  // Whether the folder exists and a probe file can be made new, written and removed there; a
  // file or link already under the probe's name is left as it is.
  static bool folderWritable(const std::string& path);
};

}  // namespace com::corvanta::vexil
