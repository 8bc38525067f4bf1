#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kite/KtSprite.h"
#include "kite/system/KtGraphicAsset.h"
#include "kite/ui/KtBarFillDirection.h"
#include "vellum/core/Callable.h"
#include "vellum/core/Dynamic.h"
#include "vellum/geom/Point.h"
#include "vellum/geom/Rectangle.h"

namespace kite::graphics::frames {
class KtImageFrame;
}

namespace kite::ui {

// The engine's progress bar: an empty image with the part of a filled image that `value`
// covers over it, filled in one of eight directions and snapped to `numDivisions` steps.
//
// Blit mode: the bar owns both images and copies them into its own bitmap whenever the value
// changes. Tile mode: solid and gradient images live in the bitmap cache under keys that spell
// out how they were built (so equal bars share one bitmap); the empty image is the sprite's
// frame and the filled one `frontFrames`, clipped into one reused frame and drawn after it.
// Nothing is redrawn in update or draw.
class KtBar : public KtSprite {
  VELLUM_CLASS(KtBar)
 public:
  using Callback = vellum::core::Callable<void()>;
  using ImageSource = kite::system::KtGraphicAsset;

  void init(double x = 0, double y = 0,
            KtBarFillDirection direction = KtBarFillDirection::LEFT_TO_RIGHT, int32_t width = 100,
            int32_t height = 10, const vellum::core::Ref<vellum::core::Object>& parent = nullptr,
            const std::string& variable = "", double min = 0, double max = 100,
            bool showBorder = false);

  bool fixedPosition = true;
  double pxPerPercent = 0;
  vellum::core::Ref<kite::math::KtPoint> positionOffset;
  bool killOnEmpty = false;
  double value = 0;
  double min = 0;
  double max = 100;
  double range = 100;
  double pct = 1;
  int32_t numDivisions = 100;
  Callback emptyCallback;
  Callback filledCallback;
  // Held weakly: the parent usually owns the bar.
  std::weak_ptr<vellum::core::Object> parent;
  std::string parentVariable;
  int32_t barWidth = 100;
  int32_t barHeight = 10;
  vellum::core::Ref<kite::graphics::frames::KtImageFrame> frontFrames;
  KtBarFillDirection fillDirection = KtBarFillDirection::LEFT_TO_RIGHT;
  bool _fillHorizontal = true;
  vellum::core::Ref<kite::graphics::frames::KtFrame> _frontFrame;
  vellum::core::Ref<kite::math::KtRect> _filledKtRect;
  vellum::core::Ref<vellum::display::BitmapData> _emptyBar;
  vellum::geom::Rectangle _emptyBarRect;
  vellum::core::Ref<vellum::display::BitmapData> _filledBar;
  vellum::geom::Point _zeroOffset;
  vellum::geom::Rectangle _filledBarRect;
  vellum::geom::Point _filledBarPoint;
  int32_t _maxPercent = 100;

  static constexpr uint32_t DEFAULT_BORDER = 0xFFFFFFFF;
  static constexpr uint32_t DEFAULT_EMPTY_BACKGROUND = 0xFF000000;
  static constexpr uint32_t DEFAULT_FILL_BACKGROUND = 0xFF00FF00;

  void destroy() override;
  void update(double elapsed) override;
  void draw() override;
  vellum::core::Ref<vellum::display::BitmapData> set_pixels(
      const vellum::core::Ref<vellum::display::BitmapData>& pixels) override;
  std::string toString() override;

  virtual void trackParent(int32_t offsetX, int32_t offsetY);
  virtual void setParent(const vellum::core::Ref<vellum::core::Object>& parent,
                         const std::string& variable, bool track = false, int32_t offsetX = 0,
                         int32_t offsetY = 0);
  virtual void stopTrackingParent(int32_t x, int32_t y);
  virtual KtBar& setCallbacks(Callback onEmpty, Callback onFull, bool killOnEmpty = false);
  virtual KtBar& setRange(double min, double max);

  virtual KtBar& createFilledBar(uint32_t empty, uint32_t fill, bool showBorder = false,
                                 uint32_t border = DEFAULT_BORDER);
  virtual KtBar& createColoredEmptyBar(uint32_t empty, bool showBorder = false,
                                       uint32_t border = DEFAULT_BORDER);
  virtual KtBar& createColoredFilledBar(uint32_t fill, bool showBorder = false,
                                        uint32_t border = DEFAULT_BORDER);
  virtual KtBar& createGradientBar(const std::vector<uint32_t>& empty,
                                   const std::vector<uint32_t>& fill, int32_t chunkSize = 1,
                                   int32_t rotation = 180, bool showBorder = false,
                                   uint32_t border = DEFAULT_BORDER);
  virtual KtBar& createGradientEmptyBar(const std::vector<uint32_t>& colors, int32_t chunkSize = 1,
                                        int32_t rotation = 180, bool showBorder = false,
                                        uint32_t border = DEFAULT_BORDER);
  virtual KtBar& createGradientFilledBar(const std::vector<uint32_t>& colors, int32_t chunkSize = 1,
                                         int32_t rotation = 180, bool showBorder = false,
                                         uint32_t border = DEFAULT_BORDER);
  virtual KtBar& createImageBar(const ImageSource& empty = ImageSource(),
                                const ImageSource& fill = ImageSource(),
                                uint32_t emptyBackground = DEFAULT_EMPTY_BACKGROUND,
                                uint32_t fillBackground = DEFAULT_FILL_BACKGROUND);
  virtual KtBar& createImageEmptyBar(const ImageSource& empty = ImageSource(),
                                     uint32_t emptyBackground = DEFAULT_EMPTY_BACKGROUND);
  virtual KtBar& createImageFilledBar(const ImageSource& fill = ImageSource(),
                                      uint32_t fillBackground = DEFAULT_FILL_BACKGROUND);

  virtual KtBarFillDirection set_fillDirection(KtBarFillDirection direction);
  virtual void updateValueFromParent();
  virtual void updateBar();
  virtual void updateEmptyBar();
  virtual void updateFilledBar();
  virtual double get_percent();
  virtual double set_percent(double percent);
  // Stores the value clamped into [min, max]; returns the argument.
  virtual double set_value(double value);
  virtual double get_value() const { return value; }
  virtual int32_t set_numDivisions(int32_t value);
  virtual vellum::core::Ref<kite::graphics::frames::KtImageFrame> get_frontFrames();
  virtual vellum::core::Ref<kite::graphics::frames::KtImageFrame> set_frontFrames(
      const vellum::core::Ref<kite::graphics::frames::KtImageFrame>& frames);
  virtual vellum::core::Ref<kite::graphics::frames::KtImageFrame> get_backFrames();
  virtual vellum::core::Ref<kite::graphics::frames::KtImageFrame> set_backFrames(
      const vellum::core::Ref<kite::graphics::frames::KtImageFrame>& frames);

  // The cache keys of the solid and gradient images ("0x" and eight upper-case digits a colour).
  static std::string colorText(uint32_t argb);
  static std::string solidKey(const char* prefix, int32_t width, int32_t height, uint32_t color,
                              bool showBorder, uint32_t border);
  static std::string gradientKey(int32_t width, int32_t height, const std::vector<uint32_t>& colors,
                                 int32_t chunkSize, int32_t rotation, bool showBorder,
                                 uint32_t border);

 // The ten constructor arguments of creation by class name, in order; a direction is given
  // by name or ordinal.
  struct Args {
    double x = 0, y = 0;
    KtBarFillDirection direction = KtBarFillDirection::LEFT_TO_RIGHT;
    int32_t width = 100, height = 10;
    vellum::core::Ref<vellum::core::Object> parent;
    std::string variable;
    double min = 0, max = 100;
    bool showBorder = false;
  };
  static Args readArgs(const vellum::core::DynamicArray& args);
  template <typename T>
  static vellum::core::Ref<T> fromArgs(const vellum::core::DynamicArray& args) {
    const Args a = readArgs(args);
    return vellum::core::make<T>(a.x, a.y, a.direction, a.width, a.height, a.parent, a.variable,
                                 a.min, a.max, a.showBorder);
  }

 private:
  enum class Half { EMPTY, FILLED };
  void buildColored(Half half, uint32_t color, bool showBorder, uint32_t border);
  void buildGradient(Half half, const std::vector<uint32_t>& colors, int32_t chunkSize,
                     int32_t rotation, bool showBorder, uint32_t border);
  // Hands a built bitmap (blit) or the cached graphic under the key (tile) to the half.
  void takeImage(Half half, const vellum::core::Ref<vellum::display::BitmapData>& bitmap,
                 const std::string& key);
  // The graphic of an image source, or none (logged once per bar).
  vellum::core::Ref<kite::graphics::KtGraphic> imageGraphic(const ImageSource& source);
  void remakeOwnGraphicIfSized();
  double readParentField(const vellum::core::Ref<vellum::core::Object>& p, bool* isNumber);

  bool _inCallbacks = false;
  bool _loggedMissingImage = false;
};

}  // namespace kite::ui
