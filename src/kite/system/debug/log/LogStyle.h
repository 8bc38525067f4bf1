#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "vellum/core/Callable.h"
#include "vellum/core/Dynamic.h"
#include "vellum/core/Object.h"

namespace kite::system::debug::log {

// How a message of the engine's log would be shown: prefix, colour, size and face, a sound,
// whether it opens the console, a callback. The log prints nowhere in this program, so the
// styles are made and handed to it but never applied.
class LogStyle : public vellum::core::Object {
  VELLUM_CLASS(LogStyle)
 public:
  using Callback = vellum::core::Callable<void(const vellum::core::Dynamic&)>;

  void init(std::string prefix = "", std::string color = "FFFFFF", int32_t size = 12,
            bool bold = false, bool italic = false, bool underlined = false,
            std::optional<std::string> errorSound = std::nullopt, bool openConsole = false,
            Callback callbackFunction = nullptr);

  std::string prefix;
  // Six hexadecimal digits, red, green, blue, without a leading mark.
  std::string color = "FFFFFF";
  int32_t size = 12;
  bool bold = false;
  bool italic = false;
  bool underlined = false;
  // Id of a sound asset; none plays no sound.
  std::optional<std::string> errorSound;
  bool openConsole = false;
  Callback callbackFunction;

  // The standard styles, made once before anything logs and shared by everyone.
  static const vellum::core::Ref<LogStyle> NORMAL;
  static const vellum::core::Ref<LogStyle> WARNING;
  static const vellum::core::Ref<LogStyle> ERROR;
  static const vellum::core::Ref<LogStyle> NOTICE;
  static const vellum::core::Ref<LogStyle> CONSOLE;
};

}  // namespace kite::system::debug::log
