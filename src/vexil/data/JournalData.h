#pragma once

#include <map>
#include <memory>
#include <string>

#include "vellum/core/Object.h"
#include "vellum/xml/XmlElement.h"
#include "vexil/util/IDestroyable.h"

namespace com::corvanta::vexil {

// The journal's text and link styles and its pages. Both maps are none until their set-up
// runs. So far a style is kept as its element under "text:" or "link:" and its id; the style
// records come with the journal popup.
class JournalData : public vellum::core::Object, public IDestroyable {
  VELLUM_CLASS(JournalData)

 public:
  using ElementMap = std::map<std::string, vellum::xml::XmlElement>;

  std::shared_ptr<ElementMap> styles;
  // The pages under "<category>:<page>", both lower-cased.
  std::shared_ptr<ElementMap> entries;

  // Empties both maps and drops them.
  void destroy() override;
  // The `text` and `link` children of the first `styles` element, by their lower-cased ids.
  virtual void setupStyles(const vellum::xml::XmlElement& root);
  // The `entry` children of the root; a later page of the same name replaces the earlier one.
  virtual void setupJournal(const vellum::xml::XmlElement& root);
  // The kind's style element of that id; empty when there is none.
  virtual vellum::xml::XmlElement getStyle(const std::string& kind, const std::string& id);
  // The page "<category>:<page>"; empty when there is none.
  virtual vellum::xml::XmlElement getEntry(const std::string& name);
};

}  // namespace com::corvanta::vexil
