#pragma once

#include <string>

#include "kite/KtSprite.h"
#include "kite/addons/ui/KtUIButton.h"
#include "kite/addons/ui/KtUIText.h"
#include "kite/group/KtTypedSpriteGroup.h"
#include "kite/math/KtPoint.h"
#include "kite/math/KtRect.h"
#include "kite/util/KtSignal1.h"
#include "vexil/enums/PearlStatus.h"

namespace kite::addons::ui {
class ButtonLabelStyle;
}

namespace com::corvanta::vexil {

// One difficulty star of the map preview: a star button coloured by the result reached at
// that difficulty (grey, blue, gold), the difficulty's name as its label, a status text under
// it, and an outline shown while the star is the chosen one. A click dispatches the
// difficulty on clickSignal. Members, in order: the button, the outline, the status text.
class UI_MapPreviewStar : public kite::group::KtTypedSpriteGroup<kite::KtSprite> {
 public:
  using Signal = kite::util::KtSignal1<std::string>;
  using LabelStyle = vellum::core::Ref<kite::addons::ui::ButtonLabelStyle>;

  // The star is drawn so one frame is targetHeight tall (its own size for 0); "casual" takes
  // the small star at the scale the full-size one would get. A star or outline image that is
  // missing raises the system error naming its file.
  void init(enums::PearlStatus status, const std::string& difficulty,
            const LabelStyle& labelStyle = nullptr, const LabelStyle& statusStyle = nullptr,
            double labelWidthFactor = 1, double targetWidth = 0, double targetHeight = 0);
  // Every picture a star may show, in either size and any result, so a preview's pictures
  // are decoded ahead with the star's.
  static std::vector<std::string> pictures();

  enums::PearlStatus status = enums::PearlStatus::None;
  std::string difficulty;
  vellum::core::Ref<kite::math::KtPoint> labelOffset;
  vellum::core::Ref<Signal> clickSignal;
  bool selected = false;

  virtual bool set_selected(bool value);
  // A pooled rectangle of the star button's bounds; the caller puts it back.
  virtual vellum::core::Ref<kite::math::KtRect> get_rect();
  virtual const vellum::core::Ref<kite::addons::ui::KtUIButton>& getStarBtn() const { return _star; }
  virtual vellum::core::Ref<kite::addons::ui::KtUIText> getDiffLabel();
  virtual const vellum::core::Ref<kite::addons::ui::KtUIText>& getStatusLabel() const {
    return _statusText;
  }
  // Recolours the star; the status text stays as it was made.
  virtual enums::PearlStatus set_status(enums::PearlStatus value);
  // Truncates the point in place and keeps its values (not the point); moves the difficulty
  // label and the status text under it.
  virtual vellum::core::Ref<kite::math::KtPoint> set_labelOffset(kite::math::KtPoint& point);
  virtual std::string getStatusColor(enums::PearlStatus value) const;
  virtual void refresh();
  virtual void onClick();
  void destroy() override;

  // The factor the star image is drawn with for the current status, difficulty and height.
  double starScale() const;

  double _targetWidth = 0;
  double _targetHeight = 0;
  vellum::core::Ref<kite::KtSprite> _starOutline;
  vellum::core::Ref<kite::addons::ui::KtUIButton> _star;
  vellum::core::Ref<kite::addons::ui::KtUIText> _statusText;
};

}  // namespace com::corvanta::vexil
