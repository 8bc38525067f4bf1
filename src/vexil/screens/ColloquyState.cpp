/*
 * Shows the text nodes of a dialogue tree as popups and feeds the answers back. The controller
 * hands showTextNode a node, whose text is looked up, split by readNodeText and opened as a
 * substate; the popup's answer reaches getEvent, which stores it as a runner variable and runs the
 * tree on. initColloquy has to come first, since whatever moves the tree goes through runner(),
 * which throws without a controller. Runs pass through runOn, whose two counters keep an event
 * handler from re-entering a run in progress.
 */
#include "vexil/screens/ColloquyState.h"

#include <algorithm>
#include <iterator>

#include "colloquy/TreeNodeText.h"
#include "kite/KtSubState.h"
#include "loom/Assets.h"
#include "vellum/Assets.h"
#include "vellum/core/Error.h"
#include "vellum/core/Reflect.h"
#include "vexil/app/Popup_Confirmation.h"
#include "vexil/data/OmniData.h"
#include "vexil/ui/Popup_Checkboxes.h"
#include "vexil/ui/Popup_InputText.h"
#include "vexil/ui/Popup_MyMods.h"
#include "vexil/ui/Popup_Progress.h"
#include "vexil/ui/Popup_Radios.h"
#include "vexil/util/Conventions.h"
#include "vexil/util/LexiconEx.h"
#include "vexil/util/UU.h"

namespace com::corvanta::vexil {

using vellum::core::Dynamic;
using vellum::core::Error;
using vellum::core::make;
using vellum::core::Ref;
using Button = Popup_Confirmation::Button;

// For example "title:Hi", "body:Go?" and "yes:Sure: go" on three lines give the title "Hi", the
// body "Go?" and one choice, key "yes" with label "Sure: go". A line without a colon is dropped,
// so a body cannot continue on a second line.
ColloquyState::NodeText ColloquyState::readNodeText(const std::string& text) {
  NodeText out;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, end - start);
    // On the last line end is text.size(), so this puts start one past the size and ends the loop.
    start = end + 1;
    const size_t colon = line.find(':');
    if (colon == std::string::npos) continue;
    std::string key = line.substr(0, colon);
    std::string value = line.substr(colon + 1);
    if (key == "title")
      out.title = std::move(value);
    else if (key == "body")
      out.body = std::move(value);
    else if (key == "selected")
      out.selected = std::move(value);
    else
      out.choices.emplace_back(std::move(key), std::move(value));
  }
  return out;
}

colloquy::Controller& ColloquyState::runner() {
  if (!mc) throw Error("ColloquyState: no dialogue runner (initColloquy was not called)");
  return *mc;
}

colloquy::TreeState ColloquyState::runOn() {
  colloquy::Controller& controller = runner();
  if (_runDepth > 0) {
    ++_runsHeld;
    // PAUSED tells the inner caller only that nothing has run yet; the outer call plays the held
    // run.
    return colloquy::TreeState::PAUSED;
  }
  // The destructor also runs when the controller throws. Without it the depth would stay above
  // zero and each later run would be held and never played. Runs still held at that point are
  // dropped.
  struct Depth {
    int32_t& depth;
    int32_t& held;
    ~Depth() {
      --depth;
      held = 0;
    }
  } guard{++_runDepth, _runsHeld};
  colloquy::TreeState state = controller.run();
  // Each held run in turn: a handler that ran the tree on twice (past a wait, then past the
  // result) moves it on twice.
  while (_runsHeld > 0) {
    // Counted down before the run, because that run may hold further ones, which this loop then
    // picks up. The caller gets the state of the last run.
    --_runsHeld;
    state = controller.run();
  }
  return state;
}

Ref<kite::KtSubState> ColloquyState::shownPopup() const {
  // While a switch is pending the request counts even when it is null, so a popup about to close
  // is no longer taken as shown.
  return _requestSubStateReset ? _requestedSubState : subState;
}

void ColloquyState::initColloquy(const std::string& assetId,
                                 const Ref<vellum::core::DynamicMap>& variables) {
  if (mc) {
    refreshColloquy(variables);
    return;
  }
  std::optional<std::string> text = vellum::Assets::getText(assetId, colloquy::Colloquy::MAX_BYTES);
  if (!text) throw Error(assetId + ": no such dialogue project");
  auto json = colloquy::Colloquy::readDocument(*text, assetId);
  // Assigned last, so an error above leaves mc empty and a later call can try again. Null
  // variables become an empty map here, while refreshColloquy passes them on as they are.
  mc = make<colloquy::Controller>(this, json, variables ? variables : Dynamic::map(), assetId);
}

void ColloquyState::refreshColloquy(const Ref<vellum::core::DynamicMap>& variables) {
  runner().setVariables(variables);
}

// Called from inside a run, this loads the tree at once, but runOn holds its run until the outer
// one returns.
void ColloquyState::runColloquy(const std::string& treeName) {
  runner().loadTree(treeName);
  runOn();
}

void ColloquyState::updateProgress(const std::string& text, int32_t done, int32_t total,
                                   double fraction) {
  auto popup = std::dynamic_pointer_cast<Popup_Progress>(shownPopup());
  if (!popup) return;
  // The bar and percentage come from fraction alone, the count line from done and total: 0.25, 1
  // and 4 show "25%" and "1 / 4".
  popup->set_progress(fraction);
  popup->set_title(std::to_string(Conventions::toInt(fraction * 100)) + "%");
  popup->set_body(text + "\n" + std::to_string(done) + " / " + std::to_string(total));
}

void ColloquyState::finishProgress() {
  if (std::dynamic_pointer_cast<Popup_Progress>(shownPopup())) {
    // A progress popup that has not come up yet must not come up after this.
    if (_requestSubStateReset) _requestedSubState = nullptr;
    closeSubState();
  }
  runOn();
}

std::string ColloquyState::fixTitleString(const std::string&, const std::string& title) {
  return title;
}

std::string ColloquyState::fixBodyString(const std::string&, const std::string& body) {
  return body;
}

std::string ColloquyState::textNodeDamage(const colloquy::TreeNodeText& node) {
  // Has to match the voices showTextNode branches on; the empty voice is its plain dialog with one
  // okay button.
  static const char* const voices[] = {"", "radios", "buttons", "checkboxes", "input_text", "progress", "browse"};
  if (std::find(std::begin(voices), std::end(voices), node.voice) == std::end(voices))
    return "its voice \"" + node.voice + "\" names no dialog the game shows";
  // Without loaded locale tables the key cannot be judged, so it is not reported.
  const auto& texts = OmniData::OMNI ? OmniData::OMNI->LOCALE_DATA : nullptr;
  if (texts && texts->indexData && !texts->holds(node.locFlag, TEXTS))
    return "no locale table holds its text key \"" + node.locFlag + "\"";
  return std::string();
}

void ColloquyState::showTextNode(const Ref<colloquy::TreeNodeText>& node) {
  progressCanceled = false;
  // A key without a text stands in for it; having no colon, it would give an empty title and body
  // and no choices.
  std::string text;
  if (OmniData::OMNI && OmniData::OMNI->LOCALE_DATA)
    text = OmniData::OMNI->LOCALE_DATA->get(node->locFlag, std::string(TEXTS), true)
               .value_or(node->locFlag);
  else
    text = node->locFlag;
  NodeText read = readNodeText(text);
  const std::string title = fixTitleString(node->name, read.title);
  const std::string body = fixBodyString(node->name, read.body);
  std::vector<std::string> ids, labels;
  for (const auto& [key, value] : read.choices) {
    ids.push_back(key);
    labels.push_back(value);
  }
  auto caption = [](const char* key) { return UU::sysTxt(key, "fu"); };
  const std::string& voice = node->voice;
  // The "confirm_colloquy..." name given to each popup is the event name getEvent compares, so a
  // change here needs the same change there.
  Ref<kite::KtSubState> popup;
  if (voice == "radios") {
    popup =
        make<Popup_Radios>(title, body, std::string("confirm_colloquy_string_choice"),
                           Button{caption("$MISC_OKAY"), "affirm"},
                           Button{caption("$MISC_CANCEL"), "cancel"}, ids, labels, read.selected);
  } else if (voice == "buttons") {
    // Slots are filled by count: one choice is affirm, two are affirm and cancel, and with three
    // the middle one is alt and the third cancel. A fourth or later choice gets no button.
    std::optional<Button> affirm, cancel, alt;
    const auto& c = read.choices;
    if (!c.empty()) affirm = Button{c[0].second, c[0].first};
    if (c.size() == 2) cancel = Button{c[1].second, c[1].first};
    if (c.size() >= 3) {
      alt = Button{c[1].second, c[1].first};
      cancel = Button{c[2].second, c[2].first};
    }
    popup = make<Popup_Confirmation>(title, body, std::string("confirm_colloquy_string_choice"),
                                     affirm, cancel, alt);
  } else if (voice == "checkboxes") {
    popup = make<Popup_Checkboxes>(title, body, std::string("confirm_colloquy_bool_choices"),
                                   Button{caption("$MISC_SELECT"), "affirm"},
                                   Button{caption("$MISC_CANCEL"), "cancel"}, ids, labels,
                                   read.selected);
  } else if (voice == "input_text") {
    if (!ids.empty()) tempVarName = ids.front();
    popup = make<Popup_InputText>(Dynamic(std::string()), title,
                                  std::string("confirm_colloquy_input_text"));
  } else if (voice == "progress") {
    popup = make<Popup_Progress>(title, body, std::string("confirm_colloquy_progress"),
                                 Button{caption("$MISC_CANCEL"), "cancel"});
  } else if (voice == "browse") {
    popup = make<Popup_MyMods>(title, std::string("confirm_colloquy_browse"),
                               Button{caption("$MISC_BACK"), "cancel"});
  } else {
    popup = make<Popup_Confirmation>(title, body, std::string("confirm_colloquy"),
                                     Button{UU::sysTxt("$MISC_OKAY"), "okay"});
  }
  openSubState(popup);
}

void ColloquyState::resetSubState() {
  // Holding the reference keeps the old popup alive through the switch, so a new one cannot reuse
  // its address and pass for it. A popup that merely stays up does not get its actions set up
  // again.
  const vellum::core::Ref<kite::KtSubState> before = subState;
  VEXILState::resetSubState();
  if (subState && subState != before)
    if (auto popup = std::dynamic_pointer_cast<Popup_Confirmation>(subState)) popup->setupActions();
}

void ColloquyState::showCustomNode(const Ref<colloquy::ColloquyTreeNode>&) {}

void ColloquyState::proceed() {
  // Throws before the popup is closed when there is no runner.
  runner();
  closeSubState();
  runOn();
}

void ColloquyState::onSetVariable(colloquy::VariableState state, const std::string& name,
                                  const Dynamic& value) {
  if (state != colloquy::VariableState::SUCCESS || name != "event") return;
  // This happens during a run, so a handler that moves the tree on from here has its run held by
  // runOn.
  getEvent("colloquy", nullptr, value, nullptr);
}

void ColloquyState::getEvent(const std::string& name, const Sender& sender, const Dynamic& data,
                             const Params& params) {
  VEXILState::getEvent(name, sender, data, params);
  const bool cancel = data.isString() && data.as<std::string>() == "cancel";
  if (name == "confirm_colloquy") {
    runOn();
  } else if (name == "confirm_colloquy_string_choice") {
    if (cancel) return;
    // Other kinds are stored as their text, so the variable is a string whatever the popup sent.
    runner().setVariable("string_choice", data.isString() ? data : Dynamic(data.toString()));
    runOn();
  } else if (name == "confirm_colloquy_bool_choices") {
    if (cancel) return;
    colloquy::Controller& controller = runner();
    // Each record is a map such as name "sound", value true, which sets the variable sound. A
    // false or non-boolean value is written as false, replacing an earlier true.
    if (data.kind() == Dynamic::Kind::Array) {
      for (const Dynamic& record : *data.asArray()) {
        if (record.kind() != Dynamic::Kind::Map) continue;
        const auto& fields = *record.asMap();
        const Dynamic id = fields.get("name");
        // A box past the choices has no variable.
        if (!id.isString()) continue;
        const Dynamic on = fields.get("value");
        controller.setVariable(id.as<std::string>(),
                               Dynamic(on.kind() == Dynamic::Kind::Bool && on.as<bool>()));
      }
    }
    runOn();
  } else if (name == "confirm_colloquy_input_text") {
    if (cancel || data.isNull()) return;
    colloquy::Controller& controller = runner();
    const std::string target = tempVarName.empty() ? std::string("input_text") : tempVarName;
    controller.setVariable(target, data.isString() ? data : Dynamic(data.toString()));
    // Cleared before the run, which may show another "input_text" node and set the name anew;
    // clearing afterwards would wipe that name.
    tempVarName.clear();
    runOn();
  } else if (name == "confirm_colloquy_progress") {
    // Only the flag is set and the tree stays where it is; finishProgress is what runs it on.
    if (cancel) progressCanceled = true;
  }
}

}  // namespace com::corvanta::vexil

VELLUM_DEFINE_CLASS(com::corvanta::vexil::ColloquyState, "com.corvanta.vexil.ColloquyState",
                    com::corvanta::vexil::VEXILState) {
  c.constructor();
}
