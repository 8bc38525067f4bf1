/*
 * Carries the scene id from `init` to its two uses, the text `create` lays out and the progress
 * record `onClick` makes, so `init` has to run before either.
 */
#include "vexil/screens/State_Cutscene_Placeholder.h"

#include "kite/KtG.h"
#include "kite/input/mouse/KtMouse.h"
#include "kite/text/KtText.h"
#include "vellum/core/Reflect.h"
#include "vexil/data/OmniData.h"
#include "vexil/progress/GameProgress.h"
#include "vexil/screens/State_Transition.h"

namespace com::corvanta::vexil {

using kite::KtG;

void State_Cutscene_Placeholder::init(const std::string& scene) {
  kite::KtState::init();
  _scene = scene;
}

std::string State_Cutscene_Placeholder::textFor(const std::string& scene) {
  return "Cutscene = (" + scene + ")" + "\n\nClick to Continue.";
}

void State_Cutscene_Placeholder::create() {
  // As wide as the screen, so centring the text within the field centres it on the screen with x
  // at 0.
  auto line = vellum::core::make<kite::text::KtText>(0, 0, KtG::width);
  line->set_alignment(kite::text::KtTextAlign::CENTER);
  line->set_text(textFor(_scene));
  line->x = 0;
  // Read after the text is set, as the height depends on its lines: 40 high on a 600 screen gives
  // 280.
  line->y = (KtG::height - line->get_height()) * 0.5;
  add(line);
}

void State_Cutscene_Placeholder::update(double elapsed) {
  kite::KtState::update(elapsed);
  if (KtG::mouse && KtG::mouse->get_justPressed()) onClick();
}

void State_Cutscene_Placeholder::onClick() {
  // Without a hub or a current game nothing is recorded, yet the screen still moves on.
  if (auto progress = OmniData::OMNI ? OmniData::OMNI->get_currGameProgress() : nullptr)
    progress->watchedCutscene(_scene);
  KtG::switchState(vellum::core::make<State_Transition>());
}

}  // namespace com::corvanta::vexil

VELLUM_DEFINE_CLASS(com::corvanta::vexil::State_Cutscene_Placeholder,
                    "com.corvanta.vexil.State_Cutscene_Placeholder", kite::KtState) {}
