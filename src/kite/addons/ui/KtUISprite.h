#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "kite/KtSprite.h"
#include "kite/addons/ui/IKtUIWidget.h"
#include "kite/addons/ui/IResizable.h"
#include "kite/math/KtPoint.h"

namespace kite::addons::ui {

// The sprite of the UI layer: an engine sprite that is also a resizable widget. It carries
// the ratio, its axis and the fixed point that scalable subclasses resize by; its own resize
// is for now a plain resize of the hit box.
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

  // The layout engine and the game load through the sprite's own
  // loadGraphic(graphic, animated, width, height).

  void resize(double width, double height) override;
  void destroy() override;

  virtual double set_resize_ratio(double value);
  // Keeps a pooled copy of the point; none leaves the current point, which is returned.
  virtual vellum::core::Ref<kite::math::KtPoint> set_resize_point(
      const vellum::core::Ref<kite::math::KtPoint>& point);

  KT_UI_WIDGET_ACCESSORS(KtSprite)
};

}  // namespace kite::addons::ui
