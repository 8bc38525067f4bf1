#include "kite/addons/ui/SwatchData.h"

#include <cstdio>

namespace kite::addons::ui {

void SwatchData::init(std::optional<std::string> name_, std::shared_ptr<Colors> colors_) {
  name = std::move(name_);
  colors =
      colors_
          ? std::move(colors_)
          : std::make_shared<Colors>(Colors{0xFFFFFFFFu, 0xFF888888u, 0xFF444444u, 0xFF000000u});
}

void SwatchData::destroy() {
  if (colors) colors->clear();
  colors = nullptr;
}

vellum::core::Ref<SwatchData> SwatchData::copy() {
  return vellum::core::make<SwatchData>(name, colors ? std::make_shared<Colors>(*colors) : nullptr);
}

std::string SwatchData::toString() {
  std::string out = "(";
  if (colors) {
    for (size_t i = 0; i < colors->size(); ++i) {
      if (i) out += ",";
      char hex[8];
      std::snprintf(hex, sizeof hex, "#%06X", static_cast<unsigned>((*colors)[i] & 0xFFFFFFu));
      out += hex;
    }
  } else {
    out += "null";
  }
  return out + ",name=" + (name ? *name : std::string("null")) + ")";
}

}  // namespace kite::addons::ui
