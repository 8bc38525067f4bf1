#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "vellum/core/Object.h"

namespace kite::text {
class KtText;
}
namespace kite::addons::ui {
class FontDef;
class KtUIText;
}  // namespace kite::addons::ui

namespace com::corvanta::vexil {

// A named text style of the journal's pages. Sizes are for a game 600 pixels high; the
// journal scales them (`JournalData::getStyleDef`). `shadow`, `special` and `aa` are kept
// but no font definition uses them.
class JournalTextStyle : public vellum::core::Object {
  VELLUM_CLASS(JournalTextStyle)

 public:
  void init(const std::string& id, const std::string& font, std::optional<int32_t> size,
            bool bold = false, bool italic = false, bool underline = false,
            const std::string& align = "left", int32_t shadow = 0,
            const std::string& special = "none", bool aa = false,
            std::optional<int32_t> leading = 0, double letter_spacing = 0);

  std::string id;
  bool bold = false;
  bool italic = false;
  bool underline = false;
  int32_t shadow = 0;
  std::string special;
  std::string font;
  std::optional<int32_t> size;
  std::string align;
  bool aa = false;
  std::optional<int32_t> leading;
  double letter_spacing = 0;

  // A new definition of this style for the text: its current format and border, with this
  // style's faces, font, size, alignment and spacing, unscaled.
  virtual vellum::core::Ref<kite::addons::ui::FontDef> getKtTextFontDef(
      const vellum::core::Ref<kite::text::KtText>& text);
  // Sets the text's own font, size, colour and alignment again, without a border.
  virtual void apply(const vellum::core::Ref<kite::addons::ui::KtUIText>& text);
};

}  // namespace com::corvanta::vexil
