#pragma once

#include <cstdint>

namespace kite::addons::ui {

// The UI layer's stock assets: ids of the default widget images, the slices they are cut
// with, the default button frame size and the ids of the default layouts. A widget built
// without an image, slice or layout of its own takes the one named here. The files are assets
// like any other (drawn by make-content into "assets/kite/kite-ui/img/"); only the ids live in
// the program.
class KtUIAssets {
 public:
  KtUIAssets() = delete;

  static constexpr const char* IMG_BUTTON = "kite/kite-ui/img/button.png";
  static constexpr const char* IMG_BUTTON_ARROW_DOWN = "kite/kite-ui/img/button_arrow_down.png";
  static constexpr const char* IMG_BUTTON_ARROW_LEFT = "kite/kite-ui/img/button_arrow_left.png";
  static constexpr const char* IMG_BUTTON_ARROW_RIGHT = "kite/kite-ui/img/button_arrow_right.png";
  static constexpr const char* IMG_BUTTON_ARROW_UP = "kite/kite-ui/img/button_arrow_up.png";
  static constexpr const char* IMG_BUTTON_THIN = "kite/kite-ui/img/button_thin.png";
  static constexpr const char* IMG_BUTTON_TOGGLE = "kite/kite-ui/img/button_toggle.png";
  // The side of the square frames stacked in the button images.
  static constexpr int32_t IMG_BUTTON_SIZE = 18;
  static constexpr const char* IMG_CHECK_MARK = "kite/kite-ui/img/check_mark.png";
  static constexpr const char* IMG_CHECK_BOX = "kite/kite-ui/img/check_box.png";
  static constexpr const char* IMG_CHROME = "kite/kite-ui/img/chrome.png";
  static constexpr const char* IMG_CHROME_LIGHT = "kite/kite-ui/img/chrome_light.png";
  static constexpr const char* IMG_CHROME_FLAT = "kite/kite-ui/img/chrome_flat.png";
  static constexpr const char* IMG_CHROME_INSET = "kite/kite-ui/img/chrome_inset.png";
  static constexpr const char* IMG_RADIO = "kite/kite-ui/img/radio.png";
  static constexpr const char* IMG_RADIO_DOT = "kite/kite-ui/img/radio_dot.png";
  static constexpr const char* IMG_TAB = "kite/kite-ui/img/tab.png";
  static constexpr const char* IMG_TAB_BACK = "kite/kite-ui/img/tab_back.png";
  static constexpr const char* IMG_BOX = "kite/kite-ui/img/box.png";
  static constexpr const char* IMG_DROPDOWN = "kite/kite-ui/img/dropdown_mark.png";
  static constexpr const char* IMG_PLUS = "kite/kite-ui/img/plus_mark.png";
  static constexpr const char* IMG_MINUS = "kite/kite-ui/img/minus_mark.png";
  static constexpr const char* IMG_HILIGHT = "kite/kite-ui/img/hilight.png";
  static constexpr const char* IMG_INVIS = "kite/kite-ui/img/invis.png";
  static constexpr const char* IMG_SWATCH = "kite/kite-ui/img/swatch.png";
  static constexpr const char* IMG_TOOLTIP_ARROW = "kite/kite-ui/img/tooltip_arrow.png";
  static constexpr const char* IMG_FINGER_SMALL = "kite/kite-ui/img/finger_small.png";
  static constexpr const char* IMG_FINGER_BIG = "kite/kite-ui/img/finger_big.png";
  static constexpr const char* SLICE9_BUTTON = "6,6,11,11";
  static constexpr const char* SLICE9_BUTTON_THIN = "2,2,15,15";
  static constexpr const char* SLICE9_BUTTON_TOGGLE = "6,6,11,11";
  static constexpr const char* SLICE9_TAB = "6,6,11,11";
  // Layout ids carry no file extension.
  static constexpr const char* XML_DEFAULTS_ID = "kite/kite-ui/xml/defaults";
  static constexpr const char* XML_DEFAULT_POPUP_ID = "kite/kite-ui/xml/default_popup";
  static constexpr const char* XML_DEFAULT_LOADING_SCREEN_ID =
      "kite/kite-ui/xml/default_loading_screen";
};

}  // namespace kite::addons::ui
