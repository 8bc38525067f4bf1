#pragma once

#include <string>

#include "kite/addons/ui/KtUI.h"

namespace com::corvanta::vexil {

// The widgets a game panel binds from its own layout by id, searched through nested layouts.
struct LayoutWidgets {
  // The widget of that id and kind; the system's error naming the layout and the id otherwise.
  template <typename T>
  static vellum::core::Ref<T> need(kite::addons::ui::KtUI& ui, const std::string& layout,
                                   const std::string& name) {
    auto widget = vellum::core::cast<T>(ui.getAsset(name, true));
    if (!widget) missing(layout, name);
    return widget;
  }
  [[noreturn]] static void missing(const std::string& layout, const std::string& name);
};

}  // namespace com::corvanta::vexil
