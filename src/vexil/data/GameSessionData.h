#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "kite/editors/EntityGraphics.h"
#include "vellum/core/Object.h"
#include "vellum/display/BitmapData.h"
#include "vellum/geom/Point.h"

namespace com::corvanta::vexil {

// The cache of one run (GameSessionData::SESSION): parsed entity graphics and entity bitmaps that
// outlive a screen, with the screen settings they were baked for and the measured battlefield
// square. Keys are compared exactly and walked in sorted order.
class GameSessionData : public vellum::core::Object {
  VELLUM_CLASS(GameSessionData)

 public:
  // This run's cache; made by the loading screen, kept to the end.
  static vellum::core::Ref<GameSessionData> SESSION;

  using GraphicsRef = vellum::core::Ref<kite::editors::EntityGraphics>;
  using BitmapRef = vellum::core::Ref<vellum::display::BitmapData>;

  // The resolution is the game's size at construction.
  void init();

  std::map<std::string, GraphicsRef> entityGraphics;
  // An entry may hold none.
  std::map<std::string, BitmapRef> entityBitmaps;
  bool fullscreen = false;
  std::shared_ptr<vellum::geom::Point> resolution;
  int32_t squareHeight = -1;
  int32_t widthInSquares = -1;
  int32_t heightInSquares = -1;
  bool spriteModeIsHD = false;

  // Forgets the square height and resolution (-1), destroys the graphics and releases the
  // bitmaps it removes; the other settings stay.
  virtual void clear();
  virtual void destroy();
  // The bitmap keys, one a line.
  virtual std::string dumpKeys();
  virtual std::string dumpReport(bool verbose = false);
  // A definition it replaces is neither destroyed nor returned.
  virtual void setEntityGraphics(const std::string& key, const GraphicsRef& graphics);
  virtual GraphicsRef getEntityGraphics(const std::string& key);
  virtual BitmapRef getEntityBitmap(const std::string& key);
  // Whether the key is present, also when it holds none.
  virtual bool checkEntityBitmap(const std::string& key);
  // Evicts (and releases) the first entry whose key contains `evict`, then stores a copy of the
  // bitmap (or the bitmap itself without `copy`). Storing what the key already holds does
  // nothing.
  virtual void setEntityBitmap(const std::string& key, const BitmapRef& bitmap, bool copy = true,
                               const std::string& evict = std::string());
  // Width × height × 4 (× 3 without transparency), wrapping in 32 bits; 0 for none.
  virtual int32_t bmpSize(const BitmapRef& bitmap);
  // "16 KB 64x64"; "null" for none.
  virtual std::string bmpInfo(const BitmapRef& bitmap);
};

}  // namespace com::corvanta::vexil
