#pragma once

#include <memory>
#include <string>
#include <vector>

#include "vellum/core/Object.h"
#include "vexil/util/IDestroyable.h"

namespace kite::editors {
class ColorPalette;
}

namespace com::corvanta::vexil {

using kite::editors::ColorPalette;

// A culture's given names for generated recruits, and its optional colour palettes.
class CultureBucket : public vellum::core::Object, public IDestroyable {
 public:
  using Names = std::vector<std::string>;

  // Note the order: the hide palette comes last. The lists are kept, not copied.
  void init(std::string id = std::string(), vellum::core::Ref<ColorPalette> eye = nullptr,
            vellum::core::Ref<ColorPalette> skin = nullptr,
            vellum::core::Ref<ColorPalette> hair = nullptr, std::shared_ptr<Names> male = nullptr,
            std::shared_ptr<Names> female = nullptr,
            vellum::core::Ref<ColorPalette> hide = nullptr);

  std::string id;
  vellum::core::Ref<ColorPalette> pallete_eye;
  vellum::core::Ref<ColorPalette> pallete_skin;
  vellum::core::Ref<ColorPalette> pallete_hair;
  vellum::core::Ref<ColorPalette> pallete_hide;
  std::shared_ptr<Names> list_names_male;
  std::shared_ptr<Names> list_names_female;

  // Destroys and drops the palettes; empties the name lists in place.
  void destroy() override;
  // New palettes (a missing one stays missing) and new name lists.
  virtual vellum::core::Ref<CultureBucket> copy();
  // "CULTURE(id)..eyes=\n<palette>\n..skin=\n..." ; the hide palette is not shown.
  std::string toString() override;
};

}  // namespace com::corvanta::vexil
