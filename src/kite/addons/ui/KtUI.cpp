#include "kite/addons/ui/KtUI.h"

#include "kite/KtG.h"
#include "kite/KtState.h"
#include "kite/KtSubState.h"
#include "kite/addons/ui/IKtUIState.h"
#include "kite/addons/ui/ILexicon.h"
#include "kite/addons/ui/U.h"
#include "kite/system/frontEnds/BitmapFrontEnd.h"

namespace kite::addons::ui {

using vellum::core::Dynamic;
using vellum::core::Ref;
using vellum::xml::XmlElement;

void KtUI::init(const XmlElement& data, IEventGetter* receiver, const Ref<KtUI>& superIndex,
                const std::shared_ptr<ILexicon>& tongue, const std::string& liquidMode_,
                const std::shared_ptr<Variables>& vars) {
  KtUIGroup::init();
  _receiver = receiver;
  _superIndexUI = superIndex;
  _tongue = tongue;
  liquidMode = liquidMode_;
  if (vars) {
    for (const auto& [name, value] : *vars) _variable_index[name] = value;
  }
  if (data) load(data);
}

void KtUI::load(const XmlElement& data) {
  _asset_index.clear();
  _definition_index.clear();
  currMode.clear();
  // The element loaders arrive with the layout grammar; an element builds nothing yet.
  (void)data;
  _postLoad();
}

void KtUI::_postLoad() {}

void KtUI::cleanup() {
  if (KtG::bitmap) {
    for (const auto& key : _scaledImageKeys) KtG::bitmap->removeByKey(key);
  }
  _scaledImageKeys.clear();
}

void KtUI::destroy() {
  _asset_index.clear();
  _definition_index.clear();
  _variable_index.clear();
  _scaledImageKeys.clear();
  _focus = nullptr;
  _tongue = nullptr;
  _receiver = nullptr;
  getTextFallback = nullptr;
  KtUIGroup::destroy();
}

void KtUI::setVariable(const std::string& name, const std::string& value) {
  _variable_index[name] = value;
}

KtUI::Text KtUI::getVariable(const std::string& name) const {
  auto it = _variable_index.find(name);
  if (it == _variable_index.end()) return std::nullopt;
  return it->second;
}

KtUI::Sender KtUI::set_focus(const Sender& widget) {
  if (_focus) onFocusLost(_focus);
  _focus = widget;
  if (_focus) onFocus(_focus);
  return _focus;
}

void KtUI::onFocus(const Sender&) {}

void KtUI::onFocusLost(const Sender&) {}

XmlElement KtUI::getDefinition(const std::string& name) {
  auto it = _definition_index.find(name);
  if (it == _definition_index.end()) return XmlElement();
  return it->second;
}

bool KtUI::hasAsset(const std::string& name, bool recursive) {
  if (_asset_index.count(name)) return true;
  if (recursive) {
    if (auto above = _superIndexUI.lock()) return above->hasAsset(name, true);
  }
  return false;
}

Ref<KtSprite> KtUI::getAsset(const std::string& name, bool recursive) {
  auto it = _asset_index.find(name);
  if (it != _asset_index.end()) return it->second;
  if (recursive) {
    if (auto above = _superIndexUI.lock()) return above->getAsset(name, true);
  }
  return nullptr;
}

void KtUI::setMode(const std::string& mode, const std::string& target) {
  if (!target.empty()) return;  // a sub-layout's mode: the layout grammar's
  if (mode == currMode) return;
  currMode = mode;
}

KtUI::Text KtUI::getText(const Text& flag, const std::string& context, bool safe,
                         const std::string& code) {
  Text text;
  if (_tongue) {
    text = _tongue->get(flag, context, safe);
  } else if (getTextFallback) {
    text = getTextFallback(flag, context, safe);
  } else {
    text = flag;
  }
  return formatFromCode(text, code);
}

KtUI::Text KtUI::formatFromCode(const Text& text, const std::string& code) {
  if (!text) return text;
  if (code == "u") return U::toUpper(*text);
  if (code == "l") return U::toLower(*text);
  if (code == "fu") return U::FU(*text);
  if (code == "fu_") return U::FU_(*text);
  return text;
}

IKtUIState* KtUI::getLeafUIState() {
  Ref<KtState> state = KtG::get_state();
  if (!state) return nullptr;
  while (state->subState && dynamic_cast<IKtUIState*>(state->subState.get())) {
    state = state->subState;
  }
  return dynamic_cast<IKtUIState*>(state.get());
}

void KtUI::event(const std::string& name, const Sender& sender, const Dynamic& data,
                 const Params& params) {
  if (auto* leaf = getLeafUIState()) leaf->getEvent(name, sender, data, params);
}

Dynamic KtUI::request(const std::string& name, const Sender& sender, const Dynamic& data,
                      const Params& params) {
  if (auto* leaf = getLeafUIState()) return leaf->getRequest(name, sender, data, params);
  return Dynamic();
}

void KtUI::forceFocus(bool on, const Sender& widget) {
  if (auto* leaf = getLeafUIState()) leaf->forceFocus(on, widget);
}

namespace {

std::shared_ptr<ILexicon> leafTongue() {
  IKtUIState* leaf = KtUI::getLeafUIState();
  return leaf ? leaf->get__tongue() : nullptr;
}

}  // namespace

std::string KtUI::font(const std::string& name, const std::string& style,
                       const std::string& extension) {
  std::string face = name;
  if (auto tongue = leafTongue()) face = tongue->getFont(face);
  return U::font(face, style, extension);
}

int32_t KtUI::fontSize(const std::string& file, int32_t size) {
  if (auto tongue = leafTongue()) return tongue->getFontSize(file, size);
  return size;
}

}  // namespace kite::addons::ui
