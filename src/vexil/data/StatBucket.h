#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "vellum/core/Object.h"
#include "vexil/enums/NumFormat.h"

namespace com::corvanta::vexil {

// The display definition of one stat: whether it is shown, its locale keys, and how a value
// of it becomes text.
class StatBucket : public vellum::core::Object {
 public:
  // The format text goes through NumFormats.fromString, whose error reaches the caller.
  // decimals is kept within -1 (no rounding) and 9, so that 10^decimals fits an integer.
  void init(std::optional<std::string> stat, bool visible, std::optional<std::string> name,
            std::optional<std::string> shortName = std::nullopt,
            std::optional<std::string> description = std::nullopt,
            std::optional<std::string> format = std::nullopt,
            std::optional<int32_t> decimals = std::nullopt,
            std::optional<int32_t> digits = std::nullopt,
            std::optional<double> multiplier = std::nullopt);

  std::optional<std::string> stat;
  bool visible = false;
  std::optional<std::string> name;
  std::string shortName;
  std::string description;
  enums::NumFormat format = enums::NumFormat::Decimal;
  int32_t decimals = -1;
  int32_t digits = -1;
  double multiplier = 1;

  virtual std::optional<std::string> get_id() const { return stat; }
  // The value's text, and for a bonus other than 0 the bonus between two spacers
  // ("12@+1@", "10@-2@"); a value of 0 with a bonus shows the bonus alone ("@5@").
  virtual std::string print(double value, double bonus = 0,
                            std::optional<std::string_view> spacer = std::nullopt);
  // The number text of `value` with zeros in front up to `digits` characters; a negative
  // number keeps its minus first ("-05").
  virtual std::string pad(int32_t digits, double value);

 private:
  static std::string padText(std::string text, int32_t digits);
};

}  // namespace com::corvanta::vexil
