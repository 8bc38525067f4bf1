/*
 * Runs a tutorial over a sample screen and reports its progress as text lines. create() loads the
 * data, builds the screen and opens the bucket; from then on draw() watches the popup for page
 * changes, while the event and close overrides report first and then hand over to the base class.
 */
#include "TutorialScene.h"

#include "kite/addons/ui/KtUI.h"
#include "kite/math/KtPoint.h"
#include "loom/Assets.h"
#include "vellum/core/Reflect.h"
#include "vexil/app/Main.h"
#include "vexil/data/OmniData.h"
#include "vexil/screens/DataCheck.h"
#include "vexil/screens/Popup_Tutorial.h"
#include "vexil/screens/State_Init.h"
#include "vexil/tutorials/TutorialBucket.h"
#include "vexil/tutorials/TutorialEntry.h"

namespace displayDemo {

namespace vx = com::corvanta::vexil;
using vellum::core::make;
using vellum::core::Ref;

void TutorialSceneState::create() {
  loom::Assets::initialize();
  auto start = vx::DataCheck::startUp(loom::Assets::getLibrary("default"));
  vx::OmniData::OMNI = start->_omni;
  // The layout id is set before the base create() runs, as is OMNI.
  _xml_id = std::string("ui/sample_screen");
  State_TutorialHaver::create();
  tut_waiting = false;
  auto welcome = make<vx::TutorialEntry>("Welcome", "Three pages: this one, a pointer and a word.");
  // The last two arguments, "button" and "options", are the type and value that
  // getTutTargetObject() resolves to a rectangle.
  auto point = make<vx::TutorialEntry>(
      "Options", "Click the options button to go on.", std::nullopt, std::nullopt,
      make<kite::math::KtPoint>(0, 120), make<kite::math::KtPoint>(0, 0), "right", "button",
      "options");
  auto talk = make<vx::TutorialEntry>("TALK_ash_happy", "That is all there is to it.");
  auto bucket = make<vx::TutorialBucket>("start", vx::TutorialBucket::Pairs{},
                                         vx::TutorialBucket::Pages{welcome, point, talk});
  setTutList({bucket});
  showTutorialBucket(list_tuts[0]);
}

void TutorialSceneState::draw() {
  State_TutorialHaver::draw();
  auto popup = vellum::core::cast<vx::Popup_Tutorial>(subState);
  // Until the popup, its entry and its layout all exist nothing is recorded, so a later frame
  // still reports the page.
  if (!popup || !popup->curr_tut || !popup->_ui) return;
  // Drawing repeats each frame, but a page is reported once. Index and title are both compared, so
  // a different title at the same index counts as new; the initial -1 lets index 0 through.
  if (popup->curr_index == _shownIndex && popup->curr_tut->title == _shownTitle) return;
  _shownIndex = popup->curr_index;
  _shownTitle = popup->curr_tut->title;
  if (onEvent)
    onEvent("page " + std::to_string(_shownIndex) + " " + _shownTitle + " " +
            popup->_ui->get_currMode());
}

void TutorialSceneState::onCloseTutorial() {
  if (onEvent) onEvent("close");
  State_TutorialHaver::onCloseTutorial();
}

void TutorialSceneState::getEvent(const std::string& name, const Sender& sender,
                                  const vellum::core::Dynamic& data, const Params& params) {
  // A click without a sender is not reported, but every event still reaches the base class.
  if (name == "click_button" && sender && onEvent)
    onEvent("screen " + sender->get_name().value_or("?"));
  State_TutorialHaver::getEvent(name, sender, data, params);
}

// Gives the widget's bounds as they are at the time of the call; another type, no layout yet or an
// unknown name gives nullopt.
std::optional<vellum::geom::Rectangle> TutorialSceneState::getTutTargetObject(
    const std::string& type, const std::string& value) {
  if (type != "button" || !_ui) return std::nullopt;
  auto w = _ui->getAsset(value);
  if (!w) return std::nullopt;
  return vellum::geom::Rectangle(w->x, w->y, w->get_width(), w->get_height());
}

}  // namespace displayDemo

VELLUM_DEFINE_CLASS(displayDemo::TutorialSceneState, "displayDemo.TutorialSceneState",
                    com::corvanta::vexil::State_TutorialHaver) {
  c.constructor();
}
