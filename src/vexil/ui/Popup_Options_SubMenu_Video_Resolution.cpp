/*
 * Changes the screen mode in steps, each of which the player can turn down. The change button
 * opens a confirmation, its yes applies the mode and opens a countdown, and the countdown's yes
 * stores the mode, tells the parent and closes the page. The popups answer through getEvent under
 * the names given to them, with the button's value as data. Every step reads the selection afresh
 * from the radio group, whose positions double as indexes into list_screen_resolutions, so the two
 * must keep the same order.
 */
#include "vexil/ui/Popup_Options_SubMenu_Video_Resolution.h"

#include <algorithm>

#include "kite/addons/ui/KtUI.h"
#include "vellum/core/Error.h"
#include "vellum/core/Reflect.h"
#include "vexil/app/Main.h"
#include "vexil/app/Popup_Confirmation.h"
#include "vexil/ui/Popup_Countdown.h"
#include "vexil/util/UU.h"

namespace com::corvanta::vexil {

using kite::addons::ui::KtUIRadioGroup;
using vellum::core::Dynamic;
using vellum::core::make;
using vellum::core::Ref;

void Popup_Options_SubMenu_Video_Resolution::init(const std::string& name,
                                                  std::shared_ptr<OptionsArray> options) {
  // In both fields -1 means that no mode is known.
  current_resolution_index = -1;
  old_resolution_index = -1;
  Popup_Options_SubMenu::init(name, std::move(options), nullptr);
}

// Looked up on every call instead of being kept, so there is no reference to drop on teardown. It
// is null without a loaded layout, and the callers test for that.
Ref<KtUIRadioGroup> Popup_Options_SubMenu_Video_Resolution::choices() {
  return _ui ? vellum::core::cast<KtUIRadioGroup>(_ui->getAsset("radio_choices")) : nullptr;
}

// Both sides must match the stored option; with nothing stored no mode counts as current.
bool Popup_Options_SubMenu_Video_Resolution::isStored(const Mode& mode) {
  const auto stored = getOptionPt("video.mode.size");
  return stored && stored->x == mode[0] && stored->y == mode[1];
}

// Each side of three digits gets a blank, so 1280 by 720 reads "1280 x 720 ". Unlike the labels of
// the video page, zeros stay digits.
std::string Popup_Options_SubMenu_Video_Resolution::getResolutionStr(int32_t width,
                                                                     int32_t height) {
  auto side = [](int32_t v) {
    std::string s = std::to_string(v);
    if (s.size() == 3) s += " ";
    return s;
  };
  return side(width) + " x " + side(height);
}

void Popup_Options_SubMenu_Video_Resolution::refresh() {
  Popup_Options_SubMenu::refresh();
  // The platform reports no modes: the list starts empty at every refresh.
  list_screen_resolutions.clear();
  KtUIRadioGroup::Texts ids, labels;
  for (size_t i = 0; i < list_screen_resolutions.size(); ++i) {
    const Mode& m = list_screen_resolutions[i];
    // The id is the position in the list, written as text.
    ids.emplace_back(std::to_string(i));
    std::string label = getResolutionStr(m[0], m[1]);
    if (isStored(m)) {
      current_resolution_index = static_cast<int32_t>(i);
      label += " " + UU::sysTxt("$UI_RESOLUTION_CURRENT_PARENTHESES", "", true);
    }
    labels.emplace_back(label);
  }
  auto group = choices();
  if (group) {
    group->updateRadios(ids, labels);
    if (current_resolution_index != -1) {
      group->set_selectedIndex(current_resolution_index);
      // Scrolls down one line at a time from the top until the selected radio can be seen. The
      // count of radios bounds the loop in case it never becomes visible.
      for (int32_t line = 0; !group->getIsVisible(group->get_selectedIndex()) &&
                             line < group->get_numRadios();
           ++line)
        group->setLineScroll(line);
    }
  }
  if (_ui) _ui->setMode("no_change");
}

// An index outside the radios clears the selection. The result is read back from the group, so the
// caller learns what is really selected.
int32_t Popup_Options_SubMenu_Video_Resolution::setSelectedResolutionIndex(int32_t index) {
  auto group = choices();
  if (!group) return -1;
  group->set_selectedIndex(index >= 0 && index < group->get_numRadios() ? index : -1);
  return getSelectedResolutionIndex();
}

void Popup_Options_SubMenu_Video_Resolution::setSelectedResolution(int32_t width, int32_t height) {
  if (auto group = choices()) group->set_selectedLabel(getResolutionStr(width, height));
}

// Folds a missing group, no selection and an index past the end into -1, so callers have a single
// case to test.
int32_t Popup_Options_SubMenu_Video_Resolution::getSelectedResolutionIndex() {
  auto group = choices();
  if (!group) return -1;
  const int32_t i = group->get_selectedIndex();
  return i >= 0 && i < group->get_numRadios() ? i : -1;
}

std::optional<Popup_Options_SubMenu_Video_Resolution::Mode>
Popup_Options_SubMenu_Video_Resolution::getSelectedResolution() {
  const int32_t i = getSelectedResolutionIndex();
  // Checked against the list as well, because the group only guards its own number of radios.
  if (i < 0 || static_cast<size_t>(i) >= list_screen_resolutions.size()) return std::nullopt;
  return list_screen_resolutions[static_cast<size_t>(i)];
}

// Keeps the first of equal modes and the order of the rest: 800x600, 1024x768, 800x600 becomes
// 800x600, 1024x768.
std::vector<Popup_Options_SubMenu_Video_Resolution::Mode>
Popup_Options_SubMenu_Video_Resolution::filter(const std::vector<Mode>& modes) {
  std::vector<Mode> out;
  for (const Mode& m : modes)
    if (std::find(out.begin(), out.end(), m) == out.end()) out.push_back(m);
  return out;
}

void Popup_Options_SubMenu_Video_Resolution::getEvent(const std::string& name,
                                                      const Sender& sender, const Dynamic& data,
                                                      const Params& params) {
  Popup_Options_SubMenu::getEvent(name, sender, data, params);
  // The base handler may have closed the page, and nothing below may run on it then.
  if (closed || destroyed) return;
  const std::string first = params && !params->empty() ? (*params)[0].toString() : std::string();
  if (name == "click_button" && first == "change_resolution") {
    const auto s = getSelectedResolution();
    if (!s) return;
    // The chosen mode is the stored one already, so there is nothing to confirm. A close click is
    // handed straight to the base class, past this override.
    if (isStored(*s)) {
      Popup_Options_SubMenu::getEvent("click_button", nullptr, Dynamic(),
                                      Dynamic::array({"close"}));
      return;
    }
    // The answer comes back as the event "confirm_resolution". A "no" matches no branch below and
    // leaves everything as it is.
    openSubState(make<Popup_Confirmation>(
        UU::sysTxt("$UI_VIDEO_CHANGE_RES"),
        std::to_string((*s)[0]) + " x " + std::to_string((*s)[1]) + "\n\n" +
            UU::sysTxt("$UI_VIDEO_IF_DOESNT_WORK"),
        std::string("confirm_resolution"), Popup_Confirmation::Button{"$MISC_ACCEPT", "yes"},
        Popup_Confirmation::Button{"$MISC_CANCEL", "no"}, std::nullopt));
    return;
  }
  const std::string answer = data.isNull() ? std::string() : data.toString();
  if (name == "confirm_resolution" && answer == "yes") {
    const auto s = getSelectedResolution();
    if (!s) return;
    // Remembered before the switch, so the countdown has a mode to return to.
    old_resolution_index = current_resolution_index;
    try {
      // If this call throws, the window size is left alone as well.
      Main::setResolution((*s)[0], (*s)[1]);
      Main::setWindowSize((*s)[0], (*s)[1]);
    } catch (const vellum::core::Error&) {
      // A mode the platform refuses still gets its countdown, which brings the old one back.
    }
    openSubState(make<Popup_Countdown>(UU::sysTxt("$UI_VIDEO_CHANGE_RES"),
                                       UU::sysTxt("$CONFIRM_RES_CHANGE"),
                                       std::string("confirm_resolution_countdown"),
                                       COUNTDOWN_SECONDS,
                                       Popup_Confirmation::Button{"$MISC_YES", "yes"},
                                       Popup_Confirmation::Button{"$MISC_NO", "no"}, std::nullopt,
                                       1.0));
    return;
  }
  if (name == "confirm_resolution_countdown") {
    if (answer == "yes") {
      const auto s = getSelectedResolution();
      if (!s) return;
      // Stored as "width,height" text, and before the parent is told, so that whatever the parent
      // does next finds the new value.
      setOption("video.mode.size", Dynamic(std::to_string((*s)[0]) + "," + std::to_string((*s)[1])));
      if (auto* parent = castParent())
        parent->getEvent("new_resolution", self<Popup_Options_SubMenu_Video_Resolution>(),
                         Dynamic::array({(*s)[0], (*s)[1]}), nullptr);
      close();
    } else if (old_resolution_index != -1) {
      // Any answer but "yes" counts as a refusal. The radio goes back first, because the mode to
      // restore is read from the selection.
      setSelectedResolutionIndex(old_resolution_index);
      if (const auto back = getSelectedResolution()) Main::setResolution((*back)[0], (*back)[1]);
      old_resolution_index = -1;
    }
    return;
  }
  if (name == "click_radio_group" && params) {
    // The word may stand at any position among the parameters; the first match ends the search, so
    // one click is handled once.
    for (const auto& p : *params)
      if (p.isString() && p.asString() == "resolution") {
        onClickResolution(std::dynamic_pointer_cast<KtUIRadioGroup>(
            static_cast<std::shared_ptr<kite::addons::ui::IKtUIWidget>>(sender)));
        break;
      }
  }
}

}  // namespace com::corvanta::vexil

VELLUM_DEFINE_CLASS(com::corvanta::vexil::Popup_Options_SubMenu_Video_Resolution,
                    "com.corvanta.vexil.Popup_Options_SubMenu_Video_Resolution",
                    com::corvanta::vexil::Popup_Options_SubMenu) {
  c.constructor();
}
