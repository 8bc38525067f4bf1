#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "vexil/creatures/EntityParams.h"

namespace com::corvanta::vexil {

// A visual effect: its name (EntityParams::name), the id of its graphic and its colours.
class EffectParams : public EntityParams {
  VELLUM_CLASS(EffectParams)

 public:
  using ColorList = std::shared_ptr<std::vector<uint32_t>>;

  // Stored as given: the list is shared with the caller, a missing value stays missing.
  void init(std::optional<std::string> name, std::optional<std::string> graphic,
            ColorList colors);

  std::optional<std::string> graphic;
  // 32-bit ARGB; none for an effect that names no colours.
  ColorList colors;
};

}  // namespace com::corvanta::vexil
