#pragma once

#include <optional>
#include <string>

#include "kite/KtSprite.h"
#include "kite/addons/ui/IKtUIWidget.h"
#include "kite/group/KtTypedSpriteGroup.h"

namespace kite::math {
class KtRect;
}

namespace kite::addons::ui {

// The UI layer's container: a sprite group of widgets with a widget name, so groups nest and
// the layout engine is one. Its size is the span of its members (writes change nothing).
class KtUIGroup : public kite::group::KtTypedSpriteGroup<KtSprite>, public IKtUIWidget {
 public:
  void init(double x = 0, double y = 0);

  // The widget's id in its layout; none until a layout names it.
  std::optional<std::string> name;
  // When true the widget reports its UI events to the UI event bus.
  bool broadcastToKtUI = true;
  // When true, add and remove recalculate the bounds.
  bool autoBounds = true;

  Member add(const Member& sprite) override;
  Member remove(const Member& sprite, bool splice = false) override;
  void destroy() override;

  // The members' scroll factors only; the group's own stays as it is.
  virtual void setScrollFactor(double x, double y);
  // Whether one of the slots holds this very object.
  virtual bool hasThis(const Member& sprite);
  // The box of the members: widgets count with their whole box, other sprites with their
  // top-left point. The result goes to the size setters and, when given, into `rect`.
  virtual void calcBounds(const vellum::core::Ref<kite::math::KtRect>& rect = nullptr);
  // Every member to whole-number coordinates (floor), x first.
  virtual void floorAll();

  double get_width() override;
  double set_width(double value) override;
  double get_height() override;
  double set_height(double value) override;
  KT_UI_WIDGET_FIELD_ACCESSORS
};

}  // namespace kite::addons::ui
