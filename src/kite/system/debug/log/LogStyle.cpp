/*
 * Sets up the log's message styles. LogStyle's init fills an object's settings in one call, the
 * five shared styles are built through it while the program's statics are initialized, and the
 * class is then registered with its plain fields. WARNING and ERROR both name the beep and ask for
 * the console, while NORMAL, NOTICE and CONSOLE leave those two at the defaults declared for init.
 */
#include "kite/system/debug/log/LogStyle.h"

#include <utility>

#include "vellum/core/Reflect.h"

namespace kite::system::debug::log {

using vellum::core::make;
using vellum::core::Ref;

namespace {
const char* const BEEP = "kite/sounds/beep";
}  // namespace

// Every field is assigned here, so nothing set earlier survives a call. The strings, the sound and
// the callback arrive by value and are moved in.
void LogStyle::init(std::string prefix_, std::string color_, int32_t size_, bool bold_,
                    bool italic_, bool underlined_, std::optional<std::string> errorSound_,
                    bool openConsole_, Callback callbackFunction_) {
  prefix = std::move(prefix_);
  color = std::move(color_);
  size = size_;
  bold = bold_;
  italic = italic_;
  underlined = underlined_;
  errorSound = std::move(errorSound_);
  openConsole = openConsole_;
  callbackFunction = std::move(callbackFunction_);
}

// Only the references are const: a field changed through one of them changes that style for
// everyone who shares it.
const Ref<LogStyle> LogStyle::NORMAL = make<LogStyle>();
const Ref<LogStyle> LogStyle::WARNING =
    make<LogStyle>("[WARNING] ", "D9F85C", 12, false, false, false, BEEP, true);
const Ref<LogStyle> LogStyle::ERROR =
    make<LogStyle>("[ERROR] ", "FF8888", 12, false, false, false, BEEP, true);
const Ref<LogStyle> LogStyle::NOTICE = make<LogStyle>("[NOTICE] ", "5CF878");
// The console's prompt is read as HTML: "&#62;" is its greater-than sign.
const Ref<LogStyle> LogStyle::CONSOLE = make<LogStyle>("&#62; ", "5A96FA");

}  // namespace kite::system::debug::log

VELLUM_DEFINE_CLASS(kite::system::debug::log::LogStyle, "kite.system.debug.log.LogStyle",
                    vellum::core::Object) {
  using kite::system::debug::log::LogStyle;
  c.field("prefix", &LogStyle::prefix)
      .field("color", &LogStyle::color)
      .field("size", &LogStyle::size)
      .field("bold", &LogStyle::bold)
      .field("italic", &LogStyle::italic)
      .field("underlined", &LogStyle::underlined)
      .field("openConsole", &LogStyle::openConsole)
      .constructor();
}
