#pragma once

#include <string>

#include "kite/addons/ui/AnchorPoint.h"
#include "kite/util/IKtDestroyable.h"
#include "vellum/core/Object.h"

namespace kite {
class KtObject;
}

namespace kite::addons::ui {

// Places one object (the thing) against another (the destination), axis by axis. Side words
// are matched exactly; any other word acts as "left" or "top".
class Anchor : public vellum::core::Object, public kite::util::IKtDestroyable {
 public:
  static const std::string LEFT;
  static const std::string RIGHT;
  static const std::string TOP;
  static const std::string BOTTOM;
  static const std::string CENTER;
  static const std::string UNKNOWN;

  void init(double xOffset, double yOffset, const std::string& xSide, const std::string& ySide,
            const std::string& xFlush, const std::string& yFlush);

  vellum::core::Ref<AnchorPoint> x;
  vellum::core::Ref<AnchorPoint> y;

  // Drops both axes; the anchor is unusable afterwards.
  void destroy() override;
  // Moves the thing through its position setters.
  virtual void anchorThing(const vellum::core::Ref<kite::KtObject>& thing,
                           const vellum::core::Ref<kite::KtObject>& destination);
  // The anchor mirrored on the flagged axes: a new one, or `into` filled (which may be this
  // anchor itself: every value is read before any is written).
  virtual vellum::core::Ref<Anchor> getFlipped(bool flipX, bool flipY,
                                               const vellum::core::Ref<Anchor>& into = nullptr);
  virtual vellum::core::Ref<Anchor> clone();
  virtual std::string flipAnchorSide(const std::string& side);
};

}  // namespace kite::addons::ui
