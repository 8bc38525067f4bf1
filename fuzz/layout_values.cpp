// The layout engine's attribute readers over every element of a layout: sizes, positions,
// anchors, size limits, compass points, ratios, colours, borders, cursor lists and params, on a
// layout whose name index holds a few widgets. Everything must end in a value or a
// vellum::core::Error; any other exception or a crash is a finding.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "kite/KtG.h"
#include "kite/addons/ui/BorderDef.h"
#include "kite/addons/ui/KtUI.h"
#include "kite/addons/ui/KtUIRegion.h"
#include "kite/math/KtPoint.h"
#include "vellum/core/Error.h"
#include "vellum/xml/XmlElement.h"

using kite::addons::ui::KtUI;
using kite::addons::ui::KtUIRegion;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kite::KtG::width = 800;
  kite::KtG::height = 600;
  static auto ui = [] {
    auto made = vellum::core::make<KtUI>();
    made->_asset_index["a"] = vellum::core::make<KtUIRegion>(10, 20, 100, 50);
    made->_asset_index["screen"] = vellum::core::make<KtUIRegion>(0, 0, 400, 300);
    return made;
  }();
  ui->cursorLists.reset();
  const std::string text(reinterpret_cast<const char*>(data), size);
  try {
    vellum::xml::XmlElement root = vellum::xml::XmlElement::parse(text, "fuzz.xml").firstElement();
    if (!root) return 0;
    std::vector<vellum::xml::XmlElement> queue{root};
    auto widget = vellum::core::make<KtUIRegion>(0, 0, 40, 20);
    for (size_t i = 0; i < queue.size() && i < 1024; ++i) {
      const auto& e = queue[i];
      try {
        ui->_loadWidth(e);
        ui->_loadHeight(e);
        ui->_loadScale(e);
        ui->calcMaxMinSize(e);
        ui->_loadCompass(e)->put();
        ui->getResizeRatio(e);
        ui->_loadPosition(e, widget);
        ui->_loadCursor(e);
        ui->_loadBorder(e);
        ui->_loadColor(e);
        KtUI::getParams(e);
      } catch (const vellum::core::Error&) {
      }
      for (const auto& child : e.elements()) queue.push_back(child);
    }
  } catch (const vellum::core::Error&) {
  }
  return 0;
}
