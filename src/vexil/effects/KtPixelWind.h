#pragma once

// Ownership: the wind owns its copy of the bitmap and one blob sprite per distinct colour;
// the screen that adds it owns the wind.

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "kite/KtObject.h"
#include "kite/KtSprite.h"
#include "vellum/display/BitmapData.h"

namespace kite::math {
class KtRandom;
}

namespace com::corvanta::vexil {

// Dissolves a bitmap into drifting blobs of its colours: about one pixel in eight becomes a
// particle driven across the bitmap's centre with a sideways jitter, fading on its own
// schedule, while the whole effect runs down over its lifetime. An engine object without
// size or motion of its own; it never removes itself.
class KtPixelWind : public kite::KtObject {
  VELLUM_CLASS(KtPixelWind)
 public:
  struct Vec {
    double x = 0, y = 0;
  };
  // Blob images by size index (small, medium, big) with their heights on a 600-pixel screen
  // and their jitter factors.
  static constexpr const char* BLOB_IMAGES[3] = {"assets/gfx/_hd/effects/blob_small.png",
                                                 "assets/gfx/_hd/effects/blob_medium.png",
                                                 "assets/gfx/_hd/effects/blob_big.png"};
  static constexpr double BLOB_HEIGHTS[3] = {2, 4, 8};
  static constexpr double JITTER[3] = {1, 0.75, 0.35};

  void init(double x = 0, double y = 0,
            const vellum::core::Ref<vellum::display::BitmapData>& bitmap = nullptr);

  void destroy() override;
  void update(double elapsed) override;
  void draw() override;
  void reset(double x, double y) override;
  virtual void clearArrays();
  // None stops drawing; else the dissolve of a private copy starts over.
  virtual void setBitmap(const vellum::core::Ref<vellum::display::BitmapData>& bitmap,
                         double lifeTime = 10);
  virtual void getPixelList();

  // The most particles a bitmap of that size makes: an eighth of its pixels, so a chance run
  // of low draws cannot exceed what the effect is sized for.
  static size_t maxParticles(int32_t width, int32_t height);

  vellum::core::Ref<vellum::display::BitmapData> bmp_src;
  std::vector<Vec> _velocityList;
  std::vector<double> _timeList;
  std::vector<Vec> _posList;
  std::vector<uint32_t> _colList;
  std::unordered_map<uint32_t, vellum::core::Ref<kite::KtSprite>> _pixels;
  bool _hasContent = false;
  double SPEED = 250;
  double SLOWDOWN = 0.99;
  double alpha = 1;
  double life_time = 10;
  double time_elapsed = 0;
  Vec drawOffset;
  // The jitter, sizes and end times come from here; none means the engine's shared one.
  vellum::core::Ref<kite::math::KtRandom> random;

 private:
  kite::math::KtRandom& rnd() const;
};

}  // namespace com::corvanta::vexil
