#pragma once

#include <cstdint>
#include <optional>

#include "kite/graphics/tile/KtDrawItemType.h"
#include "vellum/core/Object.h"
#include "vellum/display/BlendMode.h"

namespace vellum::geom {
class Matrix;
struct ColorTransform;
}  // namespace vellum::geom

namespace kite {
class KtCamera;
}
namespace kite::graphics {
class KtGraphic;
}
namespace kite::graphics::frames {
class KtFrame;
}

namespace kite::graphics::tile {

// One batch of a camera's tile-mode draw stack: consecutive draws from one graphic under one
// set of drawing states, issued to the platform as one call. `next` links the camera's
// batches in drawing order whatever their kind; each concrete batch adds `nextTyped`, typed
// as itself, which chains the batches of one kind (the camera's list of the frame, or the
// shared pool of spares).
class KtDrawBaseItem : public vellum::core::Object {
  VELLUM_CLASS(KtDrawBaseItem)

 public:
  // The blend bits of the platform's tile call for a blend mode; 0 for none and for the modes
  // without bits of their own.
  static int32_t blendToInt(std::optional<vellum::display::BlendMode> blend);

  void init() {}

  vellum::core::Ref<KtDrawBaseItem> next;
  // Shared, not owned.
  vellum::core::Ref<KtGraphic> graphics;
  bool antialiasing = false;
  bool colored = false;
  bool hasColorOffsets = false;
  int32_t blending = 0;
  std::optional<KtDrawItemType> type;

  // Drops the graphic and the links and clears the smoothing; the colour flags, the blend
  // code and the kind stay (the camera sets them again whenever it hands the batch out).
  virtual void reset();
  // The release of a batch discarded for good.
  virtual void dispose();
  virtual void render(KtCamera& camera);
  virtual void addQuad(const kite::graphics::frames::KtFrame& frame,
                       const vellum::geom::Matrix& matrix,
                       const vellum::geom::ColorTransform* transform = nullptr);
  virtual int32_t get_numVertices() const;
  virtual int32_t get_numTriangles() const;
};

}  // namespace kite::graphics::tile
