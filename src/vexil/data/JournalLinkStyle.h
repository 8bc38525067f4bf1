#pragma once

#include <cstdint>
#include <string>

#include "vellum/core/Object.h"

namespace kite::addons::ui {
class KtUIText;
}

namespace com::corvanta::vexil {

// The colours of a journal link: "new" for a page not yet visited, "old" for one that was,
// each with a second colour for the pointer over it. Colours are 0xAARRGGBB.
class JournalLinkStyle : public vellum::core::Object {
  VELLUM_CLASS(JournalLinkStyle)

 public:
  void init(const std::string& id, uint32_t color_old, uint32_t color_new, uint32_t color_old_over,
            uint32_t color_new_over);

  uint32_t color_old = 0;
  uint32_t color_old_over = 0;
  uint32_t color_new = 0;
  uint32_t color_new_over = 0;
  std::string id;

  // Colours the text as a new link or as a visited one.
  virtual void apply(const vellum::core::Ref<kite::addons::ui::KtUIText>& text, bool isNew = false);
};

}  // namespace com::corvanta::vexil
