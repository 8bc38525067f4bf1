#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "vellum/core/Object.h"

namespace kite::editors {
class EntityGraphics;
}

namespace com::corvanta::vexil {

// The read-and-prepare steps the creature and puppet factories share for entity graphics.
// The graphics are the session's, shared by every caller: what `prepare` sets holds until the
// next call, so a sprite must load them before that.
class EntityGraphicsReader {
 public:
  using Colors = std::vector<uint32_t>;
  // The most times its frame size the game draws a figure (a big icon of original-style art at
  // full screen is under 6): a frame whose side at its skin's scale, times this, passes the
  // largest scaled side (U::MAX_SCALED_SIDE) is refused as the art's value.
  static constexpr double MAX_DRAWN_FACTOR = 8;
  // The entity art's own checks of its skins' values, as a sprite makes them when it loads one:
  // a frame size above 0, a skin's scale above 0, and a frame at that scale that the game can
  // draw at MAX_DRAWN_FACTOR (U::checkScaledSize). Throws the refusal naming the graphic and
  // skin.
  static void checkSkins(kite::editors::EntityGraphics& graphics);
  // The message of the error raised for a folder or name that is not one plain file name.
  using Refusal = std::string (*)(const std::string& id, const std::string& part);

  // The graphics of "entities/<folder>/<name>", read once a session under folder + ":" + name.
  // Before reading, a folder or name that could leave the entity folders raises the system's
  // error worded by `refusal`; with `missingIsNone` a file that is not there gives none.
  static vellum::core::Ref<kite::editors::EntityGraphics> read(const std::string& folder,
                                                               const std::string& name,
                                                               Refusal refusal, bool missingIsNone);
  // Shows the skin (in HD its "_hd" form, then with `half` its "_half" form, where the graphics
  // have them) in the colours, over the skin's own where they stop, at scale 1, smoothed in HD
  // only.
  static void prepare(kite::editors::EntityGraphics& graphics, std::string skinName, bool hd,
                      bool half, const std::shared_ptr<Colors>& colors);
  // How many times finer the shown skin's art is than the original style's (its height over
  // that of the skin named before its "_hd"): 1 for a skin without an "_hd" form or original.
  static double fineness(kite::editors::EntityGraphics& graphics);
  // The name of the skin `prepare` would show, the graphics left as they are.
  static std::string skinFor(kite::editors::EntityGraphics& graphics, std::string skinName,
                             bool hd, bool half);
};

}  // namespace com::corvanta::vexil
