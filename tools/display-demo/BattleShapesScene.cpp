/*
 * Lays out still shapes at fixed places and keeps four lightning bolts fading in a loop. The
 * shapes are handed to the state and need no further care. Each bolt shares its index with an
 * updater that drives its fade, and a finished updater is replaced in its slot by a new one on the
 * same bolt. The bolts belong to the scene, so an updater must let go of its bolt before it is
 * dropped.
 */
#include "BattleShapesScene.h"

#include <string>

#include "kite/KtG.h"
#include "kite/addons/display/shapes/KtShapeCircle.h"
#include "kite/addons/ui/FontDef.h"
#include "kite/math/KtPoint.h"
#include "kite/math/KtRandom.h"
#include "kite/system/frontEnds/CameraFrontEnd.h"
#include "loom/Assets.h"
#include "vellum/core/Dynamic.h"
#include "vellum/core/Reflect.h"
#include "vellum/xml/XmlElement.h"
#include "vexil/app/VEXILState.h"
#include "vexil/effects/DrawMeA.h"
#include "vexil/effects/VEXILShapeBox.h"
#include "vexil/effects/VEXILShapeDonut.h"
#include "vexil/effects/VEXILShapeDoubleCircle.h"
#include "vexil/util/GameClock.h"

namespace displayDemo {

namespace vx = com::corvanta::vexil;
using kite::addons::display::shapes::KtShape;
using vellum::core::Dynamic;
using vellum::core::make;
using vellum::core::Ref;

namespace {

// Indexed by bolt, so it needs an entry for each pass of the loop in create.
constexpr double SPEEDS[] = {1, 4, 8, 16};

// A shape is placed by its corner once it is built.
template <typename S>
Ref<S> placedAt(const Ref<S>& shape, double x, double y) {
  // The shape is built around 0, 0 and moved afterwards; returning it lets the call sit inside
  // add.
  shape->set_x(x);
  shape->set_y(y);
  return shape;
}

}  // namespace

void BattleShapesState::create() {
  kite::KtG::cameras->set_bgColor(0xFF202830);
  loom::Assets::initialize();
  // Rings: radius, hole, stroke and colours.
  add(placedAt(make<vx::VEXILShapeDonut>(0.0, 0.0, 30.0, 0.0, KtShape::makeLineStyle(1, 0xFF80FF80u), 0x4080FF80u), 20, 20));
  // A hole of 20 in a radius of 50 leaves a band 30 wide.
  add(placedAt(make<vx::VEXILShapeDonut>(0.0, 0.0, 50.0, 20.0, KtShape::makeLineStyle(2, 0xBFFFFFFFu), 0x26FFFFFFu), 90, 10));
  add(placedAt(make<vx::VEXILShapeDonut>(0.0, 0.0, 70.0, 40.0, KtShape::makeLineStyle(3, 0xFFFFA040u), 0x40FFA040u), 200, 0));
  add(placedAt(make<vx::VEXILShapeDonut>(0.0, 0.0, 90.0, 60.0, KtShape::makeLineStyle(5, 0x80FF0000u), 0x30FF4040u), 350, 0));
  // The double circle, labelled with its two reaches in centred texts of their colours.
  auto font = [](const char* xml) {
    // The def is the root of the parsed text, reached as its first element.
    return kite::addons::ui::FontDef::fromXML(vellum::xml::XmlElement::parse(xml, "scene").firstElement());
  };
  add(placedAt(make<vx::VEXILShapeDoubleCircle>(0.0, 0.0, 80.0, 35.0, KtShape::makeLineStyle(2, 0xFFFFD040u),
                                          KtShape::makeLineStyle(2, 0xFF60C0FFu), 0x4060C0FFu, 0x30FFD040u,
                                          font(R"(<def align="center" color="0xFF60C0FF"/>)"),
                                          font(R"(<def align="center" color="0xFFFFD040"/>)"),
                                          "RANGED", "MELEE"),
         560, 20));
  // Square areas and the splash highlights (the splash's own colours, alpha 64 and 32).
  add(placedAt(make<vx::VEXILShapeBox>(0.0, 0.0, 100.0, 100.0, KtShape::makeLineStyle(2, 0xBFFFFFFFu), 0x26FFFFFFu), 20, 210));
  add(placedAt(make<vx::VEXILShapeBox>(0.0, 0.0, 60.0, 60.0, KtShape::makeLineStyle(3, 0xFF40FF40u), 0x4040FF40u), 150, 230));
  // The line style has zero thickness, so the fill alone marks this area.
  add(placedAt(make<vx::VEXILShapeBox>(0.0, 0.0, 80.0, 40.0, KtShape::makeLineStyle(0, 0), 0x80FF8040u), 240, 240));
  // A radius of 48 makes the circle 96 across, as wide as the box beside it.
  add(placedAt(make<kite::addons::display::shapes::KtShapeCircle>(0.0, 0.0, 48.0, KtShape::makeLineStyle(1, 0x40FFFFFFu), 0x20FFFFFFu), 360, 210));
  add(placedAt(make<vx::VEXILShapeBox>(0.0, 0.0, 96.0, 96.0, KtShape::makeLineStyle(1, 0x40FFFFFFu), 0x20FFFFFFu), 480, 210));
  // Bolts at the four speed steps, from one seed.
  kite::KtG::random->set_initialSeed(2026);
  // The bolts draw from the one seed in turn, so reordering them or taking other random numbers in
  // between changes the picture.
  for (size_t i = 0; i < 4; ++i) {
    // Set before the bolt is made, because the speed decides how it is built.
    vx::GameClock::timeMult = SPEEDS[i];
    auto style = Dynamic::map();
    style->set("thickness", 2);
    // The colour is stored as a signed number with the same bits: 0xFFFFFFFF becomes -1.
    style->set("color", static_cast<int32_t>(0xFFFFFFFFu));
    style->set("displacement", 40);
    style->set("halo_colors", Dynamic(Dynamic::array({static_cast<int32_t>(0xFF88AAEEu),
                                                       static_cast<int32_t>(0xFF5555CCu),
                                                       static_cast<int32_t>(0xFF334488u)})));
    // Each bolt drops 10 pixels from left to right and lies 60 below the last: the first runs from
    // 370 to 380, the fourth from 550 to 560.
    auto bolt = vx::DrawMeA::Lightning(make<kite::math::KtPoint>(40.0, 370.0 + 60 * i),
                                       make<kite::math::KtPoint>(740.0, 380.0 + 60 * i), style);
    _bolts.push_back(bolt);
    add(bolt);
    // Makes the slot that zap then fills by index.
    _zaps.push_back(nullptr);
    zap(i);
  }
  // The multiplier is shared by the whole game, so the last bolt's 16 must not stay behind.
  vx::GameClock::timeMult = 1;
}

void BattleShapesState::zap(size_t i) {
  // Each bolt starts its fade a little after the one above it.
  _zaps[i] = make<vx::SpellUpdater>("zap_" + std::to_string(i), "zap", nullptr,
                                    vx::SpellUpdater::Times{0.1 + 0.05 * i, 0.3, 0.2});
  // The bolt is attached before the zero step, so that step already has something to act on.
  _zaps[i]->obj = _bolts[i];
  _zaps[i]->update(0);
}

void BattleShapesState::update(double elapsed) {
  KtState::update(elapsed);
  for (size_t i = 0; i < _zaps.size(); ++i) {
    // The updaters are not members of the state, so nothing else here advances them.
    _zaps[i]->update(elapsed);
    if (_zaps[i]->finished) {
      // The visual stays with the scene: drop it before the updater would destroy it.
      _zaps[i]->obj = nullptr;
      // The new timeline starts from zero; time left over from the finishing frame is not carried
      // on.
      zap(i);
    }
  }
}

void BattleShapesState::destroy() {
  // Same rule as in update: the bolts are let go first, since the state still holds them as
  // members.
  for (auto& z : _zaps)
    if (z) z->obj = nullptr;
  _zaps.clear();
  _bolts.clear();
  KtState::destroy();
}

}  // namespace displayDemo

VELLUM_DEFINE_CLASS(displayDemo::BattleShapesState, "displayDemo.BattleShapesState", kite::KtState) {
  c.constructor();
}
