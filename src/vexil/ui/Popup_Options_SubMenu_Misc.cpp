/*
 * Lets the player change or reset the save and mod folders. A button click arrives in getEvent and
 * leads either to resetPath, which stores the default at once, or to browseFor, which notes what
 * is being chosen and opens a folder dialog. The dialog answers later through onBrowseResult,
 * which relies on those notes, tests the folder by writing a probe file and only then stores it.
 * Both ways end in setOption, which also updates the text on the page.
 */
#include "vexil/ui/Popup_Options_SubMenu_Misc.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "kite/addons/ui/KtUI.h"
#include "kite/text/KtText.h"
#include "loom/ui/FileDialog.h"
#include "loom/ui/FileDialogType.h"
#include "vellum/core/Reflect.h"
#include "vexil/app/Popup_Confirmation.h"
#include "vexil/util/UU.h"

namespace com::corvanta::vexil {

using vellum::core::cast;
using vellum::core::Dynamic;
using vellum::core::make;
using vellum::core::Ref;

// The notes of an earlier folder choice are dropped, so a page set up again starts with none. The
// two defaults are what refresh compares with and what resetPath stores.
void Popup_Options_SubMenu_Misc::init(const std::string& name,
                                      std::shared_ptr<OptionsArray> options,
                                      const Ref<kite::math::KtPoint>& offset) {
  browseTarget.clear();
  browseTargetField.clear();
  browseOption.clear();
  Popup_Options_SubMenu::init(name, std::move(options), offset);
  default_mod_path = UU::getDefaultPath("mods");
  default_save_path = UU::getDefaultPath("save");
}

void Popup_Options_SubMenu_Misc::destroy() {
  Popup_Options_SubMenu::destroy();
}

void Popup_Options_SubMenu_Misc::getEvent(const std::string& name, const Sender& sender,
                                          const Dynamic& data, const Params& params) {
  Popup_Options_SubMenu::getEvent(name, sender, data, params);
  // The base class has already handled the event and may have closed the page; a click without
  // parameters names no action.
  if (closed || destroyed || name != "click_button" || !params || params->empty()) return;
  const std::string first = (*params)[0].toString();
  if (first == "reset_save") {
    resetPath("save");
  } else if (first == "reset_mod") {
    resetPath("mods");
  } else if (first == "browse_save") {
    browseFor("folder", "save", "save_path_value.text");
    refresh();
  } else if (first == "browse_mod") {
    browseFor("folder", "mods", "mod_path_value.text");
    refresh();
  }
}

// Only "mods" and "save" have a text to update; other keys are just stored.
void Popup_Options_SubMenu_Misc::setOption(const std::string& key, const Dynamic& value) {
  Popup_Options_SubMenu::setOption(key, value);
  const char* widget = key == "mods" ? "mod_path_value" : key == "save" ? "save_path_value" : nullptr;
  if (!widget || !_ui) return;
  if (auto text = cast<kite::text::KtText>(_ui->getAsset(widget))) {
    text->set_text(value.toString());
    UU::fixWideText(*text);
  }
}

void Popup_Options_SubMenu_Misc::refresh() {
  Popup_Options_SubMenu::refresh();
  if (!_ui) return;
  // The option, not the shown text: a long folder is shown reflowed, and the default's button
  // would show for the default itself.
  auto show = [&](const char* button, const char* option, const std::string& fallback) {
    // An option that is not set counts as the default, so its reset button stays hidden.
    if (auto b = _ui->getAsset(button))
      b->set_visible(getOptionStr(option).value_or(fallback) != fallback);
  };
  show("btn_reset_mod", "mods", default_mod_path);
  show("btn_reset_save", "save", default_save_path);
}

// The name serves as the option key as well, so it must be exactly "save" or "mods".
void Popup_Options_SubMenu_Misc::resetPath(const std::string& which) {
  setOption(which, Dynamic(which == "save" ? default_save_path : default_mod_path));
  refresh();
}

// The dialog hands back nothing but a path, so the option and widget are kept in members until it
// answers; a second call replaces them.
void Popup_Options_SubMenu_Misc::browseFor(const std::string& kind, const std::string& option,
                                           const std::string& target) {
  browseTarget = target;
  browseTargetField.clear();
  browseOption = option;
  if (const size_t dot = target.find('.'); dot != std::string::npos) {
    browseTarget = target.substr(0, dot);
    const size_t next = target.find('.', dot + 1);
    // "save_path_value.text" splits into "save_path_value" and "text", and a third part would be
    // dropped. A target without a dot leaves the field empty, and onBrowseResult then ignores the
    // answer.
    browseTargetField = target.substr(dot + 1, next == std::string::npos ? next : next - dot - 1);
  }
  if (kind != "folder") return;
  auto dialog = make<loom::ui::FileDialog>();
  dialog->onSelect.add([this](const std::string& path) { onBrowseResult(path); });
  // No chooser on the desktop (no display, none installed): why, on screen, the folder kept.
  dialog->onFail.add([this](const std::string& why) {
    openSubState(make<Popup_Confirmation>(UU::sysTxt("$OPTIONS_FOLDER_NOT_ASKED_TITLE"),
                                          UU::sysTxt("$OPTIONS_FOLDER_NOT_ASKED_TEXT") + "\n" + why,
                                          std::string(FOLDER_NOT_ASKED_EVENT),
                                          Popup_Confirmation::Button{"$MISC_OK", "ok"},
                                          std::nullopt, std::nullopt, 0.5, uiOffset));
  });
  dialog->browse(loom::ui::FileDialogType::OPEN_DIRECTORY,
                 std::string(),
                 std::string(),
                 UU::sysTxt(option == "save" ? "$UI_SAVE_SELECT_DIR" : "$UI_MOD_SELECT_DIR"));
}

bool Popup_Options_SubMenu_Misc::folderWritable(const std::string& path) {
  namespace fs = std::filesystem;
  // With an error code the filesystem calls report failure here instead of throwing, so a folder
  // that cannot be examined simply counts as not writable.
  std::error_code error;
  if (path.empty() || !fs::is_directory(fs::path(path), error)) return false;
  // Made new, never through a link nor over a file that is there already: the probe removes
  // only the file it made. A name taken by something else gives way to the next one.
  for (int attempt = 0; attempt < 8; ++attempt) {
    // The first try uses the plain name; with process id 4321 the second is
    // ".ev-write-probe-4321-1".
    const fs::path probe =
        fs::path(path) / (attempt == 0 ? std::string(".ev-write-probe")
                                       : ".ev-write-probe-" + std::to_string(::getpid()) + "-" +
                                             std::to_string(attempt));
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
      // Only a taken name is worth another try. Other errors, such as a missing permission, would
      // hit the next name as well.
      if (errno == EEXIST || errno == ELOOP) continue;
      return false;
    }
    static constexpr char kText[] = "probe";
    // Five bytes, without the closing zero; a short write, as on a full disk, counts as failure.
    const bool written = ::write(fd, kText, sizeof kText - 1) == ssize_t{sizeof kText - 1};
    // Closing can report a write error that came late. Each result is kept in its own variable so
    // that the file is closed and removed even when the write failed.
    const bool closed = ::close(fd) == 0;
    const bool removed = fs::remove(probe, error) && !error;
    return written && closed && removed;
  }
  // All eight names were taken, so nothing was proved and the folder is refused.
  return false;
}

// An empty path, or a target that is no longer noted or on the page, ends the matter silently. A
// folder that fails the probe is named in a dialog and the option keeps its old value.
void Popup_Options_SubMenu_Misc::onBrowseResult(const std::string& path) {
  if (path.empty() || browseTarget.empty() || browseTargetField.empty() || !_ui ||
      !_ui->getAsset(browseTarget, true))
    return;
  if (!folderWritable(path)) {
    openSubState(make<Popup_Confirmation>(UU::sysTxt("$OPTIONS_FOLDER_REFUSED_TITLE"),
                                          UU::sysTxt("$OPTIONS_FOLDER_REFUSED_TEXT") + "\n" + path,
                                          std::string(FOLDER_REFUSED_EVENT),
                                          Popup_Confirmation::Button{"$MISC_OK", "ok"},
                                          std::nullopt, std::nullopt, 0.5, uiOffset));
    return;
  }
  setOption(browseOption, Dynamic(path));
}

}  // namespace com::corvanta::vexil

VELLUM_DEFINE_CLASS(com::corvanta::vexil::Popup_Options_SubMenu_Misc,
                    "com.corvanta.vexil.Popup_Options_SubMenu_Misc",
                    com::corvanta::vexil::Popup_Options_SubMenu) {
  c.constructor();
}
