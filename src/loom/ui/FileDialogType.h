#pragma once

namespace loom::ui {

// What a file dialog asks the player for.
enum class FileDialogType { OPEN, OPEN_MULTIPLE, OPEN_DIRECTORY, SAVE };

}  // namespace loom::ui
