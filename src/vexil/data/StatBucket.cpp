/*
 * Formats a stat's value and its bonus as one display text. init settles the defaults; print then
 * scales both numbers by the multiplier, rounds them by the format, pads them with zeros and joins
 * them with a spacer that marks off the bonus.
 */
#include "vexil/data/StatBucket.h"

#include <algorithm>

#include "vellum/core/Num.h"
#include "vexil/util/Conventions.h"
#include "vexil/enums/NumFormats.h"

namespace com::corvanta::vexil {

using enums::NumFormat;

void StatBucket::init(std::optional<std::string> stat_, bool visible_,
                      std::optional<std::string> name_, std::optional<std::string> shortName_,
                      std::optional<std::string> description_, std::optional<std::string> format_,
                      std::optional<int32_t> decimals_, std::optional<int32_t> digits_,
                      std::optional<double> multiplier_) {
  stat = std::move(stat_);
  visible = visible_;
  name = std::move(name_);
  shortName = shortName_.value_or("");
  description = description_.value_or("");
  format = enums::NumFormats::fromString(format_.value_or("decimal"));
  // At most 9, so that the power of ten print builds fits 32 bits; -1 means no rounding.
  decimals = std::clamp(decimals_.value_or(-1), -1, 9);
  digits = digits_.value_or(-1);
  multiplier = multiplier_.value_or(1);
}

// The minus sign counts toward the length and the zeros go in behind it: "-5" at 4 digits becomes
// "-005". A digits of 0 or less leaves the text alone.
std::string StatBucket::padText(std::string text, int32_t digits) {
  if (digits <= 0 || text.size() >= static_cast<size_t>(digits)) return text;
  const size_t zeros = static_cast<size_t>(digits) - text.size();
  const size_t at = !text.empty() && text[0] == '-' ? 1 : 0;
  text.insert(at, zeros, '0');
  return text;
}

std::string StatBucket::pad(int32_t digits_, double value) {
  return padText(Conventions::print(value), digits_);
}

std::string StatBucket::print(double value, double bonus, std::optional<std::string_view> spacer) {
  const std::string space(spacer.value_or("@"));
  value *= multiplier;
  bonus *= multiplier;

  // Stays 1 when decimals is 0 or -1; the cases below test for -1 themselves before rounding.
  int32_t factor = 1;
  for (int32_t i = 0; i < decimals; ++i) factor *= 10;
  auto roundDown = [&](double v) { return Conventions::floorInt(v * factor) / double(factor); };

  std::string valueText, bonusText;
  switch (format) {
    case NumFormat::Integer: {
      const int32_t whole = Conventions::toInt(value);
      const int32_t total = Conventions::toInt(value + bonus);
      // The bonus is the difference of the two whole numbers, so the shown parts add up to the
      // shown total: 1.6 with 0.6 gives 1 and 1, for a total of 2.
      const int32_t wholeBonus = vellum::core::Num::wrapSub(total, whole);
      valueText = padText(Conventions::print(whole), digits);
      bonusText = padText(Conventions::print(wholeBonus), digits);
      break;
    }
    case NumFormat::Decimal: {
      double v = value, b = bonus;
      if (decimals != -1) {
        v = roundDown(value);
        // What rounding took from the value goes to the bonus: with 0 decimals, 1.6 and 0.6 give 1
        // and, from 1.2, another 1.
        b = roundDown(value + bonus - v);
      }
      valueText = pad(digits, v);
      bonusText = pad(digits, b);
      break;
    }
    case NumFormat::Percent: {
      // The bonus is shown as a percentage too, rounded like the value.
      double v = value * 100, b = bonus * 100;
      if (decimals != -1) {
        v = roundDown(v);
        b = roundDown(b);
      }
      // The percent sign is added after padding, so it does not count as a digit; the bonus gets
      // its own at the very end.
      valueText = pad(digits, v) + "%";
      bonusText = pad(digits, b);
      break;
    }
  }

  std::string sign = "+";
  // With nothing to add to, the bonus stands alone without a plus. The scaled value is tested, not
  // its text, so 0.4 shown as "0" still keeps both parts.
  if (value == 0 && bonus != 0) {
    valueText.clear();
    sign.clear();
  }
  if (bonus == 0) return valueText;
  // Drops the zeros before the point of a bonus that follows a value: 3 with 0.5 gives "3@+.5@"
  // with the default spacer. A whole number such as "05" keeps its padding, and a negative bonus
  // starts with its sign and is left as it is.
  if (value != 0)
    while (bonusText.find('.') != std::string::npos && !bonusText.empty() && bonusText[0] == '0')
      bonusText.erase(0, 1);
  // A negative bonus brings its minus in its own text, so only a positive one takes the sign.
  std::string out = bonus > 0 ? valueText + space + sign + bonusText + space
                              : valueText + space + bonusText + space;
  if (format == NumFormat::Percent) out += "%";
  return out;
}

}  // namespace com::corvanta::vexil
