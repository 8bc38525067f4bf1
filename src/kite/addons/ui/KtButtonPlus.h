#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "kite/group/KtTypedSpriteGroup.h"
#include "vellum/core/Callable.h"

namespace vellum::events {
class Event;
}
namespace kite::text {
class KtText;
}
namespace kite::math {
class KtRect;
}
namespace kite::addons::display {
class KtExtendedSprite;
}

namespace kite::addons::ui {

// A button that needs no image: two generated looks (a one-pixel border around a colour
// gradient), normal while the mouse is away and highlighted while it is over, with a label
// for each when given. Mouse only: a click is a stage "mouseUp" while pressed on it. Looks
// are cached under their size and colours (not the border colour), so equal buttons share
// them.
class KtButtonPlus : public kite::group::KtTypedSpriteGroup<KtSprite> {
  VELLUM_CLASS(KtButtonPlus)
 public:
  static constexpr int32_t NORMAL = 0;
  static constexpr int32_t HIGHLIGHT = 1;
  static constexpr int32_t PRESSED = 2;
  using Look = vellum::core::Ref<kite::addons::display::KtExtendedSprite>;
  using Label = vellum::core::Ref<kite::text::KtText>;

  void init(double x = 0, double y = 0, vellum::core::Callable<void()> callback = nullptr,
            std::optional<std::string> label = std::nullopt, int32_t width = 100,
            int32_t height = 20);

  uint32_t borderColor = 0xFFFFFFFFu;
  std::vector<uint32_t> offColor{0xFF008000u, 0xFF00FF00u};
  std::vector<uint32_t> onColor{0xFF800000u, 0xFFFF0000u};
  vellum::core::Callable<void()> onClickCallback;
  vellum::core::Callable<void()> enterCallback;
  vellum::core::Callable<void()> leaveCallback;
  Look buttonNormal;
  Look buttonHighlight;
  Label textNormal;
  Label textHighlight;
  int32_t _status = NORMAL;
  bool _initialized = false;

  void destroy() override;
  void update(double elapsed) override;

  // Gives the looks those sprites' bitmaps and hides the one the status does not show.
  virtual void loadButtonGraphic(const vellum::core::Ref<KtSprite>& normal,
                                 const vellum::core::Ref<KtSprite>& highlight);
  virtual void updateButton();
  virtual void onMouseUp(vellum::events::Event& event);
  virtual void updateInactiveButtonColors(const std::vector<uint32_t>& colors);
  virtual void updateActiveButtonColors(const std::vector<uint32_t>& colors);
  // Both labels, when the normal one shows another text.
  virtual std::string set_text(const std::string& value);
  // A new part takes the old one's place among the members (the old one is destroyed unless it
  // is the partner, or the very part given); none only clears the field.
  virtual Look set_buttonNormal(const Look& value);
  virtual Look set_buttonHighlight(const Look& value);
  virtual Label set_textNormal(const Label& value);
  virtual Label set_textHighlight(const Label& value);

  // "Gradient: <w> x <h>, colors: [<rgb>_<alpha>, ...]".
  static std::string lookKey(double width, double height, const std::vector<uint32_t>& colors);

 private:
  // The normal look's box for the mouse test, so a step allocates nothing.
  vellum::core::Ref<kite::math::KtRect> _hitRect;
  void rebuildLook(const Look& look, const std::vector<uint32_t>& colors);
  template <typename T>
  vellum::core::Ref<T> replacePart(vellum::core::Ref<T>& field,
                                   const vellum::core::Ref<T>& partner,
                                   const vellum::core::Ref<T>& value, int32_t ownStatus,
                                   bool replaceFirst);
};

}  // namespace kite::addons::ui
