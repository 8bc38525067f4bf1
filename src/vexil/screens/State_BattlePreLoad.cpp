/*
 * Runs the battle screen's layout just far enough to measure its battlefield area and hands the
 * figures to a callback. The screen builds its own menu through createUI, and battlefieldOf finds
 * the marked tile test in that menu's layout for both the asset check and the measuring.
 * postCreate hides the marker and reports its measurements, while create times the whole
 * base-class run.
 */
#include "vexil/screens/State_BattlePreLoad.h"

#include "kite/addons/ui/KtUITileTest.h"
#include "vellum/Lib.h"
#include "vellum/core/Reflect.h"
#include "vexil/data/SquareScale.h"
#include "vexil/hud/UI_BattlePreloadMenu.h"

namespace com::corvanta::vexil {

using kite::addons::ui::KtUITileTest;
using vellum::core::Dynamic;
using vellum::core::Ref;

namespace {
// Null when the root is another kind of menu, has no layout, or holds no tile test under that
// name; postCreate then sends nothing to the callback.
Ref<KtUITileTest> battlefieldOf(const Ref<kite::addons::ui::KtUI>& root) {
  auto menu = vellum::core::cast<UI_BattlePreloadMenu>(root);
  if (!menu || !menu->_layout) return nullptr;
  return vellum::core::cast<KtUITileTest>(menu->_layout->getAsset("battlefield"));
}
}  // namespace

void State_BattlePreLoad::init(Callback callback) {
  constructTime = 0;
  _callback = std::move(callback);
  State_Battle::init("", "easy");
}

void State_BattlePreLoad::create() {
  const int32_t start = vellum::Lib::getTimer();
  State_Battle::create();
  constructTime = vellum::Lib::getTimer() - start;
}

std::string State_BattlePreLoad::findMissingAsset() {
  return battlefieldOf(_ui) ? std::string() : "the tile test \"battlefield\" marked for measuring";
}

void State_BattlePreLoad::postCreate() {
  auto t = battlefieldOf(_ui);
  if (!t) return;
  t->set_visible(false);
  auto record = Dynamic::map();
  record->set("squareHeight", SquareScale::processSquareSize(t->tileHeight));
  record->set("widthInSquares", t->get_widthInTiles());
  record->set("heightInSquares", t->get_heightInTiles());
  if (_callback) _callback(Dynamic(record));
}

void State_BattlePreLoad::getEvent(const std::string&, const Sender&, const Dynamic&, const Params&) {}

Ref<kite::addons::ui::KtUI> State_BattlePreLoad::createUI(
    const vellum::xml::XmlElement& data, kite::addons::ui::IEventGetter* receiver,
    const Ref<kite::addons::ui::KtUI>& superIndex,
    const std::shared_ptr<kite::addons::ui::ILexicon>& tongue, const std::string& liquidMode) {
  // battlefieldOf casts the root to this very menu type, so returning another type here would make
  // the battlefield count as missing.
  return vellum::core::make<UI_BattlePreloadMenu>(data, receiver, superIndex, tongue, liquidMode);
}

}  // namespace com::corvanta::vexil

VELLUM_DEFINE_CLASS(com::corvanta::vexil::State_BattlePreLoad,
                    "com.corvanta.vexil.State_BattlePreLoad", com::corvanta::vexil::State_Battle) {
  c.constructor();
}
