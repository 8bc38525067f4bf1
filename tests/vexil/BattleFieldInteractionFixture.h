#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "kite/GameFixture.h"
#include "kite/KtG.h"
#include "kite/addons/ui/ButtonTestUtil.h"
#include "kite/addons/ui/KtUIState.h"
#include "kite/tile/KtTilemap.h"
#include "vellum/core/Dynamic.h"
#include "vellum/events/MouseEvent.h"
#include "vellum/xml/XmlElement.h"
#include "vexil/PartyFixture.h"
#include "vexil/battle/BattleField.h"
#include "vexil/creatures/DefenderSprite.h"
#include "vexil/creatures/EnemySprite.h"
#include "vexil/creatures/Zone.h"
#include "vexil/data/DefaultMapInfo.h"
#include "vexil/data/GraphicStyleData.h"
#include "vexil/data/IndexData.h"
#include "vexil/party/CharacterClass.h"
#include "vexil/screens/State_Battle.h"

namespace com::corvanta::vexil::test {

// The battle screen as the battlefield talks to it: it records every UI event and answers
// "ui_get:def" from its table of layout definitions (XML texts).
class FieldScreen : public kite::addons::ui::testing::RecordingUIState {
 public:
  std::map<std::string, std::string> definitions;

  vellum::core::Dynamic getRequest(const std::string& name, const Sender&,
                                   const vellum::core::Dynamic& data, const Params&) override {
    if (name != "ui_get:def") return {};
    auto it = definitions.find(data.asString());
    return it == definitions.end() ? vellum::core::Dynamic() : vellum::core::Dynamic(it->second);
  }
};

// The engine's game loop with a fake clock, its current state a FieldScreen, the pointer moved
// and pressed by hand-made stage events one 17 ms step at a time.
class PointerDriver : public kite::testing::GameFixture {
 public:
  // A game of the window's size (800 x 600 unless given).
  void begin(int32_t width = 800, int32_t height = 600) {
    GameFixture::SetUp();
    stage->setStageSize(width, height);
    start();
    frame(0);
    screen = vellum::core::make<FieldScreen>();
    kite::KtG::switchState(screen);
    step();
  }
  void end() {
    screen = nullptr;
    GameFixture::TearDown();
  }
  void step() { frame(17); }
  void moveTo(double x, double y) {
    stage->setPointerPosition(x, y);
    step();
  }
  void press() {
    stage->dispatchEvent(vellum::core::make<vellum::events::MouseEvent>(
        vellum::events::MouseEvent::MOUSE_DOWN, true, false));
    step();
  }
  void release() {
    stage->dispatchEvent(vellum::core::make<vellum::events::MouseEvent>(
        vellum::events::MouseEvent::MOUSE_UP, true, false));
    step();
  }
  void click(double x, double y) {
    moveTo(x, y);
    press();
    release();
  }

  vellum::core::Ref<FieldScreen> screen;

 private:
  void TestBody() override {}
};

// The sample map (20 x 12 squares of 32 pixels, 2 tiles a square, no padding) on the screen of a
// running game, with the party fixture's heroes ("knight": summon cost 10, range 2) and 20 psi.
class FieldFixture : public testing::PartyFixture {
 protected:
  static constexpr int32_t SQUARE = 32;

  void SetUp() override {
    pointer.begin();
    PartyFixture::SetUp();
    hub->GRAPHICS = vellum::core::make<GraphicStyleData>();
    for (auto [id, h] : {std::pair{"square", 32}, {"tile", 32}, {"square_hd", 128}, {"tile_hd", 128}})
      hub->GRAPHICS->addHeight(id, h);
    hub->index = vellum::core::make<IndexData>(
        vellum::xml::XmlElement::parse(
            "<index><battle><tiles_per_square value=\"2\"/><tileset_style value=\"ev2\"/>"
            "<casual hp=\"1\" atk=\"1\"/><terrain><legal><type id=\"meadow\"/><type id=\"gravel\"/>"
            "</legal><wall><type id=\"stone\"/></wall></terrain></battle></index>",
            "test/index.xml")
            .firstElement());
    BattleField::movePointer = nullptr;
    BattleField::lastPointerMove.reset();
    battle = vellum::core::make<State_Battle>();
    battle->psi = 20;
    f = loadSample();
    pointer.screen->add(f);
    pointer.step();
    pointer.screen->seen.clear();
  }
  void TearDown() override {
    BattleField::movePointer = nullptr;
    BattleField::lastPointerMove.reset();
    if (f) f->destroy();
    f = nullptr;
    PartyFixture::TearDown();
    pointer.end();
  }

  vellum::core::Ref<BattleField> loadSample() {
    DefaultMapInfo geometry;
    geometry.widthInSquares = 20;
    geometry.heightInSquares = 12;
    geometry.squareWidth = geometry.squareHeight = SQUARE;
    geometry.tilesPerSquare = 2;
    geometry.tilesetStyle = "ev2";
    kite::KtObject view;
    view.width = 20 * SQUARE;
    view.height = 12 * SQUARE;
    auto field = vellum::core::make<BattleField>(battle);
    field->init("harrow_ford", "easy", geometry, view);
    return field;
  }

  // The screen point at the centre of a square.
  static double centre(int32_t square) { return square * SQUARE + SQUARE / 2.0; }
  bool legal(int32_t x, int32_t y) { return f->_grid->getTile(x, y) == 1; }
  // The first square of the grid with that tile, scanning rows.
  std::pair<int32_t, int32_t> firstSquare(int32_t tile) {
    for (int32_t y = 0; y < f->heightInSquares; ++y)
      for (int32_t x = 0; x < f->widthInSquares; ++x)
        if (f->_grid->getTile(x, y) == tile) return {x, y};
    ADD_FAILURE() << "no square with tile " << tile;
    return {0, 0};
  }
  vellum::core::Ref<DefenderSprite> defender(int32_t x, int32_t y, double reach = 2) {
    auto d = vellum::core::make<DefenderSprite>();
    d->squareX = x;
    d->squareY = y;
    d->currLoc->set(x, y);
    d->zone = Zone::make("circle", x, y, reach);
    f->_defenders.push_back(d);
    return d;
  }
  vellum::core::Ref<EnemySprite> enemy(double x, double y) {
    auto e = vellum::core::make<EnemySprite>();
    e->currLoc->set(x, y);
    f->_enemies.push_back(e);
    return e;
  }
  std::vector<std::string> events() const { return pointer.screen->names(); }
  const FieldScreen::Seen& last() const { return pointer.screen->seen.back(); }

  PointerDriver pointer;
  vellum::core::Ref<State_Battle> battle;
  vellum::core::Ref<BattleField> f;
};

}  // namespace com::corvanta::vexil::test
