#include "kite/addons/ui/KtUITooltipManager.h"

#include "kite/KtObject.h"
#include "kite/addons/ui/Anchor.h"
#include "kite/addons/ui/IKtUIButton.h"
#include "kite/addons/ui/KtUI.h"
#include "kite/addons/ui/KtUIState.h"
#include "kite/addons/ui/KtUISubState.h"
#include "kite/addons/ui/KtUITooltip.h"
#include "kite/addons/ui/TooltipData.h"
#include "kite/addons/ui/TooltipStyle.h"
#include "kite/util/KtDestroyUtil.h"

namespace kite::addons::ui {

using vellum::core::Ref;

void KtUITooltipManager::init(const Ref<KtUIState>& state, const Ref<KtUISubState>& subState) {
  _state = state;
  if (!state) _subState = subState;
  delay = 0.1;
  tooltip = vellum::core::make<KtUITooltip>(100, 50);
  defaultAnchor = tooltip->anchor->clone();
  defaultStyle = KtUITooltip::cloneStyle(tooltip->style);
}

void KtUITooltipManager::add(const Ref<kite::KtObject>& thing, const Ref<TooltipData>& data) {
  if (_destroyed || !thing) return;
  const bool button = dynamic_cast<IKtUIButton*>(thing.get()) != nullptr;
  const int32_t found = button ? findBtn(thing) : findObj(thing);
  if (found >= 0) {
    list[static_cast<size_t>(found)].data = data;
    list[static_cast<size_t>(found)].count = 0;
    return;
  }
  if (data) {
    if (!data->delay) data->delay = -1;
    if (!data->moving) data->moving = false;
  }
  Entry entry;
  entry.data = data;
  if (button) {
    entry.btn = thing;
  } else {
    entry.obj = thing;
  }
  list.push_back(std::move(entry));
}

int32_t KtUITooltipManager::findBtn(const Ref<kite::KtObject>& button) {
  if (!button) return -1;
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].btn == button) return static_cast<int32_t>(i);
  return -1;
}

int32_t KtUITooltipManager::findObj(const Ref<kite::KtObject>& object) {
  if (!object) return -1;
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].obj == object) return static_cast<int32_t>(i);
  return -1;
}

void KtUITooltipManager::init() {
  Ref<KtUI> ui;
  if (auto state = _state.lock()) {
    ui = state->_ui;
  } else if (auto sub = _subState.lock()) {
    ui = sub->_ui;
  }
  if (!ui || _destroyed) return;
  if (!ui->getDefinition("default:tooltip")) return;
  Ref<TooltipData> record = ui->_loadTooltipData(std::nullopt);
  defaultStyle = KtUITooltip::cloneStyle(record->style);
  tooltip->set_style(defaultStyle);
}

void KtUITooltipManager::update(double) {}

void KtUITooltipManager::destroy() {
  _destroyed = true;
  tooltip = kite::util::KtDestroyUtil::destroy(tooltip);
  list.clear();
  defaultAnchor = nullptr;
  defaultStyle = nullptr;
  _state.reset();
  _subState.reset();
}

}  // namespace kite::addons::ui
