#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "kite/KtG.h"
#include "kite/KtObject.h"
#include "kite/graphics/GraphicsTestUtil.h"
#include "loom/AssetLibrary.h"
#include "loom/Assets.h"
#include "vellum/core/Object.h"
#include "vexil/app/Main.h"
#include "vexil/battle/BattleField.h"
#include "vexil/battle/BattleModel.h"
#include "vexil/creatures/Factory_Defender.h"
#include "vexil/creatures/Factory_Enemy.h"
#include "vexil/data/DefaultMapInfo.h"
#include "vexil/data/GraphicStyleData.h"
#include "vexil/data/IndexData.h"
#include "vexil/data/OmniData.h"
#include "vexil/party/Character.h"
#include "vexil/party/CharacterClass.h"
#include "vexil/party/PartyData.h"
#include "vexil/screens/DataCheck.h"
#include "vexil/screens/State_Battle.h"
#include "vexil/screens/State_Init.h"

namespace com::corvanta::vexil::test {

// The game's sample data (start-up over the source tree's assets), a party of the keeper
// (protected hero), Brannoc the berserker and two archers, a battle screen, and battles over
// the sample map or over maps written in the test on the sample map's picture (20 x 12
// squares, start "a" at (0, 5), no padding).
class BattleModelFixture : public kite::test::CacheTest {
 protected:
  template <typename T>
  using Ref = vellum::core::Ref<T>;

  void SetUp() override {
    CacheTest::SetUp();
    // The game's update rate; the hub reset puts it back.
    kite::KtG::updateFramerate = 60;
    savedOmni = OmniData::OMNI;
    savedLibrary = loom::Assets::getLibrary("default");
    library = vellum::core::make<loom::AssetLibrary>();
    library->roots.push_back(std::string(EV_SOURCE_DIR) + "/assets");
    init = DataCheck::startUp(library);
    hub = init->_omni;
    OmniData::OMNI = hub;
    // The factories are made with the game, not by the start-up tasks.
    if (!hub->factory_defender) hub->factory_defender = vellum::core::make<Factory_Defender>();
    if (!hub->factory_enemy) hub->factory_enemy = vellum::core::make<Factory_Enemy>();
    party = vellum::core::make<PartyData>();
    hub->party_data = party;
    keeper = vellum::core::make<Character>("mcguffin", "keeper", "Wren");
    ox = vellum::core::make<Character>("berserker", "ox", "Brannoc");
    bow1 = vellum::core::make<Character>("archer", "bow1", "Ysolde");
    bow2 = vellum::core::make<Character>("archer", "bow2", "Maren");
    for (const auto& c : {keeper, ox, bow1, bow2}) party->addCharacter(c);
    state = vellum::core::make<State_Battle>();
  }

  void TearDown() override {
    if (model) model->destroy();
    if (field) field->destroy();
    model = nullptr;
    field = nullptr;
    // The enemy pool outlives the battle; its sprites hold their own parts in cycles.
    if (hub && hub->factory_enemy) hub->factory_enemy->clean();
    OmniData::OMNI = savedOmni;
    if (savedLibrary)
      loom::Assets::registerLibrary("default", savedLibrary);
    else
      loom::Assets::unregisterLibrary("default");
    CacheTest::TearDown();
  }

  Ref<CharacterClass> cls(const std::string& id) { return PartyData::getCharacterClass(id); }

  // Location and zone centre at the point, in squares.
  template <typename S>
  static Ref<S> at(const Ref<S>& s, double x, double y) {
    s->currLoc->set(x, y);
    s->zone->set_centerX(x);
    s->zone->set_centerY(y);
    return s;
  }

  // A map "test_map" with these location elements (inside `tiles`, beside start "a") and
  // these `waves` elements.
  void writeMap(const std::string& locations, const std::string& waves,
                const std::string& extra = "") {
    const std::string xml =
        "<data>" + extra +
        "<mcguffin><character char_class=\"mcguffin\" handle=\"keeper\"/></mcguffin>"
        "<tiles default=\"meadow\"><tile rgb=\"0xC8A060\" value=\"gravel\" layer=\"0\"/>"
        "<tile rgb=\"0x606060\" value=\"stone\" layer=\"1\"/>"
        "<start name=\"a\" x=\"0\" y=\"5\"/>" +
        locations + "</tiles>" + waves + "</data>";
    library->entries["assets/maps/test_map.xml"] = {"TEXT", std::vector<uint8_t>(xml.begin(), xml.end()), ""};
    std::ifstream png(std::string(EV_SOURCE_DIR) + "/assets/maps/harrow_ford.png", std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(png)), std::istreambuf_iterator<char>());
    library->entries["assets/maps/test_map.png"] = {"IMAGE", bytes, ""};
  }

  // The map's battlefield at a view of its own size (origin 0).
  Ref<BattleField> makeField(const std::string& id, const std::string& difficulty) {
    DefaultMapInfo geometry;
    geometry.widthInSquares = 20;
    geometry.heightInSquares = 12;
    geometry.tilesPerSquare = hub->index->tiles_per_square;
    geometry.tilesetStyle = hub->index->tileset_style;
    geometry.squareWidth = geometry.squareHeight =
        squarePixels > 0 ? squarePixels : hub->GRAPHICS->getHeight("square");
    kite::KtObject view;
    view.width = 20.0 * geometry.squareWidth;
    view.height = 12.0 * geometry.squareHeight;
    field = fieldFactory ? fieldFactory(state) : vellum::core::make<BattleField>(state);
    field->init(id, difficulty, geometry, view);
    return field;
  }

  // The battle over the map at the difficulty, as the battle screen builds it.
  template <typename M = BattleModel>
  Ref<M> battle(const std::string& id, const std::string& difficulty) {
    makeField(id, difficulty);
    auto m = vellum::core::make<M>(id, difficulty, state, field);
    model = m;
    // Saves are counted, never written.
    m->_saveRequest = [this] { ++saveRequests; };
    state->_model = m;
    state->_mcguffin = keeper;
    return m;
  }

  // A wave list of one easy wave of mire rats.
  static std::string easyWaves() {
    return "<waves diff=\"easy\"><wave type=\"mire_rat\" count=\"2\" level=\"1\" rate=\"1\" "
           "loc=\"a\"/></waves>";
  }

  Ref<loom::AssetLibrary> library;
  Ref<loom::AssetLibrary> savedLibrary;
  Ref<OmniData> savedOmni;
  Ref<State_Init> init;
  Ref<OmniData> hub;
  Ref<PartyData> party;
  Ref<Character> keeper, ox, bow1, bow2;
  Ref<State_Battle> state;
  Ref<BattleField> field;
  Ref<BattleModel> model;
  int32_t saveRequests = 0;
  // Makes the battlefield instead of the plain one (a recording one, say).
  std::function<Ref<BattleField>(const Ref<State_Battle>&)> fieldFactory;
  // Squares of this many pixels instead of the art style's.
  int32_t squarePixels = 0;
};

}  // namespace com::corvanta::vexil::test
