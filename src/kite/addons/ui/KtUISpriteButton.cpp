#include "kite/addons/ui/KtUISpriteButton.h"

#include "kite/group/KtTypedGroupBase.h"
#include "kite/group/KtTypedSpriteGroupBase.h"
#include "vellum/core/Reflect.h"

namespace kite::addons::ui {

void KtUISpriteButton::init(double x_, double y_, const vellum::core::Ref<KtSprite>& label_,
                            vellum::core::Callable<void()> onClick) {
  KtUITypedButton::init(x_, y_, std::move(onClick));
  constexpr uint32_t WHITE = 0xFFFFFFFFu;
  up_color = over_color = down_color = WHITE;
  up_toggle_color = over_toggle_color = down_toggle_color = WHITE;
  if (label_) set_label(label_);
}

void KtUISpriteButton::resize(double width, double height) {
  KtUITypedButton::resize(width, height);
  autoCenterLabel();
}

void KtUISpriteButton::autoCenterLabel() {
  if (!label) return;
  auto* group = dynamic_cast<kite::group::KtTypedSpriteGroupBase*>(label.get());
  if (!group || !group->innerGroup()) {
    KtUITypedButton::autoCenterLabel();
    return;
  }
  // Members centred on one point, then on each other inside the group's box; no rounding,
  // and empty slots are passed over. Members stand where the group stands (a group already
  // placed on the button keeps them there), so at the origin their positions are the plain
  // offsets.
  const vellum::core::Ref<kite::group::KtTypedGroupBase> inner = group->innerGroup();
  const double gx = label->x, gy = label->y;
  auto each = [&](auto&& place) {
    for (int32_t i = 0; i < inner->length; ++i) {
      auto member = std::dynamic_pointer_cast<KtSprite>(inner->basicMemberAt(i));
      if (member) place(*member);
    }
  };
  each([&](KtSprite& m) {
    m.set_x(gx + m.get_width() * -0.5);
    m.set_y(gy + m.get_height() * -0.5);
  });
  const double W = label->get_width(), H = label->get_height();
  each([&](KtSprite& m) {
    m.set_x(gx + (W - m.get_width()) * 0.5);
    m.set_y(gy + (H - m.get_height()) * 0.5);
  });
  KtUITypedButton::autoCenterLabel();
}

vellum::core::Ref<KtSprite> KtUISpriteButton::set_label(const vellum::core::Ref<KtSprite>& value) {
  setSpriteLabel(value);
  return label;
}

void KtUISpriteButton::labelChanged() { label = _spriteLabel; }

}  // namespace kite::addons::ui

VELLUM_DEFINE_CLASS(kite::addons::ui::KtUISpriteButton, "kite.addons.ui.KtUISpriteButton",
                    kite::addons::ui::KtUITypedButton) {}
