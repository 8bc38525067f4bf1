#include "vexil/screens/State_YouGot.h"

#include <vector>

#include "kite/addons/ui/KtUI.h"
#include "kite/addons/ui/KtUIText.h"
#include "vellum/core/Num.h"
#include "vellum/core/Reflect.h"
#include "vexil/app/Main.h"
#include "vexil/data/OmniData.h"
#include "vexil/party/Character.h"
#include "vexil/party/PartyData.h"
#include "vexil/progress/GameProgress.h"
#include "vexil/util/Conventions.h"

namespace com::corvanta::vexil {

void State_YouGot::init(const vellum::core::Ref<Character>& hero,
                        std::optional<int32_t> recruitCost, const std::string& thing) {
  VEXILState::init();
  _char = hero;
  _recruitCost = recruitCost.value_or(-1);
  _thing = thing;
  _isRecruit = hero && _recruitCost > -1;
  _xml_id = std::string(LAYOUT_ID);
  const auto fields = Conventions::split(thing, ',');
  const std::string& kind = fields[0];
  if (kind == "spell" && fields.size() > 1) {
    _spell = fields[1];
    if (fields.size() > 2 && !fields[2].empty() && fields[2] != "undefined")
      _spell += "," + fields[2];
  } else if ((kind == "scrap" || kind == "gold" || kind == "money") && fields.size() > 1) {
    _money = vellum::core::Num::parseInt(fields[1]);
    // The rest of the string, commas and all, so the record's text is the one handed over.
    const size_t second = thing.find(',', thing.find(',') + 1);
    if (second != std::string::npos) _money_text = thing.substr(second + 1);
  }
}

std::pair<std::string, std::string> State_YouGot::startedRecord() const {
  if (!_spell.empty()) return {"spell", _spell};
  if (_money >= 1) return {"money", std::to_string(_money) + "," + _money_text};
  if (_char) return {"hero", _char->get_charClass()};
  return {};
}

void State_YouGot::create() {
  actionSet = "MenuControls";
  VEXILState::create();
  if (auto [kind, value] = startedRecord(); !kind.empty())
    if (auto progress = Main::OMNI ? Main::OMNI->get_currGameProgress() : nullptr)
      progress->startedYouGot(kind, value);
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
  if (params->at(0).toString() != "continue") return;
  OmniData* hub = Main::OMNI.get();
  if (auto [kind, value] = startedRecord(); !kind.empty() && hub) {
    if (hub->party_data) {
      if (kind == "money") hub->party_data->getGold(_money);
      if (kind == "hero" && !_isRecruit && !hub->party_data->getHero(_char->get_charClass()))
        hub->party_data->addCharacter(_char);
    }
    if (auto progress = hub->get_currGameProgress()) progress->gotYouGot(kind, value);
  }
  Main::endScreen("", "");
}

}  // namespace com::corvanta::vexil

VELLUM_DEFINE_CLASS(com::corvanta::vexil::State_YouGot, "com.corvanta.vexil.State_YouGot",
                    com::corvanta::vexil::VEXILState) {}
