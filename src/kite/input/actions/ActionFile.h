#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "kite/input/actions/KtActionManager.h"
#include "vellum/core/JsonReader.h"

namespace kite::input::actions {

// Reader of the action file: the names of the action sets and of their actions. The file
// controls only names, within the caps below; a file outside them, or not of the file's form,
// is refused whole, naming the file and the element. A set object without "name", or with an
// action member that is no array, is left out with one trace line naming file and element.
class ActionFile {
 public:
  ActionFile() = delete;

  static constexpr size_t MAX_BYTES = 256 * 1024;
  static constexpr int MAX_DEPTH = 8;
  static constexpr size_t MAX_SETS = 256;
  static constexpr size_t MAX_ACTIONS = 1024;
  static constexpr size_t MAX_NAME_BYTES = 256;

  // The checked document; raises the system's error for text that is not an action file.
  static nlohmann::ordered_json read(const std::string& text, const std::string& fileName);
  // Adds the file's sets to the manager and returns how many; a missing or refused file
  // loads nothing and is reported in one trace line naming the file.
  static int32_t load(KtActionManager& manager, const std::string& fileName,
                      const KtActionDigital::Callback& digital,
                      const KtActionAnalog::Callback& analog);
};

}  // namespace kite::input::actions
