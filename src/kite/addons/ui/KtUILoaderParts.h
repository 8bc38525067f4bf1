#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "kite/addons/ui/KtUICheckBox.h"
#include "kite/text/KtText.h"
#include "vellum/xml/XmlElement.h"

// The few readers more than one of KtUI's source files needs; only those sources include this.
namespace kite::addons::ui {

class KtUI;

namespace detail {

inline bool startsWith(const std::string& text, std::string_view prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

// Every piece between separators, empty ones included.
inline std::vector<std::string> splitAt(const std::string& text, char separator) {
  std::vector<std::string> pieces;
  size_t start = 0;
  for (size_t at = text.find(separator); at != std::string::npos;
       at = text.find(separator, start)) {
    pieces.push_back(text.substr(start, at - start));
    start = at + 1;
  }
  pieces.push_back(text.substr(start));
  return pieces;
}

// Shared by the button and the list loaders; defined with the button loaders.

// The label text of a control element: "label" as written, looked up under "context"
// (default "ui") with the case "code".
std::string controlLabel(KtUI& ui, const vellum::xml::XmlElement& element);
// A check box or radio group image: the attribute's image id, else the first child of that
// name as a nine-slice panel (non-empty "slice9") or a sprite; none otherwise.
KtUICheckBox::Graphic controlGraphic(KtUI& ui, const vellum::xml::XmlElement& element,
                                     const std::string& attribute, const std::string& child);
bool isNoneGraphic(const KtUICheckBox::Graphic& graphic);
// A label that kept the stock size (no "text" child) takes it in the layout's unit.
void scaleStockLabel(const KtUI& ui, const vellum::core::Ref<kite::text::KtText>& label);
// A control's stock image (a square, or a column of square frames) in the layout's unit; none
// at a unit of 1, so the control loads the image itself.
KtUICheckBox::Graphic stockGraphic(const KtUI& ui, const char* image);
// A width or height attribute read as a size and cut to a whole number.
int32_t wholeWidth(KtUI& ui, const vellum::xml::XmlElement& element, const std::string& attribute,
                   double defaultValue);
int32_t wholeHeight(KtUI& ui, const vellum::xml::XmlElement& element, const std::string& attribute,
                    double defaultValue);

}  // namespace detail
}  // namespace kite::addons::ui
