#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kite/KtSprite.h"
#include "kite/math/KtPoint.h"
#include "vexil/data/ScenarioReward.h"

namespace com::corvanta::vexil {

// The world map's sprite of one map node: a sphere coloured by the node's kind, with four
// stacked frames for its highlight states, and the node's values the map needs while it is
// open (texts, difficulty flags, results, rewards, links). Filled by `WorldMap::loadPearls`;
// it shares `id` and `level_id` with the node's `PearlData` and nothing else.
//
// The eight per-difficulty reward fields (`easyNormalReward` ... `casualPerfectReward`) are
// reflected, so the reader sets them by name; the sprite owns the rewards it holds.
class MapPearl : public kite::KtSprite {
  VELLUM_CLASS(MapPearl)
 public:
  using Text = std::optional<std::string>;

  static constexpr std::string_view BATTLE = "battle";
  static constexpr std::string_view PLACE = "place";
  static constexpr std::string_view SIDEQUEST = "sidequest";

  // The sprite at (0, 0) without a graphic, with empty rewards and no links.
  void init(double drawScale = 1, bool drawSmooth = false);

  std::string button_text;
  int32_t id = 0;
  Text level;
  Text level_id;
  vellum::core::Ref<kite::math::KtPoint> mapCoords;
  bool isVisible = false;
  int32_t litState = 0;
  bool is_destroyed = false;
  Text description;
  Text destroy_desc;
  Text type;
  Text sub_type;
  int32_t easyLvl = 0;
  int32_t medLvl = 0;
  int32_t hardLvl = 0;
  int32_t completedEasy = 0;
  int32_t completedMed = 0;
  int32_t completedHard = 0;
  int32_t completedCasual = 0;
  bool hasCasual = true;
  bool hasEasy = true;
  bool hasMed = false;
  bool hasHard = false;
  bool lockedHard = false;
  bool lockedMed = false;
  bool lockedEasy = false;
  bool lockedCasual = false;
  vellum::core::Ref<ScenarioReward> easyNormalReward;
  vellum::core::Ref<ScenarioReward> easyPerfectReward;
  vellum::core::Ref<ScenarioReward> medNormalReward;
  vellum::core::Ref<ScenarioReward> medPerfectReward;
  vellum::core::Ref<ScenarioReward> hardNormalReward;
  vellum::core::Ref<ScenarioReward> hardPerfectReward;
  vellum::core::Ref<ScenarioReward> casualNormalReward;
  vellum::core::Ref<ScenarioReward> casualPerfectReward;
  vellum::core::Ref<ScenarioReward> specialReward;
  std::vector<int32_t> adjPearls;
  bool suppressed = false;
  // The factor the original style draws the sphere with: its original twin's size, which the
  // sphere in use stands at in both styles (drawn at `sphereScale`).
  double drawScale = 1;
  double sphereScale = 1;
  bool drawSmooth = false;
  bool secret = false;

  // Sets the node's values (destroy_desc and sub_type absent: empty), moves the sprite to
  // (x, y) and loads its sphere at frame 0.
  virtual void init(Text level, Text level_id, double x, double y, int32_t id,
                    Text description, Text type, Text destroy_desc = std::nullopt,
                    Text sub_type = std::nullopt);
  // The sphere of the node's kind and state, shown at frame 0; `litState` is kept.
  virtual void refreshGraphic();
  virtual void setDestroy(bool destroyed);
  // Links both ways, each id once, whatever the nodes' visibility.
  virtual void addAdjacentPearl(const vellum::core::Ref<MapPearl>& other);
  virtual void removeAdjacentPearl(const vellum::core::Ref<MapPearl>& other);
  // Linked and the other node revealed: a link to a hidden node does not count.
  virtual bool isAdjacent(const vellum::core::Ref<MapPearl>& other) const;
  // Stores the state; 0 to 3 also show that frame. The same state again does nothing.
  virtual void setHighlighted(int32_t state);
  void destroy() override;

  // "redsphere" ...; empty for a kind outside the three (which then shows no sphere).
  std::string sphereName() const;
  // "assets/gfx/_hd/worldmap/<sphere>.png" or the "_orig" one; empty without a sphere.
  std::string spherePath() const;
};

}  // namespace com::corvanta::vexil
