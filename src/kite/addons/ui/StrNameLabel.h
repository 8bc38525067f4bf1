#pragma once

#include <string>

#include "vellum/core/Object.h"

namespace kite::addons::ui {

// A machine name and the label shown for it: the item of lists and drop-down menus.
class StrNameLabel : public vellum::core::Object {
  VELLUM_CLASS(StrNameLabel)

 public:
  void init(std::string name = std::string(), std::string label = std::string());

  std::string name;
  std::string label;

  virtual vellum::core::Ref<StrNameLabel> copy();
  // Byte-wise order of the labels (of the names): -1, 0 or 1.
  static int sortByLabel(const vellum::core::Ref<StrNameLabel>& a,
                         const vellum::core::Ref<StrNameLabel>& b);
  static int sortByName(const vellum::core::Ref<StrNameLabel>& a,
                        const vellum::core::Ref<StrNameLabel>& b);
};

}  // namespace kite::addons::ui
