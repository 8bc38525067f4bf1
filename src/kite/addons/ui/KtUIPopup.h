#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kite/addons/ui/IKtUIWidget.h"
#include "kite/addons/ui/KtUISubState.h"
#include "kite/addons/ui/QuickSetupParams.h"

namespace kite::math {
class KtPoint;
}

namespace kite::addons::ui {

// The dialog of the UI layer: a UI sub-state over its owner, built from a layout (the default
// popup layout without an id of its own). A click on a button whose first parameter is
// "affirm", "cancel" or "alt" becomes "click_popup" for the owner, and the popup closes.
// It is a widget so that it can send events; its widget members only store their values.
class KtUIPopup : public KtUISubState, public IKtUIWidget {
  VELLUM_CLASS(KtUIPopup)
 public:
  using PointRef = vellum::core::Ref<kite::math::KtPoint>;

  static constexpr const char* CLICK_EVENT = "click_popup";
  static constexpr const char* DEFAULT_LAYOUT = "kite/kite-ui/xml/default_popup";

  void init(uint32_t bgColor = 0);

  std::optional<std::string> name;
  bool broadcastToKtUI = true;
  bool immovable = false;
  double angle = 0;
  int32_t facing = 0;
  bool moves = false;
  PointRef offset;
  PointRef origin;
  PointRef scale;
  PointRef velocity;
  PointRef maxVelocity;
  PointRef acceleration;
  PointRef drag;
  PointRef scrollFactor;
  double x = 0;
  double y = 0;
  // Appended to the parameters of every event that reaches the popup.
  Params params;
  double alpha = 1;
  double _width = 0;
  double _height = 0;
  std::optional<QuickSetupParams> _quickSetupParams;

  // Stores the widget values; nothing on screen follows them.
  virtual bool set_immovable(bool value);
  virtual double set_x(double value);
  virtual double set_y(double value);
  double get_width() override;
  double get_height() override;
  double set_width(double value) override;
  double set_height(double value) override;
  virtual double set_angle(double value);
  virtual double set_alpha(double value);
  virtual int32_t set_facing(int32_t value);
  virtual bool set_moves(bool value);
  virtual PointRef set_offset(const PointRef& value);
  virtual PointRef set_origin(const PointRef& value);
  virtual PointRef set_scale(const PointRef& value);
  virtual PointRef set_scrollFactor(const PointRef& value);
  virtual void reset(double x, double y);
  virtual void setPosition(double x = 0, double y = 0);
  // Applied once, by create.
  virtual void quickSetup(const std::string& title, const std::string& body,
                          const std::optional<std::vector<std::string>>& buttonLabels);
  // The owner as a UI state, or null.
  virtual IKtUIState* castParent();
  virtual Text myGetTextFallback(const Text& flag, const std::string& context, bool safe);
  virtual void _doQuickSetup();
  virtual void _doQuickSetupButtons();

  void create() override;
  void getEvent(const std::string& name, const Sender& sender, const vellum::core::Dynamic& data,
                const Params& params = nullptr) override;

  KT_UI_WIDGET_FIELD_ACCESSORS
};

}  // namespace kite::addons::ui
