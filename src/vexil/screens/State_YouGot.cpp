#include "vexil/screens/State_YouGot.h"

#include <vector>

#include "kite/addons/ui/KtUI.h"
#include "kite/addons/ui/KtUIText.h"
#include "vellum/core/Reflect.h"
#include "vexil/app/Main.h"
#include "vexil/party/Character.h"

namespace com::corvanta::vexil {

void State_YouGot::init(const vellum::core::Ref<Character>& hero,
                        std::optional<int32_t> recruitCost, const std::string& thing) {
  VEXILState::init();
  _char = hero;
  _recruitCost = recruitCost.value_or(-1);
  _thing = thing;
  _isRecruit = hero && _recruitCost > -1;
  _xml_id = std::string(LAYOUT_ID);
}

void State_YouGot::create() {
  actionSet = "MenuControls";
  VEXILState::create();
  if (!_ui) return;
  if (auto body = vellum::core::cast<kite::addons::ui::KtUIText>(_ui->getAsset("body")))
    body->set_text(describe());
}

std::string State_YouGot::describe() const {
  if (_char) return _char->get_name();
  // "kind,part,part": an item part is "class-type-level-count", several joined by "|".
  std::vector<std::string> lines;
  std::string part;
  const auto flush = [&] {
    std::vector<std::string> bits;
    size_t from = 0;
    for (size_t dash; (dash = part.find('-', from)) != std::string::npos; from = dash + 1)
      bits.push_back(part.substr(from, dash - from));
    bits.push_back(part.substr(from));
    if (bits.size() == 4)
      lines.push_back(bits[1] + " (" + bits[0] + ", level " + bits[2] + ")" +
                      (bits[3] == "1" ? std::string() : " x" + bits[3]));
    else if (!part.empty() && part != "empty")
      lines.push_back(part);
    part.clear();
  };
  const size_t comma = _thing.find(',');
  const std::string rest = comma == std::string::npos ? std::string() : _thing.substr(comma + 1);
  for (char c : rest) {
    if (c == ',' || c == '|')
      flush();
    else
      part += c;
  }
  flush();
  std::string out;
  for (const auto& line : lines) out += (out.empty() ? "" : "\n") + line;
  return out.empty() ? _thing.substr(0, comma) : out;
}

void State_YouGot::getEvent(const std::string& name, const Sender& sender,
                            const vellum::core::Dynamic& data, const Params& params) {
  VEXILState::getEvent(name, sender, data, params);
  if (name != "click_button" || !params || params->empty() || params->at(0).isNull()) return;
  // Where the party screen goes when nothing is won: the map, or the town it came from.
  if (params->at(0).toString() == "continue") Main::endScreen("", "");
}

}  // namespace com::corvanta::vexil

VELLUM_DEFINE_CLASS(com::corvanta::vexil::State_YouGot, "com.corvanta.vexil.State_YouGot",
                    com::corvanta::vexil::VEXILState) {}
