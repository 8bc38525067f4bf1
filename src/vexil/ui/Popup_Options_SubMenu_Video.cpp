#include "vexil/ui/Popup_Options_SubMenu_Video.h"

#include <algorithm>
#include <cmath>

#include "kite/addons/ui/U.h"
#include "vellum/core/Reflect.h"
#include "vellum/xml/XmlElement.h"
#include "vellum/core/Num.h"
#include "vellum/geom/Point.h"
#include "vexil/app/Main.h"
#include "vexil/data/OptionsData.h"
#include "vexil/util/Conventions.h"

namespace com::corvanta::vexil {

using kite::addons::ui::KtUIRadioGroup;
using kite::addons::ui::U;
using vellum::core::Ref;

namespace {

// The screen through the game's one screen source, so tests and the command line can set it.
std::pair<int32_t, int32_t> screenSize() {
  const vellum::geom::Point p = Main::screenResolution();
  return {vellum::core::Num::toInt(p.x), vellum::core::Num::toInt(p.y)};
}

}  // namespace

void Popup_Options_SubMenu_Video::init(const std::string& name,
                                       std::shared_ptr<OptionsArray> options,
                                       const Ref<kite::math::KtPoint>& offset) {
  Popup_Options_SubMenu::init(name, std::move(options), offset);
}

void Popup_Options_SubMenu_Video::filterRadio(const Ref<KtUIRadioGroup>& group, bool decorated) {
  if (!group) return;
  const auto [screenX, screenY] = screenSize();
  int32_t maxX = screenX;
  int32_t maxY = screenY;
  if (decorated) {
    maxX -= getChromeX();
    maxY -= getChromeY();
  }
  const bool known = screenX != 0 && screenY != 0;
  std::vector<std::string> unavailable;
  for (int32_t i = 0;; ++i) {
    const auto id = group->getId(i);
    if (!id) break;
    const auto pt = OptionsData::pointify(*id);
    if (!known || !pt) continue;
    if (static_cast<int32_t>(pt->x) > maxX || static_cast<int32_t>(pt->y) > maxY)
      unavailable.push_back(*id);
  }
  activateRadio(group, true);
  activateRadio(group, false, &unavailable);
}

void Popup_Options_SubMenu_Video::activateRadio(const Ref<KtUIRadioGroup>& group, bool available,
                                                const std::vector<std::string>* ids) {
  if (!group) return;
  for (int32_t i = 0; i < group->get_numRadios(); ++i) {
    if (ids) {
      const auto id = group->getId(i);
      if (!id || std::find(ids->begin(), ids->end(), *id) == ids->end()) continue;
    }
    group->setRadioActive(i, available);
  }
}

std::optional<std::pair<int32_t, int32_t>> Popup_Options_SubMenu_Video::getCurrResolutionIfMatch(
    const std::string& category) {
  const std::pair<int32_t, int32_t> screen = screenSize();
  const auto [w, h] = screen;
  const double ratio = static_cast<double>(w) / static_cast<double>(h);
  double target;
  if (category == "4:3")
    target = 4.0 / 3.0;
  else if (category == "16:9")
    target = 16.0 / 9.0;
  else
    return screen;
  if (std::abs(ratio - target) < 0.25) return screen;
  if (category == "4:3" && std::abs(ratio - 16.0 / 9.0) > 0.25) return screen;
  return std::nullopt;
}

void Popup_Options_SubMenu_Video::tryAddResolution(SizeList& list, const std::string& id,
                                                   const std::string& label) {
  if (std::find(list.ids.begin(), list.ids.end(), id) != list.ids.end()) return;
  if (std::find(list.labels.begin(), list.labels.end(), label) != list.labels.end()) return;
  list.ids.push_back(id);
  list.labels.push_back(label);
}

std::optional<Popup_Options_SubMenu_Video::SizeList>
Popup_Options_SubMenu_Video::getRadioResolutions(const std::string& category) {
  const auto screen = getCurrResolutionIfMatch(category);
  const vellum::xml::XmlElement root = U::xml(RESOLUTIONS_ID);
  if (!root) return std::nullopt;
  vellum::xml::XmlElement chosen;
  for (const auto& c : root.elements("category")) {
    if (Conventions::lower(c.optionalAttribute("id").value_or("")) != category) continue;
    if (!c.hasElement("resolution")) continue;
    chosen = c;
    break;
  }
  if (!chosen) return std::nullopt;
  SizeList list;
  auto offer = [&](int32_t w, int32_t h) {
    tryAddResolution(list, std::to_string(w) + "," + std::to_string(h), getResolutionLabel(w, h));
  };
  bool seen = false;
  for (const auto& r : chosen.elements("resolution")) {
    const int32_t w = U::xml_i(r, "width");
    const int32_t h = U::xml_i(r, "height");
    if (screen && !seen) {
      if (w == screen->first && h == screen->second)
        seen = true;
      else if (static_cast<int64_t>(w) * h >
               static_cast<int64_t>(screen->first) * screen->second) {
        offer(screen->first, screen->second);
        seen = true;
      }
    }
    offer(w, h);
  }
  if (screen && !seen) offer(screen->first, screen->second);
  return list;
}

std::string Popup_Options_SubMenu_Video::getResolutionLabel(int32_t width, int32_t height) {
  std::string w = std::to_string(width);
  if (w.size() <= 3) w += " ";
  std::string h = std::to_string(height);
  std::replace(w.begin(), w.end(), '0', 'O');
  std::replace(h.begin(), h.end(), '0', 'O');
  return w + " x " + h;
}

}  // namespace com::corvanta::vexil

VELLUM_DEFINE_CLASS(com::corvanta::vexil::Popup_Options_SubMenu_Video,
                    "com.corvanta.vexil.Popup_Options_SubMenu_Video",
                    com::corvanta::vexil::Popup_Options_SubMenu) {
  c.constructor();
}
