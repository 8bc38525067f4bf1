/*
 * Turns text, float fractions, HSB, HSL and CMYK values into packed colours with one byte per
 * channel, and derives hues, blends, gradients and harmonies from them. The factories start from a
 * default colour and call the matching setter; HSB and HSL share one chroma routine, which like
 * CMYK ends in setRGBFloat, where fractions become bytes. Nothing but those bytes is kept, so hue,
 * saturation or ink values are recomputed on each read and carry the rounding of the last write.
 * The text pattern and the name table are shared statics created on first use.
 */
#include "kite/util/KtColor.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "kite/math/KtMath.h"
#include "vellum/core/Num.h"
#include "vellum/core/RegExp.h"

namespace kite::util {

using kite::math::KtMath;
using vellum::core::Num;

namespace {

constexpr double SQRT3 = 1.7320508075688772;

// floor(f × 255 + 0.5) clamped to 0..255. The clamp is taken before the integer conversion,
// since a 32-bit cast of a large fraction would wrap into a meaningless channel.
int32_t fractionChannel(double f) {
  // Rounds to the nearest byte, with halves going up: 0.5 gives floor(128.0) = 128.
  double v = std::floor(f * 255 + 0.5);
  if (!(v > 0)) return 0;  // also NaN
  return v >= 255 ? 255 : Num::toInt(v);
}

// Truncated c1 + (c2 − c1) × factor, clamped before the conversion for the same reason.
int32_t interpolateChannel(int32_t c1, int32_t c2, double factor) {
  // Unlike fractionChannel this drops the fraction: halfway from 0 to 255 is 127.5 and gives 127.
  // A factor outside 0..1 runs past the end colours until the clamp stops it.
  double v = std::trunc(c1 + (c2 - c1) * factor);
  if (!(v > 0)) return 0;
  return v >= 255 ? 255 : Num::toInt(v);
}

// The range from tab to carriage return also takes in newline, vertical tab and form feed.
bool isTrimmed(char c) {
  return c == ' ' || (c >= '\t' && c <= '\r');
}

void appendHexByte(std::string& out, int32_t byte) {
  static constexpr char DIGITS[] = "0123456789ABCDEF";
  out += DIGITS[(byte >> 4) & 0xF];
  out += DIGITS[byte & 0xF];
}

// Whole degrees wrapped onto 0..359. The turn is reduced first so that no threshold, however
// large, overflows the sum; the result is the same as the exact sum wrapped.
int32_t turnHue(int32_t hue, int32_t turn) {
  // The remainder keeps the sign of the turn, so hue 10 turned by -30 is -20 and wraps to 340.
  return KtMath::wrap(hue + turn % 360, 0, 359);
}

}  // namespace

KtColor KtColor::fromRGBFloat(double red, double green, double blue, double alpha) {
  return KtColor().setRGBFloat(red, green, blue, alpha);
}

// Tries the hex form first, then the colour names, both without regard to case or surrounding
// white space. Text that is neither gives nullopt, not a default colour.
std::optional<KtColor> KtColor::fromString(std::string_view text) {
  size_t begin = 0, end = text.size();
  while (begin < end && isTrimmed(text[begin])) ++begin;
  while (end > begin && isTrimmed(text[end - 1])) --end;
  std::string trimmed(text.substr(begin, end - begin));

  auto& regex = COLOR_REGEX();
  if (regex.match(trimmed)) {
    // Group 2 is the digits without their prefix. It is copied out at once because the match
    // result lives in the shared regex object and the next match replaces it.
    std::string digits = *regex.matched(2);
    // Putting 0x in front lets the # form parse as hexadecimal too.
    KtColor color(Num::parseInt("0x" + digits));
    // Six digits leave the alpha byte at 0, which would be fully transparent, so "#FF8000" becomes
    // 0xFFFF8000. Eight digits bring their own alpha, in front.
    if (digits.size() == 6) color.set_alpha(255);
    return color;
  }
  // The table keys are upper case, so a name added there in lower case would never be found.
  for (char& c : trimmed)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  const auto& lookup = colorLookup();
  auto it = lookup.find(trimmed);
  if (it != lookup.end()) return it->second;
  return std::nullopt;
}

const std::unordered_map<std::string, KtColor>& KtColor::colorLookup() {
  static const std::unordered_map<std::string, KtColor> lookup{{"TRANSPARENT", TRANSPARENT},
                                                               {"WHITE", WHITE},
                                                               {"GRAY", GRAY},
                                                               {"BLACK", BLACK},
                                                               {"GREEN", GREEN},
                                                               {"LIME", LIME},
                                                               {"YELLOW", YELLOW},
                                                               {"ORANGE", ORANGE},
                                                               {"RED", RED},
                                                               {"PURPLE", PURPLE},
                                                               {"BLUE", BLUE},
                                                               {"BROWN", BROWN},
                                                               {"PINK", PINK},
                                                               {"MAGENTA", MAGENTA},
                                                               {"CYAN", CYAN}};
  return lookup;
}

vellum::core::RegExp& KtColor::COLOR_REGEX() {
  // Three or four pairs of hex digits, so 6 or 8 in all; the short three-digit web form does not
  // match.
  static vellum::core::RegExp regex("^(0x|#)(([A-F0-9]{2}){3,4})$", "i");
  return regex;
}

KtColor KtColor::setRGBFloat(double red, double green, double blue, double alpha) {
  return setRGB(fractionChannel(red), fractionChannel(green), fractionChannel(blue),
                fractionChannel(alpha));
}

// Alpha leads when asked for, so opaque red with both flags is "0xFFFF0000". Each channel takes
// exactly two digits, and fromString accepts the prefixed result.
std::string KtColor::toHexString(bool alpha, bool prefix) const {
  std::string out = prefix ? "0x" : "";
  if (alpha) appendHexByte(out, get_alpha());
  appendHexByte(out, get_red());
  appendHexByte(out, get_green());
  appendHexByte(out, get_blue());
  return out;
}

std::string KtColor::toWebString() const {
  return "#" + toHexString(false, false);
}

// The shift selects the channel's byte: alpha 24, red 16, green 8, blue 0. These setters return
// the value as passed, not as stored: 0.5 is returned although the byte holds 128.
double KtColor::set_redFloat(double value) {
  setChannel(16, fractionChannel(value));
  return value;
}
double KtColor::set_greenFloat(double value) {
  setChannel(8, fractionChannel(value));
  return value;
}
double KtColor::set_blueFloat(double value) {
  setChannel(0, fractionChannel(value));
  return value;
}
double KtColor::set_alphaFloat(double value) {
  setChannel(24, fractionChannel(value));
  return value;
}

double KtColor::maxColor() const {
  return std::max(get_redFloat(), std::max(get_greenFloat(), get_blueFloat()));
}

double KtColor::minColor() const {
  return std::min(get_redFloat(), std::min(get_greenFloat(), get_blueFloat()));
}

double KtColor::get_hue() const {
  double r = get_redFloat(), g = get_greenFloat(), b = get_blueFloat();
  // Treats the channels as three axes 120 degrees apart and takes the angle of their sum. Pure
  // green gives atan2(1.73, -1), which is 120 degrees; pure blue gives -120, moved to 240 below.
  // Greys have no direction and yield 0.
  double angle = std::atan2(SQRT3 * (g - b), 2 * r - g - b);
  double hue = angle == 0 ? 0 : angle * 180 / std::numbers::pi;
  return hue < 0 ? hue + 360 : hue;
}

double KtColor::get_saturation() const {
  double max = maxColor();
  // Black has no largest channel to divide by, so it counts as unsaturated.
  return max == 0 ? 0 : (max - minColor()) / max;
}

double KtColor::get_brightness() const {
  return maxColor();
}

double KtColor::get_lightness() const {
  return (maxColor() + minColor()) / 2;
}

double KtColor::get_black() const {
  return 1 - get_brightness();
}

double KtColor::get_cyan() const {
  double k = get_black();
  // Black ink is taken out first and the rest scaled to what remains: red 0.2 with a largest
  // channel of 0.8 has k = 0.2 and cyan 0.6 / 0.8 = 0.75. Pure black would divide by zero, hence
  // the test for 1; magenta and yellow work alike.
  return k == 1 ? 0 : (1 - get_redFloat() - k) / (1 - k);
}

double KtColor::get_magenta() const {
  double k = get_black();
  return k == 1 ? 0 : (1 - get_greenFloat() - k) / (1 - k);
}

double KtColor::get_yellow() const {
  double k = get_black();
  return k == 1 ? 0 : (1 - get_blueFloat() - k) / (1 - k);
}

double KtColor::set_hue(double value) {
  // The other components are read from the old colour before anything is written. A grey has
  // saturation 0, so a new hue does not show and is not remembered.
  setHSB(value, get_saturation(), get_brightness(), get_alphaFloat());
  return value;
}
double KtColor::set_saturation(double value) {
  // A grey reports hue 0, so raising its saturation tints it red.
  setHSB(get_hue(), value, get_brightness(), get_alphaFloat());
  return value;
}
double KtColor::set_brightness(double value) {
  setHSB(get_hue(), get_saturation(), value, get_alphaFloat());
  return value;
}
double KtColor::set_lightness(double value) {
  setHSL(get_hue(), get_saturation(), value, get_alphaFloat());
  return value;
}
double KtColor::set_cyan(double value) {
  // On pure black the ink setters change nothing visible, since the black share multiplies each
  // channel by 0.
  setCMYK(value, get_magenta(), get_yellow(), get_black(), get_alphaFloat());
  return value;
}
double KtColor::set_magenta(double value) {
  setCMYK(get_cyan(), value, get_yellow(), get_black(), get_alphaFloat());
  return value;
}
double KtColor::set_yellow(double value) {
  setCMYK(get_cyan(), get_magenta(), value, get_black(), get_alphaFloat());
  return value;
}
double KtColor::set_black(double value) {
  setCMYK(get_cyan(), get_magenta(), get_yellow(), value, get_alphaFloat());
  return value;
}

KtColor KtColor::fromHSB(double hue, double saturation, double brightness, double alpha) {
  return KtColor().setHSB(hue, saturation, brightness, alpha);
}

KtColor KtColor::fromHSL(double hue, double saturation, double lightness, double alpha) {
  return KtColor().setHSL(hue, saturation, lightness, alpha);
}

KtColor KtColor::fromCMYK(double cyan, double magenta, double yellow, double black, double alpha) {
  return KtColor().setCMYK(cyan, magenta, yellow, black, alpha);
}

KtColor KtColor::setHSB(double hue, double saturation, double brightness, double alpha) {
  double chroma = brightness * saturation;
  // The match is the lowest channel and match plus chroma the highest: brightness 0.8 with
  // saturation 0.5 gives 0.4 and 0.8.
  double match = brightness - chroma;
  return setHSChromaMatch(hue, saturation, chroma, match, alpha);
}

KtColor KtColor::setHSL(double hue, double saturation, double lightness, double alpha) {
  // Chroma can be widest at lightness 0.5 and shrinks to 0 at black and white. Lightness 0.25 with
  // saturation 1 gives chroma 0.5 and match 0, so the channels span 0 to 0.5.
  double chroma = (1 - std::fabs(2 * lightness - 1)) * saturation;
  double match = lightness - chroma / 2;
  return setHSChromaMatch(hue, saturation, chroma, match, alpha);
}

KtColor KtColor::setCMYK(double cyan, double magenta, double yellow, double black, double alpha) {
  return setRGBFloat((1 - cyan) * (1 - black), (1 - magenta) * (1 - black),
                     (1 - yellow) * (1 - black), alpha);
}

// Splits the hue circle into six sectors of 60 degrees. In each, one channel is at the top, one at
// the match and the third in between. Saturation is unused because the chroma already contains it.
KtColor KtColor::setHSChromaMatch(double hue, double /*saturation*/, double chroma, double match,
                                  double alpha) {
  double h = std::fmod(hue, 360);
  // A NaN or infinite hue leaves the whole colour as it was, alpha included.
  if (std::isnan(h)) return *this;
  if (h < 0) h += 360;
  if (h >= 360) h = 0;  // a tiny negative hue plus 360 can round up to 360
  double hD = h / 60;
  // The middle channel climbs through even sectors and falls through odd ones: hue 30 and hue 90
  // both put it half a chroma above the match.
  double mid = chroma * (1 - std::fabs(std::fmod(hD, 2) - 1)) + match;
  double top = chroma + match;
  // The hue is below 360 here, so the sector is 0 to 5. Hue 200 gives 3.33 and case 3: blue
  // highest, green between, red lowest.
  switch (Num::toInt(hD)) {
    case 0:
      return setRGBFloat(top, mid, match, alpha);
    case 1:
      return setRGBFloat(mid, top, match, alpha);
    case 2:
      return setRGBFloat(match, top, mid, alpha);
    case 3:
      return setRGBFloat(match, mid, top, alpha);
    case 4:
      return setRGBFloat(mid, match, top, alpha);
    case 5:
      return setRGBFloat(top, match, mid, alpha);
    default:
      return *this;
  }
}

// The alpha of both operands is ignored, as it is in add and subtract.
KtColor KtColor::multiply(KtColor lhs, KtColor rhs) {
  return fromRGBFloat(lhs.get_redFloat() * rhs.get_redFloat(),
                      lhs.get_greenFloat() * rhs.get_greenFloat(),
                      lhs.get_blueFloat() * rhs.get_blueFloat());
}

KtColor KtColor::add(KtColor lhs, KtColor rhs) {
  // Sums can reach 510, and differences in subtract -255; they are passed on unclamped, so range
  // handling rests with fromRGB.
  return fromRGB(lhs.get_red() + rhs.get_red(), lhs.get_green() + rhs.get_green(),
                 lhs.get_blue() + rhs.get_blue());
}

KtColor KtColor::subtract(KtColor lhs, KtColor rhs) {
  return fromRGB(lhs.get_red() - rhs.get_red(), lhs.get_green() - rhs.get_green(),
                 lhs.get_blue() - rhs.get_blue());
}

KtColor KtColor::getInverted() const {
  // Flipping the lower 24 bits turns each colour channel c into 255 - c and keeps alpha; inverting
  // twice restores the colour.
  return KtColor(_value ^ 0x00FFFFFFu);
}

KtColor KtColor::getDarkened(double factor) const {
  // With the factor held to 0..1 the lightness cannot leave its range; 1 gives black here and
  // white in getLightened.
  factor = KtMath::bound(factor, 0.0, 1.0);
  KtColor out = *this;
  out.set_lightness(out.get_lightness() * (1 - factor));
  return out;
}

KtColor KtColor::getLightened(double factor) const {
  factor = KtMath::bound(factor, 0.0, 1.0);
  KtColor out = *this;
  double lightness = out.get_lightness();
  out.set_lightness(lightness + (1 - lightness) * factor);
  return out;
}

KtColor KtColor::interpolate(KtColor color1, KtColor color2, double factor) {
  return fromRGB(interpolateChannel(color1.get_red(), color2.get_red(), factor),
                 interpolateChannel(color1.get_green(), color2.get_green(), factor),
                 interpolateChannel(color1.get_blue(), color2.get_blue(), factor),
                 interpolateChannel(color1.get_alpha(), color2.get_alpha(), factor));
}

std::vector<KtColor> KtColor::gradient(KtColor color1, KtColor color2, int32_t steps,
                                       const vellum::core::Callable<double(double)>& ease) {
  std::vector<KtColor> out;
  // Must come before the reserve, where a negative count would convert to a huge size.
  if (steps <= 0) return out;
  out.reserve(static_cast<size_t>(steps));
  for (int32_t i = 0; i < steps; ++i) {
    // One step would be 0 / 0; it is the start colour.
    double ratio = steps == 1 ? 0.0 : static_cast<double>(i) / (steps - 1);
    // Both end colours are included without an ease: 5 steps use 0, 0.25, 0.5, 0.75 and 1. An ease
    // may overshoot that range, since interpolate clamps each channel.
    out.push_back(interpolate(color1, color2, ease ? ease(ratio) : ratio));
  }
  return out;
}

KtColor KtColor::atHue(int32_t hue) const {
  // A grey ignores the hue, so its harmonies repeat the same grey.
  return fromHSB(hue, get_saturation(), get_brightness(), get_alphaFloat());
}

KtColor KtColor::getComplementHarmony() const {
  return atHue(turnHue(Num::toInt(get_hue()), 180));
}

HarmonyColors KtColor::getAnalogousHarmony(int32_t threshold) const {
  int32_t hue = Num::toInt(get_hue());
  // The threshold is reduced before it is negated, because the lowest 32-bit value has no positive
  // counterpart. Hue 10 with threshold 30 gives 340 and 40.
  return {*this, atHue(turnHue(hue, -(threshold % 360))), atHue(turnHue(hue, threshold))};
}

HarmonyColors KtColor::getSplitComplementHarmony(int32_t threshold) const {
  int32_t opposite = turnHue(Num::toInt(get_hue()), 180);
  // The pair lies around the opposite hue: from hue 10 with threshold 30, the opposite is 190 and
  // the results 160 and 220.
  return {*this, atHue(turnHue(opposite, -(threshold % 360))), atHue(turnHue(opposite, threshold))};
}

TriadicColors KtColor::getTriadicHarmony() const {
  KtColor second = atHue(turnHue(Num::toInt(get_hue()), 120));
  // Measured from the hue of the second colour as stored, so that colour's byte rounding carries
  // into the third.
  return {*this, second, atHue(turnHue(Num::toInt(second.get_hue()), 120))};
}

std::vector<KtColor> KtColor::getHSBColorWheel(int32_t alpha) {
  std::vector<KtColor> wheel;
  wheel.reserve(360);
  // The index equals the hue in degrees, so entry 120 is pure green. Alpha comes in as a byte and
  // is scaled to a fraction.
  for (int32_t hue = 0; hue < 360; ++hue) wheel.push_back(fromHSB(hue, 1, 1, alpha / 255.0));
  return wheel;
}

std::string KtColor::getColorInfo() const {
  // Two decimals are enough for display; the channels print as whole bytes, the hue in degrees and
  // the rest as fractions.
  auto rounded = [](double v) { return Num::toText(KtMath::roundDecimal(v, 2)); };
  return toHexString() + "\nAlpha: " + Num::toText(get_alpha()) +
         " Red: " + Num::toText(get_red()) + " Green: " + Num::toText(get_green()) +
         " Blue: " + Num::toText(get_blue()) + "\nHue: " + rounded(get_hue()) +
         " Saturation: " + rounded(get_saturation()) + " Brightness: " + rounded(get_brightness()) +
         " Lightness: " + rounded(get_lightness());
}

}  // namespace kite::util
