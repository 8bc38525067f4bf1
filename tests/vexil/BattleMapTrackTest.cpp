// Every battle map of the sample set, the campaign's sites and the bonus missions alike (read
// from the map index and the bonus table, so a map added later is checked too), draws its
// track where its enemies walk: the ground they walk is the track drawn, and the way each kind
// of its waves and bosses takes, in both passes, crosses drawn track only and reaches the keeper.
// The rats and hulks walked "legal" ground, the meadow too, and went straight across the grass
// from the spawn to the keeper where the gravel track bends. And the battles are won by heroes
// standing beside the track.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "kite/addons/ui/U.h"
#include "kite/math/KtPoint.h"
#include "vellum/display/BitmapData.h"
#include "vexil/BattleHarness.h"
#include "vexil/battle/MapLoc.h"
#include "vexil/battle/MapTileLayer.h"
#include "vexil/battle/MapTweak.h"
#include "vexil/creatures/DefenderSprite.h"
#include "vexil/creatures/EnemyParams.h"
#include "vexil/creatures/EnemyStats.h"
#include "vexil/data/BonusData.h"
#include "vexil/data/PearlData.h"
#include "vexil/enums/Difficulty.h"

namespace com::corvanta::vexil {
namespace {

using kite::addons::ui::U;
using vellum::core::Ref;

class BattleMapTrackTest : public test::BattleHarness {
 protected:
  // The battle maps the game plays: every site but a town, then every bonus mission.
  std::vector<std::string> battleMaps() {
    std::vector<std::string> ids;
    auto add = [&](const std::string& id) {
      if (!id.empty() && std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
    };
    for (const auto& p : *hub->index->pearls)
      if (p && p->type.value_or("") != PearlData::PLACE) add(p->level_id.value_or(""));
    for (const bool plus : {false, true})
      if (auto list = plus ? hub->index->_bonuses_plus : hub->index->_bonuses)
        for (const auto& b : *list)
          if (b) add(b->id);
    return ids;
  }

  // The squares the track's layers (tiles of the "path" kind) paint, as the battlefield drew
  // them: each layer's own panel with the map's tweaks recoloured.
  std::set<std::pair<int32_t, int32_t>> drawnTrack() {
    std::set<std::pair<int32_t, int32_t>> drawn;
    const int32_t tiles = field->tilesPerSquare;
    for (size_t L = 0; L < field->tileLayers.size() && L < field->_tileSources.size(); ++L) {
      const auto& layer = field->tileLayers[L];
      const auto& panel = field->_tileSources[L];
      if (!layer || !panel || layer->layer == -1) continue;
      if (hub->index->getTileType(layer->asset_id) != "path") continue;
      for (int32_t y = 0; y < field->heightInSquares; ++y)
        for (int32_t x = 0; x < field->widthInSquares; ++x) {
          uint32_t c = panel->getPixel32(x * tiles, y * tiles);
          for (const auto& t : field->info->tweaks)
            if (t && t->rgb && t->look && *t->rgb == c) c = *t->look;
          if ((c & 0xFFFFFFu) == (layer->rgb & 0xFFFFFFu)) drawn.insert({x, y});
        }
    }
    return drawn;
  }

  // The difficulties whose waves the map lists.
  static std::vector<std::string> difficulties(const std::string& id) {
    std::vector<std::string> out;
    const auto root = U::xml(id, "xml", true, "assets/maps/");
    for (const auto& waves : root.elements("waves")) {
      const std::string d = enums::Difficulty::_new(waves.attribute("diff"));
      if (std::find(out.begin(), out.end(), d) == out.end()) out.push_back(d);
    }
    return out;
  }
};

TEST_F(BattleMapTrackTest, EveryBattleMapsEnemiesWalkTheTrackItDraws) {
  const auto maps = battleMaps();
  ASSERT_GE(maps.size(), 5u) << "the sample's sites and bonus missions";
  for (const std::string& id : maps) {
    const auto diffs = difficulties(id);
    ASSERT_FALSE(diffs.empty()) << id;
    for (const std::string& difficulty : diffs)
      for (const bool plus : {false, true}) {
        SCOPED_TRACE(id + " " + difficulty + (plus ? " (second pass)" : ""));
        BattleSim::Setup setup;
        setup.map = id;
        setup.difficulty = difficulty;
        setup.plus = plus;
        startSim(setup);
        const auto drawn = drawnTrack();
        ASSERT_FALSE(drawn.empty()) << "the map draws a track";
        std::set<std::pair<int32_t, int32_t>> starts;
        for (const auto& l : field->startLocs)
          if (l) starts.insert({l->x, l->y});

        // The ground every walk crosses is the track drawn, and the track drawn is walked
        // ground; the spawn square under its sigil is walked ground too.
        for (int32_t y = 0; y < field->heightInSquares; ++y)
          for (int32_t x = 0; x < field->widthInSquares; ++x) {
            const bool path = field->getTerrainTypeAtSquare(x, y).value_or("") == "path";
            const bool track = drawn.count({x, y}) || starts.count({x, y});
            EXPECT_EQ(path, track) << "square " << x << "," << y;
          }

        // Each kind its waves send, from each start, takes a way of drawn track to the keeper;
        // a boss standing off the track stays there, one on it walks the track.
        const auto& keeper = field->endLocs.at(0);
        const std::string suffix = plus ? "_plus" : "";
        struct Walker {
          std::string kind, startLoc;
          int32_t x, y;
        };
        std::vector<Walker> walkers;
        const auto root = U::xml(id, "xml", true, "assets/maps/");
        for (const auto& waves : root.elements("waves")) {
          if (enums::Difficulty::_new(waves.attribute("diff")) != difficulty) continue;
          for (const auto& wave : waves.elements("wave"))
            for (const auto& l : field->startLocs)
              if (l && wave.attribute("loc").find(l->name) != std::string::npos)
                walkers.push_back({wave.attribute("type") + suffix, l->name, l->x, l->y});
        }
        ASSERT_FALSE(walkers.empty());
        for (const auto& l : field->otherLocs)
          if (l && l->type == MapLoc::BOSS) walkers.push_back({l->name + suffix, "", l->x, l->y});
        for (const auto& w : walkers) {
          SCOPED_TRACE(w.kind + " from " + std::to_string(w.x) + "," + std::to_string(w.y));
          const auto params = hub->factory_enemy->getEnemyParams(w.kind);
          ASSERT_TRUE(params);
          const auto stats = vellum::core::cast<EnemyStats>(params->stats);
          ASSERT_TRUE(stats && stats->walk_types);
          const std::vector<std::string>& walks = *stats->walk_types;
          std::vector<std::pair<int32_t, int32_t>> way{{w.x, w.y}};
          auto at = Ref<kite::math::KtPoint>();
          for (int32_t n = 0; n < field->widthInSquares * field->heightInSquares; ++n) {
            at = model->getNextPathTile(way.back().first, way.back().second, walks, w.startLoc, "",
                                        at, true);
            const std::pair<int32_t, int32_t> next{int32_t(at->x), int32_t(at->y)};
            if (next == way.back()) break;
            way.push_back(next);
          }
          if (!w.startLoc.empty()) {
            EXPECT_EQ(way.back(), std::pair(keeper->x, keeper->y)) << "reaches the keeper";
          }
          for (size_t k = 1; k < way.size(); ++k) {
            EXPECT_TRUE(drawn.count(way[k]))
                << "step " << k << " onto " << way[k].first << "," << way[k].second
                << ", which the track does not draw";
          }
        }
      }
  }
}

// Played as a player beside the track would, each battle of the sample on "easy" is won: the
// heroes stand on the meadow next to the gravel, where the enemies pass (Brannoc alone on the
// campaign's sites; on the weir's two battles, where Brannoc stands as the map's ally and the
// player cannot summon him again, an archer; Clean Sweep with the two archers the market offers,
// a level up).
TEST_F(BattleMapTrackTest, TheSampleBattlesAreWonByHeroesBesideTheTrack) {
  const struct {
    const char* map;
    int32_t level;
    std::vector<BattleSim::Placement> heroes;
  } cases[] = {
      {"harrow_ford", 1, {{"ox", 4, 4}}},
      {"thorn_weir", 1, {{"bow1", 14, 6}}},
      {"mire_path", 1, {{"ox", 4, 4}}},
      {"weir_night", 1, {{"bow1", 4, 4}}},
      {"ford_sweep", 2, {{"ox", 4, 4}, {"bow1", 10, 3}, {"bow2", 14, 6}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.map);
    for (const auto& hero : {ox, bow1, bow2}) hero->set_level(c.level);
    BattleSim::Setup setup = sampleSetup();
    setup.map = c.map;
    setup.placements = c.heroes;
    startSim(setup);
    for (const auto& p : c.heroes) {
      EXPECT_EQ(field->getTerrainTypeAtSquare(p.x, p.y), std::optional<std::string>("legal"))
          << p.handle << " stands where a hero may be summoned";
      const bool beside = field->getTerrainTypeAtSquare(p.x, p.y - 1) == "path" ||
                          field->getTerrainTypeAtSquare(p.x - 1, p.y) == "path" ||
                          field->getTerrainTypeAtSquare(p.x + 1, p.y) == "path" ||
                          field->getTerrainTypeAtSquare(p.x, p.y + 1) == "path";
      EXPECT_TRUE(beside) << p.handle << " beside the track";
    }
    while (sim->outcome() == "none" && sim->steps < 20000) sim->step();
    EXPECT_EQ(sim->outcome(), "victory") << sim->summary();
  }
}

// The ally a battle's story places holds his ground through the opening: alive after the first
// ten seconds of battle time with the player doing nothing, in each difficulty of both passes.
// Brannoc stood diagonal to the weir's waiting bog hulk, struck it at once and fell to its first
// bite within two seconds.
TEST_F(BattleMapTrackTest, EveryBattlesAllyLivesThroughTheOpening) {
  int32_t battlesWithAllies = 0;
  for (const std::string& id : battleMaps())
    for (const std::string& difficulty : difficulties(id))
      for (const bool plus : {false, true}) {
        SCOPED_TRACE(id + " " + difficulty + (plus ? " (second pass)" : ""));
        ox->set_level(1);
        BattleSim::Setup setup;
        setup.map = id;
        setup.difficulty = difficulty;
        setup.plus = plus;
        startSim(setup);
        // The heroes the map's ally locations put on the field (their class need not be an
        // ally class: Brannoc is the party's berserker).
        std::vector<Ref<DefenderSprite>> allies;
        size_t allyLocs = 0;
        for (const auto& loc : field->otherLocs)
          if (loc && loc->type == MapLoc::ALLY && ++allyLocs)
            for (const auto& d : *model->_defenders->members)
              if (d && d->character && d->character->get_handle() == loc->char_handle &&
                  d->character->get_charClass() == loc->char_class)
                allies.push_back(d);
        if (allyLocs == 0) continue;
        ASSERT_EQ(allies.size(), allyLocs) << "each ally location places its hero";
        ++battlesWithAllies;
        constexpr int32_t opening = 10 * 60;
        while (sim->steps < opening && sim->outcome() == "none") sim->step();
        for (const auto& ally : allies)
          EXPECT_TRUE(ally->alive && !ally->dying)
              << "the ally on " << ally->squareX << "," << ally->squareY
              << " fell in the opening (" << sim->summary() << ")";
      }
  EXPECT_GT(battlesWithAllies, 0) << "the sample has battles with an ally";
}

}  // namespace
}  // namespace com::corvanta::vexil
