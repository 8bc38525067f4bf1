#pragma once

#include <string>
#include <variant>

#include "vellum/core/Ref.h"

namespace vellum::display {
class BitmapData;
}
namespace kite::graphics {
class KtGraphic;
}

namespace kite::system {

// What the bitmap cache accepts as the source of a graphic: a cached graphic, a bitmap, or
// the id of an image asset. Empty stands for none.
class KtGraphicAsset {
 public:
  KtGraphicAsset() = default;
  KtGraphicAsset(std::nullptr_t) {}                                     // NOLINT: a none argument
  KtGraphicAsset(vellum::core::Ref<kite::graphics::KtGraphic> graphic)  // NOLINT
      : _value(std::move(graphic)) {
    if (!std::get<1>(_value)) _value = std::monostate();
  }
  KtGraphicAsset(vellum::core::Ref<vellum::display::BitmapData> bitmap)  // NOLINT
      : _value(std::move(bitmap)) {
    if (!std::get<2>(_value)) _value = std::monostate();
  }
  KtGraphicAsset(std::string assetId) : _value(std::move(assetId)) {}  // NOLINT
  KtGraphicAsset(const char* assetId)
      : _value(std::string(assetId ? assetId : "null")) {}  // NOLINT

  bool isNone() const { return _value.index() == 0; }
  // None unless the source is of that kind.
  vellum::core::Ref<kite::graphics::KtGraphic> graphic() const {
    return _value.index() == 1 ? std::get<1>(_value) : nullptr;
  }
  vellum::core::Ref<vellum::display::BitmapData> bitmap() const {
    return _value.index() == 2 ? std::get<2>(_value) : nullptr;
  }
  const std::string* assetId() const {
    return _value.index() == 3 ? &std::get<3>(_value) : nullptr;
  }

 private:
  std::variant<std::monostate, vellum::core::Ref<kite::graphics::KtGraphic>,
               vellum::core::Ref<vellum::display::BitmapData>, std::string>
      _value;
};

}  // namespace kite::system
