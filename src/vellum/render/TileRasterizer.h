#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "vellum/display/BitmapData.h"
#include "vellum/display/Blend.h"
#include "vellum/display/DrawKey.h"
#include "vellum/display/BlendMode.h"
#include "vellum/display/PixelRect.h"
#include "vellum/display/Sampling.h"
#include "vellum/display/Tilesheet.h"
#include "vellum/geom/ColorTransform.h"
#include "vellum/geom/Matrix.h"

namespace vellum::render {

// Draws the records of a drawTiles command: each record places a region of the sheet's
// bitmap through its own 2 × 2 matrix at (x, y), tinted by its multipliers and offsets, and
// blended by the command's blend bits. The sheet's bitmap is read as it is at the draw, so a
// pixel changed in it shows in the next frame.
//
// A target pixel belongs to a tile when its centre maps inside the region, so whole-pixel
// placements are exact and tiles laid edge to edge leave no seam and no overlap. Unturned,
// unscaled tiles are span copies from the source rows; any other tile is inverse-mapped span
// by span along its parallelogram's edges, nearest or bilinear. Only a turned tile drawn with
// smoothing gets anti-aliased edges (a coverage from each pixel's distance to the edges);
// elsewhere the pixel-centre rule keeps edges hard. A small nearest tile is sampled in a frame
// of its own (its placement less the whole pixels, held to 2^-24 px), so a tile of the same
// region and shape placed whole pixels away in the same draw reuses the samples and shows the
// same picture. An unturned smoothed tile drawn again unchanged (the same living bitmap at the
// same version, region, placement and clip) keeps its samples from its second draw on (a
// large one that moved since the last pass from its first draw where it stands now) and is
// only tinted and blended again after it, a few such tiles at a time, within a few frames'
// pixels of the target. One that moved by whole pixels since the last pass takes the kept
// samples whose taps its own would have, and samples only the columns it shows anew (a
// picture sliding in or out). Buffers are kept between draws: a steady frame allocates
// nothing.
class TileRasterizer {
 public:
  // Draws the whole records of `data`, laid out by `flags` (Tilesheet::recordLayout), with
  // `matrix` taking the drawing's space to target pixels and `colorTransform` (null: none)
  // applied after each record's own colour. The flags' blend bits choose the blend; without
  // any, `mode` does. Only pixels inside `clip` change.
  // The pixels of `hidden` are left as they are: a later draw paints them over opaque
  // (opaqueCover), so whatever this draw made of them would never be seen.
  void draw(display::BitmapData& target, const display::PixelRect& clip,
            const display::Tilesheet& sheet, std::span<const double> data, int32_t flags,
            bool smooth, const geom::Matrix& matrix, const geom::ColorTransform* colorTransform,
            display::BlendMode mode = display::BlendMode::Normal,
            const display::PixelRect& hidden = display::PixelRect());
  // The largest rectangle of pixels inside `clip` that one record of `data` (of its first
  // few, and only one that spans a good share of the clip) sets to a value that does not
  // depend on the pixel before, drawn as `draw` would draw it: an unturned, unflipped record
  // blended normally whose tint keeps alpha full, over the pixels that sample only opaque
  // ones of its region (a screen cover's solid half). Empty when there is none or it is unsure.
  display::PixelRect opaqueCover(const display::BitmapData& target, const display::PixelRect& clip,
                                 const display::Tilesheet& sheet, std::span<const double> data,
                                 int32_t flags, bool smooth, const geom::Matrix& matrix,
                                 const geom::ColorTransform* colorTransform,
                                 display::BlendMode mode);
  // Whether the first record of `data`, drawn as `draw` would draw it, sets every pixel of
  // `rect` inside `clip` to a value that does not depend on the pixel before: an opaque picture
  // blended normally and untinted over it, unturned and unflipped. Then whatever was put there
  // just before the draw is never seen. Answers false when unsure.
  bool coversOpaque(const display::BitmapData& target, const display::PixelRect& clip,
                    const display::Tilesheet& sheet, std::span<const double> data,
                    int32_t flags, const geom::Matrix& matrix,
                    const geom::ColorTransform* colorTransform, display::BlendMode mode,
                    const display::PixelRect& rect);
  // Starts a pass: the draws of one frame of the window. A large picture drawn at another
  // place than in an earlier pass has moved, and keeps its rows where it stands now; without
  // passes none is taken for moved.
  void beginPass() { ++_pass; }
  // One region of a bitmap through `toTarget` (source pixels to target pixels), drawn as one
  // tile. The bitmap draw sends its turned, smoothed draws here, so that a camera's buffer
  // and its tile batches give one picture.
  void drawRegion(display::BitmapData& target, const display::PixelRect& clip,
                  const display::BitmapData& source, const display::PixelRect& region,
                  const geom::Matrix& toTarget, const geom::ColorTransform* colorTransform,
                  display::BlendMode mode, bool smooth);

 private:
  struct Tile {
    display::PixelRect region;  // inside the source
    geom::Matrix toTarget;      // source pixels to target pixels
    display::Blend::Tint tint;
  };

  // The tile of record `r`: its region inside `sourceBounds`, its placement through `m` and
  // its tint with `objectTint` (null: none) after its own; false when it draws nothing.
  static bool placeRecord(const display::Tilesheet& sheet, const double* r,
                          const display::Tilesheet::RecordLayout& layout,
                          const display::PixelRect& sourceBounds, const geom::Matrix& m,
                          const geom::ColorTransform* objectTint, Tile& t);
  // Whether every pixel of region R of `source` has full alpha, kept for the last region asked
  // with the bitmap's version (a background is asked once a frame).
  bool opaqueRegion(const display::BitmapData& source, const display::PixelRect& R);
  struct Opaque {
    display::DrawKey measured;
    bool opaque = false;
  };
  Opaque _opaqueSeen;
  // The opaque block of a region: its longest run of columns opaque on every row, or of rows
  // opaque across, whichever holds more pixels; kept per bitmap and region with its version.
  struct Core {
    display::DrawKey measured;
    display::PixelRect core;
  };
  static constexpr int CORES = 64;
  Core _cores[CORES];
  int _nextCore = 0;
  display::PixelRect opaqueCore(const display::BitmapData& source, const display::PixelRect& R);
  std::vector<uint32_t> _columnAlpha;

  // The draw's hidden pixels (none when empty), and the runs left once they are cut out.
  display::PixelRect _hidden;
  std::vector<display::Blend::Run> _shown;
  // The runs outside _hidden, in order: the list itself when nothing is hidden.
  const display::Blend::Run* shownRuns(const display::Blend::Run* runs, int32_t& count);
  // Calls f(x, n) for each piece of row y's pixels x0..x0+n-1 outside _hidden.
  template <typename F>
  void shownPieces(int32_t y, int32_t x0, int32_t n, F&& f) const {
    if (_hidden.empty() || y < _hidden.y0 || y >= _hidden.y1 || x0 >= _hidden.x1 ||
        x0 + n <= _hidden.x0) {
      f(x0, n);
      return;
    }
    if (x0 < _hidden.x0) f(x0, _hidden.x0 - x0);
    if (x0 + n > _hidden.x1) f(_hidden.x1, x0 + n - _hidden.x1);
  }

  void drawAligned(const Tile& t, int32_t shiftX, int32_t shiftY);
  void drawMapped(const Tile& t);
  // A nearest tile small enough to sample whole, through its kept samples when the last such
  // tile had its region and shape; false leaves a larger tile to drawMapped.
  bool drawNearestSmall(const Tile& t);
  // Samples region R through F (a fraction of a pixel from the origin) into _sampled; with
  // `skipClear`, a turned tile leaves out the pixels that would sample the region's clear
  // corners (the draw's blend leaves them as they are).
  bool sampleNearest(const display::PixelRect& R, const geom::Matrix& F, bool skipClear);
  // Where the pixels of region R of the source that are not clear lie; null when the source
  // has no owner to know it by.
  struct Hull;
  const Hull* hullOf(const display::PixelRect& R);
  // Forgets the hulls of an earlier bitmap that stood where the draw's source stands.
  void checkHulls();
  // Bilinear samples of n pixels of one target row starting at column x, into out.
  void sampleRow(const Tile& t, const geom::Matrix& inv, double uRow, double vRow, int32_t x,
                 int32_t n, uint32_t* out);
  // The same samples of an unturned tile (inv.b and inv.c are 0), whose rows share their
  // columns: those are found once a tile, in _columnsFor and _fx. The row's taps go to `iy`
  // and `fy` when given.
  void sampleScaledRow(const Tile& t, const geom::Matrix& inv, double uRow, double vRow,
                       int32_t x, int32_t n, uint32_t* out, int32_t* iy = nullptr,
                       uint32_t* fy = nullptr);
  // The taps of n columns from x of an unturned tile's rows at uRow, into _columnsFor.
  void scaledColumns(const Tile& t, const geom::Matrix& inv, double uRow, int32_t x, int32_t n);
  // The upper tap row and its weight of target row y of an unturned tile, whose first
  // column is x.
  static void scaledRowTap(const Tile& t, const geom::Matrix& inv, int32_t x, int32_t y,
                           int32_t& iy, uint32_t& fy);
  // Samples `count` columns of the given taps on the source rows iy and iy + 1.
  void sampleTaps(const int32_t* col, const uint32_t* fx, int32_t count, int32_t iy, uint32_t fy,
                  uint32_t* out);

  // The draw being made.
  display::BitmapData* _target = nullptr;
  const display::BitmapData* _source = nullptr;
  // Its rows as held: a plain bitmap's are one, read for all.
  display::BitmapData::Rows _from;
  display::PixelRect _clip;
  display::BlendMode _mode = display::BlendMode::Normal;
  bool _smooth = false;
  bool _opaque = false;

  // The samples of the last small nearest tile in its own frame: row y, columns x..x+n, from
  // pixels[at], for the first `count` rows, all inside `box`. Kept only within one draw (the
  // source may change between draws).
  struct SampledRow {
    int32_t y, x, n;
    uint32_t at;
    int64_t place;  // y · the target's width + x
  };
  struct Sampled {
    bool valid = false;
    display::PixelRect region;
    uint64_t shape[6] = {};  // the bits of a, b, c, d and the fraction of the placement
    bool skippedClear = false;  // the pixels over clear source were left out
    std::vector<SampledRow> rows;
    int32_t count = 0;
    display::PixelRect box;
    std::vector<uint32_t> pixels;
  };
  Sampled _sampled;

  // Every pixel of `region` whose alpha is not 0 lies, as a unit square, inside u in [u0, u1),
  // v in [v0, v1), u + v in [s0, s1) and u − v in [d0, d1): an octagon around the picture,
  // which cuts the clear corners of a round one. Kept per bitmap and region with the bitmap's
  // version, so that a changed bitmap is measured again.
  struct Hull {
    core::WeakRef<const core::Object> of;
    const display::BitmapData* at = nullptr;
    uint64_t version = 0;
    display::PixelRect region;
    bool clear = false;  // no pixel of the region has alpha
    int32_t u0 = 0, u1 = 0, v0 = 0, v1 = 0, s0 = 0, s1 = 0, d0 = 0, d1 = 0;
  };
  static constexpr int HULLS = 64;
  Hull _hulls[HULLS];
  // Whether the draw's source has an owner, so that its hulls can be kept.
  bool _hullsKnown = false;

  std::vector<uint32_t> _row;
  std::vector<const uint32_t*> _rows;
  std::vector<display::Sampling::NearestSpan> _spans;
  std::vector<display::Blend::Run> _runs;
  std::vector<const uint32_t*> _taps;
  std::vector<uint32_t> _fx, _fy;
  std::vector<int32_t> _columns;  // the edges' columns of a tile's rows
  // The taps of the unturned tile being drawn: its left columns from `x`, `n` of them, for
  // rows at `uRow`, their weights in _fx.
  struct ScaledColumns {
    bool valid = false;
    bool byColumns = false;  // the row kernel that interpolates columns first still serves
    int32_t x = 0, n = 0, lo = 0, hi = -1;
    double uRow = 0;
    std::vector<int32_t> col;
    std::vector<uint32_t> scratch;
  };
  ScaledColumns _columnsFor;

  // The samples of one unturned smoothed tile, as they were before its tint and blend: rows
  // [y0, y0 + rows) of the target columns [x0, x0 + n) where the tile stood at its last draw,
  // each row `stride` pixels long with its columns from `off` on (room for the tile's whole
  // width, so that one sliding in adds the columns it shows anew), and the taps each row and
  // column was sampled with: a draw moved by whole pixels takes the samples whose taps its own
  // would have, which are then the samples it would make.
  struct KeptRows {
    display::DrawKey drawn;  // where the tile stood at its last draw
    bool valid = false;  // every row is in
    int32_t y0 = 0, rows = 0, x0 = 0, n = 0, off = 0, stride = 0;
    display::PixelRect shown;  // what the last draw blended
    std::vector<int32_t> iy, ix;  // a row's upper tap row; a store column's left tap column
    std::vector<uint32_t> fy, fx;
    std::unique_ptr<uint32_t[]> pixels;
    size_t held = 0;

    bool empty() const { return !valid; }
    size_t heldPixels() const { return held; }
    // Starts a draw's rows: none kept.
    void begin(const display::BitmapData& source, const display::PixelRect& region,
               const geom::Matrix& m, const display::PixelRect& clip, bool smooth);
    // Room for `rows` rows from y0 of n columns from x0, in rows of `stride` from `off`.
    void reserve(int32_t y0, int32_t rows, int32_t x0, int32_t n, int32_t off, int32_t stride);
    uint32_t* row(int32_t k) { return pixels.get() + static_cast<size_t>(k) * stride + off; }
  };
  // Unturned smoothed tiles met again unchanged. A tile met once stands as rows begun and
  // none kept (a large one that moved keeps them at once, where they fit); met again, it keeps
  // its rows; after that they are blended again. The least lately used gives way, and one
  // whose bitmap is gone goes at the next draw.
  struct Kept {
    KeptRows rows;
    uint64_t used = 0;
    uint64_t pass = 0;  // the pass it was last drawn in
    bool begun = false;
  };
  static constexpr int KEPT = 64;
  // At most this many target frames of pixels are kept.
  static constexpr int64_t KEPT_FRAMES = 3;
  Kept _kept[KEPT];
  uint64_t _uses = 0;
  uint64_t _pass = 0;
  // The slot of the tile being drawn: its own when met before, its picture's from an earlier
  // pass when it moved (`moved`), else a free or the least lately used one, begun for it.
  Kept& keptFor(const Tile& t, bool& metBefore, bool& moved);
  void forgetGoneKept();
  // Room for `pixels` more kept pixels besides `keeping`'s, by letting the least lately used
  // rows go; false when even then they would not fit.
  bool roomToKeep(int64_t pixels, const Kept& keeping);
  // Whether `pixels` more fit beside the rows kept now, letting none go.
  bool fitsAsIs(int64_t pixels, const Kept& keeping) const;
  // A tile covering at least this share of the target (1/LARGE_SHARE) that moved keeps its
  // rows from its first draw at its new place.
  static constexpr int64_t LARGE_SHARE = 16;
  // The rows of an unturned tile's draw: [first, last), each over the columns [xa, xb).
  struct Span {
    int32_t first, last, xa, xb;
  };
  // Blends rows kept for the tile being drawn over `span` (null when its rows do not share
  // their columns), or rows of its picture kept before it moved by whole pixels; false when
  // there are none, leaving in `keeping` the slot to sample its rows into, if any.
  bool replayKept(const Tile& t, const geom::Matrix& inv, const display::Blend::TintedSpan& blend,
                  Kept*& keeping, const Span* span, int64_t area);
  // The moved draw's samples from rows kept where it stood before, with the columns it shows
  // anew sampled into them; false when they do not serve, unchanged.
  bool replayMoved(KeptRows& kept, const Tile& t, const geom::Matrix& inv, const Span& span,
                   const display::Blend::TintedSpan& blend);
  // Blends the kept pixels of target rows and columns `part`.
  void blendKept(const KeptRows& kept, const display::PixelRect& part,
                 const display::Blend::TintedSpan& blend);
  std::vector<uint32_t> _tapScratch;
  // A copy of the source when it is also the target.
  core::Ref<display::BitmapData> _selfCopy;
};

}  // namespace vellum::render
