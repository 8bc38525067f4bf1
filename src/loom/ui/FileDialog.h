#pragma once

#include <optional>
#include <string>
#include <vector>

#include "loom/app/Event.h"
#include "loom/ui/FileDialogType.h"
#include "vellum/core/Callable.h"
#include "vellum/core/Object.h"

namespace loom::ui {

// A file dialog of the operating system. The answer comes from the process's chooser: a
// function given the dialog's type, filter, start path and title that returns the chosen path,
// or none for a cancel. The default chooser is the desktop's: zenity, else kdialog, started
// from an argument vector (no shell) while a display is open; without one the dialog cancels,
// said once on standard error. Tests put in their own. The answer is dispatched before
// `browse` returns: `onSelect` with the path, or `onCancel`; a desktop that has no way to ask
// (no display, no chooser installed) dispatches `onFail` with the reason instead, to be told
// on screen, or `onCancel` to a dialog with no `onFail` listener.
class FileDialog : public vellum::core::Object {
  VELLUM_CLASS(FileDialog)
 public:
  using Chooser = vellum::core::Callable<std::optional<std::string>(
      FileDialogType, const std::string& filter, const std::string& defaultPath,
      const std::string& title)>;

  void init() {}

  // Filters are the platform's "zip,*" form: extensions joined by commas.
  virtual bool browse(FileDialogType type, const std::string& filter = std::string(),
                      const std::string& defaultPath = std::string(),
                      const std::string& title = std::string());
  // One file to open.
  bool open(const std::string& filter = std::string(),
            const std::string& defaultPath = std::string(),
            const std::string& title = std::string()) {
    return browse(FileDialogType::OPEN, filter, defaultPath, title);
  }

  loom::app::Event<void(const std::string&)> onSelect;
  loom::app::Event<void()> onCancel;
  loom::app::Event<void(const std::string&)> onFail;

  // Null restores the desktop chooser.
  static void setChooser(Chooser chooser);

  // Why the desktop chooser cannot ask, if it cannot.
  static std::optional<std::string> desktopUnavailable();
  // The desktop chooser itself. A display is open when DISPLAY or WAYLAND_DISPLAY is set and
  // SDL draws to a real window (not SDL_VIDEODRIVER=dummy or offscreen).
  static std::optional<std::string> desktopChoose(FileDialogType type, const std::string& filter,
                                                  const std::string& defaultPath,
                                                  const std::string& title);
  // The argument vector that asks `program` ("zenity" or "kdialog") for the dialog; a filter
  // item without a "*" is an extension ("png" is "*.png").
  static std::vector<std::string> desktopCommand(const std::string& program, FileDialogType type,
                                                 const std::string& filter,
                                                 const std::string& defaultPath,
                                                 const std::string& title);
};

}  // namespace loom::ui
