#include "loom/ui/FileDialog.h"

#include "vellum/core/Reflect.h"

namespace loom::ui {

namespace {

FileDialog::Chooser& chooser() {
  static FileDialog::Chooser c;
  return c;
}

}  // namespace

bool FileDialog::browse(FileDialogType type, const std::string& filter,
                        const std::string& defaultPath, const std::string& title) {
  std::optional<std::string> chosen;
  if (chooser()) chosen = chooser()(type, filter, defaultPath, title);
  if (chosen)
    onSelect.dispatch(*chosen);
  else
    onCancel.dispatch();
  return true;
}

void FileDialog::setChooser(Chooser c) {
  chooser() = std::move(c);
}

}  // namespace loom::ui

VELLUM_DEFINE_CLASS(loom::ui::FileDialog, "loom.ui.FileDialog", vellum::core::Object) {
  c.constructor();
}
