/*
 * Declares the operations shared by UI buttons so that callers need not know the label's type. A
 * caller loads graphics, sets colours and visibilities per pointer state, with a second set for
 * the toggled button, and reads or drives the state through the accessors and forceStateHandler.
 * No state is kept here; the interface only fixes signatures and default arguments.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "kite/system/KtGraphicAsset.h"
#include "vellum/core/Ref.h"

namespace kite {
// Forward declarations are enough, as this class and KtPoint appear only inside Ref.
class KtSprite;
}
namespace kite::math {
class KtPoint;
}

namespace kite::addons::ui {

// What every UI button is, whatever its label's type (the label button, the sprite button):
// what code that holds "some UI button" reads and drives. `KtUITypedButton` implements it.
class IKtUIButton {
 public:
  using Asset = kite::system::KtGraphicAsset;
  using Assets = std::vector<Asset>;
  using Slices = std::vector<std::optional<std::vector<int32_t>>>;
  using Color = std::optional<uint32_t>;

  // Lets a button be deleted through this interface.
  virtual ~IKtUIButton() = default;

  virtual int32_t get_status() = 0;
  virtual int32_t set_status(int32_t value) = 0;
  virtual bool get_toggled() = 0;
  virtual bool set_toggled(bool value) = 0;
  virtual vellum::core::Ref<KtSprite> get_toggle_label() = 0;
  virtual vellum::core::Ref<KtSprite> set_toggle_label(const vellum::core::Ref<KtSprite>& value) = 0;
  // These four pointer queries have no setter in this interface.
  virtual bool get_justMousedOver() = 0;
  virtual bool get_mouseIsOver() = 0;
  virtual bool get_mouseIsOut() = 0;
  virtual bool get_justMousedOut() = 0;

  // Label colours and visibilities per pointer state, untoggled and toggled; a colour that is
  // absent leaves the label's tint alone.
  virtual Color get_up_color() = 0;
  // An engaged 0 is a colour; to go back to leaving the tint alone, pass an absent value.
  virtual Color set_up_color(Color value) = 0;
  virtual Color get_over_color() = 0;
  virtual Color set_over_color(Color value) = 0;
  virtual Color get_down_color() = 0;
  virtual Color set_down_color(Color value) = 0;
  virtual Color get_up_toggle_color() = 0;
  virtual Color set_up_toggle_color(Color value) = 0;
  virtual Color get_over_toggle_color() = 0;
  virtual Color set_over_toggle_color(Color value) = 0;
  virtual Color get_down_toggle_color() = 0;
  virtual Color set_down_toggle_color(Color value) = 0;
  // Plain flags with no absent value: unlike a colour, a visibility is always one or the other.
  virtual bool get_up_visible() = 0;
  virtual bool set_up_visible(bool value) = 0;
  virtual bool get_over_visible() = 0;
  virtual bool set_over_visible(bool value) = 0;
  virtual bool get_down_visible() = 0;
  virtual bool set_down_visible(bool value) = 0;
  virtual bool get_up_toggle_visible() = 0;
  virtual bool set_up_toggle_visible(bool value) = 0;
  virtual bool get_over_toggle_visible() = 0;
  virtual bool set_over_toggle_visible(bool value) = 0;
  virtual bool get_down_toggle_visible() = 0;
  virtual bool set_down_toggle_visible(bool value) = 0;

  virtual double get_resize_ratio() = 0;
  virtual double set_resize_ratio(double value) = 0;
  virtual vellum::core::Ref<kite::math::KtPoint> get_resize_point() = 0;
  virtual vellum::core::Ref<kite::math::KtPoint> set_resize_point(
      const vellum::core::Ref<kite::math::KtPoint>& value) = 0;
  virtual bool get_has_toggle() = 0;
  virtual bool set_has_toggle(bool value) = 0;
  virtual bool get_autoResizeLabel() = 0;
  virtual bool set_autoResizeLabel(bool value) = 0;

  virtual void autoCenterLabel() = 0;
  // Default arguments follow the type the call is made through, so a call through this interface
  // uses those written here even if an override declares others. The slice list and each entry in
  // it may be absent separately.
  virtual void loadGraphicSlice9(std::optional<Assets> assets = std::nullopt, int32_t width = 80,
                                 int32_t height = 20, std::optional<Slices> slices = std::nullopt,
                                 int32_t tile = 0, double ratio = -1, bool toggle = false,
                                 int32_t frameWidth = 0, int32_t frameHeight = 0,
                                 std::optional<std::vector<int32_t>> frameIndices = std::nullopt) = 0;
  virtual void loadGraphicsMultiple(Assets assets, const std::optional<std::string>& key = "") = 0;
  // The key is absent by default here but an empty string in loadGraphicsMultiple, so an
  // implementation can tell the two apart.
  virtual void loadGraphicsUpOverDown(const Asset& asset, bool toggle = false,
                                      const std::optional<std::string>& key = std::nullopt) = 0;
  // "out_button", "over_button", "down_button" or "click_button" runs that handler; any other
  // name, and none, does nothing.
  virtual void forceStateHandler(const std::optional<std::string>& event) = 0;
};

}  // namespace kite::addons::ui
