/*
 * Shows a battlefield alone, with one defender selected on it. The work is all done in create: the
 * hub from start-up supplies the tile and square sizes, the field is set up from them, and a
 * defender is put on it before it joins the state. From then on the state's own update and destroy
 * serve, so neither is overridden.
 */
#include "BattlefieldScene.h"

#include "kite/KtG.h"
#include "kite/system/frontEnds/CameraFrontEnd.h"
#include "kite/tile/KtTilemap.h"
#include "loom/AssetLibrary.h"
#include "loom/Assets.h"
#include "vellum/core/Error.h"
#include "vellum/core/Reflect.h"
#include "vexil/app/Main.h"
#include "vexil/creatures/DefenderSprite.h"
#include "vexil/data/DefaultMapInfo.h"
#include "vexil/data/GraphicStyleData.h"
#include "vexil/data/IndexData.h"
#include "vexil/data/OmniData.h"
#include "vexil/screens/DataCheck.h"
#include "vexil/screens/State_Init.h"

namespace displayDemo {

namespace vx = com::corvanta::vexil;

void BattlefieldState::create() {
  kite::KtG::cameras->set_bgColor(0xFF101010);
  loom::Assets::initialize();
  auto state = vx::DataCheck::startUp(loom::Assets::getLibrary("default"));
  vx::OmniData::OMNI = state->_omni;
  const auto& hub = *state->_omni;
  vx::DefaultMapInfo geometry;
  geometry.widthInSquares = 20;
  geometry.heightInSquares = 12;
  // Without a map index, one tile per square and the style "ev2" are used.
  geometry.tilesPerSquare = hub.index ? hub.index->tiles_per_square : 1;
  geometry.tilesetStyle = hub.index ? hub.index->tileset_style : "ev2";
  // Squares are as wide as they are high, so the one height serves for both.
  geometry.squareWidth = geometry.squareHeight = hub.GRAPHICS ? hub.GRAPHICS->getHeight("square") : 0;
  kite::KtObject view;
  view.width = kite::KtG::width;
  view.height = kite::KtG::height;
  _field = vellum::core::make<vx::BattleField>();
  _field->init(MAP_ID, "easy", geometry, view);
  // Tested here because the grid is dereferenced at the end.
  if (!_field->_grid) throw vellum::core::Error("display-demo: the battlefield made no grid");
  // A defender on the first square that takes one, selected: its frame shows.
  for (int32_t i = 0; i < _field->widthInSquares * _field->heightInSquares; ++i) {
    // Walks row by row from square 5, 6. At a width of 20, i = 3 gives 8, 6 and i = 20 gives 5, 7.
    const int32_t x = 5 + i % _field->widthInSquares, y = 6 + i / _field->widthInSquares;
    if (!_field->isSquareLegal(x, y)) continue;
    auto defender = vellum::core::make<vx::DefenderSprite>();
    defender->squareX = x;
    defender->squareY = y;
    defender->currLoc->set(x, y);
    // The defender joins the field's list before it is selected. If no square is legal, the scene
    // goes on without one.
    _field->_defenders.push_back(defender);
    _field->onSelectDefender(defender);
    break;
  }
  // Selecting a defender hides the grid; the scene shows both.
  _field->_grid->set_visible(true);
  add(_field);
}

}  // namespace displayDemo

VELLUM_DEFINE_CLASS(displayDemo::BattlefieldState, "displayDemo.BattlefieldState", kite::KtState) {
  c.constructor();
}
