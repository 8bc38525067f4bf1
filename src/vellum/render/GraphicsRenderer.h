#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "vellum/display/BitmapData.h"
#include "vellum/display/BlendMode.h"
#include "vellum/display/Graphics.h"
#include "vellum/display/PixelRect.h"
#include "vellum/geom/ColorTransform.h"
#include "vellum/geom/Matrix.h"
#include "vellum/geom/Point.h"
#include "vellum/render/Canvas.h"
#include "vellum/render/Paint.h"
#include "vellum/render/Path.h"
#include "vellum/render/StrokeStyle.h"
#include "vellum/render/TileRasterizer.h"

namespace vellum::render {

// Replays the commands of a Graphics as the platform draws them: a fill collects the
// subpaths drawn after beginFill and is filled (even-odd, each subpath closed) at endFill,
// at the next fill, before a tile or triangle batch and at the end; the lines drawn while a
// fill is open are stroked over it afterwards; a line is cut into strokes where the line
// style changes. Tile batches go to the tile rasteriser, triangles to the canvas with the
// current fill. Everything goes through the drawing's matrix, colour transform and blend
// mode. Paths, strokes and prepared gradients are kept, so redrawing allocates nothing.
class GraphicsRenderer {
 public:
  GraphicsRenderer() = default;
  GraphicsRenderer(const GraphicsRenderer&) = delete;
  GraphicsRenderer& operator=(const GraphicsRenderer&) = delete;

  // Starts the draws of one composition (see TileRasterizer::beginPass).
  void beginPass() { _tiles.beginPass(); }
  // `matrix` maps the drawing's space to target pixels; only pixels inside `clip` change.
  // Bitmap fills and tiles sample smoothly when they ask for it or `smoothing` is set.
  void render(const display::Graphics& graphics, display::BitmapData& target,
              const display::PixelRect& clip, const geom::Matrix& matrix,
              const geom::ColorTransform* colorTransform, display::BlendMode mode,
              bool smoothing = false);

 private:
  struct Stroke {
    Path path;
    StrokeStyle style;
    Paint paint;
  };
  // Gradients prepared for one Graphics, by command index, while its version holds.
  struct PaintCache {
    std::weak_ptr<const core::Object> owner;
    uint64_t version = 0;
    std::vector<Paint> paints;
  };

  void beginFill(const Paint& paint);
  // Fills the open fill's subpaths, then strokes the lines drawn with it.
  void flush();
  // Whether the pending fill is one of whole pixels that a tile of the batches from command
  // `from` on, drawn next, paints over whole and opaque, so that it need not be filled.
  bool fillHiddenBy(const display::Graphics& graphics, size_t from, display::BitmapData& target,
                    const geom::Matrix& matrix);
  // For each command, the pixels a later tile batch paints over opaque (none when a batch
  // between reads the target): what that command draws there is never seen.
  void findHidden(const display::Graphics& graphics, display::BitmapData& target,
                  const geom::Matrix& matrix);
  void flushStrokes();
  // The stroke the next line goes into, started at the pen; null while no line is set.
  Path* strokePath();
  void moved(const geom::Point& pen) { _pen = pen; }
  const Paint& gradient(const display::Graphics& graphics, size_t index,
                        const display::Graphics::Gradient& g);

  Canvas _canvas;
  TileRasterizer _tiles;
  const display::Graphics* _graphics = nullptr;
  const geom::ColorTransform* _colorTransform = nullptr;
  display::PixelRect _clip;
  display::BlendMode _mode = display::BlendMode::Normal;
  bool _smoothing = false;

  bool _filling = false;
  Paint _fillPaint;
  Path _fill;
  bool _lineOn = false;
  StrokeStyle _lineStyle;
  Paint _linePaint;
  bool _strokeOpen = false;
  std::vector<Stroke> _strokes;
  size_t _strokeCount = 0;
  geom::Point _pen;

  std::unordered_map<const display::Graphics*, PaintCache> _paintCache;
  std::vector<display::PixelRect> _hiddenAt;

  // The picture a camera's drawing makes before its last batch (a backdrop filled over the
  // whole clip, then tile batches), kept while those commands, their values and their
  // bitmaps' versions stay as they were: a transition's cover moving over a still screen is
  // then drawn over a copy of it, not over the screen drawn again.
  struct Under {
    const display::Graphics* graphics = nullptr;
    std::weak_ptr<const core::Object> owner;
    const display::BitmapData* target = nullptr;
    std::weak_ptr<const core::Object> targetOwner;
    int32_t width = 0, height = 0;
    bool transparent = false;
    display::PixelRect clip;
    geom::Matrix matrix;
    bool smoothing = false;
    size_t count = 0;  // the commands before the last batch
    std::vector<display::Graphics::Command> commands;
    std::vector<double> reals;
    std::vector<std::pair<core::Ref<display::BitmapData>, uint64_t>> bitmaps;
    bool known = false;  // the last frame's were recorded
    bool kept = false;   // `picture` holds what they drew
    core::Ref<display::BitmapData> picture;
  };
  Under _under;
  // The index of the last batch when the drawing has the camera's shape, else 0.
  size_t underSplit(const display::Graphics& graphics, const display::BitmapData& target,
                    const geom::Matrix& matrix) const;
  // Whether the commands before `split` are those recorded; records them when not.
  bool sameUnder(const display::Graphics& graphics, size_t split, display::BitmapData& target,
                 const geom::Matrix& matrix);
  // The batches fillHiddenBy may look at end before this command.
  size_t _lookEnd = 0;
  // The hidden pixels of the command being replayed.
  display::PixelRect _hidden;
};

}  // namespace vellum::render
