#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "kite/addons/ui/ICursorPointable.h"
#include "kite/addons/ui/IHasParams.h"
#include "kite/addons/ui/IKtUIButton.h"
#include "kite/addons/ui/IKtUIClickable.h"
#include "kite/addons/ui/IKtUIWidget.h"
#include "kite/addons/ui/IResizable.h"
#include "kite/ui/KtTypedButtonBase.h"

namespace vellum::display {
class BitmapData;
}
namespace kite::input {
class KtInput;
}

namespace kite::addons::ui {

// The UI layer's button, over the engine's: an optional toggle with a second set of three
// status frames (and an optional second label), label colour and visibility per state, a
// mouse-over record, UI events through the bus with the button's `params`, a centring offset
// for the label, and frame graphics built from stacked sheets or nine-slice images that a
// resize rebuilds. The label is the base's `_spriteLabel`; the label button and the sprite
// button keep their typed view of it.
//
// Built graphics are cached under keys that spell out how they were built, so an identical
// button reuses them; grabbed frame bitmaps are listed for cleanup and dropped once the
// graphic is loaded.
class KtUITypedButton : public kite::ui::KtTypedButtonBase,
                        public IKtUIWidget,
                        public IKtUIButton,
                        public IKtUIClickable,
                        public IResizable,
                        public IHasParams,
                        public ICursorPointable {
  VELLUM_CLASS(KtUITypedButton)
 public:
  using Bitmap = vellum::core::Ref<vellum::display::BitmapData>;
  using PointRef = vellum::core::Ref<kite::math::KtPoint>;
  using Params = vellum::core::Ref<vellum::core::DynamicArray>;

  static constexpr const char* CLICK_EVENT = "click_button";
  static constexpr const char* OVER_EVENT = "over_button";
  static constexpr const char* DOWN_EVENT = "down_button";
  static constexpr const char* OUT_EVENT = "out_button";
  static constexpr const char* DEFAULT_SLICE = "6,6,11,11";

  void init(double x = 0, double y = 0, vellum::core::Callable<void()> onClick = nullptr);

  std::optional<std::string> name;
  double resize_ratio = -1;
  int32_t resize_ratio_axis = 1;
  PointRef resize_point;
  int32_t tile = 0;
  bool has_toggle = false;
  bool toggled = false;
  bool broadcastToKtUI = true;
  vellum::core::Ref<kite::input::KtInput> inputOver;
  Color up_color, over_color, down_color;
  Color up_toggle_color, over_toggle_color, down_toggle_color;
  bool up_visible = true, over_visible = true, down_visible = true;
  bool up_toggle_visible = true, over_toggle_visible = true, down_toggle_visible = true;
  vellum::core::Ref<KtSprite> toggle_label;
  bool round_labels = true;
  // The clickable interface reads it through skipButtonUpdate().
  bool _skipButtonUpdate = false;
  Params params;
  bool autoResizeLabel = false;
  bool _autoCleanup = true;
  std::optional<std::vector<std::string>> _assetsToCleanup = std::vector<std::string>{};
  bool _no_graphic = false;
  int32_t _src_w = 0;
  int32_t _src_h = 0;
  std::optional<std::vector<int32_t>> _frame_indeces;
  std::optional<Slices> _slice9_arrays;
  std::optional<Assets> _slice9_assets;
  PointRef _centerLabelOffset;

  // ---- the engine button's slots
  void destroy() override;
  void update(double elapsed) override;
  void draw() override;
  bool set_visible(bool value) override;
  double set_x(double value) override;
  double set_y(double value) override;
  void graphicLoaded() override;
  void updateStatusAnimation() override;
  void updateButton() override;
  void onUpHandler() override;
  void onDownHandler() override;
  void onOverHandler() override;
  void onOutHandler() override;
  int32_t set_status(int32_t value) override;

  // ---- its own
  bool set_toggled(bool value) override;
  bool get_justMousedOver() override;
  bool get_justMousedOut() override;
  bool get_mouseIsOver() override;
  bool get_mouseIsOut() override;
  vellum::core::Ref<KtSprite> set_toggle_label(const vellum::core::Ref<KtSprite>& value) override;
  bool set_skipButtonUpdate(bool value) override;
  bool skipButtonUpdate() const override { return _skipButtonUpdate; }
  Params set_params(const Params& value) override;
  Params get_params() override { return params; }
  virtual void copyGraphic(const vellum::core::Ref<KtUITypedButton>& source);
  virtual void copyStyle(const vellum::core::Ref<KtUITypedButton>& source);
  virtual void setAllLabelOffsets(double x, double y);
  void resize(double width, double height) override;
  virtual void doResize(double width, double height, bool redraw = true);
  virtual Bitmap getBmp(const Asset& asset);
  void loadGraphicsMultiple(Assets assets, const std::optional<std::string>& key = "") override;
  void loadGraphicsUpOverDown(const Asset& asset, bool toggle = false,
                              const std::optional<std::string>& key = std::nullopt) override;
  void loadGraphicSlice9(std::optional<Assets> assets = std::nullopt, int32_t width = 80,
                         int32_t height = 20, std::optional<Slices> slices = std::nullopt,
                         int32_t tile = 0, double ratio = -1, bool toggle = false,
                         int32_t frameWidth = 0, int32_t frameHeight = 0,
                         std::optional<std::vector<int32_t>> frameIndices = std::nullopt) override;
  void autoCenterLabel() override;
  virtual void setCenterLabelOffset(double x, double y);
  // A new point from the pool; the caller owns it.
  virtual PointRef getCenterLabelOffset();
  void forceStateHandler(const std::optional<std::string>& event) override;
  virtual Bitmap grabButtonFrame(const Bitmap& image, int32_t state, bool toggle = false,
                                 int32_t frameWidth = 0, int32_t frameHeight = 0,
                                 const std::optional<std::string>& key = std::nullopt);
  virtual Bitmap combineToggleBitmaps(const Bitmap& normal, const Bitmap& toggle);
  virtual Bitmap assembleButtonFrames(const Bitmap& up, const Bitmap& over, const Bitmap& down);
  virtual void addToCleanup(const std::string& key);
  virtual void cleanup();
  // The label to style for the toggle state, shown; the other one hidden.
  virtual vellum::core::Ref<KtSprite> fetchAndShowCorrectLabel();

  // ---- interface accessors over the fields
  int32_t get_status() override { return status; }
  bool get_toggled() override { return toggled; }
  vellum::core::Ref<KtSprite> get_toggle_label() override { return toggle_label; }
  Color get_up_color() override { return up_color; }
  Color set_up_color(Color v) override { return up_color = v; }
  Color get_over_color() override { return over_color; }
  Color set_over_color(Color v) override { return over_color = v; }
  Color get_down_color() override { return down_color; }
  Color set_down_color(Color v) override { return down_color = v; }
  Color get_up_toggle_color() override { return up_toggle_color; }
  Color set_up_toggle_color(Color v) override { return up_toggle_color = v; }
  Color get_over_toggle_color() override { return over_toggle_color; }
  Color set_over_toggle_color(Color v) override { return over_toggle_color = v; }
  Color get_down_toggle_color() override { return down_toggle_color; }
  Color set_down_toggle_color(Color v) override { return down_toggle_color = v; }
  bool get_up_visible() override { return up_visible; }
  bool set_up_visible(bool v) override { return up_visible = v; }
  bool get_over_visible() override { return over_visible; }
  bool set_over_visible(bool v) override { return over_visible = v; }
  bool get_down_visible() override { return down_visible; }
  bool set_down_visible(bool v) override { return down_visible = v; }
  bool get_up_toggle_visible() override { return up_toggle_visible; }
  bool set_up_toggle_visible(bool v) override { return up_toggle_visible = v; }
  bool get_over_toggle_visible() override { return over_toggle_visible; }
  bool set_over_toggle_visible(bool v) override { return over_toggle_visible = v; }
  bool get_down_toggle_visible() override { return down_toggle_visible; }
  bool set_down_toggle_visible(bool v) override { return down_toggle_visible = v; }
  double get_resize_ratio() override { return resize_ratio; }
  double set_resize_ratio(double v) override { return resize_ratio = v; }
  PointRef get_resize_point() override { return resize_point; }
  PointRef set_resize_point(const PointRef& v) override { return resize_point = v; }
  bool get_has_toggle() override { return has_toggle; }
  bool set_has_toggle(bool v) override { return has_toggle = v; }
  bool get_autoResizeLabel() override { return autoResizeLabel; }
  bool set_autoResizeLabel(bool v) override { return autoResizeLabel = v; }

  KT_UI_WIDGET_ACCESSORS(KtSprite)

 protected:
  // Sends a UI event with this button as sender, no data and `params`.
  void broadcast(const char* event);
  // Label visibility and colour for a handler, by the toggle state.
  void styleLabel(bool visible, bool toggleVisible, const Color& color, const Color& toggleColor);
  // Places the label (and the toggle label) along one axis by the button's rule.
  void placeLabelAlong(bool horizontal);
  // The label's position along one axis, rounded when `round_labels`.
  double labelCoordinate(double buttonCoordinate, double center, double offset) const;

 private:
  // A name for a bitmap source that no other bitmap shares (its nine-slice cuts are keyed by
  // it).
  std::string panelIdFor(const Asset& asset, const std::string& textForm);
  PointRef _size;
};

}  // namespace kite::addons::ui
