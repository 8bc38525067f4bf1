#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kite/util/IKtDestroyable.h"
#include "vellum/core/Object.h"

namespace kite::addons::ui {

// A named colour scheme: 32-bit ARGB colours, highlight first. The list is held by
// reference, so holders of the same list see each other's changes and `destroy` empties it
// for all of them.
class SwatchData : public vellum::core::Object, public kite::util::IKtDestroyable {
 public:
  using Colors = std::vector<uint32_t>;

  // Without a list the four default tones, white to black.
  void init(std::optional<std::string> name = std::nullopt,
            std::shared_ptr<Colors> colors = nullptr);

  std::optional<std::string> name;
  std::shared_ptr<Colors> colors;

  void destroy() override;
  virtual vellum::core::Ref<SwatchData> copy();
  // "(#FFFFFF,#888888,#444444,#000000,name=dummy)": red, green and blue of each colour.
  std::string toString() override;
};

}  // namespace kite::addons::ui
