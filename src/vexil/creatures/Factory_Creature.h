#pragma once

// Ownership: creature graphics belong to the game session's cache (one shared definition per
// entity file); getGraphicSub rewrites that shared definition in place, so a caller loads it
// into its sprite before the next call. This factory pools no sprites.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "vexil/creatures/Factory_Basic.h"

namespace com::corvanta::vexil {

class CreatureStats;

// The base of the defender and enemy factories: the loader of creature graphics (entity
// files, skins per art style, cached for the session) and the drawing scale of a battle
// square.
class Factory_Creature : public Factory_Basic {
  VELLUM_CLASS(Factory_Creature)
 public:
  using Colors = std::vector<uint32_t>;

  void init() {}
  using Factory_Basic::init;

  void clean() override;
  virtual std::string getPath() { return "entities/creatures/"; }
  // The drawing scale at which creature art of the art style fills a square of that size;
  // whole, at least 1, in the original style.
  virtual double getSquareScale(double squareSize);
  // The session's definition of the entity (read once a session under type + ":" + name),
  // rewritten in place for the asked skin and variant: the skin name from `skin`, "_" and the
  // suffix, then "_big", or "_crop" (+"_hd" in HD) where the definition has it, and in HD
  // "_hd" and "_half" where it has them. Smooth scaling in HD only, the skin's colours, scale
  // 1. The definition is shared: load it into a sprite before the next call. An entity id
  // that could leave its folder raises the system's error naming it.
  virtual vellum::core::Ref<kite::editors::EntityGraphics> getGraphicSub(
      const std::string& name, const std::string& type = "creature",
      const std::shared_ptr<Colors>& colors = nullptr, const std::string& skin = std::string(),
      const std::string& suffix = "icon", bool big = false, bool ignored = false,
      bool crop = false, bool half = false);
  // The pictures a sprite loading getGraphicSub's skin for these arguments asks for
  // (EntitySprite::picturesOf), found without preparing the shared definition: for naming a
  // screen's pictures before it is built. None for an entity without a file or that skin.
  virtual std::vector<std::string> getGraphicPictures(const std::string& name,
                                                      const std::string& type,
                                                      const std::string& skin,
                                                      const std::string& suffix, bool big,
                                                      bool crop, bool half);
  // None in the base.
  virtual vellum::core::Ref<CreatureStats> getStats(const std::string& id);
};

}  // namespace com::corvanta::vexil
