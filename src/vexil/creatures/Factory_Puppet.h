#pragma once

// Ownership: the data hub owns the factory and is not owned by it; puppet graphics belong to
// the game session's cache, shared and rewritten by each getGraphic; every get makes a new
// sprite its caller owns. Nothing is pooled.

#include <memory>
#include <string>
#include <vector>

#include "vellum/core/Object.h"
#include "vexil/util/IDestroyable.h"

namespace kite::editors {
class EntityGraphics;
class EntitySprite;
}  // namespace kite::editors

namespace com::corvanta::vexil {

class OmniData;
class PuppetEntry;

// Turns a puppet's name into a ready sprite for the puppet shows: the record of the hub's
// puppet list, the puppet's entity graphics (cached for the session under "puppets:<graphic>"),
// the skin of the art style with the record's colours, scaled for the screen.
class Factory_Puppet : public vellum::core::Object, public IDestroyable {
  VELLUM_CLASS(Factory_Puppet)
 public:
  using Colors = std::vector<uint32_t>;

  // The hub is not owned: it owns the factory.
  void init(OmniData* omni = nullptr);

  OmniData* ptr_omni = nullptr;
  std::string data_id = "puppet";

  void destroy() override { ptr_omni = nullptr; }
  // The first record of exactly that name; none when there is none.
  virtual vellum::core::Ref<PuppetEntry> getEntry(const std::string& name);
  // The shared graphics of "entities/puppets/<graphic>" in the skin (its "_hd" form in the HD
  // art style where there is one), the colours handed to that skin, scale 1. None when the
  // file is missing; a graphic name that could leave its folder raises the system's error.
  virtual vellum::core::Ref<kite::editors::EntityGraphics> getGraphic(
      const std::string& graphic, const std::shared_ptr<Colors>& colors,
      const std::string& skin = std::string());
  // A new sprite at (0, 0) of the puppet, scaled for the screen (the screen height over 1200
  // in HD, else its whole part over 500); none without a record or graphics.
  virtual vellum::core::Ref<kite::editors::EntitySprite> get(const std::string& name);
};

}  // namespace com::corvanta::vexil
