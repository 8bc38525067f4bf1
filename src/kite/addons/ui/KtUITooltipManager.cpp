#include "kite/addons/ui/KtUITooltipManager.h"

#include "kite/addons/ui/KtUI.h"
#include "kite/addons/ui/KtUIGroup.h"
#include "kite/addons/ui/KtUIState.h"
#include "kite/addons/ui/KtUISubState.h"
#include "kite/addons/ui/U.h"
#include "kite/util/KtDestroyUtil.h"

namespace kite::addons::ui {

using vellum::core::Ref;

void KtUITooltipManager::init(const Ref<KtUIState>& state, const Ref<KtUISubState>& subState) {
  _state = state;
  _subState = subState;
  showDelay = 0.1;
  tooltip = vellum::core::make<KtUIGroup>();
}

void KtUITooltipManager::add(const IEventGetter::Sender& widget,
                             const vellum::core::Dynamic& data) {
  if (_destroyed || !widget) return;
  entries.push_back({widget, data});
}

void KtUITooltipManager::init() {
  Ref<KtUI> ui;
  if (auto state = _state.lock()) {
    ui = state->_ui;
  } else if (auto sub = _subState.lock()) {
    ui = sub->_ui;
  }
  if (!ui) return;
  auto definition = ui->getDefinition("default:tooltip");
  if (!definition) return;
  defaultStyle = U::xml_str(definition, "style");
}

void KtUITooltipManager::update(double elapsed) {
  if (_destroyed || entries.empty()) return;
  _hoverTime += elapsed;
}

void KtUITooltipManager::destroy() {
  _destroyed = true;
  tooltip = kite::util::KtDestroyUtil::destroy(tooltip);
  entries.clear();
  _state.reset();
  _subState.reset();
}

}  // namespace kite::addons::ui
