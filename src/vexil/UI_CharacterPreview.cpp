/*
 * Hands the preview's fixed layout to the KtUI loader and, on destroy, lets go of the widgets it
 * refers to.
 */
#include "vexil/UI_CharacterPreview.h"

#include "vellum/core/Reflect.h"
#include "vexil/Character.h"
#include "vexil/UI_SkillText.h"
#include "vexil/UI_StatTextIcon.h"

namespace com::corvanta::vexil {

using kite::addons::ui::KtUI;
using vellum::core::Ref;

void UI_CharacterPreview::init(IEventGetter* receiver, const Ref<KtUI>& superIndex,
                               const std::shared_ptr<kite::addons::ui::ILexicon>& tongue,
                               const std::string& liveFilePath) {
  // The base gets an empty element, so the layout comes from the load call at the end.
  // liveFilePath is set before that call, so it is in place while loading runs.
  KtUI::init(XmlElement(), receiver, superIndex, tongue);
  this->liveFilePath = liveFilePath;
  load(KtUI::readLayout(LAYOUT_ID));
}

void UI_CharacterPreview::init(const vellum::geom::Rectangle&) {}

void UI_CharacterPreview::show(const Ref<Character>& hero) {
  if (!hero) return;
}

void UI_CharacterPreview::showSkills(const Ref<Character>&) {}

void UI_CharacterPreview::onShowFirstTime() {}

void UI_CharacterPreview::destroy() {
  // The base is torn down first; the lists and text references are dropped after it.
  KtUI::destroy();
  stats_offense.clear();
  stats_defense.clear();
  skills_attacks.clear();
  skills_passives.clear();
  txt_name = txt_level = txt_attacks = txt_passives = nullptr;
}

}  // namespace com::corvanta::vexil

VELLUM_DEFINE_CLASS(com::corvanta::vexil::UI_CharacterPreview,
                    "com.corvanta.vexil.UI_CharacterPreview", kite::addons::ui::KtUI) {}
