#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "vellum/core/Callable.h"

namespace vellum::core {
class RegExp;
}

namespace kite::util {

struct HarmonyColors;
struct TriadicColors;

// The engine's colour: one 32-bit ARGB value, 0xAARRGGBB, copied and compared as the plain
// integer; an integer and a colour convert into each other without a change of bits.
// Channels read unsigned (alpha of 0xFF000000 is 255). Integer channel inputs are clamped to
// 0..255; fractions f become floor(f × 255 + 0.5) clamped, NaN giving 0. Setters return the
// value they were given, not the clamped one.
class KtColor {
 public:
  static const KtColor TRANSPARENT;
  static const KtColor WHITE;
  static const KtColor GRAY;
  static const KtColor BLACK;
  static const KtColor GREEN;  // half intensity; full green is LIME
  static const KtColor LIME;
  static const KtColor YELLOW;
  static const KtColor ORANGE;
  static const KtColor RED;
  static const KtColor PURPLE;
  static const KtColor BLUE;
  static const KtColor BROWN;
  static const KtColor PINK;
  static const KtColor MAGENTA;
  static const KtColor CYAN;

  constexpr KtColor() = default;
  constexpr KtColor(int32_t value) : _value(static_cast<uint32_t>(value)) {}  // NOLINT
  constexpr KtColor(uint32_t value) : _value(value) {}                        // NOLINT
  constexpr explicit operator int32_t() const { return static_cast<int32_t>(_value); }
  constexpr explicit operator uint32_t() const { return _value; }
  constexpr bool operator==(const KtColor&) const = default;

  // Construction.
  static constexpr KtColor _new(int32_t value = 0) { return KtColor(value); }
  static constexpr KtColor fromInt(int32_t value) { return KtColor(value); }
  static constexpr KtColor fromRGB(int32_t red, int32_t green, int32_t blue, int32_t alpha = 255) {
    return KtColor().setRGB(red, green, blue, alpha);
  }
  static KtColor fromRGBFloat(double red, double green, double blue, double alpha = 1);
  // "0x" or "#" with 6 or 8 hexadecimal digits (6 are opaque), or a colour name in any case;
  // blanks around are ignored. Anything else gives no colour; nothing raises.
  static std::optional<KtColor> fromString(std::string_view text);
  static constexpr int32_t boundChannel(int32_t value) {
    return value > 255 ? 255 : (value < 0 ? 0 : value);
  }
  // The named colours by upper-case name.
  static const std::unordered_map<std::string, KtColor>& colorLookup();
  // "^(0x|#)(([A-F0-9]{2}){3,4})$", ignoring case; group 2 holds the digits. Engine thread only.
  static vellum::core::RegExp& COLOR_REGEX();

  constexpr KtColor setRGB(int32_t red, int32_t green, int32_t blue, int32_t alpha = 255) {
    _value = static_cast<uint32_t>(boundChannel(alpha)) << 24 |
             static_cast<uint32_t>(boundChannel(red)) << 16 |
             static_cast<uint32_t>(boundChannel(green)) << 8 |
             static_cast<uint32_t>(boundChannel(blue));
    return *this;
  }
  KtColor setRGBFloat(double red, double green, double blue, double alpha = 1);
  constexpr KtColor to24Bit() const { return KtColor(_value & 0x00FFFFFFu); }
  // "0x80FF0000" by default; upper-case digits, two a channel.
  std::string toHexString(bool alpha = true, bool prefix = true) const;
  // "#RRGGBB", no alpha.
  std::string toWebString() const;
  constexpr int32_t getThis() const { return static_cast<int32_t>(_value); }
  void validate() const {}

  // Channels, 0..255.
  constexpr int32_t get_red() const { return static_cast<int32_t>(_value >> 16 & 0xFF); }
  constexpr int32_t get_green() const { return static_cast<int32_t>(_value >> 8 & 0xFF); }
  constexpr int32_t get_blue() const { return static_cast<int32_t>(_value & 0xFF); }
  constexpr int32_t get_alpha() const { return static_cast<int32_t>(_value >> 24 & 0xFF); }
  constexpr int32_t set_red(int32_t value) { return setChannel(16, value); }
  constexpr int32_t set_green(int32_t value) { return setChannel(8, value); }
  constexpr int32_t set_blue(int32_t value) { return setChannel(0, value); }
  constexpr int32_t set_alpha(int32_t value) { return setChannel(24, value); }

  // Channels as fractions, channel / 255.
  double get_redFloat() const { return get_red() / 255.0; }
  double get_greenFloat() const { return get_green() / 255.0; }
  double get_blueFloat() const { return get_blue() / 255.0; }
  double get_alphaFloat() const { return get_alpha() / 255.0; }
  double set_redFloat(double value);
  double set_greenFloat(double value);
  double set_blueFloat(double value);
  double set_alphaFloat(double value);

  // Colour spaces. The saturation is the HSB one; the HSL operations take it too.
  double maxColor() const;
  double minColor() const;
  // The circular hue in [0, 360) from atan2; grays have hue 0.
  double get_hue() const;
  double get_saturation() const;
  double get_brightness() const;
  double get_lightness() const;
  double get_cyan() const;
  double get_magenta() const;
  double get_yellow() const;
  double get_black() const;
  double set_hue(double value);
  double set_saturation(double value);
  double set_brightness(double value);
  double set_lightness(double value);
  double set_cyan(double value);
  double set_magenta(double value);
  double set_yellow(double value);
  double set_black(double value);

  static KtColor fromHSB(double hue, double saturation, double brightness, double alpha = 1);
  static KtColor fromHSL(double hue, double saturation, double lightness, double alpha = 1);
  static KtColor fromCMYK(double cyan, double magenta, double yellow, double black,
                          double alpha = 1);
  KtColor setHSB(double hue, double saturation, double brightness, double alpha);
  KtColor setHSL(double hue, double saturation, double lightness, double alpha);
  KtColor setCMYK(double cyan, double magenta, double yellow, double black, double alpha = 1);
  // The step the HSB and HSL forms share. Hues outside [0, 360) are taken round the circle
  // (-30 is 330); a hue that is not a number leaves the colour unchanged.
  KtColor setHSChromaMatch(double hue, double saturation, double chroma, double match,
                           double alpha);

  // Blends; the results are opaque.
  static KtColor multiply(KtColor lhs, KtColor rhs);
  static KtColor add(KtColor lhs, KtColor rhs);
  static KtColor subtract(KtColor lhs, KtColor rhs);
  KtColor getInverted() const;
  // The factor is bounded to 0..1.
  KtColor getDarkened(double factor = 0.2) const;
  KtColor getLightened(double factor = 0.2) const;
  // Per channel c1 + (c2 − c1) × factor, truncated, clamped; factors outside 0..1 extrapolate.
  static KtColor interpolate(KtColor color1, KtColor color2, double factor = 0.5);
  // `steps` colours from color1 to color2 through ease (identity when null); one step gives
  // color1, none or fewer give an empty list.
  static std::vector<KtColor> gradient(
      KtColor color1, KtColor color2, int32_t steps,
      const vellum::core::Callable<double(double)>& ease = nullptr);

  // Harmonies turn the hue, truncated to whole degrees, on the circle 0..359.
  KtColor getComplementHarmony() const;
  HarmonyColors getAnalogousHarmony(int32_t threshold = 30) const;
  HarmonyColors getSplitComplementHarmony(int32_t threshold = 30) const;
  TriadicColors getTriadicHarmony() const;
  // The 360 fully saturated, fully bright hues 0..359 with the given alpha.
  static std::vector<KtColor> getHSBColorWheel(int32_t alpha = 255);
  // Hex form, channels in decimal, then hue, saturation, brightness and lightness to 2
  // decimals, on three lines.
  std::string getColorInfo() const;

 private:
  constexpr int32_t setChannel(int shift, int32_t value) {
    _value = (_value & ~(0xFFu << shift)) | static_cast<uint32_t>(boundChannel(value)) << shift;
    return value;
  }
  // fromHSB at the whole-degree hue with this colour's saturation, brightness and alpha.
  KtColor atHue(int32_t hue) const;

  uint32_t _value = 0;
};

inline constexpr KtColor KtColor::TRANSPARENT{0x00000000u};
inline constexpr KtColor KtColor::WHITE{0xFFFFFFFFu};
inline constexpr KtColor KtColor::GRAY{0xFF808080u};
inline constexpr KtColor KtColor::BLACK{0xFF000000u};
inline constexpr KtColor KtColor::GREEN{0xFF008000u};
inline constexpr KtColor KtColor::LIME{0xFF00FF00u};
inline constexpr KtColor KtColor::YELLOW{0xFFFFFF00u};
inline constexpr KtColor KtColor::ORANGE{0xFFFFA500u};
inline constexpr KtColor KtColor::RED{0xFFFF0000u};
inline constexpr KtColor KtColor::PURPLE{0xFF800080u};
inline constexpr KtColor KtColor::BLUE{0xFF0000FFu};
inline constexpr KtColor KtColor::BROWN{0xFF8B4513u};
inline constexpr KtColor KtColor::PINK{0xFFFFC0CBu};
inline constexpr KtColor KtColor::MAGENTA{0xFFFF00FFu};
inline constexpr KtColor KtColor::CYAN{0xFF00FFFFu};

}  // namespace kite::util

// The harmony records, so that every user of the harmonies has them complete.
#include "kite/util/HarmonyColors.h"
#include "kite/util/TriadicColors.h"
