#include "vexil/screens/State_Overworld.h"

#include "kite/KtG.h"
#include "kite/addons/ui/KtUI.h"
#include "kite/addons/ui/KtUIButton.h"
#include "vellum/core/Reflect.h"
#include "vexil/data/IndexData.h"
#include "vexil/app/Main.h"
#include "vexil/data/OmniData.h"
#include "vexil/data/PearlData.h"
#include "vexil/data/PearlParams.h"
#include "vexil/progress/AchievementChecker.h"
#include "vexil/screens/State_Transition.h"

namespace com::corvanta::vexil {

using vellum::core::Dynamic;
using vellum::core::make;
using vellum::core::Ref;

namespace {
const bool staticsReset = kite::KtG::addStartReset(&State_Overworld::resetStatics);
}  // namespace

bool State_Overworld::hasPending() { return !_pendingTown.empty() || !_pendingBattle.empty(); }

std::optional<State_Overworld::Pending> State_Overworld::getPending() {
  if (!_pendingTown.empty()) return Pending{_pendingTown, enums::PearlType::Place};
  if (!_pendingBattle.empty()) return Pending{_pendingBattle, enums::PearlType::Battle};
  return std::nullopt;
}

void State_Overworld::setPending(const std::string& id, enums::PearlType type) {
  if (type == enums::PearlType::Battle) _pendingBattle = id;
  if (type == enums::PearlType::Place) _pendingTown = id;
}

void State_Overworld::resetStatics() {
  _pendingTown.clear();
  _pendingBattle.clear();
}

void State_Overworld::init() { VEXILState::init(); }

void State_Overworld::create() {
  _xml_id = std::string(LAYOUT_ID);
  actionSet = "MenuControls";
  VEXILState::create();
  if (_ui) {
    btn_music = make<MuteButton>(
        "music", vellum::core::cast<kite::addons::ui::KtUIButton>(_ui->getAsset("music_btn")));
    btn_sfx = make<MuteButton>(
        "sfx", vellum::core::cast<kite::addons::ui::KtUIButton>(_ui->getAsset("sfx_btn")));
  }
  Main::last_screen = Main::SCREEN_OVERWORLD;
  calculateStats();
}

void State_Overworld::getEvent(const std::string& name, const Sender& sender, const Dynamic& data,
                               const Params& params) {
  VEXILState::getEvent(name, sender, data, params);
  if (name != "click_button" || !params || params->empty()) return;
  const Dynamic first = params->at(0);
  if (first.isString() && first.asString() == "music" && btn_music) btn_music->onClick();
  if (first.isString() && first.asString() == "sfx" && btn_sfx) btn_sfx->onClick();
  if (params->size() < 2) return;
  if (first.isNull() || first.toString() != "pearl") return;
  const Dynamic second = params->at(1);
  if (second.isNumber()) onPearl(second.as<int32_t>());
}

void State_Overworld::calculateStats() {
  if (Main::MOD_IS_ACTIVE || !Main::OMNI || !Main::OMNI->achievementChecker) return;
  const Ref<AchievementChecker> checker = Main::OMNI->achievementChecker;
  checker->updateStats();
  checker->updateAchievements();
}

void State_Overworld::onPearl(int32_t id) {
  if (!Main::OMNI || !Main::OMNI->index) return;
  auto pearl = Main::OMNI->index->getPearlDataByIndex(id);
  if (!pearl) return;
  kite::KtG::switchState(make<State_Transition>(make<PearlParams>(pearl, nullptr, "easy")));
}

}  // namespace com::corvanta::vexil

VELLUM_DEFINE_CLASS(com::corvanta::vexil::State_Overworld, "com.corvanta.vexil.State_Overworld",
                    com::corvanta::vexil::VEXILState) {
  c.constructor();
}
