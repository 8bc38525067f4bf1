#pragma once

#include <optional>
#include <string>

#include "vellum/core/Object.h"

namespace kite::addons::ui {

// A machine name and the label shown for it: the item of lists and drop-down menus.
class StrNameLabel : public vellum::core::Object {
  VELLUM_CLASS(StrNameLabel)

 public:
  // An absent name or label is the empty text, so a pair never holds a null field.
  void init(std::optional<std::string> name = std::nullopt,
            std::optional<std::string> label = std::nullopt);

  std::string name;
  std::string label;

  virtual vellum::core::Ref<StrNameLabel> copy();
  // "(name: a | label: b)"
  std::string toString() override;
  // The UTF-8 bytes compared unsigned, a null text before every text: -1, 0 or 1. A strict
  // order, so the comparators below suit stable sorts.
  static int compareText(const std::optional<std::string>& a, const std::optional<std::string>& b);
  // Byte-wise order of the labels (of the names): -1, 0 or 1.
  static int sortByLabel(const vellum::core::Ref<StrNameLabel>& a,
                         const vellum::core::Ref<StrNameLabel>& b);
  static int sortByName(const vellum::core::Ref<StrNameLabel>& a,
                        const vellum::core::Ref<StrNameLabel>& b);
};

}  // namespace kite::addons::ui
