#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "kite/addons/ui/ICursorPointable.h"
#include "kite/addons/ui/IHasParams.h"
#include "kite/addons/ui/ILabeled.h"
#include "kite/addons/ui/IKtUIClickable.h"
#include "kite/addons/ui/KtUIGroup.h"
#include "kite/system/KtGraphicAsset.h"
#include "vellum/core/Callable.h"

namespace kite::util {
class KtTimer;
}

namespace kite::addons::ui {

class KtUIButton;
class KtUIText;

// One on/off choice: a box, a mark shown while checked, and a label button whose clear face
// runs from the box's left edge over the gap and the label, so a click on either toggles it.
// A click flips the state, calls the callback and sends "click_check_box" with the new state;
// the label button then reports its own click.
class KtUICheckBox : public KtUIGroup,
                     public IKtUIClickable,
                     public IHasParams,
                     public ICursorPointable,
                     public ILabeled {
  VELLUM_CLASS(KtUICheckBox)
 public:
  static constexpr const char* CLICK_EVENT = "click_check_box";
  // A ready sprite (taken over as it is) or a graphic source to load.
  using Graphic = std::variant<kite::system::KtGraphicAsset, vellum::core::Ref<KtSprite>>;
  using Params = vellum::core::Ref<vellum::core::DynamicArray>;

  void init(double x = 0, double y = 0, const Graphic& box = Graphic(),
            const Graphic& mark = Graphic(), std::optional<std::string> text = std::nullopt,
            std::optional<int32_t> labelWidth = 100, const Params& params = nullptr,
            vellum::core::Callable<void()> callback = nullptr);

  vellum::core::Ref<KtSprite> box;
  vellum::core::Ref<KtSprite> mark;
  vellum::core::Ref<KtUIButton> button;
  double max_width = -1;
  bool checked = false;
  Params params;
  bool textIsClickable = true;
  bool checkbox_dirty = false;
  double textX = 0;
  double textY = 0;
  double box_space = 2;
  bool _skipButtonUpdate = false;
  vellum::core::Callable<void()> callback;

  void destroy() override;
  void update(double elapsed) override;
  // The check box's own flag only: the parts keep theirs, the mark its checked state.
  bool set_visible(bool value) override;
  uint32_t set_color(uint32_t value) override;

  bool set_skipButtonUpdate(bool value) override;
  bool skipButtonUpdate() const override { return _skipButtonUpdate; }
  // Stores the list (a new one for none) and appends one {name: "checked", value: false}
  // record to it, every call again: the caller's list is extended.
  Params set_params(const Params& value) override;
  Params get_params() override { return params; }
  vellum::core::Ref<KtUIText> setLabel(const vellum::core::Ref<KtUIText>& label) override;
  vellum::core::Ref<KtUIText> getLabel() override;
  // A timer's completion callback; the timer is not read.
  virtual void anchorTime(const vellum::core::Ref<kite::util::KtTimer>& timer);
  virtual double set_textX(double value);
  virtual double set_textY(double value);
  virtual void anchorLabelX();
  virtual void anchorLabelY();
  // Makes the label button as high as the box again, centred on it: for a box whose graphic
  // was changed after the check box was built (a scaled one, say).
  void fitButtonToBox();
  virtual std::optional<std::string> get_text();
  virtual std::optional<std::string> set_text(const std::optional<std::string>& value);
  // Shows or hides the mark; no event, no callback.
  virtual bool set_checked(bool value);
  // The click rule, the label button's release callback.
  virtual void _clickCheck();
};

}  // namespace kite::addons::ui
