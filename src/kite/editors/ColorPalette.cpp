#include "kite/editors/ColorPalette.h"

namespace kite::editors {

using vellum::core::make;
using vellum::core::Ref;

void ColorPalette::init(std::optional<std::string> name_, std::shared_ptr<Swatches> list_) {
  name = std::move(name_);
  list_colors = std::move(list_);
}

void ColorPalette::destroy() {
  if (list_colors) {
    while (!list_colors->empty()) {
      if (list_colors->back()) list_colors->back()->destroy();
      list_colors->pop_back();
    }
  }
  list_colors = nullptr;
}

Ref<ColorPalette> ColorPalette::copy() {
  std::shared_ptr<Swatches> list;
  if (list_colors) {
    list = std::make_shared<Swatches>();
    list->reserve(list_colors->size());
    for (const auto& s : *list_colors) list->push_back(s ? s->copy() : nullptr);
  }
  return make<ColorPalette>(name, list);
}

std::string ColorPalette::toString() {
  std::string out = "Pallete(" + (name ? *name : std::string("null")) + ")";
  if (!list_colors) return out + "null";
  out += "[";
  for (size_t i = 0; i < list_colors->size(); ++i) {
    if (i) out += ",";
    const auto& s = (*list_colors)[i];
    out += s ? s->toString() : std::string("null");
  }
  return out + "]";
}

}  // namespace kite::editors
