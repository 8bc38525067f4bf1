#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "kite/KtSprite.h"
#include "kite/addons/ui/IKtUIWidget.h"
#include "kite/addons/ui/IResizable.h"
#include "kite/math/KtPoint.h"

namespace kite::addons::ui {

// The sprite of the UI layer: an engine sprite that is also a resizable widget. A resize
// keeps the ratio (width ÷ height) on its axis, keeps the resize point in place, and either
// shows a cached copy of the unscaled source scaled to the size or stretches the image.
class KtUISprite : public KtSprite, public IKtUIWidget, public IResizable {
  VELLUM_CLASS(KtUISprite)
 public:
  // Values of resize_ratio_axis: which side follows the other.
  static constexpr int32_t RESIZE_RATIO_X = 0;
  static constexpr int32_t RESIZE_RATIO_Y = 1;
  static constexpr int32_t RESIZE_RATIO_UNKNOWN = -1;

  void init(double x = 0, double y = 0,
            const kite::system::KtGraphicAsset& asset = kite::system::KtGraphicAsset());

  bool broadcastToKtUI = true;
  std::optional<std::string> name;
  // The owner's back reference, for the owner's use; not owned.
  vellum::core::WeakRef<vellum::core::Object> ptr_owner;
  // Width ÷ height to keep on resize; 0 or less keeps none.
  double resize_ratio = 0;
  int32_t resize_ratio_axis = RESIZE_RATIO_Y;
  // The fraction of the box that stays in place on resize; a copy of the caller's point.
  vellum::core::Ref<kite::math::KtPoint> resize_point;
  bool recycled = false;
  // false: a resize shows a scaled copy of the source; true: it stretches the current image.
  bool scale_on_resize = false;
  // The cache key of the unscaled image last loaded: every resize scales from it.
  std::string _originalKey;

  // Loads as the engine sprite does, then remembers the graphic's asset key (else its key).
  KtSprite& loadGraphic(const kite::system::KtGraphicAsset& source, bool animated = false,
                        int32_t frameWidth = 0, int32_t frameHeight = 0, bool unique = false,
                        const Key& key = std::nullopt) override;
  // Loads a scaled copy without forgetting the unscaled source.
  virtual void loadFromScaledGraphic(const kite::system::KtGraphicAsset& source,
                                     bool animated = false, int32_t frameWidth = 0,
                                     int32_t frameHeight = 0, bool unique = false,
                                     const Key& key = std::nullopt);
  virtual void loadGraphicAtScale(const std::string& graphic, double width, double height);
  virtual void recycle() { recycled = true; }
  // An asset path or cache key as an image id the id rules leave as it is ("raw:" first).
  static std::string rawId(const std::string& path);
  // Without a graphic a stretching resize has nothing to scale: it only moves by the point.
  void resize(double width, double height) override;
  void destroy() override;

  virtual double set_resize_ratio(double value);
  // Keeps a pooled copy of the point; none leaves the current point, which is returned.
  virtual vellum::core::Ref<kite::math::KtPoint> set_resize_point(
      const vellum::core::Ref<kite::math::KtPoint>& point);

  KT_UI_WIDGET_ACCESSORS(KtSprite)
};

}  // namespace kite::addons::ui
