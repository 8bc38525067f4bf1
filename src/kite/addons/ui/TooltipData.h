#pragma once

#include <optional>
#include <string>

#include "vellum/core/Object.h"

namespace kite::addons::ui {

class Anchor;
class TooltipFixedPosition;
class TooltipStyle;

// One tooltip: its texts, where its box goes and how it looks, and the timing the tooltip
// manager reads. Shared by reference: the manager writes `delay`, `moving`, `style` and `init`
// into the caller's record. Any field may be absent; a missing text reads as empty.
class TooltipData : public vellum::core::Object {
  VELLUM_CLASS(TooltipData)
 public:
  // A new style record of its own.
  void init();

  std::optional<std::string> title = std::string();
  std::optional<std::string> body = std::string();
  // None: the manager's default anchor.
  vellum::core::Ref<Anchor> anchor;
  vellum::core::Ref<TooltipStyle> style;
  // Seconds of hover of this tooltip's own; negative for none.
  std::optional<double> delay;
  // While it shows, the box follows its object.
  std::optional<bool> moving;
  // Where its box goes whatever raised it, the pointer or the keys' finger (against the
  // position's object, by its anchor); none: beside its thing. The manager's fixed position,
  // while one is set, goes first.
  vellum::core::Ref<TooltipFixedPosition> pinned;
  // The style has been completed from the manager's default ("init" by name; the method
  // takes the plain name).
  std::optional<bool> init_;
};

}  // namespace kite::addons::ui
