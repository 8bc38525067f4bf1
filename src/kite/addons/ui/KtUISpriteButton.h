#pragma once

#include "kite/addons/ui/KtUITypedButton.h"

namespace kite::addons::ui {

// The UI button whose label is any sprite (an image, an animation, a sprite group holding
// texts); never tinted (every state colour is white). A group label is centred member by
// member, then as a whole.
class KtUISpriteButton : public KtUITypedButton {
  VELLUM_CLASS(KtUISpriteButton)
 public:
  void init(double x = 0, double y = 0, const vellum::core::Ref<KtSprite>& label = nullptr,
            vellum::core::Callable<void()> onClick = nullptr);

  // The typed view of the base's label (null together with it).
  vellum::core::Ref<KtSprite> label;

  void resize(double width, double height) override;
  void autoCenterLabel() override;
  vellum::core::Ref<KtSprite> set_label(const vellum::core::Ref<KtSprite>& value);
  const vellum::core::Ref<KtSprite>& get_label() const { return label; }

 protected:
  void labelChanged() override;
};

}  // namespace kite::addons::ui
