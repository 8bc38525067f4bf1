#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "vellum/core/Object.h"
#include "vellum/xml/XmlElement.h"
#include "vexil/util/IDestroyable.h"

namespace kite::text {
class KtText;
}
namespace kite::addons::ui {
class FontDef;
}

namespace com::corvanta::vexil {

// The journal's text and link styles and its pages. Both maps are none until their set-up
// runs. Styles are `JournalTextStyle`s under "text:<id>" and `JournalLinkStyle`s under
// "link:<id>", ids lower-cased.
class JournalData : public vellum::core::Object, public IDestroyable {
  VELLUM_CLASS(JournalData)

 public:
  using StyleMap = std::map<std::string, vellum::core::Ref<vellum::core::Object>>;
  using ElementMap = std::map<std::string, vellum::xml::XmlElement>;

  // Bounds on what the two files may hold, checked before anything is built from them.
  static constexpr size_t MAX_STYLES = 1024;
  static constexpr size_t MAX_ENTRIES = 4096;
  static constexpr size_t MAX_PAGES = 64;
  // Texts, images and layouts of one page, layout or lookup.
  static constexpr size_t MAX_ITEMS = 256;
  static constexpr size_t MAX_TEXT = 16384;

  std::shared_ptr<StyleMap> styles;
  // The pages under "<category>:<page>", both lower-cased.
  std::shared_ptr<ElementMap> entries;

  // Empties both maps and drops them.
  void destroy() override;
  // The colour a text names; raises when it names none.
  virtual uint32_t digestHexColor(const std::string& text);
  // The `text` and `link` children of the first `styles` element. Texts after the first
  // "default" take its settings where theirs are empty, but never its `aa`. A colour that is
  // not one raises, naming the link style; the styles read before it stay.
  virtual void setupStyles(const vellum::xml::XmlElement& root);
  // The index pages, by ascending "position" (0 when absent).
  virtual std::vector<vellum::xml::XmlElement> getIndexes();
  // 1 when b's position is lower than a's, -1 when a's is lower, else 0.
  virtual int32_t mySort(const vellum::xml::XmlElement& a, const vellum::xml::XmlElement& b);
  // The style under "<kind>:<id>"; none when there is none.
  virtual vellum::core::Ref<vellum::core::Object> getStyle(const std::string& kind,
                                                           const std::string& id);
  // The text style's definition for the text, scaled to the game height (leading and letter
  // spacing whole pixels); none when the entry holds no text style.
  virtual vellum::core::Ref<kite::addons::ui::FontDef> getStyleDef(
      const vellum::core::Ref<kite::text::KtText>& text, const std::string& kind,
      const std::string& id);
  // The page "<category>:<page>"; empty when there is none.
  virtual vellum::xml::XmlElement getEntry(const std::string& name);
  // The `entry` children of the root; a later page of the same name replaces the earlier one.
  // Raises, building nothing, when the file holds more than the bounds above allow.
  virtual void setupJournal(const vellum::xml::XmlElement& root);
};

}  // namespace com::corvanta::vexil
