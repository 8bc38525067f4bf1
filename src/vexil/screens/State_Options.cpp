#include "vexil/screens/State_Options.h"

#include "kite/addons/ui/KtUI.h"
#include "kite/addons/ui/KtUIText.h"
#include "vellum/core/Reflect.h"
#include "vexil/data/OptionsData.h"

namespace com::corvanta::vexil {

void State_Options::init(std::shared_ptr<OptionsArray> options, enums::GameState kind,
                         const vellum::core::Ref<kite::math::KtPoint>& offset) {
  KtUIPopup::init();
  optionsArray = options ? std::move(options) : std::make_shared<OptionsArray>();
  from = kind;
  uiOffset = offset;
  if (offset) set_offset(offset);
  _xml_id = std::string(LAYOUT_ID);
}

void State_Options::create() {
  KtUIPopup::create();
  if (!_ui) return;
  // Two columns: the first half of the lines, then the rest.
  const std::string all = describe();
  size_t lines = all.empty() ? 0 : 1;
  for (char c : all) lines += c == '\n';
  size_t split = all.size();
  for (size_t i = 0, seen = 0; i < all.size(); ++i)
    if (all[i] == '\n' && ++seen == (lines + 1) / 2) {
      split = i;
      break;
    }
  const std::string second = split < all.size() ? all.substr(split + 1) : std::string();
  if (auto list = vellum::core::cast<kite::addons::ui::KtUIText>(_ui->getAsset("list")))
    list->set_text(all.substr(0, split));
  if (auto list = vellum::core::cast<kite::addons::ui::KtUIText>(_ui->getAsset("list_2")))
    list->set_text(second);
}

namespace {

bool isValue(const OptionsData& node) {
  return node.values && !node.value_type.empty() && node.values->exists("value");
}

size_t countValues(const OptionsData& node) {
  if (isValue(node)) return 1;
  size_t n = 0;
  if (node.children)
    for (const auto& [name, child] : *node.children)
      if (child) n += countValues(*child);
  return n;
}

// Groups deeper than the top with more values than this (the key bindings) take one line, so
// the list fits the panel.
constexpr size_t MAX_GROUP_LINES = 12;

void listOptions(const OptionsData& node, const std::string& path, std::string& out) {
  if (isValue(node)) {
    out += (out.empty() ? "" : "\n") + path + ": " + node.values->get("value").toString();
    return;
  }
  if (!node.children) return;
  if (path.find('.') != std::string::npos) {
    if (const size_t n = countValues(node); n > MAX_GROUP_LINES) {
      out += (out.empty() ? "" : "\n") + path + ": " + std::to_string(n) + " settings";
      return;
    }
  }
  for (const auto& [name, child] : *node.children)
    if (child) listOptions(*child, path.empty() ? name : path + "." + name, out);
}

}  // namespace

std::string State_Options::describe() const {
  std::string out;
  if (optionsArray)
    for (const auto& tree : *optionsArray)
      if (tree) listOptions(*tree, std::string(), out);
  return out;
}

}  // namespace com::corvanta::vexil

VELLUM_DEFINE_CLASS(com::corvanta::vexil::State_Options, "com.corvanta.vexil.State_Options",
                    kite::addons::ui::KtUIPopup) {
  c.constructor();
}
