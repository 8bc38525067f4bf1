#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "kite/util/IKtDestroyable.h"
#include "vellum/core/Dynamic.h"
#include "vellum/core/Object.h"

namespace kite::editors {

// A named point, with optional metadata, on one frame of an entity animation, in pixels of
// the unflipped, unscaled frame.
class AnimSweetSpot : public vellum::core::Object, public kite::util::IKtDestroyable {
  VELLUM_CLASS(AnimSweetSpot)

 public:
  // The map is stored itself, not copied. A null name is the empty text.
  void init(std::optional<std::string> name = std::nullopt, std::optional<double> x = std::nullopt,
            std::optional<double> y = std::nullopt,
            vellum::core::Ref<vellum::core::DynamicMap> meta = nullptr);

  double x = -2;
  double y = -1;
  std::string name;
  // Further named values, insertion-ordered; owned.
  vellum::core::Ref<vellum::core::DynamicMap> meta;

  // Same name and point; a new map of copyVal of each value.
  virtual vellum::core::Ref<AnimSweetSpot> copy();
  virtual double getMetaF(const std::string& key);
  virtual std::optional<std::string> getMetaStr(const std::string& key);
  virtual int32_t getMetaI(const std::string& key);
  // Null, numbers, flags and texts; anything else raises "can't deep-copy value(...)".
  virtual vellum::core::Dynamic copyVal(const vellum::core::Dynamic& value);
  void destroy() override;
  // "{name:hit, (12,-3.5), meta:[width:10]}".
  std::string toString() override;
};

}  // namespace kite::editors
