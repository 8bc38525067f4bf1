/*
 * Checks a set of string and integer constants at run time and compile time. One table pairs each
 * string constant with the literal it must equal, and a single loop compares them. The checks
 * after the loop cover what a table of strings cannot: the exact type of the integer constant, the
 * separate identity of equal-valued constants, and the fact that the holder cannot be default
 * constructed.
 */
#include "kite/addons/ui/KtUIAssets.h"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>

namespace kite::addons::ui {
namespace {

using A = KtUIAssets;

TEST(KtUIAssetsTest, EveryConstantHoldsItsValue) {
  struct Row {
    const char* name;
    const char* value;
    const char* expected;
  };
  // The expected text is written out in full because it does not follow from the constant's name:
  // IMG_DROPDOWN, IMG_PLUS and IMG_MINUS map to files ending in _mark.png. A changed constant
  // needs its row changed by hand.
  const Row rows[] = {
      {"IMG_BUTTON", A::IMG_BUTTON, "kite/kite-ui/img/button.png"},
      {"IMG_BUTTON_ARROW_DOWN", A::IMG_BUTTON_ARROW_DOWN, "kite/kite-ui/img/button_arrow_down.png"},
      {"IMG_BUTTON_ARROW_LEFT", A::IMG_BUTTON_ARROW_LEFT, "kite/kite-ui/img/button_arrow_left.png"},
      {"IMG_BUTTON_ARROW_RIGHT", A::IMG_BUTTON_ARROW_RIGHT,
       "kite/kite-ui/img/button_arrow_right.png"},
      {"IMG_BUTTON_ARROW_UP", A::IMG_BUTTON_ARROW_UP, "kite/kite-ui/img/button_arrow_up.png"},
      {"IMG_BUTTON_THIN", A::IMG_BUTTON_THIN, "kite/kite-ui/img/button_thin.png"},
      {"IMG_BUTTON_TOGGLE", A::IMG_BUTTON_TOGGLE, "kite/kite-ui/img/button_toggle.png"},
      {"IMG_CHECK_MARK", A::IMG_CHECK_MARK, "kite/kite-ui/img/check_mark.png"},
      {"IMG_CHECK_BOX", A::IMG_CHECK_BOX, "kite/kite-ui/img/check_box.png"},
      {"IMG_CHROME", A::IMG_CHROME, "kite/kite-ui/img/chrome.png"},
      {"IMG_CHROME_LIGHT", A::IMG_CHROME_LIGHT, "kite/kite-ui/img/chrome_light.png"},
      {"IMG_CHROME_FLAT", A::IMG_CHROME_FLAT, "kite/kite-ui/img/chrome_flat.png"},
      {"IMG_CHROME_INSET", A::IMG_CHROME_INSET, "kite/kite-ui/img/chrome_inset.png"},
      {"IMG_RADIO", A::IMG_RADIO, "kite/kite-ui/img/radio.png"},
      {"IMG_RADIO_DOT", A::IMG_RADIO_DOT, "kite/kite-ui/img/radio_dot.png"},
      {"IMG_TAB", A::IMG_TAB, "kite/kite-ui/img/tab.png"},
      {"IMG_TAB_BACK", A::IMG_TAB_BACK, "kite/kite-ui/img/tab_back.png"},
      {"IMG_BOX", A::IMG_BOX, "kite/kite-ui/img/box.png"},
      {"IMG_DROPDOWN", A::IMG_DROPDOWN, "kite/kite-ui/img/dropdown_mark.png"},
      {"IMG_PLUS", A::IMG_PLUS, "kite/kite-ui/img/plus_mark.png"},
      {"IMG_MINUS", A::IMG_MINUS, "kite/kite-ui/img/minus_mark.png"},
      {"IMG_HILIGHT", A::IMG_HILIGHT, "kite/kite-ui/img/hilight.png"},
      {"IMG_INVIS", A::IMG_INVIS, "kite/kite-ui/img/invis.png"},
      {"IMG_SWATCH", A::IMG_SWATCH, "kite/kite-ui/img/swatch.png"},
      {"IMG_TOOLTIP_ARROW", A::IMG_TOOLTIP_ARROW, "kite/kite-ui/img/tooltip_arrow.png"},
      {"IMG_FINGER_SMALL", A::IMG_FINGER_SMALL, "kite/kite-ui/img/finger_small.png"},
      {"IMG_FINGER_BIG", A::IMG_FINGER_BIG, "kite/kite-ui/img/finger_big.png"},
      {"SLICE9_BUTTON", A::SLICE9_BUTTON, "6,6,11,11"},
      {"SLICE9_BUTTON_THIN", A::SLICE9_BUTTON_THIN, "2,2,15,15"},
      {"SLICE9_BUTTON_TOGGLE", A::SLICE9_BUTTON_TOGGLE, "6,6,11,11"},
      {"SLICE9_TAB", A::SLICE9_TAB, "6,6,11,11"},
      {"XML_DEFAULTS_ID", A::XML_DEFAULTS_ID, "kite/kite-ui/xml/defaults"},
      {"XML_DEFAULT_POPUP_ID", A::XML_DEFAULT_POPUP_ID, "kite/kite-ui/xml/default_popup"},
      {"XML_DEFAULT_LOADING_SCREEN_ID", A::XML_DEFAULT_LOADING_SCREEN_ID,
       "kite/kite-ui/xml/default_loading_screen"},
  };
  // One side is turned into a std::string so that the characters are compared; two const char*
  // operands would compare addresses. The name is streamed so that a failure tells which row
  // broke.
  for (const auto& row : rows) EXPECT_EQ(std::string(row.value), row.expected) << row.name;
  // decltype on the member name gives its declared type with const, so a change to another integer
  // width stops the build even if the value stays 18.
  static_assert(std::is_same_v<decltype(A::IMG_BUTTON_SIZE), const int32_t>);
  EXPECT_EQ(A::IMG_BUTTON_SIZE, 18);
  // Three constants of one value stay three constants.
  EXPECT_NE(&A::SLICE9_BUTTON, &A::SLICE9_TAB);
  // The addresses are those of the constants themselves, not of their text, so this holds even if
  // the compiler merges the equal literals "6,6,11,11".
  EXPECT_NE(&A::SLICE9_BUTTON, &A::SLICE9_BUTTON_TOGGLE);
  static_assert(!std::is_default_constructible_v<KtUIAssets>);
}

}  // namespace
}  // namespace kite::addons::ui
