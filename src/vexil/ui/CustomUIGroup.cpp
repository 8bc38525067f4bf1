/*
 * Keeps a name-to-widget index beside the group's member list. The positional init creates it
 * empty, add writes to it before the group takes the member, and the one-time init enters the
 * present members again; getAsset reads the index alone.
 */
#include "vexil/ui/CustomUIGroup.h"

#include "vellum/core/Error.h"

namespace com::corvanta::vexil {

using kite::addons::ui::IKtUIWidget;
using kite::addons::ui::KtUIGroup;

void CustomUIGroup::init(double x, double y) {
  _inited = false;
  _asset_index = std::make_shared<Index>();
  KtUIGroup::init(x, y);
}

void CustomUIGroup::init() {
  if (!group) throw vellum::core::Error("CustomUIGroup is made with make<CustomUIGroup>(x, y)");
  if (_inited) return;
  // Set before the hook runs, so an onInit that calls init again returns at once instead of
  // recursing.
  _inited = true;
  onInit();
}

CustomUIGroup::Member CustomUIGroup::getAsset(const std::string& name) {
  if (!_asset_index) return nullptr;
  auto it = _asset_index->find(name);
  return it == _asset_index->end() ? nullptr : it->second;
}

void CustomUIGroup::removeAsset(const Member& widget, bool splice) {
  if (!widget) return;
  if (_asset_index) {
    if (auto* w = dynamic_cast<IKtUIWidget*>(widget.get())) {
      if (auto name = w->get_name()) _asset_index->erase(*name);
    }
  }
  if (group) group->remove(widget, splice);
}

void CustomUIGroup::onInit() {
  buildAssetIndex();
}

void CustomUIGroup::buildAssetIndex() {
  if (!group) return;
  auto list = group->members;
  for (size_t i = 0; i < list->size(); ++i) enter((*list)[i]);
}

CustomUIGroup::Member CustomUIGroup::add(const Member& sprite) {
  enter(sprite);
  return KtUIGroup::add(sprite);
}

void CustomUIGroup::destroy() {
  if (_asset_index) {
    while (!_asset_index->empty()) _asset_index->erase(_asset_index->begin());
    _asset_index = nullptr;
  }
  KtUIGroup::destroy();
}

void CustomUIGroup::enter(const Member& sprite) {
  if (!sprite || !_asset_index) return;
  auto* widget = dynamic_cast<IKtUIWidget*>(sprite.get());
  if (!widget) return;
  // A later widget of the same name replaces the earlier one in the index, while the member list
  // is left as it is.
  if (auto name = widget->get_name()) (*_asset_index)[*name] = sprite;
}

}  // namespace com::corvanta::vexil
