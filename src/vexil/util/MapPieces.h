#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "kite/graphics/KtGraphic.h"
#include "vellum/display/ImageCodec.h"

namespace com::corvanta::vexil {

// The world map's base pieces, the ground pictures the HD map is laid on: each a picture of
// its own, far more than a screen shows. A view takes the pieces it shows and those coming
// into view (decoded ahead on a worker of its own) and lets go of those that left; the pieces
// let go last stay held, up to HELD_BYTES with those in use, and those a view shows as it
// closes, or the next opening will show, are kept beyond it (a window far wider than high shows
// more), so the next opening of the map decodes none of what it shows again. Their sizes are
// read from the files' headers, so the pieces are laid out without decoding one. The graphics
// are the view's own, outside the engine's bitmap cache, which empties at every change of
// screen; a library change or the hub's reset lets every piece go.
class MapPieces {
 public:
  MapPieces() = delete;
  using Size = vellum::display::ImageCodec::Size;

  static constexpr size_t HELD_BYTES = size_t{24} << 20;
  // What the worker's pieces decoded and not yet taken may come to: more than the whole of the
  // game's ground at its finest level, so no decode asked for a view of any width is dropped.
  static constexpr size_t AHEAD_BYTES = size_t{64} << 20;

  // Where a piece's bytes are read from for its size.
  using BytesOf = std::optional<std::vector<uint8_t>> (*)(const std::string& id);
  // The size the piece's file gives, read once from `bytesOf` (the ground's grid is laid by the
  // game's own files, whatever a mod gives); none where it does not read as a picture.
  static std::optional<Size> sizeOf(const std::string& id, BytesOf bytesOf);
  // The piece's graphic, now in use: the one held, else the pixels decoded ahead (waiting
  // while the worker is at them), else decoded here, through the asset cache's road (which a
  // screen's decodes ahead serve). None where the picture does not load.
  static vellum::core::Ref<kite::graphics::KtGraphic> take(const std::string& id);
  // Whether take would decode nothing here: the piece is held, or its decode ahead ended.
  static bool ready(const std::string& id);
  // Has the worker decode the piece, unless held or asked for already.
  static void ahead(const std::string& id);
  // Takes the pieces whose decode ahead ended into what is held, not in use (within the
  // budget), so none waits on the worker: run where no view decides them (an opening's list).
  static void keepDecoded();
  // Waits until the worker has no piece queued or at work (a test's wait).
  static void settle();
  // The pieces a view shows as it closes, or the next opening will show: held, in use or not,
  // whatever the budget, until the next keep, which lets those it does not name return under
  // the budget (an empty list returns all).
  static void keep(const std::vector<std::string>& ids);
  // No view uses the piece now: held while it and the others in use or let go later fit
  // HELD_BYTES, else let go.
  static void release(const std::string& id);
  // Whether the piece's pixels are held (in use or not); whether the worker was asked for it
  // and it has not been taken since.
  static bool held(const std::string& id);
  static bool coming(const std::string& id);
  static size_t heldBytes();
  // The pieces that were decoded, here or on the worker, since the start (a test's count).
  static size_t decodes();
  // Lets every piece go, those in use too (their sprites keep drawing them), and forgets the
  // sizes read.
  static void clear();
};

}  // namespace com::corvanta::vexil
