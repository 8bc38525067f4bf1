#pragma once

#include <optional>
#include <string>

#include "loom/app/Event.h"
#include "loom/ui/FileDialogType.h"
#include "vellum/core/Callable.h"
#include "vellum/core/Object.h"

namespace loom::ui {

// A file dialog of the operating system. The answer comes from the process's chooser: a
// function given the dialog's type, filter, start path and title that returns the chosen path,
// or none for a cancel. The platform has no dialog of its own here, so the default chooser
// cancels; tests (and a later desktop back-end) put in their own. The answer is dispatched
// before `browse` returns: `onSelect` with the path, or `onCancel`.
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

  // Null restores the default, which cancels.
  static void setChooser(Chooser chooser);
};

}  // namespace loom::ui
